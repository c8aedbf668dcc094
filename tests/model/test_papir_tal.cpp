// While a customer is held still, the first one-security question about a security and period hands the
// security in once and keeps every one-security figure of it (status, overview with note, accounts' note,
// total overview, both persons). Over the demo customers and the large customer, every figure kept is the
// figure the question asked alone (one library session per question) gives, byte for byte of the library's
// output record, whichever order the questions come in; and each security goes in once per period, twice
// only when both persons' overviews are asked of a period other than the income year (the library's overview
// sets the security's years to the income year).

#include "counting_kalkyle.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/genbrugt_beregning.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kunde_tal.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/program_aar.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_folder.h"
#include "model2_fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace kursvang {
namespace {

template <class Record>
std::string bytes(const Record& r) {
    return std::string(reinterpret_cast<const char*>(&r), sizeof r);
}

using Spoergsmaal = std::string (*)(Beregning&, const VaerdiPapirView&, const BeregningsRamme&);

// The question of the security's kind, as the bytes of the library's record.
template <auto Aktie, auto Obligation>
std::string spoerg(Beregning& b, const VaerdiPapirView& p, const BeregningsRamme& r) {
    return p.ErAktie() ? bytes((b.*Aktie)(p, r)) : bytes((b.*Obligation)(p, r));
}

const Spoergsmaal kSpoergsmaal[] = {
    &spoerg<&Beregning::StatusAktie, &Beregning::StatusObligation>,
    &spoerg<&Beregning::OvsOgNoteAktie, &Beregning::OvsOgNoteObligation>,
    &spoerg<&Beregning::NoteRegnskabAktie, &Beregning::NoteRegnskabObligation>,
    &spoerg<&Beregning::TotalOvsAktie, &Beregning::TotalOvsObligation>};

// One question about one security: where it stands in the walk and what it asks.
struct Spoergsmaalet {
    const TVaerdiPapir* papir;
    BeregningsRamme ramme;
    Spoergsmaal spoerg;
    std::string navn;
};

class PapirTalTest : public ::testing::Test {
protected:
    void SetUp() override { testing::testSettingsDir(); }

    // Every one-security question about every security of the customer, for both persons and each period.
    static std::vector<Spoergsmaalet> alle(const TKunde& kunde,
                                           const std::vector<BeregningsPeriode>& perioder) {
        std::vector<const TVaerdiPapir*> papirer;
        for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i)
            papirer.push_back(kunde.GetAktie(i));
        for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i)
            papirer.push_back(kunde.GetObligation(i));
        std::vector<Spoergsmaalet> out;
        for (const TVaerdiPapir* p : papirer)
            for (const BeregningsPeriode& periode : perioder)
                for (std::uint8_t person : {0, 1}) {
                    for (std::size_t q = 0; q < std::size(kSpoergsmaal); ++q)
                        out.push_back({p,
                                       {person, periode},
                                       kSpoergsmaal[q],
                                       p->Fondskode + " " + std::to_string(periode.fraAar) + "-" +
                                           std::to_string(periode.tilAar) + " person " +
                                           std::to_string(person) + " question " + std::to_string(q)});
                }
        return out;
    }

    // The answers to the questions, asked in the order given by `orden` (indexes into `alle`).
    static std::vector<std::string> svar(TKunde& kunde, const std::vector<Spoergsmaalet>& alle,
                                         const std::vector<std::size_t>& orden) {
        std::vector<std::string> out(alle.size());
        for (std::size_t i : orden)
            out[i] = alle[i].spoerg(*kunde.GetBeregning(), *alle[i].papir, alle[i].ramme);
        return out;
    }

    // Asks every question alone, then twice while the customer is held still (in the walk's order and
    // backwards), and compares every answer; the hand-ins of the first held pass are counted.
    void sammenlign(TKunde& kunde, const std::vector<BeregningsPeriode>& perioder) {
        test::CountingKalkyle lib(library);
        const auto beregning = NyBeregning(kunde, lib, log);
        const std::vector<Spoergsmaalet> spoergsmaal = alle(kunde, perioder);
        ASSERT_FALSE(spoergsmaal.empty());
        std::vector<std::size_t> frem(spoergsmaal.size());
        for (std::size_t i = 0; i < frem.size(); ++i)
            frem[i] = i;
        const std::vector<std::size_t> tilbage(frem.rbegin(), frem.rend());

        lib.Nulstil();
        const std::vector<std::string> alene = svar(kunde, spoergsmaal, frem);
        int indleveretAlene = 0;
        for (const auto& [noegle, gange] : lib.indleveret)
            indleveretAlene += gange;
        std::vector<std::string> holdtFrem, holdtTilbage;
        lib.Nulstil();
        {
            GenbrugteBeregninger holdt(kunde);
            holdtFrem = svar(kunde, spoergsmaal, frem);
        }
        const auto indleveret = lib.indleveret;
        {
            GenbrugteBeregninger holdt(kunde);
            holdtTilbage = svar(kunde, spoergsmaal, tilbage);
        }
        int forskellige = 0;
        for (std::size_t i = 0; i < spoergsmaal.size() && forskellige < 10; ++i) {
            if (holdtFrem[i] != alene[i] || holdtTilbage[i] != alene[i]) {
                ++forskellige;
                ADD_FAILURE() << spoergsmaal[i].navn
                              << ": held still the figures differ from those asked alone";
            }
        }
        // Some figures are not zero.
        EXPECT_NE(std::count_if(
                      alene.begin(), alene.end(),
                      [](const std::string& b) { return b.find_first_not_of('\0') != std::string::npos; }),
                  0);
        int indleveretHoldt = 0;
        for (const auto& [noegle, gange] : indleveret)
            indleveretHoldt += gange;
        std::cout << spoergsmaal.size() << " questions: securities handed in " << indleveretAlene
                  << " times asked alone, " << indleveretHoldt << " times held still\n";
        // Each security goes in once per period; the period outside the income year again for the second
        // person's overview.
        ASSERT_FALSE(indleveret.empty());
        for (const auto& [noegle, gange] : indleveret) {
            const bool indkomstAar = std::get<1>(noegle) == kProgramAar && std::get<2>(noegle) == kProgramAar;
            EXPECT_LE(gange, indkomstAar ? 1 : 2)
                << std::get<0>(noegle) << " " << std::get<1>(noegle) << "-" << std::get<2>(noegle);
        }
    }

    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    KalkyleLibrary library;
    TXMLLog log;
};

