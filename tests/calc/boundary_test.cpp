// The library boundary: record sizes, byte layout, version, the exported names
// and the session lifetime, all through the C exports.
#include "kalkyle/kalkyle.h"
#include "kalkyle_test_support.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <string>

using namespace kalkyle_test;

namespace {

// The sizes both sides expect, in the table's fixed order.
constexpr std::array<int32_t, 42> kExpectedSizes = {
    168, 2,  8,   4,  9,  16,  13, 4,   31, 101, 9,  16,  240, 137, 587, 433, 437, 21, 32, 112, 24,
    480, 24, 232, 19, 33, 103, 67, 102, 41, 24,  48, 388, 112, 29,  24,  25,  82,  87, 78, 269, 112};

// The table's 42 slots are compared one by one with the expected list, so a record that grows by a
// single byte fails at its own position, which the message counts from 1.
TEST(KalkyleBoundary, RecordSizeWritesTheFortyTwoSizes) {
    TDekCheckSizeof table;
    // Filling the table with 0xAB first means a slot the call leaves unwritten keeps that pattern
    // and fails, instead of passing on whatever the stack held.
    std::memset(&table, 0xAB, sizeof table);
    Kalkyle_RecordSize(&table);
    for (size_t i = 0; i < kExpectedSizes.size(); ++i)
        EXPECT_EQ(val(table.Size[i]), kExpectedSizes[i]) << "position " << i + 1;
    // The first and last slots are checked against plain literals as well, so these two stay
    // pinned even if the expected list is edited.
    EXPECT_EQ(val(table.Size[0]), 168);
    EXPECT_EQ(val(table.Size[41]), 112);
}

TEST(KalkyleBoundary, VersionIsExactly64) {
    // The comparison is exact, with no tolerance. A value that had passed through a float would
    // come back as about 6.4000001 and fail.
    EXPECT_EQ(Kalkyle_Modtag_VersionsNummer(), 6.4);
}

// Fields are set by name and then read back as raw bytes at fixed offsets, so a change in field
// order, width, padding or byte order shows up here even when the total record size stays the
// same.
TEST(KalkyleBoundary, RecordsAreLittleEndianAndPacked) {
    auto m = zeroed<TDekBevagelseOblRec>();
    m.NomBelob = 1.0; // 0x3FF0000000000000
    m.Person = 0x01020304;
    setText(m.Dato, "05032016");
    const auto* bytes = reinterpret_cast<const unsigned char*>(&m);
    // NomBelob fills bytes 12 to 19. In little-endian order its highest byte comes last, so 0x3F
    // is at 19 and 0xF0 at 18.
    EXPECT_EQ(bytes[12 + 7], 0x3F);
    EXPECT_EQ(bytes[12 + 6], 0xF0);
    // Person fills bytes 74 to 77, lowest byte first. 74 is not a multiple of four, so the offset
    // holds only while the record is packed; natural alignment would move the field.
    EXPECT_EQ(bytes[74], 0x04);
    EXPECT_EQ(bytes[77], 0x01);
    // Dato starts where the eight bytes of NomBelob end, 12 + 8 = 20. The string is read up to the
    // first NUL, so a match also shows that the eight digits are terminated.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes + 20)), "05032016");
    // A 30-character name fits TNavn with its NUL, a 3-letter code TValutaAr.
    auto b = zeroed<TDekObligationRec>();
    setText(b.Navn, std::string(30, 'x'));
    EXPECT_EQ(std::strlen(b.Navn), 30u);
    EXPECT_EQ(sizeof(TValutaAr), 4u);
}

// Every name the library may export; the library exports no other symbol.
const std::set<std::string>& allExportNames() {
    // The names are spelled as they stand in the symbol table, with a leading underscore and
    // without the Kalkyle_ prefix the tests call them by. The set is built once, on the first
    // call, and lives until the program ends, so returning a reference is valid.
    static const std::set<std::string> names = {"_CreateGlobals",
                                                "_FreeGlobals",
                                                "_PrepareOverFoersel_TAktier",
                                                "_PrepareOverFoersel_TObligation",
                                                "_RecordSize",
                                                "_Modtag_VersionsNummer",
                                                "_OverFoer_TAktieRec",
                                                "_OverFoer_TAktieStatusSkiftRec",
                                                "_OverFoer_TBevagelseAktRec",
                                                "_OverFoer_TAarligOplAktRec",
                                                "_OverFoer_TAktieModificeretLagerprincipKurser",
                                                "_OverFoer_TGraensePerson",
                                                "_OverFoer_TGraenseRec",
                                                "_OverFoer_TGranseVardiRec",
                                                "_OverFoer_TObligationRec",
                                                "_OverFoer_TBevagelseObligationRec",
                                                "_OverFoer_TAarligOplObligationRec",
                                                "_OverFoer_TOblModificeretLagerprincipKurser",
                                                "_BeregnNyeStykvaerdier",
                                                "_BeregnAktieAvance",
                                                "_BeregnAktieAvanceSelskab",
                                                "_BeregnGranseKontrol",
                                                "_BeregnSimAvance",
                                                "_BeregnStatusAktie",
                                                "_BeregnOvsOgNoteAktie",
                                                "_BeregnNoteRegnskabAktie",
                                                "_BeregnTotalOvsAktie",
                                                "_BeregnAarlObligation",
                                                "_BeregnAvanceObligation",
                                                "_BeregnStatusObligation",
                                                "_BeregnOvsOgNoteObligation",
                                                "_BeregnNoteRegnskabObligation",
                                                "_BeregnTotalOvsObligation",
                                                "_BeregnObligationBevHandelsrente",
                                                "_BeregnOverfoerPRSkat",
                                                "_Count_OverforselAktiePR",
                                                "_Count_OverforselAktieInvPR",
                                                "_Count_OverforselOblPR",
                                                "_Count_OverforselOblInvPR",
                                                "_Modtag_OverforselAktieRecPR",
                                                "_Modtag_OverforselAktieInvRecPR",
                                                "_Modtag_OverforselOblRecPR",
                                                "_Modtag_OverforselOblInvRecPR",
                                                "_Modtag_NyeStykvaerdier",
                                                "_Count_AarligOplAkt",
                                                "_Modtag_TAarligOplAktieRec",
                                                "_Count_AarligOplObligation",
                                                "_Modtag_TAarligOplObligationRec",
                                                "_Count_SalgsLinier",
                                                "_Modtag_SalgsLinier",
                                                "_Modtag_TDekSalgsLinieSummer",
                                                "_Modtag_AktieAvanceSkatFelter",
                                                "_Modtag_ObligationAvanceSkatFelter",
                                                "_Modtag_TGraensePerson",
                                                "_Modtag_TGraenseRec",
                                                "_Modtag_TGranseVardiRec"};
    return names;
}

// Runs nm on the built library and collects the last word of each output line. The result is empty
// when the command cannot be started or prints nothing to standard output, and the caller has to
// check for that.
std::set<std::string> definedDynamicSymbols() {
    std::set<std::string> out;
    // -D reads the dynamic symbol table, which is what a loading program sees, and --defined-only
    // leaves out the symbols the library merely imports.
    const std::string cmd = std::string("nm -D --defined-only ") + KALKYLE_LIBRARY_FILE;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr)
        return out;
    char line[512];
    while (std::fgets(line, sizeof line, p) != nullptr) {
        std::string s(line);
        // fgets keeps the line end. Left on, it would become part of the name and no symbol would
        // match the expected set.
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        // An nm line holds address, type and name, so "0000000000001139 T _RecordSize" gives
        // "_RecordSize". A line without a blank is taken whole.
        const auto pos = s.rfind(' ');
        out.insert(pos == std::string::npos ? s : s.substr(pos + 1));
    }
    pclose(p);
    return out;
}

