// The print component and the table print component: defaults, page set-up,
// runs, and what a failed run leaves behind.
#include "print_test_support.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <unistd.h>

namespace kursvang::print::testing {
namespace {

using ComponentTest = PrintEngineTest;

TEST_F(ComponentTest, NewComponentDefaults) {
    EXPECT_EQ(print.LineSpace(), 1.0);
    EXPECT_EQ(print.TopMargin(), 0.0);
    EXPECT_EQ(print.LeftIndent(), 0.0);
    EXPECT_EQ(print.FontName(), "Times New Roman");
    EXPECT_EQ(print.FontSize(), 12);
    EXPECT_FALSE(print.FontBold());
    EXPECT_EQ(print.FontColor(), clBlack);
    EXPECT_EQ(print.PrintOrient(), TPrinterOrientation::poPortrait);
    EXPECT_EQ(print.PrintRange(), prAllPages);
    EXPECT_EQ(print.Copies(), 1);
    EXPECT_FALSE(print.Collate());
    // A trace file name of 100 bytes comes back as 80. Longer names are cut without an error, so a
    // long path can end up naming another file.
    print.SetPrtDebugFile(std::string(100, 'f'));
    EXPECT_EQ(print.PrtDebugFile().size(), 80u);
}

TEST_F(ComponentTest, MarginsReturnFromTheRun) {
    print.SetTopMargin(2);
    EXPECT_EQ(print.TopMargin(), 2.0);
    // The handler runs inside Print, so its 1.5 replaces the 2 set before. A run that put the
    // caller's settings back afterwards would leave 2.
    print.OnCreatePrint = [](TProgPrint& p) { p.SetTopMargin(1.5); };
    print.Print();
    EXPECT_EQ(print.TopMargin(), 1.5);
}

TEST_F(ComponentTest, EveryPrintBuildsAFreshDocument) {
    int calls = 0;
    // The running number tells a rebuilt document from a reused one: reuse would print "Kørsel 1"
    // twice, and adding to the old document would print it again in the second job.
    print.OnCreatePrint = [&](TProgPrint& p) {
        ++calls;
        p.Write("Kørsel " + std::to_string(calls));
        p.NewLine();
    };
    print.Print();
    print.Print();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Kørsel 1", "Kørsel 2"}));
    EXPECT_EQ(Device().jobsEnded, 2);
}

// A component that keeps its layout prints the same content again without laying it out, until something
// the layout depends on changes.
TEST_F(ComponentTest, AKeptLayoutIsPrintedAgainUntilWhatItDependsOnChanges) {
    struct Case {
        const char* name;
        std::function<void()> change;
        bool laidOutAgain;
    };
    // Laying out means calling OnCreatePrint, so this counter tells a print that laid out from one
    // that used the kept layout.
    int runs = 0;
    print.OnCreatePrint = [&](TProgPrint& p) {
        ++runs;
        p.Write("Side 1");
        p.NewLine();
        p.NewPage();
        p.Write("Side 2");
        p.NewLine();
    };
    print.SetKeepLayout(true);
    print.Print();
    ASSERT_EQ(runs, 1);
    // The cases run in this order on one component and their changes add up, so from the fourth on
    // the prints are landscape. The margin is raised from its current value so that it really
    // changes.
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"the content", [&] { print.ContentChanged(); }, true},
        {"a margin", [&] { print.SetLeftMargin(print.LeftMargin() + 1); }, true},
        {"the orientation", [&] { print.SetPrintOrient(TPrinterOrientation::poLandscape); }, true},
        {"a font set between prints", [&] { print.SetFontBold(true); }, true},
        {"a preview", [&] { print.Preview(); }, true},
    };
    for (const Case& c : cases) {
        // Taken before the change, so a layout made by change() itself counts as well: the preview
        // and the print after it may together lay out only once.
        const int before = runs;
        c.change();
        // Cleared after the change, so that the texts compared below come from this print alone.
        Calls().clear();
        print.Print();
        EXPECT_EQ(runs - before, c.laidOutAgain ? 1 : 0) << c.name;
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Side 1", "Side 2"}))
            << c.name; // printed whole either way
        EXPECT_TRUE(print.HasKeptLayout()) << c.name;
    }
    // Unchanged, a print from the kept layout draws exactly what the print that laid it out drew.
    print.ContentChanged();
    Calls().clear();
    print.Print();
    // A copy, because the recorder is emptied before the second print.
    const std::vector<std::string> laidOut = Calls();
    Calls().clear();
    const int before = runs;
    print.Print();
    EXPECT_EQ(runs, before);
    EXPECT_EQ(Calls(), laidOut);
    // Switching the option off drops the layout at once, without waiting for another print.
    print.SetKeepLayout(false);
    EXPECT_FALSE(print.HasKeptLayout());
}

// No OnCreatePrint is set, so the body is empty; the header alone still gets a sheet.
TEST_F(ComponentTest, AnEmptyDocumentPrintsItsOnePage) {
    print.OnGetHeader = [](TProgPrint& p, bool) {
        p.Write("Hoved");
        p.NewLine();
    };
    print.Print();
    EXPECT_EQ(Sheets(), 1);
    EXPECT_EQ(Texts(), std::vector<std::string>{"Hoved"});
}

