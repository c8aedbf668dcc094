// The table manager without a window: definitions, lines, layout, folding,
// clicks, editing rules and the texts of its errors.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/ui/tables/cell_number.h"
#include "kursvang/ui/tables/picture_mask.h"
#include "kursvang/ui/tables/table_data.h"
#include "kursvang/ui/tables/table_manager.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kursvang;

namespace {

// Lets only ETableManager through as a text; an exception of another type leaves the helper and
// reaches the test framework. A call that throws nothing gives "(no error)", so a missing error
// shows up as a readable mismatch of strings.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ETableManager& e) {
        return e.what();
    }
    return "(no error)";
}

// A manager linked to a window-less grid, with definitions A (static text),
// N (a number with 2 decimals) and S (a dot-button cell).
struct Table {
    // Declared before the manager and so destroyed after it: the manager holds a pointer to this
    // port.
    TMemoryTablePort port;
    TTableManager tm;
    // The order matters. The port is linked first, since SetAllowRedraw(true) throws without a
    // grid, and the column count is set before the line definition is added, since SetColCount
    // discards line definitions.
    explicit Table(int cols = 4) {
        tm.SetOvcTable(&port);
        tm.SetColCount(cols);
        auto a = std::make_unique<TCellDef>("A");
        a->SetCellType(csStatic);
        tm.AddCellDef(std::move(a));
        auto n = std::make_unique<TCellDef>("N");
        n->DataType = dtDouble;
        tm.AddCellDef(std::move(n));
        auto s = std::make_unique<TCellDef>("S");
        s->SetCellType(csSubSpec);
        tm.AddCellDef(std::move(s));
        tm.AddLineDef("L", -1, {"A"});
        tm.SetAllowRedraw(true);
    }
    // Lines of the given levels, all of definition L.
    void Levels(const std::vector<int>& levels) {
        // Just the first cell gets a text; the other columns are left without a value. The parents
        // follow from the order of the levels.
        for (int lv : levels)
            tm.AddLine("L", {Text("x")}, lv);
    }
    // One flag for each line in row order, so a whole folding state can be compared with one
    // vector.
    std::vector<bool> Hidden() const {
        std::vector<bool> h;
        for (int r = 0; r < tm.LineCount(); ++r)
            h.push_back(tm.Line(r).Hidden);
        return h;
    }
};

// A measurer that gives 13 px per started 50 px of text width at 5 px a character.
struct FakeMeasurer : TTextMeasurer {
    // The widths the layout asked about, in the order of the calls, which lets a test check how
    // much room was left for the text.
    std::vector<int> widths;
    int TextHeight(const std::string& text, const TCellFont&, int width, TCellAlignment, bool) override {
        widths.push_back(width);
        const int textWidth = static_cast<int>(text.size()) * 5;
        // Rounds the division up in whole numbers: 100 px of text in 69 px gives (100 + 68) / 69 =
        // 2 lines. A text without characters still counts as one line, and width must not be 0, as
        // it is the divisor.
        const int lines = std::max(1, (textWidth + width - 1) / width);
        return 13 * lines;
    }
};

} // namespace

// Adding compares names without regard to case, so "a" collides with "A", while the look-ups are
// exact: "n" does not find "N", nor "l" the definition "L".
TEST(TableDefinitions, NamesAndLookUps) {
    Table t;
    auto dup = std::make_unique<TCellDef>("a");
    EXPECT_EQ(ErrorOf([&] { t.tm.AddCellDef(std::move(dup)); }),
              "Der eksisterer allerede en celledefinition med navnet \"a\"");
    EXPECT_EQ(ErrorOf([&] { t.tm.FindCellDef("n"); }), "Der findes ikke en TCellDef med navn \"n\"");
    EXPECT_EQ(ErrorOf([&] { t.tm.FindLineDef("l"); }), "Der findes ikke en TLineDef med navn \"l\"");
    // "A" exists and "Q" does not. The whole definition must fail then, leaving just the fixture's
    // "L" in the count below.
    EXPECT_EQ(ErrorOf([&] {
                  t.tm.AddLineDef("X", 20, {"A", "Q"});
              }),
              "Der findes ikke en TCellDef med navn \"Q\"");
    EXPECT_EQ(t.tm.LineDefCount(), 1) << "a failing definition is not added";
    // Spaces around a name are trimmed when the definition is made, so they can't produce two
    // names that look alike.
    EXPECT_EQ(TCellDef("  B ").Name, "B");

    // One name on four columns repeats; -1 is the default line height.
    const TLineDef& l = t.tm.FindLineDef("L");
    ASSERT_EQ(l.CellDefs.size(), 4u);
    for (TCellDef* d : l.CellDefs)
        EXPECT_EQ(d, &t.tm.FindCellDef("A"));
    EXPECT_EQ(l.Height, 19);
    // The last name given fills the columns that remain, so "A", "N" over four columns becomes A,
    // N, N, N and column 3 is N.
    const TLineDef& m = t.tm.AddLineDef("M", 25, {"A", "N"});
    EXPECT_EQ(m.CellDefs[3], &t.tm.FindCellDef("N"));
    // Replacing keeps the name and its place in the count: L and M are still two definitions, and
    // a look-up by name gives the new height.
    t.tm.ReplaceLineDef("M", 30, {"N"});
    EXPECT_EQ(t.tm.FindLineDef("M").Height, 30);
    EXPECT_EQ(t.tm.LineDefCount(), 2);
}