TEST(KalkyleBoundary, ExportsOnlyTheInterfaceNames) {
    const auto& all = allExportNames();
    // A set drops duplicates, so a name listed twice by mistake would bring the count below 56 and
    // stop the test here.
    ASSERT_EQ(all.size(), 56u);
    const auto defined = definedDynamicSymbols();
    // Stops at once when nm gave nothing; otherwise the loop below would report all 56 names as
    // missing and hide the real cause.
    ASSERT_FALSE(defined.empty());
    for (const auto& s : defined)
        EXPECT_TRUE(all.count(s) == 1) << "unexpected exported symbol " << s;
    // And every one of them is there: exactly the interface names, no more, no less.
    for (const auto& name : all)
        EXPECT_TRUE(defined.count(name) == 1) << "missing export " << name;
    EXPECT_EQ(defined.size(), all.size());
}

// Freeing type 3 first clears what an earlier test in the same process may have left, so the calls
// that follow really run without a session.
TEST(KalkyleBoundary, WithoutSessionExportsDoNothing) {
    Kalkyle_FreeGlobals(3);
    auto b = bond("DK0000000001", 1);
    Kalkyle_PrepareOverFoersel_TObligation(1, 1, "01012016", "31122016", 2);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    auto m = bondMove("01022016", 1000, 100);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    // The same prepare, bond and movement give a count of 1 in an open type 2 session, as the next
    // test shows, so the 0 here comes from the absent session and not from the input.
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 0);
    EXPECT_EQ(Kalkyle_Count_AarligOplAkt(0), 0);
    EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(0), 0);
}

