// The report fixture customers; the header lists every figure.

#include "kursvang/tools/report_fixture.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/tools/kunde_bygning.h"

#include <string>

namespace kursvang::tools {

namespace rf = report_fixture;
using bygning::NyObligation;
using bygning::NyUndergruppe;
using bygning::ObligationBevaegelse;
using bygning::ObligationOpl;

double FixtureDato(int year, int month, int day, int hour, int minute) {
    return EncodeDate(year, month, day) + (hour * 60 + minute) / 1440.0;
}

namespace {

struct AktieInfo {
    const char* isin;
    const char* navn;
    std::int32_t undergruppe;
    TAktionarStat hovedAktionar;
    bool invBevis = false;
    TSelskabAktieType selskabType = satPortefoelje;
};

TAktie* addAktie(TKunde& kunde, const AktieInfo& info) {
    auto a = kunde.CreateAktie();
    a->Fondskode = info.isin;
    a->Navn = info.navn;
    a->Undergruppe = info.undergruppe;
    a->HovedAktionar = info.hovedAktionar;
    a->InvBevis = info.invBevis;
    a->SelskabAktieType = info.selskabType;
    return kunde.AddAktie(std::move(a));
}

// A purchase for a positive number, a sale for a negative one.
void aktieBevaegelse(TAktie& aktie, TPersonNavn person, double dato, double antal, double kurs,
                     double omk = 0, const char* bilag = "0") {
    auto mv = aktie.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(mv.get());
    b->Dato = dato;
    b->Person = person;
    b->Antal = antal;
    b->AntalKorr = antal;
    b->StykStr = 100;
    b->NomBelob = antal * 100;
    b->Kurs = kurs;
    b->TransOmk = omk;
    b->BilagNr = bilag;
    b->PostType = antal < 0 ? ptSalg : ptKob;
    b->HovedAktienar = aktie.HovedAktionar;
    aktie.AddBevaegelse(std::move(mv));
}

void aktieOpl(TAktie& aktie, TPersonNavn person, int aar, double kurs, double udbytte = 0, double skat = 0,
              double ejSkat = 0) {
    auto rec = aktie.CreateAarligOpl();
    rec->Aar = aar;
    rec->Person = person;
    rec->KursDato = EncodeDate(aar, 12, 31);
    rec->Kurs = kurs;
    rec->UdbytteUdlodningAI = udbytte;
    rec->UdbytteUdlodningSkat = skat;
    rec->UdbytteUdlodningEjSkat = ejSkat;
    aktie.AddAarligOpl(std::move(rec));
}

} // namespace

std::unique_ptr<TKunde> MakeReportFixturePerson() {
    auto kunde = bygning::NyKunde("20001");
    kunde->CivilTilstand = 1;
    kunde->Beskatning = 1;
    kunde->Person1().Navn = "Karen Holm";
    kunde->Person1().CprNr = "0304651234";

    TAktie* fjord = addAktie(*kunde, {rf::kFjordbank, "Fjordbank A/S", 0, asEjHovedAktionar});
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2015, 3, 2), 100, 200);
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2016, 6, 15), -40, 250);
    aktieOpl(*fjord, pPerson1, 2015, 220);
    aktieOpl(*fjord, pPerson1, 2016, 240, 800, 216);

    TObligation* real = NyObligation(*kunde, rf::kRealkredit, "4,5% Realkredit 2030", 4.5, 0);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2015, 4, 1), 100000, 98, 1125);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2016, 10, 3), -40000, 101, 450);
    ObligationOpl(*real, pPerson1, 2015, 99, 3375);
    ObligationOpl(*real, pPerson1, 2016, 100.5, 4500);
    return kunde;
}

