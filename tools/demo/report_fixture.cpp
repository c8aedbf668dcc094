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
using bygning::KundeArt;
using bygning::NyAktie;
using bygning::NyObligation;
using bygning::NyUndergruppe;
using bygning::ObligationBevaegelse;
using bygning::ObligationOpl;

// A date is a day number with the time as its fraction: 23:59 is 1439 / 1440, still below the next
// whole day.
double FixtureDato(int year, int month, int day, int hour, int minute) {
    return EncodeDate(year, month, day) + (hour * 60 + minute) / 1440.0;
}

namespace {

using Stam = bygning::AktieStam;

// A purchase for a positive number, a sale for a negative one.
void aktieBevaegelse(TAktie& aktie, TPersonNavn person, double dato, double antal, double kurs,
                     double omk = 0, const char* bilag = "0") {
    // The builder returns the movement by reference, so cost and bilag are filled in after it is
    // made.
    TBevagelseAktie& b = bygning::AktieBevaegelse(aktie, person, dato, antal, kurs);
    b.TransOmk = omk;
    b.BilagNr = bilag;
}

// Sets the year-end price and the dividend figures of one person and year together; amounts left
// out are passed on as 0.
void aktieOpl(TAktie& aktie, TPersonNavn person, int aar, double kurs, double udbytte = 0, double skat = 0,
              double ejSkat = 0) {
    bygning::Udbytte(bygning::AktieOpl(aktie, person, aar, kurs), udbytte, skat, ejSkat);
}

} // namespace

// Person 1 keeps 100 - 40 = 60 shares and 100,000 - 40,000 = 60,000 of the bond at the end of
// 2016. The 216 beside the dividend of 800 is 27 percent of it.
std::unique_ptr<TKunde> MakeReportFixturePerson() {
    auto kunde = bygning::NyKunde(KundeArt::Person, "20001");

    TAktie* fjord = NyAktie(*kunde, Stam{rf::kFjordbank, "Fjordbank A/S", 0, asEjHovedAktionar});
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2015, 3, 2), 100, 200);
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2016, 6, 15), -40, 250);
    aktieOpl(*fjord, pPerson1, 2015, 220);
    aktieOpl(*fjord, pPerson1, 2016, 240, 800, 216);

    TObligation* real = NyObligation(*kunde, rf::kRealkredit, "4,5% Realkredit 2030", 4.5, 0);
    // The last figures follow from the 4.5 percent rate: a year on 100,000 is 4,500, of which
    // 1,125 is one quarter and the 3,375 for 2015 the other three. The sale's 450 is a quarter of
    // a year on 40,000.
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2015, 4, 1), 100000, 98, 1125);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2016, 10, 3), -40000, 101, 450);
    ObligationOpl(*real, pPerson1, 2015, 99, 3375);
    ObligationOpl(*real, pPerson1, 2016, 100.5, 4500);
    return kunde;
}

