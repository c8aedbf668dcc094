// The printer set-up on the print engine's printer object with a scripted dialog.
#include "kursvang/print/recording_canvas.h"
#include "kursvang/services/system/printer_setup.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::print;
using namespace kursvang::services;

namespace {

// Runs the printer set-up on a printer object whose backend keeps a record of the devices it
// opens. The fixture builds the backend, hands it over to the printer and keeps a plain pointer
// for looking at those devices. Each test gives RunPrinterSetup a scripted dialog from Choose,
// then reads the printer's state, or starts a job, to see what the answer led to.
struct Fixture {
    explicit Fixture(std::vector<std::string> names = {"Laser", "Farve"}) {
        auto b = std::make_unique<RecordingPrinterBackend>(std::move(names));
        // Taken before the move, since b is null afterwards.
        backend = b.get();
        printer = std::make_unique<TQwPrinter>(std::move(b));
    }
    RecordingPrinterBackend* backend;
    std::unique_ptr<TQwPrinter> printer;
};

PrinterSetupDialog Choose(std::string printerName, TPrinterOrientation orientation, bool confirm,
                          bool* sawVirtual = nullptr) {
    // The copy of the arguments lets the callback outlive this call, but sawVirtual stays a
    // pointer, so its bool must still exist when the dialog runs. The settings are edited even
    // when confirm is false, which gives a cancelled run something to discard.
    return [=](PrinterSettings& s, bool virtualPrinter) {
        if (sawVirtual)
            *sawVirtual = virtualPrinter;
        s.PrinterName = printerName;
        s.Orientation = orientation;
        s.Copies = 2;
        return confirm;
    };
}

} // namespace

TEST(PrinterSetup, LandscapeChosenPrintsTheNextJobInLandscape) {
    Fixture f;
    EXPECT_EQ(f.printer->GetPrinter().PrinterName, "Laser");
    // Starts at the opposite of the expected answer, so a dialog that never ran would fail the
    // check.
    bool sawVirtual = true;
    EXPECT_TRUE(
        RunPrinterSetup(*f.printer, Choose("Farve", TPrinterOrientation::poLandscape, true, &sawVirtual)));
    EXPECT_FALSE(sawVirtual);
    EXPECT_EQ(f.printer->GetPrinter().PrinterName, "Farve");
    EXPECT_EQ(f.printer->Printers().size(), 2u); // an installed printer is selected, not added
    f.printer->BeginDoc();
    ASSERT_FALSE(f.backend->opened.empty());
    EXPECT_EQ(f.backend->opened.back()->Orientation(), TPrinterOrientation::poLandscape);
    // Landscape turns the sheet, so the page width is the upright A4 page's vertical resolution.
    EXPECT_EQ(f.printer->PageWidth(), RecordingPrinterDevice::A4At600Dpi().VertRes);
    f.printer->EndDoc();
    // A job that sets its own orientation keeps it.
    f.printer->SetOrientation(TPrinterOrientation::poPortrait);
    f.printer->BeginDoc();
    EXPECT_EQ(f.backend->opened.back()->Orientation(), TPrinterOrientation::poPortrait);
    f.printer->Abort();
}

TEST(PrinterSetup, CancellingChangesNothing) {
    Fixture f;
    const PrinterSettings before = f.printer->GetPrinter();
    const int index = f.printer->PrinterIndex();
    EXPECT_FALSE(RunPrinterSetup(*f.printer, Choose("Farve", TPrinterOrientation::poLandscape, false)));
    EXPECT_EQ(f.printer->GetPrinter(), before);
    EXPECT_EQ(f.printer->PrinterIndex(), index);
    EXPECT_EQ(f.printer->Orientation(), TPrinterOrientation::poPortrait);
}

TEST(PrinterSetup, WithoutInstalledPrinterTheVirtualOneTakesTheOrientation) {
    Fixture f(std::vector<std::string>{});
    bool sawVirtual = false;
    EXPECT_TRUE(RunPrinterSetup(*f.printer, Choose("", TPrinterOrientation::poLandscape, true, &sawVirtual)));
    EXPECT_TRUE(sawVirtual);
    EXPECT_TRUE(f.printer->Printers().empty());
    EXPECT_EQ(f.printer->Orientation(), TPrinterOrientation::poLandscape);
}
