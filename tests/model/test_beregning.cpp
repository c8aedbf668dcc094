// The calculation the securities and the customer ask of (Beregning), against the real calculation library
// on the report fixture's married couple: every method gives the same answer twice and leaves the customer's
// saved bytes as they were. The customer's steps that apply the results store what the calculation gave.

#include "kursvang/model/beregning.h"
#include "kursvang/model/program_aar.h"
#include "kursvang/tools/report_fixture.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <type_traits>
#include <vector>

using namespace kursvang;
using namespace kursvang::testing;
namespace fixture = kursvang::tools::report_fixture;

namespace {

class BeregningPaaPar : public ::testing::Test {
protected:
    void SetUp() override {
        testSettingsDir();
        kunde = tools::MakeReportFixtureCouple();
        kundensBeregning = NyBeregning(*kunde, lib, log);
        ASSERT_NE(kunde->GetBeregning(), nullptr);
    }

    Beregning& beregning() { return *kunde->GetBeregning(); }
    BeregningsPeriode periode() const { return kunde->GetBeregningsRamme().periode; }
    std::vector<std::uint8_t> gemt() const {
        return bytesWritten([&](TStrmDskObj& s) { kunde->Save(s); });
    }
    const TAktie& fjordbank() const { return *kunde->FindAktie(fixture::kFjordbank); }
    const TObligation& realkredit() const { return *kunde->FindObligation(fixture::kRealkredit); }