// The read-only state is tied to the cell type. Lifting it throws while the type is csStatic, and
// the same call succeeds once the type is csPicture, so a caller has to set the type first.
TEST(TableDefinitions, StaticAndDotCellsStayReadOnly) {
    TCellDef d("X");
    d.SetCellType(csStatic);
    EXPECT_TRUE(d.ReadOnly());
    EXPECT_EQ(ErrorOf([&] { d.SetReadOnly(false); }),
              "Celler af typen csSubSpec eller csStatic kan kun være read-only");
    d.SetCellType(csPicture);
    d.SetReadOnly(false);
    EXPECT_FALSE(d.ReadOnly());
}

TEST(TableLines, ValuesHelpContextsAndParents) {
    Table t;
    double value = 1.5;
    t.tm.AddLineDef("V", -1, {"A", "N"});
    // Five values for four columns: the surplus "extra" is dropped without an error. Of the two
    // help contexts the last one repeats, which gives 100, 200, 200, 200. Three cells are bound to
    // the same variable.
    TLine& l =
        t.tm.AddLine("V", {Text("a"), Bind(value), Bind(value), Bind(value), Text("extra")}, 0, {100, 200});
    EXPECT_EQ(l.Cell(0).HelpContext, 100);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(l.Cell(c).HelpContext, 200);
    // Too few values are allowed as well. The static cell takes a 64-bit integer and shows it as
    // text, the other cells stay without a value, and a line given no help contexts has 0 in its
    // cells.
    TLine& few = t.tm.AddLine("V", {std::int64_t{42}}, 1);
    EXPECT_EQ(t.tm.GetCellText(few.Cell(0)), "42");
    EXPECT_EQ(t.tm.GetCellText(few.Cell(1)), "") << "a cell without a value shows nothing";
    EXPECT_EQ(few.Cell(3).HelpContext, 0);
    EXPECT_EQ(few.Parent, &l);
    struct Row : TTableData {};
    Row row;
    few.SetData(&row);
    // The line hands back the very address it was given, so the object must outlive the reads. The
    // type must match the one used in SetData apart from const; asking for the base class gives
    // null although the conversion would be valid.
    EXPECT_EQ(few.DataAs<Row>(), &row);
    EXPECT_EQ(few.DataAs<const Row>(), &row);
    EXPECT_EQ(few.DataAs<TTableData>(), nullptr) << "read back as the type it was set with";
    EXPECT_FALSE(l.HasData());
    // The levels now run 0, 1, 2, 1. A parent is the nearest earlier line of a lower level, so the
    // last line passes over "deeper" and "few", which is at its own level, and ends at the first
    // line.
    TLine& deeper = t.tm.AddLine("V", {}, 2);
    TLine& sibling = t.tm.AddLine("V", {}, 1);
    EXPECT_EQ(deeper.Parent, &few);
    EXPECT_EQ(sibling.Parent, &l);

    // A static cell takes the integer above but refuses a floating-point number, and in the next
    // check a number cell refuses a text. The error names the column, counted from 0.
    EXPECT_EQ(ErrorOf([&] { t.tm.AddLine("V", {1.5}); }),
              "De angivne data i kolonne 0 er invalide for celletypen");
    EXPECT_EQ(ErrorOf([&] {
                  t.tm.AddLine("V", {Text("a"), Text("b")});
              }),
              "De angivne data i kolonne 1 er invalide for celletypen");
    // The four are l, few, deeper and sibling; both refused calls left the table as it was.
    EXPECT_EQ(t.tm.LineCount(), 4) << "a failing line is not added";

    // GetCell checks the row's own cells; FindCell answers none instead.
    t.tm.SetColCount(2);
    // The new column count has discarded the old "V" and the lines, so the name is free again and
    // the next line is row 0.
    t.tm.AddLineDef("V", -1, {"A"});
    t.tm.AddLine("V", {});
    // With one line of two cells, column 2 and row 1 are the first positions past the end.
    EXPECT_EQ(ErrorOf([&] { t.tm.GetCell(0, 2); }),
              "Ugyldige koordinater i kald til GetCell(). Række 0, Kolonne 2");
    EXPECT_EQ(ErrorOf([&] { t.tm.GetCell(1, 0); }),
              "Ugyldige koordinater i kald til GetCell(). Række 1, Kolonne 0");
    EXPECT_EQ(t.tm.FindCell(0, 2), nullptr);
    EXPECT_NE(t.tm.FindCell(0, 1), nullptr);
    t.tm.SetAllowRedraw(false);
    EXPECT_EQ(t.tm.FindCell(0, 1), nullptr) << "no cells while redrawing is off";
}

