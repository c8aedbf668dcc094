// A customer edited through the main window as the program builds it, with its
// own panels and master-data dialog: a company's new listed share and the
// selection after it, the share panel shown again after the gains and after a movement changed elsewhere, a
// new code whose last character is not its check digit, the partial split's first field (the new share's
// code, proposed as the share's own), a customer without name or CPR number saved as typed, the empty CPR
// field's cursor, an invalid start date on closing, and a customer created while another is opened.

#include "../panels/share_fixture.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/test_support/files.h"
#include "kursvang/ui/dialogs/aktie_split_dlg.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "main_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

namespace {

void typeInto(QWidget* field, const QString& text) {
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

} // namespace

class CustomerEditsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;
    FixedClock fixedClock{42748.5};
    std::unique_ptr<TAnSetupObj> setup;
    std::unique_ptr<TfTreeMain> window;

    TfTreeMain& open(const std::string& kunde, MainWindowServices s = test::QuietServices()) {
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, std::move(s),
                                      kunde.empty() ? std::string() : world->data() + "/" + kunde);
        test::ShowActive(*window);
        ui.shown.clear();
        return *window;
    }
    TfKunde& kundePanel() { return dynamic_cast<TfKunde&>(*window->KundePanel()); }
    int shownStarting(const std::string& start) const {
        int n = 0;
        for (const auto& m : ui.shown)
            n += m.text.rfind(start, 0) == 0;
        return n;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
        SetCurrentClock(&fixedClock);
        SetBrugerInitialer("TST");
    }
    void init() {
        ui.shown.clear();
        ui.answers.clear();
    }
    void cleanup() { test::CloseMainWindow(window, setup); }
    void cleanupTestCase() {
        SetUserInterface(nullptr);
        SetCurrentClock(nullptr);
        world.reset();
    }

    // "&Nyt papir" on the company: its new share is listed, so the company's only principle for it is the
    // mark-to-market principle, checked at once and stored; after its first movement the new share is the
    // selected one, and "Ny bevægelse" (Ctrl+E) adds to it.
    void aCompanysNewListedShareIsOnMarkToMarketAndStaysSelected() {
        TfTreeMain& w = open("10003.6D1");
        SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
        auto* panel = dynamic_cast<TfTabAkKs*>(w.CurrentPanel);
        QVERIFY(panel);
        std::vector<std::string> movementShares;
        panel->EditBevaegelse = [&](QWidget*, TBevagelseAktie*& m, TBusinessObjList&, TAktie& share) {
            movementShares.push_back(share.Fondskode);
            m = test::Bev(share, test::D(2016, 2, 1), 10);
            return true;
        };
        bool lager = false, realisationEnabled = true;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            auto& aktie = dynamic_cast<TfAktie&>(d);
            aktie.show();
            lager = aktie.rbP1Lagerprincip->isChecked();
            realisationEnabled = aktie.rbP1Realisationsprincip->isEnabled();
            typeInto(aktie.cbIsinkode, QStringLiteral("DK0000000076"));
            typeInto(aktie.cbNavn, QStringLiteral("Ny noteret aktie"));
            QTest::mouseClick(aktie.btnOK, Qt::LeftButton);
            return aktie.result();
        });
        w.Action(QStringLiteral("mmiNytPapir"))->trigger();
        QVERIFY(lager);
        QVERIFY(!realisationEnabled);
        const std::int32_t i = TKunde::IndexOfFondskode(w.WorkingKunde()->Aktier(), "DK0000000076");
        QVERIFY(i >= 0);
        const TAktie* ny = w.WorkingKunde()->GetAktie(i);
        QVERIFY(ny->Noteret);
        QCOMPARE(int(ny->BeregningsPrincipP1), 1);
        QCOMPARE(panel->SelectedShare(), ny);
        w.Action(QStringLiteral("mmiNyBevaegelse"))->trigger();
        QCOMPARE(movementShares, (std::vector<std::string>{"DK0000000076", "DK0000000076"}));
    }

    // The share panel shown again after the share gains shows what it showed, unfolded as the person left
    // it and its active line where a rebuild puts it; a share folded while it was away is folded; a movement
    // replaced outside the panel (a changed price, the object a new one) shows at the next showing, its line
    // holding the movement the customer now has.
    void theSharePanelShownAgainShowsTheCustomerAsItIsNow() {
        TfTreeMain& w = open("10001.6D1");
        SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
        auto* panel = dynamic_cast<TfTabAkKs*>(w.CurrentPanel);
        QVERIFY(panel);
        const TTableManager& m = *panel->Manager;
        const auto shown = [&m] {
            std::vector<std::string> rows;
            for (int r = 0; r < m.LineCount(); ++r)
                rows.push_back(m.ShownTexts(r, "|") + (m.Line(r).Hidden ? " (skjult)" : ""));
            return rows;
        };
        const auto rowOf = [&m](const void* data) {
            for (int r = 0; r < m.LineCount(); ++r)
                if (const TLine& line = m.Line(r);
                    line.DataAs<TAktie>() == data || line.DataAs<TBevagelseAktie>() == data)
                    return r;
            return -1;
        };
        int results = 0;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            auto& result = dynamic_cast<TfResult&>(d);
            ++results;
            result.btnOK->click();
            return result.result();
        });
        panel->UnfoldAll();
        const std::vector<std::string> before = shown();
        auto* aktie = w.WorkingKunde()->GetAktie(0);
        auto* gammel = static_cast<TBevagelseAktie*>(aktie->GetBevaegelseForPerson(pPerson1, 0));
        QVERIFY(gammel);
        const int sidste = m.LineCount() - 1;
        panel->Table->SetActiveCell(sidste, 2);
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QCOMPARE(results, 1);
        QCOMPARE(w.CurrentPanel, panel);
        QCOMPARE(shown(), before);
        QCOMPARE(m.GetActiveRow(), w.WorkingKunde()->GenskabTabelPosition != 0 ? sidste : 1);

        // A share folded while the panel was away (its flag is what a rebuild reads) is folded at the next
        // showing, and only it.
        aktie->SetPersonFlag(pPerson1, 0, false);
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QCOMPARE(results, 2);
        std::vector<std::string> folded = before;
        const int aktieRow = rowOf(aktie);
        QVERIFY(aktieRow > 0);
        for (int r = aktieRow + 1; r < m.ChildrenEnd(aktieRow); ++r)
            folded[static_cast<std::size_t>(r)] += " (skjult)";
        QCOMPARE(shown(), folded);

        std::unique_ptr<TBevagelse> ny = aktie->CreateBevaegelse();
        ny->Assign(*gammel, 0, 0, 0);
        auto* nyBevaegelse = static_cast<TBevagelseAktie*>(ny.get());
        nyBevaegelse->Kurs = 987.65;
        // The old movement stays alive, so that the new one cannot take its address.
        const std::unique_ptr<TBusinessObj> ude =
            aktie->Bevaegelser().SetItem(aktie->Bevaegelser().IndexOf(gammel), std::move(ny));
        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QCOMPARE(results, 3);
        QCOMPARE(rowOf(gammel), -1);
        const int row = rowOf(nyBevaegelse);
        QVERIFY(row > 0);
        QVERIFY2(m.ShownTexts(row, "|").find("987,65000") != std::string::npos,
                 m.ShownTexts(row, "|").c_str());
    }

    // A new share's code whose last character is not its check digit (a made-up code of an unlisted holding)
    // is taken at OK without a question, as any code of twelve letters and digits.
    void aNewCodeIsTakenWhateverItsLastCharacter() {
        TfTreeMain& w = open("10003.6D1");
        SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
        auto* panel = dynamic_cast<TfTabAkKs*>(w.CurrentPanel);
        QVERIFY(panel);
        // The new share's first movement follows.
        panel->EditBevaegelse = [](QWidget*, TBevagelseAktie*& m, TBusinessObjList&, TAktie& share) {
            m = test::Bev(share, test::D(2016, 2, 1), 10);
            return true;
        };
        bool closed = false;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            auto& aktie = dynamic_cast<TfAktie&>(d);
            aktie.show();
            typeInto(aktie.cbIsinkode, QStringLiteral("DK0000000077"));
            typeInto(aktie.cbNavn, QStringLiteral("Unoteret Holding A/S"));
            QTest::mouseClick(aktie.btnOK, Qt::LeftButton);
            closed = !aktie.isVisible();
            if (!closed)
                QTest::mouseClick(aktie.btnCancel, Qt::LeftButton);
            return aktie.result();
        });
        w.Action(QStringLiteral("mmiNytPapir"))->trigger();
        QVERIFY(ui.shown.empty());
        QVERIFY(closed);
        QVERIFY(TKunde::IndexOfFondskode(w.WorkingKunde()->Aktier(), "DK0000000077") >= 0);
        w.SetCloseWithoutAsking(true);
        test::CloseMainWindow(window, setup);
    }

    // "S&plit" proposes no code for the new share (the share's own would only be refused): the dialog
    // opens in the empty code field, with the share's name proposed.
    void thePartialSplitOpensInTheNewSharesCodeWithTheSharesOwn() {
        TfTreeMain& w = open("10001.6D1");
        SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
        auto* panel = dynamic_cast<TfTabAkKs*>(w.CurrentPanel);
        QVERIFY(panel);
        int row = -1;
        for (int r = 0; r < panel->Manager->LineCount() && row < 0; ++r)
            if (panel->Manager->Line(r).DataAs<TAktie>())
                row = r;
        QVERIFY(row >= 0);
        panel->Table->SetActiveCell(row, 1);
        const std::string navn = TrimBoth(panel->SelectedShare()->Navn);
        const std::string kode = panel->SelectedShare()->Fondskode;
        QString code = QStringLiteral("?"), name;
        bool focused = false;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            auto& dlg = dynamic_cast<TfDelSalg&>(d);
            dlg.show();
            QApplication::processEvents();
            code = dlg.pbNyDAnr->text();
            name = dlg.pbNyDaNavn->text();
            focused = dlg.focusWidget() == dlg.pbNyDAnr;
            return int(mrCancel);
        });
        QTest::mouseClick(panel->bnSplit, Qt::LeftButton);
        QCOMPARE(code, QString::fromStdString(kode));
        QCOMPARE(name, QString::fromStdString(navn + ", opdelt"));
        QVERIFY(focused);
    }

    // A save keeps what was typed: a customer without a CPR number, or without a name as well, is written
    // without a question and opens again as it was saved. The empty number is kept as "0101000000" and shows
    // empty, without an age; the gains ask for an empty number, never for a name, before the save and after
    // the reopening alike, from whichever node, and the CPR field then has the focus and takes typed digits.
    void aSaveKeepsACustomerWithoutCprNumberOrName() {
        const std::string file = world->data() + "/10001.6D1";
        const std::string before = test_support::ReadWholeFile(file);
        for (const char* navn : {"Karen Holm", ""}) {
            TfTreeMain& w = open("10001.6D1");
            TfKunde& panel = kundePanel();
            panel.pbPerson1Navn->setFocus();
            QTest::keyClick(panel.pbPerson1Navn, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(panel.pbPerson1Navn, Qt::Key_Delete);
            QTest::keyClicks(panel.pbPerson1Navn, QString::fromUtf8(navn));
            panel.exCPRPerson1->setFocus();
            panel.exCPRPerson1->selectAll();
            QTest::keyClick(panel.exCPRPerson1, Qt::Key_Delete);
            w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
            QCOMPARE(shownStarting("CPR-nr. for person1 skal angives."), 1);
            ui.shown.clear();
            w.Action(QStringLiteral("ActionSave"))->trigger();
            QCOMPARE(int(ui.shown.size()), 0);
            QVERIFY(test_support::ReadWholeFile(file) != before);
            QVERIFY(!w.Session().IsModified());
            w.CloseKunde();
            w.OpenKundeFil(file);
            QVERIFY(w.WorkingKunde());
            QCOMPARE(w.WorkingKunde()->Person1().Navn, std::string(navn));
            QCOMPARE(w.WorkingKunde()->Person1().CprNr, std::string("0101000000"));
            QVERIFY(kundePanel().exCPRPerson1->IsEmpty());
            QCOMPARE(kundePanel().pbPerson1Navn->text(), QString::fromUtf8(navn));
            QVERIFY(kundePanel().labPerson1Alder->text().isEmpty() ||
                    !kundePanel().labPerson1Alder->isVisible());
            SelectTreeNode(w.Tree().NodeAktieKS(), w.TreeView, 1);
            ui.shown.clear();
            w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
            QCOMPARE(shownStarting("CPR-nr. for person1 skal angives."), 1);
            QVERIFY(w.IsShownPanel(&kundePanel()));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(kundePanel().exCPRPerson1));
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1503721232"));
            QCOMPARE(kundePanel().exCPRPerson1->CprText(), QStringLiteral("1503721232"));
            w.SetCloseWithoutAsking(true);
            w.CloseKunde();
            test_support::WriteWholeFile(file, before);
        }
    }

    // A save refused for the accounting period leaves the focus in the start date, the one date of the period
    // typed (the end follows from it, and its field takes no input), whichever end the check names.
    void aSaveRefusedForThePeriodLeavesTheFocusInTheStartDate() {
        const struct {
            const char* typed;
            const char* message;
        } cases[] = {
            {"01012017",
             "Under regnskabsmæssige oplysninger må slutdatoen ikke ligge efter 30. november 2017."},
            {"01012015", "Under regnskabsmæssige oplysninger må startdatoen ikke ligge før 1. februar 2015."},
        };
        for (const auto& c : cases) {
            TfTreeMain& w = open("");
            w.Action(QStringLiteral("ActionNew"))->trigger();
            QVERIFY(w.WorkingKunde());
            TfKunde& panel = kundePanel();
            QVERIFY(w.IsShownPanel(&panel));
            panel.deStartdato->setFocus();
            QTest::keyClick(panel.deStartdato, Qt::Key_Home);
            QTest::keyClicks(panel.deStartdato, QString::fromLatin1(c.typed));
            ui.shown.clear();
            QTest::keyClick(&w, Qt::Key_G, Qt::ControlModifier);
            QCOMPARE(int(ui.shown.size()), 1);
            QCOMPARE(ui.shown[0].text, std::string(c.message));
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel.deStartdato));
            QVERIFY(!panel.deSlutdato->isEnabled());
            test::CloseMainWindow(window, setup);
        }
    }

    // An empty CPR field takes typed digits from the start of its mask, however the focus got there: by the
    // program (the field of a failed check), back from a message box, or by a click beside the text.
    void anEmptyCprFieldTakesTypedDigitsFromItsStart() {
        const std::string file = world->data() + "/10001.6D1";
        const std::string before = test_support::ReadWholeFile(file);
        TfTreeMain& w = open("10001.6D1");
        TfKunde& panel = kundePanel();
        TCPREdit* cpr = panel.exCPRPerson1;
        const std::function<void()> ways[] = {
            [&] { panel.FocusField(12702); },
            [&] {
                cpr->setFocus(Qt::OtherFocusReason);
                QFocusEvent back(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
                QApplication::sendEvent(cpr, &back);
            },
            [&] { QTest::mouseClick(cpr, Qt::LeftButton, {}, QPoint(cpr->width() - 3, cpr->height() / 2)); },
        };
        for (const auto& focus : ways) {
            panel.pbPerson1Navn->setFocus();
            // The panel filled again, as a commit does: the empty mask's cursor stands at its end.
            cpr->clear();
            cpr->setCursorPosition(cpr->text().size());
            focus();
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(cpr));
            QTest::keyClicks(cpr, QStringLiteral("1503721232"));
            QCOMPARE(cpr->CprText(), QStringLiteral("1503721232"));
        }
        w.SetCloseWithoutAsking(true);
        w.CloseKunde();
        test_support::WriteWholeFile(file, before);
    }

    // An invalid start date on closing (F4) is told once, with the choice of closing without the change
    // ("Ja") or staying to mend it ("Nej").
    void anInvalidStartDateIsToldOnceAndMayBeLeft() {
        const std::string file = world->data() + "/10001.6D1";
        const std::string before = test_support::ReadWholeFile(file);
        for (int answer : {int(mrNo), int(mrYes)}) {
            TfTreeMain& w = open("10001.6D1");
            TfKunde& panel = kundePanel();
            QCOMPARE(w.CurrentPanel, static_cast<TfTreePnl*>(&panel));
            panel.deStartdato->setFocus();
            panel.deStartdato->selectAll();
            QTest::keyClicks(panel.deStartdato, QStringLiteral("31022016"));
            ui.shown.clear();
            ui.Answer(answer);
            // F4, the focus still in the date.
            w.Action(QStringLiteral("ActionClose"))->trigger();
            QCOMPARE(int(ui.shown.size()), 1);
            QCOMPARE(ui.shown[0].text,
                     std::string("Startdatoen er ugyldig.\r\n\r\nØnsker du at lukke kunden uden at "
                                 "gemme ændringerne?"));
            QCOMPARE(w.WorkingKunde() == nullptr, answer == mrYes);
            QVERIFY(test_support::ReadWholeFile(file) == before);
            if (answer == mrNo) {
                QCOMPARE(w.focusWidget(), static_cast<QWidget*>(panel.deStartdato));
                w.SetCloseWithoutAsking(true);
            }
            test::CloseMainWindow(window, setup);
            // The date left behind is not checked as the customer goes.
            QCOMPARE(int(ui.shown.size()), 1);
        }
    }

    // Another customer opened: "Nej" to saving the changes, then a customer that does not exist created on
    // the way ("Ønsker du at oprette kunden?" "Ja"): the save question is asked once.
    void aCustomerCreatedWhileOpeningAsksTheSaveQuestionOnce() {
        const std::string ny = world->data() + "/77777.6D1";
        MainWindowServices s = test::QuietServices();
        s.openFile = [ny](const std::string&) { return ny; };
        s.askKundeNr = [](const std::string&) { return std::string("77777.6D1"); };
        TfTreeMain& w = open("10001.6D1", s);
        w.WorkingKunde()->Adr2 = "Bagbygningen";
        ui.Answer(mrNo);
        ui.Answer(mrYes);
        w.Action(QStringLiteral("ActionOpen"))->trigger();
        QCOMPARE(shownStarting("Data er ændrede. Skal ændringerne gemmes?"), 1);
        QCOMPARE(shownStarting("Kundenummer findes ikke. Ønsker du at oprette kunden?"), 1);
        QVERIFY(w.WorkingKunde());
        QCOMPARE(w.Session().FileName(), ny);
        QVERIFY(fs::exists(ny));
        w.SetCloseWithoutAsking(true);
        w.CloseKunde();
        fs::remove(ny);
        fs::remove(world->data() + "/77777.LCK");
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::CustomerEditsTest)
#include "test_customer_edits.moc"
