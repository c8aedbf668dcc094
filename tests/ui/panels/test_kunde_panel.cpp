// The customer panel offscreen: a customer in the controls and back, the
// post-number boxes, the missing post-number file, focus by validation code,
// the company layout and the read-only panel of a sibling start.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/model_context.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/panels/post_by_kom_link.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace kursvang;
using kursvang::test_support::TempDir;
using kursvang::test_support::WriteWholeFile;

namespace {

// Members are destroyed in reverse order: the panel goes before the customer it reads, and the
// scripted interface and context stay installed until both are gone. The callbacks capture this,
// so a Shown has to stay where it was built.
struct Shown {
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    TempDir dir{"kv-kundepanel"};
    std::unique_ptr<TKunde> kunde;
    TfKunde panel;
    bool standAlone = true;
    QString mail;

    // Without the file the system folder is still valid but empty, which is how a test reaches the
    // missing post-number file. The callbacks are set before show() and look things up at each
    // call, so a test can change standAlone or the customer after construction.
    explicit Shown(tools::DemoKind kind = tools::DemoKind::Couple, bool withFile = true) {
        RegisterKundeClasses();
        if (withFile)
            WriteWholeFile(dir.File("pbk2011.xml"), tools::PostNumberXml());
        kunde = tools::MakeDemoKunde(kind, {});
        kunde->Email = "jens@eksempel.dk";
        const std::string folder = dir.Path().string();
        panel.SystemFolder = [folder] { return folder; };
        panel.Model.Host.StandAlone = [this] { return standAlone; };
        panel.CurrentKunde = [this] { return kunde.get(); };
        panel.OpenMail = [this](const QString& a) { mail = a; };
        panel.resize(720, 560);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
    // Taken after ActivatePanel where a test compares for no change, because filling the form can
    // itself normalise the customer, such as an empty CVR number turned into eight zeros.
    std::unique_ptr<TKunde> copy() const {
        auto c = MakeBusinessObj<TKunde>(nullptr);
        c->Assign(*kunde, 1, 0, 0);
        return c;
    }
};

} // namespace

class TestKundePanel : public QObject {
    Q_OBJECT
private slots:
    void customerInTheControlsAndBackUnchanged() {
        Shown s;
        s.panel.ActivatePanel();
        QCOMPARE(s.panel.cbBeskatning->currentText(), QStringLiteral("Person"));
        QCOMPARE(s.panel.deStartdato->text(), QStringLiteral("01-01-2016"));
        QCOMPARE(s.panel.cbPNr->currentText(), QStringLiteral("8000"));
        QCOMPARE(s.panel.cbBy->currentText(), QStringLiteral("Aarhus C"));
        QCOMPARE(s.panel.exCPRPerson1->CprText(), QStringLiteral("1207581231"));
        // The number begins 120758, so 12 July 1958, and the age is counted to 2016, the year of
        // the period: 2016 - 1958 = 58.
        QCOMPARE(s.panel.labPerson1Alder->text(), QStringLiteral("Alder: 58 år"));
        QVERIFY(s.panel.rbGift->isChecked());
        QVERIFY(s.panel.bSendMail->isEnabled());
        // isVisible() is false for everything in a window that is not shown, so this means
        // something only because Shown has shown the panel.
        QVERIFY(!s.panel.exSEnr->isVisible());
        QVERIFY(!s.panel.deSlutdato->isEnabled());
        const auto before = s.copy();
        QVERIFY(s.panel.CommitPanel(false, true));
        QVERIFY(s.kunde->IsEqual(before.get(), 1, 0, 0));
        QVERIFY(s.ui.shown.empty());
        s.panel.bSendMail->click();
        QCOMPARE(s.mail, QStringLiteral("jens@eksempel.dk"));
    }

    void choosingAPostNumberWritesItAndItsTown() {
        Shown s;
        s.panel.ActivatePanel();
        // The box shows four digits and the customer stores a number, so the text 0800 is
        // committed as 800. Choosing the entry also sets the town box before any commit.
        s.panel.cbPNr->setCurrentIndex(s.panel.cbPNr->findText(QStringLiteral("0800")));
        QCOMPARE(s.panel.cbBy->currentText(), QStringLiteral("Høje Taastrup"));
        QVERIFY(s.panel.CommitPanel(false, true));
        QCOMPARE(s.kunde->PostNr, 800);
        QCOMPARE(s.kunde->By, std::string("Høje Taastrup"));
    }

