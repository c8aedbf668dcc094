// The yearly-information panel offscreen: the table it builds from a customer,
// edits written back into the model, the automatic-price box, a bond's
// interest, folding, and the main window's factory.

#include "fake_kurs_opslag.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/obligation.h"
#include "kursvang/ui/main/main_seams.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/views/tab_eao.h"
#include "model2_fixtures.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

const char* kIsin = "DK0010244508";

// A customer with one EUR share (years 2014 and 2015 of person 1) and one
// DKK bond, and the panel showing one of them.
struct Fixture {
    World w;
    std::unique_ptr<TKunde> kunde = nyKunde();
    FakeOpslag db;
    TfTabEAO panel{nullptr, &db};
    TAktie* aktie = nullptr;
    TObligation* obl = nullptr;

    Fixture() {
        w.Bind(*kunde);
        aktie = nyAktie(*kunde, kIsin, "Nordlys");
        aktie->Valuta().SetValutaKode("EUR");
        aktieBev(*aktie, D(2013, 1, 5), 10);
        aktieAarlig(*aktie, 2014);
        aktieAarlig(*aktie, 2015);
        obl = nyObligation(*kunde, "DK0009923138");
        obl->Valuta().SetValutaKode("EUR");
        oblBev(*obl, D(2015, 1, 5), 1000);
        auto r = obl->CreateAarligOpl();
        r->Aar = 2015;
        r->Valuta().SetValutaKurs(7.45);
        static_cast<TAarligOplObligation&>(*r).Rente = 74.5;
        obl->AddAarligOpl(std::move(r));
        db.valutaer = {"EUR"};
        db.intervaller = {{kIsin, {201001, 201701}}};
        db.vaerdier = {{{kIsin, 201512}, 150.0}};
        panel.resize(900, 400);
        panel.show();
    }
    void vis(std::uint8_t layout) {
        panel.Layout = layout;
        panel.BusinessObj = layout == 0 ? &kunde->Aktier() : &kunde->Obligationer();
        panel.ActivatePanel();
        QCoreApplication::processEvents();
    }
    int raekke(int aar) {
        TTableManager& m = panel.Manager();
        for (int r = 0; r < m.LineCount(); ++r) {
            const TLine& l = m.Line(r);
            if (const auto* y = l.DataAs<TAktieListOpl>(); y && y->Aar == aar)
                return r;
            if (const auto* y = l.DataAs<TOblListOpl>(); y && y->Aar == aar)
                return r;
        }
        return -1;
    }
};

} // namespace

class TabEaoTest : public QObject {
    Q_OBJECT
private slots:
    void sharesTableFromTheCustomer() {
        Fixture f;
        f.vis(TfTabEAO::LayoutAktier);
        TTableManager& m = f.panel.Manager();
        QVERIFY(f.panel.Built());
        QCOMPARE(m.ColCount(), 12);
        QCOMPARE(m.Line(0).LineDef->Name, std::string("LINE_A"));
        QCOMPARE(m.Line(1).LineDef->Name, std::string("LINE_D"));
        QCOMPARE(m.Line(2).LineDef->Name, std::string("LINE_B"));
        const int r = f.raekke(2015);
        QVERIFY(r > 0);
        QCOMPARE(m.Line(r).LineDef->Name, std::string("LINE_E22")); // price possible, no rate interval
        QVERIFY(!m.Line(r).Cell(7).Enabled);                        // dividend KI of a plain share
        QVERIFY(m.Line(r).Cell(4).Enabled);
        QCOMPARE(m.GetCellText(m.Line(2).Cell(6)), std::string("Valuta kurs (EUR)"));
        QVERIFY(m.ColProperty(1).Hidden); // first record 2014
        QVERIFY(!m.ColProperty(5).Hidden);
    }

