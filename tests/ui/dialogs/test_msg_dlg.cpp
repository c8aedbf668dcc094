// The message dialog built in code and its do-not-show-again answers, offscreen.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/msg_dlg.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace kursvang;

namespace {

// The name under which the answer is kept: show() passes it on, init() resets it, and the
// stored-answer test reads and writes the same value directly. All of them must use one name, or a
// reset would miss the stored answer.
const char* kName = "TegningsretterFondsaktier";

// Runs each dialog shown by doing `act` on it; counts the showings.
struct Runner {
    // Must be set before a dialog is shown, since calling an empty std::function throws. It may be
    // replaced between showings, as the runner below reads it anew for each dialog.
    std::function<void(QDialog&)> act;
    int shown = 0;
    // The lambda holds this, so a Runner has to stay where it was built and must not be copied.
    // The result is read straight after act returns, with no event loop in between, so act has to
    // close the dialog itself.
    ScopedDialogRunner scope{[this](QDialog& d) {
        ++shown;
        d.show();
        act(d);
        return d.result();
    }};
};

// Looks up by object name, not by the Danish caption. The result is null when the dialog has no
// such button, and the callers use it unchecked, so a name must match one of the buttons asked
// for.
QPushButton* button(QDialog& d, const char* name) {
    return d.findChild<QPushButton*>(name);
}

// Everything but the buttons is fixed, and the help topic 1313 is what the help test expects to
// get back.
int show(MsgDlgButtons buttons = mbOK | mbHelp) {
    return TDontTellMsgDlg::ShowMsg(kName, "Tegningsretter og fondsaktier", "Den valgte aktietype ...",
                                    kMsgDlgInformation, buttons, 1313, mbOK, TMsgDlgPosition::MainFormCenter);
}

} // namespace

class MsgDlgTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void initTestCase() { SetApplicationTitle("Kursvang 2016"); }
    // Qt Test runs init() before each test function. An answer left by an earlier test would make
    // show() return at once without a dialog.
    void init() { TDontTellMsgDlg::ResetMsg(kName); }

    void buildsButtonsInKindOrderWithDanishCaptions() {
        TMsgDlg dlg("Titel", "Tekst", kMsgDlgQuestion, mbHelp | mbCancel | mbYes | mbNo | mbAbort | mbIgnore,
                    0, mbNo, TMsgDlgPosition::ScreenCenter);
        QStringList captions;
        // Starts at -1 so that a first button at x = 0 still passes the strictly-greater check.
        int lastLeft = -1;
        for (QPushButton* b : dlg.Buttons()) {
            captions << b->text();
            QVERIFY(b->x() > lastLeft);
            lastLeft = b->x();
            QCOMPARE(b->width(), dlg.Layout().buttonWidth);
        }
        // The flags were passed as Help, Cancel, Yes, No, Abort, Ignore, yet the buttons come out
        // as Yes, No, Cancel, Abort, Ignore, Help. The order in which flags are combined therefore
        // has no effect on the row.
        QCOMPARE(captions, QStringList({"Ja", "Nej", "Annuller", "Luk", "Ignore", "&Hjælp"}));
        QVERIFY(dlg.Window()->findChild<QPushButton*>("No")->isDefault());
        QVERIFY(dlg.Window()->width() >= 7 * dlg.Layout().buttonWidth + 60 + 20);
        QCOMPARE(dlg.Window()->findChild<QLabel*>("Image")->size(),
                 QSize(dlg.Layout().icon.width, dlg.Layout().icon.height));
        QVERIFY(dlg.Layout().icon.width > 0);
        QCOMPARE(dlg.Window()->height(), dlg.Layout().label.height + 55);
    }

    void answersByButtonEscapeAndCloseBox() {
        struct Case {
            const char* what;
            MsgDlgButtons buttons;
            std::function<void(QDialog&)> act;
            int answer;
        };
        // The expected numbers are the dialog's own answer codes: 3 for OK, 10 for yes to all, 2
        // for Cancel, and 0 when it is closed without a button.
        const Case cases[] = {
            {"Ok", mbOK | mbCancel, [](QDialog& d) { button(d, "OK")->click(); }, 3},
            {"Ja til alt", mbYes | mbYesToAll, [](QDialog& d) { button(d, "YesToAll")->click(); }, 10},
            {"Escape: the first cancel kind", mbYes | mbNo | mbCancel,
             [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
            // A notice with no cancel kind closes on Escape as by its close box.
            {"Escape without a cancel kind", mbOK | mbHelp,
             [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
            {"close box", mbOK | mbCancel, [](QDialog& d) { d.close(); }, 0},
        };
        for (const auto& c : cases) {
            // One Runner per case, destroyed at the end of the round, so no two runners are
            // installed at once and act belongs to this case alone.
            Runner r;
            r.act = c.act;
            TMsgDlg dlg("T", "M", kMsgDlgWarning, c.buttons, 0, mbOK, TMsgDlgPosition::Designed);
            QCOMPARE(dlg.Execute(), c.answer);
        }
    }

    void helpShowsTheTopicAndCloses() {
        int topic = 0;
        SetHelpHandler([&](int h) { topic = h; });
        Runner r;
        r.act = [](QDialog& d) { button(d, "Help")->click(); };
        // Help is an answer of its own, 11, and ends the dialog just as OK does.
        QCOMPARE(show(), 11);
        QCOMPARE(topic, 1313);
        // The handler refers to the local topic, so it has to be removed before the function
        // returns.
        SetHelpHandler({});
    }

    void longMessagesAreCut() {
        const std::string text(2500, 'x');
        TMsgDlg dlg("T", text, 2, mbOK, 0, mbOK, TMsgDlgPosition::Designed);
        // 2500 characters go in and 2001 remain on the label.
        QCOMPARE(dlg.MessageLabel()->text().size(), 2001);
        // Kind 7 has no picture, so the layout reports an icon width of 0, where the question kind
        // in the first test reports more than 0.
        TMsgDlg noIcon("T", "kort", 7, mbOK, 0, mbOK, TMsgDlgPosition::Designed);
        QCOMPARE(noIcon.Layout().icon.width, 0);
    }

    void checkBoxSitsAboveTheButtons() {
        TDontTellMsgDlg dlg("T", "M", 2, mbOK | mbHelp, 0, mbOK, TMsgDlgPosition::Designed);
        QCheckBox* box = dlg.CheckBox();
        QCOMPARE(box->text(), QString("&Vis ikke meddelelse igen"));
        QVERIFY(!box->isChecked());
        // QRect::bottom() is the last row inside the box, so 1 is added to reach the first row
        // below it, then the gap of 10. A box at y 50 with height 20 has bottom 69, and the
        // buttons would start at 80.
        QCOMPARE(box->geometry().bottom() + 1 + 10, dlg.Buttons().front()->y());
        QCOMPARE(dlg.Window()->height(), dlg.Layout().label.height + 55 + box->height() + 10);
    }

    void storedAnswersAreReturnedWithoutShowing() {
        // One Runner serves the whole test, so shown keeps adding up across the stages: 2, 3, 4
        // and finally 5. A count that stays put proves that an answer came from the store.
        Runner r;
        // Ticked and unticked before closing: nothing stored.
        r.act = [](QDialog& d) {
            auto* box = d.findChild<QCheckBox*>("DontTell");
            box->click();
            box->click();
            button(d, "OK")->click();
        };
        QCOMPARE(show(), 3);
        QCOMPARE(show(), 3);
        QCOMPARE(r.shown, 2);
        QVERIFY(!RegDBValueExists(0, TDontTellMsgDlg::StoreKey(), kName));

        // Ticked: stored, and later calls do not show.
        r.act = [](QDialog& d) {
            d.findChild<QCheckBox*>("DontTell")->click();
            button(d, "OK")->click();
        };
        QCOMPARE(show(), 3);
        QCOMPARE(r.shown, 3);
        // The default of -1 differs from the expected 3, so a missing value cannot pass for a
        // stored one.
        QCOMPARE(ReadIntFromRegDB(0, TDontTellMsgDlg::StoreKey(), kName, -1), 3);
        QCOMPARE(show(), 3);
        QCOMPARE(r.shown, 3);

        // Reset: shows again. The close box with the box ticked stores 0.
        TDontTellMsgDlg::ResetMsg(kName);
        r.act = [](QDialog& d) {
            d.findChild<QCheckBox*>("DontTell")->click();
            d.close();
        };
        QCOMPARE(show(), 0);
        QCOMPARE(r.shown, 4);
        // 0 is a real stored answer, not a sign of a missing one, so the dialog stays away here
        // too.
        QCOMPARE(show(), 0);
        QCOMPARE(r.shown, 4);

        // A stored -1 counts as nothing stored.
        WriteIntToRegDB(0, TDontTellMsgDlg::StoreKey(), kName, -1);
        r.act = [](QDialog& d) { button(d, "OK")->click(); };
        QCOMPARE(show(), 3);
        QCOMPARE(r.shown, 5);
    }
};

QTEST_MAIN(MsgDlgTest)
#include "test_msg_dlg.moc"
