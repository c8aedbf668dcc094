// Codes, lines, pages and tab stops.
#include "kursvang/print/engine.h"
#include "kursvang/print/lines.h"
#include "kursvang/print/record_writer.h"
#include "kursvang/print/settings.h"
#include "kursvang/print/table.h"
#include "print_test_support.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <sstream>

namespace kursvang::print::testing {
namespace {

// The counter holds the last number handed out, so it is stepped before it is formatted: from 0x2A
// the first identity is 2B, not 2A.
TEST(Codes, ObjectIdentitiesCountInEightUpperHexDigits) {
    ScopedEngineContext context;
    Engine().nextObjectId = 0x2A;
    EXPECT_EQ(NewObjectIdentity(), ":0000002B");
    // The 32-bit counter wraps without an error: FFFFFFFE gives FFFFFFFF, then 00000000, so
    // identities repeat after a full turn.
    Engine().nextObjectId = 0xFFFFFFFE;
    EXPECT_EQ(NewObjectIdentity(), ":FFFFFFFF");
    EXPECT_EQ(NewObjectIdentity(), ":00000000");
    // A code object draws on the same engine counter as NewObjectIdentity, hence the 1 right after
    // the 0 above.
    EXPECT_EQ(TCodeBaseObj().Identity(), ":00000001");
}

TEST(Codes, WrappedTextParts) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    // Each underscore separates two parts, so the count is the underscores plus one: "A_B_" ends
    // in an empty third part, and the empty text still has one part.
    for (const Case& c :
         {Case{"A_B_", {"A", "B", ""}}, Case{"abc", {"abc"}}, Case{"__", {"", "", ""}}, Case{"", {""}}}) {
        TCodeWrapObj w(c.text);
        ASSERT_EQ(w.PartCount(), c.parts.size()) << c.text;
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(w.GetPart(static_cast<int>(i)), c.parts[i]) << c.text << " " << i;
        }
        // An index one past the last part, or a negative one, reads as an empty text instead of
        // failing.
        EXPECT_EQ(w.GetPart(static_cast<int>(c.parts.size())), "");
        EXPECT_EQ(w.GetPart(-1), "");
    }
    TCodeWrapObj w("A_B_");
    w.SetPartWidth(1, 2.5);
    // "A_B_" has parts 0 to 2, so index 3 is the first one outside; the 9.0 given here must read
    // back as 0.0.
    w.SetPartWidth(3, 9.0);
    EXPECT_EQ(w.GetPartWidth(1), 2.5);
    EXPECT_EQ(w.GetPartWidth(3), 0.0);
    // The clone needs its own widths and text: both are changed through it below, and the source
    // must still show 2.5 and "A_B_".
    auto clone = w.Clone();
    auto& cw = static_cast<TCodeWrapObj&>(*clone);
    cw.SetPartWidth(1, 1.0);
    cw.Text = "changed";
    EXPECT_EQ(w.GetPartWidth(1), 2.5);
    EXPECT_EQ(w.Text, "A_B_");
}

TEST(Codes, WrappedTextsHoldMoreThan255Parts) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "x_";
    }
    // 300 separators make 301 parts, more than a one-byte count could hold.
    TCodeWrapObj w(text);
    EXPECT_EQ(w.PartCount(), 301u);
}

TEST(Codes, EqualityIsByClassAndFields) {
    // The same code and the same value are not enough: a double 3 and an integer 3 under FONTSIZE
    // differ because their classes do. Texts are compared with regard to case, and the code number
    // counts too.
    EXPECT_FALSE(TCodeDoubleObj(FONTSIZE, 3).IsEqual(TCodeIntegerObj(FONTSIZE, 3)));
    EXPECT_TRUE(TCodeIntegerObj(FONTSIZE, 3).IsEqual(TCodeIntegerObj(FONTSIZE, 3)));
    EXPECT_FALSE(TCodeStrObj(0, "Abc").IsEqual(TCodeStrObj(0, "abc")));
    EXPECT_FALSE(TCodeStrObj(1, "x").IsEqual(TCodeTxtObj(0, "x")));
    EXPECT_FALSE(TCodeTxtObj(USERCODE1, "x").IsEqual(TCodeTxtObj(USERCODE2, "x")));
}

