// Every kind of file the program writes, written on a Danish desktop (the
// test runs under da_DK.UTF-8, whose C numbers have a decimal comma) and again
// with C's numbers, and read back: a customer file, its XML export, the
// calculation log, the settings, the report header and footer, a report as a
// workbook and as a PDF, and a table exported to a workbook. What the desktop's
// locale may change, none of them holds: each is the same both times (a
// workbook and a PDF, which carry the time they were made, as read back).

#include "../../reports/xlsx_reader.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/platform/registry.h"
#include "kursvang/print/header_footer.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_settings_store.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/session/konverter_run.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QtTest>
#include <clocale>
#include <filesystem>
#include <functional>
#include <pugixml.hpp>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

// The cells of a workbook, one a line, as another reader reads them.
std::string workbookText(const std::string& file) {
    std::string out;
    try {
        for (const auto& [pos, cell] : reports::testing::ReadXlsx(file))
            out += std::to_string(pos.first) + "," + std::to_string(pos.second) + " " + cell.kind + " " +
                   cell.format + " " + cell.value + "\n";
    } catch (const std::exception& e) {
        return std::string("ulæselig: ") + e.what();
    }
    // Each cell becomes one line of its two position numbers, kind, format and value, so a cell at
    // 3 and 7 starts its line with "3,7 ". A change in a cell's format alone therefore makes two
    // workbooks differ as much as a changed value does.
    return out;
}

// How a file is read back: its bytes, a workbook's cells, a PDF's text.
enum class ReadBack { Bytes, Workbook, Pdf };

// The export's save dialog, answering with the file the test names.
struct SaveAnswer final : reports::SpreadsheetUi {
    std::string file;
    // The suggested name is ignored, and the optional returned here holds a value, so the export
    // is answered with a file name and not with a cancelled dialog.
    std::optional<std::string> AskSaveFileName(const std::string&) override { return file; }
    void ShowInfo(const std::string&) override {}
};

} // namespace

