// The lines of the test-mode views of the transfer blocks and the share
// gains, without widgets.

#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/diagnostics/diag_views.h"

#include <gtest/gtest.h>

namespace kursvang {
namespace {

// Builds transfer blocks, gain lines and a customer in memory, passes them to the view functions
// and compares the texts that come back. The views return DiagNode values, each a text with child
// nodes, so headings, rows and order can be checked by index without a tree widget. Both kinds of
// line use a decimal comma, but only the gains lines put dots between thousands. The expected
// strings fix the padding as well, so a changed column width breaks these tests even when the
// values are right.
TEST(TransferView, TaxFieldsInFixedColumns) {
    TASData2SkObj block;
    block.P1.Felt214 = 1234.5;
    block.P2.Felt214 = -7;
    block.P1.Felt624 = 12345678901.25; // wider than its column
    const DiagNode top = OverfoerselSkNode(block);
    EXPECT_EQ(top.text, "Felter til Velkar:Skat (dll: _BeregnOverfoerPRSkat)");
    // Child 0 is the column heading, so the field lines start at index 1.
    ASSERT_EQ(top.children.size(), 16u);
    EXPECT_EQ(top.children[0].text, "DLL:  Person1:     Person2:     Beskrivelse:");
    const std::string& first = top.children[1].text;
    EXPECT_EQ(first, "214:  1234,50      -7,00        KapIndkUdenIndeholdtSkat");
    EXPECT_EQ(first.substr(6, 7), "1234,50"); // the 7th character
    EXPECT_EQ(first.substr(19, 5), "-7,00");  // the 20th character
    EXPECT_EQ(top.children[14].text.substr(0, 4), "532:");
    EXPECT_NE(top.children[14].text.find("???til skat???"), std::string::npos);
    // The value is 14 characters as text in a column of 13. It is kept whole and pushes the rest
    // one place right, so person 2's 0,00 follows without a space.
    EXPECT_EQ(top.children[15].text, "624:  12345678901,250,00         Felt 624");
}

// Halves go to the even neighbour, so 62.5 and 37.5 become 62 and 38 and still add up to 100.
// Rounding halves up would give 63 and 38, which is 101.
TEST(TransferView, RowsTitledWithTheSharesRoundedHalfToEven) {
    TAPData2PrObj block;
    auto a = std::make_unique<TAPAktieObj>();
    a->SetTekst("Novo");
    a->AndelPerson1 = 62.5;
    a->NomVaerdiPrimo = 100;
    a->AktieType = 1;
    block.AddAktie(std::move(a));
    auto o = std::make_unique<TAPObligationObj>();
    o->SetTekst("Stat");
    o->AndelPerson1 = 37.5;
    block.AddObligation(std::move(o));
    const auto nodes = OverfoerselPrNodes(block);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[0].text, "Aktier");
    EXPECT_EQ(nodes[1].text, "Obligationer");
    // The third group is returned although the block holds nothing for it, so callers can count on
    // three top nodes.
    EXPECT_EQ(nodes[2].text, "Investeringsbeviser");
    EXPECT_TRUE(nodes[2].children.empty());
    ASSERT_EQ(nodes[0].children.size(), 1u);
    EXPECT_EQ(nodes[0].children[0].text, "Aktie 1: Novo (P1:62, P2:38)");
    EXPECT_EQ(nodes[1].children[0].text, "Obligation 1: Stat (P1:38, P2:62)");
    // The lines are picked by position, so a new field ahead of these shifts the indexes. Types
    // print as whole numbers, shares and amounts with two decimals, and amounts never set as 0,00.
    const auto& lines = nodes[0].children[0].children;
    EXPECT_EQ(lines[0].text, "Tekst: Novo");
    EXPECT_EQ(lines[1].text, "AndelPerson1: 62,50");
    EXPECT_EQ(lines[5].text, "AktieType: 1");
    EXPECT_EQ(lines[6].text, "NomVaerdiPrimo: 100,00");
    EXPECT_EQ(lines[7].text, "NomVaerdiUltimo: 0,00");
    EXPECT_EQ(lines.back().text, "EjerOver5Pct: 0,00");
    // The bond's type comes before its accounts.
    EXPECT_EQ(nodes[1].children[0].children[2].text, "ObligationType: 0");
}

TEST(TransferView, RoundToEven) {
    EXPECT_EQ(RoundToEven(62.5), 62);
    EXPECT_EQ(RoundToEven(37.5), 38);
    EXPECT_EQ(RoundToEven(63.5), 64);
    // Only an exact half goes to the even neighbour. 62.51 is past the half and goes to the
    // nearest whole number, 63.
    EXPECT_EQ(RoundToEven(62.51), 63);
    EXPECT_EQ(RoundToEven(-0.5), 0);
}

TEST(TransferView, AFileThatCannotBeReadIsAFailureOfTheView) {
    // The view reports it with its error message; the builder lets it pass.
    EXPECT_ANY_THROW(OverfoerselNodes("/no/such/file.6D1"));
}

TEST(GainsView, OneLineWithItsColumns) {
    TAvanceObj line;
    line.Beskatning = 0;
    line.NomSalg = -1500;
    line.BevDato = EncodeDate(2016, 5, 1);
    line.KursDato = EncodeDate(2016, 4, 29);
    line.Kurs = 345.5;
    line.SalgsSum = 1234567.891;
    // Amounts are right-aligned by padding on the left. This one has no room for padding and keeps
    // every digit, which moves the rest of the line to the right.
    line.AnskfSum = -12345678.9; // wider than its column: not cut
    line.Avance = 7;
    line.NomBeholdning31122005 = 2000;
    EXPECT_EQ(AktieAvanceLinje(line),
              "Beskatning: 0, AI - Noteret, alm.  ,NomSalg:   -1.500,00, BevDato: 01-05-2016, "
              "KursDato: 29-04-2016, Kurs:      345,50, SalgsSum: 1.234.567,89, AnskfSum: -12.345.678,90, "
              "SkattefriUdbytte:        0,00, Nedslag:        0,00, Avance:        7,00, "
              "NomBeholdning31122005:    2.000,00");
}

// The text "(tom/sum, gråtonet)" has 19 characters but 20 bytes in UTF-8. Counting characters adds
// one space before the comma, while counting bytes would add none. A text longer than 20, as for
// class 12, is neither cut nor padded.
TEST(GainsView, ClassTextsAreFilledToTwentyCharacters) {
    struct Case {
        std::int32_t beskatning;
        std::string column;
    };
    // The column counts characters: "å" and "æ" are one each.
    const Case cases[] = {
        {20, "Beskatning: 20, (tom/sum, gråtonet) ,NomSalg:"},
        {4, "Beskatning: 4, PI - Næringsaktier  ,NomSalg:"},
        {12, "Beskatning: 12, AI (ingen fradrag da papir ikke er indberettet til SKAT),NomSalg:"},
        {3, "Beskatning: 3,                     ,NomSalg:"}, // a class without a text
    };
    for (const Case& c : cases) {
        TAvanceObj line;
        line.Beskatning = c.beskatning;
        // Only the start of the line is compared. size() counts bytes on both sides, so the
        // two-byte letters do no harm here.
        EXPECT_EQ(AktieAvanceLinje(line).substr(0, c.column.size()), c.column) << c.beskatning;
    }
}

TEST(GainsView, ANodePerShareAndPersonAlsoWithoutSales) {
    RegisterKundeClasses();
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    for (const char* isin : {"DK0010244508", "DK0060534915"}) {
        auto a = kunde->CreateAktie();
        a->Fondskode = isin;
        kunde->AddAktie(std::move(a));
    }
    // The getters count from 0 and the titles from 1, so this is the second person of the second
    // share, shown as "aktie 2 (person 2)".
    TNySalgPerson* salg = kunde->GetAktie(1)->GetNySalgPerson(1);
    ASSERT_NE(salg, nullptr);
    for (std::int32_t beskatning : {0, 20}) {
        auto line = salg->CreateAvanceObj();
        line->Beskatning = beskatning;
        salg->AddAvanceObj(std::move(line));
    }
    const std::vector<DiagNode> nodes = AktieAvanceNodes(*kunde);
    // Two shares times two persons, ordered by share and then by person. The lines added above
    // therefore belong under index 3, and the other nodes exist without any.
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[0].text, "AktieAvance aktie 1 (person 1)");
    EXPECT_EQ(nodes[1].text, "AktieAvance aktie 1 (person 2)");
    EXPECT_EQ(nodes[3].text, "AktieAvance aktie 2 (person 2)");
    EXPECT_TRUE(nodes[0].expanded);
    EXPECT_TRUE(nodes[2].children.empty());
    ASSERT_EQ(nodes[3].children.size(), 2u);
    // rfind with position 0 tests whether the text starts with the prefix. The second child is
    // class 20, so lines keep the order in which they were added.
    EXPECT_EQ(nodes[3].children[1].text.rfind("Beskatning: 20, (tom/sum, gråtonet) ,NomSalg:", 0), 0u);
}

} // namespace
} // namespace kursvang
