// The share panel offscreen, its dialogs scripted.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "share_fixture.h"

#include <QPushButton>
#include <QtTest>
#include <stdexcept>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Drives the share panel through its methods, buttons and keys, then checks the customer model,
// the table lines and the messages shown. A test fills a customer and then builds the Panel
// helper, which hands the share list to the real panel and activates it. The EditAktie and
// EditBevaegelse callbacks stand in for the dialogs: true accepts, false cancels. Where questions
// are expected, answers are queued on a ScriptedUserInterface before the call that asks. The panel
// points into the customer, so the customer is declared first and outlives it.
struct Panel {
    explicit Panel(TKunde& k) {
        panel.BusinessObj = &k.Aktier();
        panel.Person = pPerson1;
        // The callback writes through this, so the helper has to stay where it was built. Holding
        // the widget by value already rules out copying or moving it.
        panel.SetMovementItems = [this](bool on) { movementItems = on; };
        panel.resize(800, 400);
        panel.show();
        panel.ActivatePanel();
    }
    // Makes the line with this text in column 0 and 1 the active one.
    int select(const std::string& col0, const std::string& col1 = {}) {
        // The search covers hidden lines as well, and the first match wins.
        for (int r = 0; r < panel.Manager->LineCount(); ++r) {
            TLine& l = panel.Manager->Line(r);
            // A movement line repeats the share's code in column 0, so the code alone finds the
            // share line above it. Passing col1, such as a date text, is what reaches a movement;
            // an empty col1 accepts any text.
            if (panel.Manager->GetCellText(l.Cell(0)) == col0 &&
                (col1.empty() || panel.Manager->GetCellText(l.Cell(1)) == col1)) {
                panel.Table->SetActiveCell(r, 1);
                return r;
            }
        }
        // With no match the active cell stays where it was, so a caller that ignores the -1 goes
        // on to act on the line that was active before.
        return -1;
    }
    TfTabAkKs panel;
    bool movementItems = false;
};

} // namespace

class SharePanelTest : public QObject {
    Q_OBJECT

private:
    // As a member it is constructed with the test object, before the first slot runs, and lasts
    // until the last one is done.
    test::QtSettingsEnv env;

private slots:
    void emptyCustomer() {
        auto k = NyKunde();
        Panel p(*k);
        // Even without shares the table has two lines, the column header and a blank one.
        QCOMPARE(p.panel.Manager->LineCount(), 2);
        QVERIFY(!p.panel.bnInsert->isEnabled());
        QVERIFY(!p.panel.bnEdit->isEnabled());
        // Insert with no shares starts a new share.
        bool masterData = false;
        // Returning false cancels the master data, so the count further down must still be 0: the
        // share offered to the dialog may not stay with the customer.
        p.panel.EditAktie = [&](QWidget*, TAktie&, std::string&) {
            masterData = true;
            return false;
        };
        p.panel.InsertMovement();
        QVERIFY(masterData);
        QCOMPARE(k->CountAktier(true), 0);
    }

