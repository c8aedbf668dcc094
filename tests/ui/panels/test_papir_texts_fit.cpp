// The share and bond windows show their texts whole in the font they are
// drawn with: every heading and code in the purchases and sales tables fits
// its column, and the master-data dialogs' switch boxes fit theirs.
#include "../../foundation_qt/qt_test_env.h"
#include "bond_fixture.h"
#include "kursvang/ui/dialogs/aktie_stam.h"
#include "kursvang/ui/dialogs/obligat_stam.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "kursvang/ui/panels/tab_ob_ks.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/tables/table_model.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Codes as long as the field allows.
std::unique_ptr<TKunde> kundeMedPapirer() {
    auto k = NyKunde();
    Bev(*NyAktie(*k, "DK0060534915", "Novo Nordisk B"), D(2015, 1, 5), 100);
    Bev(*NyAktie(*k, "DK0010244508", "A.P. Møller - Mærsk B"), D(2015, 2, 5), 10);
    OblBev(*NyObligation(*k, "DK0009922320", "4% Dansk Stat 2019"), D(2015, 1, 5), 1000);
    OblBev(*NyObligation(*k, "DK0009798563", "2% Realkredit 2035"), D(2015, 3, 5), 2500);
    return k;
}

// The headings break at spaces and hyphens; each piece must fit.
QStringList pieces(const QString& heading) {
    QStringList out;
    for (const QString& word :
         heading.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QStringList parts = word.split(QLatin1Char('-'));
        for (qsizetype i = 0; i < parts.size(); ++i)
            out << parts[i] + (i + 1 < parts.size() ? QStringLiteral("-") : QString());
    }
    return out;
}

// Every heading (line 0 and the movements' headings) and every code in the first column, at the
// places the table draws them, fits the column the view gives it.
void checkTexts(TfTabPapirKS& panel) {
    panel.resize(820, 420);
    panel.show();
    panel.UnfoldAll();
    panel.ActivatePanel();
    TTableManager& m = *panel.Manager;
    int headings = 0;
    for (int row = 0; row < m.LineCount(); ++row) {
        if (row > 0 && m.Line(row).LineDef->Name != "LINE2_A") // the movements' headings
            continue;
        ++headings;
        for (int col = 0; col < m.ColCount(); ++col) {
            if (m.ColProperty(col).Hidden || col == 1) // the name column stretches
                continue;
            const TCell& cell = m.Line(row).Cell(col);
            const QFontMetrics fm(TableFont(cell.Def->Font));
            const int indent = col == 0 ? table_geometry::kIndentPerLevel * m.Line(row).Level + 2 : 0;
            const int room =
                panel.Table->columnWidth(col) - indent - cell.Def->LeftMargin - cell.Def->RightMargin;
            for (const QString& piece : pieces(QString::fromStdString(m.GetCellText(cell))))
                QVERIFY2(fm.horizontalAdvance(piece) < room,
                         qPrintable(QStringLiteral("%1 in column %2").arg(piece).arg(col)));
        }
    }
    QVERIFY(headings >= 3);
    int codes = 0;
    for (int row = 1; row < m.LineCount(); ++row) {
        const TLine& line = m.Line(row);
        const TCell& cell = line.Cells.at(0);
        const QString code = QString::fromStdString(m.GetCellText(cell));
        if (!code.startsWith(QStringLiteral("DK")))
            continue;
        ++codes;
        const int indent = m.IsParentLine(row) ? table_geometry::kIndentPerLevel * line.Level +
                                                     table_geometry::kExpandTextOffset
                                               : table_geometry::kIndentPerLevel * line.Level + 2;
        const QFontMetrics fm(TableFont(cell.Def->Font));
        const int room = panel.Table->columnWidth(0) - indent - cell.Def->LeftMargin - cell.Def->RightMargin;
        QVERIFY2(fm.horizontalAdvance(code) < room, qPrintable(code));
    }
    QVERIFY(codes >= 4); // the securities' lines and their movements'
}

// A check box's text fits beside its indicator.
bool textFits(const QCheckBox* box) {
    const QStyle* style = box->style();
    const int needed = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                       style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box) +
                       box->fontMetrics().horizontalAdvance(box->text());
    return box->isVisible() && box->width() >= needed;
}

// Both persons' switch boxes of a master-data dialog showing `security`.
void checkSwitchBoxes(TfPapirStam& dlg, TBusinessObjList& list, TVaerdiPapir& security) {
    dlg.List = &list;
    dlg.Edit(&security, 0, 0);
    dlg.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    QVERIFY(textFits(dlg.cbBerprincipSkiftP1));
    QVERIFY(textFits(dlg.cbBerprincipSkiftP2));
}

} // namespace

class PapirTextsFitTest : public QObject {
    Q_OBJECT

private:
    test::QtSettingsEnv env;

private slots:
    void theShareTableShowsItsHeadingsAndCodesWhole() {
        auto k = kundeMedPapirer();
        TfTabAkKs panel;
        panel.BusinessObj = &k->Aktier();
        checkTexts(panel);
    }

    void theBondTableShowsItsHeadingsAndCodesWhole() {
        auto k = kundeMedPapirer();
        TfTabObKS panel;
        panel.BusinessObj = &k->Obligationer();
        checkTexts(panel);
    }

    void aColumnWhoseTextsFitKeepsItsDesignedWidth() {
        auto k = kundeMedPapirer();
        TfTabObKS panel;
        panel.BusinessObj = &k->Obligationer();
        panel.show();
        panel.ActivatePanel();
        // "Rentesats" and its rates fit the designed 75 pixels.
        QCOMPARE(panel.Manager->ColProperty(3).Width, static_cast<int>(75 * (panel.logicalDpiX() / 96.0)));
    }

    void theSwitchBoxesOfBothMasterDataDialogsShowTheirText() {
        auto k = kundeMedPapirer();
        TfObligat bond;
        checkSwitchBoxes(bond, k->Obligationer(), *k->GetObligation(0));
        TfAktie share;
        checkSwitchBoxes(share, k->Aktier(), *k->GetAktie(0));
    }
};

QTEST_MAIN(PapirTextsFitTest)
#include "test_papir_texts_fit.moc"