    // Asks about person 1, then person 2, each twice with the program year as the period: the answer
    // repeats, and the customer's saved bytes and the person and period it shows stay as they were. The
    // two persons' answers.
    template <class Regn>
    auto forHverPerson(const Regn& regn) {
        const auto foer = gemt();
        const BeregningsRamme vist = kunde->GetBeregningsRamme();
        std::array<std::invoke_result_t<const Regn&, const BeregningsRamme&>, 2> svar;
        for (std::uint8_t person : {0, 1}) {
            SCOPED_TRACE(static_cast<int>(person));
            const BeregningsRamme ramme{person, {kProgramAar, kProgramAar}};
            svar[person] = regn(ramme);
            EXPECT_EQ(regn(ramme), svar[person]);
            EXPECT_EQ(gemt(), foer);
            EXPECT_EQ(kunde->GetBeregningsRamme(), vist);
        }
        return svar;
    }
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    KalkyleLibrary lib;
    TXMLLog log;
    std::unique_ptr<TKunde> kunde;
    std::unique_ptr<KundensBeregning> kundensBeregning;
};

std::vector<double> tal(const TDekStatusAktieOutput& s) {
    return {s.Nominel, s.KursVaerdi, s.AnskSum};
}

std::vector<double> tal(const TDekStatusOblOutput& s) {
    return {s.Nominel, s.KursVaerdi, s.AnskSum};
}

std::vector<double> tal(const TDekOvsKursOvsNomNoteOutput& o) {
    return {o.OvsNomPrimo,    o.OvsNomTilgang, o.OvsNomAfgang,  o.OvsNomUltimo,   o.OvsKursPrimo,
            o.OvsKursTilgang, o.OvsKursAfgang, o.OvsKursUltimo, o.OvsKursKursReg, o.NotePrimo,
            o.NoteTilgang,    o.NoteAfgang,    o.NoteUltimo,    o.NoteKursReg};
}

// The note's date of purchase is text; the figures around it carry the note.
std::vector<double> tal(const TDekRegnskabNoteVPOutput& n) {
    return {n.AnsPrimo,   n.AnsTilgang, n.AnsAfgang,    n.AnsUltimo,  n.VaerdiUnder3Aar, n.VaerdiOver3Aar,
            n.OpsPrimo,   n.OpsTilgang, n.OpsAfgang,    n.OpsUltimo,  n.NedsPrimo,       n.NedsTilgang,
            n.NedsAfgang, n.NedsUltimo, n.VaerdiUltimo, n.VaerdiPrimo};
}

std::vector<double> tal(const TDekTotalOvsOutput& t) {
    return {t.NominelPrimo,
            t.NominelTilgang,
            t.NominelAfgang,
            t.NominelUltimo,
            t.KursPrimo,
            t.KursTilgang,
            t.KursAfgang,
            t.KursUltimo,
            t.KursRegPrimo,
            t.KursRegTilgang,
            t.KursRegAfgang,
            t.KursKursGns,
            t.KursRealiseret,
            t.KursUrealiseret,
            t.AnskGnsPrimo,
            t.AnskGnsTilgang,
            t.AnskGnsAfgang,
            t.AnskGnsUltimo,
            t.AnskGnsGns,
            t.AnskGnsRealiseret,
            t.AnskGnsUrealiseret,
            t.AnskLifoPrimo,
            t.AnskLifoTilgang,
            t.AnskLifoAfgang,
            t.AnskLifoUltimo,
            t.AnskLifoGnsKurs,
            t.AnskLifoRealiseret,
            t.AnskLifoUrealiseret,
            t.AnskSum20090525Ultimo2009};
}

void append(std::vector<std::uint8_t>& out, const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
}

// The library's records are packed, so their bytes compare them whole.
template <class R>
void appendRecs(std::vector<std::uint8_t>& out, const std::vector<R>& recs) {
    const std::size_t n = recs.size();
    append(out, &n, sizeof n);
    for (const R& r : recs)
        append(out, &r, sizeof r);
}

std::vector<std::uint8_t> bytes(const std::vector<double>& v) {
    std::vector<std::uint8_t> out;
    appendRecs(out, v);
    return out;
}

void appendSalg(std::vector<std::uint8_t>& out, const SalgsLinier& s) {
    for (const auto& perPerson : s.perPapir)
        for (const auto& linier : perPerson)
            appendRecs(out, linier);
    append(out, &s.summer, sizeof s.summer);
}

std::vector<std::uint8_t> bytes(const AvanceAktierResultat& r) {
    std::vector<std::uint8_t> out;
    appendSalg(out, r.salgsLinier);
    if (r.skatFelter)
        append(out, &*r.skatFelter, sizeof *r.skatFelter);
    return out;
}

std::vector<std::uint8_t> bytes(const AvanceObligationerResultat& r) {
    std::vector<std::uint8_t> out;
    if (r.salgsLinier)
        appendSalg(out, *r.salgsLinier);
    if (r.skatFelter)
        append(out, &*r.skatFelter, sizeof *r.skatFelter);
    return out;
}

std::vector<std::uint8_t> bytes(const AarligeOplObligationer& r) {
    std::vector<std::uint8_t> out;
    for (const AarligOplObligationRaekke& raekke : r.raekker) {
        append(out, &raekke.papirIndex, sizeof raekke.papirIndex);
        appendRecs(out, raekke.recs);
        for (const auto& pris : raekke.nyePriser)
            if (pris)
                append(out, &pris->kurs, sizeof pris->kurs);
    }
    return out;
}

std::vector<std::uint8_t> bytes(const GraenseKontrolResultat& r) {
    std::vector<std::uint8_t> out;
    append(out, &r.overskredet, sizeof r.overskredet);
    if (r.graenser)
        for (const auto& person : r.graenser->personer)
            for (const Graenser::Aktie& a : person) {
                append(out, &a.rec, sizeof a.rec);
                appendRecs(out, a.vaerdier);
            }
    return out;
}

// The tax fields of both persons, then the rows with their values at the year's end. The library's records
// are packed: their figures are copied, never bound by reference.
std::vector<double> tal(const OverfoerselResultat& r) {
    const TDekGenerelSkat& g = r.GenerelSkat;
    std::vector<double> v;
    for (const TPersonDouble& f :
         {g.Felt214, g.Felt233, g.Felt239, g.Felt247, g.Felt310, g.Felt312, g.Felt316, g.Felt327, g.Felt328,
          g.Felt330, g.Felt501, g.Felt502, g.Felt505, g.Felt532, g.Felt624}) {
        v.insert(v.end(), {f.P1, f.P2});
    }
    for (const TDekAktRec& a : r.Aktier) {
        v.insert(v.end(), {a.NomVaerdiUltimo, a.KursVaerdiUltimo});
    }
    for (const TDekOblRec& o : r.Obligationer) {
        v.insert(v.end(), {o.NomVaerdiUltimo, o.KursVaerdiUltimo});
    }
    v.push_back(static_cast<double>(r.AktieInvBeviser.size() + r.OblInvBeviser.size()));
    return v;
}

// The figures one of the calculation's per-paper methods gives for the paper.
template <class Svar>
std::function<std::vector<double>(const BeregningsRamme&)>
figurer(Beregning& beregning, Svar (Beregning::*metode)(const VaerdiPapirView&, const BeregningsRamme&),
        const VaerdiPapirView& papir) {
    return
        [&beregning, metode, &papir](const BeregningsRamme& r) { return tal((beregning.*metode)(papir, r)); };
}

} // namespace

