// The header and footer dialog offscreen: multi-cell edits, print codes,
// copying the first page, the margin option, and saving only on OK.
#include "../foundation_qt/qt_test_env.h"
#include "../services/on_next_modal.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/print/ui/header_footer_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::print;

// Drives the header and footer editor through its widgets and checks what reaches the definition
// object beneath it. Most tests create a TPrintHeaderDlg or TPrintFooterDlg first and then a
// TfHeaderFooterDlg on it, because the form edits that object's cell records as the user types.
// SelectCells counts cells from 1 while the record arrays count from 0, so cell 5 is checked at
// index 4. The file on disk is a separate stage, covered by the tests that save and reload. Help
// handler and program folder are global, so the tests that set them also reset them.
class HeaderFooterDialogTest : public QObject {
    Q_OBJECT

    static std::string ReadFile(const std::string& path) {
        // A file that cannot be opened gives an empty string, so a missing file and an empty one
        // look the same to the caller.
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

private slots:
    // The width as the program's dialog shows it and a user types it: in
    // centimetres with the decimal comma.
    void widthShowsAndTakesTheDecimalComma() {
        QTemporaryDir dir;
        TPrintHeaderDlg dlg;
        dlg.FileName = dir.filePath("PrnHead.dat").toStdString();
        dlg.PrtCellsPageOne[0].Width = 5;
        dlg.Save();
        // Must come before Execute, which is expected to open a TfHeaderFooterDlg; the cast in the
        // callback checks that it did.
        InstallHeaderFooterDialog();
        QString shown, typed;
        // Registered before Execute because that call blocks until the dialog closes. The click on
        // OK at the end of the callback is what lets it return, and the captured strings are
        // compared only after that.
        kursvang::test::OnNextModal([&](QWidget* w) {
            auto* form = qobject_cast<TfHeaderFooterDlg*>(w);
            QVERIFY(form);
            QDoubleSpinBox* width = form->Pages[0].Width;
            shown = width->text();
            width->setFocus();
            // Selects the old text so that the typed digits replace "5,00" instead of being
            // inserted into it.
            QTest::keyClick(width, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(width, "3,25");
            // Leaving the field makes the spin box interpret the typed text, so the text read next
            // is the accepted value and not raw input.
            QTest::keyClick(width, Qt::Key_Tab);
            typed = width->text();
            QTest::mouseClick(form->BtnOk, Qt::LeftButton);
        });
        QVERIFY(dlg.Execute());
        QCOMPARE(shown, QString("5,00"));
        QCOMPARE(typed, QString("3,25"));
        // A second object reads the file afresh: 3.25 here shows that the comma was understood as
        // a decimal sign and that the value was saved, not merely kept in dlg.
        TPrintHeaderDlg again;
        again.FileName = dlg.FileName;
        again.Load();
        QCOMPARE(again.PrtCellsPageOne[0].Width, 3.25);
    }

    // Each "Vis linie" box stands beside its line of the grid, on both pages.
    void lineBoxesStandBesideTheirLines() {
        TPrintHeaderDlg dlg;
        TfHeaderFooterDlg form(dlg);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        for (int tab = 0; tab < 2; ++tab) {
            form.OnbPages->setCurrentIndex(tab);
            // Lets pending layout events run after the tab change; positions read earlier could
            // belong to a page not yet laid out.
            QApplication::processEvents();
            const HeaderFooterPage& page = form.Pages[static_cast<std::size_t>(tab)];
            for (int line = 0; line < 3; ++line) {
                QCheckBox* box = page.Lines[static_cast<std::size_t>(line)];
                QTableWidget* grid = page.Grid;
                const QRect row = grid->visualRect(grid->model()->index(line, 0));
                // The row is given in viewport coordinates and the box in its own, so both are
                // mapped to the form before they are compared.
                const int top = grid->viewport()->mapTo(&form, row.topLeft()).y();
                const int middle = box->mapTo(&form, box->rect().center()).y();
                // The lower bound counts and the upper does not: a row at 100 with height 20
                // accepts a box centre from 100 to 119.
                QVERIFY2(middle >= top && middle < top + row.height(),
                         qPrintable(QStringLiteral("page %1, line %2: box at %3, line %4..%5")
                                        .arg(tab + 1)
                                        .arg(line + 1)
                                        .arg(middle)
                                        .arg(top)
                                        .arg(top + row.height())));
            }
        }
    }

    void rangeEditsChangeEverySelectedCell() {
        TPrintHeaderDlg dlg;
        TfHeaderFooterDlg form(dlg);
        form.SelectCells(1, 3);
        QVERIFY(form.Editor().MultiSelection());
        QCOMPARE(form.Editor().Targets(), (std::vector<int>{1, 2, 3}));
        form.Pages[0].Adjustment->setCurrentIndex(2);
        // Setting the index from code does not emit activated, which Qt reserves for a user's
        // choice, so the test emits it itself. The shades value below needs no such help.
        emit form.Pages[0].Adjustment->activated(2);
        form.Pages[0].Shades->setValue(40);
        for (int k = 0; k < 3; ++k) {
            QCOMPARE(int(dlg.PrtCellsPageOne[k].Adjustment), 2);
            QCOMPARE(dlg.PrtCellsPageOne[k].ShadesPct, 40);
        }
        // Cell 4 lies just outside the range 1 to 3 and must keep its default.
        QCOMPARE(int(dlg.PrtCellsPageOne[3].Adjustment), 0);
        // A single click afterwards shows that cell's own values.
        dlg.PrtCellsPageOne[4].Text = "Midt";
        dlg.PrtCellsPageOne[4].Width = 3.5;
        form.SelectCells(5);
        QVERIFY(!form.Editor().MultiSelection());
        QCOMPARE(form.Pages[0].Text->text(), QString("Midt"));
        QCOMPARE(form.Pages[0].Width->value(), 3.5);
        QCOMPARE(form.Pages[0].Adjustment->currentIndex(), 0);
        QVERIFY(form.Pages[0].AutoWidth->isChecked());
        // Typing changes the current cell only.
        QTest::keyClicks(form.Pages[0].Text, "!");
        QCOMPARE(dlg.PrtCellsPageOne[4].Text, std::string("Midt!"));
        // Wrap is on from the start, so the neighbour at index 3 still being on shows that the
        // earlier range selection no longer applies.
        form.Pages[0].Wrap->setChecked(false);
        QVERIFY(!dlg.PrtCellsPageOne[4].Wrap);
        QVERIFY(dlg.PrtCellsPageOne[3].Wrap);
    }

    void codesAreAppended() {
        TPrintHeaderDlg dlg;
        dlg.PrintCodeList = ProgramPrintCodes();
        TfHeaderFooterDlg form(dlg);
        form.SelectCells(2);
        form.Pages[0].Text->setText("Dato: ");
        // ApplyCode takes the bare name, puts percent signs round it and adds it after the
        // existing text, in the record and in the edit field alike.
        form.ApplyCode("Dato");
        QCOMPARE(dlg.PrtCellsPageOne[1].Text, std::string("Dato: %Dato%"));
        QCOMPARE(form.Pages[0].Text->text(), QString("Dato: %Dato%"));
        // With several cells each keeps its own text and gets the code.
        dlg.PrtCellsPageOne[3].Text = "a";
        // Cells 4 and 5 are indexes 3 and 4: "a" becomes "a%Side%" and the empty cell becomes just
        // "%Side%".
        form.SelectCells(4, 5);
        form.ApplyCode("Side");
        QCOMPARE(dlg.PrtCellsPageOne[3].Text, std::string("a%Side%"));
        QCOMPARE(dlg.PrtCellsPageOne[4].Text, std::string("%Side%"));

        TfPrintCodes codes(dlg.PrintCodeList);
        QCOMPARE(codes.LbPrtCodes->count(), 13); // only the offered codes
        QCOMPARE(codes.LbPrtCodes->item(0)->text(), QString("Cpr-nummer person 1"));
        codes.LbPrtCodes->setCurrentRow(3);
        // Stands in for a double click, which must both store the code and accept the dialog. The
        // dialog is never run, so result() can only come from that handler. ChosenCode has no
        // percent signs, the form ApplyCode expects.
        emit codes.LbPrtCodes->itemDoubleClicked(codes.LbPrtCodes->currentItem());
        QCOMPARE(codes.ChosenCode, std::string("Dato"));
        QCOMPARE(codes.result(), int(QDialog::Accepted));
    }

    void framesAndFonts() {
        TPrintFooterDlg dlg;
        TfHeaderFooterDlg form(dlg);
        TfFrame frame;
        // The braces zero the array, so the two sides not set below are off with 0 and the
        // comparison is well defined.
        std::array<FrameLine, 4> frames{};
        frames[fsTop] = {true, 3};
        // A side that is off but still carries a number: Fill and Read must bring the 7 back even
        // though the line is not drawn.
        frames[fsLeft] = {false, 7};
        frame.Fill(frames);
        QCOMPARE(frame.Read(), frames);
        form.SelectCells(7, 8);
        form.ApplyFrames(frames);
        QCOMPARE(dlg.PrtCellsPageOne[6].FrameArr, frames);
        QCOMPARE(dlg.PrtCellsPageOne[7].FrameArr, frames);
        form.ApplyFont(PrintFont{"Arial", 11, fsBold | fsItalic});
        QCOMPARE(form.Pages[0].Attr->text(), QString("Fed, Italic"));
        QCOMPARE(form.Pages[0].Size->text(), QString("11"));
        QCOMPARE(dlg.PrtCellsPageOne[6].Font.Name, std::string("Arial"));
    }

    void copyFirstPageMakesIndependentCopies() {
        ScriptedUserInterface ui;
        ScopedUserInterface guard(ui);
        // The answer is queued before the click, since BtnCopy asks its question while click() is
        // still running.
        ui.Answer(mrYes);
        TPrintHeaderDlg dlg;
        dlg.PrtCellsPageOne[0].Text = "Forside";
        dlg.IncludeLinePageOne = {true, false, true};
        TfHeaderFooterDlg form(dlg);
        // The middle line starts off and is switched on through its box, so the copy has to take
        // the edited state, not the one the form opened with.
        form.Pages[0].Lines[1]->setChecked(true);
        form.BtnCopy->click();
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(ui.shown[0].text),
                 QString::fromUtf8(
                     "Ønsker du at kopiere \"Forside - toptekster\" til \"Rest. sider - toptekster\" ?"));
        QCOMPARE(dlg.PrtCellsRemainPages[0].Text, std::string("Forside"));
        QVERIFY(form.Pages[1].Lines[0]->isChecked() && form.Pages[1].Lines[1]->isChecked());
        // The tab is chosen first because SelectCells works on the active tab; cell 1 now means
        // the first record of the remaining pages.
        form.SetTab(1);
        form.SelectCells(1);
        QTest::keyClicks(form.Pages[1].Text, "x");
        QCOMPARE(dlg.PrtCellsRemainPages[0].Text, std::string("Forsidex"));
        QCOMPARE(dlg.PrtCellsPageOne[0].Text, std::string("Forside"));
        // Answering no copies nothing.
        ui.Answer(mrNo);
        dlg.PrtCellsPageOne[0].Text = "Ny";
        form.BtnCopy->click();
        QCOMPARE(dlg.PrtCellsRemainPages[0].Text, std::string("Forsidex"));
    }

    void marginOptionAndShorterForm() {
        TPrintHeaderDlg header;
        TfHeaderFooterDlg withMargin(header);
        TPrintFooterDlg footer;
        TfHeaderFooterDlg without(footer);
        // isHidden reports an explicit hide, so it works on forms that were never shown; isVisible
        // would be false for both.
        QVERIFY(!withMargin.MarginPanel->isHidden());
        QVERIFY(without.MarginPanel->isHidden());
        QVERIFY(without.height() < withMargin.height());
        QCOMPARE(withMargin.windowTitle(), QString("Definition af toptekster"));
        QCOMPARE(without.windowTitle(), QString("Definition af bundtekster"));
        withMargin.CbHeaderMargin->setChecked(true);
        QVERIFY(header.Margin);
        withMargin.Pages[1].Lines[2]->setChecked(false);
        QVERIFY(!header.IncludeLineRemainPages[2]);
        // Whatever state the box began in, going from off to on is a real change and must reach
        // the record.
        withMargin.Pages[1].Lines[2]->setChecked(true);
        QVERIFY(header.IncludeLineRemainPages[2]);
    }

    void popupMenuFollowsTheActiveTab() {
        TPrintHeaderDlg dlg;
        TfHeaderFooterDlg form(dlg);
        QStringList names;
        for (QAction* a : form.PopupMenu->actions()) {
            // Separators are listed too, so the comparison covers grouping and the positions used
            // below match the list: 5 is "Ord&klip" and 9 is "Ko&der".
            names << (a->isSeparator() ? QString("-") : a->text());
        }
        QCOMPARE(names, QStringList({"&Tekst", "&Bredde", "&Skygger", "&Justering", "&Orddeling", "Ord&klip",
                                     "&Autobredde", "-", "&Ramme", "Ko&der", "-",
                                     QString::fromUtf8("&Vælg skrifttype")}));
        form.SetTab(1);
        form.SelectCells(9);
        QAction* clip = form.PopupMenu->actions()[5];
        QVERIFY(!clip->isChecked());
        clip->trigger();
        QVERIFY(dlg.PrtCellsRemainPages[8].Clip);
        QVERIFY(!dlg.PrtCellsPageOne[8].Clip);
        QVERIFY(form.Pages[1].Clip->isChecked());
        // The code item does what the active tab's code button does.
        form.AskCode = [] { return std::optional<std::string>("Klokken"); };
        form.PopupMenu->actions()[9]->trigger();
        QCOMPARE(dlg.PrtCellsRemainPages[8].Text, std::string("%Klokken%"));
    }

    void helpShowsTheFocusedControlsTopic() {
        int shown = 0;
        InstallF1Help();
        SetHelpHandler([&](int topic) { shown = topic; });
        TPrintFooterDlg dlg;
        TfHeaderFooterDlg form(dlg);
        form.show();
        // Keyboard focus needs an active window; without it focusWidget() could be null when F1 is
        // sent.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.Pages[0].Width->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        QCOMPARE(shown, 4516);
        // click() does not move the focus, which stays in the width field, so 4550 comes from the
        // button and not from the focused control.
        form.Button1->click();
        QCOMPARE(shown, 4550);
        form.hide();
        // The handler refers to the local variable shown, so it must be removed before the test
        // returns.
        SetHelpHandler(nullptr);
    }

    void cancelKeepsTheFileAndOkSaves() {
        QTemporaryDir dir;
        TPrintHeaderDlg dlg;
        dlg.FileName = dir.filePath("PrnHead.dat").toStdString();
        dlg.PrtCellsPageOne[0].Text = "Gemt";
        dlg.Save();
        const std::string before = ReadFile(dlg.FileName);
        // Builds the function that ExecuteWith runs on the definition. The inner lambda takes ok
        // by value because it is used after the outer call has returned.
        auto edit = [](bool ok) {
            return [ok](TPrintDlg& d) {
                TfHeaderFooterDlg form(d);
                form.SelectCells(1);
                QTest::keyClicks(form.Pages[0].Text, " og ændret");
                ok ? form.BtnOk->click() : form.BtnCancel->click();
                return form.result() == QDialog::Accepted;
            };
        };
        // Typing reaches the record at once, yet after Cancel both file and cell must be as
        // before. The OK run therefore starts from "Gemt" again; had the cancelled edit stayed,
        // the added words would appear twice.
        QVERIFY(!dlg.ExecuteWith(edit(false)));
        QCOMPARE(ReadFile(dlg.FileName), before);
        QCOMPARE(dlg.CellList(0)[0].Text, std::string("Gemt"));
        QVERIFY(dlg.ExecuteWith(edit(true)));
        QCOMPARE(dlg.CellList(0)[0].Text, std::string("Gemt og ændret"));
    }

    void entryFunctionShowsErrorsInsteadOfThrowing() {
        ScriptedUserInterface ui;
        ScopedUserInterface guard(ui);
        // A folder where the header file should be: it cannot be read.
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath("PrnHead.dat")));
        // The program folder is passed with a trailing slash, which dir.path() does not supply.
        SetProgramFolder(dir.path().toStdString() + "/");
        // The failure must come back as 0 plus one message naming the file; an exception leaving
        // this call would fail the test.
        QCOMPARE(EditHeaderFooter(nullptr, false), 0);
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QVERIFY(ui.shown[0].text.find("PrnHead.dat") != std::string::npos);
        SetProgramFolder({});
    }

private:
    kursvang::test::QtSettingsEnv env_;
};

// Creates the application before the test object, so env_ is built with a QApplication in place
// and lasts through all the slots.
QTEST_MAIN(HeaderFooterDialogTest)
#include "test_header_footer_dialog.moc"