    void anEditReachesTheModel() {
        Fixture f;
        f.vis(TfTabEAO::LayoutAktier);
        TTableManager& m = f.panel.Manager();
        const int r = f.raekke(2015);
        m.CommitText(r, 4, "131,5");
        QCOMPARE(f.aktie->GetAarligOpl(1)->Kurs, 131.5);
        QVERIFY(f.w.ui.shown.empty()); // no other person's row to ask about
    }

    // A price typed at the field's full width (8 integer digits, 4 decimals) shows whole while it is typed
    // and afterwards, on one line, as do 1.400 and the rest of the shares' and the bonds' number columns;
    // before, each number column is as wide as the widest value it holds, and the table fits its panel.
    void aPriceOfAnySizeShowsWholeOnOneLine() {
        for (std::uint8_t layout : {TfTabEAO::LayoutAktier, TfTabEAO::LayoutObligationer}) {
            Fixture f;
            f.vis(layout);
            TTableManager& m = f.panel.Manager();
            auto* table = f.panel.findChild<TOvcTableEx*>();
            QVERIFY(table);
            const int r = f.raekke(2015);
            const int col = layout == TfTabEAO::LayoutAktier ? 4 : 3;
            QVERIFY(r > 0);
            const QFontMetrics fm(table->font());
            // The column takes the values it holds, not the largest one its field could hold.
            QVERIFY2(table->columnWidth(col) < fm.horizontalAdvance(QStringLiteral("99.999.999,9999")),
                     qPrintable(QString::number(table->columnWidth(col))));
            int bredde = 0;
            for (int c = 0; c < m.ColCount(); ++c)
                bredde += m.ColProperty(c).Hidden ? 0 : m.ColProperty(c).ActualWidth;
            QVERIFY2(bredde <= f.panel.width(), qPrintable(QString::number(bredde)));
            for (const QString& typed : {QStringLiteral("1400"), QStringLiteral("99999999,9999")}) {
                table->setFocus();
                table->SetActiveCell(r, col);
                QTest::keyClick(table, typed.at(0).toLatin1());
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(editor);
                QTest::keyClicks(editor, typed.mid(1));
                QCoreApplication::processEvents();
                // The editor stands in the cell, which grows to show what is typed whole.
                QCOMPARE(editor->text(), typed);
                QVERIFY2(table->columnWidth(col) > fm.horizontalAdvance(typed),
                         qPrintable(QString::number(table->columnWidth(col))));
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents();
                const std::string shown = m.GetCellText(m.Line(r).Cell(col));
                QCOMPARE(shown,
                         typed.size() == 4 ? std::string("1.400,0000") : std::string("99.999.999,9999"));
                // Every number of the row in its column's width on one line.
                for (int c = 0; c < m.ColCount(); ++c) {
                    const QString text = QString::fromStdString(m.GetCellText(m.Line(r).Cell(c)));
                    if (m.ColProperty(c).Hidden || text.isEmpty() || !text.at(0).isDigit())
                        continue;
                    QVERIFY2(m.ColProperty(c).ActualWidth > fm.horizontalAdvance(text),
                             qPrintable(QStringLiteral("%1 in column %2").arg(text).arg(c)));
                }
                QVERIFY2(m.Line(r).Height < 2 * fm.height(), qPrintable(QString::number(m.Line(r).Height)));
            }
        }
    }

    void theAutomaticPriceBox() {
        Fixture f;
        f.vis(TfTabEAO::LayoutAktier);
        TTableManager& m = f.panel.Manager();
        const int r = f.raekke(2015);
        f.w.ui.Answer(mrYes);
        m.CommitCheck(r, 3, true);
        QCOMPARE(f.w.ui.shown.size(), std::size_t(1));
        QVERIFY(!m.Line(r).Cell(4).Enabled);
        QCOMPARE(f.aktie->GetAarligOpl(1)->Kurs, 150.0);
        QVERIFY(f.aktie->GetAarligOpl(1)->UsedAutoKurs);
        // Unticking makes the price editable again.
        m.CommitCheck(r, 3, false);
        QVERIFY(m.Line(r).Cell(4).Enabled);
        QVERIFY(!f.aktie->GetAarligOpl(1)->UsedAutoKurs);
        // A price month beyond the database: a "-" cell and 0 after the next activation.
        f.db.intervaller = {{kIsin, {201001, 201511}}};
        f.aktie->GetAarligOpl(1)->UsedAutoKurs = true;
        f.vis(TfTabEAO::LayoutAktier);
        QCOMPARE(m.Line(r).Cell(4).Def->Name, std::string("CELL_F2"));
        QCOMPARE(m.GetCellText(m.Line(r).Cell(4)), std::string("-"));
        m.CommitCheck(r, 3, false);
        QCOMPARE(m.Line(r).Cell(4).Def->Name, std::string("CELL_R"));
        QCOMPARE(f.aktie->GetAarligOpl(1)->Kurs, 0.0);
    }

