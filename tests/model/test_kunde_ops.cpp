// The customer object and its operations across securities, subgroups, persons and limits.

#include "kursvang/model/xml_transformer.h"
#include "model2_fixtures.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

// Each test starts with a customer from nyKunde bound to the calculation of its own World.
// Operations that reach the library meet the fake there, and what they show, log or record is read
// back from w.
class KundeOps : public ::testing::Test {
protected:
    void SetUp() override {
        kunde = nyKunde();
        w.Bind(*kunde);
    }
    // Declared before the customer and so destroyed after it, as SetUp binds the customer to it.
    World w;
    std::unique_ptr<TKunde> kunde;
};

} // namespace

TEST_F(KundeOps, NewCustomerDefaults) {
    // Made directly and not with nyKunde, so that the values checked are those a customer starts
    // with and not some the fixture fills in.
    auto k = MakeBusinessObj<TKunde>(nullptr);
    EXPECT_EQ(k->CVRNr, "00000000");
    EXPECT_EQ(k->OnskAfskPct[0], 30.0);
    EXPECT_EQ(k->OnskAfskPct[1], 30.0);
    EXPECT_EQ(k->Beskatning, 1);
    EXPECT_EQ(k->RgnSkPrincip, 1);
    EXPECT_EQ(k->GiftHeleAaret, 1);
    EXPECT_EQ(k->VurderPrincip, 1);
    EXPECT_EQ(k->VrdiAnskafsum, 1);
    EXPECT_EQ(k->AnskafsumPrincip, 0);
    EXPECT_EQ(k->StartDato, D(2016, 1, 1));
    EXPECT_EQ(k->SlutDato, D(2016, 12, 31));
}

TEST_F(KundeOps, ValidationTable) {
    struct Row {
        const char* name;
        std::function<void(TKunde&)> set;
        // Rows on percentages, principles and persons use level 0, rows on the accounting period
        // use level 1.
        int level;
        bool ok;
        int field;
    };
    const Row rows[] = {
        {"pct 30 passes", [](TKunde& k) { k.OnskAfskPct[1] = 30.0; }, 0, true, -1},
        {"pct 30.01 fails", [](TKunde& k) { k.OnskAfskPct[1] = 30.01; }, 0, false, 12601},
        {"principle 4 fails", [](TKunde& k) { k.RgnSkPrincip = 4; }, 0, false, 12604},
        {"taxation 0 fails", [](TKunde& k) { k.Beskatning = 0; }, 0, false, 12603},
        {"company without CPR",
         [](TKunde& k) {
             // Beskatning 2 is a company, which has no CPR number to give. Under the value 1 of a
             // new customer an empty number is refused, as a later row shows.
             k.Beskatning = 2;
             k.Person1().CprNr = "";
         },
         0, true, -1},
        {"married needs person 2's CPR", [](TKunde& k) { k.CivilTilstand = 0; }, 0, false, 12704},
        {"cohabiting needs person 2's CPR", [](TKunde& k) { k.CivilTilstand = 2; }, 0, false, 12704},
        {"no name is asked for",
         [](TKunde& k) {
             k.Person1().Navn = " ";
             k.Person2().Navn = "";
         },
         0, true, -1},
        {"a company without a name",
         [](TKunde& k) {
             k.Beskatning = 2;
             k.Person1().Navn = "";
             k.Person1().CprNr = "";
         },
         0, true, -1},
        {"an empty CPR is asked for", [](TKunde& k) { k.Person1().CprNr = "  "; }, 0, false, 12702},
        {"a file's empty CPR is asked for", [](TKunde& k) { k.Person1().CprNr = "0101000000"; }, 0, false,
         12702},
        {"a file's empty CPR of person 2 is asked for",
         [](TKunde& k) {
             k.CivilTilstand = 0;
             // The blank in front must not keep the number from being recognised as the one stored
             // for an empty field.
             k.Person2().CprNr = " 0101000000";
         },
         0, false, 12704},
        {"unmarried needs person 1 only", [](TKunde& k) { k.CivilTilstand = 1; }, 0, true, -1},
        {"bad CPR",
         [](TKunde& k) {
             k.CivilTilstand = 1;
             // Read as a date this is day 32 of month 13, so the number is filled in but cannot be
             // valid.
             k.Person1().CprNr = "3213701234";
         },
         0, false, 12702},
        {"Feb 2015 to Jan 2016",
         [](TKunde& k) {
             // The period begins on the first accepted day of this pair of rows. The next row
             // starts one day earlier, still covers twelve months, and is refused on the start
             // date.
             k.StartDato = D(2015, 2, 1);
             k.SlutDato = D(2016, 1, 31);
         },
         1, true, -1},
        {"start 31 Jan 2015",
         [](TKunde& k) {
             k.StartDato = D(2015, 1, 31);
             k.SlutDato = D(2016, 1, 30);
         },
         1, false, 12612},
        {"March to February",
         [](TKunde& k) {
             k.StartDato = D(2016, 3, 1);
             k.SlutDato = D(2017, 2, 28);
         },
         1, true, -1},
        {"end 1 Dec 2017",
         [](TKunde& k) {
             // 2 December 2016 to 1 December 2017 is a full twelve months, so the refusal concerns
             // the end date itself and carries field 12613, where a period of the wrong length
             // gives 12612.
             k.StartDato = D(2016, 12, 2);
             k.SlutDato = D(2017, 12, 1);
         },
         1, false, 12613},
        {"not twelve months", [](TKunde& k) { k.SlutDato = D(2016, 11, 30); }, 1, false, 12612},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto k = nyKunde();
        // Set before the row's own change, so that person 2's number is required only in rows that
        // choose another civil status.
        k->CivilTilstand = 1;
        r.set(*k);
        std::string msg;
        std::int32_t field = -1;
        EXPECT_EQ(k->Validate(nullptr, r.level, 0, 0, msg, field), r.ok) << msg;
        if (!r.ok) {
            EXPECT_EQ(field, r.field);
        }
    }
}

