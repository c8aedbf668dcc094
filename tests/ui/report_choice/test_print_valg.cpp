// "Valg af udskrifter" offscreen on the fixture customers: the boxes mirror
// the rules, print and preview go through the report table, the report list
// opens for two choices, and the settings are kept on closing. The export as
// the program wires it is tested with the main window (test_report_export).
#include "../../foundation_qt/qt_test_env.h"
#include "../panels/share_fixture.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/recording_canvas.h"
#include "kursvang/reports/gains_notes_reports.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/tools/report_fixture.h"
#include "kursvang/ui/dialogs/ugrp_vlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/report_choice/print_valg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>
#include <array>
#include <cstdio>
#include <functional>

using namespace kursvang;
using namespace kursvang::reports;
using tools::MakeReportFixture;
using tools::ReportFixtureKind;

namespace {

using kursvang::test_support::PdfText;

/// A report of one line per share: its title and the share names.
void TestBuilder(const BuildArgs& a, std::vector<std::string>& calls) {
    // The log shows which builders ran, in what order and for which purpose: a print or preview of
    // report 1 adds "build 1", an export adds "export 1". The tests compare the whole list, so an
    // extra build fails them too.
    calls.push_back((a.excel ? "export " : "build ") + std::to_string(a.nr));
    ReportFrame frame(a.builder, a.excel, a.kunde, a.kundeFilSti, a.koersel.Indstillinger());
    frame.DefineStandardLayouts({{"ISIN-kode", 3.0, 0, false, false}, {"Navn", 5.0, 0, true, false}});
    // The person is counted from 0 in the arguments and from 1 in the title: person 1 gives
    // "person 2", which a test looks for in the printed PDF.
    frame.AddTitleRows(GetReportTitle(a.nr) + " person " + std::to_string(a.person + 1));
    frame.AddColumnHeadings();
    for (int i = 0; i < a.kunde.CountAktier(true); ++i)
        frame.AddSecurityRow(
            {ReportCell::Text(a.kunde.GetAktie(i)->Fondskode), ReportCell::Text(a.kunde.GetAktie(i)->Navn)});
    frame.AddReportFooter();
}

// Takes the place of the preview window. It lays the report out on a recording canvas, counts the
// preview and returns at once with the answer the test has set, so no modal window waits for a
// user.
class ScriptedViewer final : public print::TViewPrint0 {
public:
    int Execute(print::TProgPrint& p) override {
        // The layout calls the print's OnCreatePrint, which raises `created`. It has to happen
        // once per preview, together with `shown`, or printed() counts wrong.
        p.LayoutForPreview();
        ++shown;
        return answer;
    }
    print::Canvas* PreviewCanvas() override { return &canvas; }
    print::DevRect PreviewRect() override { return {0, 0, 3267, 3267}; }
    print::RecordingCanvas canvas;
    int shown = 0;
    // With 1 the preview ends without a print; with 2 the window goes on to print the report.
    int answer = 1;
};

} // namespace

// init() gives each test its own folder, PDF printer and engine context, and open() builds the
// window on them. The scripted user interface, the viewer and the call log live as long as the
// class, so init() resets them.
class PrintValgTest : public QObject {
    Q_OBJECT
    test::QtSettingsEnv env;
    ScriptedUserInterface ui;
    std::unique_ptr<ScopedUserInterface> scoped;
    std::unique_ptr<test_support::TempDir> dir;
    std::unique_ptr<print::TQwPrinter> printer;
    std::unique_ptr<print::ScopedEngineContext> engine;
    ScriptedViewer viewer;
    std::vector<std::string> calls;
    int created = 0;
    // Previews and prints both raise `created`, and only previews raise `shown`, so the difference
    // is the prints. Two previews of which one went on to print give 3 - 2 = 1.
    int printed() const { return created - viewer.shown; }