    void bondRateRecomputesInterest() {
        Fixture f;
        f.vis(TfTabEAO::LayoutObligationer);
        TTableManager& m = f.panel.Manager();
        QCOMPARE(m.ColCount(), 13);
        const int r = f.raekke(2015);
        QVERIFY(!m.Line(r).Cell(12).Enabled);
        QVERIFY(m.ColProperty(7).Hidden);
        m.CommitText(r, 6, "7,5");
        auto& rec = static_cast<TAarligOplObligation&>(*f.obl->GetAarligOpl(0));
        QCOMPARE(rec.Valuta().GetValutaKurs(), 7.5);
        QCOMPARE(rec.Rente, 75.0);
    }

    void foldingKeepsTheFlagInTheSecurity() {
        Fixture f;
        f.vis(TfTabEAO::LayoutAktier);
        TTableManager& m = f.panel.Manager();
        QVERIFY(!f.aktie->GetPersonFlag(pPerson1, 1));
        f.panel.Table()->SetActiveCell(1, 0);
        m.KeyDown(Qt::Key_Space, 0);
        QVERIFY(f.aktie->GetPersonFlag(pPerson1, 1));
        f.panel.SammenfoldAlle();
        QVERIFY(!f.aktie->GetPersonFlag(pPerson1, 1));
        f.panel.UdfoldAlle();
        QVERIFY(f.aktie->GetPersonFlag(pPerson1, 1));
        // The next activation unfolds it again.
        f.vis(TfTabEAO::LayoutAktier);
        QVERIFY(!m.Line(f.raekke(2015)).Hidden);
    }

    void helpKeyOpensTheTablesTopic() {
        Fixture f;
        std::vector<int> topics;
        SetHelpHandler([&](int context) { topics.push_back(context); });
        for (std::uint8_t layout : {TfTabEAO::LayoutAktier, TfTabEAO::LayoutObligationer}) {
            f.vis(layout);
            f.panel.Table()->SetActiveCell(f.raekke(2015), 4);
            QTest::keyClick(f.panel.Table(), Qt::Key_F1);
        }
        SetHelpHandler(nullptr);
        QCOMPARE(topics, (std::vector<int>{1413, 1416}));
    }

    void withoutBusinessObjectOrWithUnknownLayout() {
        Fixture f;
        bool raised = false;
        try {
            f.panel.ActivatePanel();
        } catch (const std::exception&) {
            raised = true;
        }
        QVERIFY(raised);
        f.panel.BusinessObj = &f.kunde->Aktier();
        f.panel.Layout = 7;
        raised = false;
        try {
            f.panel.ActivatePanel();
        } catch (const std::exception& e) {
            raised = std::string(e.what()) == "Der opstod en ukendt fejl";
        }
        QVERIFY(raised);
    }

    void theMainWindowGetsThePanel() {
        MainWindowServices s;
        s.FillDefaults();
        std::unique_ptr<TfTreePnl> p(s.makeAarligOpl(nullptr));
        QVERIFY(qobject_cast<TfTabEAO*>(p.get()) != nullptr);
    }
};

QTEST_MAIN(TabEaoTest)
#include "test_tab_eao.moc"
