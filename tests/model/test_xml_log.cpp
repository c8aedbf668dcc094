// The log of calculation calls: switches, the document's first elements, value texts and the text log.

#include "kursvang/model/xml_log.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/text_golden.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace kursvang;

namespace {

// Each caller passes its own name, so one test never finds another's files. The folder is deleted
// and made again on every call, so it is empty even when a name is used twice, which the check for
// an empty folder depends on.
std::filesystem::path freshDir(const char* name) {
    // One folder for the whole run, removed when the program ends.
    static const kursvang::test_support::TempDir root("kursvang-xmllog");
    auto dir = root.Path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Binary mode keeps the carriage returns that the text log test compares. A file that cannot be
// opened gives an empty string instead of an error, so a missing log shows as a failed comparison
// in the caller.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Handed to the log by address as its version reader. The value has one decimal, so the expected
// "6,40" also shows that the log pads to two.
double version() {
    return 6.4;
}

} // namespace

// Both folders point to the same directory, so the single emptiness check at the end covers the
// XML document and the text log together. No switch is set, and every call must still be harmless:
// OpenDocument leaves the log closed and AddCallNode returns an empty node, which tests as false.
TEST(XmlLog, EverythingOffCreatesAndWritesNothing) {
    auto dir = freshDir("off");
    TXMLLog log;
    log.setProgramFolder(dir);
    log.setTextLogFolder(dir);
    EXPECT_FALSE(log.IsEnabled());
    log.OpenDocument();
    EXPECT_FALSE(log.isOpen());
    EXPECT_FALSE(log.AddCallNode("BeregnAvanceAktie"));
    log.WriteTextLog("CreateGlobals");
    log.SaveAndClose();
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

// One switch is enough to enable the log. The version text and the reader are set before the
// document is opened and the first call added, so that their values are there for the
// VersionsInformation element.
TEST(XmlLog, FirstOperationMakesRootAndVersionsInformation) {
    TXMLLog log;
    log.setSwitch(swBeregnAvanceAktieAlt, true);
    EXPECT_TRUE(log.IsEnabled());
    log.setVersionText("16.0 (build 1.22)");
    log.setLibraryVersionReader(&version);
    log.OpenDocument();
    auto first = log.AddCallNode("BeregnAvanceAktie");
    auto second = log.AddCallNode("BeregnGranseKontrol");
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    auto root = first.parent();
    EXPECT_STREQ(root.name(), "VelkarVaerdipapir");
    auto info = root.first_child();
    EXPECT_STREQ(info.name(), "VersionsInformation");
    EXPECT_STREQ(info.attribute("EXE").value(), "Kursvang 2016 16.0 (build 1.22)");
    EXPECT_STREQ(info.attribute("DLL").value(), "6,40");
    // The sibling checks fix the order: version information first, then the calls in the order
    // they were added.
    EXPECT_EQ(info.next_sibling(), first);
    EXPECT_EQ(first.next_sibling(), second);
    int count = 0;
    for (auto n : root.children()) {
        (void)n;
        ++count;
    }
    // One information element plus two calls makes three. A second AddCallNode that repeated the
    // version information would give four.
    EXPECT_EQ(count, 3);
}

// The log's texts (the version, names from the customer) are escaped, control
// characters included, so the saved document reads back with the same texts.
TEST(XmlLog, EveryTextIsEscaped) {
    TXMLLog log;
    log.setSwitch(swBeregnAvanceAktieAlt, true);
    log.setVersionText("16.0 <beta> & \"test\"\x01");
    log.setLibraryVersionReader(&version);
    log.OpenDocument();
    auto e = log.AddCallNode("BeregnAvanceAktie");
    // Text reaches the document by three routes here: the version text set on the log, an
    // attribute set directly through pugixml, and a child element made by addText. Each carries
    // its own control character (1, 2 and 31), so a failure tells which route let it through.
    e.append_attribute("Aktie") = "A&B <C>\x02";
    xmllog::addText(e, "Navn", "Hansen & Søn <ApS>\x1F");
    const std::string text = log.documentText();
    EXPECT_EQ(text.find('\x01'), std::string::npos);
    EXPECT_EQ(text.find('\x02'), std::string::npos);
    EXPECT_EQ(text.find('\x1F'), std::string::npos);
    pugi::xml_document doc;
    // Parsing the text again proves the other half: the characters are not just gone from the
    // output but come back from their escaped form.
    ASSERT_TRUE(doc.load_string(text.c_str()));
    auto root = doc.child("VelkarVaerdipapir");
    EXPECT_STREQ(root.child("VersionsInformation").attribute("EXE").value(),
                 "Kursvang 2016 16.0 <beta> & \"test\"\x01");
    EXPECT_STREQ(root.child("BeregnAvanceAktie").attribute("Aktie").value(), "A&B <C>\x02");
    EXPECT_STREQ(root.child("BeregnAvanceAktie").child_value("Navn"), "Hansen & Søn <ApS>\x1F");
}

// Here Master alone turns the log on, with no single switch set. No version text or reader is
// given either, so the test looks only for the call's own element and leaves the version
// information unchecked.
TEST(XmlLog, SaveAndCloseWritesTheDocumentInTheProgramFolder) {
    auto dir = freshDir("save");
    TXMLLog log;
    log.Master = true;
    log.setProgramFolder(dir);
    log.OpenDocument();
    // The node returned by AddCallNode is a pugixml handle, not a copy, so the amount added
    // through the temporary ends up in the log's document.
    xmllog::addAmount(log.AddCallNode("DllModtag_VersionsNummer"), "Version", 6.4);
    log.SaveAndClose();
    EXPECT_FALSE(log.isOpen());
    const std::string text = readFile(dir / "DLLDATALOG.XML");
    EXPECT_NE(text.find("<DllModtag_VersionsNummer>"), std::string::npos);
    EXPECT_NE(text.find("<Version>6,40</Version>"), std::string::npos);
}

// The text log has its own switch and needs no OpenDocument. Every call adds its text and a CR LF
// after what is already there, and an empty text still gives its line, hence the doubled line end
// at the close of the expected text.
TEST(XmlLog, TextLogAppendsOneLinePerCall) {
    auto dir = freshDir("text");
    TXMLLog log;
    log.TextLog = true;
    log.setTextLogFolder(dir);
    log.WriteTextLog("CreateGlobals");
    log.WriteTextLog("FreeGlobals");
    log.WriteTextLog("");
    EXPECT_EQ(readFile(dir / "log.txt"), "CreateGlobals\r\nFreeGlobals\r\n\r\n");
}

TEST(XmlLog, ValueTexts) {
    // Amounts have two decimals, a decimal comma and no thousands separator. Halves round away
    // from zero: 0.125 is exact in binary and becomes 0,13, and -0.125 becomes -0,13. A result
    // that rounds to zero loses its sign, so -0.004 gives 0,00.
    struct {
        double value;
        const char* text;
    } amounts[] = {{2, "2,00"},
                   {-1234.5, "-1234,50"},
                   {1234.5, "1234,50"},
                   {0.125, "0,13"},
                   {-0.125, "-0,13"},
                   {0.0, "0,00"},
                   {-0.0, "0,00"},
                   {-0.004, "0,00"},
                   {1.005, "1,00"} /* 1.005 is stored as 1.00499999... */,
                   {1e15, "1000000000000000,00"}};
    for (const auto& row : amounts)
        EXPECT_EQ(xmllog::amount(row.value), row.text) << row.value;

    // Dates are day counts with day 0 on 30 December 1899, so an unset date shows as that day and
    // not as an empty text.
    EXPECT_EQ(xmllog::date(0), "30-12-1899");
    EXPECT_EQ(xmllog::date(42735), "31-12-2016");
    // Record dates are eight digits, day, month and year, with a terminating zero, nine bytes in
    // all. A field of zero bytes gives the same text as day 0.
    const char empty[9] = {};
    EXPECT_EQ(xmllog::recDate(empty), "30-12-1899");
    EXPECT_EQ(xmllog::recDate("31122016"), "31-12-2016");
    // The field holds Windows-1252 bytes, where C6 is Æ, and the result is UTF-8. Reading stops at
    // the first zero byte even though the size passed is larger, so the trailing x must not
    // appear.
    const char name[6] = {'\xC6', 'b', 'l', 'e', '\0', 'x'};
    EXPECT_EQ(xmllog::text(name, sizeof name), "Æble");
}

#include "filled_record.h"
#include "kursvang/model/xml_log_records.h"

#include <cstring>

TEST(XmlLogRecords, ComparisonModeAddsTheDates) {
    pugi::xml_document doc;
    TDekAarligOplAktieRec a{};
    // Nine bytes are copied so that the terminating zero comes along with the eight digits.
    std::memcpy(a.Dato, "31122016", 9);
    a.Kurs = 123.456;
    std::memcpy(a.Valuta, "DKK", 4);
    a.Aar = 2016;
    auto plain = doc.append_child("plain");
    xmllog::writeRecord(plain, a, false);
    auto cmp = doc.append_child("cmp");
    xmllog::writeRecord(cmp, a, true);
    // In plain mode the date is left out and Kurs comes first; with the flag set, Dato is put in
    // front of it.
    EXPECT_STREQ(plain.first_child().name(), "Kurs");
    EXPECT_STREQ(plain.first_child().text().get(), "123,46");
    EXPECT_STREQ(cmp.first_child().name(), "Dato");
    EXPECT_STREQ(cmp.first_child().text().get(), "31-12-2016");
    EXPECT_STREQ(cmp.child("Valuta").text().get(), "DKK");
    EXPECT_STREQ(cmp.last_child().name(), "EjerskabOver5Pct");

    // Leaving out the date is a rule of the record kind, not of plain mode as such: this record
    // writes its Dato even without the flag, and an unset one as day 0.
    TDekAktieStatusSkiftRec s{};
    auto st = doc.append_child("st");
    xmllog::writeRecord(st, s, false);
    EXPECT_STREQ(st.first_child().name(), "Dato");
    EXPECT_STREQ(st.first_child().text().get(), "30-12-1899");
}

// With the log off the writers get an empty node and must not format a single
// field: a date that cannot be read shows it, since formatting it raises.
TEST(XmlLogRecords, AnEmptyNodeFormatsNothing) {
    TDekAktieStatusSkiftRec bad{};
    // Day 32 of month 13 has the right length and only digits, so it fails as a date and not as a
    // text.
    std::memcpy(bad.Dato, "32132016", 9);
    TDekSalgLinie line{};
    std::memcpy(line.BevDato, "99999999", 9);
    EXPECT_NO_THROW(xmllog::writeRecord(pugi::xml_node(), bad, false));
    EXPECT_NO_THROW(xmllog::writeRecord(pugi::xml_node(), line, true));

    pugi::xml_document doc;
    // The same two records on real nodes must raise. Without this the checks above would prove
    // nothing, since the dates might simply be readable.
    EXPECT_ANY_THROW(xmllog::writeRecord(doc.append_child("on"), bad, false));
    EXPECT_ANY_THROW(xmllog::writeRecord(doc.append_child("on"), line, true));
}

TEST(XmlLogRecords, ShareTaxFieldsInReturnOrderAndSumsOfSplitFields) {
    pugi::xml_document doc;
    TDekAktieAvanceUdskrift u{};
    // A field with one value per person is a single element with the attributes P1 and P2.
    // Different values show if the two are swapped.
    u.Felt239Udskrift = {1.5, 2.5};
    auto n = doc.append_child("u");
    xmllog::writeRecord(n, u, false);
    std::vector<std::string> names;
    for (auto c : n.children())
        names.push_back(c.name());
    // The whole list is compared, so a missing, extra or moved element fails. The order is not
    // numeric: 502 and 504 come before 239.
    EXPECT_EQ(names, (std::vector<std::string>{"Felt502Udskrift", "Felt504Udskrift", "Felt239Udskrift",
                                               "Felt312Udskrift", "Felt314Udskrift", "Felt434Udskrift",
                                               "FeltTabUdskrift"}));
    EXPECT_STREQ(n.child("Felt239Udskrift").attribute("P1").value(), "1,50");
    EXPECT_STREQ(n.child("Felt239Udskrift").attribute("P2").value(), "2,50");

    TDekOblRec o{};
    // The three parts are 1, 2 and 4, so leaving any one out gives 6, 5 or 3 instead of 7.
    o.SkatPlKursAvanceUltimoSelskab = 1;
    o.SkatPlKursAvanceUltimoNoteret = 2;
    o.SkatPlKursAvanceUltimoUnoteret = 4;
    auto on = doc.append_child("o");
    xmllog::writeRecord(on, o, false);
    EXPECT_STREQ(on.child("SkatPlKursAvanceUltimo").text().get(), "7,00");
}

// The log's record elements for every record kind the bridge logs, in plain
// and comparison mode, against a golden file: each record is filled with
// bytes that make every number, text and flag differ from every other, so a
// field written under the wrong name, from the wrong member, in the wrong
// form or order, or in the wrong mode shows. KURSVANG_UPDATE_GOLDEN=1
// rewrites the file after a deliberate change.
namespace {

using kursvang::testing::dato;
using kursvang::testing::filled;

// Writes the record twice under an element named after its kind, so the golden file shows both
// modes side by side.
template <class R>
void logged(pugi::xml_node doc, const char* kind, const R& r) {
    pugi::xml_node n = doc.append_child(kind);
    xmllog::writeRecord(n.append_child("plain"), r, false);
    xmllog::writeRecord(n.append_child("sammenligning"), r, true);
}

// Each record takes the next seed, so its contents depend on its place in the sequence. A new kind
// put in the middle changes the values of all that follow; added at the end it leaves the rest of
// the golden file alone. Date fields are overwritten after the filling because writeRecord raises
// on a text that is not a date.
std::string everyRecordLogged() {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Records");
    std::uint32_t seed = 1;

    auto aktie = filled<TDekAktieRec>(seed++);
    dato(aktie.OvDato, "15032016");
    logged(root, "TDekAktieRec", aktie);
    auto skift = filled<TDekAktieStatusSkiftRec>(seed++);
    dato(skift.Dato, "01072016");
    logged(root, "TDekAktieStatusSkiftRec", skift);
    auto bevAktie = filled<TDekBevagelseAktieRec>(seed++);
    dato(bevAktie.AktDato, "02022016");
    logged(root, "TDekBevagelseAktieRec", bevAktie);
    auto aarlAktie = filled<TDekAarligOplAktieRec>(seed++);
    dato(aarlAktie.Dato, "31122015");
    logged(root, "TDekAarligOplAktieRec", aarlAktie);
    auto modKurs = filled<TDekLagerprincipKursRec>(seed++);
    dato(modKurs.Dato, "31122014");
    logged(root, "TDekLagerprincipKursRec", modKurs);

    auto obligation = filled<TDekObligationRec>(seed++);
    dato(obligation.Termin, "01102016");
    logged(root, "TDekObligationRec", obligation);
    auto bevObl = filled<TDekBevagelseOblRec>(seed++);
    dato(bevObl.Dato, "03032016");
    // The two dates of this record differ, so writing one in the other's place shows in the golden
    // file.
    dato(bevObl.ValoerDato, "07032016");
    logged(root, "TDekBevagelseOblRec", bevObl);
    auto aarlObl = filled<TDekAarligOplOblRec>(seed++);
    dato(aarlObl.Dato, "31122016");
    logged(root, "TDekAarligOplOblRec", aarlObl);

    logged(root, "TDekGraenseRec", filled<TDekGraenseRec>(seed++));
    logged(root, "TDekGranseVardiRec", filled<TDekGranseVardiRec>(seed++));
    auto salg = filled<TDekSalgLinie>(seed++);
    dato(salg.BevDato, "04042016");
    dato(salg.KursDato, "05042016");
    logged(root, "TDekSalgLinie", salg);
    logged(root, "TDekSalgsLinieSummer", filled<TDekSalgsLinieSummer>(seed++));
    logged(root, "TDekSimAvanceOutput", filled<TDekSimAvanceOutput>(seed++));
    logged(root, "TDekStatusAktieOutput", filled<TDekStatusAktieOutput>(seed++));
    logged(root, "TDekStatusOblOutput", filled<TDekStatusOblOutput>(seed++));
    logged(root, "TDekOvsKursOvsNomNoteOutput", filled<TDekOvsKursOvsNomNoteOutput>(seed++));
    auto note = filled<TDekRegnskabNoteVPOutput>(seed++);
    dato(note.AnskDato, "06062013");
    logged(root, "TDekRegnskabNoteVPOutput", note);
    logged(root, "TDekTotalOvsOutput", filled<TDekTotalOvsOutput>(seed++));
    logged(root, "TDekAktieAvanceUdskrift", filled<TDekAktieAvanceUdskrift>(seed++));
    logged(root, "TDekObligationAvanceUdskrift", filled<TDekObligationAvanceUdskrift>(seed++));
    logged(root, "TDekGenerelSkat", filled<TDekGenerelSkat>(seed++));
    logged(root, "TDekAktRec", filled<TDekAktRec>(seed++));
    logged(root, "TDekInvRec", filled<TDekInvRec>(seed++));
    logged(root, "TDekOblRec", filled<TDekOblRec>(seed++));

    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent);
    return out.str();
}

} // namespace

TEST(XmlLogRecords, EveryRecordKindAsTheGoldenShowsIt) {
    const auto result = test_support::CompareWithTextGolden(
        std::string(KURSVANG_FIXTURES_DIR) + "/model/xml_log_records.xml", everyRecordLogged());
    // A run that rewrites the file has compared nothing, so it is reported as skipped and not as
    // passed.
    if (result.rewritten)
        GTEST_SKIP() << "golden rewritten";
    // Comparing the difference with an empty string makes a failure print what differs.
    EXPECT_EQ(result.difference, "");
}