    // Needs `dir`, so it can be called only between init() and cleanup().
    std::string pdf() const { return dir->File("udskrift.pdf"); }

    // Opens the window on the test's printer and viewer. The path given here supplies the file
    // name "(20002.6D1)" that is found again in the printed text. The returned window keeps a
    // reference to the customer and a callback into this object, so it must go before both.
    std::unique_ptr<TfPrint> open(TKunde& kunde, std::uint8_t person = 0) {
        auto dlg = std::make_unique<TfPrint>(kunde, "/data/2016/20002.6D1", nullptr,
                                             PrintValgTargets{printer.get(), &viewer});
        // Set before the window is shown: 0 is the first person, 1 the second.
        dlg->Person = person;
        // The window's own handler is copied and then captured by value, because the wrapper that
        // counts and calls on to it outlives this function.
        auto body = dlg->ProgPrint().OnCreatePrint;
        // The scripted viewer lays out once per preview; every other run is a print.
        dlg->ProgPrint().OnCreatePrint = [this, body](print::TProgPrint& p) {
            ++created;
            body(p);
        };
        // Child widgets report isVisible() only when their window is shown, and many tests ask for
        // that.
        dlg->show();
        return dlg;
    }
    static void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

private slots:
    // The builder table is shared by the whole process, so these stay registered for every test.
    // Number 1 is the shares' master data, 2 the shares' status and 17 the bonds' master data. A
    // test that replaces one of them must put it back.
    void initTestCase() {
        for (int nr : {1, 2, 17})
            ReportBuilderTable::Instance().Register(nr,
                                                    [this](const BuildArgs& a) { TestBuilder(a, calls); });
    }
    // The order matters: the printer is given the path of a file in `dir`, so the folder comes
    // first.
    void init() {
        ui.shown.clear();
        scoped = std::make_unique<ScopedUserInterface>(ui);
        dir = std::make_unique<test_support::TempDir>("kv-printvalg");
        printer = std::make_unique<print::TQwPrinter>(std::make_unique<print::PdfFilePrinterBackend>(pdf()));
        engine = std::make_unique<print::ScopedEngineContext>();
        viewer.shown = 0;
        viewer.answer = 1;
        calls.clear();
        created = 0;
        // The stored choices and print settings of an earlier test would otherwise be read by the
        // next window. With "HuskValgteUdskrifter" off, each window starts with nothing ticked
        // unless the test turns it on.
        DeleteRegDBKey(0, GetRegDBPath("Printvalg"));
        DeleteRegDBKey(0, GetRegDBPath("Print"));
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "HuskValgteUdskrifter", false);
    }
    // Releases in the reverse order of init(): the engine context before the printer, the printer
    // before the folder its file lies in, and the user interface last.
    void cleanup() {
        engine.reset();
        printer.reset();
        dir.reset();
        scoped.reset();
    }

    void boxesMirrorTheRulesAndReportsWithoutBuildersStayDisabled() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        QCOMPARE(dlg->windowTitle(), QString("Valg af udskrifter"));
        QCOMPARE(dlg->labUndergrupper->text(), QString("Der er valgt undergrupper."));
        QVERIFY(dlg->rbPerson1->isChecked());
        QVERIFY(dlg->rbPerson2->isVisible());
        QVERIFY(dlg->ExcelEksportBtn->isEnabled());
        QVERIFY(!dlg->NettokurstabskontoChk->isVisible());
        QCheckBox* status = dlg->AktiePage.boxes[int(ChoiceBox::Status)];
        QLineEdit* pr = dlg->AktiePage.years[int(ChoiceYear::StatusPr)];
        // The year field follows its box: ticking enables it and fills in 2016, and unticking
        // empties it again.
        QVERIFY(status->isEnabled());
        QVERIFY(!pr->isEnabled());
        click(status);
        QVERIFY(pr->isEnabled());
        QCOMPARE(pr->text(), QString("2016"));
        click(status);
        QCOMPARE(pr->text(), QString(""));
        // No builder registered for the share movement overview in this test.
        if (!ReportBuilderTable::Instance().HasBuilder(3))
            QVERIFY(!dlg->AktiePage.boxes[int(ChoiceBox::BevaegNom)]->isEnabled());
    }

    void aCompanyHasNoPersonChoiceAndNoSubgroups() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Company);
        auto dlg = open(*kunde);
        QVERIFY(!dlg->rbPerson1->isVisible());
        QVERIFY(!dlg->rbPerson2->isVisible());
        QCOMPARE(dlg->labUndergrupper->text(), QString("Der er ingen undergrupper valgt."));
        // With no subgroups the button answers with a message and opens no window, so no dialog
        // runner is needed here.
        click(dlg->Button1);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        // Only the start of the message is compared.
        QVERIFY(ui.shown[0].text.find("Der er ingen undergrupper oprettet") == 0);
    }

    // "Valg af undergruppe" chooses on a copy of the customer's subgroups.
    // OK, or "Annuller" answered with keeping the changes, gives the customer
    // exactly the choice set in place; a refused OK (none chosen) and then
    // "Annuller" without keeping leaves its bytes, and in every ending its
    // subgroups stay the same objects.
    void subgroupChoiceReachesTheCustomerOnlyWhenAccepted() {
        enum Slut { Ok, AnnullerBehold, AfvistAnnuller };
        for (const Slut slut : {Ok, AnnullerBehold, AfvistAnnuller}) {
            ui.shown.clear();
            auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
            QCOMPARE(kunde->CountUndergrupper(), 3);
            // The addresses are kept to be compared at the end: equal bytes alone would not show
            // that the objects had been replaced by copies.
            std::vector<const TUndergruppeObj*> grupper;
            for (int i = 0; i < kunde->CountUndergrupper(); ++i)
                grupper.push_back(kunde->GetUndergruppe(i));
            const std::string foer = test::KundeBytes(*kunde);
            // The expected result comes from a second customer changed directly. The check that
            // both start with the same bytes comes first, since without it a later difference
            // could come from the fixture and not from the dialog.
            auto iStedet = MakeReportFixture(ReportFixtureKind::Couple);
            QCOMPARE(test::KundeBytes(*iStedet), foer);
            // The same change as the boxes make below: the first subgroup off, the second on.
            iStedet->GetUndergruppe(0)->Udskriv = false;
            iStedet->GetUndergruppe(1)->Udskriv = true;
            const std::string valgt = test::KundeBytes(*iStedet);

            auto dlg = open(*kunde);
            std::string mensAaben;
            bool aabenEfterOk = false;
            // Takes over the running of the modal dialog: the lambda has to show the window
            // itself, and what it returns is the result the caller sees.
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& v = dynamic_cast<TfUGrpVlg&>(d);
                v.show();
                // The first subgroup is the only one chosen in the fixture, so after this none is,
                // and OK is refused until another box is ticked.
                v.CheckBoxes[0]->setChecked(false);
                if (slut == AfvistAnnuller) {
                    v.btnOK->click();
                    aabenEfterOk = v.isVisible();
                    // Read while the dialog is still open, to show that the refused OK had not
                    // already changed the customer.
                    mensAaben = test::KundeBytes(*kunde);
                    // The answer is queued before the click, because the question is asked and
                    // answered inside click().
                    ui.Answer(mrNo);
                    v.btnCancel->click();
                } else {
                    v.CheckBoxes[1]->setChecked(true);
                    // OK asks nothing, so only this ending queues an answer; one left over would
                    // be taken by a later question.
                    if (slut == AnnullerBehold)
                        ui.Answer(mrYes);
                    (slut == Ok ? v.btnOK : v.btnCancel)->click();
                }
                return v.result();
            });
            click(dlg->Button1);
            QCOMPARE(test::KundeBytes(*kunde), slut == AfvistAnnuller ? foer : valgt);
            if (slut == AfvistAnnuller) {
                QVERIFY(aabenEfterOk);
                QCOMPARE(mensAaben, foer);
                QCOMPARE(ui.shown.at(0).text, std::string("Der er ikke valgt nogen undergrupper."));
            }
            // OK shows nothing, "Annuller" shows its question, and the refused OK adds its own
            // message before that question, which makes 0, 1 and 2.
            QCOMPARE(ui.shown.size(), std::size_t(slut == Ok ? 0 : slut == AnnullerBehold ? 1 : 2));
            for (int i = 0; i < kunde->CountUndergrupper(); ++i)
                QCOMPARE(kunde->GetUndergruppe(i), grupper[static_cast<std::size_t>(i)]);
        }
    }

    void nothingChosenIsRefused() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        click(dlg->PrintBtn);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("Ingen udskrifter valgt."));
        QCOMPARE(ui.shown[0].type, MsgDlgType::Information);
        QVERIFY(dlg->isVisible());
        // The refusal comes before any builder is called.
        QVERIFY(calls.empty());
    }

    void oneChoicePreviewsAndPrintsWhenTheViewerSaysSo() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde, 1);
        QVERIFY(dlg->rbPerson2->isChecked());
        click(dlg->AktiePage.boxes[int(ChoiceBox::StamOpl)]);
        // The flag would reveal a list window opened for a single choice, which should go straight
        // to the viewer.
        bool listShown = false;
        dlg->ShowList = [&](TfShowPrint&) { listShown = true; };
        click(dlg->ViewBtn);
        QCOMPARE(viewer.shown, 1);
        QCOMPARE(printed(), 0);
        viewer.answer = 2;
        click(dlg->ViewBtn);
        QCOMPARE(viewer.shown, 2);
        QCOMPARE(printed(), 1);
        QVERIFY(!listShown);
        QVERIFY(dlg->isVisible());
        // Two builds for three layouts: the print after the second preview reuses the report built
        // for that preview.
        QCOMPARE(calls, (std::vector<std::string>{"build 1", "build 1"}));
        // Only the second click printed, so the file holds that report, with the second person in
        // its title and the file name from open().
        const std::string text = PdfText(pdf());
        QVERIFY2(text.find("Aktier: Stamoplysninger person 2") != std::string::npos, text.c_str());
        QVERIFY2(text.find("Nordlys Invest") != std::string::npos, text.c_str());
        QVERIFY2(text.find("(20002.6D1)") != std::string::npos, text.c_str());
    }

    void twoChoicesOpenTheListWhichStaysAfterAnUnprintedPreview() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        click(dlg->AktiePage.boxes[int(ChoiceBox::StamOpl)]);
        click(dlg->ObligationPage.boxes[int(ChoiceBox::StamOpl)]);
        bool stillOpen = false;
        // Stands in for the modal run of the list window, so the test shows, uses and closes the
        // list itself.
        dlg->ShowList = [&](TfShowPrint& list) {
            list.show();
            QCOMPARE(list.PrintListBox->count(), 2);
            // Row 1 is the second choice, the bonds. The log below holds "build 17" alone, so a
            // listed report is built only when it is shown.
            list.PrintListBox->setCurrentRow(1);
            click(list.ShowBtn);
            // Noted before close(), as the window is hidden afterwards in any case. The viewer's
            // answer is still 1, so nothing was printed.
            stillOpen = list.isVisible();
            list.close();
        };
        click(dlg->ViewBtn);
        QVERIFY(stillOpen);
        QCOMPARE(viewer.shown, 1);
        QCOMPARE(printed(), 0);
        QCOMPARE(calls, (std::vector<std::string>{"build 17"}));
    }

    // Printing skips the list window even for two choices: the reports are built in page order,
    // shares before bonds, and the window then closes with mrOk.
    void printRunsEveryChoiceAndCloses() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        click(dlg->AktiePage.boxes[int(ChoiceBox::StamOpl)]);
        click(dlg->ObligationPage.boxes[int(ChoiceBox::StamOpl)]);
        click(dlg->PrintBtn);
        QCOMPARE(printed(), 2);
        QCOMPARE(calls, (std::vector<std::string>{"build 1", "build 17"}));
        QVERIFY(!dlg->isVisible());
        QCOMPARE(dlg->result(), int(mrOk));
    }

    void landscapeReportsAreLaidOutAcross() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        click(dlg->AktiePage.boxes[int(ChoiceBox::Status)]);
        click(dlg->ViewBtn);
        QCOMPARE(viewer.shown, 1);
        QVERIFY(dlg->ProgPrint().PrintOrient() == print::TPrinterOrientation::poLandscape);
        // The status box is unticked first, as two ticked reports would open the list instead of
        // the viewer. The second preview also shows that landscape does not stick from the report
        // before.
        click(dlg->AktiePage.boxes[int(ChoiceBox::Status)]);
        click(dlg->AktiePage.boxes[int(ChoiceBox::StamOpl)]);
        click(dlg->ViewBtn);
        QVERIFY(dlg->ProgPrint().PrintOrient() == print::TPrinterOrientation::poPortrait);
    }

    void aMissingYearIsRefused() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        click(dlg->AktiePage.boxes[int(ChoiceBox::Status)]);
        QLineEdit* pr = dlg->AktiePage.years[int(ChoiceYear::StatusPr)];
        // Selecting first makes the typed digits replace the 2016 that the tick filled in. The two
        // digits "15" do not count as a year and are refused like an empty field.
        pr->selectAll();
        QTest::keyClicks(pr, "15");
        click(dlg->PrintBtn);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("Årstal mangler drdeh."));
        QCOMPARE(ui.shown[0].type, MsgDlgType::Error);
        QVERIFY(dlg->isVisible());
    }

    void emptySettingsStartWithWholeKronerAndZerosSuppressed() {
        // Nothing stored under "Print": the window and the run it prints in hold the program's first values.
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        QCOMPARE(dlg->cbDec->currentText(), QStringLiteral("0"));
        QVERIFY(dlg->UndertrykZeroChk->isChecked());
        QVERIFY(dlg->GrafikChk->isChecked());
        const TReportSettings run = dlg->RapportKoersel().Indstillinger();
        QCOMPARE(run.AntalDecimaler, 0);
        QVERIFY(run.UndertrykZero);
        // The box says with graphics and the setting says without, so a ticked box gives false.
        QVERIFY(!run.UdenGrafik);
    }

    // The first window stores its settings and is gone before they are read back, so the second
    // window can have them only from the store.
    void fontAndLayoutSettingsAreKept() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        {
            auto dlg = open(*kunde);
            // Replaces the font dialog: a returned font is an accepted choice, an empty optional a
            // cancelled one.
            dlg->FontDialog = [](const QFont& current, QWidget*) -> std::optional<QFont> {
                QFont f(current);
                f.setFamily("Courier New");
                f.setPointSize(12);
                f.setBold(true);
                f.setUnderline(true);
                return f;
            };
            click(dlg->bSkrifttype);
            QCOMPARE(dlg->RapportKoersel().Indstillinger().Skrift.Name, std::string("Courier New"));
            dlg->cbDec->setCurrentIndex(3);
            // setCurrentIndex() does not emit activated(), which Qt keeps for choices made by the
            // user, so the test emits it. Entry 3 stands for three decimals.
            emit dlg->cbDec->activated(3);
            QCOMPARE(ReadAppInt(0, "Print", "AntalDecimaler", -1), 3);
            click(dlg->UndertrykZeroChk);
            dlg->close();
        }
        PrintFontSetting stored = ReadPrintFontSetting();
        QCOMPARE(stored.font.Name, std::string("Courier New"));
        QCOMPARE(stored.font.Size, 12);
        QVERIFY(ReadAppBool(0, "PrintFont", "StyleBold", false));
        QVERIFY(ReadAppBool(0, "PrintFont", "StyleStrikeout", false)); // holds the underline flag
        // The default given is the opposite of what is expected, so a missing value fails the
        // check instead of passing it.
        QVERIFY(!ReadAppBool(0, "PrintFont", "StyleUnderline", true));

        // A cancelled font dialog stores the font unchanged; unchecking bold is stored.
        auto dlg = open(*kunde);
        QVERIFY(dlg->cbDec->currentIndex() == 3);
        // The stored bold flag must survive this: a cancel may not write an empty or default font.
        dlg->FontDialog = [](const QFont&, QWidget*) { return std::optional<QFont>(); };
        click(dlg->bSkrifttype);
        QVERIFY(ReadAppBool(0, "PrintFont", "StyleBold", false));
        dlg->FontDialog = [](const QFont& current, QWidget*) -> std::optional<QFont> {
            QFont f(current);
            f.setBold(false);
            return f;
        };
        click(dlg->bSkrifttype);
        QVERIFY(!ReadAppBool(0, "PrintFont", "StyleBold", true));
    }

    // Every print setting changed in the window is a setting of the run the next report prints in: a run
    // made before the change prints no more.
    void theNextReportPrintsWithEveryChangedSetting() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        auto dlg = open(*kunde);
        dlg->FontDialog = [](const QFont& current, QWidget*) -> std::optional<QFont> {
            QFont f(current);
            f.setFamily("Courier New");
            return f;
        };
        TfPrint& w = *dlg;
        // One row for each control: its name for the failure message, the change to make and the
        // test of the run's settings afterwards.
        struct Change {
            const char* control;
            std::function<void()> make;
            std::function<bool(const TReportSettings&)> holds;
        };
        const Change changes[] = {
            {"UndertrykZeroChk", [&w] { click(w.UndertrykZeroChk); },
             [&w](const TReportSettings& s) { return s.UndertrykZero == w.UndertrykZeroChk->isChecked(); }},
            {"GrafikChk", [&w] { click(w.GrafikChk); },
             [&w](const TReportSettings& s) {
                 // One box drives three settings: with graphics the top line is 2 and the shade
                 // 220, without them 0 and 255. The box is read when the check runs, after the
                 // click.
                 const bool grafik = w.GrafikChk->isChecked();
                 return s.UdenGrafik == !grafik && s.LinieTop == (grafik ? 2 : 0) &&
                        s.Skygge1 == (grafik ? 220 : 255);
             }},
            {"cbDec",
             [&w] {
                 w.cbDec->setCurrentIndex(4);
                 emit w.cbDec->activated(4);
             },
             [](const TReportSettings& s) { return s.AntalDecimaler == 4; }},
            {"bSkrifttype", [&w] { click(w.bSkrifttype); },
             [](const TReportSettings& s) { return s.Skrift.Name == "Courier New"; }},
        };
        // A run is fetched before each change so that one already exists. If the window went on
        // handing out that run, the check after the change would see the old setting.
        for (const Change& c : changes) {
            (void)w.RapportKoersel();
            c.make();
            QVERIFY2(c.holds(w.RapportKoersel().Indstillinger()), c.control);
        }
        // The window goes first, since it stores settings on closing and could write the keys
        // again after they are deleted. init() does not clear "PrintFont", so the font chosen here
        // is removed by the test itself.
        dlg.reset();
        DeleteRegDBKey(0, GetRegDBPath("Print"));
        DeleteRegDBKey(0, GetRegDBPath("PrintFont"));
    }

    void rememberedChoicesComeBackAndForeignValuesGo() {
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "HuskValgteUdskrifter", true);
        // Put in the store by hand before the window opens; after the window has closed it must no
        // longer read as true.
        WriteBoolToRegDB(0, GetRegDBPath("Printvalg"), "AN_StamOplChk", true);
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        {
            auto dlg = open(*kunde);
            click(dlg->AktiePage.boxes[int(ChoiceBox::Status)]);
            QLineEdit* pr = dlg->AktiePage.years[int(ChoiceYear::StatusPr)];
            pr->selectAll();
            QTest::keyClicks(pr, "2015");
            // Closing is what stores the choices, so the values are read only after this.
            click(dlg->LukBtn);
        }
        QCOMPARE(ReadAppInt(0, "Printvalg", "A_StatusPr", 0), 2015);
        QVERIFY(!ReadAppBool(0, "Printvalg", "AN_StamOplChk", false));
        auto dlg = open(*kunde);
        QVERIFY(dlg->AktiePage.boxes[int(ChoiceBox::Status)]->isChecked());
        QCOMPARE(dlg->AktiePage.years[int(ChoiceYear::StatusPr)]->text(), QString("2015"));
        // The field is enabled as well as filled, so a restored tick has the same effect on its
        // year as a click.
        QVERIFY(dlg->AktiePage.years[int(ChoiceYear::StatusPr)]->isEnabled());
    }

    void aFailingBuilderKeepsTheWindowOpen() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        // Replaces the builder behind the status box. Its exception must end as one message with
        // the exception's own text, not leave the click handler.
        ReportBuilderTable::Instance().Register(
            2, [](const BuildArgs&) { throw std::runtime_error("Beregningen fejlede."); });
        auto dlg = open(*kunde);
        click(dlg->AktiePage.boxes[int(ChoiceBox::Status)]);
        click(dlg->PrintBtn);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("Beregningen fejlede."));
        QVERIFY(dlg->isVisible());
        // Puts the ordinary builder back, because the table is shared with the tests that follow.
        ReportBuilderTable::Instance().Register(2, [this](const BuildArgs& a) { TestBuilder(a, calls); });
    }

    // The bond gains report names the customer's accounting principle; one outside the known
    // ones ends the report with the conversion error, shown once, and the window stays usable.
    void anUnknownPrincipleEndsTheBondGainsReportAndTheWindowStays() {
        auto kunde = MakeReportFixture(ReportFixtureKind::Couple);
        // A principle with no text of its own, so the conversion throws while the report is being
        // built and the number 9 turns up in the message.
        kunde->RgnSkPrincip = 9;
        // Brings in the program's own builders for these reports in place of a test builder. It
        // must come before open(), as a box without a builder stays disabled.
        RegisterGevinstOgNoteRapporter();
        auto dlg = open(*kunde);
        click(dlg->ObligationPage.boxes[int(ChoiceBox::Avance)]);
        // Preview and print are tried in turn on the same window, so the second pass also shows
        // that the first failure left it usable.
        for (QAbstractButton* b :
             {static_cast<QAbstractButton*>(dlg->ViewBtn), static_cast<QAbstractButton*>(dlg->PrintBtn)}) {
            // Cleared on each pass, so the count below is the messages of this one click.
            ui.shown.clear();
            click(b);
            QCOMPARE(ui.shown.size(), std::size_t(1));
            QCOMPARE(ui.shown[0].type, MsgDlgType::Error);
            QCOMPARE(ui.shown[0].text,
                     std::string("KundeRegnskabPrincipToStr fejl: '9' har ingen streng-repræsentation."));
            QVERIFY(dlg->isVisible());
            QVERIFY(dlg->PrintBtn->isEnabled());
        }
        // The viewer counts a preview only after its layout is done, so 0 means that no layout was
        // completed. The missing file shows that the failed print left nothing behind.
        QCOMPARE(viewer.shown, 0);
        QVERIFY(!std::filesystem::exists(pdf()));
    }
};

QTEST_MAIN(PrintValgTest)
#include "test_print_valg.moc"
