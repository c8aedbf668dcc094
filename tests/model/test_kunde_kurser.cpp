// A customer reads its automatic prices, currency rates and bond names from
// the price database it is given, and from no other.

#include "fake_kurser.h"
#include "model2_fixtures.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

constexpr const char* kAktie = "DK0010244508";
constexpr const char* kObligation = "DK0009000001";

class KundeKurser : public ::testing::Test {
protected:
    KundeKurser() {
        kunde = nyKunde();
        aktie = nyAktie(*kunde, kAktie);
        aktieBev(*aktie, D(2015, 4, 1), 10);
        obligation = nyObligation(*kunde, kObligation);
        oblBev(*obligation, D(2015, 4, 1), 1000);
        // The database has the share's price of December 2016 and the bond's of December 2015 only.
        db.aktier[{kAktie, 201612}] = 321.5;
        db.obligationer[{kObligation, 201512}] = 99.5;
        db.valutaer[{"USD", 201612}] = 701.25;
    }

    TAarligOpl& record(TVaerdiPapir& papir, int aar) {
        const std::int32_t i = papir.IndexOfAarligOpl(aar, pPerson1);
        EXPECT_GE(i, 0) << aar;
        return *papir.GetAarligOpl(i);
    }

    World w;
    FakeKurser db;
    std::unique_ptr<TKunde> kunde;
    TAktie* aktie = nullptr;
    TObligation* obligation = nullptr;
};

} // namespace

// A new yearly record takes the database's price of its year-end month; without one its price is asked
// for (0, shown as missing).
TEST_F(KundeKurser, NewYearlyRecordsTakeTheDatabasePriceOrAskForOne) {
    const struct {
        bool givenDatabase;
        bool erAktie;
        int aar;
        double kurs;
        bool usedAutoKurs;
        bool useMinusAngivelse;
    } cases[] = {
        {true, true, 2015, 0, true, true},      {true, true, 2016, 321.5, true, false},
        {true, false, 2015, 99.5, true, false}, {true, false, 2016, 0, true, true},
        {false, true, 2016, 0, true, true},     {false, false, 2015, 0, true, true},
    };
    for (const auto& c : cases) {
        aktie->ClearAarligOpl();
        obligation->ClearAarligOpl();
        kunde->SetKurser(c.givenDatabase ? &db : nullptr);
        aktie->OpdaterAarligOpl();
        obligation->OpdaterAarligOpl();
        TVaerdiPapir& papir = c.erAktie ? static_cast<TVaerdiPapir&>(*aktie) : *obligation;
        const TAarligOpl& r = record(papir, c.aar);
        SCOPED_TRACE(::testing::Message() << c.givenDatabase << " " << c.erAktie << " " << c.aar);
        EXPECT_EQ(r.Kurs, c.kurs);
        EXPECT_EQ(r.UsedAutoKurs, c.usedAutoKurs);
        EXPECT_EQ(r.UseMinusAngivelse, c.useMinusAngivelse);
    }
}

// Records with automatic prices or rates take the month's value when the database has one and keep their
// own otherwise; records without the flag keep theirs.
TEST_F(KundeKurser, AutomaticPricesAndRatesComeFromTheCustomersDatabase) {
    aktie->OpdaterAarligOpl();
    obligation->OpdaterAarligOpl();
    for (TVaerdiPapir* p : {static_cast<TVaerdiPapir*>(aktie), static_cast<TVaerdiPapir*>(obligation)})
        for (int aar : {2015, 2016}) {
            TAarligOpl& r = record(*p, aar);
            r.UsedAutoKurs = true;
            r.SetKurs(1);
            r.Valuta().SetValutaKode("USD");
            r.Valuta().UsedAutoValutaKurs = true;
            r.Valuta().SetValutaKurs(2);
        }
    record(*aktie, 2016).Valuta().UsedAutoValutaKurs = false;

    kunde->HentAutoKurser();
    kunde->HentAutoValutaKurser();
    EXPECT_EQ(record(*aktie, 2016).Kurs, 1); // no database given: nothing found

    kunde->SetKurser(&db);
    kunde->HentAutoKurser();
    kunde->HentAutoValutaKurser();
    const struct {
        TVaerdiPapir* papir;
        int aar;
        double kurs;
        double valutaKurs;
    } cases[] = {
        {aktie, 2015, 1, 2},     // before the share's first price month
        {aktie, 2016, 321.5, 2}, // the rate is not automatic
        {obligation, 2015, 99.5, 2},
        {obligation, 2016, 1, 701.25}, // no bond price of that month; the rate is found
    };
    for (const auto& c : cases) {
        const TAarligOpl& r = record(*c.papir, c.aar);
        SCOPED_TRACE(::testing::Message() << c.papir->Fondskode << " " << c.aar);
        EXPECT_EQ(r.Kurs, c.kurs);
        EXPECT_EQ(r.Valuta().GetValutaKurs(), c.valutaKurs);
    }
}

// A bond the customer holds in memory keeps its name: only one read from a file before 715 takes the
// database's name (see the version tests).
TEST_F(KundeKurser, ApplyingTheDatabaseAfterAReadLeavesABondMadeInMemoryAlone) {
    db.obligationsnavne[kObligation] = "4,0% Realkredit Øst 2030";
    kunde->SetKurser(&db);
    kunde->AnvendKurserEfterIndlaesning();
    EXPECT_EQ(obligation->GetNavn(), "Obligation");
    EXPECT_TRUE(obligation->OldName.empty());
}