std::unique_ptr<TKunde> MakeReportFixtureCouple() {
    auto kunde = bygning::NyKunde("20002");
    kunde->CivilTilstand = 0;
    kunde->Beskatning = 1;
    kunde->Person1().Navn = "Jens Lund";
    kunde->Person1().CprNr = "1207581231";
    kunde->Person2().Navn = "Inger Lund";
    kunde->Person2().CprNr = "2209601238";

    NyUndergruppe(*kunde, 1, "Bankaktier", true);
    NyUndergruppe(*kunde, 2, "Investeringsbeviser", false);
    NyUndergruppe(*kunde, 3, "Realkredit", false);

    TAktie* fjord = addAktie(*kunde, {rf::kFjordbank, "Fjordbank A/S", 1, asEjHovedAktionar});
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2015, 3, 2), 100, 200, 100, "101");
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2016, 6, 15), -40, 250, 50, "102");
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2017, 1, 1), 10, 255, 0, "103");
    aktieBevaegelse(*fjord, pPerson2, FixtureDato(2015, 9, 1), 50, 210);
    aktieBevaegelse(*fjord, pPerson2, FixtureDato(2016, 12, 31, 23, 59), -20, 260);
    aktieOpl(*fjord, pPerson1, 2015, 220);
    aktieOpl(*fjord, pPerson2, 2015, 220);
    aktieOpl(*fjord, pPerson1, 2016, 240, 800, 216);
    aktieOpl(*fjord, pPerson2, 2016, 240, 300, 81);

    TAktie* nordlys = addAktie(*kunde, {rf::kNordlys, "Nordlys Invest", 2, asNoStat, true});
    aktieBevaegelse(*nordlys, pPerson1, FixtureDato(2016, 2, 1), 10.9, 150);
    aktieOpl(*nordlys, pPerson1, 2016, 160);

    TAktie* vest = addAktie(*kunde, {rf::kVestkyst, "Vestkyst Energi A/S", 0, asHovedAktienar});
    aktieBevaegelse(*vest, pPerson2, FixtureDato(2016, 1, 4), 30, 120);
    aktieBevaegelse(*vest, pPerson2, FixtureDato(2016, 11, 1), -30, 130);
    aktieOpl(*vest, pPerson2, 2016, 0);

    TObligation* real = NyObligation(*kunde, rf::kRealkredit, "4,5% Realkredit 2030", 4.5, 3);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2015, 4, 1), 100000, 98, 1125);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2016, 10, 3), -40000, 101, 450);
    ObligationOpl(*real, pPerson1, 2015, 99, 3375);
    ObligationOpl(*real, pPerson1, 2016, 100.5, 4500);

    TObligation* stat = NyObligation(*kunde, rf::kStatslaan, "2% Statslån 2025", 2.0, 0);
    ObligationBevaegelse(*stat, pPerson2, FixtureDato(2015, 5, 4), 50000, 100);
    ObligationBevaegelse(*stat, pPerson2, FixtureDato(2016, 5, 2), -50000, 102);
    ObligationOpl(*stat, pPerson2, 2015, 101, 1000);

    TObligation* nul = NyObligation(*kunde, rf::kNulkupon, "0% Nulkupon 2020", 0, 0);
    ObligationBevaegelse(*nul, pPerson1, FixtureDato(2016, 7, 1), 20000, 95);
    ObligationOpl(*nul, pPerson1, 2016, 96);
    return kunde;
}

std::unique_ptr<TKunde> MakeReportFixtureCompany() {
    auto kunde = bygning::NyKunde("20003");
    kunde->CivilTilstand = 1;
    kunde->Beskatning = 2;
    kunde->CVRNr = "12345678";
    kunde->Person1().Navn = "Fjordbyg ApS";

    TAktie* havbrug =
        addAktie(*kunde, {rf::kHavbrug, "Havbrug A/S", 0, asHovedAktienar, false, satDatterKoncern});
    aktieBevaegelse(*havbrug, pPerson1, FixtureDato(2015, 5, 5), 200, 300);
    aktieBevaegelse(*havbrug, pPerson1, FixtureDato(2016, 8, 1), -50, 340);
    aktieOpl(*havbrug, pPerson1, 2015, 310);
    aktieOpl(*havbrug, pPerson1, 2016, 350, 0, 0, 500);

    TAktie* fjord = addAktie(*kunde, {rf::kFjordbank, "Fjordbank A/S", 0, asEjHovedAktionar});
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2015, 3, 2), 100, 200);
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2016, 6, 15), -100, 250);
    aktieOpl(*fjord, pPerson1, 2015, 220);
    aktieOpl(*fjord, pPerson1, 2016, 0, 400);

    TObligation* real = NyObligation(*kunde, rf::kRealkredit, "4,5% Realkredit 2030", 4.5, 0);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2015, 4, 1), 100000, 98, 1125);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2016, 10, 3), -40000, 101, 450);
    ObligationOpl(*real, pPerson1, 2016, 100.5, 4500);
    return kunde;
}

std::unique_ptr<TKunde> MakeReportFixture(ReportFixtureKind kind) {
    switch (kind) {
    case ReportFixtureKind::Person:
        return MakeReportFixturePerson();
    case ReportFixtureKind::Couple:
        return MakeReportFixtureCouple();
    case ReportFixtureKind::Company:
        return MakeReportFixtureCompany();
    }
    return MakeReportFixtureCouple();
}

} // namespace kursvang::tools