    void cancellingTheFirstMovementRemovesTheNewShare() {
        auto k = NyKunde();
        Panel p(*k);
        // The master data are accepted here, so the panel goes on to the first movement of the new
        // share.
        p.panel.EditAktie = [](QWidget*, TAktie& a, std::string&) {
            a.Fondskode = "DK0000000009";
            a.Navn = "Ny";
            return true;
        };
        int movementDialogs = 0;
        std::string code;
        // Cancelling at this second step has to undo the first one too. The code is copied inside
        // the callback because the share is expected to be gone once NewPaper returns.
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseAktie*&, TBusinessObjList&, TAktie& share) {
            ++movementDialogs;
            code = share.Fondskode;
            return false;
        };
        p.panel.NewPaper();
        QCOMPARE(movementDialogs, 1);
        QCOMPARE(code, std::string("DK0000000009"));
        QCOMPARE(k->CountAktier(true), 0);
    }

    // Walks over the three kinds of line in an unfolded share. A movement and a share line enable
    // editing, while the movement header between them disables edit and delete and switches the
    // movement menu items off through SetMovementItems.
    void headerLinesDisableTheEditButtons() {
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        Panel p(*k);
        p.panel.UnfoldAll();
        p.select("DK0000000001", "05-01-2015, kl. 00:00");
        QVERIFY(p.panel.bnEdit->isEnabled());
        QVERIFY(p.movementItems);
        // Both texts are needed: the top header also has ISIN-kode in column 0, but Navn instead
        // of Dato in column 1.
        p.select("ISIN-kode", "Dato");
        QVERIFY(!p.panel.bnEdit->isEnabled());
        QVERIFY(!p.panel.bnDelete->isEnabled());
        QVERIFY(!p.movementItems);
        p.select("DK0000000001", "Alfa");
        QVERIFY(p.panel.bnEdit->isEnabled());
    }

    void foldingSurvivesARebuild() {
        auto k = NyKunde();
        Bev(*NyAktie(*k, "DK0000000001", "Alfa"), D(2015, 1, 5), 100);
        Bev(*NyAktie(*k, "DK0000000002", "Beta"), D(2015, 1, 5), 100);
        Panel p(*k);
        auto hiddenRows = [&] {
            int n = 0;
            for (int r = 0; r < p.panel.Manager->LineCount(); ++r)
                n += p.panel.Manager->Line(r).Hidden ? 1 : 0;
            return n;
        };
        // Each share hides two lines while folded, its movement header and its single movement, so
        // two shares give 2 x 2 = 4.
        QCOMPARE(hiddenRows(), 4);
        p.panel.UnfoldAll();
        // Activating again must keep the fold state in both directions: 0 hidden lines after
        // unfolding, and 4 again after folding.
        p.panel.ActivatePanel();
        QCOMPARE(hiddenRows(), 0);
        p.panel.FoldAll();
        p.panel.ActivatePanel();
        QCOMPARE(hiddenRows(), 4);
    }

    void deletingMovements() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        Bev(*a, D(2015, 3, 5), -50);
        Panel p(*k);
        p.panel.UnfoldAll();
        // The purchase cannot go: the sale would have nothing to sell.
        p.select("DK0000000001", "05-01-2015, kl. 00:00");
        // The question is answered with Yes, yet both movements must remain. Without the purchase
        // of 100 the sale of 50 would leave -50, so the last text shown is the refusal and not the
        // question.
        ui.Answer(mrYes);
        p.panel.DeleteSelected();
        QCOMPARE(a->CountBevaegelser(2), 2);
        const QString refusal = QString::fromStdString(ui.shown.back().text);
        QVERIFY(refusal.startsWith(
            "Den ønskede sletning er ikke mulig idet nedenstående fejl så vil opstå.\r\n\r\n"));
        QVERIFY2(!refusal.contains("ISIN"), qPrintable(refusal));
        // The sale can.
        p.panel.UnfoldAll();
        p.select("DK0000000001", "05-03-2015, kl. 00:00");
        ui.Answer(mrYes);
        p.panel.DeleteSelected();
        QCOMPARE(QString::fromStdString(ui.shown.back().text),
                 QString("Ønsker du at slette den valgte bevægelse?"));
        QCOMPARE(a->CountBevaegelser(2), 1);
        // The last one asks about the master data; No keeps the share.
        p.panel.UnfoldAll();
        p.select("DK0000000001", "05-01-2015, kl. 00:00");
        // Answers are used in the order they are queued: Yes deletes the movement, No then keeps
        // the master data. Swapped, the movement itself would stay.
        ui.Answer(mrYes);
        ui.Answer(mrNo);
        p.panel.DeleteSelected();
        QCOMPARE(QString::fromStdString(ui.shown.back().text),
                 QString("Aktien med ISIN-koden DK0000000001 har nu ingen bevægelser. Ønskes aktiens "
                         "stamoplysninger også "
                         "slettet?"));
        // The share is still with the customer but has no movements left, so the table falls back
        // to header and blank line.
        QCOMPARE(k->CountAktier(true), 1);
        QCOMPARE(a->CountBevaegelser(2), 0);
        QCOMPARE(p.panel.Manager->LineCount(), 2); // no longer listed
    }

    void deletingSharesAndAllOthers() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        // This movement belongs to person 2 and is not listed in a panel that shows person 1. It
        // is there to bring out the longer warning when the share is deleted.
        Bev(*a, D(2015, 1, 6), 10, pPerson2);
        Bev(*NyAktie(*k, "DK0000000002", "Beta"), D(2015, 1, 5), 100);
        Bev(*NyAktie(*k, "DK0000000003", "Gamma"), D(2015, 1, 5), 100);
        Panel p(*k);
        p.select("DK0000000002", "Beta");
        // No must leave the three shares untouched. Beta has movements of person 1 only, so the
        // question comes without the addition about person 2.
        ui.Answer(mrNo);
        p.panel.DeleteSelected();
        QCOMPARE(
            QString::fromStdString(ui.shown.back().text),
            QString("Ønsker du at slette den valgte aktie og alle dens evt. bevægelser for alle personer?"));
        QCOMPARE(k->CountAktier(true), 3);
        p.select("DK0000000001", "Alfa");
        ui.Answer(mrYes);
        p.panel.DeleteSelected();
        QCOMPARE(
            QString::fromStdString(ui.shown.back().text),
            QString("Ønsker du at slette den valgte aktie og alle dens evt. bevægelser for alle personer? "
                    "(Person 2 har også bevægelser hertil, de vil også blive slettet!)."));
        QVERIFY(!k->FindAktie("DK0000000001"));
        p.select("DK0000000003", "Gamma");
        ui.Answer(mrYes);
        // Alfa is already gone, so Beta is the one share left to remove and the count goes from 2
        // to 1.
        p.panel.DeleteAllOthers();
        QCOMPARE(k->CountAktier(true), 1);
        QVERIFY(k->FindAktie("DK0000000003"));
    }

    void automaticLinesStayAndAllOthersAsksAboutShares() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        k->Beskatning = 2;
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        // Selling the full 100 with AutoSkift set makes this an automatic status change, which the
        // search below recognises by its line definition, LINE2_C.
        Bev(*a, D(2015, 6, 1), -100)->AutoSkift = true;
        Bev(*NyAktie(*k, "DK0000000002", "Beta"), D(2015, 1, 5), 100);
        Panel p(*k);
        p.panel.UnfoldAll();
        int automatic = -1;
        for (int r = 0; r < p.panel.Manager->LineCount(); ++r)
            if (p.panel.Manager->Line(r).LineDef->Name == "LINE2_C")
                automatic = r;
        QVERIFY(automatic >= 0);
        // An automatic status change is not deleted, and nothing is asked.
        p.panel.Table->SetActiveCell(automatic, 1);
        // The number of messages is taken before the call, so that an equal number afterwards
        // proves no question was put.
        const std::size_t asked = ui.shown.size();
        p.panel.DeleteSelected();
        QCOMPARE(ui.shown.size(), asked);
        QCOMPARE(a->CountBevaegelser(2), 2);
        p.select("DK0000000002", "Beta");
        ui.Answer(mrYes);
        p.panel.DeleteAllOthers();
        QCOMPARE(QString::fromStdString(ui.shown.back().text),
                 QString("Ønsker du at slette alle andre aktier end den valgte?\r\n(Obs. dette gælder også "
                         "evt. anden person)"));
        QCOMPARE(k->CountAktier(true), 1);
        QVERIFY(k->FindAktie("DK0000000002"));
    }

    void aFailingDialogShowsItsMessageAndRebuilds() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        Panel p(*k);
        // The return type is spelled out because a lambda that only throws would otherwise be
        // deduced as returning void, which does not fit a callback that answers with a bool.
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseAktie*&, TBusinessObjList&, TAktie&) -> bool {
            Bev(*a, D(2015, 2, 5), 5); // changed before it failed
            // The length 15 keeps the zero byte and the text after it in the string: 8 characters,
            // the zero and 6 more. The user is to see only the part before the zero.
            throw std::runtime_error(std::string("Kan ikke\0skjult", 15));
        };
        p.select("DK0000000001", "Alfa");
        // A disabled button ignores click(), so this also depends on the share line being active.
        p.panel.bnInsert->click();
        QCOMPARE(QString::fromStdString(ui.shown.back().text), QString("Kan ikke"));
        // Header, share, movement header and two movements make 5. The second movement is the one
        // added just before the exception.
        QCOMPARE(p.panel.Lines().size(), std::size_t(5)); // the table shows the model again
    }

    void insertInTheFirstColumnFoldsAndInserts() {
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        Panel p(*k);
        int dialogs = 0;
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseAktie*&, TBusinessObjList&, TAktie&) {
            ++dialogs;
            return false;
        };
        const int row = p.select("DK0000000001", "Alfa");
        // Column 0 is chosen on purpose, since select leaves column 1 active.
        p.panel.Table->SetActiveCell(row, 0);
        QVERIFY(!a->GetPersonFlag(pPerson1, 0));
        QTest::keyClick(p.panel.Table, Qt::Key_Insert);
        // The movement dialog is cancelled, yet the share stays unfolded: the flag does not depend
        // on the dialog being accepted.
        QCOMPARE(dialogs, 1);
        QVERIFY(a->GetPersonFlag(pPerson1, 0)); // unfolded and remembered
    }

    void theSplitCheckLeavesTheShareAsItWas() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 100);
        Panel p(*k);
        std::unique_ptr<TBusinessObj> before;
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseAktie*& m, TBusinessObjList&, TAktie& share) {
            // The movement is stored in the share before the copy is taken, so the comparison
            // covers what happens after the dialog returns and not the insertion itself.
            m = Bev(share, D(2015, 6, 1), 0);
            m->PostType = ptAktiesplit;
            before = share.NewCopy(nullptr);
            before->Assign(share, 1, 0, 0);
            return true;
        };
        p.select("DK0000000001", "Alfa");
        p.panel.InsertMovement();
        // Shows that the dialog was reached; without it the comparison below would be made against
        // a null copy.
        QVERIFY(before);
        QVERIFY(a->IsEqual(before.get(), 1, 0, 0));
        // Without a calculation library the check reports the common message.
        QVERIFY(!ui.shown.empty());
    }

    // Leaving a panel the user changed nothing in commits nothing: its
    // movements are not validated again (a customer of many movements waited
    // on that) and nothing is shown or changed. An edit through the panel
    // brings the validation back until a commit succeeds.
    void leavingUneditedCommitsNothingAndAnEditValidatesAgain() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        Bev(*a, D(2015, 1, 5), 10);
        // Selling 15 out of 10 leaves -5, so a validation would fail. That makes a successful
        // commit proof that none was run.
        TBevagelseAktie* sale = Bev(*a, D(2015, 3, 5), -15); // stored as the file had it
        // No yearly records waiting to be calculated (with no bonds at all,
        // every commit calculates those of all bonds).
        a->BeregnAarlige = false;
        k->AddObligation(k->CreateObligation())->BeregnAarlige = false;
        Panel p(*k);
        const std::string before = KundeBytes(*k);
        // Comparing the address as well as the customer's bytes catches a rebuild that would
        // produce the same texts in new line objects.
        const TLine* firstLine = &p.panel.Manager->Line(1);
        QVERIFY(p.panel.CommitPanel(false, false));
        QVERIFY(ui.shown.empty());
        QCOMPARE(KundeBytes(*k), before);
        QCOMPARE(&p.panel.Manager->Line(1), firstLine); // the lines stand as they were

        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseAktie*& m, TBusinessObjList&, TAktie& share) {
            // The added 5 come in June and cannot cover March, where 10 - 15 is still -5. The edit
            // brings back the validation but does not cure the error.
            m = Bev(share, D(2015, 6, 1), 5);
            return true;
        };
        p.select("DK0000000001", "Alfa");
        p.panel.InsertMovement();
        QVERIFY(!p.panel.CommitPanel(false, false));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QVERIFY2(QString::fromStdString(ui.shown.back().text).contains("negativ"),
                 ui.shown.back().text.c_str());
        // With the first argument true the commit is refused just the same, but without a second
        // message.
        QVERIFY(!p.panel.CommitPanel(true, false)); // refused until it validates
        QCOMPARE(ui.shown.size(), std::size_t(1));
        // Now 10 - 10 = 0 and the commit succeeds, which also ends the state of being edited. The
        // next change makes the data invalid again but goes directly to the model, so the
        // following commit passes without looking at it.
        sale->Antal = sale->AntalKorr = -10;
        QVERIFY(p.panel.CommitPanel(false, false));
        sale->AntalKorr = -15; // changed behind the panel: not its edit
        QVERIFY(p.panel.CommitPanel(false, false));
        QCOMPARE(ui.shown.size(), std::size_t(1));
    }

    void insertAndEditReachTheMovementDialog() {
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        TBevagelseAktie* first = Bev(*a, D(2015, 1, 5), 100);
        Panel p(*k);
        // A value that is neither null nor a real movement, and is never dereferenced. Starting
        // from nullptr, the check after the key press would also pass if the dialog had not been
        // called.
        TBevagelseAktie* seen = reinterpret_cast<TBevagelseAktie*>(1);
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseAktie*& m, TBusinessObjList&, TAktie& share) {
            seen = m;
            // A null movement means insert, and the callback has to supply one. On edit the
            // existing movement arrives and is left as it is.
            if (!m)
                m = Bev(share, D(2015, 6, 1), 7);
            return true;
        };
        p.select("DK0000000001", "Alfa");
        QTest::keyClick(p.panel.Table, Qt::Key_Insert);
        QCOMPARE(seen, nullptr);
        QCOMPARE(a->CountBevaegelser(2), 2);
        QCOMPARE(p.panel.Lines().size(), std::size_t(5));
        p.panel.UnfoldAll();
        p.select("DK0000000001", "05-01-2015, kl. 00:00");
        p.panel.EditSelected();
        QCOMPARE(seen, first);
    }
};

// QTEST_MAIN creates the application object before the test object, which widgets require. The moc
// file is included below because the Q_OBJECT class is declared in a source file and not in a
// header.
QTEST_MAIN(SharePanelTest)
#include "test_share_panel.moc"
