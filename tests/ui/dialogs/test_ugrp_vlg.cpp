// The subgroup choice offscreen: boxes from the customer's subgroups, "Alle"
// clears every choice, a choice of none is refused, and the ten-box limit.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/ugrp_vlg.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QtTest>

using namespace kursvang;

namespace {

// Makes a customer with count subgroups named by letter, so index 1 becomes "Gruppe B". The
// numbers in chosen are indexes from 0, and one outside the range has no effect.
std::unique_ptr<TKunde> KundeMed(int count, const std::vector<int>& chosen) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    for (int i = 0; i < count; ++i) {
        auto u = kunde->CreateUndergruppe();
        u->Tekst = "Gruppe " + std::string(1, static_cast<char>('A' + i));
        u->Udskriv = std::find(chosen.begin(), chosen.end(), i) != chosen.end();
        kunde->AddUndergruppe(std::move(u));
    }
    return kunde;
}

// Reads the customer, not the check boxes, so the tests can tell what was stored from what is
// merely ticked.
std::vector<bool> Flags(const TKunde& kunde) {
    std::vector<bool> flags;
    for (int i = 0; i < kunde.CountUndergrupper(); ++i)
        flags.push_back(kunde.GetUndergruppe(i)->Udskriv);
    return flags;
}

// Opens the dialog with show() rather than a modal run, so the test goes on and can click. The
// dialog works on the customer's own subgroups, so the customer has to outlive it; the tests
// declare it first.
struct Run {
    explicit Run(TKunde& kunde) {
        dlg.Edit(&kunde.Undergrupper(), 1, 0);
        dlg.show();
        (void)QTest::qWaitForWindowExposed(&dlg);
    }
    TfUGrpVlg dlg;
};

} // namespace

class UGrpVlgTest : public QObject {
    Q_OBJECT
    test::QtSettingsEnv env;
    // Shared by all tests in the class, which is why init() empties its messages.
    ScriptedUserInterface ui;
    // Held by pointer so that it can be put in place by init() and removed by cleanup(), which Qt
    // Test also runs after a failed test.
    std::unique_ptr<ScopedUserInterface> scoped;

private slots:
    void init() {
        ui.shown.clear();
        scoped = std::make_unique<ScopedUserInterface>(ui);
    }
    void cleanup() { scoped.reset(); }

    void threeSubgroupsOneChosen() {
        auto kunde = KundeMed(3, {1});
        Run r(*kunde);
        int visible = 0;
        for (QCheckBox* box : r.dlg.CheckBoxes)
            visible += box->isVisible() ? 1 : 0;
        QCOMPARE(visible, 3);
        QVERIFY(!r.dlg.CheckBoxes[0]->isChecked());
        QVERIFY(r.dlg.CheckBoxes[1]->isChecked());
        QCOMPARE(r.dlg.CheckBoxes[1]->text(), QString("Gruppe B"));
        QVERIFY(r.dlg.rbDelgrupper->isChecked());
        // The boxes start at 73 and follow 28 apart, so the third one, index 2, sits at 129.
        QCOMPARE(r.dlg.CheckBoxes[2]->y(), 73 + 2 * 28);
        QVERIFY(ui.shown.empty());
    }

    void alleClearsEveryChoice() {
        auto kunde = KundeMed(3, {0, 2});
        Run r(*kunde);
        // Clicks near the left edge at half height, on the round mark itself. The middle of a wide
        // button can lie beyond its text, where a click does not count.
        QTest::mouseClick(r.dlg.rbAlle, Qt::LeftButton, {}, QPoint(5, r.dlg.rbAlle->height() / 2));
        QVERIFY(r.dlg.rbAlle->isChecked());
        QVERIFY(!r.dlg.CheckBoxes[0]->isEnabled());
        QVERIFY(!r.dlg.CheckBoxes[0]->isChecked());
        QTest::mouseClick(r.dlg.btnOK, Qt::LeftButton);
        QVERIFY(!r.dlg.isVisible());
        QCOMPARE(r.dlg.result(), int(mrOk));
        QVERIFY(!r.dlg.Cancelled);
        // The stored choice was {true, false, true}, so OK has cleared the first and the third.
        QCOMPARE(Flags(*kunde), std::vector<bool>(3, false));
    }