TEST(TableLines, ComboCellTakesTheLastMatchingEntry) {
    Table t;
    auto c = std::make_unique<TCellDef>("C");
    c->SetCellType(csComboBox);
    c->DataType = dtLongInt;
    c->DropDownValues = {{"Nul", 0}, {"To", 2}, {"Også to", 2}, {"Tre", 3}};
    t.tm.AddCellDef(std::move(c));
    t.tm.AddLineDef("C", -1, {"C"});
    std::int32_t v = 2;
    TLine& l = t.tm.AddLine("C", {Bind(v)});
    // The entries at index 1 and index 2 both stand for the value 2. The search keeps the later
    // match, so the cell shows "Også to", not "To".
    EXPECT_EQ(l.Cell(0).ItemIndex, 2);
    // The cell is made the active one before the choice is committed. The commit takes an index
    // into the list, and the value of that entry is what reaches the bound variable.
    t.port.SetActiveCell(0, 0);
    EXPECT_EQ(t.tm.CommitComboIndex(0, 0, 3), TEditOutcome::Stored);
    EXPECT_EQ(v, 3);
}

TEST(TableColumns, WidthsAndLayout) {
    Table t(5);
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(t.tm.ColProperty(c).Width, 50);
    // The last width given repeats for the columns after it, just as with cell names and help
    // contexts. Giving more widths than there are columns is an error, as the six for five below
    // show.
    t.tm.SetColWidths({100, 75});
    std::vector<int> w;
    for (int c = 0; c < 5; ++c)
        w.push_back(t.tm.ColProperty(c).Width);
    EXPECT_EQ(w, (std::vector<int>{100, 75, 75, 75, 75}));
    EXPECT_EQ(ErrorOf([&] {
                  t.tm.SetColWidths({1, 2, 3, 4, 5, 6});
              }),
              "Der er angivet for mange cellevidder i kald til \"SetColWidths\"");
    t.tm.SetColCount(3);
    EXPECT_EQ(t.tm.LineDefCount(), 0) << "a new column count discards the line definitions";
    EXPECT_EQ(t.tm.LineCount(), 0);

    // Client 501: fixed 100 and 75; two columns of weight 100 share 501 - 175 - 1 = 325,
    // 162.5 each, cut to 162. A hidden column keeps its width and takes no share.
    Table l(5);
    l.tm.SetColWidths({100, 75, 100, 100, 40});
    l.tm.SetColFixed(0);
    l.tm.SetColFixed(1);
    l.tm.SetColHidden(4, true);
    EXPECT_EQ(l.tm.ComputeColumnWidths(501), (std::vector<int>{100, 75, 162, 162, 40}));
    // A minimum widens its own column alone. Column 2 keeps its 162, so the visible columns now
    // add up to 100 + 75 + 162 + 200 = 537 and run past the client width of 501.
    l.tm.SetColMinWidth(3, 200);
    EXPECT_EQ(l.tm.ComputeColumnWidths(501), (std::vector<int>{100, 75, 162, 200, 40}));
    // The fixed columns alone need more than the client has: 100 - 175 - 1 = -76. The share is
    // raised to 1, so a stretching column never gets a zero or negative width.
    EXPECT_EQ(l.tm.ComputeColumnWidths(100)[2], 1) << "never below 1";
}

// A measurer that gives 5 px a character: a wrapping text needs its longest word.
struct WidthMeasurer : TTextMeasurer {
    // A constant height, so that just the widths matter in the test that uses this measurer.
    int TextHeight(const std::string&, const TCellFont&, int, TCellAlignment, bool) override { return 13; }
    int TextWidth(const std::string& text, const TCellFont&, bool wordWrap) override {
        if (!wordWrap)
            return static_cast<int>(text.size()) * 5;
        // run counts the characters since the last space and widest keeps the longest run: "Auto
        // kurs" gives 4 and so 20 px. Without wrapping the same text is 9 characters, 45 px.
        std::size_t widest = 0, run = 0;
        for (char c : text) {
            run = c == ' ' ? 0 : run + 1;
            widest = std::max(widest, run);
        }
        return static_cast<int>(widest) * 5;
    }
};