// Whose master data a check runs on decides what a stored "0101000000" is: where the user types the numbers
// it is a number never typed and is asked for; in a run the sibling tax program started, whose master data
// cannot be mended there, it is a number that program gave. An empty or invalid number fails both.
TEST_F(KundeOps, AStoredEmptyCprNumberIsGivenOnlyInTheSiblingProgramsMasterData) {
    struct Row {
        const char* cpr1;
        const char* cpr2;
        bool okEgne;
        bool okOverdragne;
        int field;
    };
    // CPR numbers of person 1 and 2 (married), passes where the user types them, passes in the sibling's.
    const Row rows[] = {
        {"0101000000", "1503721232", false, true, 12702},   // person 1's number stored as empty
        {"1503721232", " 0101000000 ", false, true, 12704}, // person 2's, with blanks around it
        {"  ", "1503721232", false, false, 12702},          // blanks only
        {"1503721232", "", false, false, 12704},            // nothing at all
        {"1503721232", "3213701234", false, false, 12704},  // no date
        {"1503721232", "0202685678", true, true, -1},
    };
    using S = TKontrolKoersel::Stamdata;
    // Each row is checked three times: without a run object, with S::Egne and with S::Overdragne.
    // Leaving the run object out must give the same result as S::Egne.
    for (const Row& r : rows) {
        for (const auto& [koersel, ok] :
             {std::pair{std::optional<S>(), r.okEgne}, std::pair{std::optional(S::Egne), r.okEgne},
              std::pair{std::optional(S::Overdragne), r.okOverdragne}}) {
            SCOPED_TRACE(std::string(r.cpr1) + " / " + r.cpr2 +
                         (koersel ? koersel == S::Egne ? " egne" : " overdragne" : " uden kørsel"));
            auto k = nyKunde();
            // Married, so the numbers of both persons are checked and a fault in either can be
            // reported.
            k->CivilTilstand = 0;
            k->Person1().CprNr = r.cpr1;
            k->Person2().CprNr = r.cpr2;
            // Lives until the end of the pass, so the pointer given to Validate stays valid. Left
            // empty, it makes the call pass a null pointer.
            std::optional<TKontrolKoersel> kontrol;
            if (koersel)
                kontrol.emplace(*koersel);
            std::string msg;
            std::int32_t field = -1;
            EXPECT_EQ(k->Validate(kontrol ? &*kontrol : nullptr, 0, 1, 0, msg, field), ok) << msg;
            // A check that passes must leave field untouched, at the -1 it was given.
            EXPECT_EQ(field, ok ? -1 : r.field);
        }
    }
}