// The exact class test tells classes apart by their identifiers first; a descendant without an identifier
// of its own still does not count as its parent, and a table is found whatever code stands before it.
TEST(Codes, ExactClassTestAndTableTest) {
    class UnnamedText : public TCodeStrObj {
    public:
        UnnamedText()
            : TCodeStrObj(0, "x") {}
    };
    const TCodeStrObj text(0, "x");
    const TCodeTxtObj code(FONTNAME, "Arial");
    const UnnamedText unnamed;
    const TTableObj table;
    EXPECT_NE(ExactCast<TCodeStrObj>(&text), nullptr);
    EXPECT_EQ(ExactCast<TCodeStrObj>(&code), nullptr);
    // UnnamedText inherits its parent's identifier, as the RegId check below shows, so equal
    // identifiers alone must not let the cast succeed.
    EXPECT_EQ(ExactCast<TCodeStrObj>(&unnamed), nullptr);
    EXPECT_EQ(unnamed.RegId(), TCodeStrObj::kRegId);
    EXPECT_NE(ExactCast<TCodeTxtObj>(&code), nullptr);
    EXPECT_EQ(ExactCast<TCodeTxtObj>(&text), nullptr);
    EXPECT_EQ(ExactCast<TCodeSingObj>(static_cast<const TCodeBaseObj*>(nullptr)), nullptr);
    EXPECT_EQ(CodeAs<TTableObj>(&table), &table);
    EXPECT_EQ(CodeAs<TTableObj>(&text), nullptr);
    EXPECT_EQ(CodeAs<TTableObj>(nullptr), nullptr);
}

// Code objects come from blocks kept per size: objects of every size alive at once lie apart and aligned,
// and freed blocks serve the next objects without overlapping the ones still alive.
TEST(Codes, CodeObjectsOfEverySizeLieApart) {
    ScopedEngineContext context;
    struct Block {
        // The pointer is only borrowed; the object belongs to the entry at the same index in
        // alive, so the two vectors have to be filled and thinned in step.
        const TCodeBaseObj* object;
        std::size_t size;
        std::string description;
    };
    std::vector<CodePtr> alive;
    std::vector<Block> blocks;
    // The lambda is a template so that sizeof sees the concrete class, which is lost once the
    // object is held as a CodePtr. The block is recorded first because the move on the next line
    // leaves c empty.
    auto add = [&]<class T>(std::unique_ptr<T> c) {
        blocks.push_back({c.get(), sizeof(T), c->GetDescription()});
        alive.push_back(std::move(c));
    };
    auto make = [&](int i) {
        switch (i % 6) {
        case 0:
            add(std::make_unique<TCodeSingObj>(CR));
            break;
        case 1:
            add(std::make_unique<TCodeStrObj>(0, std::string(static_cast<std::size_t>(i % 40), 'a')));
            break;
        case 2:
            add(std::make_unique<TLineObj>());
            break;
        case 3:
            add(std::make_unique<TTableObj>());
            break;
        case 4:
            add(std::make_unique<TCellObj>());
            break;
        default:
            add(std::make_unique<TPageObj>());
            break;
        }
    };
    // Each object becomes a span from its first byte to one past its last. Once sorted by start,
    // comparing neighbours is enough to rule out an overlap between any two, and spans that just
    // touch are allowed.
    auto checkApart = [&] {
        std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
        for (const Block& b : blocks) {
            const auto at = reinterpret_cast<std::uintptr_t>(b.object);
            EXPECT_EQ(at % alignof(std::max_align_t), 0u);
            spans.emplace_back(at, at + b.size);
        }
        std::sort(spans.begin(), spans.end());
        for (std::size_t i = 1; i < spans.size(); ++i) {
            EXPECT_LE(spans[i - 1].second, spans[i].first);
        }
    };
    for (int i = 0; i < 20000; ++i) {
        make(i);
    }
    checkApart();
    // Every other object freed, then as many made again.
    std::vector<CodePtr> kept;
    std::vector<Block> keptBlocks;
    // Even indices are kept, and index i was made by make(i), so the survivors are the classes of
    // cases 0, 2 and 4, while those of 1, 3 and 5 are about to be freed.
    for (std::size_t i = 0; i < alive.size(); i += 2) {
        kept.push_back(std::move(alive[i]));
        keptBlocks.push_back(blocks[i]);
    }
    // The freeing happens here: the assignment destroys what is left in the old vector, which is
    // the objects at odd indices. The matching block records must go too, or checkApart would
    // count freed memory as occupied.
    alive = std::move(kept);
    blocks = std::move(keptBlocks);
    for (int i = 0; i < 10000; ++i) {
        // Multiplying by 7 leaves the remainder by 6 unchanged, so all six classes still take
        // turns, while the string lengths jump: i = 1 makes 7 characters, i = 7 makes 49 % 40 = 9.
        make(i * 7);
    }
    checkApart();
    // No object was written over by another.
    for (const Block& b : blocks) {
        // The description was taken when the object was made, so a later object written across
        // this one's fields would show up as a different text.
        EXPECT_EQ(b.object->GetDescription(), b.description);
    }
}

