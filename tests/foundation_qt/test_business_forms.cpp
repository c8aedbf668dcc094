/*
 * Drives a modal form with a small business object to check what OK, Cancel and closing do to the
 * object and the form. Edit hands the object to the form, the form copies values between the
 * object and two line edits, and the object supplies errors and warnings by level. Message boxes
 * go to a scripted interface that records them in shown and gives prepared answers, so no test
 * waits for a user. Each test puts that interface in place before it uses the form.
 */
#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/business_forms.h"
#include "qt_test_env.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace kursvang;

namespace {

// A small business object: a name that must be given and an amount that must
// not be negative; amounts above 1000 give a warning.
class TFake : public TBusinessObj {
public:
    KURSVANG_BUSINESS_CLASS(TFake)
    std::uint16_t RegId() const override { return 9990; }
    std::string Name;
    double Amount = 0;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                std::int32_t extra) override {
        TBusinessObj::Assign(source, mode, key, extra);
        // The cast is unchecked, so the source must be a TFake.
        const auto& s = static_cast<const TFake&>(source);
        Name = s.Name;
        Amount = s.Amount;
    }
    // Level 0 checks the name and level 1 the amount, so a test can tell from errorField which
    // level failed.
    bool Validate(const TObjBase*, std::int32_t level, std::uint8_t, std::int32_t, std::string& message,
                  std::int32_t& errorField) const override {
        ++validations[level];
        if (level == 0 && Name.empty()) {
            message = "Navn mangler";
            errorField = 9991;
            return false;
        }
        if (level == 1 && Amount < 0) {
            message = "Beløbet må ikke være negativt";
            errorField = 9992;
            return false;
        }
        return true;
    }
    // Returns true when the list is empty. An amount of 2000 adds two texts, which lets a test
    // check that they are shown one by one.
    bool GetWarnings(const TObjBase*, std::int32_t level, std::uint8_t, std::int32_t,
                     std::vector<std::string>& warnings) const override {
        if (level == 1 && Amount > 1000) {
            warnings.push_back("Stort beløb");
            warnings.push_back("Tjek valuta");
        }
        return warnings.empty();
    }
    // Calls of Validate by level, used as the index, so levels other than 0 and 1 would go outside
    // the array. Mutable because Validate is const.
    mutable int validations[2] = {0, 0};
};

class FakeForm : public TfModalAnc {
public:
    FakeForm() {
        auto* l = new QVBoxLayout(pnlClient);
        name = new QLineEdit(pnlClient);
        amount = new QLineEdit(pnlClient);
        l->addWidget(name);
        l->addWidget(amount);
    }
    void ObjToForm(TBusinessObj* obj) override {
        auto* f = static_cast<TFake*>(obj);
        name->setText(QString::fromStdString(f->Name));
        amount->setText(QString::number(f->Amount));
    }
    // The amount is parsed before either field is written, so a text such as "abc" throws and
    // leaves the object as it was.
    void FormToObj(TBusinessObj* obj) override {
        auto* f = static_cast<TFake*>(obj);
        bool ok = false;
        double v = amount->text().toDouble(&ok);
        if (!ok)
            throw EBusinessObjError("Beløbet er ikke et tal");
        f->Name = name->text().toStdString();
        f->Amount = v;
    }
    // Compares texts, not numbers: for an amount of 5 the form shows "5", and typing "5.0" would
    // count as a change. Needs BusinessObj to be set.
    bool IsModified() override {
        auto* f = static_cast<TFake*>(BusinessObj);
        return name->text().toStdString() != f->Name || amount->text() != QString::number(f->Amount);
    }
    void FocusField(std::int32_t field) override { focused = field; }
    QLineEdit* name;
    QLineEdit* amount;
    // Last field number passed to FocusField; -1 until a failed check asks for the focus.
    std::int32_t focused = -1;
};

} // namespace