// Each data row gets its own folder, setup and main window from init(), runs one writer twice, and
// compares the two readings. The demo world, the user interface and the clock are shared by all
// rows.
class FilesOnADanishDesktopTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    // A time that stands still: both writings of a row read the same one from the current clock,
    // so a time stamp taken from it cannot make them differ.
    FixedClock fixedClock{42748.5};
    // Declared before the window, which is opened on *setup: members are destroyed in reverse
    // order, so the window goes first.
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;
    std::unique_ptr<test_support::TempDir> dir;

    // One kind of file: how to write it and how to read it back. An empty path from the function
    // means that nothing was written, and the test fails on it.
    struct Writer {
        ReadBack readBack;
        // Writes the file into the folder and answers its path.
        std::function<std::string(const std::string& folder)> write;
    };

    // Builds the table anew at each call without writing anything. The functions refer to the open
    // customer and to this object, so they may run only while the window has its customer open;
    // the definitions folder is a local here and is therefore captured by value.
    std::map<QString, Writer> writers() {
        TKunde& kunde = *window->WorkingKunde();
        // The header and footer definitions of the reports.
        const std::string definitions = dir->Path().string();
        return {
            {"kundefil",
             {ReadBack::Bytes,
              [this](const std::string& folder) {
                  const std::string file = folder + "/10002.6D1";
                  if (window->Session().SaveTo(file) != CustomerSession::SaveResult::Saved)
                      return std::string();
                  return file;
              }}},
            {"xml-eksport",
             {ReadBack::Bytes,
              [this](const std::string& folder) {
                  // The export picks its own path, so the result is copied to the folder of the
                  // current writing, where the other writing cannot overwrite it.
                  const std::string xml = window->Session().ExportXml();
                  if (xml.empty())
                      return xml;
                  pugi::xml_document doc;
                  // An export that does not parse as XML counts as not written.
                  if (!doc.load_file(xml.c_str()))
                      return std::string();
                  fs::copy_file(xml, folder + "/10002.xml", fs::copy_options::overwrite_existing);
                  return folder + "/10002.xml";
              }}},
            {"beregningslog",
             {ReadBack::Bytes,
              [&kunde](const std::string& folder) {
                  KalkyleLibrary library;
                  TXMLLog log;
                  log.Master = true;
                  log.setAllSwitches(true);
                  log.setVersionText("1.0");
                  log.OpenDocument();
                  {
                      // A copy calculates on its own: the open customer has its calculation.
                      auto kopi = MakeBusinessObj<TKunde>(nullptr);
                      kopi->Assign(kunde, 1, 0, 0);
                      const auto beregning = NyBeregning(*kopi, library, log);
                      (void)kopi->StartetBeregning().AvanceAktier(kopi->GetBeregningsRamme(), false);
                  }
                  // The inner scope has ended by now, so the calculation and the copied customer,
                  // which were given this log, are gone before it is saved and closed.
                  log.SaveToFileAndClose(folder + "/DLLDATALOG.XML");
                  return folder + "/DLLDATALOG.XML";
              }}},
            {"indstillinger",
             {ReadBack::Bytes,
              [](const std::string& folder) {
                  reports::TReportSettings settings;
                  settings.AntalDecimaler = 2;
                  reports::WritePrintSettings(settings);
                  reports::PrintFontSetting font;
                  font.font.Size = 12;
                  reports::WritePrintFontSetting(font);
                  bool warned = false, ok = true;
                  WriteIntSetting(true, 0, ApplicationTitle(), 1, "DialogPos", "Test", true, "", "", "", 7,
                                  warned, ok);
                  // A text with both decimal signs: it must be stored as it stands, whichever sign
                  // the locale uses.
                  WriteStrSetting(true, 0, ApplicationTitle(), 1, "DefaultSetting", "Test", true, "", "", "",
                                  "0,7 og 0.7", warned, ok);
                  // Both writings put the same settings into this one file of the current user, so
                  // each takes a copy of it for its own folder.
                  const fs::path registry = platform::Registry::rootFile(platform::RegRoot::CurrentUser);
                  fs::copy_file(registry, folder + "/registry.ini", fs::copy_options::overwrite_existing);
                  return folder + "/registry.ini";
              }}},
            {"sidehoved",
             {ReadBack::Bytes,
              [](const std::string& folder) {
                  print::TPrintHeaderDlg header;
                  header.FileName = folder + "/" + print::kHeaderFileName;
                  header.PrtCellsPageOne[0].Text = "%Kundenavne%";
                  // The fraction is what makes the width a test: formatted by the C locale's
                  // rules, 7.25 would become 7,25 on the Danish desktop.
                  header.PrtCellsPageOne[0].Width = 7.25;
                  header.Save();
                  return header.FileName;
              }}},
            {"regneark-rapport",
             {ReadBack::Workbook,
              [&kunde, definitions](const std::string& folder) {
                  reports::ReportOptions options;
                  options.decimals = 2;
                  const std::string file = folder + "/rapport.xlsx";
                  reports::WriteReportFile(14, kunde, 0, reports::StandardValg(14, kunde, 0), definitions,
                                           "10002.6D1", file, reports::SettingsOf(options));
                  return file;
              }}},
            {"regneark-tabel",
             {ReadBack::Workbook,
              [&kunde](const std::string& folder) {
                  SaveAnswer answer;
                  answer.file = folder + "/tabel.xlsx";
                  reports::SetSpreadsheetUi(&answer);
                  const auto saved = reports::ExportPapirBevagelserToExcel(kunde.Aktier());
                  // The export's user interface is a global pointer to a local object, so it is
                  // cleared before that object goes out of scope.
                  reports::SetSpreadsheetUi(nullptr);
                  return saved.value_or(std::string());
              }}},
            {"pdf",
             {ReadBack::Pdf,
              [&kunde, definitions](const std::string& folder) {
                  const std::string file = folder + "/rapport.pdf";
                  // The same report as the workbook above; the extension of the file name makes it
                  // a PDF.
                  reports::WriteReportFile(14, kunde, 0, reports::StandardValg(14, kunde, 0), definitions,
                                           "10002.6D1", file, reports::TReportSettings{});
                  return file;
              }}},
        };
    }

    // The file as read back.
    static std::string readBack(ReadBack how, const std::string& file) {
        // Bytes leaves the switch and is read below it, so that every path returns a text.
        switch (how) {
        case ReadBack::Workbook:
            return workbookText(file);
        case ReadBack::Pdf:
            return test_support::PdfText(file);
        case ReadBack::Bytes:
            break;
        }
        return test_support::ReadWholeFile(file);
    }