TEST_F(KundeOps, SharesSortByPaddedIsinAndComparisonModes) {
    nyAktie(*kunde, "124");
    nyAktie(*kunde, "AB0000000001");
    nyAktie(*kunde, "123");
    // The order is one of text and not of numbers: this code comes before 123 because of its many
    // leading zeros, although its number, 124, is the larger.
    nyAktie(*kunde, "0000000000124");
    std::vector<std::string> codes;
    for (std::int32_t i = 0; i < kunde->CountAktier(true); ++i)
        codes.push_back(kunde->GetAktie(i)->Fondskode);
    EXPECT_EQ(codes, (std::vector<std::string>{"0000000000124", "123", "124", "AB0000000001"}));
    auto kopi = kunde->NewCopy(nullptr);
    // NewCopy supplies the object and Assign fills it. The 1 takes the securities along, as the
    // deep comparison after it confirms.
    kopi->Assign(*kunde, 1, 0, 0);
    auto* k2 = static_cast<TKunde*>(kopi.get());
    EXPECT_TRUE(k2->IsEqual(kunde.get(), 1, 0, 0));
    k2->GetAktie(1)->Kurs190593 = 5;
    EXPECT_FALSE(k2->IsEqual(kunde.get(), 1, 0, 0));
    EXPECT_TRUE(k2->IsEqual(kunde.get(), 0, 0, 0));
    // The copied shares must belong to the copy; an owner still pointing at the source would lead
    // operations on the copy to the wrong customer.
    EXPECT_EQ(k2->GetAktie(0)->Kunde(), k2);
}

TEST_F(KundeOps, YearForCalculationAndPeriod) {
    kunde->SlutDato = D(2009, 12, 30);
    // One day decides the year: a period ending 30 December 2009 counts as 2010, one ending on the
    // 31st as 2009.
    EXPECT_EQ(kunde->GetAktieAarForBeregning(), 2010);
    kunde->SlutDato = D(2009, 12, 31);
    EXPECT_EQ(kunde->GetAktieAarForBeregning(), 2009);
    kunde->StartDato = D(2016, 3, 1);
    kunde->SlutDato = D(2016, 12, 31);
    // With false the end date is moved without asking: twelve months from 1 March 2016 end on 28
    // February 2017. With true, further down, the user is asked, and a no leaves the short period
    // as it is.
    kunde->CheckRegnskabsperiode(false);
    EXPECT_EQ(kunde->SlutDato, D(2017, 2, 28));
    EXPECT_TRUE(w.ui.shown.empty());
    kunde->SlutDato = D(2016, 12, 31);
    w.ui.Answer(mrNo);
    kunde->CheckRegnskabsperiode(true);
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text,
              "Regnskabsperioden er ikke et helt år (01-03-2016 - 31-12-2016) for den valgte "
              "kunde, ønsker du at ændre slutdatoen?");
    EXPECT_EQ(kunde->SlutDato, D(2016, 12, 31));
}

TEST_F(KundeOps, SubgroupsNumbersAndTexts) {
    for (int n : {1, 2, 4}) {
        auto u = kunde->CreateUndergruppe();
        u->Nummer = n;
        u->Tekst = "G" + std::to_string(n);
        kunde->AddUndergruppe(std::move(u));
    }
    // The lowest free number is handed out: with 1, 2 and 4 taken it is 3, not 5. Only the numbers
    // of groups already added count, so a customer without groups begins at 1.
    EXPECT_EQ(kunde->CreateUndergruppe()->Nummer, 3);
    EXPECT_EQ(nyKunde()->CreateUndergruppe()->Nummer, 1);
    std::vector<std::string> navne;
    kunde->GetUndergruppeNavne(navne);
    EXPECT_EQ(navne.front(), "[Ingen undergruppe tildelt]");
    // Three groups and the leading entry for no group.
    EXPECT_EQ(navne.size(), 4u);
    nyAktie(*kunde, "DK0010244508");
    TObligation* o = nyObligation(*kunde, "DK0009923138");
    o->Undergruppe = 4;
    std::string text;
    EXPECT_TRUE(kunde->FindPapirMedUndergruppe(4, text));
    EXPECT_EQ(text, "obligationen med ISIN-koden: DK0009923138");
    // Group 2 exists but no security uses it, so the search is about use and not about existence.
    EXPECT_FALSE(kunde->FindPapirMedUndergruppe(2, text));
}