    void noneChosenIsRefusedAndAnnullerCloses() {
        auto kunde = KundeMed(3, {1});
        Run r(*kunde);
        QTest::mouseClick(r.dlg.CheckBoxes[1], Qt::LeftButton, {},
                          QPoint(5, r.dlg.CheckBoxes[1]->height() / 2));
        QVERIFY(!r.dlg.CheckBoxes[1]->isChecked());
        QTest::mouseClick(r.dlg.btnOK, Qt::LeftButton);
        QVERIFY(r.dlg.isVisible());
        QCOMPARE(int(ui.shown.size()), 1);
        QCOMPARE(ui.shown[0].text, std::string("Der er ikke valgt nogen undergrupper."));
        // Box 1 is no longer ticked, but the refused OK has written nothing: the customer still
        // has it chosen.
        QCOMPARE(Flags(*kunde), (std::vector<bool>{false, true, false}));
        // Queued before the click, because the question is asked while the click is being handled.
        ui.Answer(mrNo); // the close question of the changed form: leave it without saving
        QTest::mouseClick(r.dlg.btnCancel, Qt::LeftButton);
        QVERIFY(!r.dlg.isVisible());
        QVERIFY(r.dlg.Cancelled);
        QCOMPARE(Flags(*kunde), (std::vector<bool>{false, true, false}));
    }

    void twelveSubgroupsOnlyTenBoxes() {
        // Index 11 is chosen but lies beyond the ten boxes, whose last index is 9.
        auto kunde = KundeMed(12, {0, 11});
        Run r(*kunde);
        for (QCheckBox* box : r.dlg.CheckBoxes)
            QVERIFY(box->isVisible());
        QTest::mouseClick(r.dlg.CheckBoxes[3], Qt::LeftButton, {},
                          QPoint(5, r.dlg.CheckBoxes[3]->height() / 2));
        QTest::mouseClick(r.dlg.btnOK, Qt::LeftButton);
        QVERIFY(!r.dlg.isVisible());
        // 0 was chosen from the start and 3 is ticked by the click. 11 stays chosen, since a
        // subgroup without a box keeps its earlier state.
        std::vector<bool> expected(12, false);
        expected[0] = expected[3] = expected[11] = true;
        QCOMPARE(Flags(*kunde), expected);
    }

    void noSubgroupsTellsAndDisablesTheChoice() {
        auto kunde = KundeMed(0, {});
        Run r(*kunde);
        QCOMPARE(int(ui.shown.size()), 1);
        // rfind with position 0 can match only at the start, so this checks how the message begins
        // and leaves the rest of its wording free.
        QVERIFY(ui.shown[0].text.rfind("Der er ingen undergrupper oprettet", 0) == 0);
        QVERIFY(!r.dlg.rbDelgrupper->isEnabled());
        QVERIFY(r.dlg.rbAlle->isChecked());
    }

    void chosenAfterRules() {
        const std::vector<bool> before{true, false, true};
        // With "Alle" the ticks do not matter: three ticked boxes still give three times false.
        QCOMPARE(TfUGrpVlg::ChosenAfter(before, true, {true, true, true}), std::vector<bool>(3, false));
        // Two boxes for three subgroups: the first two take the state of their boxes, false and
        // true, and the third keeps its earlier true.
        QCOMPARE(TfUGrpVlg::ChosenAfter(before, false, {false, true}),
                 (std::vector<bool>{false, true, true}));
    }
};

QTEST_MAIN(UGrpVlgTest)
#include "test_ugrp_vlg.moc"