    void missingPostNumberFileLeavesFreeText() {
        Shown s(tools::DemoKind::Couple, false);
        s.kunde->PostNr = 1234;
        s.kunde->By = "Et sted";
        s.panel.ActivatePanel();
        QCOMPARE(s.ui.shown.size(), std::size_t(1));
        QVERIFY(QString::fromStdString(s.ui.shown[0].text).contains(QStringLiteral("pbk2011.xml")));
        QCOMPARE(s.panel.cbPNr->currentText(), QStringLiteral("1234"));
        s.panel.ActivatePanel();
        QCOMPARE(s.ui.shown.size(), std::size_t(1)); // said once
        QVERIFY(s.panel.CommitPanel(false, true));
        QCOMPARE(s.kunde->PostNr, 1234);
        QCOMPARE(s.kunde->By, std::string("Et sted"));
    }

    void badPostNumberIsRefusedWithTheFocusOnIt() {
        Shown s(tools::DemoKind::Couple, false);
        s.panel.ActivatePanel();
        // focusWidget() gives null while no window of the application is active, so the panel is
        // made active before the focus is checked.
        QApplication::setActiveWindow(&s.panel);
        // The valid address goes in together with the bad post number: it must not reach the
        // customer, which shows that the commit checks before it writes.
        s.panel.pbAdr[0]->setText(QStringLiteral("Ny vej"));
        s.panel.cbPNr->setEditText(QStringLiteral("8x00"));
        QVERIFY(!s.panel.CommitPanel(false, true));
        QCOMPARE(s.kunde->Adr1, std::string("Havnegade 4"));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.panel.cbPNr));
        s.panel.FocusField(12702);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(s.panel.exCPRPerson1));
    }

    void companyLayout() {
        Shown s(tools::DemoKind::Company);
        s.panel.ActivatePanel();
        QCOMPARE(s.panel.gbPerson1->title(), QStringLiteral(" Selskab "));
        QVERIFY(s.panel.exSEnr->isVisible());
        QVERIFY(!s.panel.exCPRPerson1->isVisible());
        QCOMPARE(s.panel.exSEnr->text(), QStringLiteral("12345678"));
        QVERIFY(!s.panel.rbGift->isEnabled());
        QVERIFY(!s.panel.pbPerson2Navn->isEnabled());
    }

    void unmarriedClickThroughTheRadioButton() {
        Shown s;
        s.panel.ActivatePanel();
        // The answer is queued before the click, because the question is asked inside it. No locks
        // person 2 but keeps the name.
        s.ui.Answer(mrNo);
        s.panel.rbUgift->click();
        QCOMPARE(s.ui.shown.size(), std::size_t(1));
        QVERIFY(!s.panel.pbPerson2Navn->isEnabled());
        QVERIFY(!s.panel.checkboxGift->isEnabled());
        QCOMPARE(s.panel.pbPerson2Navn->text(), QStringLiteral("Inger Lund"));
    }

    void siblingStartIsReadOnly() {
        Shown s;
        s.standAlone = false;
        s.panel.ActivatePanel();
        for (QWidget* w :
             std::initializer_list<QWidget*>{s.panel.GroupBox2, s.panel.GroupBox4, s.panel.gbPerson1,
                                             s.panel.groupboxPerson2, s.panel.groupboxAdr})
            QVERIFY(!w->isEnabled());
        const auto before = s.copy();
        // setText works on a disabled field too, so the form now differs from the customer; the
        // commit still reports success and writes nothing.
        s.panel.pbPerson1Navn->setText(QStringLiteral("Ændret"));
        QVERIFY(s.panel.CommitPanel(false, true));
        QVERIFY(s.kunde->IsEqual(before.get(), 1, 0, 0));
    }
};

QTEST_MAIN(TestKundePanel)
#include "test_kunde_panel.moc"