TEST_F(KundeOps, DeletingAPersonsDataRemovesEmptiedSecurities) {
    TObligation* o = nyObligation(*kunde, "DK0009923138");
    oblBev(*o, D(2015, 1, 5), 1000, pPerson2);
    oblBev(*o, D(2015, 2, 5), 1000, pPerson2);
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    aktieBev(*a, D(2015, 1, 5), 10);
    aktieBev(*a, D(2015, 1, 6), 10, pPerson2);
    a->IndkomstAarP2 = 2015;
    // The bond has movements of person 2 only and goes altogether. The share keeps person 1's
    // movement and stays, with person 2's year set back to 0.
    kunde->DeletePersonData(pPerson2);
    EXPECT_EQ(kunde->CountObligationer(2, true), 0);
    ASSERT_EQ(kunde->CountAktier(true), 1);
    EXPECT_EQ(kunde->GetAktie(0)->CountBevaegelser(2), 1);
    EXPECT_EQ(kunde->GetAktie(0)->IndkomstAarP2, 0);
}

TEST_F(KundeOps, Person2DataGoesOnlyForCompaniesAndUnmarriedWithANegativeHolding) {
    auto setup = [&](std::uint8_t civil, std::uint8_t beskatning) {
        auto k = nyKunde();
        k->CivilTilstand = civil;
        k->Beskatning = beskatning;
        TAktie* a = nyAktie(*k, "DK0010244508");
        aktieBev(*a, D(2015, 1, 5), 10);
        aktieBev(*a, D(2015, 2, 5), -5, pPerson2);
        k->CheckPerson2Data();
        // Person 1's movement should keep the share in place; -1 would tell a share that vanished
        // from one that merely lost person 2's movements.
        return k->GetAktie(0) ? k->GetAktie(0)->CountBevaegelserPerson(pPerson2) : -1;
    };
    EXPECT_EQ(setup(1, 1), 0);
    EXPECT_EQ(setup(0, 2), 0);
    EXPECT_EQ(setup(0, 1), 1); // a married couple keeps it
}

TEST_F(KundeOps, YearsOverTheSecurities) {
    // Without securities there is no year to find, and the answer is 0.
    EXPECT_EQ(kunde->GetSidsteAar(1), 0);
    for (int y : {2014, 2019, 2017})
        aktieBev(*nyAktie(*kunde, "DK00000000" + std::to_string(y - 2000)), D(y, 1, 1), 1);
    EXPECT_EQ(kunde->GetSidsteAar(1), 2019);
    EXPECT_EQ(kunde->GetFoersteAar(1), 2014);
    // A share without movements must not count as year 0, which would otherwise become the
    // smallest year.
    nyAktie(*kunde, "DK0000000099");
    EXPECT_EQ(kunde->GetFoersteAar(1), 2014);
    EXPECT_EQ(kunde->GetFoersteBevaegelsesAar(), 2014);
}

TEST_F(KundeOps, TheLimitCheckRunsOncePerLoad) {
    nyAktie(*kunde, "DK0010244508");
    w.fake.counts["BeregnGranseKontrol"] = 1;
    EXPECT_EQ(kunde->CheckGranserEnGang(kunde->GetBeregningsRamme().periode), 1);
    // The number of library calls is kept to show that the second check returns 0 without asking
    // the library, not because the library now answers differently.
    const auto calls = w.fake.calls.size();
    EXPECT_EQ(kunde->CheckGranserEnGang(kunde->GetBeregningsRamme().periode), 0);
    EXPECT_EQ(w.fake.calls.size(), calls);
}