TEST(Codes, TextSearch) {
    TCodeStrObj s(0, "HANSEN");
    EXPECT_TRUE(s.HasText("hansen", false));
    EXPECT_FALSE(s.HasText("hansen", true));
    // An empty search text counts as not found, unlike std::string::find, which would report a
    // match at 0.
    EXPECT_FALSE(s.HasText("", false));
    EXPECT_FALSE(TCodeStrObj(0, "").HasText("a", false));
    // Ignoring case has to cover letters outside ASCII as well, here Æ against æ.
    EXPECT_TRUE(TCodeStrObj(0, "Ærø").HasText("ærø", false));
}

TEST(Codes, Descriptions) {
    struct Case {
        std::unique_ptr<TCodeBaseObj> code;
        std::string text;
    };
    // The cases are pushed one by one because they own their codes through unique_ptr, and the
    // elements of an initializer list cannot be moved out.
    std::vector<Case> cases;
    cases.push_back({std::make_unique<TCodeSingObj>(HRT), "<HRT>"});
    // A number without a name still gets a description: this class falls back on Unknown, the
    // integer class below on its own name together with the value.
    cases.push_back({std::make_unique<TCodeSingObj>(40), "<Unknown>"});
    cases.push_back({std::make_unique<TCodeIntegerObj>(FONTSIZE, 12), "<FONTSIZE:12>"});
    cases.push_back({std::make_unique<TCodeIntegerObj>(9, 3), "<IntegerObj:3>"});
    // Doubles are written with a decimal comma and three decimals, right-aligned in ten
    // characters: 2.5 becomes five blanks and "2,500".
    cases.push_back({std::make_unique<TCodeDoubleObj>(LMARGIN, 2.5), "<LMARGIN:     2,500>"});
    cases.push_back({std::make_unique<TCodeBooleanObj>(BOLD, true), "<BOLD:true>"});
    cases.push_back({std::make_unique<TCodeLongIntObj>(FONTCOLOR, 255), "<FONTCOLOR:255>"});
    cases.push_back({std::make_unique<TCodeTxtObj>(FONTNAME, "Arial"), "<FONTNAME:Arial>"});
    cases.push_back({std::make_unique<TCodeStrObj>(0, "Sum "), "\"Sum \""});
    cases.push_back({std::make_unique<TCodeWrapObj>("a_b"), "<WRAP:\"a_b\">"});
    for (const auto& c : cases) {
        EXPECT_EQ(c.code->GetDescription(), c.text);
    }
}

