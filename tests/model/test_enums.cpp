// The model's enumeration texts, conversions and selection lists.
#include "kursvang/model/enums.h"
#include "kursvang/model/errors.h"

#include <functional>
#include <gtest/gtest.h>

using namespace kursvang;

namespace {

// Pins the texts users and files see for the model's enumerations, in both directions. A table of
// cases feeds one parameterised test that expects either a text or an error from a value. Three
// plain tests then cover text back to value, integers and booleans, and the lists offered for
// selection. The calls under test share no state, so the tests can run in any order. The Danish
// wording, including the error texts, is compared in full, so a changed letter in the model shows
// up here.
struct ToStrCase {
    const char* label;
    // Held as a callable so that the conversion runs inside the test body. Calling it while the
    // table is built would throw outside the try block that examines the error.
    std::function<std::string()> call;
    const char* expected; // nullptr: raises with `error`
    const char* error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// ToStrCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const ToStrCase& c, std::ostream* os) {
    *os << c.label;
}

class EnumToStrTest : public ::testing::TestWithParam<ToStrCase> {};

} // namespace

// The expected pointer picks the branch: non-null compares the returned text, null demands an
// Exception whose message equals the case's error text.
TEST_P(EnumToStrTest, TextOrError) {
    const auto& c = GetParam();
    if (c.expected != nullptr) {
        EXPECT_EQ(c.call(), c.expected);
    } else {
        try {
            c.call();
            // Reached only when the call returned normally. FAIL records the failure and leaves
            // the function, so a conversion that wrongly succeeds cannot pass unnoticed.
            FAIL() << "no error";
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.error);
        }
    }
}

