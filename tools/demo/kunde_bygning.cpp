/*
 * Builds a customer from the outside in: the customer comes first, shares, bonds and subgroups are
 * then added to it, and movements and yearly statements are added to the share or bond they belong
 * to. Each child object is created by its parent, filled in and moved back into it, so callers get
 * only a pointer or reference into the customer, or nothing. A share's currency and
 * main-shareholder status are copied into its records as they are made, so the share must be
 * complete before its movements and statements are added.
 */
#include "kursvang/tools/kunde_bygning.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/undergruppe.h"

namespace kursvang::tools::bygning {

// Only the couple gets CivilTilstand 0 and a second person; the company shares the value 1 with
// the single person and is told apart by Beskatning 2. The company's name goes into Person1, so
// its movements belong to person 1 as well.
std::unique_ptr<TKunde> NyKunde(KundeArt art, const char* nr) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    kunde->KundeNr = nr;
    kunde->Adr1 = "Havnegade 4";
    kunde->PostNr = 8000;
    kunde->By = "Aarhus C";
    kunde->StartDato = EncodeDate(2016, 1, 1);
    kunde->SlutDato = EncodeDate(2016, 12, 31);
    kunde->CivilTilstand = art == KundeArt::Par ? 0 : 1;
    kunde->Beskatning = art == KundeArt::Selskab ? 2 : 1;
    switch (art) {
    case KundeArt::Person:
        kunde->Person1().Navn = "Karen Holm";
        kunde->Person1().CprNr = "0304651234";
        break;
    case KundeArt::Par:
        kunde->Person1().Navn = "Jens Lund";
        kunde->Person1().CprNr = "1207581231";
        kunde->Person2().Navn = "Inger Lund";
        kunde->Person2().CprNr = "2209601238";
        break;
    case KundeArt::Selskab:
        kunde->CVRNr = "12345678";
        kunde->Person1().Navn = "Fjordbyg ApS";
        break;
    }
    return kunde;
}

TAktie* NyAktie(TKunde& kunde, const AktieStam& stam) {
    auto a = kunde.CreateAktie();
    a->Fondskode = stam.isin;
    a->Navn = stam.navn;
    a->Undergruppe = stam.undergruppe;
    a->HovedAktionar = stam.hovedAktionar;
    a->InvBevis = stam.invBevis;
    a->SelskabAktieType = stam.selskabType;
    a->Noteret = stam.noteret;
    // The move leaves `a` empty, so the currency is set through the pointer that AddAktie returns.
    TAktie* aktie = kunde.AddAktie(std::move(a));
    aktie->Valuta().SetValutaKode(stam.valuta);
    aktie->Valuta().SetValutaKurs(stam.valutaKurs);
    return aktie;
}

TBevagelseAktie& AktieBevaegelse(TAktie& aktie, TPersonNavn person, double dato, double antal, double kurs,
                                 double stykStr) {
    auto mv = aktie.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(mv.get());
    b->Dato = dato;
    b->Person = person;
    b->Antal = antal;
    b->AntalKorr = antal;
    b->StykStr = stykStr;
    // The sign of `antal` carries over: selling 80 shares of size 100 gives a nominal amount of
    // -8.000, and a split gives 0.
    b->NomBelob = antal * stykStr;
    b->Kurs = kurs;
    // This is a copy, so a later change of the share's status does not reach movements already
    // made.
    b->HovedAktienar = aktie.HovedAktionar;
    // A split must be caught before the sign test below, which would otherwise book 0 as a
    // purchase.
    if (antal == 0) {
        b->PostType = ptAktiesplit;
        b->AktieType = aktFondsAktieTildelt;
    } else {
        b->PostType = antal < 0 ? ptSalg : ptKob;
        b->AktieType = aktAktie;
    }
    b->Valuta().SetValutaKode(aktie.Valuta().GetValutaKode());
    b->Valuta().SetValutaKurs(aktie.Valuta().GetValutaKurs());
    return *static_cast<TBevagelseAktie*>(aktie.AddBevaegelse(std::move(mv)));
}

TAarligOpl& AktieOpl(TAktie& aktie, TPersonNavn person, int aar, double kurs) {
    auto rec = aktie.CreateAarligOpl();
    rec->Aar = aar;
    rec->Person = person;
    rec->KursDato = EncodeDate(aar, 12, 31);
    rec->Kurs = kurs;
    rec->Valuta().SetValutaKode(aktie.Valuta().GetValutaKode());
    rec->Valuta().SetValutaKurs(aktie.Valuta().GetValutaKurs());
    return *aktie.AddAarligOpl(std::move(rec));
}

// All three amounts are overwritten, so a second call replaces the first, and leaving out
// `skattefrit` sets the tax-free part to 0. A purely tax-free dividend of 10.000 is given as 0, 0,
// 10.000.
void Udbytte(TAarligOpl& opl, double beloeb, double skat, double skattefrit) {
    opl.UdbytteUdlodningAI = beloeb;
    opl.UdbytteUdlodningSkat = skat;
    opl.UdbytteUdlodningEjSkat = skattefrit;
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

TBevagelseObligation& ObligationBevaegelse(TObligation& obligation, TPersonNavn person, double dato,
                                           double nominel, double kurs, double handelsRente) {
    auto mv = obligation.CreateBevaegelse();
    auto* b = static_cast<TBevagelseObligation*>(mv.get());
    b->Dato = dato;
    b->ValoerDato = dato;
    b->Person = person;
    b->NomBelob = nominel;
    b->Kurs = kurs;
    b->HandelsRente = handelsRente;
    b->LaasHandelsRente = true;
    // Unlike for shares, 0 has no meaning of its own here and counts as a purchase.
    b->PostType = nominel < 0 ? ptSalg : ptKob;
    return *static_cast<TBevagelseObligation*>(obligation.AddBevaegelse(std::move(mv)));
}

void ObligationOpl(TObligation& obligation, TPersonNavn person, int aar, double kurs, double rente,
                   bool autoKurs) {
    auto rec = obligation.CreateAarligOpl();
    rec->Aar = aar;
    rec->Person = person;
    rec->KursDato = EncodeDate(aar, 12, 31);
    rec->Kurs = kurs;
    rec->UsedAutoKurs = autoKurs;
    // The interest is a field of the bond's own record type, hence the cast; it relies on the bond
    // creating records of that type.
    static_cast<TAarligOplObligation*>(rec.get())->Rente = rente;
    obligation.AddAarligOpl(std::move(rec));
}

void NyUndergruppe(TKunde& kunde, std::int32_t nummer, const char* tekst, bool udskriv) {
    auto u = kunde.CreateUndergruppe();
    // Shares and bonds refer to a subgroup by this number in their Undergruppe, so the two must
    // match.
    u->Nummer = nummer;
    u->Tekst = tekst;
    u->Udskriv = udskriv;
    kunde.AddUndergruppe(std::move(u));
}

} // namespace kursvang::tools::bygning