// Columns keep the widths they were given where their texts fit and grow to
// the longest text (a wrapping one to its longest word), with the margins,
// indents and buttons of its place; folded lines count, check boxes do not.
TEST(TableColumns, ColumnsGrowToTheirTexts) {
    Table t(4);
    auto check = std::make_unique<TCellDef>("C");
    check->SetCellType(csCheckBox);
    t.tm.AddCellDef(std::move(check));
    t.tm.AddLineDef("W", -1, {"A", "A", "C", "A"});
    t.tm.SetColWidths({50, 30, 20, 40});
    // Columns 0 to 2 are fixed; column 3 is left to stretch over the rest of the client width.
    for (int c = 0; c < 3; ++c)
        t.tm.SetColFixed(c);
    WidthMeasurer m;
    t.tm.SetTextMeasurer(&m);
    t.tm.FindCellDef("A").WordWrap = 0;
    //                        column 0          column 1      column 2 (check)  column 3 (stretching)
    t.tm.AddLine("W", {Text("DK0010244508"), Text("Auto kurs"), TLineValue{}, Text("Navn")}, 0);
    // Being one level deeper, this line makes the one before it a parent with a fold button, which
    // column 0 must find room for. CollapseAll then hides it, yet its long text still has to count
    // for column 3.
    t.tm.AddLine("W", {Text("2016"), Text("x"), TLineValue{}, Text(std::string(30, 'n'))}, 1);
    t.tm.CollapseAll();
    // The client width is set on the port directly, and the explicit AdjustLayout is what makes
    // the manager read it.
    t.port.Width = 300;
    t.tm.AdjustLayout();
    // Column 0, a parent line: 2 + 14 after the button, 2 after the text, the
    // grid line, and 12 characters of 5 px: 19 + 60 = 79.
    EXPECT_EQ(t.tm.ColProperty(0).ActualWidth, 79);
    EXPECT_EQ(t.tm.ColProperty(0).Width, 50) << "the designed width is kept";
    // Column 1 does not wrap: 9 characters, 45 + 5.
    EXPECT_EQ(t.tm.ColProperty(1).ActualWidth, 50);
    EXPECT_EQ(t.tm.ColProperty(2).ActualWidth, 20) << "a check box needs no text room";
    // Column 3 stretches over 300 - 79 - 50 - 20 - 1 = 150, and its folded
    // 30 characters need 155.
    EXPECT_EQ(t.tm.ColProperty(3).ActualWidth, 155);

    // A wrapping heading needs its longest word: "Auto" and "kurs", 20 + 5.
    t.tm.FindCellDef("A").WordWrap = 1;
    // New lines and a new layout start again from the designed widths. Column 0 therefore falls
    // back from 79 to 50 rather than keeping what the earlier texts needed.
    t.tm.ClearLines();
    t.tm.AddLine("W", {Text("2016"), Text("Auto kurs"), TLineValue{}, Text("Navn")}, 0);
    t.tm.AdjustLayout();
    EXPECT_EQ(t.tm.ColProperty(0).ActualWidth, 50) << "texts that fit leave the designed width";
    // The longest word needs 20 + 5 = 25 px, less than the designed 30, so the column stays at 30.
    EXPECT_EQ(t.tm.ColProperty(1).ActualWidth, 30);
}

TEST(TableColumns, HidingAColumnLeavesRedrawingOff) {
    Table t;
    ASSERT_TRUE(t.port.Updates);
    // Hiding a column switches the grid's updates off and leaves them off. The caller has to end
    // with SetAllowRedraw(true), once for however many columns it hides.
    t.tm.SetColHidden(1, true);
    EXPECT_FALSE(t.port.Updates);
    t.tm.SetAllowRedraw(true);
    EXPECT_TRUE(t.port.Updates);
}

TEST(TableLayout, RowHeightsFromTheMeasuredText) {
    Table t(2);
    // One width serves both columns, and fixing both keeps them at 100 whatever the client width
    // is, so the measured widths below can be worked out by hand.
    t.tm.SetColWidths({100});
    t.tm.SetColFixed(0);
    t.tm.SetColFixed(1);
    FakeMeasurer m;
    t.tm.SetTextMeasurer(&m);
    // A parent at level 1: its text starts 14 px after the button, which is
    // indented 12 px: column 0 is measured in 100 - 2 - 2 - (12 + 14) - 1 = 69 px.
    t.tm.AddLine("L", {Text(std::string(20, 'x'))}, 1); // 100 px of text: 2 lines
    t.tm.AddLine("L", {Text("y")}, 2);                  // a child, no button indent
    t.tm.AddLine("L", {Text(std::string(40, 'z'))}, 1); // the last line: no children
    t.tm.AdjustLayout();
    ASSERT_GE(m.widths.size(), 3u);
    EXPECT_EQ(m.widths[0], 69);
    // A line without a fold button loses just the margins and the grid line: 100 - 2 - 2 - 1 = 95
    // px.
    EXPECT_EQ(m.widths[1], 95);
    EXPECT_EQ(m.widths[2], 95);
    EXPECT_EQ(t.tm.Line(0).Height, 2 * 13 + 5);
    EXPECT_EQ(t.tm.Line(1).Height, 19) << "at least the line definition's height";
    EXPECT_EQ(t.tm.Line(2).Height, 3 * 13 + 5);

    t.tm.FindCellDef("A").WordWrap = 0;
    // Heights are worked out anew in each layout, so the first line shrinks from 31 back to 19
    // instead of keeping its tallest height.
    t.tm.AdjustLayout();
    EXPECT_EQ(t.tm.Line(0).Height, 19) << "a cell that does not wrap has the line's height";
}