// The lambda at the end turns each label into part of a test name, so labels must be unique and
// hold no spaces or punctuation. Casting 9 to TAktieType covers a value without a text, where the
// message shows the number instead of a name. The 0x102 case (258) pins that such an ordinal still
// gives "Nej" rather than an error.
INSTANTIATE_TEST_SUITE_P(
    Table, EnumToStrTest,
    ::testing::Values(
        ToStrCase{"Beskatning1", [] { return BeskatningToStr(bPerson); }, "Person", nullptr},
        ToStrCase{"Beskatning2", [] { return BeskatningToStr(bSelskab); }, "Selskab", nullptr},
        ToStrCase{"Beskatning0", [] { return BeskatningToStr(bNoBeskatning); }, nullptr,
                  "BeskatningToStr fejl: 'bNoBeskatning' har ingen streng-repræsentation."},
        ToStrCase{"Princip0", [] { return KundeRegnskabPrincipToStr(rpNoPrincip); }, nullptr,
                  "KundeRegnskabPrincipToStr fejl: 'rpNoPrincip' har ingen streng-repræsentation."},
        ToStrCase{"Princip4", [] { return KundeRegnskabPrincipToStr(rpAnskafSumLifo); },
                  "Anskaffelsessum efter Lifo-metoden", nullptr},
        ToStrCase{"Princip1", [] { return KundeRegnskabPrincipToStr(rpKursvardi); }, "Kursværdi", nullptr},
        ToStrCase{"AktionarStat0", [] { return AktionarStatToStr(asNoStat); }, "(ikke angivet)", nullptr},
        ToStrCase{"AktionarStatOrd", [] { return AktionarStatOrdToStr(0x102); }, "Nej", nullptr},
        ToStrCase{"AktieType0", [] { return AktieTypeToStr(aktNoType); }, "", nullptr},
        ToStrCase{"AktieType4", [] { return AktieTypeToStr(aktNaering); }, "Næringsaktie", nullptr},
        ToStrCase{"AktieType8", [] { return AktieTypeToStr(aktTegnUdn); }, "Tegningsret, tildelt og udnyttet",
                  nullptr},
        ToStrCase{"AktieType9", [] { return AktieTypeToStr(static_cast<TAktieType>(9)); }, nullptr,
                  "AktieTypeToStr fejl: '9' har ingen streng-repræsentation."},
        ToStrCase{"Tilskriv4", [] { return TilskrivTypeToStr(tsMaaned); }, "Måned", nullptr},
        ToStrCase{"SalgSkat3", [] { return SalgSkatToStr(ssDummy1); }, nullptr,
                  "SalgSkatToStr fejl: 'ssDummy1' har ingen streng-repræsentation."},
        ToStrCase{"SalgSkat12", [] { return SalgSkatToStr(ssKapIndkIkIndbSkat); },
                  "AI (ingen fradrag da papir ikke er indberettet til SKAT)", nullptr},
        ToStrCase{"SalgSkatObl4", [] { return SalgSkatOblToStr(ssoKapIndkUnder); },
                  "Kapitalindkomst (sum under bagatelgrænsen 2.000/-2.000)", nullptr},
        ToStrCase{"PersonNavn1", [] { return PersonNavnToStr(pPerson2); }, "Person 2", nullptr},
        ToStrCase{"PostType9", [] { return PostTypeToStr(ptDraen); }, "Dræn/markvandingsanlæg", nullptr},
        ToStrCase{"PostType16", [] { return PostTypeToStr(ptSalgUdt); }, "Salg/udtrækning", nullptr},
        ToStrCase{"SelskabAktieType1", [] { return SelskabAktieTypeToStr(satDatterKoncern); },
                  "Datter-/koncernselskabsaktie", nullptr},
        ToStrCase{"StatusSkifte1", [] { return StatusSkifteTypeToStr(stskDatterKoncernTilPortefoelje); },
                  "Datter-/koncernselskabsaktie til Porteføljeaktie", nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(EnumTexts, TextToValue) {
    EXPECT_EQ(StrToBeskatning("Selskab"), bSelskab);
    EXPECT_EQ(StrToAktieType("Fondsaktie, tilkøbt"), aktFondsTilkoebt);
    EXPECT_EQ(StrToTilskrivType("Måned"), tsMaaned);
    EXPECT_EQ(StrToSelskabAktieType("Porteføljeaktie"), satPortefoelje);
    try {
        StrToAktieType("");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "StrToAktieType fejl: '' er ikke en lovlig TAktieType.");
    }
    // Matching is exact: "aktie" differs from the valid "Aktie" in case alone, and "Person " from
    // "Person" by one trailing blank. Neither is folded or trimmed.
    EXPECT_THROW(StrToAktieType("aktie"), Exception);
    EXPECT_THROW(StrToBeskatning("Person "), Exception);
}

TEST(EnumTexts, PostTypeToIntAndBooleans) {
    // Bonds and shares offer different words for a sale, "Salg/udtrækning" and "Salg", as the
    // selection lists below show. Both must give the same integer, 0.
    EXPECT_EQ(PostTypeToInt("Salg/udtrækning"), 0);
    EXPECT_EQ(PostTypeToInt("Salg"), 0);
    EXPECT_EQ(PostTypeToInt("Aktiesplit"), 6);
    try {
        PostTypeToInt("Gave");
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "PostTypeToInt fejl: 'Gave' har ingen integer-repræsentation.");
    }
    EXPECT_FALSE(UsePersonToBool(0));
    EXPECT_TRUE(UsePersonToBool(1));
    // Values outside 0 and 1 raise instead of counting as true, and the cast TPersonNavn below
    // follows the same rule.
    EXPECT_THROW(UsePersonToBool(2), Exception);
    EXPECT_TRUE(PersonNavnToBool(pPerson2));
    EXPECT_THROW(PersonNavnToBool(static_cast<TPersonNavn>(2)), Exception);
    EXPECT_EQ(BoolToOrd(true), 1);
    EXPECT_EQ(BoolToJaNej(false), "Nej");
}

TEST(EnumTexts, SelectionLists) {
    // The stale entry proves that filling replaces the contents. The same vector is reused for the
    // later lists, so one that appended would fail there too.
    std::vector<std::string> list{"old"};
    FillTilskrivTypeList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Årlig", "Halvårlig", "Kvartal"})); // no "Måned"
    FillAktieTypeList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Aktie", "Fondsaktie, tildelt", "Fondsaktie, tilkøbt",
                                              "Tegningsret, tildelt", "Tegningsret, tilkøbt"}));
    FillPostTypeOblList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Køb", "Salg/udtrækning"}));
    FillPostTypeAktieList(list);
    EXPECT_EQ(list, (std::vector<std::string>{"Køb", "Salg", "Aktiesplit"}));
    FillBeskatningList(list);
    EXPECT_EQ(list.size(), 2u);
    FillSelskabAktieTypeList(list);
    EXPECT_EQ(list.back(), "Egen aktie");
}