TEST(KalkyleBoundary, TypeZeroCreatesAndFreesNothing) {
    SessionGuard guard;
    Kalkyle_CreateGlobals(0);
    Kalkyle_PrepareOverFoersel_TObligation(1, 1, "01012016", "31122016", 2);
    auto b = bond("DK0000000001", 1);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    auto m = bondMove("01022016", 1000, 100);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 0);

    // The second half needs a live session: only then can freeing type 0 be seen to leave the bond
    // state in place.
    Kalkyle_CreateGlobals(2);
    Kalkyle_FreeGlobals(0); // releases nothing
    Kalkyle_PrepareOverFoersel_TObligation(1, 1, "01012016", "31122016", 2);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    // The movement lies in 2016, the year of the prepared period, and gives one yearly row. The
    // count is asked for without any Beregn call before it.
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 1);
}

// Type 1 must ignore bond input and type 2 must ignore share input. Each half loads a complete set
// of the wrong kind, in the order prepare, record, movement, and expects no yearly rows.
TEST(KalkyleBoundary, ShareSessionHasNoBondStateAndTheReverse) {
    SessionGuard guard;
    Kalkyle_CreateGlobals(1);
    Kalkyle_PrepareOverFoersel_TObligation(1, 1, "01012016", "31122016", 2);
    auto b = bond("DK0000000001", 1);
    Kalkyle_OverFoer_TObligationRec(0, &b);
    auto m = bondMove("01022016", 1000, 100);
    Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 0);

    // The type 1 session is not freed first. Share state that survived this call would take in the
    // share loaded below and could give a count above 0.
    Kalkyle_CreateGlobals(2);
    Kalkyle_PrepareOverFoersel_TAktier(1, 1, 1, "01012016", "31122016", 2);
    auto a = share("DK0010000001", 1);
    Kalkyle_OverFoer_TAktieRec(0, &a);
    auto sm = shareMove("01022016", 10, 100);
    Kalkyle_OverFoer_TBevagelseAktRec(0, 0, &sm);
    EXPECT_EQ(Kalkyle_Count_AarligOplAkt(0), 0);
}

TEST(KalkyleBoundary, FreeGlobalsLeavesNothingForTheNextSession) {
    {
        // The block has no FreeGlobals call of its own; the test relies on the guard ending the
        // session at the closing brace.
        SessionGuard guard;
        Kalkyle_CreateGlobals(3);
        Kalkyle_PrepareOverFoersel_TObligation(1, 1, "01012016", "31122016", 2);
        auto b = bond("DK0000000001", 1);
        Kalkyle_OverFoer_TObligationRec(0, &b);
        auto m = bondMove("01022014", 1000, 100);
        Kalkyle_OverFoer_TBevagelseObligationRec(0, 0, &m);
        // The movement is from 2014 and the period ends in 2016, which fits one row for each of
        // 2014, 2015 and 2016. Checking for a nonzero count here gives the later 0 its meaning.
        EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 3);
        // A second kind of state, apart from the bond rows, so that the check after the restart
        // covers both.
        Kalkyle_OverFoer_TGraensePerson(0, 4);
        EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(0), 4);
    }
    Kalkyle_CreateGlobals(3);
    SessionGuard guard;
    // Nothing has been loaded since the new session was opened, so a 3 here or a 4 below would be
    // left over from the first one.
    EXPECT_EQ(Kalkyle_Count_AarligOplObligation(0), 0);
    EXPECT_EQ(Kalkyle_Modtag_TGraensePerson(0), 0);
}

} // namespace