TEST(TableFolding, ExpandCollapseToggle) {
    Table t;
    // rows: 0 header, 1 parent, 2 child, 3 grandchild, 4 child, 5 top, 6 child
    t.Levels({0, 0, 1, 2, 1, 0, 1});
    // Rows 0, 1 and 5 are at level 0 and stay in view; the rows below them in level are hidden,
    // the grandchild included.
    t.tm.CollapseAll();
    EXPECT_EQ(t.Hidden(), (std::vector<bool>{false, false, true, true, true, false, true}));
    const int before = t.port.RowsShownCount;
    // Unfolding shows rows 2 and 4. Row 3 stays hidden because its own parent, row 2, is still
    // folded.
    t.tm.ToggleLine(1);
    EXPECT_EQ(t.port.RowsShownCount, before + 1) << "one notification per fold";
    EXPECT_EQ(t.Hidden(), (std::vector<bool>{false, false, false, true, false, false, true}))
        << "only the direct children";
    // Row 3 is unfolded first, so that the collapse of row 1 has to hide something below its
    // direct children too.
    t.tm.ExpandLine(2, false);
    t.tm.ToggleLine(1);
    EXPECT_EQ(t.Hidden(), (std::vector<bool>{false, false, true, true, true, false, true}))
        << "collapsing hides every descendant";
    // With true the whole subtree opens, rows 2 to 4. Row 6 belongs to row 5 and is not touched.
    t.tm.ExpandLine(1, true);
    EXPECT_EQ(t.Hidden(), (std::vector<bool>{false, false, false, false, false, false, true}));
    t.tm.ToggleLine(6);
    EXPECT_FALSE(t.tm.Line(5).Hidden);
    EXPECT_TRUE(t.tm.Line(6).Hidden) << "the last line is left alone";
    // The end is exclusive: row 3 is the one descendant of row 2, and row 4 is the first line that
    // is not deeper.
    EXPECT_EQ(t.tm.ChildrenEnd(2), 4);
}

TEST(TableFolding, LayoutOnlyWhenTheClientWidthChanged) {
    Table t;
    t.Levels({0, 0, 1});
    // A first layout makes the manager know the present client width. Folding at that same width
    // must not lay out again, which would cost a measuring of the table for each fold.
    t.tm.AdjustLayout();
    const int layouts = t.port.LayoutCount;
    t.tm.CollapseAll();
    EXPECT_EQ(t.port.LayoutCount, layouts);
    // Changed without telling the manager; the next fold compares the widths and makes up for it
    // with one layout.
    t.port.Width = 480; // a scroll bar appeared
    t.tm.ToggleLine(1);
    EXPECT_EQ(t.port.LayoutCount, layouts + 1);
}

// Clicks: x, y from the cell's top left corner; the cell is 100 wide.
struct ClickCase {
    const char* what;
    int row, col, activeRow, activeCol, x, y;
    bool accepted;
};

TEST(TableClicks, AcceptanceByGeometry) {
    Table t(2);
    t.tm.AddLineDef("P", -1, {"A", "S"});
    t.tm.AddLine("P", {Text("h")}, 0); // row 0
    t.tm.AddLine("P", {Text("p")}, 1); // row 1: a parent at level 1, button at x 2 + 12 = 14..26
    t.tm.AddLine("P", {Text("c")}, 2); // row 2: no children
    t.tm.AddLine("P", {Text("l")}, 0); // row 3: the last line
    t.tm.FindCellDef("S").ButtonPosition = 0;
    // Edges count as inside. The expand box covers x 14 to 26 and y 2 to 14; the dot box covers 2
    // to 16 both ways. On an active line without children a click beside the box is accepted, but
    // the last line refuses the same click, and an inactive cell refuses it too.
    const ClickCase cases[] = {
        {"expand box, left top edge", 1, 0, 1, 0, 14, 2, true},
        {"expand box, right bottom edge", 1, 0, 1, 0, 26, 14, true},
        {"left of the box", 1, 0, 1, 0, 13, 5, false},
        {"right of the box", 1, 0, 1, 0, 27, 5, false},
        {"below the box", 1, 0, 1, 0, 20, 15, false},
        {"line without children", 2, 0, 2, 0, 60, 10, true},
        {"last line", 3, 0, 3, 0, 60, 10, false},
        {"inactive cell", 2, 0, 1, 0, 60, 10, false},
        {"dot box at the left", 2, 1, 2, 1, 2, 2, true},
        {"dot box at the left, far edge", 2, 1, 2, 1, 16, 16, true},
        {"beside the dot box", 2, 1, 2, 1, 17, 5, false},
        {"dot cell not active", 2, 1, 2, 0, 5, 5, false},
    };
    for (const auto& c : cases) {
        // Acceptance depends on which cell is active before the click, so the active cell is set
        // anew for each case.
        t.port.SetActiveCell(c.activeRow, c.activeCol);
        EXPECT_EQ(t.tm.AcceptsClick(c.row, c.col, c.x, c.y, 100), c.accepted) << c.what;
    }
    // A dot button at the right sits at 100 - 2 - 14 = 84.
    t.tm.FindCellDef("S").ButtonPosition = 1;
    t.port.SetActiveCell(2, 1);
    EXPECT_TRUE(t.tm.AcceptsClick(2, 1, 84, 5, 100));
    EXPECT_FALSE(t.tm.AcceptsClick(2, 1, 83, 5, 100));
    // Positions 0 and 1 are left and right. Another number throws instead of falling back on one
    // of them.
    t.tm.FindCellDef("S").ButtonPosition = 2;
    EXPECT_EQ(ErrorOf([&] { t.tm.AcceptsClick(2, 1, 84, 5, 100); }), "Der opstod en ukendt fejl");
    // Without indenting the button sits at the left margin.
    t.tm.AutoIndent = false;
    t.port.SetActiveCell(1, 0);
    // At level 1 the box began at x = 14; with AutoIndent off the 12 px of indent are gone and it
    // begins at 2.
    EXPECT_TRUE(t.tm.AcceptsClick(1, 0, 2, 2, 100));
}

