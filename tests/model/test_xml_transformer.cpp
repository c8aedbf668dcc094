// The XML export writer: layout, empty-value rules, escaping and numbers.
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/xml_transformer.h"

#include <gtest/gtest.h>

using namespace kursvang;

// Fixed notation from a magnitude of 0.00001 up while the integer digits fit
// in 15, scientific outside; 15 significant digits, decimal comma.
TEST(XmlNumbers, GeneralTextWithDecimalComma) {
    // Rounding to 15 digits comes before the choice of notation: 9.9999999999999999e-6 rounds up
    // to 0.00001 and is written fixed, while 9.9999e-6 stays below the limit and goes scientific.
    // At the upper end 999999999999999 has 15 integer digits and is fixed, and 1e15 has 16 and is
    // not. Exponents have no plus sign and no leading zeros, and negative zero loses its sign.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1234.5, "1234,5"},
        {0.1, "0,1"},
        {-3, "-3"},
        {100, "100"},
        {1e-4, "0,0001"},
        {5e-5, "0,00005"},
        {-5e-5, "-0,00005"},
        {1e-5, "0,00001"},
        {1.2345e-5, "0,000012345"},
        {9.9999999999999999e-6, "0,00001"}, // rounds up to 15 digits, then fixed
        {9.9999e-6, "9,9999E-6"},
        {1e-6, "1E-6"},
        {1e-7, "1E-7"},
        {1.5e-7, "1,5E-7"},
        {-2.5e-9, "-2,5E-9"},
        {123456789012345.0, "123456789012345"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},
        {1e16, "1E16"},
        {1.5e20, "1,5E20"},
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

// The export writes its floats with that text.
TEST(XmlNumbers, AddFloatUsesTheGeneralText) {
    // With the last argument false no head is written, so the text holds just the two fields.
    // Their values lie on either side of the limit for fixed notation.
    TXmlTransformer x("", "", false);
    x.AddFloat("Lille", 0.00005);
    x.AddFloat("Mindre", 0.000001);
    EXPECT_EQ(x.Text(), "<Felt id=\"Lille\">0,00005</Felt>\r\n<Felt id=\"Mindre\">1E-6</Felt>\r\n");
}

TEST(XmlNumbers, Dates) {
    EXPECT_EQ(DateToDanishText(42735), "31-12-2016");
    // The time of day is cut off, not rounded: 42429.9 is still 29 February.
    EXPECT_EQ(DateToDanishText(42429.9), "29-02-2016");
    // Day 2 is 1 January 1900, since the count starts at 30 December 1899.
    EXPECT_EQ(DateToDanishText(2), "01-01-1900");
    // The first and last days of four-digit years, and beyond them the general form.
    EXPECT_EQ(DateToDanishText(-693593), "01-01-0001");
    EXPECT_EQ(DateToDanishText(2958465), "31-12-9999");
    EXPECT_EQ(DateToDanishText(2958466), "01-01-10000");
    // Half a day plus 61 seconds is 12:01:01.
    EXPECT_EQ(DateTimeToDanishText(42436.5 + 1.0 / 86400 * 61), "07-03-2016 12:01:01");
}

TEST(XmlTransformer, DocumentWithHeadSectionsAndFields) {
    // The last argument is the creation time, noon on 7 March 2016. Passing it keeps the expected
    // head independent of the clock.
    TXmlTransformer x("Kursvang", "16.0", true, 42436.5);
    x.BeginSection("StamdataVaerdipapir");
    // Surrounding blanks are trimmed. An empty text and a lone "0" write no field at all, but the
    // eight zeros of CVRNr further down are kept: it is the text "0" that counts as empty, not the
    // number zero.
    x.AddString("KundeNr", "  1234 ");
    x.AddString("Adr1", "");
    x.AddString("Adr2", "0");
    // For integers the last argument decides whether a zero is written. Zero floats and the zero
    // date below have no such choice here and are left out.
    x.AddInteger("PostNr", 0, false);
    x.AddInteger("GrnsOverSkridId", 0, true);
    x.AddFloat("OnskAfskPct_P1", 0);
    x.AddFloat("OnskAfskPct_P2", 22.5);
    x.AddDate("StartDato", 0);
    x.AddDate("SlutDato", 42735);
    // Only 1 gives true; 2 gives false. The field is written in both cases, so false is not
    // treated as an empty value.
    x.AddBoolean("GiftHeleAaret", 2);
    x.AddBoolean("VurderPrincip", 1);
    x.AddString("CVRNr", "00000000");
    x.EndSection();
    x.BeginSectionPerson("Bevagelse", 2);
    // Unlike AddString, AddFeltPerson writes "0" and leaves out only the blank text.
    x.AddFeltPerson("Antal", 1, "0");
    x.AddFeltPerson("Tom", 1, " ");
    // AddFeltPersoner takes one value for each of two persons and drops empties and "0"
    // separately, so just person 2 gets a field. With the last argument true both are written,
    // even the empty one.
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
    // Without a program name the Meta line is left out, but the declaration and the opening Data
    // element remain.
    TXmlTransformer head("", "1", true);
    EXPECT_EQ(head.Text(),
              "<?xml version=\"1.0\" encoding=\"Windows-1252\" standalone=\"yes\"?>\r\n<Data>\r\n");

    TXmlTransformer quiet("Kursvang", "1", false);
    quiet.BeginSection("Aktie");
    quiet.AddString("Navn", "Æble");
    quiet.EndSection();
    EXPECT_EQ(quiet.Text(), "<Section id=\"Aktie\">\r\n  <Felt id=\"Navn\">Æble</Felt>\r\n</Section>\r\n");
    // Text is UTF-8 and Bytes is Windows-1252, where Æ is the single byte C6. The literal is split
    // because the b of "ble" would otherwise be read as another hex digit.
    EXPECT_EQ(quiet.Bytes(), "<Section id=\"Aktie\">\r\n  <Felt id=\"Navn\">\xC6"
                             "ble</Felt>\r\n</Section>\r\n");
    const std::string bytes = quiet.Bytes();
    EXPECT_EQ(quiet.TakeBytes(), bytes);
    EXPECT_EQ(quiet.Text(), ""); // taken out, not copied
}

// A document handed on in pieces is the document held whole, byte for byte:
// each piece is whole lines (a character's bytes never part), and what the
// transformer holds stays near the piece size.
TEST(XmlTransformer, PiecesMakeTheWholeDocument) {
    // The same calls fill both transformers. The Danish letters take two bytes in UTF-8, so a
    // piece cut inside a character would spoil the converted result.
    auto write = [](TXmlTransformer& x) {
        x.BeginSection("Aktie");
        for (int i = 0; i < 40; ++i) {
            x.AddString("Navn", "Æbleø " + std::to_string(i));
            x.AddFeltPerson("Antal", 1 + i % 2, "å" + std::to_string(i));
            x.AddFloat("Kurs", i * 1.5);
        }
        x.EndSection();
        x.EndDocument();
    };
    // Both transformers get the same fixed creation time; with the clock's time their heads could
    // differ.
    TXmlTransformer whole("Kursvang", "1", true, 42000.5);
    write(whole);
    for (std::size_t pieceSize :
         {std::size_t{1}, std::size_t{64}, std::size_t{1000}, TXmlTransformer::kPieceSize}) {
        SCOPED_TRACE(pieceSize);
        TXmlTransformer x("Kursvang", "1", true, 42000.5);
        std::string joined;
        std::size_t held = 0;
        // The receiver is set before any section is written. Each piece it gets must end in CR LF,
        // which shows that no line is cut.
        x.SendTo(
            [&](std::string_view piece) {
                EXPECT_EQ(piece.substr(piece.size() - 2), "\r\n");
                joined += piece;
            },
            pieceSize);
        write(x);
        // Measured before Flush, to see what is still held after normal writing. The 100 bytes on
        // top of the piece size leave room for a line that passes the limit.
        held = x.Text().size();
        // Flush hands on the remainder. Without it the last lines would be missing from the joined
        // text.
        x.Flush();
        EXPECT_LT(held, pieceSize + 100);
        EXPECT_EQ(x.Text(), "");
        EXPECT_EQ(joined, whole.Bytes());
    }
}

// Every text the writer puts in is escaped: markup characters, control
// characters (as character references), ids, field values, the attributes and
// the program name and version of the head.
TEST(XmlTransformer, Escaping) {
    TXmlTransformer x("", "", false);
    // The list holds attribute names and values in turn. Inside the double quotes of an attribute,
    // > and the single quote need no escape and stay as they are.
    x.AddElement("Overfoersel", {"Navn", "A & \"B\" <C> 'D'", "Nr", "1\x01"});
    x.AddString("Adr1", "Hansen & Søn <ApS>");
    // The literal is split after \x01 because the following c would be taken as a hex digit.
    x.AddString("Note", "a\tb\x01"
                        "c\x1F\r\nd");
    x.AddString("Id<\"x\">", "1");
    // XML does not allow "]]>" in character data, so the > is escaped there but left alone after
    // the b.
    x.AddString("Cdata", "a]]>b>c");
    x.EndElement();
    // Tab, carriage return and line feed are written as references; as plain characters a parser
    // would be free to normalise the line end.
    EXPECT_EQ(x.Text(), "<Overfoersel Navn=\"A &amp; &quot;B&quot; &lt;C> 'D'\" Nr=\"1&#1;\">\r\n"
                        "  <Felt id=\"Adr1\">Hansen &amp; Søn &lt;ApS></Felt>\r\n"
                        "  <Felt id=\"Note\">a&#9;b&#1;c&#31;&#13;&#10;d</Felt>\r\n"
                        "  <Felt id=\"Id&lt;&quot;x&quot;>\">1</Felt>\r\n"
                        "  <Felt id=\"Cdata\">a]]&gt;b>c</Felt>\r\n"
                        "</Overfoersel>\r\n");

    TXmlTransformer head("Kurs&vang \"<Test>\"", "16.0\x02", true, 42436.5);
    EXPECT_NE(head.Text().find("<Meta ProgramName=\"Kurs&amp;vang &quot;&lt;Test>&quot;\" "
                               "Version=\"16.0&#2;\" Created="),
              std::string::npos)
        << head.Text();
}

TEST(XmlTransformer, CreatedStampFromTheProgramClock) {
    // No creation time is passed below, so the head takes it from the program clock. The fixed
    // clock must be in place before the transformer is constructed, and its fraction .75 is 18:00.
    kursvang::FixedClock clock(42436.75);
    kursvang::ScopedClock scoped(clock);
    TXmlTransformer x("Kursvang", "16", true);
    EXPECT_NE(x.Text().find("Created=\"07-03-2016 18:00:00\""), std::string::npos);
}