TEST(Lines, InsertingAndDeletingCodes) {
    auto make = [](int n) {
        auto l = std::make_unique<TLineObj>();
        for (int i = 0; i < n; ++i) {
            // Each code's value is its starting index, so the values read later tell where every
            // code ended up.
            l->AddCode(std::make_unique<TCodeIntegerObj>(FONTSIZE, i));
        }
        return l;
    };
    auto valueAt = [](const TLineObj& l, int i) {
        // The cast is unchecked and holds only because these lines contain nothing but integer
        // codes.
        return static_cast<const TCodeIntegerObj*>(l.Code(i))->Value;
    };
    auto five = make(5);
    // The last argument chooses the side: false puts the new code after index 2, so it lands at 3;
    // true, as below, puts it before and it lands at 2.
    five->InsertCode(2, std::make_unique<TCodeIntegerObj>(FONTSIZE, 99), false);
    EXPECT_EQ(valueAt(*five, 3), 99);
    auto before = make(5);
    before->InsertCode(2, std::make_unique<TCodeIntegerObj>(FONTSIZE, 99), true);
    EXPECT_EQ(valueAt(*before, 2), 99);
    auto two = make(2);
    // Index 2 is already one past the end of a two-code line; the code is then appended at 2 and
    // leaves no gap.
    two->InsertCode(2, std::make_unique<TCodeIntegerObj>(FONTSIZE, 99), false);
    EXPECT_EQ(valueAt(*two, 2), 99);

    auto abc = make(3);
    auto targetPtr = make(2);
    TLineObj& target = *targetPtr;
    // The clones 0, 1, 2 go before the target's own 0, 1 in their original order, giving 0, 1, 2,
    // 0, 1.
    target.InsertClones(abc->Codes, 0, true);
    ASSERT_EQ(target.CodeCount(), 5);
    EXPECT_EQ(valueAt(target, 0), 0);
    EXPECT_EQ(valueAt(target, 1), 1);
    EXPECT_EQ(valueAt(target, 2), 2);
    EXPECT_EQ(valueAt(target, 3), 0);

    // The result is true when the index lies beyond the end and nothing was removed, and false
    // when a code was deleted: with five codes, 5 is outside and 0 is not.
    EXPECT_TRUE(target.DeleteCodeBeyondEnd(5));
    EXPECT_EQ(target.CodeCount(), 5);
    EXPECT_FALSE(target.DeleteCodeBeyondEnd(0));
    EXPECT_EQ(target.CodeCount(), 4);
}

TEST(Lines, PagesAndClones) {
    TPageObj page;
    EXPECT_EQ(page.LineCount(), 1);
    EXPECT_EQ(page.Copy()->LineCount(), 1);
    TPageObj empty;
    empty.Lines.clear();
    EXPECT_TRUE(empty.DeleteLineBeyondEnd(0));

    auto line = std::make_unique<TLineObj>();
    line->AddCode(std::make_unique<TCodeStrObj>(0, "tekst"));
    // This list is separate from Codes, so the clone must copy both: it reports one code, and the
    // wrap mark at index 0 here.
    line->SpecObjList.push_back(std::make_unique<TCodeWrap0Obj>());
    auto clone = line->CloneLine();
    // The original is destroyed before the checks, so a clone that shared its codes would be
    // caught.
    line.reset();
    EXPECT_EQ(clone->CodeCount(), 1);
    EXPECT_EQ(clone->Wrap0Index(), 0);
    EXPECT_TRUE(clone->HasText("TEKST", false));
}