// Each person is asked about twice while the customer shows person 1 with no gains period: the answers
// repeat, the customer's saved bytes, person and period stay, and the two persons' answers differ (a
// calculation that read the person from the customer would give person 1's answer twice).
TEST_F(BeregningPaaPar, FiguresComeBackTheSameForEachPersonAndLeaveTheCustomerAsItWas) {
    struct Tilfaelde {
        const char* navn;
        std::function<std::vector<double>(const BeregningsRamme&)> regn;
    };
    const std::vector<Tilfaelde> tilfaelde = {
        {"StatusAktie", figurer(beregning(), &Beregning::StatusAktie, fjordbank())},
        {"OvsOgNoteAktie", figurer(beregning(), &Beregning::OvsOgNoteAktie, fjordbank())},
        {"StatusObligation", figurer(beregning(), &Beregning::StatusObligation, realkredit())},
        {"OvsOgNoteObligation", figurer(beregning(), &Beregning::OvsOgNoteObligation, realkredit())},
        {"NoteRegnskabAktie", figurer(beregning(), &Beregning::NoteRegnskabAktie, fjordbank())},
        {"NoteRegnskabObligation", figurer(beregning(), &Beregning::NoteRegnskabObligation, realkredit())},
        {"TotalOvsAktie", figurer(beregning(), &Beregning::TotalOvsAktie, fjordbank())},
        {"TotalOvsObligation", figurer(beregning(), &Beregning::TotalOvsObligation, realkredit())},
    };
    ASSERT_EQ(kunde->GetBeregningsRamme(), BeregningsRamme{});
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.navn);
        const auto perPerson = forHverPerson(t.regn);
        // Person 1 holds both papers through the year, so every answer of theirs has a figure in it.
        EXPECT_NE(perPerson[0], std::vector<double>(perPerson[0].size(), 0.0));
        EXPECT_NE(perPerson[0], perPerson[1]);
    }
}

// The period's years are what the securities are handed in with, whatever the customer holds: the status at
// the end of 2015 is not the status at the end of 2016 (person 1 sold part of the share in 2016).
TEST_F(BeregningPaaPar, ThePeriodGivenChoosesTheYears) {
    const auto status = [&](std::int32_t aar) {
        return tal(beregning().StatusAktie(fjordbank(), BeregningsRamme{0, {aar, aar}}));
    };
    const std::vector<double> ultimo2015 = status(2015);
    const std::vector<double> ultimo2016 = status(2016);
    EXPECT_NE(ultimo2015, ultimo2016);
    EXPECT_EQ(status(2015), ultimo2015);
    EXPECT_EQ(kunde->AvanceFraDato, 0);
    EXPECT_EQ(kunde->AvanceTilDato, 0);
}

TEST_F(BeregningPaaPar, AccruedInterestComesBackTheSameAndLeavesTheCustomerAsItWas) {
    const TObligation& o = realkredit();
    const auto rente = [&] {
        return beregning().Handelsrente(o.Tilskriv, tools::FixtureDato(2016, 10, 3), o.Termin, o.RenteSats,
                                        40000);
    };
    const auto foer = gemt();
    const double foerste = rente();
    EXPECT_NE(foerste, 0.0);
    EXPECT_EQ(rente(), foerste);
    EXPECT_EQ(gemt(), foer);
}

