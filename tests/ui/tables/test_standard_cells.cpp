// The shared cell sets, their percentage and date checks, and the remembered
// table position.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/tables/standard_cells.h"

#include <functional>
#include <gtest/gtest.h>
#include <sstream>

using namespace kursvang;

namespace {

// Pins down the shared cell definitions as text and then uses some of them in a small table.
// Fixture builds a window-less table holding both cell sets, and Dump writes one line per
// definition, with colours named by ColourName, for comparison with a golden text. The later tests
// commit typed percentages and dates, reading refusals from the scripted interface in Messages,
// and move the table through its memory port to check that a position is saved, restored and
// recognised.
std::string ColourName(const TColor& c) {
    if (!c.System) {
        std::ostringstream o;
        o << "rgb(" << int(c.R) << "," << int(c.G) << "," << int(c.B) << ")";
        return o.str();
    }
    static const char* const names[] = {"clWindow",      "clWindowText",   "clBtnFace",
                                        "clBtnText",     "clBtnShadow",    "clActiveCaption",
                                        "clCaptionText", "clActiveBorder", "clGrayText"};
    // The enum value is the index, so the names must stand in the order of the enum.
    return names[static_cast<int>(c.Sys)];
}

// Writes the definitions in the order they were added. The three arrays are indexed by enum values
// and must keep the enums' order.
std::string Dump(const TTableManager& tm) {
    static const char* const kinds[] = {"picture", "subspec", "check", "combo", "static"};
    static const char* const types[] = {"string", "long", "double", "bool", "date", "time"};
    static const char* const aligns[] = {"left", "centre", "right"};
    std::ostringstream o;
    for (const auto& d : tm.CellDefs()) {
        o << d->Name << ' ' << kinds[d->CellType()] << (d->ReadOnly() ? " ro " : " rw ")
          << aligns[d->Alignment] << ' ' << types[d->DataType];
        // Decimals are printed for doubles alone and the button position for subspec cells alone,
        // so other types do not show those values in the golden text.
        if (d->DataType == dtDouble)
            o << '/' << d->Decimals;
        if (!d->PictureMask().empty())
            o << " \"" << d->PictureMask() << '"';
        if (d->CellType() == csSubSpec)
            o << " dot" << int(d->ButtonPosition);
        // Words appear for what departs from the plain case: a cell with thousands points and no
        // handlers ends after its two colours, while CELL_K ends in "validate error".
        o << ' ' << ColourName(d->Color) << ' ' << ColourName(d->Font.Color)
          << (d->ThousandSeparator ? "" : " nosep") << (d->OnValidate ? " validate" : "")
          << (d->OnError ? " error" : "") << '\n';
    }
    return o.str();
}

// The port is declared before the manager that points to it, so it is destroyed after it. The font
// is set once both sets are in place, and the golden test checks that it reached every definition.
struct Fixture {
    TMemoryTablePort port;
    TTableManager tm;
    Fixture() {
        tm.SetOvcTable(&port);
        tm.SetColCount(4);
        AddStandardCellDefs(tm);
        AddCommonCellDefs(tm);
        SetTahomaFont(tm);
        tm.SetAllowRedraw(true);
    }
};

// Installs the scripted interface for one test and removes it at the end. The tests declare it
// before the Fixture, so the table is destroyed while the interface is still there.
struct Messages {
    ScriptedUserInterface ui;
    Messages() {
        MarkMainThread();
        SetUserInterface(&ui);
    }
    ~Messages() { SetUserInterface(nullptr); }
};

} // namespace

