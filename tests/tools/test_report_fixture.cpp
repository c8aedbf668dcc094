// The report fixture customers hold what their header promises; report tests
// work their figures out from it.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/obligation.h"
#include "kursvang/tools/report_fixture.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::tools;
namespace rf = kursvang::tools::report_fixture;

namespace {

// Adds up what a person paid for a paper: nominal amount times Kurs as a percentage, so 10000 at
// Kurs 200 counts as 20000. The result is gross, since a movement with a zero or negative NomBelob
// is skipped and never lowers it.
double kobsSum(const TVaerdiPapir& papir, TPersonNavn person) {
    double sum = 0;
    for (std::int32_t i = 0; i < papir.CountBevaegelser(2); ++i) {
        const TBevagelse* b = papir.GetBevaegelse(i);
        // The loop runs over the movements of both persons, so without the Person test one
        // spouse's purchases would end up in the other's sum.
        if (b->Person == person && b->NomBelob > 0)
            sum += b->NomBelob * b->Kurs / 100;
    }
    return sum;
}

} // namespace

TEST(ReportFixture, CoupleHoldsSharesBondsSubgroupsAndStatements) {
    auto kunde = MakeReportFixtureCouple();
    EXPECT_EQ(kunde->CivilTilstand, 0);
    EXPECT_EQ(kunde->Person2().Navn, "Inger Lund");
    EXPECT_EQ(kunde->StartDato, EncodeDate(2016, 1, 1));
    EXPECT_EQ(kunde->SlutDato, EncodeDate(2016, 12, 31));
    ASSERT_EQ(kunde->CountAktier(true), 3);
    ASSERT_EQ(kunde->CountObligationer(2, true), 3);
    ASSERT_EQ(kunde->CountUndergrupper(), 3);
    EXPECT_TRUE(kunde->HasValgteUndergrupper());
    EXPECT_TRUE(kunde->HasAktieSalg());
    EXPECT_TRUE(kunde->HasObligationSalg());

    TAktie* fjord = kunde->FindAktie(rf::kFjordbank);
    // Fatal, because the lines below dereference the pointer; a plain expectation would go on and
    // crash the whole test program.
    ASSERT_NE(fjord, nullptr);
    EXPECT_EQ(fjord->Undergruppe, 1);
    EXPECT_EQ(fjord->CountBevaegelserPerson(pPerson1), 3);
    EXPECT_EQ(fjord->CountBevaegelserPerson(pPerson2), 2);
    EXPECT_DOUBLE_EQ(fjord->SumAntal(pPerson1), 70);
    EXPECT_DOUBLE_EQ(fjord->SumAntal(pPerson2), 30);
    EXPECT_DOUBLE_EQ(kobsSum(*fjord, pPerson1), 20000 + 2550);
    EXPECT_DOUBLE_EQ(kobsSum(*fjord, pPerson2), 10500);
    // The last minute of the period and the first one after it.
    EXPECT_DOUBLE_EQ(fjord->GetSidsteBevaegelsesDato(pPerson2), FixtureDato(2016, 12, 31, 23, 59));
    // SlutDato is the last day at midnight, so a movement at 23:59 that day is numerically greater
    // than SlutDato yet still less than the next day. Report tests can use this pair to catch a
    // period end compared without its time of day.
    EXPECT_LT(FixtureDato(2016, 12, 31, 23, 59), EncodeDate(2017, 1, 1));
    EXPECT_DOUBLE_EQ(fjord->GetSidsteBevaegelsesDato(pPerson1), EncodeDate(2017, 1, 1));
    EXPECT_EQ(fjord->GetBevaegelse(0)->BilagNr, "101");
    EXPECT_EQ(fjord->CountAarligOpl(), 4);
    const TAarligOpl* opl = fjord->GetAarligOpl(fjord->IndexOfAarligOpl(2016, pPerson2));
    EXPECT_DOUBLE_EQ(opl->Kurs, 240);
    EXPECT_DOUBLE_EQ(opl->UdbytteUdlodningAI, 300);

    TAktie* nordlys = kunde->FindAktie(rf::kNordlys);
    ASSERT_NE(nordlys, nullptr);
    // A fractional holding, so code that rounds a number of shares to whole ones shows up here.
    EXPECT_DOUBLE_EQ(nordlys->SumAntal(pPerson1), 10.9);
    EXPECT_EQ(nordlys->CountBevaegelserPerson(pPerson2), 0);
    EXPECT_EQ(nordlys->HovedAktionar, asNoStat);
    EXPECT_EQ(kunde->FindAktie(rf::kVestkyst)->CountBevaegelserPerson(pPerson1), 0);

    TObligation* real = kunde->FindObligation(rf::kRealkredit);
    ASSERT_NE(real, nullptr);
    EXPECT_DOUBLE_EQ(real->RenteSats, 4.5);
    EXPECT_DOUBLE_EQ(real->SumNomBelob(pPerson1), 60000);
    // Purchases only, so this need not match the 60000 nominal above, which is the sum over the
    // movements.
    EXPECT_DOUBLE_EQ(kobsSum(*real, pPerson1), 98000);
    EXPECT_DOUBLE_EQ(real->GetBevaegelse(0)->HandelsRente, 1125);
    // A zero sum does not tell a paper never held from one sold out; the movement counts used for
    // the shares do.
    EXPECT_DOUBLE_EQ(kunde->FindObligation(rf::kStatslaan)->SumNomBelob(pPerson2), 0);
    EXPECT_DOUBLE_EQ(kunde->FindObligation(rf::kNulkupon)->RenteSats, 0);
}