// Likewise for the results the file stores; the gains differ between the persons, the rest are the
// couple's and take the period only.
TEST_F(BeregningPaaPar, ResultsTheFileStoresComeBackTheSameForEachPersonAndLeaveTheCustomerAsItWas) {
    struct Tilfaelde {
        const char* navn;
        std::function<std::vector<std::uint8_t>(const BeregningsRamme&)> regn;
        bool perPerson;
    };
    const std::vector<Tilfaelde> tilfaelde = {
        {"AarligOplObligationer",
         [&](const BeregningsRamme& r) { return bytes(beregning().AarligOplObligationer("", r.periode)); },
         false},
        {"AarligOplObligationer(isin)",
         [&](const BeregningsRamme& r) {
             return bytes(beregning().AarligOplObligationer(fixture::kRealkredit, r.periode));
         },
         false},
        {"NyeStykvaerdier",
         [&](const BeregningsRamme& r) {
             return bytes(beregning().NyeStykvaerdier(fixture::kFjordbank, r.periode));
         },
         false},
        {"AvanceAktier", [&](const BeregningsRamme& r) { return bytes(beregning().AvanceAktier(r, true)); },
         true},
        {"AvanceObligationer",
         [&](const BeregningsRamme& r) { return bytes(beregning().AvanceObligationer(r, true, true)); },
         true},
        {"GranseKontrol",
         [&](const BeregningsRamme& r) { return bytes(beregning().GranseKontrol(r.periode)); }, false},
        {"LogAarligOplAktier",
         [&](const BeregningsRamme&) {
             beregning().LogAarligOplAktier("");
             return std::vector<std::uint8_t>{};
         },
         false},
    };
    for (const Tilfaelde& t : tilfaelde) {
        SCOPED_TRACE(t.navn);
        const auto perPerson = forHverPerson(t.regn);
        if (t.perPerson)
            EXPECT_NE(perPerson[0], perPerson[1]);
        else
            EXPECT_EQ(perPerson[0], perPerson[1]);
    }
}

// The customer's steps that apply a calculation's results store what the calculation gave, as the bridge's
// own operations do.
TEST_F(BeregningPaaPar, AppliedResultsAreStoredAsTheCalculationGaveThem) {
    TAktie& aktie = *kunde->FindAktie(fixture::kFjordbank);
    const std::vector<double> stk = beregning().NyeStykvaerdier(fixture::kFjordbank, periode());
    ASSERT_EQ(static_cast<std::int32_t>(stk.size()), aktie.CountBevaegelser(2));
    aktie.AnvendNyeStykvaerdier(stk);
    for (std::int32_t j = 0; j < aktie.CountBevaegelser(2); ++j)
        EXPECT_EQ(aktie.GetBevaegelse(j)->AntalKorr, stk[static_cast<std::size_t>(j)]) << j;

    const AvanceAktierResultat avance = beregning().AvanceAktier(kunde->GetBeregningsRamme(), true);
    ASSERT_FALSE(avance.salgsLinier.perPapir.empty());
    kunde->AnvendAvanceAktier(avance);
    const auto& linier = avance.salgsLinier.perPapir[0][0];
    ASSERT_FALSE(linier.empty());
    ASSERT_EQ(aktie.GetNySalgPerson(0)->CountAvanceObj(), static_cast<std::int32_t>(linier.size()));
    // The library's records are packed: their figures are copied, never bound by reference.
    const double linieAvance = linier[0].Avance;
    EXPECT_EQ(aktie.GetNySalgPerson(0)->GetAvanceObj(0).Avance, linieAvance);
    // The tax fields were asked for: they come with the result, which is where their readers take them.
    EXPECT_TRUE(avance.skatFelter.has_value());

    TObligation& obligation = *kunde->FindObligation(fixture::kRealkredit);
    obligation.ClearAarligOpl();
    const AarligeOplObligationer aarlige = beregning().AarligOplObligationer("", periode());
    const std::int32_t index = TKunde::IndexOfFondskode(kunde->Obligationer(), fixture::kRealkredit);
    const auto raekkeAf =
        std::find_if(aarlige.raekker.begin(), aarlige.raekker.end(),
                     [&](const AarligOplObligationRaekke& r) { return r.papirIndex == index; });
    ASSERT_NE(raekkeAf, aarlige.raekker.end());
    const AarligOplObligationRaekke& raekke = *raekkeAf;
    ASSERT_FALSE(raekke.recs.empty());
    // The bond has no records now, so each one the calculation made comes with the price a new one gets.
    for (const auto& pris : raekke.nyePriser)
        EXPECT_TRUE(pris.has_value());
    kunde->AnvendAarligOplObligationer(aarlige);
    ASSERT_EQ(obligation.CountAarligOpl(), static_cast<std::int32_t>(raekke.recs.size()));
    const std::int32_t aar = raekke.recs[0].Aar;
    EXPECT_EQ(obligation.GetAarligOpl(0)->Aar, aar);
    EXPECT_EQ(obligation.GetAarligOpl(0)->Kurs, raekke.nyePriser[0]->kurs);
    EXPECT_EQ(obligation.GetAarligOpl(0)->UsedAutoKurs, raekke.nyePriser[0]->usedAutoKurs);

    // The same steps, run in the same order on a second couple, store the same.
    const auto anvendt = gemt();
    auto anden = tools::MakeReportFixtureCouple();
    anden->FindObligation(fixture::kRealkredit)->ClearAarligOpl();
    const auto andensBeregning = NyBeregning(*anden, lib, log);
    Beregning& andenBeregning = *anden->GetBeregning();
    anden->FindAktie(fixture::kFjordbank)
        ->AnvendNyeStykvaerdier(andenBeregning.NyeStykvaerdier(fixture::kFjordbank, periode()));
    anden->AnvendAvanceAktier(andenBeregning.AvanceAktier(anden->GetBeregningsRamme(), true));
    anden->AnvendAarligOplObligationer(andenBeregning.AarligOplObligationer("", periode()));
    EXPECT_EQ(bytesWritten([&](TStrmDskObj& st) { anden->Save(st); }), anvendt);
}

