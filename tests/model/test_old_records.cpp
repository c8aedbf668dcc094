// Records of older versions are read past byte for byte and dropped: every
// band boundary of every class, and an old asset list inside a stream whose
// later records still read correctly.
#include "fixture_builder.h"
#include "kursvang/model/old_records.h"
#include "kursvang/model/undergruppe.h"
#include "model_stream_helper.h"

#include <gtest/gtest.h>
#include <string>

using namespace kursvang;
using kursvang::testing::FixtureBytes;
using kursvang::testing::LoadFixture;

namespace {

// Bytes of a layout text: b w i d t(text) L(empty list) T(currency, before 716).
FixtureBytes layout(const std::string& spec) {
    FixtureBytes f;
    // One letter adds one field, so "bddd" becomes 1 + 3 * 8 = 25 bytes. A letter outside the set
    // adds nothing, so a typing error makes the record shorter than intended without any message.
    for (char c : spec) {
        switch (c) {
        case 'b':
            f.u8(1);
            break;
        case 'w':
            f.u16(2);
            break;
        case 'i':
            f.i32(3);
            break;
        case 'd':
            f.f64(4.5);
            break;
        case 't':
            f.text("tekst");
            break;
        case 'L':
            f.emptyList();
            break;
        case 'T':
            // A currency is a whole nested record with its own head, not just a text and a number.
            f.bo(16700, "TValuta").text("DKK").f64(100);
            break;
        default:
            break;
        }
    }
    return f;
}

struct Case {
    const char* name;
    std::uint16_t id;
    int version;
    std::string bytes; // layout after the business-object part
};

// Found by GoogleTest through the namespace of Case, so it must stay beside the type; failures
// then name the class and version.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name << " v" << c.version;
}

// The movement base part of the given version (BO part excluded).
std::string bevBase(int v) {
    // The text leads the base part only from 350 on. For example, 150 gives "dddd", 250 gives
    // "ddddb", 510 gives "tddddb" and 600 gives "tddddbb".
    std::string s = v >= 350 ? "t" : "";
    s += "dddd";
    if (v >= 200) {
        s += "b";
    }
    // The second byte is there in 460-499, gone in 500-524 and back from 525, so this cannot be
    // reduced to one lower limit.
    if ((v >= 460 && v <= 499) || v >= 525) {
        s += "b";
    }
    return s;
}

// P, Q and R are runs of fields that the Anlag and Ejendom layouts share. Anlag150 uses P alone,
// while the layouts from 249 on use all three in this order; a change to one of them changes all
// those cases.
const std::string P = "bddbbd";
const std::string Q = "ttidbiiiiddddii";
const std::string R = "ddddddddd";

class OldRecordBand : public ::testing::TestWithParam<Case> {};

} // namespace

TEST_P(OldRecordBand, ConsumesExactlyItsBytes) {
    const Case& c = GetParam();
    FixtureBytes f;
    // The class text is "Old" for every case, so the id alone tells the classes apart. The loaded
    // object is not examined: the test passes when loading raises nothing.
    f.bo(c.id, "Old").append(layout(c.bytes));
    EXPECT_NO_THROW(LoadFixture<TObjStrmBase>(f, c.version, c.id));
}

