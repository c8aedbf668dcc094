// The transfer to the tax program for a married couple, handed in through the
// same call sequence as the program's bridge, compared field by field with
// figures worked out by hand; sessions A, B, A; the exported names.
#include "share_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace share_fixture;

namespace {

// Person 1 holds a listed Danish share (sold half in 2016 at a gain of 300) and
// a Danish investment certificate (capital-income distribution of 2,500 in 2016)
// and a Danish bond (4,000 of 10,000 sold in 2016 at a gain of 100); person 2
// holds a foreign share, sold in 2016 at a gain of 3,500.
Customer couple() {
    Customer c;
    c.giftHeleAaret = 1;
    Share dk;
    dk.isin = "DK0010000001";
    dk.moves = {Move{"01032014", 10, 100}, Move{"01062016", -5, 160}};
    Statement s16{2016, "31122016", 150};
    s16.udbytteAI = 50;
    s16.udbytteSkat = 13.5;
    dk.statements = {Statement{2015, "31122015", 120}, s16};

    Share cert;
    cert.isin = "DK0060000001";
    cert.invBevis = 1;
    cert.moves = {Move{"01022015", 10, 100}};
    Statement c16{2016, "31122016", 110};
    c16.udbytteKI = 2500;
    cert.statements = {c16};

    Share us;
    us.isin = "US0000000001";
    us.danskDepot = 0;
    Move b{"05012015", 10, 200, 1};
    b.valKurs = 700;
    Move s{"01052016", -10, 250, 1};
    s.valKurs = 700;
    us.moves = {b, s};
    Statement u16{2016, "31122016", 260, 1, 700};
    u16.udbytteAI = 100;
    u16.udbytteSkat = 15;
    us.statements = {u16};
    c.shares = {dk, cert, us};

    Bond bond;
    bond.isin = "DK0009000001";
    bond.moves = {BondMove{"01032015", 10000, 98}, BondMove{"01092016", -4000, 100.5}};
    bond.statements = {BondStatement{2015, "31122015", 99}, BondStatement{2016, "31122016", 101}};
    c.bonds = {bond};
    return c;
}

// A single person with one share bought and sold in 2016 and one bond.
Customer other() {
    Customer c;
    Share s;
    s.isin = "DK0077777777";
    s.moves = {Move{"01022016", 20, 300}, Move{"01112016", -20, 280}};
    c.shares = {s};
    Bond b;
    b.isin = "DK0008888888";
    b.moves = {BondMove{"01022016", 5000, 101}, BondMove{"01102016", -5000, 99}};
    c.bonds = {b};
    return c;
}

struct Transfer {
    TDekGenerelSkat fields;
    std::vector<TDekAktRec> shares;
    std::vector<TDekInvRec> shareCerts;
    std::vector<TDekOblRec> bonds;
    std::vector<TDekInvRec> bondCerts;
};

// The bridge's transfer: first the limits check in a share session of its own,
// whose limits are handed in again, then one session with shares, limits and bonds.
Transfer transfer(const Customer& customer, int civilstand) {
    Customer c = customer;
    Kalkyle_CreateGlobals(1);
    handInShares(c, 1);
    handInLimits(c, civilstand == 2 ? 2 : 1);
    Kalkyle_BeregnGranseKontrol(civilstand);
    for (int p = 0; p < (civilstand == 2 ? 2 : 1); ++p) {
        c.limits[p].clear();
        for (int r = 0; r < Kalkyle_Modtag_TGraensePerson(p); ++r) {
            auto g = zero<TDekGraenseRec>();
            Kalkyle_Modtag_TGraenseRec(&g, p, r);
            Limit l{g.AktFond, {}, g.AvanceIndgangsvrdiFaktisk};
            for (int v = 0; v < g.NGrDato; ++v) {
                auto x = zero<TDekGranseVardiRec>();
                Kalkyle_Modtag_TGranseVardiRec(&x, p, r, v);
                l.values.push_back({date(x.GraenseDato), x.GraenseKurs, x.GraenseNom, x.GraenseStkStr});
            }
            c.limits[p].push_back(l);
        }
    }
    Kalkyle_FreeGlobals(1);

    Transfer t{};
    Kalkyle_CreateGlobals(3);
    handInShares(c, 9);
    handInLimits(c, civilstand == 2 ? 2 : 1);
    handInBonds(c);
    Kalkyle_BeregnOverfoerPRSkat(civilstand, 0, 0, &t.fields);
    t.shares.resize(static_cast<size_t>(Kalkyle_Count_OverforselAktiePR()));
    for (size_t i = 0; i < t.shares.size(); ++i)
        Kalkyle_Modtag_OverforselAktieRecPR(&t.shares[i], static_cast<int32_t>(i));
    t.shareCerts.resize(static_cast<size_t>(Kalkyle_Count_OverforselAktieInvPR()));
    for (size_t i = 0; i < t.shareCerts.size(); ++i)
        Kalkyle_Modtag_OverforselAktieInvRecPR(&t.shareCerts[i], static_cast<int32_t>(i));
    t.bonds.resize(static_cast<size_t>(Kalkyle_Count_OverforselOblPR()));
    for (size_t i = 0; i < t.bonds.size(); ++i)
        Kalkyle_Modtag_OverforselOblRecPR(&t.bonds[i], static_cast<int32_t>(i));
    t.bondCerts.resize(static_cast<size_t>(Kalkyle_Count_OverforselOblInvPR()));
    for (size_t i = 0; i < t.bondCerts.size(); ++i)
        Kalkyle_Modtag_OverforselOblInvRecPR(&t.bondCerts[i], static_cast<int32_t>(i));
    Kalkyle_FreeGlobals(3);
    return t;
}

TEST(Transfer, MarriedCoupleFieldByField) {
    const Transfer t = transfer(couple(), 0);
    // The fifteen fields: only three carry amounts.
    auto expected = zero<TDekGenerelSkat>();
    expected.Felt214.P1 = 2500; // the certificate's capital-income distribution without tax
    expected.Felt501.P1 = 50;   // dividend with tax withheld of a listed share in a Danish account
    expected.Felt502.P1 = 300;  // share income: the gain 500 x (160 - 100) %
    const double* got = &t.fields.Felt214.P1;
    const double* want = &expected.Felt214.P1;
    for (int i = 0; i < 30; ++i)
        EXPECT_DOUBLE_EQ(got[i], want[i]) << "field " << i / 2 << (i % 2 ? " P2" : " P1");

    ASSERT_EQ(t.shares.size(), 2u);
    ASSERT_EQ(t.shareCerts.size(), 1u);
    ASSERT_EQ(t.bonds.size(), 1u);
    EXPECT_EQ(t.bondCerts.size(), 0u);

    const TDekAktRec& dk = t.shares[0];
    EXPECT_STREQ(dk.FondsKode, "DK0010000001");
    EXPECT_STREQ(dk.SeNrRegNr, "  ");
    EXPECT_DOUBLE_EQ(dk.AndelPerson1, 100);
    EXPECT_EQ(+dk.AktieType, 1);
    EXPECT_DOUBLE_EQ(dk.NomVaerdiPrimo, 10);
    EXPECT_DOUBLE_EQ(dk.NomVaerdiUltimo, 5);
    EXPECT_DOUBLE_EQ(dk.KursUltimo, 150);
    EXPECT_DOUBLE_EQ(dk.KursVaerdiPrimo, 1200); // 1,000 x 120 %
    EXPECT_DOUBLE_EQ(dk.KursVaerdiUltimo, 750); // 500 x 150 %
    EXPECT_DOUBLE_EQ(dk.AnskafSumPrimo, 1000);
    EXPECT_DOUBLE_EQ(dk.AnskafSumUltimo, 500);
    EXPECT_DOUBLE_EQ(dk.UdbytteMIndeholdtSkatUltimo, 50);
    EXPECT_DOUBLE_EQ(dk.UdbytteUIndeholdtSkatUltimo, 0);
    EXPECT_DOUBLE_EQ(dk.SkatPlKursAvanceAIUltimo, 300);
    EXPECT_DOUBLE_EQ(dk.AfgangNomVaerdiUltimo, 5);
    EXPECT_DOUBLE_EQ(dk.AfgangSalgsprisUltimo, 800);
    EXPECT_DOUBLE_EQ(dk.RealGevinstTabUltimo, 300);     // 800 - 500
    EXPECT_DOUBLE_EQ(dk.KursReguVedrAfgangUltimo, 200); // 800 - 500 x 120 %
    EXPECT_DOUBLE_EQ(dk.KursReguVedrPrimoBehold, 200);  // 1,000 from 100 to 120 %
    EXPECT_DOUBLE_EQ(dk.KursReguVedrUltimoBehold, 150); // 500 from 120 to 150 %

    const TDekAktRec& us = t.shares[1];
    EXPECT_STREQ(us.FondsKode, "US0000000001");
    EXPECT_DOUBLE_EQ(us.AndelPerson1, 0);
    EXPECT_EQ(+us.AktieType, 3);
    EXPECT_DOUBLE_EQ(us.SkatPlKursAvanceAIUltimo, 0); // foreign: no share-income fields
    EXPECT_DOUBLE_EQ(us.UdbytteMIndeholdtSkatUltimo, 0);
    EXPECT_DOUBLE_EQ(us.AfgangSalgsprisUltimo, 17500); // 1,000 x 250 x 7.00 %
    EXPECT_DOUBLE_EQ(us.RealGevinstTabUltimo, 3500);

    const TDekInvRec& cert = t.shareCerts[0];
    EXPECT_EQ(+cert.InvType, 1);
    EXPECT_EQ(+cert.InvesteringsType, 1);
    EXPECT_DOUBLE_EQ(cert.UdlodningKIudenSkatUltimo, 2500);
    EXPECT_DOUBLE_EQ(cert.KursVaerdiUltimo, 1100);

    const TDekOblRec& bond = t.bonds[0];
    EXPECT_EQ(+bond.NoteringsType, 2);
    EXPECT_DOUBLE_EQ(bond.NomVaerdiPrimo, 10000);
    EXPECT_DOUBLE_EQ(bond.NomVaerdiUltimo, 6000);
    EXPECT_DOUBLE_EQ(bond.KursVaerdiPrimo, 9900);
    EXPECT_DOUBLE_EQ(bond.KursVaerdiUltimo, 6060);
    EXPECT_DOUBLE_EQ(bond.AnskafSumUltimo, 5880); // 6,000 at 98 %
    EXPECT_DOUBLE_EQ(bond.AfgangSalgsprisUltimo, 4020);
    EXPECT_DOUBLE_EQ(bond.RealGevinstTabUltimo, 100);
    EXPECT_DOUBLE_EQ(bond.KursReguVedrAfgangUltimo, 60);  // 4,020 - 4,000 at 99 %
    EXPECT_DOUBLE_EQ(bond.KursReguVedrUltimoBehold, 120); // 6,000 from 99 to 101 %
    EXPECT_DOUBLE_EQ(bond.SkatPlKursAvanceUltimoNoteret,
                     0); // a gain of 100 lies under the small-amount limit
}

// A share bought and sold again, each ingredient of its gain in turn a decimal
// a double cannot hold exactly. The tax fields of the gains and of the transfer
// take the gain in whole kroner rounded down, the transfer rows the gain
// rounded to the session's 0 decimals. A gain whole in decimal arithmetic is
// never cut a krone short, however its double lies below (a few units in the
// last place of the gain, or of the proceeds and acquisition sum it is the
// difference of); a real amount a little below a whole krone stays below.
struct Handel {
    const char* what;
    double units, buy, sell;
    double unitSize = 100;
    double rateBuy = 100, rateSell = 100; // kroner per 100 of the currency
    double costBuy = 0, costSell = 0;
    double wholeKroner; // the gain rounded down, worked out by hand
    double rounded;     // the gain rounded to whole kroner
};

void PrintTo(const Handel& h, std::ostream* os) {
    *os << h.what;
}

class WholeKroner : public ::testing::TestWithParam<Handel> {
protected:
    void TearDown() override { Kalkyle_FreeGlobals(3); }
};

TEST_P(WholeKroner, TheTaxFieldsTakeTheGainRoundedDownOnItsDecimalValue) {
    const Handel& h = GetParam();
    Customer c;
    c.decimals = 0;
    Share s;
    s.isin = "DK0010000001";
    Move b{"01032014", h.units, h.buy};
    Move x{"01062016", -h.units, h.sell};
    for (Move* m : {&b, &x})
        m->stk = h.unitSize;
    b.valKurs = h.rateBuy;
    x.valKurs = h.rateSell;
    b.valuta = h.rateBuy == 100 ? "DKK" : "EUR";
    x.valuta = h.rateSell == 100 ? "DKK" : "EUR";
    b.omk = h.costBuy;
    x.omk = h.costSell;
    s.moves = {b, x};
    s.statements = {Statement{2015, "31122015", h.buy, 0, h.rateBuy},
                    Statement{2016, "31122016", h.sell, 0, h.rateSell}};
    c.shares = {s};

    shareGainsSession(c, 1, 0);
    auto felter = zero<TDekAktieAvanceUdskrift>();
    Kalkyle_Modtag_AktieAvanceSkatFelter(&felter);
    // The library's records are packed: their fields are copied out, never bound by reference.
    EXPECT_EQ(double{felter.Felt502Udskrift.P1}, h.wholeKroner) << "the gains' tax field";
    Kalkyle_FreeGlobals(1);

    const Transfer t = transfer(c, 1);
    EXPECT_EQ(double{t.fields.Felt502.P1}, h.wholeKroner) << "the transfer's field";
    ASSERT_EQ(t.shares.size(), 1u);
    if (h.rounded >= 0)
        EXPECT_EQ(double{t.shares[0].SkatPlKursAvanceAIUltimo}, h.rounded);
    else
        EXPECT_EQ(double{t.shares[0].FradBeretTabAIUltimo}, -h.rounded);
    EXPECT_EQ(double{t.shares[0].RealGevinstTabUltimo}, h.rounded);
}

// At a milliard a double holds an amount to about a ten-millionth of a krone
// (its unit in the last place), so a real amount lies there at least a
// ten-thousandth or a hundred-thousandth below a whole krone, never a
// hundred-millionth.
INSTANTIATE_TEST_SUITE_P(
    Table, WholeKroner,
    ::testing::Values(
        // Decimal-whole gains whose double lies below.
        Handel{.what = "prices", .units = 7, .buy = 12.3, .sell = 33.3, .wholeKroner = 147, .rounded = 147},
        Handel{.what = "nominal amounts",
               .units = 30,
               .buy = 0.1,
               .sell = 1.1,
               .wholeKroner = 30,
               .rounded = 30},
        Handel{.what = "unit size",
               .units = 1,
               .buy = 100,
               .sell = 300,
               .unitSize = 0.3,
               .wholeKroner = 200,
               .rounded = 200},
        Handel{.what = "costs",
               .units = 1,
               .buy = 100,
               .sell = 300,
               .costBuy = 0.7,
               .costSell = 0.3,
               .wholeKroner = 199,
               .rounded = 199},
        Handel{.what = "currency rate",
               .units = 10,
               .buy = 100,
               .sell = 300,
               .rateBuy = 745.9,
               .rateSell = 745.9,
               .wholeKroner = 14918,
               .rounded = 14918},
        Handel{.what = "6.645.532.000 kr",
               .units = 1000000,
               .buy = 150.014,
               .sell = 6795.546,
               .wholeKroner = 6645532000,
               .rounded = 6645532000},
        Handel{.what = "a small margin on a large sale",
               .units = 314604,
               .buy = 9801.22,
               .sell = 9801.55,
               .costSell = 10.32,
               .wholeKroner = 103809,
               .rounded = 103809},
        Handel{.what = "a loss on a large sale",
               .units = 407929,
               .buy = 9018.95,
               .sell = 9009.79,
               .costSell = 8.36,
               .wholeKroner = -3736638,
               .rounded = -3736638},
        // Real amounts a little below a whole krone.
        Handel{.what = "28 kr less two hundred-millionths",
               .units = 1,
               .buy = 70,
               .sell = 13.9998,
               .rateSell = 700.01,
               .wholeKroner = 27,
               .rounded = 28},
        Handel{.what = "123.457 kr less a hundred-millionth",
               .units = 1,
               .buy = 1000,
               .sell = 124456.99999999,
               .wholeKroner = 123456,
               .rounded = 123457},
        Handel{.what = "6.645.532.000 kr less a ten-thousandth",
               .units = 1000000,
               .buy = 150.014,
               .sell = 6795.5459999999,
               .wholeKroner = 6645531999,
               .rounded = 6645532000},
        Handel{.what = "a milliard less a hundred-thousandth",
               .units = 1000000,
               .buy = 100,
               .sell = 1099.99999999999,
               .wholeKroner = 999999999,
               .rounded = 1000000000}),
    [](const ::testing::TestParamInfo<Handel>& i) {
        std::string name;
        for (const char ch : std::string(i.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(Transfer, CompanyGetsNothing) {
    Customer c = couple();
    c.beskatning = 2;
    Kalkyle_CreateGlobals(3);
    handInShares(c, 9);
    handInBonds(c);
    auto out = zero<TDekGenerelSkat>();
    out.Felt624.P2 = 123;
    Kalkyle_BeregnOverfoerPRSkat(0, 0, 0, &out);
    EXPECT_DOUBLE_EQ(out.Felt624.P2, 123);
    EXPECT_EQ(Kalkyle_Count_OverforselAktiePR(), 0);
    EXPECT_EQ(Kalkyle_Count_OverforselOblPR(), 0);
    Kalkyle_FreeGlobals(3);
}

template <class T>
std::string bytes(const T& t) {
    return std::string(reinterpret_cast<const char*>(&t), sizeof t);
}
template <class T>
std::string bytes(const std::vector<T>& v) {
    std::string s;
    for (const auto& t : v)
        s += bytes(t);
    return s;
}

// Gains sessions as the bridge runs them, returning every figure they give.
std::string gainsFigures(const Customer& c, int civilstand) {
    std::string out;
    shareGainsSession(c, civilstand, 1, 2016, 2016);
    for (const auto& s : c.shares)
        for (int p = 0; p < 2; ++p)
            out += bytes(salesLines(p, s.isin));
    auto sums = zero<TDekSalgsLinieSummer>();
    Kalkyle_Modtag_TDekSalgsLinieSummer(&sums, 0);
    auto fields = zero<TDekAktieAvanceUdskrift>();
    Kalkyle_Modtag_AktieAvanceSkatFelter(&fields);
    out += bytes(sums) + bytes(fields);
    Kalkyle_FreeGlobals(1);

    Kalkyle_CreateGlobals(2);
    handInBonds(c);
    Kalkyle_BeregnAvanceObligation(0, 0);
    for (const auto& b : c.bonds)
        for (int p = 0; p < 2; ++p)
            out += bytes(salesLines(p, b.isin, 1));
    auto bondFields = zero<TDekObligationAvanceUdskrift>();
    Kalkyle_Modtag_ObligationAvanceSkatFelter(&bondFields);
    out += bytes(bondFields);
    Kalkyle_FreeGlobals(2);
    return out;
}

std::string transferFigures(const Customer& c, int civilstand) {
    const Transfer t = transfer(c, civilstand);
    return bytes(t.fields) + bytes(t.shares) + bytes(t.shareCerts) + bytes(t.bonds) + bytes(t.bondCerts);
}

TEST(Transfer, SessionsABAGiveAsFiguresTwice) {
    const std::string gainsA = gainsFigures(couple(), 0);
    const std::string transferA = transferFigures(couple(), 0);
    gainsFigures(other(), 1);
    transferFigures(other(), 1);
    EXPECT_EQ(gainsFigures(couple(), 0), gainsA);
    EXPECT_EQ(transferFigures(couple(), 0), transferA);
}

TEST(Transfer, ReadingRowsTwiceGivesTheSameRows) {
    Kalkyle_CreateGlobals(3);
    const Customer c = couple();
    handInShares(c, 9);
    handInLimits(c, 1);
    handInBonds(c);
    auto out = zero<TDekGenerelSkat>();
    Kalkyle_BeregnOverfoerPRSkat(0, 0, 0, &out);
    auto a = zero<TDekAktRec>(), b = zero<TDekAktRec>();
    Kalkyle_Modtag_OverforselAktieRecPR(&a, 0);
    Kalkyle_Modtag_OverforselAktieRecPR(&b, 0);
    EXPECT_EQ(bytes(a), bytes(b));
    auto none = zero<TDekAktRec>();
    none.AktieType = 9;
    Kalkyle_Modtag_OverforselAktieRecPR(&none, 5); // beyond the rows: left untouched
    EXPECT_EQ(+none.AktieType, 9);
    Kalkyle_FreeGlobals(3);
}

// Without a session, before the shares are prepared, with no shares and with a
// row beyond those handed in, the share exports do nothing and return 0.
TEST(Exports, NothingToComputeLeavesTheCallersRecords) {
    // With a person customer's session prepared, the transfer zero-fills its fields.
    auto check = [](const char* when, double fieldAfter) {
        SCOPED_TRACE(when);
        Kalkyle_BeregnAktieAvance(0, 1, 0, 0);
        Kalkyle_BeregnAktieAvanceSelskab(0, 1, 0, 0);
        EXPECT_EQ(Kalkyle_BeregnGranseKontrol(0), 0);
        auto sim = zero<TDekSimAvanceOutput>();
        sim.Linie[0].Kurs = 7;
        Kalkyle_BeregnSimAvance(3, &sim, 0, 0);
        EXPECT_DOUBLE_EQ(sim.Linie[0].Kurs, 7);
        auto status = zero<TDekStatusAktieOutput>();
        status.AnskSum = 7;
        Kalkyle_BeregnStatusAktie(0, &status);
        Kalkyle_BeregnStatusAktie(2, &status);
        EXPECT_DOUBLE_EQ(status.AnskSum, 7);
        auto note = zero<TDekRegnskabNoteVPOutput>();
        note.AnsPrimo = 7;
        Kalkyle_BeregnNoteRegnskabAktie(0, 1, 0, 1, &note);
        Kalkyle_BeregnNoteRegnskabObligation(0, 1, 0, 1, &note);
        EXPECT_DOUBLE_EQ(note.AnsPrimo, 7);
        auto ovs = zero<TDekOvsKursOvsNomNoteOutput>();
        ovs.NotePrimo = 7;
        Kalkyle_BeregnOvsOgNoteAktie(0, 2, &ovs);
        Kalkyle_BeregnOvsOgNoteObligation(0, 2, &ovs);
        EXPECT_DOUBLE_EQ(ovs.NotePrimo, 7);
        auto bondStatus = zero<TDekStatusOblOutput>();
        bondStatus.Nominel = 7;
        Kalkyle_BeregnStatusObligation(0, &bondStatus);
        EXPECT_DOUBLE_EQ(bondStatus.Nominel, 7);
        auto total = zero<TDekTotalOvsOutput>();
        total.KursPrimo = 7;
        Kalkyle_BeregnTotalOvsAktie(0, &total);
        EXPECT_DOUBLE_EQ(total.KursPrimo, 7);
        auto fields = zero<TDekGenerelSkat>();
        fields.Felt214.P1 = 7;
        Kalkyle_BeregnOverfoerPRSkat(0, 0, 0, &fields);
        EXPECT_DOUBLE_EQ(fields.Felt214.P1, fieldAfter);
        EXPECT_EQ(Kalkyle_Count_OverforselAktiePR() + Kalkyle_Count_OverforselAktieInvPR() +
                      Kalkyle_Count_OverforselOblPR() + Kalkyle_Count_OverforselOblInvPR(),
                  0);
        auto row = zero<TDekInvRec>();
        row.InvType = 7;
        Kalkyle_Modtag_OverforselAktieInvRecPR(&row, 0);
        Kalkyle_Modtag_OverforselOblInvRecPR(&row, -1);
        EXPECT_EQ(+row.InvType, 7);
        Kalkyle_BeregnAktieAvance(0, 1, 0, 0);
        Kalkyle_BeregnSimAvance(0, nullptr, 0, 0);
        Kalkyle_BeregnStatusAktie(0, nullptr);
        Kalkyle_Modtag_AktieAvanceSkatFelter(nullptr);
        Kalkyle_Modtag_ObligationAvanceSkatFelter(nullptr);
    };
    check("no session", 7);
    Kalkyle_CreateGlobals(3);
    check("not prepared", 7);
    Kalkyle_PrepareOverFoersel_TAktier(0, 1, 0, "01012016", "31122016", 2);
    Kalkyle_PrepareOverFoersel_TObligation(0, 1, "01012016", "31122016", 2);
    check("no securities", 0);
    Kalkyle_FreeGlobals(3);
}

} // namespace
