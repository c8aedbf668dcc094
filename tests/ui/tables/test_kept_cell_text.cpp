// A cell keeps its formatted text between layouts and repaints. Everything the
// text is made from can change behind the table's back (the bound value, the
// definition's format, the cell's own state), and both the shown and the
// measured text must follow every such change at once.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/ui/tables/table_manager.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kursvang;

namespace {

// Remembers the texts a layout measured, in order.
struct RecordingMeasurer : TTextMeasurer {
    std::vector<std::string> texts;
    int TextHeight(const std::string& text, const TCellFont&, int, TCellAlignment, bool) override {
        texts.push_back(text);
        return 13 * static_cast<int>(1 + text.size() / 8); // longer texts make taller rows
    }
};

// A manager on a window-less grid of `cols` columns, measured by `measurer`.
struct Table {
    TMemoryTablePort port;
    TTableManager tm;
    RecordingMeasurer measurer;
    explicit Table(int cols) {
        tm.SetOvcTable(&port);
        tm.SetColCount(cols);
        tm.SetTextMeasurer(&measurer);
        tm.SetAllowRedraw(true);
    }
    TCellDef& Def(const std::string& name, TDataType type, int decimals = 2) {
        TCellDef& d = tm.AddCellDef(std::make_unique<TCellDef>(name));
        d.DataType = type;
        d.Decimals = decimals;
        return d;
    }
    // The texts one layout measured.
    std::vector<std::string> Layout() {
        measurer.texts.clear();
        tm.AdjustLayout();
        return measurer.texts;
    }
};

} // namespace

TEST(KeptCellText, FollowsEveryChangeOfValueFormatAndCell) {
    Table t(1);
    TCellDef& n = t.Def("N", dtDouble);
    TCellDef& o = t.Def("O", dtDouble, 3);
    t.tm.AddLineDef("L", -1, {"N"});
    double value = 1234.5;
    t.tm.AddLine("L", {Bind(value)});
    TCell& cell = t.tm.GetCell(0, 0);

    struct Step {
        const char* what;
        std::function<void()> change;
        std::string text;
    };
    const Step steps[] = {
        {"as built", [] {}, "1.234,50"},
        {"the bound value", [&] { value = -7.125; }, "-7,13"},
        {"the decimals", [&] { n.Decimals = 0; }, "-7"},
        {"the value again", [&] { value = 98765; }, "98.765"},
        {"the thousands points", [&] { n.ThousandSeparator = false; }, "98765"},
        {"a negative zero", [&] { value = -0.0; }, "0"},
        {"the data type",
         [&] {
             n.DataType = dtDate;
             value = EncodeDate(2016, 12, 13);
         },
         "13-12-2016"},
        {"the picture", [&] { n.SetPictureMask("yyyy"); }, "2016"},
        {"no date", [&] { value = 0; }, "  -  -"},
        {"a time",
         [&] {
             n.DataType = dtTime;
             n.SetPictureMask("");
             value = 0.75;
         },
         "18:00"},
        {"the default text shown",
         [&] {
             n.DataType = dtDouble;
             n.Decimals = 1;
             n.DefaultText = "Beregnes";
             cell.ShowDefaultText = true;
         },
         "Beregnes"},
        {"another default text", [&] { n.DefaultText = "Ukendt"; }, "Ukendt"},
        {"the value shown again", [&] { cell.ShowDefaultText = false; }, "0,8"},
        {"a value typed in", [&] { t.tm.CommitText(0, 0, "12,34"); }, "12,3"},
        {"another definition", [&] { cell.SetDef(o); }, "12,340"},
        {"the definition made static", [&] { o.SetCellType(csStatic); }, ""},
        {"a static text",
         [&] {
             cell.Text = "Sum";
             cell.HasText = true;
         },
         "Sum"},
        {"back to the value", [&] { o.SetCellType(csPicture); }, "12,340"},
    };
    for (const Step& s : steps) {
        s.change();
        EXPECT_EQ(t.tm.GetCellText(cell), s.text) << s.what;
        EXPECT_EQ(t.Layout(), std::vector<std::string>{s.text}) << s.what;
        EXPECT_EQ(t.tm.Line(0).Height, std::max(19, 13 * static_cast<int>(1 + s.text.size() / 8) + 5))
            << s.what;
        EXPECT_EQ(t.tm.GetCellText(cell), s.text) << s.what << ", asked again";
    }
}

TEST(KeptCellText, FollowsDataReadThroughAccessorsAndCopies) {
    Table t(3);
    t.Def("T", dtString);
    t.Def("I", dtLongInt);
    t.Def("B", dtBoolean);
    t.tm.AddLineDef("L", -1, {"T", "I", "B"});
    std::string name = "Novo";
    std::int32_t count = 5;
    bool flag = false;
    t.tm.AddLine("L", {TCellBinding::Accessors<std::string>([&] { return name; }, {}),
                       TCellBinding::Accessors<std::int32_t>([&] { return count; }, {}), Bind(flag)});
    const TLine& line = t.tm.Line(0);
    EXPECT_EQ(t.Layout(), (std::vector<std::string>{"Novo", "5", "False"}));

    name = "Nova"; // the same length: only the content tells
    count = 1234;
    flag = true;
    EXPECT_EQ(t.Layout(), (std::vector<std::string>{"Nova", "1.234", "True"}));
    EXPECT_EQ(t.tm.GetCellText(line.Cells[0]), "Nova");

    // A copy of a cell shares where its text is kept, and still follows the data.
    TCell copy = line.Cells[1];
    count = -3;
    EXPECT_EQ(t.tm.GetCellText(copy), "-3");
    EXPECT_EQ(t.tm.GetCellEditText(line.Cells[1]), "-3");
    EXPECT_EQ(t.tm.GetCellText(line.Cells[1]), "-3");
}