TEST_F(KundeOps, MarkedStatementsWithNoSharesStillMakeOneCalculationOfAll) {
    // The log is the only witness here: with no shares there is no result to look at, so the
    // switch must be on before the calculation.
    w.log.setSwitch(swBeregnAarlAktie, true);
    kunde->BeregnMarkeredeAarligOpl();
    EXPECT_NE(w.log.documentText().find("<BeregnAarlAktie"), std::string::npos);
}

TEST_F(KundeOps, CalculationErrorsAreShownAndRecorded) {
    w.ctx.path = "/data/1001.6D1";
    nyAktie(*kunde, "DK0010244508");
    w.fake.failOn = "ModtagNyeStykvaerdier";
    aktieBev(*kunde->GetAktie(0), D(2015, 1, 1), 10);
    kunde->BeregnNyeStykvaerdier();
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_NE(w.ui.shown[0].text.find("DllModtag_NyeStykvaerdier:std::bad_alloc"), std::string::npos);
    ASSERT_EQ(w.ctx.calcErrors.size(), 1u);
    // The recorded line is the path of the customer's file, a colon and a blank, then the error,
    // so that it can be traced to its file.
    EXPECT_EQ(w.ctx.calcErrors[0], "/data/1001.6D1: DllModtag_NyeStykvaerdier:std::bad_alloc");
}

TEST_F(KundeOps, StatusChangeTexts) {
    kunde->CivilTilstand = 0;
    // The blanks around the name are there to be removed: the expected text has a single blank
    // before Novo and none before the comma.
    TAktie* a = nyAktie(*kunde, "DK0010244508", " Novo ");
    a->PrincipSkiftP1 = true;
    a->BeregningsPrincipP1 = 1;
    std::vector<std::string> t;
    kunde->GetAktieStatusSkiftTekster(t);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0], "DK0010244508 Novo, realisationsbeskattet til lagerbeskattet (Person 1)");
    a->PrincipSkiftP2 = true;
    // Cleared so that index 0 belongs to this call. With both marks set, person 2's text comes
    // first, and the count below is 2 for one share because it counts persons.
    t.clear();
    kunde->GetAktieStatusSkiftTekster(t);
    EXPECT_EQ(t[0], "DK0010244508 Novo, lagerbeskattet til realisationsbeskattet (person 2)");
    EXPECT_EQ(kunde->CountAktieStatusSkift(), 2);
    t.clear();
    kunde->GetObligationStatusSkiftTekster(t);
    EXPECT_TRUE(t.empty());
}

TEST_F(KundeOps, CustomerXmlHasTheSecuritiesAfterTheMasterData) {
    TAktie* a = nyAktie(*kunde, "DK0010244508");
    aktieBev(*a, D(2015, 1, 1), 10);
    nyObligation(*kunde, "DK0009923138");
    // The hook is called with a security's ISIN code and writes into the document in progress.
    // Here it leaves a Raekke field, by which the bond is found again below.
    kunde->AnlaegPrXml = [](const std::string& isin, TXmlTransformer& x) { x.AddString("Raekke", isin); };
    TXmlTransformer t("Kursvang", "16.0", true, D(2016, 1, 1));
    kunde->WriteXml(t, nullptr);
    t.EndDocument();
    const std::string x = t.Text();
    const auto stam = x.find("  <Section id=\"StamdataVaerdipapir\">");
    const auto aktie = x.find("  <Section id=\"Aktie\">");
    const auto obl = x.find("  <Section id=\"Obligation\">");
    // A text not found gives npos, the largest value, so a missing master data or share section
    // fails these comparisons too.
    EXPECT_LT(stam, aktie);
    EXPECT_LT(aktie, obl);
    EXPECT_NE(x.find("<Felt id=\"Raekke\">DK0009923138</Felt>"), std::string::npos);
    // Nine characters are the seven of the closing Data tag and the two of the line end, so
    // nothing may follow the root element.
    EXPECT_EQ(x.substr(x.size() - 9), "</Data>\r\n");
}
