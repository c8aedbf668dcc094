// The table dialogs whose "Slet" deletes "the chosen" line, offscreen through
// their entries: a line clicked with the mouse shows as chosen (highlighted
// across the row), also once "Slet" has the focus, and "Slet" deletes that line.
#include "../../foundation_qt/qt_test_env.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/dialogs/tab_status_skift.h"
#include "kursvang/ui/dialogs/vaerdiansaettelse_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_model.h"
#include "share_fixture.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <vector>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// The share of the row's pixels that have the highlight colour.
double highlighted(TOvcTableEx& table, int row) {
    // The viewport is rendered to an image, so what is measured is the painted result and not the
    // selection model. visualRect answers in viewport coordinates, so the row's rectangle can
    // index this picture directly.
    const QImage picture = table.viewport()->grab().toImage();
    // A view paints its selection from the active or the inactive colour group depending on the
    // window's state, so a pixel in either colour counts.
    const QColor highlight = table.palette().color(QPalette::Inactive, QPalette::Highlight);
    const QColor activeHighlight = table.palette().color(QPalette::Active, QPalette::Highlight);
    QRect r;
    for (int col = 0; col < table.model()->columnCount(); ++col)
        r = r.united(table.visualRect(table.model()->index(TTableModel::ModelRow(row), col)));
    // Clipping keeps pixelColor inside the picture; the share is then that of the visible part of
    // the row.
    r = r.intersected(picture.rect());
    int hits = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            hits += c == highlight || c == activeHighlight;
        }
    // A row of 200 by 20 pixels with 3000 hits gives 0.75. A row that is wholly out of view gives
    // 0, which also avoids a division by zero.
    return r.isEmpty() ? 0 : double(hits) / (r.width() * r.height());
}

// Borrowed pointers into an open dialog, valid only while the runner's callback has that dialog.
struct Table {
    TOvcTableEx* table;
    TTableManager* manager;
    QPushButton* slet;
};

// Clicks the line and gives "Slet" the focus (as a click on it does before it
// acts); answers how much of each line shows highlighted, then deletes the line.
std::vector<double> clickAndDelete(ScriptedUserInterface& ui, const Table& t, int row) {
    // The click goes to the viewport, since that is the widget of an item view that receives mouse
    // events on its cells.
    QTest::mouseClick(t.table->viewport(), Qt::LeftButton, {},
                      t.table->visualRect(t.table->model()->index(TTableModel::ModelRow(row), 0)).center());
    t.slet->setFocus();
    // Handles the pending focus and repaint events, so the rows are measured as they look after
    // the table has lost the focus.
    QApplication::processEvents();
    std::vector<double> shown;
    for (int line = 1; line < t.manager->LineCount(); ++line)
        shown.push_back(highlighted(*t.table, line));
    // The answer must be ready before the click, because the question comes up while the click is
    // being handled.
    ui.Answer(mrYes);
    QTest::mouseClick(t.slet, Qt::LeftButton);
    return shown;
}

// The clicked line (the second) and only it shows as chosen.
bool onlySecondChosen(const std::vector<double>& shown) {
    // The size test comes first and guards the indexing. Text and grid keep a chosen row below 1,
    // hence the limit of 0.5, while the other rows may have no highlighted pixel at all: {0, 0.8,
    // 0} passes, {0, 0.8, 0.1} does not.
    return shown.size() == 3 && shown[0] == 0 && shown[1] > 0.5 && shown[2] == 0;
}

} // namespace

class ChosenLineTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void subgroups() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        ScriptedModelContext ctx;
        ScopedModelContext scopedCtx(ctx);
        auto k = NyKunde();
        for (const auto& [nummer, tekst] : {std::pair{1, "Børn"}, {2, "Frie midler"}, {3, "Pension"}}) {
            auto u = k->CreateUndergruppe();
            u->Nummer = nummer;
            u->Tekst = tekst;
            k->AddUndergruppe(std::move(u));
        }
        // Checked after the run: QVERIFY leaves with a bare return, which a lambda answering an
        // int cannot contain.
        std::vector<double> shown;
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfTabUGrp&>(d);
            dlg.show();
            QApplication::processEvents();
            shown = clickAndDelete(ui, {dlg.Table, &dlg.TabMan, dlg.bnDelete}, 2);
            dlg.btnOK->click();
            return dlg.result();
        });
        QVERIFY(RunUndergrupper(nullptr, *k));
        QVERIFY(onlySecondChosen(shown));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(ui.shown[0].text, std::string("Ønsker du at slette den valgte specifikationslinie?"));
        QCOMPARE(k->CountUndergrupper(), 2);
        QCOMPARE(k->GetUndergruppe(0)->Tekst, std::string("Børn"));
        QCOMPARE(k->GetUndergruppe(1)->Tekst, std::string("Pension"));
    }

    void statusChanges() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, "DK0000000001", "Alfa");
        for (const double dato : {D(2014, 3, 1), D(2015, 3, 1), D(2016, 3, 1)}) {
            auto s = a->CreateStatusSkift();
            s->Dato = dato;
            s->Kurs = 50;
            s->ValKurs = 100;
            a->AddStatusSkift(std::move(s));
        }
        std::vector<double> shown;
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfTabStatusSkift&>(d);
            dlg.show();
            QApplication::processEvents();
            shown = clickAndDelete(ui, {dlg.Table, dlg.Manager.get(), dlg.bnDelete}, 2);
            dlg.btnOK->click();
            return dlg.result();
        });
        QCOMPARE(RunTabStatusSkift(nullptr, *a, 0), int(mrOk));
        QVERIFY(onlySecondChosen(shown));
        QCOMPARE(ui.shown.size(), std::size_t(1));
        // Only the start of the question is compared; its continuation is left open.
        QVERIFY(QString::fromStdString(ui.shown[0].text)
                    .startsWith(QStringLiteral("Ønsker du at slette det valgte skifte af aktietype?")));
        QCOMPARE(a->CountStatusSkift(), 2);
        QCOMPARE(a->GetStatusSkift(0)->Dato, D(2014, 3, 1));
        QCOMPARE(a->GetStatusSkift(1)->Dato, D(2016, 3, 1));
    }
};

QTEST_MAIN(ChosenLineTest)
#include "test_chosen_line.moc"
