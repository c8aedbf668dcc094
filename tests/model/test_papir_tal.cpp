// In a report run, the first one-security question about a security and period hands the
// security in once and keeps every one-security figure of it (status, overview with note, accounts' note,
// total overview, both persons). Over the demo customers and the large customer, every figure kept is the
// figure the question asked alone (one library session per question) gives, byte for byte of the library's
// output record, whichever order the questions come in; and each security goes in once per period, twice
// only when both persons' overviews are asked of a period other than the income year (the library's overview
// sets the security's years to the income year).

#include "counting_kalkyle.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kunde_tal.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/program_aar.h"
#include "kursvang/model/udskrifts_koersel.h"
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
    static std::vector<std::string> svar(Beregning& beregning, const std::vector<Spoergsmaalet>& alle,
                                         const std::vector<std::size_t>& orden) {
        std::vector<std::string> out(alle.size());
        for (std::size_t i : orden)
            out[i] = alle[i].spoerg(beregning, *alle[i].papir, alle[i].ramme);
        return out;
    }

    // Asks every question alone, then in two report runs (in the walk's order and backwards), and compares
    // every answer; the hand-ins of the first run are counted. A first run brings the customer up to date
    // before the questions asked alone.
    void sammenlign(TKunde& kunde, const std::vector<BeregningsPeriode>& perioder) {
        test::CountingKalkyle lib(library);
        const auto beregning = NyBeregning(kunde, lib, log);
        const std::vector<Spoergsmaalet> spoergsmaal = alle(kunde, perioder);
        ASSERT_FALSE(spoergsmaal.empty());
        std::vector<std::size_t> frem(spoergsmaal.size());
        for (std::size_t i = 0; i < frem.size(); ++i)
            frem[i] = i;
        const std::vector<std::size_t> tilbage(frem.rbegin(), frem.rend());
        { const UdskriftsKoersel forberedelse(kunde, 0); }

        lib.Nulstil();
        const std::vector<std::string> alene = svar(*kunde.GetBeregning(), spoergsmaal, frem);
        int indleveretAlene = 0;
        for (const auto& [noegle, gange] : lib.indleveret)
            indleveretAlene += gange;
        std::vector<std::string> holdtFrem, holdtTilbage;
        lib.Nulstil();
        {
            UdskriftsKoersel koersel(kunde, 0);
            holdtFrem = svar(koersel.Beregner(), spoergsmaal, frem);
        }
        const auto indleveret = lib.indleveret;
        {
            UdskriftsKoersel koersel(kunde, 0);
            holdtTilbage = svar(koersel.Beregner(), spoergsmaal, tilbage);
        }
        int forskellige = 0;
        for (std::size_t i = 0; i < spoergsmaal.size() && forskellige < 10; ++i) {
            if (holdtFrem[i] != alene[i] || holdtTilbage[i] != alene[i]) {
                ++forskellige;
                ADD_FAILURE() << spoergsmaal[i].navn
                              << ": in a run the figures differ from those asked alone";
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
                  << " times asked alone, " << indleveretHoldt << " times in a run\n";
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

} // namespace
} // namespace kursvang