// The transfer figures are an answer too; the limit check before them is the caller's step.
TEST_F(BeregningPaaPar, TransferFiguresComeBackTheSameAndLeaveTheCustomerAsItWas) {
    const auto foer = gemt();
    const std::vector<double> foerste = tal(beregning().Overfoersel(periode()));
    const std::vector<double> anden = tal(beregning().Overfoersel(periode()));
    EXPECT_EQ(gemt(), foer);
    EXPECT_EQ(foerste, anden);
    EXPECT_NE(foerste, std::vector<double>(foerste.size(), 0.0));
}

// The customer's transfer step stores the limits its check gave before the figures are computed: the same
// as the seam's steps one by one, and a second run finds the limits it stored.
TEST_F(BeregningPaaPar, TheCustomersTransferStoresTheLimitsOfItsCheckFirst) {
    auto anden = tools::MakeReportFixtureCouple();
    const GraenseKontrolResultat kontrol = beregning().GranseKontrol(periode());
    ASSERT_TRUE(kontrol.graenser.has_value());
    kunde->AnvendGraenser(kontrol);
    ASSERT_EQ(kunde->AktieGranserPerson().CountAktieGraenseAll(),
              static_cast<std::int32_t>(kontrol.graenser->personer.size()));
    const std::vector<double> trinvis = tal(beregning().Overfoersel(periode()));
    const auto trinvisGemt = gemt();

    const auto andensBeregning = NyBeregning(*anden, lib, log);
    const std::vector<double> samlet = tal(anden->BeregnOverfoersel());
    EXPECT_EQ(samlet, trinvis);
    EXPECT_EQ(bytesWritten([&](TStrmDskObj& st) { anden->Save(st); }), trinvisGemt);
    EXPECT_EQ(tal(anden->BeregnOverfoersel()), samlet);
    EXPECT_EQ(bytesWritten([&](TStrmDskObj& st) { anden->Save(st); }), trinvisGemt);
}

TEST_F(BeregningPaaPar, ACustomerHasTheOneCalculationMadeForItWhileThatLives) {
    // The customer answers with its own calculation in front of the bridge made for it.
    TCallDll& bro = Bro(*kundensBeregning);
    EXPECT_EQ(bro.Kunde(), kunde.get());
    EXPECT_NE(kunde->GetBeregning(), static_cast<Beregning*>(&bro));
    // A second calculation is never bound to a customer that has one.
    EXPECT_THROW(NyBeregning(*kunde, lib, log), Exception);
    EXPECT_EQ(Bro(*kundensBeregning).Kunde(), kunde.get());
    kundensBeregning.reset();
    EXPECT_EQ(kunde->GetBeregning(), nullptr);
    // A share asks its customer's calculation, and says so when there is none.
    EXPECT_THROW(fjordbank().KundeBeregning(), Exception);
    // A calculation whose customer went first calculates nothing more, and says so.
    auto kortlivet = tools::MakeReportFixtureCouple();
    const auto efterladt = NyBeregning(*kortlivet, lib, log);
    kortlivet.reset();
    EXPECT_EQ(efterladt->Kunde(), nullptr);
    EXPECT_EQ(Bro(*efterladt).Kunde(), nullptr);
    EXPECT_THROW((void)efterladt->Bro().GranseKontrol(BeregningsPeriode{}), Exception);
}