TEST(ReportFixture, PersonAndCompanyKinds) {
    auto person = MakeReportFixture(ReportFixtureKind::Person);
    EXPECT_EQ(person->CivilTilstand, 1);
    EXPECT_EQ(person->Beskatning, 1);
    EXPECT_EQ(person->CountAktierForPerson(pPerson2), 0);
    EXPECT_EQ(person->CountUndergrupper(), 0);
    // The same paper holds 70 for person 1 of the couple, 60 here and 0 in the company, so
    // expected figures cannot be carried from one kind to another.
    EXPECT_DOUBLE_EQ(person->FindAktie(rf::kFjordbank)->SumAntal(pPerson1), 60);

    auto selskab = MakeReportFixture(ReportFixtureKind::Company);
    EXPECT_EQ(selskab->GetBeskatning(), bSelskab);
    EXPECT_EQ(selskab->CVRNr, "12345678");
    TAktie* havbrug = selskab->FindAktie(rf::kHavbrug);
    ASSERT_NE(havbrug, nullptr);
    EXPECT_EQ(havbrug->SelskabAktieType, satDatterKoncern);
    EXPECT_EQ(havbrug->HovedAktionar, asHovedAktienar);
    EXPECT_DOUBLE_EQ(havbrug->GetUdbytteUdlodningEjSkat(2016, pPerson1), 500);
    EXPECT_DOUBLE_EQ(selskab->FindAktie(rf::kFjordbank)->SumAntal(pPerson1), 0);
    EXPECT_DOUBLE_EQ(selskab->FindObligation(rf::kRealkredit)->SumNomBelob(pPerson1), 60000);
}

TEST(ReportFixture, FixtureDatoCarriesTheTimeOfDay) {
    // Dates count in days with the time as a fraction: 23:59 is 23 * 60 + 59 = 1439 of 1440
    // minutes. Subtracting two large day numbers leaves a rounding error, hence the tolerance,
    // which is below a tenth of a millisecond.
    EXPECT_NEAR(FixtureDato(2016, 12, 31, 23, 59) - EncodeDate(2016, 12, 31), 1439.0 / 1440, 1e-9);
    EXPECT_DOUBLE_EQ(FixtureDato(2016, 1, 1), EncodeDate(2016, 1, 1));
}
