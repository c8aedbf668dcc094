// The customer's XML: the master-data section byte for byte, and well-formed output for any name.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde_xml.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

using namespace kursvang;

namespace {

// Civil status 0 is the value written as "Gift", and 12.5 exercises the decimal comma in "12,5".
// Fields not set here keep their defaults, which is where the CVRNr of zeros and the 2016 dates in
// the expected text come from.
TKundeStamdata smallCustomer() {
    TKundeStamdata d;
    d.SetStamdataDefaults();
    d.KundeNr = "1001";
    d.Adr1 = "Østergade 12";
    d.PostNr = 8000;
    d.By = "Aarhus C";
    d.CivilTilstand = 0;
    d.OnskAfskPct[1] = 12.5;
    return d;
}

} // namespace

TEST(KundeXml, MasterDataSectionByteForByte) {
    // A date is a day count with the time as a fraction of a day: 13:05:09 is 47109 seconds, about
    // 0.545 of 86400. A fixed time keeps the Created attribute the same on each run.
    const double now = EncodeDate(2016, 3, 4) + (13 * 3600 + 5 * 60 + 9) / 86400.0;
    TXmlTransformer t("Kursvang", "16.0", true, now);
    // The two empty texts must give no elements, so the section ends with NavnP1.
    WriteKundeStamdataXml(t, smallCustomer(), {"0101701234", "Anne Hansen", "", ""});
    t.EndDocument();
    const std::string expected =
        "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n"
        "<Data>\r\n"
        "  <Meta ProgramName=\"Kursvang\" Version=\"16.0\" Created=\"04-03-2016 13:05:09\" "
        "DateFormat=\"dd-mm-yyyy\"/>\r\n"
        "  <Section id=\"StamdataVaerdipapir\">\r\n"
        "    <Felt id=\"KundeNr\">1001</Felt>\r\n"
        "    <Felt id=\"Adr1\">Østergade 12</Felt>\r\n"
        "    <Felt id=\"PostNr\">8000</Felt>\r\n"
        "    <Felt id=\"By\">Aarhus C</Felt>\r\n"
        "    <Felt id=\"CVRNr\">00000000</Felt>\r\n"
        "    <Felt id=\"CivilTilstand\">Gift</Felt>\r\n"
        "    <Felt id=\"GiftHeleAaret\">true</Felt>\r\n"
        "    <Felt id=\"BeskatningId\">1</Felt>\r\n"
        "    <Felt id=\"Beskatning\">Person</Felt>\r\n"
        "    <Felt id=\"RgnSkPrincipId\">1</Felt>\r\n"
        "    <Felt id=\"RgnSkPrincip\">Kursværdi</Felt>\r\n"
        "    <Felt id=\"OnskAfskPct_P1\">30</Felt>\r\n"
        "    <Felt id=\"OnskAfskPct_P2\">12,5</Felt>\r\n"
        "    <Felt id=\"StartDato\">01-01-2016</Felt>\r\n"
        "    <Felt id=\"SlutDato\">31-12-2016</Felt>\r\n"
        "    <Felt id=\"VurderPrincip\">true</Felt>\r\n"
        "    <Felt id=\"VrdiAnskafsum\">true</Felt>\r\n"
        "    <Felt id=\"AnskafsumPrincip\">false</Felt>\r\n"
        "    <Felt id=\"CprNrP1\">0101701234</Felt>\r\n"
        "    <Felt id=\"NavnP1\">Anne Hansen</Felt>\r\n"
        "  </Section>\r\n"
        "</Data>\r\n";
    // Text() holds UTF-8, where Ø and æ both begin with the byte C3. In Windows-1252 they are the
    // single bytes D8 and E6, so the absence of C3 in Bytes() shows that the text was converted.
    EXPECT_EQ(t.Text(), expected);
    // "GrnsOverSkrid" is the decimal text "0", which the writer leaves out like any "0".
    EXPECT_EQ(t.Bytes().find("\xC3"), std::string::npos); // saved as Windows-1252
}

TEST(KundeXml, NamesWithAmpersandAndLessThanGiveWellFormedXml) {
    TKundeStamdata d = smallCustomer();
    d.Adr1 = "Jensen & Søn <ApS>";
    TXmlTransformer t("Kursvang", "16.0", true, EncodeDate(2016, 1, 1));
    WriteKundeStamdataXml(t, d, {"", "A & B <C>", "", ""});
    t.EndDocument();
    // The > stays as it is, since XML allows it in element text; & and < have to be escaped.
    EXPECT_NE(t.Text().find("<Felt id=\"Adr1\">Jensen &amp; Søn &lt;ApS></Felt>"), std::string::npos);

    pugi::xml_document doc;
    const std::string bytes = t.Bytes();
    // Latin-1 and Windows-1252 agree on ø, so the bytes decode correctly; the two differ only in
    // 80 to 9F. The ASSERT ends the test if parsing fails, before the lookups run.
    ASSERT_TRUE(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_latin1));
    auto section = doc.child("Data").child("Section");
    // pugixml hands text back as UTF-8, so it compares directly with the literal. A missing
    // element gives an empty string, which fails the comparison instead of crashing.
    EXPECT_STREQ(section.find_child_by_attribute("Felt", "id", "Adr1").text().get(), "Jensen & Søn <ApS>");
    EXPECT_STREQ(section.find_child_by_attribute("Felt", "id", "NavnP1").text().get(), "A & B <C>");
}

TEST(KundeXml, CivilStatusOutsideTheKnownValuesWritesNoElement) {
    TKundeStamdata d = smallCustomer();
    // Unlike a bad taxation or principle, an unknown civil status raises nothing; its element is
    // left out.
    d.CivilTilstand = 7;
    TXmlTransformer t("", "", false);
    WriteKundeStamdataXml(t, d, {});
    EXPECT_EQ(t.Text().find("CivilTilstand"), std::string::npos);
    // rfind from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(t.Text().rfind("<Section id=\"StamdataVaerdipapir\">\r\n", 0), 0u); // no head, no indentation
}

TEST(KundeXml, InvalidTaxationOrPrincipleRaises) {
    TKundeStamdata d = smallCustomer();
    d.Beskatning = 3;
    TXmlTransformer t("", "", false);
    EXPECT_ANY_THROW(WriteKundeStamdataXml(t, d, {}));
    // Back to a valid value, so that only the principle can cause the second exception. The new
    // transformer keeps that check apart from whatever the first call wrote before it raised.
    d.Beskatning = 1;
    d.RgnSkPrincip = 5;
    TXmlTransformer t2("", "", false);
    EXPECT_ANY_THROW(WriteKundeStamdataXml(t2, d, {}));
}