TEST(StandardCells, GoldenDumpOfBothSets) {
    Fixture f;
    // One line per definition, in the order of creation: name, kind, ro or rw, alignment, type
    // with decimals, picture, button position, background and text colour, then the flags. A
    // definition that is added, moved or changed on purpose must be changed here too.
    const std::string expected = R"(STD_CELL_A static ro left string clActiveCaption clCaptionText
STD_CELL_B picture rw right double/0 "#########" clWindow clWindowText
STD_CELL_C picture rw right double/0 "iiiiiiiii" clWindow clWindowText
STD_CELL_D static ro left string clBtnFace clBtnText
STD_CELL_E static ro right string clBtnFace clBtnText
STD_CELL_F picture ro right double/0 clBtnFace clBtnText
STD_CELL_G subspec ro left double/0 dot1 clBtnFace clBtnText
STD_CELL_H subspec ro right double/0 dot1 clBtnFace clBtnText
STD_CELL_I static ro left string clBtnShadow clBtnText
STD_CELL_J static ro right string clBtnShadow clBtnText
STD_CELL_K picture ro right double/0 clBtnShadow clBtnText
STD_CELL_L static ro left string clBtnFace clActiveCaption
STD_CELL_M static ro left string clBtnShadow clCaptionText
STD_CELL_N picture ro right double/0 clBtnShadow clCaptionText
CELL_A static ro left string clBtnShadow clCaptionText
CELL_B static ro right string clBtnShadow clCaptionText
CELL_C check ro centre bool clBtnFace clBtnText
CELL_D static ro centre string rgb(0,255,255) clBtnText
CELL_D1 static ro right string rgb(0,255,255) clBtnText
CELL_D2 static ro left string rgb(0,255,255) clBtnText
CELL_E picture ro right long clBtnFace clBtnText nosep
CELL_T subspec ro right string dot0 clBtnFace clBtnText nosep
CELL_H picture ro left long clBtnFace clBtnText nosep
CELL_G picture ro right string clBtnFace clBtnText nosep
CELL_F picture ro left string clBtnFace clBtnText nosep
CELL_F2 picture ro right string clBtnFace clBtnText nosep
CELL_Y picture ro right string clBtnShadow clBtnText nosep
CELL_Z picture ro left string clBtnShadow clBtnText nosep
CELL_YY static ro right string clActiveBorder clBtnText nosep
CELL_ZZ static ro left string clActiveBorder clBtnText nosep
CELL_ZZZ static ro centre string clActiveBorder clBtnText nosep
CELL_L picture rw left date "dd/mm/yyyy" clWindow clWindowText validate
CELL_M picture rw right double/0 "iii,iii,iii,iii" clWindow clWindowText
CELL_N picture rw right double/2 "iii,iii,iii,iii.ii" clWindow clWindowText
CELL_I picture rw left string "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX" clWindow clWindowText
CELL_K picture rw right double/2 "999.99" clWindow clWindowText validate error
CELL_K2 picture rw right double/2 "999.99" clWindow clWindowText validate error
CELL_Q picture rw right double/2 "99,999,999.99" clWindow clWindowText
CELL_V picture rw right double/2 "9,999.99" clWindow clWindowText
CELL_O picture rw right double/3 "999.999" clWindow clWindowText
CELL_R picture rw right double/4 "99,999,999.9999" clWindow clWindowText
CELL_U picture rw right double/5 "99,999,999.99999" clWindow clWindowText
CELL_S picture rw right double/2 "999,999,999,999.99" clWindow clWindowText
CELL_P picture rw right double/0 "99,999,999" clWindow clWindowText
CELL_J picture rw left string "AAA" clWindow clWindowText
CELL_X static ro left string rgb(170,170,170) clBtnText
)";
    EXPECT_EQ(Dump(f.tm), expected);
    EXPECT_EQ(f.tm.CellDefs().size(), 14u + 32u);
    // Dump leaves out the font family and the lower range limit, so these are checked separately.
    for (const auto& d : f.tm.CellDefs())
        EXPECT_EQ(d->Font.Family, kTableFontFamily);
    EXPECT_EQ(f.tm.FindCellDef("STD_CELL_C").RangeLo, "0");
}