TEST(TabStops, SortedWithLaterEqualStopsFirst) {
    TCodeTabObj tab;
    tab.AddStop(1, 5.0);
    tab.AddStop(2, 2.0);
    tab.AddStop(3, 5.0);
    ASSERT_EQ(tab.StopCount(), 3);
    EXPECT_EQ(tab.Stops[0].Pos, 2.0);
    EXPECT_EQ(tab.Stops[1].Id, 3);
    EXPECT_EQ(tab.Stops[2].Id, 1);
    // The position goes in as the place to search from and comes back as the stop found: from 3.0
    // the 2.0 stop is passed over and index 1 at 5.0 is returned. Past the last stop, or with no
    // stops, the result is false.
    int index = -1;
    double pos = 3.0;
    std::uint8_t align = 0;
    EXPECT_TRUE(tab.FindStop(index, pos, align));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(pos, 5.0);
    pos = 6.0;
    EXPECT_FALSE(tab.FindStop(index, pos, align));
    TCodeTabObj none;
    pos = 0;
    EXPECT_FALSE(none.FindStop(index, pos, align));
}

TEST(Settings, DefaultsAndCodes) {
    ScopedEngineContext context;
    TSettingsRec s = InitSettings();
    EXPECT_EQ(s.LineSpace, 1.0);
    EXPECT_EQ(s.FontName, "Times New Roman");
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_EQ(s.Orient, TPrinterOrientation::poLandscape);
    TSettingsObj obj(s);
    EXPECT_TRUE(obj.DiffCodes(s, false, false).empty());
    EXPECT_EQ(obj.AllCodes(true).size(), 7u);
    EXPECT_EQ(obj.AllCodes(false).size(), 15u);
    // Only the orientation differs from the record compared against, so the difference must be a
    // single code, not the whole set.
    TSettingsRec other = s;
    other.Orient = TPrinterOrientation::poPortrait;
    TSettingsObj portrait(other);
    CodeList diff = portrait.DiffCodes(s, false, false);
    ASSERT_EQ(diff.size(), 1u);
    EXPECT_EQ(diff[0]->GetDescription(), "<PORTRAIT:true>");
}

TEST(Settings, AreaCloneKeepsContentButNotTable) {
    ScopedEngineContext context;
    THeaderObj h;
    h.Settings.FontSize = 9;
    h.Page->Line(0)->AddCode(std::make_unique<TCodeStrObj>(0, "x"));
    h.Tab->AddStop(1, 2.0);
    // The table is given cells so that the clone's count of 0 shows they were left behind.
    h.Table->Cell(2);
    auto c = h.CloneArea();
    EXPECT_EQ(c->Settings.FontSize, 9);
    EXPECT_EQ(c->Page->Line(0)->CodeCount(), 1);
    EXPECT_EQ(c->Tab->StopCount(), 1);
    EXPECT_EQ(c->Table->CellCount(), 0);
    std::ostringstream dump;
    TDocuPageObj page;
    page.WriteDocDump(dump, 0);
    std::string s = dump.str();
    auto header = s.find("**** HEADER ****");
    auto body = s.find("**** BEGIN BODY ****");
    auto footer = s.find("**** FOOTER ****");
    auto horz = s.find("Count      =0");
    EXPECT_TRUE(header < body && body < footer && footer < horz) << s;
}

} // namespace
} // namespace kursvang::print::testing