// A higher version can hold an earlier layout: Spec605 has the seven fields of Spec539, not the
// nine of Spec540, and Anlag605 equals Anlag540, not Anlag541. Keep such cases when bands are
// changed. An empty layout means that nothing follows the business-object part. The names become
// test names, so they must be unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, OldRecordBand,
    ::testing::Values(
        Case{"AnskafSum249", 17200, 249, ""}, Case{"AnskafSum250", 17200, 250, "tddd"},
        Case{"Spec250", 17300, 250, "bddd"}, Case{"Spec251", 17300, 251, "bddddwd"},
        Case{"Spec539", 17300, 539, "bddddwd"}, Case{"Spec540", 17300, 540, "bddddwdwd"},
        Case{"Spec605", 17300, 605, "bddddwd"}, Case{"Spec716", 17300, 716, "bddddwdwd"},
        Case{"SalgsRec715", 15800, 715, "L"}, Case{"SalgsRec716", 15800, 716, ""},
        Case{"SalgsRec15400", 15400, 300, "L"}, Case{"SalgsLinie", 15500, 716, "L"},
        Case{"Salgs", 15600, 400, "ddddddi"}, Case{"Periodisering", 17700, 650, "itbbbiibbdb"},
        Case{"FremFortPers", 16600, 300, "L"}, Case{"AarligAnlag199", 14100, 199, "iddd"},
        Case{"AarligAnlag200", 14100, 200, "ibdbbdddddd"},
        Case{"AarligEjendom249", 17100, 249, "ibdbbdddddd"},
        Case{"AarligEjendom250", 17100, 250, "ibdbbddddddddL"},
        Case{"AarligEjendom505", 17100, 505, "ibdbbddddddddL"},
        Case{"AarligEjendom510", 17100, 510, "ibdbbdddddddddL"},
        Case{"AarligEjendom640", 17100, 640, "ibdbbddddddddddL"},
        Case{"BevAnlag150", 13500, 150, bevBase(150) + "t"},
        Case{"BevAnlag249", 13500, 249, bevBase(249) + "tidddiiid"},
        Case{"BevAnlag250", 13500, 250, bevBase(250) + "tidddibid"},
        Case{"BevAnlag510", 13500, 510, bevBase(510) + "tdddibid"},
        Case{"BevAnlag600", 13500, 600, bevBase(600) + "tdddiid"},
        Case{"BevEjendom249", 17000, 249, bevBase(249) + "tidddiiid"},
        Case{"BevEjendom250", 17000, 250, bevBase(250) + "tidddibid" + "Ldddddddiib" + std::string(16, 'd')},
        Case{"BevEjendom640", 17000, 640, bevBase(640) + "tdddiid" + "Ldddddddib" + std::string(13, 'd')},
        Case{"Anlag150", 13100, 150, "tbiLL" + P},
        Case{"Anlag250", 13100, 250, "tbtLL" + P + Q + R + "ddbbd"},
        Case{"Anlag300", 13100, 300, "tbtLL" + P + Q + R + "dddbbd"},
        Case{"Anlag405", 13100, 405, "tbtLL" + P + Q + R + "dddbbd"},
        Case{"Anlag505", 13100, 505, "tbtiLL" + P + Q + R + "dddbbdb"},
        Case{"Anlag455", 13100, 455, "tbtTiLL" + P + Q + R + "dddbbdbdidddbbddd"},
        Case{"Anlag540", 13100, 540, "tbtTbiLL" + P + Q + R + "dddbbdbdidddbbddd"},
        Case{"Anlag541", 13100, 541, "tbtTbiLL" + P + Q + R + "ddddbdidddbbdddii"},
        Case{"Anlag605", 13100, 605, "tbtTbiLL" + P + Q + R + "dddbbdbdidddbbddd"},
        Case{"Anlag690", 13100, 690, "tbtTbibbiiddLLL" + P + Q + R + "ddddbdidddbbdddii"},
        Case{"Ejendom249", 16900, 249, "tbtLL" + P + Q + R + "ddbbd"},
        Case{"Ejendom300", 16900, 300, "tbtLL" + P + Q + R + "dddbbd" + "dddddddd"},
        Case{"Ejendom500", 16900, 500, "tbtiLL" + P + Q + R + "dddbbdb" + "dddddddddd"},
        Case{"Ejendom600", 16900, 600, "tbtTbiLL" + P + Q + R + "dddbbdbdidddbbddd" + "ddddddddddbddbbb"},
        Case{"Ejendom704", 16900, 704, "tbtTbbibbiiddLLL" + P + Q + R + "ddddbdidddbbdddii" + "ddddbddbbb"}),
    [](const auto& info) { return std::string(info.param.name); });

