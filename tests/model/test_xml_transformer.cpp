// The XML export writer: layout, empty-value rules, escaping and numbers.
#include "kursvang/foundation/clock.h"
#include "kursvang/model/xml_transformer.h"

#include <gtest/gtest.h>

using namespace kursvang;

TEST(XmlNumbers, GeneralTextWithDecimalComma) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1234,5"},
        {0.1, "0,1"},
        {-3, "-3"},
        {100, "100"},
        {1e-4, "0,0001"},
        {1e-5, "1E-5"},
        {1e-7, "1E-7"},
        {1.5e-7, "1,5E-7"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {-0.0, "0"},
        {0.30000000000000004, "0,3"},              // 15 significant digits
        {1.23456789012345678, "1,23456789012346"}, // the 16th digit rounds
        {2.0 / 3.0, "0,666666666666667"},
        {745.1234, "745,1234"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FloatToGeneralText(c.value), c.text) << c.value;
    }
}

TEST(XmlNumbers, Dates) {
    EXPECT_EQ(DateToDanishText(42735), "31-12-2016");
    EXPECT_EQ(DateToDanishText(42429.9), "29-02-2016");
    EXPECT_EQ(DateToDanishText(2), "01-01-1900");
    EXPECT_EQ(DateTimeToDanishText(42436.5 + 1.0 / 86400 * 61), "07-03-2016 12:01:01");
}

TEST(XmlTransformer, DocumentWithHeadSectionsAndFields) {
    TXmlTransformer x("Kursvang", "16.0", true, 42436.5);
    x.BeginSection("StamdataVaerdipapir");
    x.AddString("KundeNr", "  1234 ");
    x.AddString("Adr1", "");
    x.AddString("Adr2", "0");
    x.AddInteger("PostNr", 0, false);
    x.AddInteger("GrnsOverSkridId", 0, true);
    x.AddFloat("OnskAfskPct_P1", 0);
    x.AddFloat("OnskAfskPct_P2", 22.5);
    x.AddDate("StartDato", 0);
    x.AddDate("SlutDato", 42735);
    x.AddBoolean("GiftHeleAaret", 2);
    x.AddBoolean("VurderPrincip", 1);
    x.AddString("CVRNr", "00000000");
    x.EndSection();
    x.BeginSectionPerson("Bevagelse", 2);
    x.AddFeltPerson("Antal", 1, "0");
    x.AddFeltPerson("Tom", 1, " ");
    x.AddFeltPersoner("Beloeb", "0", "7", false);
    x.AddFeltPersoner("Tvungen", "", "0", true);
    x.EndSection();
    x.EndDocument();
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n"
        "<Data>\r\n"
        "  <Meta ProgramName=\"Kursvang\" Version=\"16.0\" Created=\"07-03-2016 12:00:00\" "
        "DateFormat=\"dd-mm-yyyy\"/>\r\n"
        "  <Section id=\"StamdataVaerdipapir\">\r\n"
        "    <Felt id=\"KundeNr\">1234</Felt>\r\n"
        "    <Felt id=\"GrnsOverSkridId\">0</Felt>\r\n"
        "    <Felt id=\"OnskAfskPct_P2\">22,5</Felt>\r\n"
        "    <Felt id=\"SlutDato\">31-12-2016</Felt>\r\n"
        "    <Felt id=\"GiftHeleAaret\">false</Felt>\r\n"
        "    <Felt id=\"VurderPrincip\">true</Felt>\r\n"
        "    <Felt id=\"CVRNr\">00000000</Felt>\r\n"
        "  </Section>\r\n"
        "  <Section id=\"Bevagelse\" person=\"2\">\r\n"
        "    <Felt id=\"Antal\" person=\"1\">0</Felt>\r\n"
        "    <Felt id=\"Beloeb\" person=\"2\">7</Felt>\r\n"
        "    <Felt id=\"Tvungen\" person=\"1\"></Felt>\r\n"
        "    <Felt id=\"Tvungen\" person=\"2\">0</Felt>\r\n"
        "  </Section>\r\n"
        "</Data>\r\n";
    EXPECT_EQ(x.Text(), expected);
}

TEST(XmlTransformer, HeadWithoutProgramNameAndHeadless) {
    TXmlTransformer head("", "1", true);
    EXPECT_EQ(head.Text(),
              "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n<Data>\r\n");

    TXmlTransformer quiet("Kursvang", "1", false);
    quiet.BeginSection("Aktie");
    quiet.AddString("Navn", "Æble");
    quiet.EndSection();
    EXPECT_EQ(quiet.Text(), "<Section id=\"Aktie\">\r\n  <Felt id=\"Navn\">Æble</Felt>\r\n</Section>\r\n");
    EXPECT_EQ(quiet.Bytes(), "<Section id=\"Aktie\">\r\n  <Felt id=\"Navn\">\xC6"
                             "ble</Felt>\r\n</Section>\r\n");
}

TEST(XmlTransformer, Escaping) {
    TXmlTransformer x("", "", false);
    x.AddElement("Overfoersel", {"Navn", "A & \"B\" <C> 'D'", "Nr", "1"});
    // A name with & or < must not break the document the sibling program
    // reads: field content is escaped (written raw it would be malformed XML).
    x.AddString("Adr1", "Hansen & Søn <ApS>");
    x.EndElement();
    EXPECT_EQ(x.Text(), "<Overfoersel Navn=\"A &amp; &quot;B&quot; &lt;C> 'D'\" Nr=\"1\">\r\n"
                        "  <Felt id=\"Adr1\">Hansen &amp; Søn &lt;ApS></Felt>\r\n"
                        "</Overfoersel>\r\n");
}

TEST(XmlTransformer, CreatedStampFromTheProgramClock) {
    kursvang::FixedClock clock(42436.75);
    kursvang::ScopedClock scoped(clock);
    TXmlTransformer x("Kursvang", "16", true);
    EXPECT_NE(x.Text().find("Created=\"07-03-2016 18:00:00\""), std::string::npos);
}
