// The bond panel offscreen, its dialogs scripted.
#include "../../foundation_qt/qt_test_env.h"
#include "bond_fixture.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/panels/tab_ob_ks.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QPushButton>
#include <QtTest>
#include <stdexcept>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Puts a shown panel over a customer, for person 1, with callbacks that record what the panel
// reports. The callbacks capture this, so a Panel must stay where it was built, and the customer
// must outlive it because the panel keeps the address of its bond list.
struct Panel {
    explicit Panel(TKunde& k) {
        panel.BusinessObj = &k.Obligationer();
        panel.Person = pPerson1;
        panel.SetMovementItems = [this](bool on) { movementItems = on; };
        panel.RefreshTreeCounts = [this] { ++treeCounts; };
        panel.resize(800, 400);
        panel.show();
        // Comes last because it fills the table: the bond list and the person must be set by then,
        // and the two callbacks must be in place to hear what the filling reports.
        panel.ActivatePanel();
    }
    // Makes the line with this text in column 0 and 1 the active one.
    int select(const std::string& col0, const std::string& col1 = {}) {
        // Movement rows start out folded under their bonds, so everything is unfolded before the
        // search. A test that checks folding can therefore not use select without changing what it
        // measures.
        panel.UnfoldAll();
        for (int r = 0; r < panel.Manager->LineCount(); ++r) {
            TLine& l = panel.Manager->Line(r);
            // Compares the text as the table shows it, so callers pass formatted dates such as
            // "05-01-2015, kl. 00:00". An empty col1 matches on column 0 alone and then takes the
            // first such row, which for an ISIN code is the bond line above its movements.
            if (panel.Manager->GetCellText(l.Cell(0)) == col0 &&
                (col1.empty() || panel.Manager->GetCellText(l.Cell(1)) == col1)) {
                panel.Table->SetActiveCell(r, 1);
                return r;
            }
        }
        // No row matched and the active cell is where it was. The tests don't look at the result,
        // so a misspelt text shows up as a later check failing on the wrong selection.
        return -1;
    }
    TfTabObKS panel;
    bool movementItems = false;
    int treeCounts = 0;
};

// Gives an empty text when nothing has been shown, so a missing message fails a comparison instead
// of reading past an empty list.
QString lastText(const ScriptedUserInterface& ui) {
    return ui.shown.empty() ? QString() : QString::fromStdString(ui.shown.back().text);
}

} // namespace

class BondPanelTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void emptyCustomerStartsANewBond() {
        auto k = NyKunde();
        Panel p(*k);
        // The two lines are the column header and the blank line that stands in for the bonds.
        QCOMPARE(p.panel.Manager->LineCount(), 2);
        QVERIFY(!p.panel.bnInsert->isEnabled());
        QVERIFY(!p.panel.bnEdit->isEnabled());
        QVERIFY(p.panel.bnNytPapir->isEnabled());
        int masterData = 0;
        p.panel.EditObligation = [&](QWidget*, TObligation&, std::string&) {
            ++masterData;
            return false;
        };
        // With no bond to insert into, the panel turns to the master data first. The scripted
        // dialog refuses, so the count below must still be 0: the bond made for the dialog is not
        // left behind.
        p.panel.InsertMovement();
        QCOMPARE(masterData, 1);
        QCOMPARE(k->CountObligationer(2, true), 0);
    }

    void aNewBondStaysOnlyWithItsFirstMovement() {
        // Runs the same path twice: the master data is accepted both times, but the movement
        // dialog is first cancelled and then completed. Only the second run may leave a bond with
        // the customer.
        for (bool filed : {false, true}) {
            auto k = NyKunde();
            Panel p(*k);
            p.panel.EditObligation = [](QWidget*, TObligation& o, std::string&) {
                o.Fondskode = "DK0000000009";
                o.Navn = "Ny";
                return true;
            };
            std::string code;
            p.panel.EditBevaegelse = [&](QWidget*, TBevagelseObligation*& m, TBusinessObjList&,
                                         TObligation& o) {
                code = o.Fondskode;
                // The dialog receives the movement pointer by reference and sets it to the
                // movement it has created; the return value tells the panel whether to keep the
                // result.
                if (filed)
                    m = OblBev(o, D(2015, 1, 5), 1000);
                return filed;
            };
            p.panel.NewPaper();
            QCOMPARE(code, std::string("DK0000000009"));
            QCOMPARE(k->CountObligationer(2, true), filed ? 1 : 0);
            // Filed gives four lines: table header, bond, movement header and one movement.
            // Cancelled falls back to the header and the blank line of an empty customer.
            QCOMPARE(p.panel.Manager->LineCount(), filed ? 4 : 2);
            QVERIFY(p.treeCounts > 0);
        }
    }

    void insertGoesToTheSelectedBondOrTheFirst() {
        auto k = NyKunde();
        OblBev(*NyObligation(*k, "DK0000000001", "Alfa"), D(2015, 1, 5), 1000);
        OblBev(*NyObligation(*k, "DK0000000002", "Beta"), D(2015, 1, 5), 1000);
        Panel p(*k);
        std::vector<std::string> codes;
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseObligation*& m, TBusinessObjList&, TObligation& o) {
            // An insert must hand the dialog a null movement. A movement already there would be
            // recorded as "?" and break the comparison of codes at the end.
            codes.push_back(m ? "?" : o.Fondskode);
            return false;
        };
        p.panel.Table->SetActiveCell(0, 1); // the header: no bond selected
        p.panel.InsertMovement();
        p.select("DK0000000002", "Beta");
        p.panel.InsertMovement();
        QCOMPARE(codes, (std::vector<std::string>{"DK0000000001", "DK0000000002"}));
    }

    void editingMovementsAndMasterData() {
        auto k = NyKunde();
        TObligation* a = NyObligation(*k, "DK0000000001", "Alfa");
        TBevagelseObligation* m = OblBev(*a, D(2015, 1, 5), 1000);
        NyObligation(*k, "DK0000000002", "Beta");
        // Beta has a movement for person 2 alone while the panel shows person 1, which is what
        // makes the panel ask for a change of person further down.
        OblBev(*k->FindObligation("DK0000000002"), D(2015, 2, 5), 500, pPerson2);
        Panel p(*k);
        TBevagelseObligation* edited = nullptr;
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseObligation*& mv, TBusinessObjList&, TObligation&) {
            edited = mv;
            mv->NomBelob = 2000;
            return true;
        };
        p.select("DK0000000001", "05-01-2015, kl. 00:00");
        p.panel.EditSelected();
        // The dialog is given the customer's own movement, not a copy, so its change of the amount
        // to 2000 is seen at once in the rebuilt bond line.
        QCOMPARE(edited, m);
        QCOMPARE(QString::fromStdString(p.panel.Lines()[1].Cells[2]), QString("2.000"));
        // A bond line opens the master data; an existing code handed back opens that bond.
        std::vector<std::string> opened;
        p.panel.EditObligation = [&](QWidget*, TObligation& o, std::string& handBack) {
            opened.push_back(o.Fondskode);
            if (o.Fondskode == "DK0000000001") {
                // Refusing the edit while handing back Beta's code makes the panel open the dialog
                // again, now for Beta. The second call accepts, so the recorded order is Alfa,
                // then Beta.
                handBack = "DK0000000002";
                return false;
            }
            return true;
        };
        std::vector<TPersonNavn> switched;
        p.panel.SwitchPerson = [&](TPersonNavn person) { switched.push_back(person); };
        // Cleared here so that the final check proves the accepted master-data edit turned it on
        // again; neither scripted dialog touches it.
        k->FindObligation("DK0000000002")->BeregnAarlige = false;
        p.select("DK0000000001", "Alfa");
        p.panel.EditSelected();
        QCOMPARE(opened, (std::vector<std::string>{"DK0000000001", "DK0000000002"}));
        QCOMPARE(switched, (std::vector<TPersonNavn>{pPerson2}));
        QVERIFY(k->FindObligation("DK0000000002")->BeregnAarlige);
    }

    void headerLinesDisableTheEditButtons() {
        auto k = NyKunde();
        OblBev(*NyObligation(*k, "DK0000000001", "Alfa"), D(2015, 1, 5), 1000);
        Panel p(*k);
        p.select("DK0000000001", "05-01-2015, kl. 00:00");
        QVERIFY(p.panel.bnEdit->isEnabled());
        QVERIFY(p.panel.bnDelete->isEnabled());
        QVERIFY(p.movementItems);
        // The text "Dato" in column 1 picks the header above the movements; the table's own header
        // has the same column 0 but "Navn" beside it.
        p.select("ISIN-kode", "Dato");
        QVERIFY(!p.panel.bnEdit->isEnabled());
        QVERIFY(!p.movementItems);
        p.select("DK0000000001", "Alfa");
        QVERIFY(p.panel.bnEdit->isEnabled());
    }

    void deletingMovements() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TObligation* a = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*a, D(2015, 1, 5), 100000);
        OblBev(*a, D(2015, 3, 5), -50000);
        Panel p(*k);
        // The purchase cannot go: the sale would have nothing to sell.
        p.select("DK0000000001", "05-01-2015, kl. 00:00");
        ui.Answer(mrYes);
        p.panel.DeleteSelected();
        QCOMPARE(a->CountBevaegelser(2), 2);
        // Compares the beginning alone, because the message goes on with the text of the error
        // that the deletion would cause.
        QVERIFY(lastText(ui).startsWith(
            "Den ønskede sletning er ikke mulig idet nedenstående fejl så vil opstå.\r\n\r\n"));
        // No keeps everything.
        p.select("DK0000000001", "05-03-2015, kl. 00:00");
        ui.Answer(mrNo);
        p.panel.DeleteSelected();
        QCOMPARE(lastText(ui), QString("Ønsker du at slette den valgte bevægelse?"));
        QCOMPARE(a->CountBevaegelser(2), 2);
        // The sale can go.
        p.select("DK0000000001", "05-03-2015, kl. 00:00");
        ui.Answer(mrYes);
        p.panel.DeleteSelected();
        QCOMPARE(a->CountBevaegelser(2), 1);
        // The last one asks about the master data: No keeps the bond, Yes deletes it.
        for (int answer : {int(mrNo), int(mrYes)}) {
            // The first round deleted the last movement but kept the bond, so the second round
            // needs a new purchase before it can delete a last movement again.
            if (answer == mrYes)
                OblBev(*a, D(2015, 1, 5), 100000);
            // The purchase was added straight to the customer, behind the panel's back. Rebuilding
            // the table gives it a row that select can find.
            p.panel.ActivatePanel();
            p.select("DK0000000001", "05-01-2015, kl. 00:00");
            // Answers are used in the order they are queued: this one confirms deleting the
            // movement, the next one settles the question about the master data.
            ui.Answer(mrYes);
            ui.Answer(answer);
            p.panel.DeleteSelected();
            QCOMPARE(lastText(ui),
                     QString("Obligationen med ISIN-koden DK0000000001 har nu ingen bevægelser. "
                             "Ønskes obligationens stamoplysninger også slettet?"));
            QCOMPARE(k->CountObligationer(2, true), answer == mrYes ? 0 : 1);
            QCOMPARE(p.panel.Manager->LineCount(), 2);
        }
    }

    void deletingBondsAndAllOthers() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TObligation* a = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*a, D(2015, 1, 5), 1000);
        // This movement of person 2 is what brings the longer warning when Alfa is deleted; Beta
        // has none, so its question is the short one.
        OblBev(*a, D(2015, 1, 6), 10, pPerson2);
        OblBev(*NyObligation(*k, "DK0000000002", "Beta"), D(2015, 1, 5), 1000);
        OblBev(*NyObligation(*k, "DK0000000003", "Gamma"), D(2015, 1, 5), 1000);
        Panel p(*k);
        p.select("DK0000000002", "Beta");
        ui.Answer(mrNo);
        p.panel.DeleteSelected();
        QCOMPARE(lastText(ui),
                 QString("Ønsker du at slette den valgte obligation og alle dens evt. bevægelser "
                         "for alle personer?"));
        QCOMPARE(k->CountObligationer(2, true), 3);
        p.select("DK0000000001", "Alfa");
        ui.Answer(mrYes);
        p.panel.DeleteSelected();
        QCOMPARE(lastText(ui),
                 QString("Ønsker du at slette den valgte obligation og alle dens evt. bevægelser "
                         "for alle personer? (Person 2 har også bevægelser hertil, de vil også "
                         "blive slettet!)."));
        QVERIFY(!k->FindObligation("DK0000000001"));
        p.select("DK0000000003", "Gamma");
        ui.Answer(mrYes);
        p.panel.DeleteAllOthers();
        QCOMPARE(lastText(ui),
                 QString("Ønsker du at slette alle andre obligation end den valgte?\r\n(Obs. dette "
                         "gælder også evt. anden person)"));
        // The customer goes from three bonds to two when Alfa is deleted, and to one here, where
        // Beta goes and the selected Gamma stays.
        QCOMPARE(k->CountObligationer(2, true), 1);
        QVERIFY(k->FindObligation("DK0000000003"));
    }

    void aFailingDialogIsToldAndTheTableRebuilt() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TObligation* a = NyObligation(*k, "DK0000000001", "Alfa");
        OblBev(*a, D(2015, 1, 5), 1000);
        Panel p(*k);
        p.panel.EditBevaegelse = [&](QWidget*, TBevagelseObligation*&, TBusinessObjList&,
                                     TObligation& o) -> bool {
            OblBev(o, D(2015, 2, 5), 500); // changed before it failed
            // The length 26 covers the 19 characters of the message, a null character and the 6
            // letters after it. The text told to the user must end at the null.
            throw std::runtime_error(std::string("Beregningen fejlede\0skjult", 26));
        };
        p.panel.InsertMovement();
        QCOMPARE(lastText(ui), QString("Beregningen fejlede"));
        // Header, bond, movement header and two movements make five, so the movement added before
        // the throw is shown. Both the panel's lines and the table are checked, since they must
        // agree after a rebuild.
        QCOMPARE(p.panel.Lines().size(), std::size_t(5));
        QCOMPARE(p.panel.Manager->LineCount(), 5);
        // Through the button the same.
        ui.shown.clear();
        // A click runs the same work inside a Qt slot, and Qt does not support exceptions leaving
        // a slot, so the panel has to catch this one itself. The list of messages was emptied
        // first so that the earlier text can't satisfy the check.
        p.panel.bnInsert->click();
        QCOMPARE(lastText(ui), QString("Beregningen fejlede"));
    }

    void foldingSurvivesARebuild() {
        auto k = NyKunde();
        OblBev(*NyObligation(*k, "DK0000000001", "Alfa"), D(2015, 1, 5), 1000);
        OblBev(*NyObligation(*k, "DK0000000002", "Beta"), D(2015, 1, 5), 1000);
        Panel p(*k);
        auto hiddenRows = [&] {
            int n = 0;
            for (int r = 0; r < p.panel.Manager->LineCount(); ++r)
                n += p.panel.Manager->Line(r).Hidden ? 1 : 0;
            return n;
        };
        // Each bond hides two rows while folded, its movement header and its one movement, so two
        // bonds give 4 of the 7 rows.
        QCOMPARE(hiddenRows(), 4);
        p.panel.UnfoldAll();
        p.panel.ActivatePanel();
        QCOMPARE(hiddenRows(), 0);
        p.panel.FoldAll();
        p.panel.ActivatePanel();
        QCOMPARE(hiddenRows(), 4);
    }
};

// Supplies main with a QApplication, which the widgets need. The .moc include after it is required
// because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(BondPanelTest)
#include "test_bond_panel.moc"
