#include "kursvang/tools/kunde_bygning.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/undergruppe.h"

namespace kursvang::tools::bygning {

std::unique_ptr<TKunde> NyKunde(const char* nr) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    kunde->KundeNr = nr;
    kunde->Adr1 = "Havnegade 4";
    kunde->PostNr = 8000;
    kunde->By = "Aarhus C";
    kunde->StartDato = EncodeDate(2016, 1, 1);
    kunde->SlutDato = EncodeDate(2016, 12, 31);
    return kunde;
}

TObligation* NyObligation(TKunde& kunde, const char* isin, const char* navn, double rente,
                          std::int32_t undergruppe) {
    auto o = kunde.CreateObligation();
    o->Fondskode = isin;
    o->Navn = navn;
    o->RenteSats = rente;
    o->Tilskriv = tsAarlig;
    o->Undergruppe = undergruppe;
    return kunde.AddObligation(std::move(o));
}

void ObligationBevaegelse(TObligation& obligation, TPersonNavn person, double dato, double nominel,
                          double kurs, double handelsRente) {
    auto mv = obligation.CreateBevaegelse();
    auto* b = static_cast<TBevagelseObligation*>(mv.get());
    b->Dato = dato;
    b->ValoerDato = dato;
    b->Person = person;
    b->NomBelob = nominel;
    b->Kurs = kurs;
    b->HandelsRente = handelsRente;
    b->LaasHandelsRente = true;
    b->PostType = nominel < 0 ? ptSalg : ptKob;
    obligation.AddBevaegelse(std::move(mv));
}

void ObligationOpl(TObligation& obligation, TPersonNavn person, int aar, double kurs, double rente,
                   bool autoKurs) {
    auto rec = obligation.CreateAarligOpl();
    rec->Aar = aar;
    rec->Person = person;
    rec->KursDato = EncodeDate(aar, 12, 31);
    rec->Kurs = kurs;
    rec->UsedAutoKurs = autoKurs;
    static_cast<TAarligOplObligation*>(rec.get())->Rente = rente;
    obligation.AddAarligOpl(std::move(rec));
}

void NyUndergruppe(TKunde& kunde, std::int32_t nummer, const char* tekst, bool udskriv) {
    auto u = kunde.CreateUndergruppe();
    u->Nummer = nummer;
    u->Tekst = tekst;
    u->Udskriv = udskriv;
    kunde.AddUndergruppe(std::move(u));
}

} // namespace kursvang::tools::bygning
