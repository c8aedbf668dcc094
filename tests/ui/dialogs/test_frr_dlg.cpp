// The edit dialog base offscreen: the close check driven by every way of
// closing, the field exits, the setters without events, the combo look-ups.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/forms/frr_dlg.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>
#include <stdexcept>

using namespace kursvang;

namespace {

// A name that must be given (level 0) and an amount not negative (level 1);
// amounts above 1000 warn.
class TFake : public TBusinessObj {
public:
    KURSVANG_BUSINESS_CLASS(TFake)
    std::uint16_t RegId() const override { return 9990; }
    std::string Name;
    double Amount = 0;
    // The base class part goes first, then the two fields of this class. The cast is unchecked, so
    // source must really be a TFake. The test aids validations and noFocus are not carried over.
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                std::int32_t extra) override {
        TBusinessObj::Assign(source, mode, key, extra);
        const auto& s = static_cast<const TFake&>(source);
        Name = s.Name;
        Amount = s.Amount;
    }
    // Level is used directly as an index into validations, so it must be 0 or 1. The count goes up
    // before the checks run, so a refused call counts as well, and a test can tell from a count of
    // 0 that a level was not reached.
    bool Validate(const TObjBase*, std::int32_t level, std::uint8_t, std::int32_t, std::string& message,
                  std::int32_t& errorField) const override {
        ++validations[level];
        if (level == 0 && Name.empty()) {
            message = "Navn mangler";
            // With noFocus set the failure carries the code -1, a refusal that belongs to no
            // field.
            errorField = noFocus ? -1 : 9991;
            return false;
        }
        if (level == 1 && Amount < 0) {
            message = "Beløbet må ikke være negativt";
            errorField = 9992;
            return false;
        }
        return true;
    }
    // The result is true when the list is empty, so a text that was already in warnings on entry
    // also gives false. The limit itself does not warn: 1000 is quiet, 5000 gives the text.
    bool GetWarnings(const TObjBase*, std::int32_t level, std::uint8_t, std::int32_t,
                     std::vector<std::string>& warnings) const override {
        if (level == 1 && Amount > 1000)
            warnings.push_back("Stort beløb");
        return warnings.empty();
    }
    // Mutable because Validate is const and still has to count.
    mutable int validations[2] = {0, 0};
    bool noFocus = false;
};

// A small dialog that records what the base class asks of it: how often the form was converted,
// which field code was to get the focus, and how often and towards which widget the amount field
// was left. The tests read these records after a close attempt.
class FakeDlg : public TfFrrDlg {
public:
    FakeDlg() {
        auto* l = new QVBoxLayout(pnlClient);
        name = new QLineEdit(pnlClient);
        amount = new QLineEdit(pnlClient);
        l->addWidget(name);
        l->addWidget(amount);
        // Only the amount field is tracked, so leaving the name field changes neither exits nor
        // exitTarget.
        Fields->Track(amount, [this](QWidget* next) {
            ++exits;
            exitTarget = next;
        });
    }
    void ObjToForm(TBusinessObj* obj) override {
        auto* f = static_cast<TFake*>(obj);
        name->setText(QString::fromStdString(f->Name));
        amount->setText(QString::number(f->Amount));
    }
    // The count goes up before anything can throw, so a conversion that fails still counts as one.
    // Both fields are written after the number has been parsed; with the text "abc" the object
    // therefore keeps its old name and its old amount of 10.
    void FormToObj(TBusinessObj* obj) override {
        ++conversions;
        // A plain runtime_error, unlike the EBusinessObjError below, stands for an error that the
        // form does not raise on purpose.
        if (unexpected)
            throw std::runtime_error("uventet");
        auto* f = static_cast<TFake*>(obj);
        bool ok = false;
        const double v = amount->text().toDouble(&ok);
        if (!ok)
            throw EBusinessObjError("Beløbet er ikke et tal");
        f->Name = name->text().toStdString();
        f->Amount = v;
    }
    // The amount is compared as text, in the same format that ObjToForm writes. An amount of 10 is
    // shown as "10", so "20" is a change, and so would "10.0" be, although the number is the same.
    bool IsModified() override {
        auto* f = static_cast<TFake*>(BusinessObj);
        return name->text().toStdString() != f->Name || amount->text() != QString::number(f->Amount);
    }
    // The code is only recorded and the focus stays where it is. Later key presses in a test
    // therefore still concern the amount field.
    void FocusField(std::int32_t code) override { focused = code; }
    QLineEdit* name;
    QLineEdit* amount;
    // -1 means that no focus was asked for; the real codes here are 9991 and 9992.
    std::int32_t focused = -1;
    int conversions = 0;
    int exits = 0;
    QWidget* exitTarget = nullptr;
    bool unexpected = false;
};