TEST(TableCells, TextsOfTheDataTypes) {
    Table t(1);
    struct Case {
        TDataType type;
        int decimals;
        bool thousands;
        TCellValue value;
        const char* mask;
        const char* text;
    };
    // 1.005 and 2.675 lie just below the half in binary, yet the text rounds them up as written in
    // decimals. Halves go away from zero, so -1234.5 becomes -1.235, and a number that rounds to
    // zero loses its sign. Integers ignore Decimals. Date 0 shows the mask's separators without
    // digits.
    const Case cases[] = {
        {dtDouble, 2, true, 1234567.891, "", "1.234.567,89"},
        {dtDouble, 2, false, 1234567.891, "", "1234567,89"},
        {dtDouble, 2, true, 1.005, "", "1,01"},
        {dtDouble, 2, true, 2.675, "", "2,68"},
        {dtDouble, 2, true, -0.001, "", "0,00"},
        {dtDouble, 0, true, -1234.5, "", "-1.235"},
        {dtLongInt, 2, true, std::int32_t{-1234567}, "", "-1.234.567"},
        {dtBoolean, 2, true, true, "", "True"},
        {dtBoolean, 2, true, false, "", "False"},
        {dtDate, 2, true, 0.0, "dd/mm/yyyy", "  -  -"},
        {dtDate, 2, true, EncodeDate(2016, 12, 13), "dd/mm/yyyy", "13-12-2016"},
        {dtString, 2, true, std::string("æøå"), "", "æøå"},
    };
    t.tm.AddLineDef("T", -1, {"N"});
    for (const auto& c : cases) {
        TCellDef& d = t.tm.FindCellDef("N");
        d.DataType = c.type;
        d.SetPictureMask(c.mask);
        d.Decimals = c.decimals;
        d.ThousandSeparator = c.thousands;
        TCellValue stored = c.value;
        TLine& line =
            t.tm.AddLine("T", {std::visit(
                                  [](auto& v) -> TLineValue {
                                      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::monostate>)
                                          return {};
                                      else
                                          return Bind(v);
                                  },
                                  stored)});
        EXPECT_EQ(t.tm.GetCellText(line.Cell(0)), c.text) << c.text;
    }
}

TEST(TableCells, DefaultTextUntilTheUserTypes) {
    Table t(1);
    TCellDef& d = t.tm.FindCellDef("N");
    d.SetReadOnly(false);
    d.ShowDefaultText = true;
    d.DefaultText = "Beregnes";
    t.tm.AddLineDef("D", -1, {"N"});
    double v = 7;
    t.tm.AddLine("D", {Bind(v)});
    TCell& cell = t.tm.GetCell(0, 0);
    EXPECT_EQ(t.tm.GetCellText(cell), "Beregnes");
    // The third argument of CellExit tells whether the user changed something. CellChange by
    // itself does not count, as the editor also causes it when it puts the value in.
    t.tm.CellEnter(0, 0);
    t.tm.CellChange(0, 0); // the editor shows the value while editing
    t.tm.CellExit(0, 0, false);
    EXPECT_EQ(t.tm.GetCellText(cell), "Beregnes") << "entering and leaving keeps the default text";
    t.tm.CellEnter(0, 0);
    t.tm.CellChange(0, 0);
    t.tm.CellExit(0, 0, true);
    // v has been 7 throughout; what changed is that the cell now shows its value instead of the
    // default text.
    EXPECT_EQ(t.tm.GetCellText(cell), "7,00") << "typing replaces it for good";
}

