// Golden files: the drawing calls of the sample report on the recording
// printer (page breaks, repeated headings, a kept-together block, wrapped and
// decimal-aligned cells), the trace of a small table document over three pages and the trace of rows of
// right-aligned cells in every state.
// KURSVANG_UPDATE_GOLDEN=1 rewrites them after a deliberate change.
#include "kursvang/print/sample_documents.h"
#include "print_test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kursvang::print::testing {
namespace {

std::string GoldenPath(const std::string& name) {
    return std::string(KURSVANG_SOURCE_DIR) + "/tests/print/golden/" + name;
}

void CompareWithGolden(const std::string& name, const std::string& actual) {
    std::string path = GoldenPath(name);
    if (std::getenv("KURSVANG_UPDATE_GOLDEN")) {
        std::ofstream(path, std::ios::binary) << actual;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::stringstream expected;
    expected << in.rdbuf();
    std::istringstream a(actual);
    std::istringstream e(expected.str());
    std::string la;
    std::string le;
    int line = 0;
    while (true) {
        bool ga = static_cast<bool>(std::getline(a, la));
        bool ge = static_cast<bool>(std::getline(e, le));
        ++line;
        if (!ga && !ge) {
            break;
        }
        ASSERT_EQ(la, le) << name << " line " << line;
    }
}

class GoldenTest : public PrintEngineTest {
protected:
    /// The document laid out as the preview lays it out, and its trace.
    std::string LaidOutTrace() {
        print.LayoutForPreview();
        std::ostringstream trace;
        print.Document().WriteTrace(trace);
        return trace.str();
    }
};

TEST_F(GoldenTest, SampleReportDrawing) {
    SetUpSampleTableReport(print, table, 70);
    print.Print();
    std::string all;
    for (const auto& c : Calls()) {
        all += c + "\n";
    }
    EXPECT_EQ(Sheets(), 2);
    CompareWithGolden("sample_report_calls.txt", all);
}

TEST_F(GoldenTest, TwoPageTableTrace) {
    print.OnGetFooter = [](TProgPrint& p, bool) {
        p.WriteUserCode(false, "SIDE");
        p.NewLine();
    };
    print.OnGetUserCode2 = [](TProgPrint&, std::uint8_t, int page, int, std::string& code) {
        code = "Side " + std::to_string(page);
    };
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetFontSize(48);
        p.SetTableMode(true);
        table.BeginTableHead();
        table.Cells(0).SetWidth(4);
        table.Cells(1).SetWidth(6);
        table.Cells(1).SetCellType(RightCell);
        table.BeginCell(0);
        p.Write("Navn");
        table.EndCell();
        table.BeginCell(1);
        p.Write("Beløb");
        table.EndCell();
        p.NewLine();
        table.EndTableHead();
        table.Cells(0).SetWidth(4);
        table.Cells(1).SetWidth(6);
        table.Cells(1).SetCellType(RightCell);
        for (int i = 1; i <= 14; ++i) {
            table.BeginCell(0);
            p.Write(i == 3 ? "Ib_Hansen" : "Række " + std::to_string(i));
            table.EndCell();
            table.BeginCell(1);
            p.Write(std::to_string(i * 100) + ",00");
            table.EndCell();
            p.NewLine();
        }
    };
    const std::string trace = LaidOutTrace();
    EXPECT_EQ(print.PageCount(), 3);
    CompareWithGolden("two_page_table_trace.txt", trace);
}

// Right-aligned cells in every state a row can leave them: a number that fits, one too wide for its cell
// (stars), one in a cell that does not wrap, an empty one, beside a cell with leaders and a text that wraps,
// on rows that run over a page break. The trace holds each object's number, so it shows how often each row's
// cells were looked at and renumbered as well as their texts.
TEST_F(GoldenTest, RightCellsTrace) {
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetFontSize(22);
        p.SetTableMode(true);
        const double widths[] = {4, 4, 4, 1.5, 3};
        for (int i = 1; i <= 30; ++i) {
            for (int c = 0; c < 5; ++c) {
                table.Cells(c).SetWidth(widths[c]);
            }
            for (int c = 1; c <= 3; ++c) {
                table.Cells(c).SetCellType(RightCell);
            }
            table.Cells(2).SetWrap(i % 3 != 0);
            table.Cells(4).SetFillOn(i % 4 == 0);
            const std::string number = std::to_string(i * 1234) + ",50";
            const std::string texts[] = {i % 5 == 0 ? "Aktier i alt for året" : "Række " + std::to_string(i),
                                         i % 2 == 0 ? number : "", number,
                                         i % 6 == 0 ? number + number : std::to_string(i), "Note"};
            for (int c = 0; c < 5; ++c) {
                table.BeginCell(c);
                p.Write(texts[c]);
                table.EndCell();
            }
            p.NewLine();
        }
    };
    const std::string trace = LaidOutTrace();
    EXPECT_GE(print.PageCount(), 2);
    CompareWithGolden("right_cells_trace.txt", trace);
}

} // namespace
} // namespace kursvang::print::testing