// Passed through the data table as an int and cast back in closeCheckTable, since the column is
// declared as int.
enum class Way { OkClick, Enter, CancelClick, Escape, CloseBox };
const char* nameOf(Way w) {
    switch (w) {
    case Way::OkClick:
        return "OK click";
    case Way::Enter:
        return "Enter";
    case Way::CancelClick:
        return "Annuller";
    case Way::Escape:
        return "Escape";
    case Way::CloseBox:
        return "close box";
    }
    // Reached only by a value outside the enumeration.
    return "";
}

// Clicks and keys go through simulated input events, so focus changes and default button handling
// take part as they do for a user. CloseBox calls close() directly.
void closeBy(FakeDlg& d, Way w) {
    switch (w) {
    case Way::OkClick:
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        break;
    case Way::Enter:
        // Return is typed in the field, not on the button, so this way depends on OK being the
        // default button, which buttonRow checks.
        d.amount->setFocus();
        QTest::keyClick(d.amount, Qt::Key_Return);
        break;
    case Way::CancelClick:
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        break;
    case Way::Escape:
        // A line edit does not use Escape itself, so the key travels up to the dialog.
        QTest::keyClick(d.amount, Qt::Key_Escape);
        break;
    case Way::CloseBox:
        d.close();
        break;
    }
}

} // namespace

class FrrDlgTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

    // A dialog on a fresh object, shown and active.
    struct Run {
        // Both members exist when this body runs, and the object gets its values before Edit hands
        // it to the dialog. The window must be active before setFocus, or the amount field would
        // not truly hold the focus and the field exit tests would have nothing to leave.
        Run() {
            obj->Name = "Ib";
            obj->Amount = 10;
            dlg.Edit(obj.get(), 1, 0);
            dlg.show();
            dlg.activateWindow();
            (void)QTest::qWaitForWindowActive(&dlg);
            dlg.amount->setFocus();
        }
        // Declared before dlg and so destroyed after it: the dialog holds a plain pointer to this
        // object and must not outlive it.
        std::unique_ptr<TFake> obj = MakeBusinessObj<TFake>(nullptr);
        FakeDlg dlg;
    };