TEST(TableCells, ValidationAndIgnoreInvalid) {
    Table t(1);
    TCellDef& d = t.tm.FindCellDef("N");
    d.SetReadOnly(false);
    std::vector<std::uint16_t> errors;
    // The handler refuses a text by setting code to something other than 0. That same code is then
    // passed to OnError.
    d.OnValidate = [](TTableManager&, TCell&, const std::string& text, std::uint16_t& code) {
        if (text == "13")
            code = 7;
    };
    d.OnError = [&](TTableManager&, TCell&, std::uint16_t code, const std::string&) {
        errors.push_back(code);
    };
    int done = 0;
    t.tm.OnDoneEdit = [&](TTableManager&, TCell&, int, int) { ++done; };
    t.tm.AddLineDef("D", -1, {"N"});
    double v = 1;
    t.tm.AddLine("D", {Bind(v)});
    TCell& cell = t.tm.GetCell(0, 0);

    // A refusal leaves the bound value at 1, marks the cell invalid and reports once. The next
    // good commit makes the cell valid again.
    EXPECT_EQ(t.tm.CommitText(0, 0, " 13 "), TEditOutcome::Refused) << "the handler sees the trimmed text";
    EXPECT_FALSE(cell.Valid);
    EXPECT_EQ(v, 1);
    EXPECT_EQ(errors, (std::vector<std::uint16_t>{7}));
    EXPECT_EQ(t.tm.CommitText(0, 0, "1.234,5"), TEditOutcome::Stored);
    EXPECT_TRUE(cell.Valid);
    EXPECT_EQ(v, 1234.5);
    // With this set, the handler's objection no longer stops the value from being stored, and
    // OnError is not called: the list of errors still has one entry.
    cell.IgnoreInvalid = true;
    EXPECT_EQ(t.tm.CommitText(0, 0, "13"), TEditOutcome::Stored);
    EXPECT_FALSE(cell.Valid) << "the failure stays recorded";
    EXPECT_EQ(v, 13);
    EXPECT_EQ(errors.size(), 1u);
    // IgnoreInvalid does not help here, because "abc" can't be read as a number and there is no
    // value to store.
    EXPECT_EQ(t.tm.CommitText(0, 0, "abc"), TEditOutcome::Refused);
    EXPECT_EQ(v, 13);
    // Two of the four commits were stored, and OnDoneEdit is called for those alone.
    EXPECT_EQ(done, 2);
}

TEST(TableCells, DisabledCellsAreReadOnlyInTheDisabledColours) {
    Table t(2);
    t.tm.FindCellDef("N").SetReadOnly(false);
    t.tm.AddLineDef("D", -1, {"N"});
    double v = 1;
    t.tm.AddLine("D", {Bind(v), Bind(v)});
    TCell& cell = t.tm.GetCell(0, 1);
    TCellAttributes a = t.tm.GetCellAttributes(0, 1);
    EXPECT_FALSE(a.ReadOnly);
    EXPECT_EQ(a.Background, clWindow);
    // Both cells share the definition N, so disabling one shows that the state belongs to the
    // cell. The neighbour at column 0 can still be edited below.
    cell.Enabled = false;
    a = t.tm.GetCellAttributes(0, 1);
    EXPECT_TRUE(a.ReadOnly);
    EXPECT_EQ(a.Background, clBtnFace);
    EXPECT_EQ(a.TextColor, clGrayText);
    EXPECT_FALSE(t.tm.BeginEdit(0, 1));
    EXPECT_TRUE(t.tm.BeginEdit(0, 0));
    // The manager's own switch overrules a definition and a cell that both allow editing.
    t.tm.ReadOnly = true;
    EXPECT_TRUE(t.tm.GetCellAttributes(0, 0).ReadOnly);
}

TEST(TableRedraw, SwitchAndScrolling) {
    TTableManager tm;
    // The fresh manager has no grid linked yet, which is what the error reports.
    EXPECT_EQ(ErrorOf([&] { tm.SetAllowRedraw(true); }), "OvcTable er ikke defineret");
    TMemoryTablePort port;
    tm.SetOvcTable(&port);
    tm.SetAllowRedraw(false);
    EXPECT_FALSE(port.Updates);
    tm.SetTopRow(5);
    EXPECT_TRUE(port.Updates) << "scrolling turns the grid's redrawing on";
    EXPECT_EQ(tm.GetTopRow(), 5);

    // Changes made while redrawing is off reach the grid once, when it comes on.
    auto a = std::make_unique<TCellDef>("A");
    tm.AddCellDef(std::move(a));
    tm.AddLineDef("L", -1, {"A"});
    // The manager's own switch is still off from the call above, although the scrolling turned the
    // port's updates on. Lines added now must therefore not be announced.
    const int lines = port.LinesChangedCount, shown = port.RowsShownCount;
    tm.AddLine("L", {});
    tm.AddLine("L", {}, 1);
    tm.CollapseAll();
    EXPECT_EQ(port.LinesChangedCount, lines);
    EXPECT_EQ(port.RowsShownCount, shown);
    // Two added lines and a fold come to a single reading of the lines.
    tm.SetAllowRedraw(true);
    EXPECT_EQ(port.LinesChangedCount, lines + 1);
    tm.SetAllowRedraw(false);
    tm.ToggleLine(0);
    tm.SetAllowRedraw(true);
    EXPECT_EQ(port.LinesChangedCount, lines + 1) << "folding alone reads no lines again";
    // Over both times the redrawing came on, the grid was told once in all that the shown rows
    // changed.
    EXPECT_EQ(port.RowsShownCount, shown + 1);
}

TEST(TableHelp, ContextFollowsTheRowNotTheColumn) {
    Table t(2);
    t.tm.HandlesHelpContext = true;
    t.tm.AddLine("L", {}, 0, {10, 11});
    t.tm.AddLine("L", {}, 0, {20, 21});
    // Entering row 1 at column 1 takes that cell's 21. The later move to column 0 does not switch
    // to 20, while entering row 0 at column 0 gives 10.
    t.tm.ActiveCellMoved(1, 1);
    EXPECT_EQ(t.port.Help, 21);
    t.tm.ActiveCellMoved(1, 0);
    EXPECT_EQ(t.port.Help, 21) << "a move within the row keeps it";
    t.tm.ActiveCellMoved(0, 0);
    EXPECT_EQ(t.port.Help, 10);
}