TEST(StandardCells, LinesWithAnUnknownCellName) {
    Fixture f;
    // One unknown name is enough to refuse the whole line definition, even after a known one.
    EXPECT_THROW(f.tm.AddLineDef("X", -1, {"CELL_A", "CELL_QQ"}), ETableManager);
}

TEST(StandardCells, PercentageCells) {
    Messages m;
    Fixture f;
    f.tm.AddLineDef("P", -1, {"CELL_K"});
    double pct = 50;
    f.tm.AddLine("P", {Bind(pct)});
    struct Case {
        const char* text;
        bool stored;
        double after;
    };
    // A refused text leaves the value typed before it.
    const Case cases[] = {{"100", true, 100}, {"100,01", false, 100}, {"-1", false, 100},
                          {"", false, 100},   {"0", true, 0},         {"12,5", true, 12.5}};
    for (const auto& c : cases) {
        m.ui.shown.clear();
        EXPECT_EQ(f.tm.CommitText(0, 0, c.text) == TEditOutcome::Stored, c.stored) << c.text;
        EXPECT_EQ(pct, c.after) << c.text;
        if (c.stored) {
            EXPECT_TRUE(m.ui.shown.empty()) << c.text;
        } else {
            // Stops the test when no message came, since the next lines read the first one.
            ASSERT_EQ(m.ui.shown.size(), 1u) << c.text;
            EXPECT_EQ(m.ui.shown[0].text, kPercentMessage);
            EXPECT_EQ(m.ui.shown[0].type, MsgDlgType::Error);
        }
    }
}

TEST(StandardCells, DateCellRefusesATextThatIsNoDate) {
    Messages m;
    Fixture f;
    f.tm.AddLineDef("D", -1, {"CELL_L"});
    double date = EncodeDate(2016, 12, 13);
    f.tm.AddLine("D", {Bind(date)});
    // The picture is "dd/mm/yyyy", but its slashes come out as dashes.
    EXPECT_EQ(f.tm.GetCellText(f.tm.GetCell(0, 0)), "13-12-2016");
    EXPECT_EQ(f.tm.CommitText(0, 0, "32-12-2016"), TEditOutcome::Refused);
    ASSERT_EQ(m.ui.shown.size(), 1u);
    EXPECT_EQ(m.ui.shown[0].text, kInvalidDateMessage);
    EXPECT_EQ(date, EncodeDate(2016, 12, 13)) << "the bound date keeps its value";
    // Slash, point and dash are all accepted, and the day comes first: each text is 1 February
    // 2017. From the second round on the date already has that value, so a text that stored
    // nothing would show in the outcome alone.
    for (const char* typed : {"01/02/2017", "01.02.2017", "01-02-2017"}) {
        EXPECT_EQ(f.tm.CommitText(0, 0, typed), TEditOutcome::Stored) << typed;
        EXPECT_EQ(date, EncodeDate(2017, 2, 1)) << typed;
    }
}