class BusinessFormsTest : public QObject {
    Q_OBJECT

private:
    // Built once with the test object, so the slots share the same folders and environment.
    test::QtSettingsEnv env;

private slots:
    void unmodifiedFormClosesOnCancelWithoutAQuestion() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto obj = MakeBusinessObj<TFake>(nullptr);
        obj->Name = "Ib";
        FakeForm form;
        form.Edit(obj.get(), 1, 0);
        form.show();
        QCOMPARE(form.btnCancel->text(), QString("Annuller"));
        form.btnCancel->click();
        QVERIFY(!form.isVisible());
        // The controls still equal the object, so closing has nothing to ask about.
        QVERIFY(ui.shown.empty());
        QCOMPARE(form.result(), int(mrCancel));
    }

    void answeringNoRestoresTheObject() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto obj = MakeBusinessObj<TFake>(nullptr);
        obj->Name = "Ib";
        FakeForm form;
        form.Edit(obj.get(), 1, 0);
        form.show();
        obj->Amount = 5; // changed behind the form's back; the form shows 0
        // The answer must be queued before close(), which asks the question while it runs.
        ui.Answer(mrNo);
        form.close();
        QCOMPARE(QString::fromStdString(ui.shown.at(0).text),
                 QString("Billedets data er ændrede. Skal ændringerne gemmes?"));
        QVERIFY(form.Reverted);
        // The amount goes back to 0, its value when Edit was called, and not to the 5 set
        // afterwards.
        QCOMPARE(obj->Amount, 0.0);
        QVERIFY(!form.isVisible());
    }

    void validationStopsAtTheFirstFailingLevelAndKeepsTheFormOpen() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto obj = MakeBusinessObj<TFake>(nullptr);
        obj->Name = "Ib";
        FakeForm form;
        form.Edit(obj.get(), 1, 0);
        form.show();
        form.name->clear();
        form.amount->setText("-1");
        // The name is empty and the amount negative, so both levels would fail, but level 0 stops
        // the check and a single message appears.
        form.btnOK->click();
        QVERIFY(form.isVisible());
        QVERIFY(!form.Accepted);
        QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("Navn mangler"));
        QCOMPARE(form.focused, 9991);
        QCOMPARE(obj->validations[1], 0); // level 1 not reached
        form.name->setText("Ib");
        form.btnOK->click(); // checked again
        QCOMPARE(form.focused, 9992);
        // This text fails in FormToObj, before validation; the exception's message is shown and
        // the form stays open.
        form.amount->setText("abc");
        form.btnOK->click();
        QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("Beløbet er ikke et tal"));
        QVERIFY(form.isVisible());
        form.amount->setText("2000");
        // 2000 passes both levels but is above 1000. The five boxes are then the missing name, the
        // negative amount, the text that is no number and the two warnings.
        form.btnOK->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(mrOk));
        // Warnings one box each, after validation; they do not keep the form open.
        QCOMPARE(ui.shown.size(), size_t(5));
        QCOMPARE(QString::fromStdString(ui.shown[3].text), QString("Stort beløb"));
        QCOMPARE(ui.shown[4].type, MsgDlgType::Warning);
        QCOMPARE(obj->Amount, 2000.0);
    }

    // OK writes the controls into the object before it validates. When that
    // fails and the user then cancels, the object must not keep the rejected values.
    void cancelAfterAFailedOkRevertsTheObject() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto obj = MakeBusinessObj<TFake>(nullptr);
        obj->Name = "Ib";
        obj->Amount = 10;
        FakeForm form;
        form.Edit(obj.get(), 1, 0);
        form.show();
        form.amount->setText("-5");
        form.btnOK->click();
        QVERIFY(form.isVisible());
        QCOMPARE(obj->Amount, -5.0); // written by the failed OK
        // Remembers the count because the failed OK has already shown its own message.
        const size_t shownBefore = ui.shown.size();
        form.btnCancel->click();
        QVERIFY(!form.isVisible());
        QCOMPARE(ui.shown.size(), shownBefore); // no question: the controls equal the object
        QVERIFY(form.Reverted);
        // Cancel returns to the 10 the object had at Edit. Comparing controls with object cannot
        // reveal the change, since both hold -5 by now.
        QCOMPARE(obj->Amount, 10.0);
        QCOMPARE(obj->Name, std::string("Ib"));
    }

    void formWithoutObjectReportsIt() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        FakeForm form;
        form.show();
        // Without an object Cancel cannot finish, so the form reports it and stays open.
        form.btnCancel->click();
        QVERIFY(form.isVisible());
        QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("BusinessObj er ikke assigned"));
        TfTreePnl panel;
        // A panel signals the same missing object by throwing, and the calling code has to catch
        // it.
        QVERIFY_THROWS_EXCEPTION(EfBusinessAnc, panel.CommitPanel(true, false));
        form.CheckOnClose = false;
        form.close();
    }
};

// Creates the QApplication before the test object, then runs the private slots in the order they
// are declared.
QTEST_MAIN(BusinessFormsTest)
#include "test_business_forms.moc"