namespace kursvang::print::testing {
namespace {

std::vector<std::uint8_t> Bytes(const TCodeBaseObj& obj) {
    RecordWriter out;
    obj.Save(out);
    return out.bytes;
}

TEST(Records, ValueCodesStoreTheirFieldsAfterTheClassIdentifier) {
    using B = std::vector<std::uint8_t>;
    // Every record opens with the class identifier, low byte first: 0xDA, 0x07 is 0x07DA. The code
    // number after it counts within its class, which is why FONTSIZE, LMARGIN and BOLD below can
    // all be 1.
    EXPECT_EQ(Bytes(TCodeSingObj(TAB)), (B{0xDA, 0x07, 4}));
    EXPECT_EQ(Bytes(TCodeIntegerObj(FONTSIZE, 12)), (B{0xE4, 0x07, 1, 12, 0, 0, 0}));
    EXPECT_EQ(Bytes(TCodeLongIntObj(FONTCOLOR, 0x0000FF)), (B{0xEE, 0x07, 1, 0xFF, 0, 0, 0}));
    EXPECT_EQ(Bytes(TCodeDoubleObj(LMARGIN, 2.5)), (B{0xF8, 0x07, 1, 0, 0, 0, 0, 0, 0, 4, 0x40}));
    EXPECT_EQ(Bytes(TCodeBooleanObj(BOLD, true)), (B{0x02, 0x08, 1, 1}));
    // The text itself is not part of the record: a string code leaves just its identifier, and the
    // text code below adds only its code number.
    EXPECT_EQ(Bytes(TCodeStrObj(0, "tekst")), (B{0x0C, 0x08}));
    EXPECT_EQ(Bytes(TCodeTxtObj(USERCODE2, "x")), (B{0x16, 0x08, 3}));
    TCodeWrapObj wrap("a_b");
    wrap.SetPartWidth(0, 1.0);
    // The width 1.0 takes four bytes, 00 00 80 3F, as a single-precision float, whereas the margin
    // above is stored as an eight-byte double.
    EXPECT_EQ(Bytes(wrap), (B{0x20, 0x08, '_', 2, 0, 0, 0x80, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(Records, CellAndTableRecordsHaveTheirFixedSizes) {
    TCellObj cell;
    auto b = Bytes(cell);
    // The size is asserted, not merely expected, because the indexed reads below would run past a
    // shorter record. Their leading 2 skips the class identifier.
    ASSERT_EQ(b.size(), 2u + 85u);
    EXPECT_EQ(b[2 + 35], 1);    // TopLinW
    EXPECT_EQ(b[2 + 43], 1);    // LeftLinW
    EXPECT_EQ(b[2 + 71], 0xFF); // ShadeColor white
    EXPECT_EQ(b[2 + 79], 1);    // CellClipOn
    EXPECT_EQ(b[2 + 82], '.');  // FillChar
    TTableObj table;
    table.Cell(1);
    // Asking for cell 1 leaves the table with two cells, and each is stored as a full cell record
    // of 87 bytes, identifier included.
    EXPECT_EQ(Bytes(table).size(), 2u + 16u + 53u + 2u + 2u * 87u);
    TCellLineObj lines;
    EXPECT_EQ(Bytes(lines).size(), 2u + 11u);
}

TEST(Records, LinesAndPagesStoreTheirLists) {
    TPageObj page;
    page.Line(0)->AddCode(std::make_unique<TCodeSingObj>(CR));
    auto b = Bytes(page);
    // id, height, line count, then the line: id, 46-byte record, codes, flag, attached list.
    ASSERT_EQ(b.size(), 2u + 8u + 2u + (2u + 46u + 2u + 3u + 1u + 2u));
    // The line's record starts at 12, after 2 bytes of identifier, 8 of height and 2 of line
    // count; its identifier 0x082A is again low byte first.
    EXPECT_EQ(b[12], 0x2A); // 2090
    EXPECT_EQ(b[13], 0x08);
}

TEST(Records, SettingsStoreTheFontFaceAsAShortString) {
    ScopedEngineContext context;
    TSettingsObj s;
    auto b = Bytes(s);
    ASSERT_EQ(b.size(), 2u + 56u + 1u + 15u + 4u + 4u + 4u + 1u);
    // The length byte follows 2 + 56 fixed bytes, and the 15 characters fill 59 to 73 with no
    // terminator, so the record's size and the place of all later fields depend on the font name.
    EXPECT_EQ(b[58], 15);
    EXPECT_EQ(std::string(b.begin() + 59, b.begin() + 74), "Times New Roman");
    EXPECT_EQ(b.back(), 1); // landscape
}

} // namespace
} // namespace kursvang::print::testing