TEST_F(ComponentTest, PreviewWithoutViewerShowsNothing) {
    EXPECT_EQ(print.Preview(), 3);
}

// Plays the part of the preview window. Preview hands control to Execute, which has to ask for the
// layout itself and whose return value Preview passes on.
class FakeViewer : public TViewPrint0 {
public:
    int Execute(TProgPrint& p) override {
        p.LayoutForPreview();
        pages = p.PageCount();
        return result;
    }
    Canvas* PreviewCanvas() override { return &canvas; }
    DevRect PreviewRect() override { return {0, 0, 3267, 3267}; }
    RecordingCanvas canvas;
    int pages = 0;
    // Differs from the 3 that Preview returns without a viewer, so a 2 shows that the answer came
    // from Execute.
    int result = 2;
};

TEST_F(ComponentTest, PreviewLaysOutWithoutAJobAndReturnsThePrintChoice) {
    FakeViewer viewer;
    print.SetViewer(&viewer);
    print.OnCreatePrint = [](TProgPrint& p) {
        p.Write("Vist");
        p.NewLine();
    };
    EXPECT_EQ(print.Preview(), 2);
    EXPECT_EQ(viewer.pages, 1);
    // rfind with position 0 matches only at the start of an entry, so a drawn text with "job"
    // further in does not count.
    for (const auto& c : Calls()) {
        EXPECT_EQ(c.rfind("job", 0), std::string::npos) << c;
    }
    EXPECT_FALSE(printer.Printing());
}

// A failure at any stage leaves no job behind: the job is aborted (never
// ended) and the next print succeeds.
TEST_F(ComponentTest, FailuresAbortTheJobAndTheNextPrintSucceeds) {
    struct Stage {
        const char* name;
        std::function<void()> arm;
    };
    // The handlers and the arm functions hold these two by reference, so a failure is switched on
    // or off without installing new handlers.
    bool failInCreate = false;
    std::string failDeviceAt;
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.Write("Side 1");
        p.NewLine();
        p.NewPage();
        p.Write("Side 2");
        p.NewLine();
        // Thrown after both pages are written, so the failure meets a document that already has
        // content.
        if (failInCreate) {
            throw std::runtime_error("fejl i rapporten");
        }
    };
    Device().failAt = [&](const std::string& stage) {
        if (stage == failDeviceAt) {
            throw EPrinter("Valgte printer er ugyldig");
        }
    };
    std::vector<Stage> stages = {{"OnCreatePrint", [&] { failInCreate = true; }},
                                 {"NewPage", [&] { failDeviceAt = "NewPage"; }},
                                 {"EndJob", [&] { failDeviceAt = "EndJob"; }},
                                 {"BeginJob", [&] { failDeviceAt = "BeginJob"; }}};
    for (const Stage& s : stages) {
        failInCreate = false;
        failDeviceAt.clear();
        s.arm();
        // The good print that closes each round adds to this counter, so the failed run is
        // measured against the value just before it.
        int endedBefore = Device().jobsEnded;
        EXPECT_ANY_THROW(print.Print()) << s.name;
        EXPECT_FALSE(printer.Printing()) << s.name;
        EXPECT_EQ(Device().jobsEnded, endedBefore) << s.name;
        EXPECT_FALSE(print.Created()) << s.name;
        // The fault is removed while component, printer and device stay the same, so a leftover
        // from the failed run would show in the next print.
        failInCreate = false;
        failDeviceAt.clear();
        Calls().clear();
        print.Print();
        EXPECT_EQ(Texts(), (std::vector<std::string>{"Side 1", "Side 2"})) << s.name;
    }
    // Four runs fail, yet three aborts are enough: when BeginJob itself fails, there may be no job
    // to abort.
    EXPECT_GE(Device().jobsAborted, 3);
}

TEST_F(ComponentTest, AFailedPreviewLayoutLeavesNoJob) {
    FakeViewer viewer;
    print.SetViewer(&viewer);
    print.OnCreatePrint = [](TProgPrint&) { throw std::runtime_error("fejl"); };
    // The exception thrown in OnCreatePrint passes through LayoutForPreview, Execute and Preview
    // with its type intact.
    EXPECT_THROW(print.Preview(), std::runtime_error);
    EXPECT_FALSE(printer.Printing());
    print.OnCreatePrint = [](TProgPrint& p) {
        p.Write("igen");
        p.NewLine();
    };
    print.Print();
    EXPECT_EQ(Texts(), std::vector<std::string>{"igen"});
}

