/*
 * Runs the Qt controls and dialog helpers as a user would, with real widgets, simulated keys and
 * clicks, and settings written to temporary folders. A modal box or dialog blocks its caller, so
 * these tests first queue a timer that acts inside the box's own event loop. Other tests replace
 * the message interface or the clock with a scripted one for the length of a scope. Some state is
 * global, such as the main window, the DPI factor and the help handler, and a test that changes it
 * puts it back before it ends.
 */
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/foundation_qt/dialog_pos.h"
#include "kursvang/foundation_qt/instance_raiser.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/pro_panel.h"
#include "kursvang/platform/single_instance.h"
#include "qt_test_env.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <thread>

using namespace kursvang;

class ControlsTest : public QObject {
    Q_OBJECT

private:
    // Shared by the slots, so settings stored by one are still there for the next. The tests
    // therefore use different form names, such as fTestPos, fFixed and fIni, to keep their keys
    // apart.
    test::QtSettingsEnv env;

private slots:
    // Runs before the other slots, so the title is set when they start.
    void initTestCase() { SetApplicationTitle("Kursvang 2016"); }

    void messageBoxIsCentredOverTheMainWindow() {
        QWidget main;
        main.setGeometry(100, 100, 801, 601);
        main.show();
        SetMainWindow(&main);
        QWidget kunde;
        kunde.setObjectName("fKunde");
        kunde.setGeometry(700, 500, 200, 100);
        // Runs once without an owner and once with a window off to the side; the box must be
        // centred over the main window both times.
        for (QWidget* owner : {static_cast<QWidget*>(nullptr), &kunde}) {
            QRect boxGeometry;
            // The call below does not return until the box is closed. The timer fires in the box's
            // event loop, notes the geometry and presses the button captioned "&Nej", which gives
            // mrNo.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                boxGeometry = box->frameGeometry();
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == "&Nej")
                        b->click();
            });
            int r = CenteredMessageDlg(QString("Gem ændringer?"), MsgDlgType::Confirmation, mbYesNoCancel,
                                       owner, 0);
            QCOMPARE(r, int(mrNo));
            QCOMPARE(boxGeometry.topLeft(), CenteredPosition(main.frameGeometry(), boxGeometry.size()));
        }
        // Half pixels are dropped: (101 - 20) / 2 is 40.5 and gives 40, and (51 - 10) / 2 is 20.5
        // and gives 20.
        QCOMPARE(CenteredPosition(QRect(0, 0, 101, 51), QSize(20, 10)), QPoint(40, 20));
        // The main window is a local variable, so the global pointer must be cleared before it
        // goes away.
        SetMainWindow(nullptr);
    }

    void theSeamShowsOnTheMainThreadOnly() {
        QtUserInterface qtUi;
        ScopedUserInterface scoped(qtUi);
        // Marks the calling thread as the one that may show windows; the worker started further
        // down is then a different thread.
        MarkMainThread();
        QString shownText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            box->buttons().first()->click();
        });
        QCOMPARE(ShowMessage("Disken er fuld", MsgDlgType::Error, mbOK), int(mrOk));
        QCOMPARE(shownText, QString("Disken er fuld"));
        int answer = -1;
        // No timer stands ready to close a box here, so a window opened from this thread would
        // leave join() waiting.
        std::thread worker(
            [&] { answer = ShowMessage("fra tråden", MsgDlgType::Confirmation, mbYesNoCancel); });
        // The worker must be finished before answer is read, since it is written there without a
        // lock.
        worker.join();
        QCOMPARE(answer, int(mrYes)); // logged, default answer, no window
    }

    // Places are those of the client area: the frame around it is the
    // window manager's and not known before the window is mapped.
    void dialogPositionsPersistInTheRegistry() {
        QPoint pos(123, 87);
        {
            QDialog form;
            form.setObjectName("fTestPos");
            auto* dp = new TDialogPos(&form);
            dp->Persistens = TPersistensType::ptRegistry;
            form.show();
            // Set after show(), so these are the form's values when it is hidden. The block then
            // destroys the form, and what the second one finds can come from the registry alone.
            form.setGeometry(QRect(pos, QSize(333, 222)));
            form.hide();
        }
        const std::string key = GetDialogPosKey("fTestPos");
        QCOMPARE(ReadIntFromRegDB(0, key, "FormXPos", -1), 123);
        QCOMPARE(ReadIntFromRegDB(0, key, "FormYPos", -1), 87);
        QCOMPARE(ReadIntFromRegDB(0, key, "FormWidth", -1), 333);
        QDialog again;
        // The object name is part of the registry key, so the same name is what makes this form
        // find the stored place.
        again.setObjectName("fTestPos");
        auto* dp = new TDialogPos(&again);
        dp->Persistens = TPersistensType::ptRegistry;
        // Showing the form is what brings the stored place and size back; no geometry is set in
        // the code here.
        again.show();
        QCOMPARE(again.geometry(), QRect(pos, QSize(333, 222)));

        // A fixed-size form keeps its own size; a maximised one stores only its state.
        QDialog fixed;
        fixed.setObjectName("fFixed");
        fixed.setFixedSize(200, 100);
        auto* fp = new TDialogPos(&fixed);
        fp->Persistens = TPersistensType::ptRegistry;
        fixed.show();
        // Hiding is enough to store the place: the form is still alive when the registry is read.
        fixed.hide();
        QVERIFY(!RegDBValueExists(0, GetDialogPosKey("fFixed"), "FormWidth"));
        QVERIFY(RegDBValueExists(0, GetDialogPosKey("fFixed"), "FormXPos"));
        QWidget big;
        big.setObjectName("fBig");
        auto* bp = new TDialogPos(&big);
        bp->Persistens = TPersistensType::ptRegistry;
        big.showMaximized();
        big.hide();
        // A maximised form is stored as state 2, and a normal one as 0 in the ini test below. Its
        // place is left out.
        QCOMPARE(ReadIntFromRegDB(0, GetDialogPosKey("fBig"), "FormState", -1), 2);
        QVERIFY(!RegDBValueExists(0, GetDialogPosKey("fBig"), "FormXPos"));
    }

    void dialogPositionsPersistInAnIniFile() {
        std::string ini = env.path("windows/pos.ini");
        {
            QDialog form;
            form.setObjectName("fIni");
            auto* dp = new TDialogPos(&form);
            dp->SetIniFileName(ini);
            // With SaveSize off the width is not written, so only the position can be compared
            // after the second form is shown.
            dp->SaveSize = false;
            form.show();
            form.setGeometry(QRect(QPoint(40, 50), form.size()));
            form.hide();
        }
        QCOMPARE(IniReadInteger(ini, "fIni", "FormXPos", -1), 40);
        QCOMPARE(IniReadInteger(ini, "fIni", "FormState", -1), 0);
        QVERIFY(!IniValueExists(ini, "fIni", "FormWidth"));
        QDialog again;
        again.setObjectName("fIni");
        auto* dp = new TDialogPos(&again);
        dp->SetIniFileName(ini);
        again.show();
        QCOMPARE(again.geometry().topLeft(), QPoint(40, 50));
    }

    void cprEditChecksDateAndFillsTheSerial() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        TCPREdit edit;
        struct Case {
            QString typed;
            bool valid;
            int code;
            QString after;
        };
        // A bare date gets the serial 0000 and code 0. 31 February gives code 3 and leaves the
        // text alone. Too few digits give code 1, and the text reads as ten characters: "01021612"
        // gains two spaces and an empty field reads as ten.
        const Case cases[] = {
            {"010216", true, 0, "0102160000"},      {"0102169999", true, 0, "0102169999"},
            {"3102161234", false, 3, "3102161234"}, {"01021612", false, 1, "01021612  "},
            {"", false, 1, "          "},
        };
        for (const auto& c : cases) {
            edit.SetCprText(c.typed);
            // True keeps the check silent, so after the five cases no message has been recorded;
            // false, used below, shows one.
            QCOMPARE(edit.ValidateCpr(true), c.valid);
            QCOMPARE(edit.LastCode, c.code);
            QCOMPARE(edit.CprText(), c.after);
        }
        QVERIFY(ui.shown.empty());
        // An empty field is refused with code 1 until this is set.
        edit.AllowEmpty = true;
        edit.SetCprText("");
        QVERIFY(edit.ValidateCpr(false));
        edit.SetCprText("3102161234");
        QVERIFY(!edit.ValidateCpr(false));
        QCOMPARE(ui.shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(ui.shown[0].text),
                 QString("Fødselsdatoen i CPR-nummeret er ugyldig"));
    }

    void dateEditExpandsYearsByTheFixedClock() {
        // Noon on 5 March 2016. The expected years depend on this date, so the test gives the same
        // result whenever it runs.
        FixedClock clock(EncodeDate(2016, 3, 5) + 0.5);
        ScopedClock scoped(clock);
        ScriptedUserInterface ui;
        ScopedUserInterface scopedUi(ui);
        TDateEd edit;
        struct Case {
            TDateEd::TWhenModify mode;
            QString typed;
            QString expanded;
        };
        // With the epoch rule 16 becomes 2016 but 20 becomes 1920. The other two rules are strict
        // about today: 5 March goes to 2116 as future and to 1916 as past, while the 6th and the
        // 4th stay in 2016. A year typed with four digits is kept.
        const Case cases[] = {
            {TDateEd::wmUseEpoch, "050316", "05-03-2016"},
            {TDateEd::wmUseEpoch, "050320", "05-03-1920"},
            {TDateEd::wmAlwaysFuture, "050316", "05-03-2116"},
            {TDateEd::wmAlwaysFuture, "060316", "06-03-2016"},
            {TDateEd::wmAlwaysPast, "040316", "04-03-2016"},
            {TDateEd::wmAlwaysPast, "050316", "05-03-1916"},
            {TDateEd::wmUseEpoch, "05032016", "05-03-2016"},
        };
        for (const auto& c : cases) {
            edit.WhenModify = c.mode;
            edit.clear();
            QTest::keyClicks(&edit, c.typed);
            QVERIFY(edit.ValidateDate(true));
            QCOMPARE(edit.displayText(), c.expanded);
        }
        edit.WhenModify = TDateEd::wmUseEpoch;
        edit.RejectDates = TDateEd::rdFuture;
        // Tomorrow by the fixed clock is refused, while today, set a few lines below, is accepted.
        edit.SetDate(EncodeDate(2016, 3, 6));
        QVERIFY(!edit.ValidateDate(false));
        QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("Datoen må ikke være fremtidig"));
        edit.SetDate(EncodeDate(2016, 3, 5));
        QVERIFY(edit.ValidateDate(false));
        // Setting this replaces the ban on future dates; yesterday is now the date refused.
        edit.RejectDates = TDateEd::rdPast;
        edit.SetDate(EncodeDate(2016, 3, 4));
        QVERIFY(!edit.ValidateDate(true));
        edit.setText("31-02-2016");
        QVERIFY(!edit.ValidateDate(false));
        QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("Datoen er ugyldig"));
        edit.clear();
        // An empty field is refused until AllowEmpty is set, also after a date has been in it.
        QVERIFY(!edit.ValidateDate(true));
        edit.AllowEmpty = true;
        QVERIFY(edit.ValidateDate(true));
        QVERIFY(edit.IsEmpty());
    }

    void leavingAModifiedDateEditValidatesAndEnterIsHeldBack() {
        FixedClock clock(EncodeDate(2016, 3, 5));
        ScopedClock scoped(clock);
        ScriptedUserInterface ui;
        ScopedUserInterface scopedUi(ui);
        QDialog dlg;
        auto* edit = new TDateEd(&dlg);
        auto* other = new QLineEdit(&dlg);
        auto* ok = new QPushButton("OK", &dlg);
        // As the default button, OK is pressed by an Enter that reaches the dialog. That makes an
        // Enter held back by the edit visible as a dialog that stays open.
        ok->setDefault(true);
        QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
        dlg.show();
        // Focus changes, which trigger the validation, need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        edit->setFocus();
        QTest::keyClicks(edit, "310216");
        QTest::keyClick(edit, Qt::Key_Return);
        QVERIFY(dlg.isVisible()); // invalid: Enter does not reach OK
        QCOMPARE(ui.shown.size(), size_t(1));
        other->setFocus();
        QCOMPARE(ui.shown.size(), size_t(2)); // leaving validates again
        // Lets queued events run first, because the focus is not expected back in the edit until
        // then.
        QTest::qWait(10);
        QCOMPARE(QApplication::focusWidget(), edit); // and the focus comes back
        bool skipped = false;
        // The hook runs before the validation and can switch it off. The date is still 31
        // February, yet no third message comes and the focus may leave.
        edit->BeforeExit = [&](TCustomDateCprEdit*, bool& doValidate) {
            doValidate = false;
            skipped = true;
        };
        other->setFocus();
        QVERIFY(skipped);
        QCOMPARE(ui.shown.size(), size_t(2));
        // Removed so that the next steps validate again; the hook also refers to a local variable.
        edit->BeforeExit = nullptr;
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, "050316");
        // A valid date is expanded to its full year and the same Enter goes on to OK, so one key
        // press does both.
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(edit->displayText(), QString("05-03-2016"));
        QVERIFY(!dlg.isVisible()); // valid: OK accepted the dialog
    }

    // Typed and left, a number shows in its field's picture with the decimal
    // comma; a window that only loses the activation keeps what is typed.
    void numberFieldShowsItsValueInItsPictureWhenLeft() {
        QDialog dlg;
        auto* num = new TPBNumEdit(&dlg);
        auto* other = new QLineEdit(&dlg);
        auto* layout = new QVBoxLayout(&dlg);
        layout->addWidget(num);
        layout->addWidget(other);
        dlg.show();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // The type number picks the picture: 4 shows two decimals, 5 four and 17 none. A typed
        // point separates thousands, so "1.000" means one thousand and becomes "1.000,00". An
        // empty field stays empty instead of showing zero.
        struct Case {
            int type;
            const char* typed;
            const char* shown;
        } cases[] = {
            {4, "20", "20,00"},
            {4, "1234,5", "1.234,50"},
            {4, "", ""},
            {5, "98,5", "98,5000"},
            {17, "7", "7"},
            {36, "-5", "-5,00"},
            {7, "1.000", "1.000,00"},
        };
        for (const Case& c : cases) {
            SetPBNumEditType(num, c.type);
            num->clear();
            num->setFocus();
            QTest::keyClicks(num, c.typed);
            // Tab moves the focus within the window, and that is what formats the number.
            QTest::keyClick(num, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(other));
            QCOMPARE(num->text(), QString(c.shown));
        }
        SetPBNumEditType(num, 4);
        num->clear();
        num->setFocus();
        QTest::keyClicks(num, "20");
        QWidget elsewhere;
        elsewhere.show();
        // Here the whole window loses the activation. The text must stay "20", not become "20,00",
        // so that the user can go on typing after coming back.
        QApplication::setActiveWindow(&elsewhere);
        QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
        QCOMPARE(num->text(), QString("20"));
    }

    void historyComboKeepsItsEntries() {
        QWidget form;
        form.setObjectName("fStier");
        {
            auto* combo = new THistoryCombo(&form);
            combo->addItems({"A", "B"});
            // "b" matches the entry "B" without regard to case, so the list stays at two.
            combo->setEditText("b");
            combo->AddTextToHistory();
            QCOMPARE(combo->count(), 2);
            // Blanks around the text are trimmed, and a new entry goes first in the list.
            combo->setEditText(" C ");
            combo->AddTextToHistory();
            QCOMPARE(combo->itemText(0), QString("C"));
            combo->SetIniSectionName("DataSti"); // loads (nothing stored yet) ...
            // Loading an unstored section emptied the list, so the entries are added again to have
            // something to save.
            combo->addItems({"C", "A", "B"});
            delete combo; // ... and saves when destroyed
        }
        // The key is built from the form's name and the section, and the entries are numbered from
        // 1 in list order.
        const std::string key = GetSettingsKey(1, "", "fStier\\DataSti");
        QCOMPARE(ReadStrFromRegDB(0, key, "1", ""), std::string("C"));
        QCOMPARE(ReadStrFromRegDB(0, key, "3", ""), std::string("B"));
        // Declared after its parent form and therefore destroyed before it; in the opposite order
        // the parent would try to delete an object on the stack.
        THistoryCombo again(&form);
        again.SetIniSectionName("DataSti");
        again.Loaded();
        QCOMPARE(again.count(), 3);
        QCOMPARE(again.currentText(), QString("C"));
        THistoryCombo ini(&form);
        ini.Persistens = TPersistensType::ptIniFile;
        ini.SetIniFileName(env.path("windows/h.ini"));
        ini.addItem("X");
        // Without a section name nothing is written, which the read below shows by returning its
        // default "?".
        ini.SaveHistory();
        QCOMPARE(IniReadString(env.path("windows/h.ini"), "", "1", "?"), std::string("?"));
        ini.SetIniSectionName("Hist");
        QCOMPARE(ini.count(), 0); // nothing stored under the section yet
        ini.addItem("Y");
        ini.SaveHistory();
        QCOMPARE(IniReadString(env.path("windows/h.ini"), "Hist", "1", ""), std::string("Y"));
    }

    void pictureFieldShowsFixedDecimalsWhenNotEdited() {
        TOvcPictureFieldEx field;
        SetPictureFieldType(&field, 3);
        QCOMPARE(field.DecimalPlaces, 2);
        QCOMPARE(field.maxLength(), 13);
        field.setText("1234,5");
        field.SetDrawThousandSep(true); // before DecimalPlacesFixed: no effect
        QVERIFY(!field.DrawThousandSep());
        field.SetDecimalPlacesFixed(true);
        // Painted text and stored text differ: "1234,5" is drawn with two decimals while the field
        // is not being edited.
        QCOMPARE(field.PaintedText(), QString("1234,50"));
        field.SetDrawThousandSep(true);
        QCOMPARE(field.PaintedText(), QString("1.234,50"));
        // Turning fixed decimals off also drops the thousand separator, so it has to be asked for
        // again afterwards.
        field.SetDecimalPlacesFixed(false);
        QVERIFY(!field.DrawThousandSep());
        field.SetDecimalPlacesFixed(true);
        field.show();
        field.setFocus();
        // Some platforms do not activate the window. The wait may then fail without failing the
        // test, and the focused text is checked only if the focus arrived.
        QVERIFY(QTest::qWaitFor([&] { return field.HasFocus(); }, 1000) || !field.isActiveWindow());
        if (field.HasFocus())
            QCOMPARE(field.PaintedText(), QString("1234,5"));
        TPBNumEdit num;
        SetPBNumEditType(&num, 4);
        QCOMPARE(num.maxLength(), 13);
        // "99.999.999,99" is 13 characters, exactly the length limit, so the separators have to
        // fit as well as the digits.
        num.SetValue(99999999.99);
        QCOMPARE(num.text(), QString("99.999.999,99"));
        QCOMPARE(num.Value(), 99999999.99);
    }

    void buttonsHaveTheirKindsAndStandardSize() {
        // At factor 1.0 the requested 100 x 30 is replaced by the standard 75 x 25. At 1.25 the
        // request is kept, unless FormScaled is off.
        SetDpiFactor(1.0);
        TQwBtn btn;
        btn.SetBounds(0, 0, 100, 30);
        QCOMPARE(btn.size(), QSize(75, 25));
        SetDpiFactor(1.25);
        btn.SetBounds(0, 0, 100, 30);
        QCOMPARE(btn.size(), QSize(100, 30));
        btn.FormScaled = false;
        btn.SetBounds(0, 0, 100, 30);
        QCOMPARE(btn.size(), QSize(75, 25));
        SetDpiFactor(1.0);
        QCOMPARE(TQwBmpBtn(nullptr, TBitBtnKind::bkOK).text(), QString("OK"));
        QCOMPARE(TQwBmpBtn(nullptr, TBitBtnKind::bkCancel).text(), QString("Annuller"));
        QCOMPARE(TQwBmpBtn(nullptr, TBitBtnKind::bkHelp).text(), QString("&Hjælp"));
        QDialog dlg;
        auto* close = new TQwBmpBtn(&dlg, TBitBtnKind::bkClose);
        QCOMPARE(close->text(), QString("&Luk"));
        dlg.show();
        close->click();
        QVERIFY(!dlg.isVisible());
        auto* cancel = new TQwBmpBtn(&dlg, TBitBtnKind::bkCancel);
        // exec() blocks, so the click is queued first and arrives inside the dialog's own loop.
        QTimer::singleShot(0, cancel, &QPushButton::click);
        QCOMPARE(dlg.exec(), int(mrCancel));
        int help = 0;
        // Receives the HelpContext of the button that was clicked. It refers to a local variable
        // and is therefore replaced by an empty handler below.
        SetHelpHandler([&](int ctx) { help = ctx; });
        auto* helpBtn = new TQwBmpBtn(&dlg, TBitBtnKind::bkHelp);
        helpBtn->HelpContext = 53730;
        helpBtn->click();
        QCOMPARE(help, 53730);
        SetHelpHandler({});
        // After this call SetGlyph leaves a button without its icon.
        HideButtonGlyphs();
        TQwBmpBtn plain;
        plain.SetGlyph(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
        QVERIFY(plain.icon().isNull());
    }

    void scrollBoxReportsScrollCodesAndTheEnd() {
        TScrlBx box;
        auto* inner = new QWidget;
        // Larger than the 200 x 200 box in both directions, so both scroll bars have somewhere to
        // go.
        inner->setFixedSize(400, 2000);
        box.setWidget(inner);
        box.resize(200, 200);
        box.show();
        std::vector<std::pair<bool, int>> seen;
        box.OnScrlBxScroll = [&](TScrlBx*, bool vertical, TScrollMessage& msg) {
            seen.emplace_back(vertical, msg.ScrollCode);
        };
        box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        box.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        box.verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
        // An action reports its own code followed by 8 for the end: one line down gives 1 and 8,
        // one page right 3 and 8, and a jump to the bottom 7 and 8.
        std::vector<std::pair<bool, int>> expected{{true, 1},  {true, 8}, {false, 3},
                                                   {false, 8}, {true, 7}, {true, 8}};
        QCOMPARE(seen, expected);
    }

    void treeSelectionModes() {
        TTreeView tree;
        auto* a = new QTreeWidgetItem(&tree, {"a"});
        auto* b = new QTreeWidgetItem(&tree, {"b"});
        // Set before the handlers are attached, so it is not counted.
        tree.setCurrentItem(a);
        int changes = 0, asks = 0;
        tree.OnChanging = [&](TTreeView*, QTreeWidgetItem*, bool& allow) {
            ++asks;
            allow = false;
        };
        tree.OnChange = [&](TTreeView*, QTreeWidgetItem*) { ++changes; };
        // Mode 1 goes through the handlers. OnChanging refuses, so a stays current, yet OnChange
        // has been counted once.
        SelectTreeNode(b, &tree, 1);
        QCOMPARE(tree.currentItem(), a);
        QCOMPARE(std::make_pair(asks, changes), std::make_pair(1, 1));
        // Mode 2 moves the selection without asking: neither counter changes, and both handlers
        // are still in place afterwards.
        SelectTreeNode(b, &tree, 2);
        QCOMPARE(tree.currentItem(), b);
        QCOMPARE(std::make_pair(asks, changes), std::make_pair(1, 1));
        QVERIFY(tree.OnChanging && tree.OnChange);
        // Mode 0 leaves the asking to the tree, where the handler refuses and b stays current.
        SelectTreeNode(a, &tree, 0);
        QCOMPARE(tree.currentItem(), b); // refused through the tree's own path too
        QCOMPARE(asks, 2);
    }

    // What the user does goes through the same handlers as a selection in code.
    void treeAsksBeforeAClickOrAKeyMovesIt() {
        TTreeView tree;
        auto* a = new QTreeWidgetItem(&tree, {"a"});
        auto* b = new QTreeWidgetItem(&tree, {"b"});
        tree.setCurrentItem(a);
        tree.show();
        // The tree must be laid out on screen before the place of an item can be used for a click.
        QVERIFY(QTest::qWaitForWindowExposed(&tree, 60000));
        bool allow = false;
        QStringList calls;
        tree.OnChanging = [&](TTreeView* t, QTreeWidgetItem* node, bool& allowChange) {
            QVERIFY(t->currentItem() != node); // asked before anything moves
            calls << "changing " + node->text(0);
            allowChange = allow;
        };
        tree.OnChange = [&](TTreeView*, QTreeWidgetItem* node) { calls << "change " + node->text(0); };
        const QPoint onB = tree.visualItemRect(b).center();
        // Sent to the viewport because the item's rectangle is in its coordinates, not in those of
        // the tree.
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onB);
        QTest::keyClick(&tree, Qt::Key_Down);
        // Mouse and keyboard are each asked about once. After a refusal there is no change call,
        // and neither the current item nor the selection has moved.
        QCOMPARE(calls, QStringList({"changing b", "changing b"}));
        QCOMPARE(tree.currentItem(), a);
        QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem*>{a});
        allow = true;
        calls.clear();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, onB);
        QCOMPARE(calls, QStringList({"changing b", "change b"}));
        QCOMPARE(tree.selectedItems(), QList<QTreeWidgetItem*>{b});
        calls.clear();
        // Guards against a move being made twice, for example undone and repeated around the
        // question; one key press must give one signal.
        QSignalSpy moved(&tree, &QTreeWidget::currentItemChanged);
        QTest::keyClick(&tree, Qt::Key_Up);
        QCOMPARE(calls, QStringList({"changing a", "change a"}));
        QCOMPARE(tree.currentItem(), a);
        QCOMPARE(moved.count(), 1);
    }

    void pathsAndTextsFitTheirWidth() {
        QFontMetrics fm(QApplication::font());
        const QString path = "/home/bruger/kunder/arkiv/2016/00012345.6D1";
        QCOMPARE(MinimizePath(path, fm, 10000), path);
        // Exactly the width of the expected result, so a text that just fits must be accepted.
        const int width = fm.horizontalAdvance("/.../2016/00012345.6D1");
        QCOMPARE(MinimizePath(path, fm, width), QString("/.../2016/00012345.6D1"));
        // A Windows path keeps its drive and its backslashes around the dots.
        QCOMPARE(MinimizePath("C:\\Data\\Kunder\\1.6D1", fm, fm.horizontalAdvance("C:\\...\\1.6D1")),
                 QString("C:\\...\\1.6D1"));
        QVERIFY(TextWidthInCaptionFont("Kursvang 2016") > 0);
        // Blanks at the ends are removed even when the text would fit.
        QCOMPARE(ShortenTextToWidth("  kort ", 1000, fm), QString("kort"));
        QString cut = ShortenTextToWidth("en meget lang tekst der ikke kan være der", 80, fm);
        // With 80 given, the text without its three dots plus 5 must stay within 70, ten less than
        // the width asked for.
        QVERIFY(cut.endsWith("...") && fm.horizontalAdvance(cut.chopped(3)) + 5 <= 70);
    }

    void controlHelpersWorkByClass() {
        QComboBox combo;
        combo.addItems({"Obligation", "Aktie"});
        // The entry is found without regard to case or surrounding blanks.
        SelectComboText(" aktie ", &combo);
        QCOMPARE(combo.currentIndex(), 1);
        combo.setEditable(true);
        // The list has no such entry, so an editable combo takes the text itself and has no
        // current index.
        SelectComboText("Bil", &combo);
        QCOMPARE(combo.currentIndex(), -1);
        QCOMPARE(combo.currentText(), QString("Bil"));
        QCheckBox check;
        check.setChecked(true);
        QCOMPARE(GetVisualControlStr(&check), QString("@@TRUE@@"));
        TCPREdit cpr;
        cpr.SetCprText("0102161234");
        // The number is returned with its dash, as it is shown, not as the ten characters that
        // were set.
        QCOMPARE(GetVisualControlStr(&cpr), QString("010216-1234"));
        QLabel label;
        // A label holds no value to read, and an unsupported class throws rather than giving an
        // empty text.
        QVERIFY_THROWS_EXCEPTION(Exception, GetVisualControlStr(&label));
        // True also clears the control: the tick is removed here, and the date is emptied further
        // down.
        DisableEditControl(&check, true);
        QVERIFY(!check.isChecked() && !check.isEnabled());
        TDateEd date;
        date.setText("05-03-2016");
        DisableEditControl(&date, true);
        QVERIFY(date.IsEmpty() && !date.isEnabled());
        EnableEditControl(&date);
        QVERIFY(date.isEnabled());
        TScrlBx notAnEdit;
        DisableEditControl(&notAnEdit, true); // other classes are left alone
        QVERIFY(notAnEdit.isEnabled());
        QVERIFY_THROWS_EXCEPTION(Exception, SetControlColor(&label, Qt::red));
        QWidget panel;
        new TPBNumEdit(&panel);
        new QComboBox(&panel);
        DisablePanel(&panel);
        QVERIFY(!panel.isEnabled());
    }

    void requiredFilesAndFolderChooser() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // True keeps the check silent; with false the missing files are listed in one message,
        // each followed by a carriage return.
        QVERIFY(!CheckRequiredFiles({env.path("none.xml")}, true));
        QVERIFY(ui.shown.empty());
        QVERIFY(!CheckRequiredFiles({env.path("none.xml")}, false));
        QCOMPARE(QString::fromStdString(ui.shown[0].text),
                 QString::fromStdString("Følgende nødvendige fil(er) kunne ikke findes: \r" +
                                        env.path("none.xml") + "\r"));
        QDir().mkpath(QString::fromStdString(env.path("A")));
        // Goes up from a missing folder to the nearest one that exists, here from A/B/C to A.
        QCOMPARE(FindExistingDir(env.path("A/B/C")), env.path("A"));
        TDirDlg dlg;
        dlg.DirStr = env.path("A/B/C");
        // Called while Execute() is running. The timer then works the form from inside its loop:
        // it switches to create mode, names the folder and presses OK. The start folder A/B/C is
        // missing, so the new one is made in A.
        dlg.OnShowForm = [&](TDirForm* form) {
            QCOMPARE(form->windowTitle(), QString("Vælg bibliotek"));
            QTimer::singleShot(0, form, [form] {
                form->ToggleCreateMode();
                form->NameEdit->setText("Ny");
                form->OkClicked();
            });
        };
        QVERIFY(dlg.Execute());
        QCOMPARE(dlg.DirStr, env.path("A/Ny"));
        QVERIFY(QDir(QString::fromStdString(env.path("A/Ny"))).exists());
    }

    void proportionalPanelKeepsItsChildrenInProportion() {
        QWidget form;
        form.resize(400, 300);
        auto* panel = new TProPanel(&form);
        // Columns at 0 to 100, 100 to 200 and 250 to 350: the first two touch, and there is a gap
        // of 50 before the third.
        const int lefts[] = {0, 100, 250};
        QWidget* kids[3];
        for (int i = 0; i < 3; ++i) {
            kids[i] = new QWidget(panel);
            kids[i]->setGeometry(lefts[i], 0, 100, 20);
        }
        form.show();
        // At the starting width of 400 the columns must stay where they were put.
        panel->resize(400, 100);
        QCOMPARE(kids[2]->geometry(), QRect(250, 0, 100, 20));
        // Doubling gives three columns of 200, which with the gap of 50 make 650. The remaining
        // 150 is shared as 50 each, so the widths are 250 and the third column starts at 500 + 50.
        panel->resize(800, 100);
        // Widths double, the gap stays, and the space left over is shared by the columns.
        QCOMPARE(kids[0]->geometry(), QRect(0, 0, 250, 20));
        QCOMPARE(kids[1]->geometry(), QRect(250, 0, 250, 20));
        QCOMPARE(kids[2]->geometry(), QRect(550, 0, 250, 20));
    }

    void secondInstanceRaisesTheFirst() {
        ::setenv("XDG_RUNTIME_DIR", env.path("run").c_str(), 1);
        // The raiser and the lock must use the same name as CheckSingleInstance, or the second
        // start would not find the first.
        const std::string name = UpperStr(InitialApplicationTitle());
        QWidget window;
        TInstanceRaiser raiser(QString::fromStdString(name), &window);
        // Attached before anything is sent, so the request cannot be missed.
        QSignalSpy spy(&raiser, &TInstanceRaiser::raiseRequested);
        // The lock is held by this same process, which plays both the running program and the one
        // just started.
        platform::SingleInstanceLock first(name); // the running instance
        QVERIFY(first.held());
        // Must come before the check, which uses the installed sender to ask the first instance to
        // show itself.
        TInstanceRaiser::InstallSender();
        QVERIFY(CheckSingleInstance()); // this start is the second one
        // The request is delivered through the event loop, which wait() runs. The window was not
        // shown by the test, so being visible means that the raiser showed it.
        QVERIFY(spy.wait(60000));
        QVERIFY(window.isVisible());
    }
};

QTEST_MAIN(ControlsTest)
#include "test_controls.moc"