// A version-300 stream: a skipped list holding one old asset with two old
// movements and one old yearly record, then a current record that must still
// read correctly; nothing of the old objects is kept.
TEST(OldRecords, SkippedAssetListIsReadToItsEnd) {
    // The layouts below must match this version. At 300 the movement base is "ddddb": no leading
    // text, which starts at 350, and only one byte.
    const int v = 300;
    auto bevaegelse = [&] {
        FixtureBytes b;
        b.bo(13500, "Old").append(layout(bevBase(v) + "tidddibid"));
        return b;
    };
    FixtureBytes movements;
    // The number given to listBegin has to agree with the records appended before listEnd: two
    // movements here, one yearly record below.
    movements.listBegin(2).append(bevaegelse()).append(bevaegelse()).listEnd();
    FixtureBytes yearly;
    yearly.listBegin(1).bo(14100, "Old").append(layout("ibdbbdddddd")).listEnd();
    FixtureBytes asset;
    // The same fields as the Anlag300 case, with filled lists in place of the two empty ones.
    // Movements come before yearly records.
    asset.bo(13100, "Old").append(layout("tbt")).append(movements).append(yearly);
    asset.append(layout(P + Q + R + "dddbbd"));
    FixtureBytes stream;
    stream.listBegin(1).append(asset).listEnd();
    // The list is expected to hold one entry even though the old data is dropped: the object
    // itself is created, and its class follows from id 13100 because the class text says only
    // "Old".
    auto list = LoadFixture<TBusinessObjList>(stream, v, 9001);
    // An ASSERT, so that GetItem(0) is not reached on an empty list.
    ASSERT_EQ(list->Count(), 1);
    EXPECT_NE(dynamic_cast<TDriftsAnlagOld*>(list->GetItem(0)), nullptr);

    // Followed by a subgroup: read after the old records from the same bytes.
    FixtureBytes both = stream;
    // The 4 and "Efter" are what the checks at the end look for as Nummer and Tekst.
    both.bo(17500, "TUndergruppeObj").i32(4).text("Efter").u8(1);
    const std::string path = kursvang::testing::TempStreamPath();
    {
        // The inner scope ends the writing stream before the file is opened for reading. The
        // header text is written first because the reader takes it before any record.
        TModelStrmDskObj strm;
        strm.OpenWriteStrm(path);
        strm.WriteHeaderStr("");
        strm.Write(both.bytes.data(), static_cast<std::int32_t>(both.size()));
        strm.CloseStrm();
    }
    // The reads below take no version argument, so the version has to be in force before the first
    // ReadObj and stay so until the last.
    ScopedAnlaegFilVersion version(v);
    TModelStrmDskObj strm;
    strm.OpenReadStrm(path);
    strm.ReadHeaderStr();
    // Only the stream position left behind matters here. One byte too many or too few in the
    // nested old records would make the next read start in the wrong place.
    strm.ReadObj<TBusinessObjList>(9001).reset(); // read and dropped
    auto sub = strm.ReadObj<TUndergruppeObj>(17500);
    EXPECT_EQ(sub->Tekst, "Efter");
    EXPECT_EQ(sub->Nummer, 4);
    strm.CloseStrm();
    // The stream is closed before this, since Windows normally refuses to delete a file that is
    // still open.
    std::filesystem::remove(path);
}

// The first two classes save no bytes at all. TFremFortUndSkudPersOld still writes its
// business-object part, record 9000 with its class name, and nothing after it.
TEST(OldRecords, NothingIsWritten) {
    auto s = MakeBusinessObj<TSalgsRecOld>(nullptr);
    EXPECT_TRUE(kursvang::testing::SavedBytes(*s).empty());
    EXPECT_EQ(s->CountLinier(), 0);
    auto a = MakeBusinessObj<TDriftsAnlagOld>(nullptr);
    EXPECT_TRUE(kursvang::testing::SavedBytes(*a).empty());
    auto f = MakeBusinessObj<TFremFortUndSkudPersOld>(nullptr);
    EXPECT_EQ(kursvang::testing::SavedBytes(*f), FixtureBytes().bo(9000, "TFremFortUndSkudPersOld").bytes);
}