TEST(StandardCells, RestoreTablePos) {
    Fixture f;
    f.tm.AddLineDef("S", -1, {"STD_CELL_A"});
    f.tm.AddLineDef("SHORT", -1, {"STD_CELL_A"});
    for (int i = 0; i < 12; ++i)
        f.tm.AddLine("S", {Text("r" + std::to_string(i))});
    auto posObj = MakeBusinessObj<THuskTabObj>(nullptr);
    THuskTabObj& pos = *posObj;
    pos.TopRow = 3;
    pos.LeftCol = 2;
    // Twelve lines have the rows 0 to 11, so 40 must come down to 11.
    pos.FocusRow = 40;
    pos.FocusCol = 2;
    // The table starts out scrolled, so the 0 expected below shows that restoring moves it back,
    // whatever LeftCol remembers.
    f.port.Left = 2;
    RestoreTablePos(f.tm, true, pos);
    EXPECT_EQ(f.port.Row, 11);
    EXPECT_EQ(pos.FocusRow, 11) << "the lowered row is written back";
    EXPECT_EQ(f.port.Col, 2);
    EXPECT_EQ(f.port.Top, 3);
    EXPECT_EQ(f.port.Left, 0) << "always scrolled to the first column";
    // Updates and redrawing must both be on again when the call returns.
    EXPECT_TRUE(f.port.Updates);
    EXPECT_TRUE(f.tm.AllowRedraw());

    // A column from a damaged file beyond the row's cells is lowered as the row is.
    pos.FocusRow = 5;
    pos.FocusCol = 9;
    RestoreTablePos(f.tm, true, pos);
    EXPECT_EQ(f.port.Row, 5);
    // Four columns have the indexes 0 to 3, so 9 becomes 3.
    EXPECT_EQ(f.port.Col, 3);
    EXPECT_EQ(pos.FocusCol, 3);

    // Without remembering, the stored 5 and 3 are passed over and the table goes to row 1, column
    // 0.
    RestoreTablePos(f.tm, false, pos);
    EXPECT_EQ(f.port.Row, 1);
    EXPECT_EQ(f.port.Col, 0);

    f.port.Top = 4;
    f.port.Left = 1;
    // The active cell comes from the arguments, the scroll position from the port. The port's own
    // cell is still row 1, column 0, so the 7 and 2 found afterwards can't come from there.
    SaveTablePos(f.tm, 7, 2, pos);
    EXPECT_EQ(pos.TopRow, 4);
    EXPECT_EQ(pos.LeftCol, 1);
    EXPECT_EQ(pos.FocusRow, 7);
    EXPECT_EQ(pos.FocusCol, 2);
}

// A table standing where RestoreTablePos puts it is known to stand there; any difference (the top row, the
// active cell, a scrolled column, a remembered cell that must be lowered first) is not.
TEST(StandardCells, TablePosShownOnlyWhereRestoringPutsTheTable) {
    Fixture f;
    f.tm.AddLineDef("S", -1, {"STD_CELL_A"});
    for (int i = 0; i < 12; ++i)
        f.tm.AddLine("S", {Text("r" + std::to_string(i))});
    auto posObj = MakeBusinessObj<THuskTabObj>(nullptr);
    THuskTabObj& pos = *posObj;
    struct Case {
        const char* change;
        bool withoutRemembering; // whether it counts when no position is remembered
        std::function<void(Fixture&, THuskTabObj&)> apply;
    };
    // Without remembering, the top row and the remembered cell play no part, so changing them
    // leaves the table counted as in place. The active cell and the first column count either way.
    const std::vector<Case> cases = {
        {"another top row", false, [](Fixture& f, THuskTabObj&) { ++f.port.Top; }},
        {"another active row", true, [](Fixture& f, THuskTabObj&) { ++f.port.Row; }},
        {"another active column", true, [](Fixture& f, THuskTabObj&) { ++f.port.Col; }},
        {"a scrolled column", true, [](Fixture& f, THuskTabObj&) { f.port.Left = 1; }},
        {"a remembered row beyond the lines", false, [](Fixture&, THuskTabObj& p) { p.FocusRow = 40; }},
        {"a remembered column beyond the cells", false, [](Fixture&, THuskTabObj& p) { p.FocusCol = 9; }},
    };
    for (const bool remember : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.change) + (remember ? ", remembered" : ""));
            // The position is set and restored anew for each case, which undoes the change made by
            // the case before. Row 5 and column 0 leave room for the changes that add one.
            pos.TopRow = 3;
            pos.FocusRow = 5;
            pos.FocusCol = 0;
            RestoreTablePos(f.tm, remember, pos);
            EXPECT_TRUE(TablePosShown(f.tm, remember, pos));
            c.apply(f, pos);
            // With remembering, each of the six changes must be noticed. Without it the flag
            // decides: another top row gives !(false || false), so the table still counts as
            // shown, while another active row gives !(false || true), so it does not.
            EXPECT_EQ(TablePosShown(f.tm, remember, pos), !(remember || c.withoutRemembering));
        }
    }
}