// Spreads the special cases over both spouses: a shared share, a fractional holding, holdings sold
// out within the year and a bond without interest. At the end of 2016 the Fjordbank holdings are
// 60 for person 1 and 50 - 20 = 30 for person 2.
std::unique_ptr<TKunde> MakeReportFixtureCouple() {
    auto kunde = bygning::NyKunde(KundeArt::Par, "20002");

    // The papers below refer to these numbers: Fjordbank to 1, Nordlys to 2 and the Realkredit
    // bond to 3. The others carry 0.
    NyUndergruppe(*kunde, 1, "Bankaktier", true);
    NyUndergruppe(*kunde, 2, "Investeringsbeviser", false);
    NyUndergruppe(*kunde, 3, "Realkredit", false);

    TAktie* fjord = NyAktie(*kunde, Stam{rf::kFjordbank, "Fjordbank A/S", 1, asEjHovedAktionar});
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2015, 3, 2), 100, 200, 100, "101");
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2016, 6, 15), -40, 250, 50, "102");
    // Dated the first day after 2016, so these 10 shares must not count in the 2016 holding of 60.
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2017, 1, 1), 10, 255, 0, "103");
    aktieBevaegelse(*fjord, pPerson2, FixtureDato(2015, 9, 1), 50, 210);
    // One minute before the year ends: the sale still belongs to 2016, and a comparison with the
    // bare date of 31 December would miss it.
    aktieBevaegelse(*fjord, pPerson2, FixtureDato(2016, 12, 31, 23, 59), -20, 260);
    aktieOpl(*fjord, pPerson1, 2015, 220);
    aktieOpl(*fjord, pPerson2, 2015, 220);
    aktieOpl(*fjord, pPerson1, 2016, 240, 800, 216);
    aktieOpl(*fjord, pPerson2, 2016, 240, 300, 81);

    TAktie* nordlys = NyAktie(*kunde, Stam{rf::kNordlys, "Nordlys Invest", 2, asNoStat, true});
    // Not a whole number on purpose of the figures: cutting 10.9 to 10 or rounding it to 11 would
    // show in the result.
    aktieBevaegelse(*nordlys, pPerson1, FixtureDato(2016, 2, 1), 10.9, 150);
    aktieOpl(*nordlys, pPerson1, 2016, 160);

    TAktie* vest = NyAktie(*kunde, Stam{rf::kVestkyst, "Vestkyst Energi A/S", 0, asHovedAktienar});
    aktieBevaegelse(*vest, pPerson2, FixtureDato(2016, 1, 4), 30, 120);
    aktieBevaegelse(*vest, pPerson2, FixtureDato(2016, 11, 1), -30, 130);
    // All 30 shares are sold by now, yet the year keeps a row, with price 0.
    aktieOpl(*vest, pPerson2, 2016, 0);

    TObligation* real = NyObligation(*kunde, rf::kRealkredit, "4,5% Realkredit 2030", 4.5, 3);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2015, 4, 1), 100000, 98, 1125);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2016, 10, 3), -40000, 101, 450);
    ObligationOpl(*real, pPerson1, 2015, 99, 3375);
    ObligationOpl(*real, pPerson1, 2016, 100.5, 4500);

    TObligation* stat = NyObligation(*kunde, rf::kStatslaan, "2% Statslån 2025", 2.0, 0);
    ObligationBevaegelse(*stat, pPerson2, FixtureDato(2015, 5, 4), 50000, 100);
    ObligationBevaegelse(*stat, pPerson2, FixtureDato(2016, 5, 2), -50000, 102);
    // A full year's 2 percent on 50,000 is 1,000. The bond is sold out in 2016 and gets no row for
    // that year.
    ObligationOpl(*stat, pPerson2, 2015, 101, 1000);

    TObligation* nul = NyObligation(*kunde, rf::kNulkupon, "0% Nulkupon 2020", 0, 0);
    ObligationBevaegelse(*nul, pPerson1, FixtureDato(2016, 7, 1), 20000, 95);
    ObligationOpl(*nul, pPerson1, 2016, 96);
    return kunde;
}

// All papers of the company are kept under pPerson1. Havbrug ends 2016 with 200 - 50 = 150 shares.
std::unique_ptr<TKunde> MakeReportFixtureCompany() {
    auto kunde = bygning::NyKunde(KundeArt::Selskab, "20003");

    TAktie* havbrug =
        NyAktie(*kunde, Stam{rf::kHavbrug, "Havbrug A/S", 0, asHovedAktienar, false, satDatterKoncern});
    aktieBevaegelse(*havbrug, pPerson1, FixtureDato(2015, 5, 5), 200, 300);
    aktieBevaegelse(*havbrug, pPerson1, FixtureDato(2016, 8, 1), -50, 340);
    aktieOpl(*havbrug, pPerson1, 2015, 310);
    // The 500 is passed as ejSkat, while dividend and tax stay 0.
    aktieOpl(*havbrug, pPerson1, 2016, 350, 0, 0, 500);

    TAktie* fjord = NyAktie(*kunde, Stam{rf::kFjordbank, "Fjordbank A/S", 0, asEjHovedAktionar});
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2015, 3, 2), 100, 200);
    aktieBevaegelse(*fjord, pPerson1, FixtureDato(2016, 6, 15), -100, 250);
    aktieOpl(*fjord, pPerson1, 2015, 220);
    // Sold out during 2016 but with a dividend of 400, so the row is needed even though the price
    // is 0.
    aktieOpl(*fjord, pPerson1, 2016, 0, 400);

    TObligation* real = NyObligation(*kunde, rf::kRealkredit, "4,5% Realkredit 2030", 4.5, 0);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2015, 4, 1), 100000, 98, 1125);
    ObligationBevaegelse(*real, pPerson1, FixtureDato(2016, 10, 3), -40000, 101, 450);
    // Only 2016 gets a row here, unlike the same bond of the person and the couple.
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
    // Reached for a value that no case matches; without it the function would end without
    // returning a customer.
    return MakeReportFixtureCouple();
}

} // namespace kursvang::tools