TEST(CellNumbers, ParseAndMasks) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Danish notation: the comma is the decimal sign and the dot separates thousands, so "1.234,5"
    // is 1234.5. A second comma or a trailing letter fails the whole text instead of giving the
    // part that could be read.
    const Case cases[] = {{"100", true, 100},        {"100,01", true, 100.01}, {"-1", true, -1},
                          {"1.234,5", true, 1234.5}, {"", false, 0},           {" ", false, 0},
                          {"1,2,3", false, 0},       {"12a", false, 0}};
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(ParseCellNumber(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
        }
    }
    // In a mask the dot is the decimal sign, while the user types a comma. Three places before it
    // and two after it allow "100,01" but neither the four digits of "1000" nor the three decimals
    // of "1,234".
    const PictureMask pct("999.99");
    EXPECT_EQ(pct.Decimals(), 2);
    EXPECT_EQ(pct.MaxLength(), 6);
    EXPECT_TRUE(pct.AcceptsTyping("100,01", dtDouble, ""));
    EXPECT_TRUE(pct.AcceptsTyping("-1", dtDouble, ""));
    EXPECT_FALSE(pct.AcceptsTyping("1000", dtDouble, ""));
    EXPECT_FALSE(pct.AcceptsTyping("1,234", dtDouble, ""));
    const PictureMask whole("iiiiiiiii");
    EXPECT_FALSE(whole.AcceptsTyping("-5", dtDouble, "0")) << "the lower limit 0 refuses a sign";
    EXPECT_FALSE(whole.AcceptsTyping("5,5", dtDouble, "0"));
    // The roles are swapped between mask and text: the mask's commas match typed dots, and its dot
    // matches the typed comma.
    EXPECT_TRUE(PictureMask("iii,iii,iii,iii.ii").AcceptsTyping("123.456.789.012,34", dtDouble, ""));
    // Letters are accepted in either case while typing and made upper case by Normalize. A digit
    // or a fourth letter is refused.
    const PictureMask code("AAA");
    EXPECT_TRUE(code.AcceptsTyping("eur", dtString, ""));
    EXPECT_FALSE(code.AcceptsTyping("EU1", dtString, ""));
    EXPECT_FALSE(code.AcceptsTyping("EURO", dtString, ""));
    EXPECT_EQ(code.Normalize("eur"), "EUR");
    const PictureMask date("dd/mm/yyyy");
    EXPECT_TRUE(date.IsDate());
    // The mask is written with slashes, but dots are accepted as separators too; a letter is not.
    EXPECT_TRUE(date.AcceptsTyping("13.12.2016", dtDate, ""));
    EXPECT_FALSE(date.AcceptsTyping("13x12", dtDate, ""));
}

// A table's lines and cells live in its store: a rebuild reuses the blocks of
// the last (no fresh memory for each rebuild), a long text and a request
// larger than a block are served, and every line is whole after the others
// are cleared.
TEST(TableLineStore, RebuildsReuseTheBlocksAndLinesStayWhole) {
    TLineStore store;
    // The address is kept to be compared after Reset: the same request must get the same place,
    // which shows that the store starts again at its first block.
    void* first = store.allocate(24, 8);
    EXPECT_NE(store.allocate(3 << 20, 16), nullptr); // larger than a block: a block of its own
    const std::size_t held = store.Capacity();
    store.Reset();
    EXPECT_EQ(store.allocate(24, 8), first);
    // 24 bytes handed out at alignment 8 need not end on a multiple of 16, so the store has to
    // move the next address up.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(store.allocate(40, 16)) % 16, 0u);
    EXPECT_NE(store.allocate(3 << 20, 16), nullptr);
    // The request of 3 MiB was made again after Reset and the capacity did not grow, so the
    // oversized block is kept and reused as well.
    EXPECT_EQ(store.Capacity(), held);

    Table t;
    std::size_t afterFirst = 0;
    for (int rebuild = 0; rebuild < 3; ++rebuild) {
        t.tm.ClearLines();
        for (int i = 0; i < 5000; ++i)
            t.tm.AddLine("L", {Text(std::string(40, static_cast<char>('a' + i % 26))), Text("x")}, i % 2);
        EXPECT_EQ(t.tm.LineCount(), 5000);
        // 4999 % 26 is 7, so the last line must hold forty times 'h'. A text overwritten by a
        // later line would show here.
        EXPECT_EQ(t.tm.GetCellText(t.tm.Line(4999).Cells[0]),
                  std::string(40, static_cast<char>('a' + 4999 % 26)));
        // Levels alternate 0, 1, 0, 1, so odd lines have the line just before them as parent.
        EXPECT_EQ(t.tm.Line(4999).Parent, &t.tm.Line(4998));
        if (rebuild == 0)
            afterFirst = t.tm.LineStoreCapacity();
        EXPECT_EQ(t.tm.LineStoreCapacity(), afterFirst) << "rebuild " << rebuild;
    }
}