TEST_F(PapirTalTest, EveryDemoCustomersFiguresFromOneHandInAreThoseAskedAlone) {
    for (tools::DemoKunde kind :
         {tools::DemoKunde::Person, tools::DemoKunde::Par, tools::DemoKunde::Selskab}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto kunde = tools::MakeDemoCustomer(kind);
        const BeregningsPeriode egen = kunde->GetBeregningsRamme().periode;
        // The customer's period, the notes' period, the income year unnamed, and two periods of other
        // years (the second person's overview then asks alone).
        sammenlign(*kunde, {egen, {kProgramAar, egen.tilAar}, {0, 0}, {2015, 2016}, {2014, 2015}});
    }
}

TEST_F(PapirTalTest, TheLargeCustomersFiguresFromOneHandInAreThoseAskedAlone) {
    auto kunde = tools::MakeLargeKunde();
    tools::AddLargeBonds(*kunde);
    sammenlign(*kunde, {kunde->GetBeregningsRamme().periode, {2015, 2016}});
}

// The sales lines the customer holds for its shares and bonds, field by field.
std::string salgsLinier(const TKunde& kunde) {
    std::string out;
    auto linier = [&](const TNySalgPerson* ns) {
        out += "|" + std::to_string(ns ? ns->CountAvanceObj() : -1);
        for (std::int32_t l = 0; ns && l < ns->CountAvanceObj(); ++l) {
            const TAvanceObj& a = ns->GetAvanceObj(l);
            for (double v : {static_cast<double>(a.Beskatning), a.BevDato, a.NomSalg, a.KursDato, a.Kurs,
                             a.SalgsSum, a.AnskfSum, a.SkattefriUdbytte, a.Nedslag, a.Avance,
                             static_cast<double>(a.FaktiskKurs), a.NomBeholdning31122005})
                out += bytes(v);
        }
    };
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i)
        for (int p : {0, 1})
            linier(kunde.GetAktie(i)->GetNySalgPerson(p));
    for (std::int32_t i = 0; i < kunde.CountObligationer(2, true); ++i)
        for (int p : {0, 1})
            linier(kunde.GetObligation(i)->GetNySalgPerson(p));
    return out;
}

// A report run applies the gains of several persons and periods in turn while the customer is held still;
// a gains answer applied again is not read into the customer again. After each step the customer holds the
// sales lines of the step's own person and period, as when every step computes and applies them anew.
TEST_F(PapirTalTest, HeldStillEveryGainsStepLeavesTheSalesLinesOfItsOwnPersonAndPeriod) {
    for (tools::DemoKunde kind : {tools::DemoKunde::Par, tools::DemoKunde::Selskab}) {
        SCOPED_TRACE(static_cast<int>(kind));
        auto kunde = tools::MakeDemoCustomer(kind);
        const auto beregning = NyBeregning(*kunde, library, log);
        const BeregningsPeriode egen = kunde->GetBeregningsRamme().periode;
        const std::vector<BeregningsRamme> trin{{0, egen}, {1, egen}, {0, egen},         {0, {2015, 2016}},
                                                {0, egen}, {1, egen}, {1, {2015, 2016}}, {1, egen}};
        auto koer = [&] {
            std::vector<std::string> efter;
            for (const BeregningsRamme& ramme : trin) {
                (void)BeregnAktieTal(*kunde, ramme, false);
                (void)BeregnObligationTal(*kunde, ramme);
                efter.push_back(salgsLinier(*kunde));
            }
            return efter;
        };
        const std::vector<std::string> hverGang = koer();
        std::vector<std::string> holdt;
        {
            GenbrugteBeregninger genbrug(*kunde);
            holdt = koer();
        }
        ASSERT_EQ(holdt.size(), hverGang.size());
        for (std::size_t i = 0; i < trin.size(); ++i)
            EXPECT_EQ(holdt[i], hverGang[i]) << "step " << i;
        // The frames' lines differ, so the steps show which frame's lines the customer holds.
        EXPECT_GT(std::set<std::string>(hverGang.begin(), hverGang.end()).size(), 1u);
    }
}

} // namespace
} // namespace kursvang