private slots:
    void initTestCase() {
        // Sends reported exceptions through ShowMessage, where the scripted user interface of each
        // test records them. unexpectedExceptionIsReportedAndTheDialogStaysOpen relies on this.
        crash::SetExceptionHandler([](const std::string& m) { ShowMessage(m, MsgDlgType::Error, mbOK); });
    }

    void buttonRow() {
        FakeDlg d;
        QCOMPARE(d.btnOK->text(), QString("&OK"));
        QCOMPARE(d.btnCancel->text(), QString("&Annuller"));
        QCOMPARE(d.btnHelp->text(), QString("&Hjælp"));
        QCOMPARE(d.bNy->text(), QString("&Ny"));
        QCOMPARE(d.btnOK->size(), QSize(75, 25));
        QCOMPARE(d.pnlBottom->height(), 33);
        QVERIFY(d.btnOK->isDefault());
        QVERIFY(d.CheckOnClose);
    }

    // Each row of the close check, by every way of closing that it applies to.
    void closeCheckTable_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<QString>("edit"); // "", "changed", "empty name", "negative", "not a number"
        QTest::addColumn<int>("answer");   // to the close question
        QTest::addColumn<bool>("checkOn");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("conversions");
        QTest::addColumn<QString>("messages"); // texts shown, joined by "|"
        QTest::addColumn<int>("focused");
        QTest::addColumn<double>("amountAfter");
        const QString q = "Billedets data er ændrede. Skal ændringerne gemmes?";
        for (Way w : {Way::CancelClick, Way::Escape, Way::CloseBox}) {
            const QByteArray n = nameOf(w);
            QTest::newRow(n + ": unchanged")
                << int(w) << "" << 0 << true << true << int(mrCancel) << 0 << "" << -1 << 10.0;
            // Cancel in the question keeps the dialog open, and the object is untouched: no
            // conversion, amount still 10.
            QTest::newRow(n + ": changed, Cancel")
                << int(w) << "changed" << int(mrCancel) << true << false << 0 << 0 << q << -1 << 10.0;
            QTest::newRow(n + ": changed, No")
                << int(w) << "changed" << int(mrNo) << true << true << int(mrCancel) << 0 << q << -1 << 10.0;
            // Yes turns a cancelling close into an accepting one: one conversion, the amount goes
            // from 10 to 20 and the result is mrOk, not mrCancel.
            QTest::newRow(n + ": changed, Yes")
                << int(w) << "changed" << int(mrYes) << true << true << int(mrOk) << 1 << q << -1 << 20.0;
            // The form is written to the object before the object is validated, and a refusal does
            // not undo it. That is why the amount is -5 afterwards although the dialog stays open.
            QTest::newRow(n + ": changed, Yes, invalid")
                << int(w) << "negative" << int(mrYes) << true << false << 0 << 1
                << q + "|Beløbet må ikke være negativt" << 9992 << -5.0;
            // With the check off a change is dropped without a question.
            QTest::newRow(n + ": check off")
                << int(w) << "changed" << 0 << false << true << int(mrCancel) << 0 << "" << -1 << 10.0;
        }
        // OK and Enter do not ask whether to save, so no row here scripts an answer. They convert
        // even when nothing was changed.
        for (Way w : {Way::OkClick, Way::Enter}) {
            const QByteArray n = nameOf(w);
            QTest::newRow(n + ": unchanged converts and validates")
                << int(w) << "" << 0 << true << true << int(mrOk) << 1 << "" << -1 << 10.0;
            // A warning is shown but does not hold the dialog back: 5000 is stored and the result
            // is mrOk.
            QTest::newRow(n + ": warning")
                << int(w) << "big" << 0 << true << true << int(mrOk) << 1 << "Stort beløb" << -1 << 5000.0;
            // The amount was set to 20 as well, and 20 in the object shows that the whole form was
            // converted before level 0 refused the empty name.
            QTest::newRow(n + ": level 0 fails")
                << int(w) << "empty name" << 0 << true << false << 0 << 1 << "Navn mangler" << 9991 << 20.0;
            // Here the conversion itself fails, so the object keeps 10, and the message comes
            // without a field code, so no focus is asked for.
            QTest::newRow(n + ": not a number") << int(w) << "not a number" << 0 << true << false << 0 << 1
                                                << "Beløbet er ikke et tal" << -1 << 10.0;
            // With the check off even -5 closes with mrOk, because the form is neither converted
            // nor validated; the object keeps 10.
            QTest::newRow(n + ": check off")
                << int(w) << "negative" << 0 << false << true << int(mrOk) << 0 << "" << -1 << 10.0;
        }
    }

    void closeCheckTable() {
        QFETCH(int, way);
        QFETCH(QString, edit);
        QFETCH(int, answer);
        QFETCH(bool, checkOn);
        QFETCH(bool, closes);
        QFETCH(int, result);
        QFETCH(int, conversions);
        QFETCH(QString, messages);
        QFETCH(int, focused);
        QFETCH(double, amountAfter);
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        if (answer)
            ui.Answer(answer);
        Run r;
        // Set after Run has opened the dialog, because the check is on by default.
        r.dlg.CheckOnClose = checkOn;
        if (edit == "changed")
            r.dlg.amount->setText("20");
        else if (edit == "big")
            r.dlg.amount->setText("5000");
        else if (edit == "negative")
            r.dlg.amount->setText("-5");
        else if (edit == "not a number")
            r.dlg.amount->setText("abc");
        else if (edit == "empty name") {
            // The amount is changed too, so that the object shows whether the conversion took
            // place.
            r.dlg.name->clear();
            r.dlg.amount->setText("20");
        }
        closeBy(r.dlg, Way(way));
        QCOMPARE(!r.dlg.isVisible(), closes);
        if (closes)
            QCOMPARE(r.dlg.result(), result);
        QCOMPARE(r.dlg.conversions, conversions);
        // Joining the texts checks their number and order along with their wording.
        QStringList shown;
        for (const auto& s : ui.shown)
            shown << QString::fromStdString(s.text);
        QCOMPARE(shown.join("|"), messages);
        QCOMPARE(r.dlg.focused, std::int32_t(focused));
        QCOMPARE(r.obj->Amount, amountAfter);
        if (edit == "empty name") // level 1 never ran
            QCOMPARE(r.obj->validations[1], 0);
        if (!closes)
            QVERIFY(!r.dlg.Accepted); // the next attempt asks again
    }

    void failureWithoutCodeMovesNoFocus() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        Run r;
        r.obj->noFocus = true;
        r.dlg.name->clear();
        // click() works without a mouse event and does not move the focus, which is enough here
        // because the field exit is not under test.
        r.dlg.btnOK->click();
        QVERIFY(r.dlg.isVisible());
        QCOMPARE(r.dlg.focused, -1);
        QCOMPARE(ui.shown.size(), std::size_t(1));
    }

    void unexpectedExceptionIsReportedAndTheDialogStaysOpen() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        Run r;
        // The exception arises in FormToObj, in the middle of the close check. The dialog must
        // survive it with Accepted cleared, or the second OK below could not run a fresh check.
        r.dlg.unexpected = true;
        r.dlg.btnOK->click();
        QVERIFY(r.dlg.isVisible());
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(ui.shown[0].text), QString("uventet"));
        QVERIFY(!r.dlg.Accepted);
        // Usable afterwards.
        r.dlg.unexpected = false;
        r.dlg.btnOK->click();
        QVERIFY(!r.dlg.isVisible());
        QCOMPARE(r.dlg.result(), int(mrOk));
    }

    void fieldExitRunsOnceBeforeOkByClickOrEnter() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        {
            Run r;
            r.dlg.amount->setText("30");
            QTest::keyClick(r.dlg.amount, Qt::Key_Return);
            QVERIFY(!r.dlg.isVisible());
            QCOMPARE(r.dlg.exits, 1);
            // Enter on the default button: the commit names OK as the target.
            QCOMPARE(r.dlg.exitTarget, static_cast<QWidget*>(r.dlg.btnOK));
        }
        {
            Run r;
            r.dlg.amount->setText("30");
            QTest::mouseClick(r.dlg.btnOK, Qt::LeftButton);
            QVERIFY(!r.dlg.isVisible());
            QCOMPARE(r.dlg.exits, 1);
            // The focus went to OK: the rule could see where.
            QCOMPARE(r.dlg.exitTarget, static_cast<QWidget*>(r.dlg.btnOK));
        }
        {
            // A refused OK arms the field again: the next OK runs its exit again.
            Run r;
            r.dlg.amount->setText("-1");
            QTest::keyClick(r.dlg.amount, Qt::Key_Return);
            QVERIFY(r.dlg.isVisible());
            // setText leaves the cursor at the end, so two Backspaces empty "-1" and the 7 stands
            // alone.
            QTest::keyClick(r.dlg.amount, Qt::Key_Backspace);
            QTest::keyClick(r.dlg.amount, Qt::Key_Backspace);
            QTest::keyClicks(r.dlg.amount, "7");
            QTest::keyClick(r.dlg.amount, Qt::Key_Return);
            QVERIFY(!r.dlg.isVisible());
            // One exit belongs to the refused OK and one to the accepted OK.
            QCOMPARE(r.dlg.exits, 2);
            QCOMPARE(r.obj->Amount, 7.0);
        }
    }

    void newEntryClosesWithRetry() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        Run r;
        // The test connects the button itself, so what is checked is CloseForNewEntry: it runs the
        // same conversion and validation as OK, but ends with mrRetry so that the caller can tell
        // the two apart.
        QObject::connect(r.dlg.bNy, &QPushButton::clicked, &r.dlg, [&] { r.dlg.CloseForNewEntry(); });
        r.dlg.amount->setText("-1");
        r.dlg.bNy->click();
        QVERIFY(r.dlg.isVisible()); // invalid: stays
        QVERIFY(!r.dlg.NewEntry);
        r.dlg.amount->setText("3");
        r.dlg.bNy->click();
        QVERIFY(!r.dlg.isVisible());
        QCOMPARE(r.dlg.result(), int(mrRetry));
        QCOMPARE(r.obj->Amount, 3.0);
    }

    void noObjectIsReported() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // Edit is not called, so the dialog has no object to check. Closing must then give a
        // message and leave the dialog open.
        FakeDlg d;
        d.show();
        d.close();
        QVERIFY(d.isVisible());
        QCOMPARE(QString::fromStdString(ui.shown.at(0).text), QString("BusinessObj er ikke assigned"));
    }

    void settersRunNoHandler() {
        QCheckBox box;
        QRadioButton radio;
        int clicks = 0, toggles = 0;
        QObject::connect(&box, &QCheckBox::clicked, [&] { ++clicks; });
        QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });
        QObject::connect(&radio, &QRadioButton::toggled, [&] { ++toggles; });
        TfFrrDlg::SetCBCheckedWithoutEvent(&box, true);
        TfFrrDlg::SetRBCheckedWithoutEvent(&radio, true);
        QVERIFY(box.isChecked());
        QVERIFY(radio.isChecked());
        // Setting a box or radio button normally emits toggled. A sum of 0 shows that both setters
        // kept it from the handlers.
        QCOMPARE(clicks + toggles, 0);
        box.click(); // the handler works again
        QCOMPARE(clicks, 1);
        QVERIFY(!box.isChecked());
    }

    // The look-ups take the ISIN or the name from the data of the chosen item, not from its
    // display text, which holds both. When the text was typed, that text is returned as it stands.
    void papirLookUps() {
        QComboBox combo;
        combo.setEditable(true);
        combo.addItem("DK0010244508    (A.P. Møller)",
                      QVariant::fromValue(TPosPapir{4, "DK0010244508", "A.P. Møller"}));
        combo.addItem("DK0060534915    (Novo)", QVariant::fromValue(TPosPapir{7, "DK0060534915", "Novo"}));
        std::string text;
        combo.setCurrentIndex(1);
        TfFrrDlg::GetPapirIsin(&combo, text);
        QCOMPARE(text, std::string("DK0060534915"));
        TfFrrDlg::GetPapirNavn(&combo, text);
        QCOMPARE(text, std::string("Novo"));
        // setEditText leaves the current index at 1, so the index alone would still point at Novo.
        // The typed text must win over the item data.
        combo.setEditText("DK9999999999"); // typed, nothing chosen
        TfFrrDlg::GetPapirIsin(&combo, text);
        QCOMPARE(text, std::string("DK9999999999"));
        // Without a current item the name look-up also falls back to the typed text.
        combo.setCurrentIndex(-1);
        combo.setEditText("XS1");
        TfFrrDlg::GetPapirNavn(&combo, text);
        QCOMPARE(text, std::string("XS1"));
    }
};

QTEST_MAIN(FrrDlgTest)
#include "test_frr_dlg.moc"