TEST_F(ComponentTest, TraceFileIsWrittenAfterPrinting) {
    // The process id keeps test processes that run at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("kursvang-trace-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    auto file = dir / "trace.txt";
    print.PrtDebugOn = true;
    print.SetPrtDebugFile(file.string());
    print.Print();
    EXPECT_TRUE(std::filesystem::exists(file));
    // The directory "mangler" is not created, so the trace cannot be opened and Print throws. Both
    // jobs have ended all the same: an exception here does not mean that nothing was printed.
    print.SetPrtDebugFile((dir / "mangler" / "trace.txt").string());
    EXPECT_THROW(print.Print(), Exception);
    EXPECT_FALSE(printer.Printing());
    EXPECT_EQ(Device().jobsEnded, 2);
    std::filesystem::remove_all(dir);
}

TEST_F(ComponentTest, OrientationEncodingsRoundTrip) {
    // The settings record: 0 portrait, 1 landscape, landscape by default.
    EXPECT_EQ(static_cast<int>(TSettingsRec{}.Orient), 1);
    print.SetPrintOrient(TPrinterOrientation::poLandscape);
    print.OnCreatePrint = [](TProgPrint& p) {
        EXPECT_EQ(p.PrintOrient(), TPrinterOrientation::poLandscape);
        p.Write("x");
        p.NewLine();
    };
    print.Print();
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(printer.GetPrinter().Orientation, TPrinterOrientation::poLandscape);
    EXPECT_EQ(print.PrintOrient(), TPrinterOrientation::poLandscape);
    // The document's code is true for portrait.
    TDocuObj doc;
    TTransObj trans(printer);
    doc.BeginDocument(&trans);
    // Cleared so that Code(0) is the code recorded by the next call.
    doc.CurLine->ClearCodes();
    doc.SetPrintOrient(TPrinterOrientation::poPortrait);
    EXPECT_EQ(doc.CurLine->Code(0)->GetDescription(), "<PORTRAIT:true>");
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poPortrait);
}

TEST_F(ComponentTest, TableComponentHandlesFollowTheirCells) {
    print.OnCreatePrint = [&](TProgPrint&) {
        // Asking for a cell that does not exist also makes the ones before it, so Cells(2) gives a
        // table of three.
        table.Cells(2).SetWidth(1);
        EXPECT_EQ(table.CellCount(), 3);
        // The reference is held across the deletion: the handle stays usable and its index drops
        // from 1 to 0 with its cell.
        TSingCell& second = table.Cells(1);
        EXPECT_TRUE(table.DeleteCell(0));
        EXPECT_EQ(second.Index(), 0);
        EXPECT_EQ(table.CellCount(), 2);
        table.Cells(5).SetCellType(7);
        EXPECT_EQ(table.CellCount(), 6);
        EXPECT_EQ(table.BoundTable()->Cell(5).Rec.CellTyp, DecimCell);
        // A negative width is not refused but reads back as 0.
        table.Cells(0).SetWidth(-2);
        EXPECT_EQ(table.Cells(0).GetWidth(), 0.0);
        // Cells cleared and asked for again are new cells, whatever the table reuses: their own
        // identities and a new record.
        table.Cells(0).SetWidth(3);
        table.Cells(0).SetCellType(RightCell);
        // Kept as a string, because the cell itself does not survive ClearCells.
        const std::string before = table.BoundTable()->Cell(0).Identity();
        table.ClearCells();
        EXPECT_EQ(table.CellCount(), 0);
        TSingCell& again = table.Cells(1);
        EXPECT_EQ(again.Index(), 1);
        EXPECT_NE(table.BoundTable()->Cell(0).Identity(), before);
        EXPECT_EQ(table.Cells(0).GetWidth(), 0.0);
        EXPECT_EQ(table.BoundTable()->Cell(0).Rec.CellTyp, LeftCell);
    };
    print.Print();
    TTablePrint loose;
    EXPECT_FALSE(loose.DeleteCell(0));
    loose.BeginCell(0); // without an owner nothing happens
}

TEST_F(ComponentTest, TableCodesAreReplacedLikePageCodes) {
    // The code arrives by reference, and the handler answers by overwriting it.
    print.OnGetUserCode2 = [](TProgPrint&, std::uint8_t, int, int, std::string& code) {
        if (code == "KEY") {
            code = "Erstattet";
        }
    };
    print.OnCreatePrint = [&](TProgPrint& p) {
        p.SetTableMode(true);
        table.Cells(0).SetWidth(5);
        table.BeginCell(0);
        table.WriteTableCode(false, "KEY");
        table.EndCell();
        p.NewLine();
    };
    print.Print();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Erstattet"});
}

} // namespace
} // namespace kursvang::print::testing

namespace kursvang::print::testing {
namespace {

TEST_F(ComponentTest, OrientationGoesToTheComponentsOwnPrinter) {
    TQwPrinter& global = QwPrinter();
    TPrinterOrientation before = global.Orientation();
    // The opposite of what the global printer has now, so a setting that leaked there would show.
    // With a fixed value the two could agree by chance.
    TPrinterOrientation other = before == TPrinterOrientation::poPortrait ? TPrinterOrientation::poLandscape
                                                                          : TPrinterOrientation::poPortrait;
    print.SetPrintOrient(other);
    print.Print();
    EXPECT_EQ(printer.Orientation(), other);
    EXPECT_EQ(global.Orientation(), before);
}

} // namespace
} // namespace kursvang::print::testing
