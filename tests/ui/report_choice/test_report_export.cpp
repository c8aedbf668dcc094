// The spreadsheet export as the program wires it, offscreen: the main window
// is built with its own dialogs on the demo couple, the report choice is
// opened through the print command, and "&Excel eksport" (one report), the
// report list's "&Eksporter" (two reports) and the table export each show
// the program's save dialog "Gem regneark", which the test answers like a
// user. The saved workbook is read back with openpyxl and holds the rows and
// figures the same report prints.

#include "../../reports/xlsx_reader.h"
#include "../main/main_test_support.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/print/engine.h"
#include "kursvang/reports/qt/export_commands.h"
#include "kursvang/reports/qt/show_print.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_settings_store.h"
#include "kursvang/test_support/c_numbers.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/report_choice/print_valg.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <regex>
#include <sstream>
#include <stdexcept>

namespace kursvang {

namespace fs = std::filesystem;
using reports::testing::ReadSheet;
using reports::testing::ReadXlsx;

namespace {

/// The words of a text, blanks collapsed.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

/// Every line of a PDF's layout text as its words.
std::vector<std::vector<std::string>> PdfLines(const std::string& pdf) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(test_support::PdfText(pdf));
    for (std::string line; std::getline(in, line);)
        if (std::vector<std::string> w = Words(line); !w.empty())
            lines.push_back(std::move(w));
    return lines;
}

/// The settings the report choice prints with, as it stores them.
reports::TReportSettings StoredSettings() {
    reports::TReportSettings s;
    reports::ReadPrintSettings(s);
    s.Skrift = reports::ReadPrintFontSetting().font;
    return s;
}

/// A worksheet row as the printed report shows it: texts as they are, numbers
/// formatted with the report's decimals and zero suppression.
std::vector<std::string> RowWords(const ReadSheet& sheet, int row) {
    std::vector<std::string> words;
    for (const auto& [pos, cell] : sheet) {
        if (pos.first != row)
            continue;
        const std::string text = cell.kind == 'n'
                                     ? reports::FormatAmountSuppressZero(StoredSettings().Amounts(),
                                                                         test_support::CNumber(cell.value))
                                     : cell.value;
        for (std::string& w : Words(text))
            words.push_back(std::move(w));
    }
    return words;
}

/// The rows that carry a security (its ISIN code first) or the totals.
std::vector<int> BodyRows(const ReadSheet& sheet) {
    static const std::regex isin("[A-Z]{2}[0-9A-Z]{9}[0-9]");
    std::vector<int> rows;
    for (const auto& [pos, cell] : sheet)
        if (pos.second == 1 && (std::regex_match(cell.value, isin) || cell.value == "I alt"))
            rows.push_back(pos.first);
    return rows;
}

} // namespace

class ReportExportTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    std::unique_ptr<test_support::TempDir> dir;
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;
    std::vector<std::string> failures;

    /// The main window as the program builds it, with its own dialogs, on the demo couple.
    TfTreeMain& open() {
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietStart(), world->data() + "/10002.6D1");
        if (!window->WorkingKunde())
            qFatal("kunden 10002 kunne ikke åbnes");
        ui.shown.clear();
        return *window;
    }

    /// Runs `act` on the next modal window that `match` accepts, once it is shown. When none
    /// shows within a minute the test fails and the open modal window is closed, so the test ends.
    void onModal(const std::string& what, std::function<bool(QWidget*)> match,
                 std::function<void(QWidget*)> act) {
        auto* timer = new QTimer;
        auto started = std::make_shared<QElapsedTimer>();
        started->start();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [this, timer, started, what, match, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal && modal->isVisible() && match(modal)) {
                timer->stop();
                timer->deleteLater();
                act(modal);
                return;
            }
            if (started->elapsed() > 60000) {
                timer->stop();
                timer->deleteLater();
                failures.push_back(what + " blev ikke vist");
                if (modal)
                    modal->close();
            }
        });
        timer->start();
    }

    void onReportChoice(std::function<void(TfPrint&)> act) {
        onModal(
            "Valg af udskrifter", [](QWidget* w) { return qobject_cast<TfPrint*>(w) != nullptr; },
            [act](QWidget* w) { act(*qobject_cast<TfPrint*>(w)); });
    }

    /// Answers "Gem regneark" as a user does: types `name` into the file name field (which has the
    /// focus) and presses Enter, or presses Escape when the name is empty.
    void onSaveDialog(const std::string& name) {
        onModal(
            "Gem regneark",
            [](QWidget* w) {
                return qobject_cast<QFileDialog*>(w) && w->objectName() == reports::kGemRegnearkNavn &&
                       w->windowTitle() == QString::fromUtf8(reports::kGemRegnearkTitel);
            },
            [name](QWidget* w) {
                auto* edit = w->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(edit);
                if (name.empty()) {
                    QTest::keyClick(edit, Qt::Key_Escape);
                    return;
                }
                QTest::keyClicks(edit, QString::fromStdString(name));
                QTest::keyClick(edit, Qt::Key_Return);
            });
    }

    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

    /// The report printed into a PDF for the window's customer and person 1, chosen as the window
    /// chooses it with its first values.
    std::string printedReport(int nr) {
        const std::string pdf = dir->File("rapport-" + std::to_string(nr) + ".pdf");
        print::ScopedEngineContext engine;
        TKunde& kunde = *window->WorkingKunde();
        const reports::TPrValgListObj choices = reports::StandardValg(nr, kunde, 0);
        if (choices.Count() != 1)
            throw std::runtime_error("rapport " + std::to_string(nr) + " kan ikke vælges");
        reports::WriteReportFile(nr, kunde, 0, choices, std::string(), window->Session().FileName(), pdf,
                                 StoredSettings());
        return pdf;
    }

    /// Every security and totals row of the workbook is a line of the printed report, and so is its title.
    void sameRowsAsPrinted(const std::string& xlsx, int nr) {
        const ReadSheet sheet = ReadXlsx(xlsx);
        const std::vector<std::vector<std::string>> printed = PdfLines(printedReport(nr));
        auto hasLine = [&printed](const std::vector<std::string>& words) {
            return std::find(printed.begin(), printed.end(), words) != printed.end();
        };
        QVERIFY2(hasLine(RowWords(sheet, 1)), sheet.at({1, 1}).value.c_str());
        const std::vector<int> rows = BodyRows(sheet);
        QVERIFY(!rows.empty());
        for (int row : rows) {
            const std::vector<std::string> words = RowWords(sheet, row);
            std::string joined;
            for (const std::string& w : words)
                joined += w + " ";
            QVERIFY2(hasLine(words), joined.c_str());
        }
    }

    std::string joinedFailures() const {
        std::string all;
        for (const std::string& f : failures)
            all += f + "; ";
        return all;
    }

    bool shown(const std::string& start) const {
        for (const auto& m : ui.shown)
            if (m.text.rfind(start, 0) == 0)
                return true;
        return false;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetBrugerInitialer("TST");
    }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        world.reset();
    }
    void init() {
        dir = std::make_unique<test_support::TempDir>("kv-report-export");
        failures.clear();
        DeleteRegDBKey(0, GetRegDBPath("Printvalg"));
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "HuskValgteUdskrifter", false);
    }
    void cleanup() {
        window.reset();
        SetAnSetupObj(nullptr);
        setup.reset();
        dir.reset();
    }

    /// Where the save dialog puts a typed name: the home folder of the test's world.
    static std::string home(const std::string& name) { return QDir::homePath().toStdString() + "/" + name; }

    void oneReportIsSavedWhereTheUserSays() {
        TfTreeMain& w = open();
        const std::string chosen = home("aktier");
        bool dialogStaysOpen = false;
        onReportChoice([&](TfPrint& dlg) {
            click(dlg.AktiePage.boxes[int(reports::ChoiceBox::StamOpl)]);
            onSaveDialog("aktier");
            click(dlg.ExcelEksportBtn);
            dialogStaysOpen = dlg.isVisible();
            click(dlg.LukBtn);
        });
        w.Action(QStringLiteral("ActionPrint"))->trigger();
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        QVERIFY(dialogStaysOpen);
        // A name without an extension gets ".xlsx"; the user is told where it went.
        QVERIFY(fs::exists(chosen + ".xlsx"));
        QVERIFY(shown("Regnearket er gemt i \"" + chosen + ".xlsx\""));
        sameRowsAsPrinted(chosen + ".xlsx", 1);
    }

    void aGainsReportIsSavedWithThePrintedFigures() {
        TfTreeMain& w = open();
        const std::string chosen = home("avance.xlsx");
        onReportChoice([&](TfPrint& dlg) {
            click(dlg.AktiePage.boxes[int(reports::ChoiceBox::Avance)]);
            onSaveDialog("avance.xlsx");
            click(dlg.ExcelEksportBtn);
            click(dlg.LukBtn);
        });
        w.Action(QStringLiteral("ActionPrint"))->trigger();
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        // The sales sums, the acquisition sums as positive amounts and the gains of every sale
        // and of the total, as the printed report shows them.
        sameRowsAsPrinted(chosen, 10);
        const ReadSheet sheet = ReadXlsx(chosen);
        bool total = false;
        for (const auto& [pos, cell] : sheet)
            if (pos.second == 1 && cell.value == "I alt") {
                total = true;
                const double salg = test_support::CNumber(sheet.at({pos.first, 3}).value);
                const double anskaffelse = test_support::CNumber(sheet.at({pos.first, 4}).value);
                QVERIFY(anskaffelse > 0);
                QCOMPARE(test_support::CNumber(sheet.at({pos.first, 7}).value), salg - anskaffelse);
            }
        QVERIFY(total);
    }

    void aCancelledSaveWritesNothingAndSaysNothing() {
        TfTreeMain& w = open();
        onReportChoice([&](TfPrint& dlg) {
            click(dlg.ObligationPage.boxes[int(reports::ChoiceBox::StamOpl)]);
            onSaveDialog("");
            click(dlg.ExcelEksportBtn);
            click(dlg.LukBtn);
        });
        w.Action(QStringLiteral("ActionPrint"))->trigger();
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        QVERIFY(!fs::exists(home("obligationer.xlsx")));
        QVERIFY(ui.shown.empty());
    }

    void theReportListExportsEachChoiceIntoItsOwnWorkbook() {
        TfTreeMain& w = open();
        const std::string aktier = home("liste-aktier.xlsx"), obligationer = home("liste-obligationer.xlsx");
        int listRows = 0;
        onReportChoice([&](TfPrint& dlg) {
            click(dlg.AktiePage.boxes[int(reports::ChoiceBox::StamOpl)]);
            click(dlg.ObligationPage.boxes[int(reports::ChoiceBox::StamOpl)]);
            onModal(
                "Excel eksport", [](QWidget* m) { return qobject_cast<reports::TfShowPrint*>(m) != nullptr; },
                [&](QWidget* m) {
                    auto& list = *qobject_cast<reports::TfShowPrint*>(m);
                    listRows = list.PrintListBox->count();
                    QCOMPARE(list.ShowBtn->text(), QStringLiteral("&Eksporter"));
                    onSaveDialog("liste-aktier.xlsx");
                    click(list.ShowBtn);
                    list.PrintListBox->setCurrentRow(1);
                    onSaveDialog("liste-obligationer");
                    click(list.ShowBtn);
                    click(list.CloseBtn);
                });
            click(dlg.ExcelEksportBtn);
            click(dlg.LukBtn);
        });
        w.Action(QStringLiteral("ActionPrint"))->trigger();
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        QCOMPARE(listRows, 2);
        QVERIFY(fs::exists(aktier));
        QVERIFY(fs::exists(obligationer));
        QCOMPARE(ReadXlsx(aktier).at({1, 1}).value.rfind("Stamoplysninger for aktier", 0), std::size_t(0));
        QCOMPARE(ReadXlsx(obligationer).at({1, 1}).value.rfind("Stamoplysninger for obligationer", 0),
                 std::size_t(0));
    }

    void theTableExportOfTheMainWindowAsksWithTheSameDialog() {
        TfTreeMain& w = open();
        QVERIFY(w.Tree().NodeAktieKS());
        SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
        QVERIFY(w.Action(QStringLiteral("ActionExcel"))->isEnabled());
        const std::string chosen = home("bevaegelser.xlsx");
        onSaveDialog("bevaegelser.xlsx");
        w.Action(QStringLiteral("ActionExcel"))->trigger();
        QVERIFY2(failures.empty(), joinedFailures().c_str());
        const ReadSheet sheet = ReadXlsx(chosen);
        // The header row and one row per movement of the customer's shares.
        int movements = 0;
        for (std::int32_t i = 0; i < w.WorkingKunde()->CountAktier(true); ++i)
            movements += w.WorkingKunde()->GetAktie(i)->CountBevaegelser(2);
        QVERIFY(movements > 0);
        int rows = 0;
        for (const auto& [pos, cell] : sheet)
            rows = std::max(rows, pos.first);
        QCOMPARE(rows, movements + 1);
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::ReportExportTest)
#include "test_report_export.moc"