private slots:
    void initTestCase() {
        // The desktop the test runs on (its CTest environment): without a decimal comma it would prove
        // nothing.
        QCOMPARE(std::string(localeconv()->decimal_point), std::string(","));
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
        SetBrugerInitialer("TST");
    }
    // Runs before each data row. If the customer does not open, Qt Test skips the row, so the
    // writers can use the working customer without checking it.
    void init() {
        dir = std::make_unique<test_support::TempDir>("kv-dansk");
        tools::WriteDemoHeaderFooterFiles(dir->Path().string());
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietServices(), world->data() + "/10002.6D1");
        QVERIFY(window->WorkingKunde());
    }
    void cleanup() {
        test::CloseMainWindow(window, setup);
        dir.reset();
    }
    void cleanupTestCase() {
        // Both globals point to members of this object and must not outlive it.
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }

    void everyFileIsWrittenAsWithCsNumbers_data() {
        QTest::addColumn<QString>("fil");
        // These names are the keys of writers(), whose at() throws on an unknown one; a new kind
        // of file must be added in both places.
        for (const char* fil : {"kundefil", "xml-eksport", "beregningslog", "indstillinger", "sidehoved",
                                "regneark-rapport", "regneark-tabel", "pdf"})
            QTest::newRow(fil) << fil;
    }
    void everyFileIsWrittenAsWithCsNumbers() {
        QFETCH(QString, fil);
        // A copy, since the map is a temporary that is gone after this statement; a reference
        // would dangle.
        const Writer writer = writers().at(fil);
        const std::string danskFolder = dir->File("dansk"), cFolder = dir->File("c");
        fs::create_directories(danskFolder);
        fs::create_directories(cFolder);
        const std::string dansk = writer.write(danskFolder);
        QVERIFY2(!dansk.empty() && fs::exists(dansk), "intet skrevet");
        // Read before the locale is changed, as the second file is read after it is restored: both
        // readings happen under the Danish locale, so a difference comes from the writing.
        const std::string danskLaest = readBack(writer.readBack, dansk);
        QVERIFY(!danskLaest.empty());
        // Copied into a string, because a later setlocale call may overwrite the text that the
        // returned pointer refers to.
        const std::string before = std::setlocale(LC_ALL, nullptr);
        // Only the number category changes, so 0,7 becomes 0.7 while the other categories stay
        // Danish.
        QVERIFY(std::setlocale(LC_NUMERIC, "C"));
        const std::string c = writer.write(cFolder);
        // Restored before the next check, which may return from the function; otherwise the
        // following rows would compare C's numbers with C's numbers.
        std::setlocale(LC_ALL, before.c_str());
        QCOMPARE(std::string(localeconv()->decimal_point), std::string(","));
        QVERIFY(!c.empty() && fs::exists(c));
        QCOMPARE(danskLaest, readBack(writer.readBack, c));
    }
};

} // namespace kursvang

// The application object made by this macro takes the locale from the environment on Unix, which
// is why no code here has to set the Danish one.
QTEST_MAIN(kursvang::FilesOnADanishDesktopTest)
#include "test_files_danish_desktop.moc"
