// The yearly-information panel's embedded layouts offscreen: the entry values
// with their locked cells and the copy back into the limits, one person's
// movements with the highlighted pair, the division of a share (written only
// on refresh, never by folding) and the yearly records of a share.

#include "fake_kurs_opslag.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/granser.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/views/tab_eao.h"
#include "model2_fixtures.h"

#include <QApplication>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

const char* kIsin = "DK0010244508";
const char* kIsin2 = "DK0060534915";

// The panel is handed the address of db and, through vis, a pointer to an object of the customer.
// Members are destroyed in reverse order of declaration, so the panel goes before both as long as
// it stays declared last.
struct Fixture {
    World w;
    std::unique_ptr<TKunde> kunde = nyKunde();
    FakeOpslag db;
    TfTabEAO panel{nullptr, &db};

    Fixture() {
        w.Bind(*kunde);
        panel.resize(900, 400);
        panel.show();
    }
    // Layout and BusinessObj have to be in place before ActivatePanel, which builds the table from
    // them. Anything else a layout reads, such as Person, MarkeretIndex, NyAktie or DelingsPct, is
    // set by the test before it calls this. A second call builds the table anew, even for the same
    // object.
    void vis(std::uint8_t layout, TBusinessObj* obj) {
        panel.Layout = layout;
        panel.BusinessObj = obj;
        panel.ActivatePanel();
        QCoreApplication::processEvents();
    }
    // Collects the line definition names from top to bottom, so that one comparison checks the
    // kind, the order and the number of lines together.
    std::vector<std::string> linjer() {
        std::vector<std::string> navne;
        for (int r = 0; r < panel.Manager().LineCount(); ++r)
            navne.push_back(panel.Manager().Line(r).LineDef->Name);
        return navne;
    }
    std::string tekst(int r, int c) { return panel.Manager().GetCellText(panel.Manager().Line(r).Cell(c)); }
};

} // namespace

class TabEaoLayoutsTest : public QObject {
    Q_OBJECT
private slots:
    // Sets up two shares, one sold and one still held, against four limit dates, and checks which
    // cells are open before editing one value and one box.
    void entryValuesLockAroundTheHoldingAndCopyBackOnRequest() {
        Fixture f;
        TAktieGranserPerson& gp = f.kunde->AktieGranserPerson();
        // Takes the customer's first set of limits if there is one and adds a set otherwise. The
        // checks below count dates and limits from index 0, so the set must hold none beforehand.
        TAktieGranserAll& all = gp.CountAktieGraenseAll() > 0
                                    ? gp.GetAktieGraenseAll(0)
                                    : gp.AddAktieGraenseAll(gp.CreateAktieGraenseAll());
        // Three fixed columns come first, then one for each date: 31-12-2012 is column 3,
        // 30-06-2013 column 4, 31-12-2014 column 5 and 31-12-2015 column 6, which makes the 7
        // columns expected below.
        for (double d : {D(2012, 12, 31), D(2013, 6, 30), D(2014, 12, 31), D(2015, 12, 31)})
            all.AddGranseDato(all.CreateGranseDato()).GraenseDato = d;
        // Values pair with dates by position, so a list needs one value per date in the same
        // order. The 55 at index 2 therefore belongs to 31-12-2014 and turns up in column 5.
        auto addLimits = [&](const char* code, std::vector<double> values) {
            auto& r = all.AddAktieGranser(all.CreateAktieGranser());
            r.Fondskode = code;
            for (double v : values)
                r.AddGranseObj(r.CreateGranseObj()).GraenseKurs = v;
        };
        addLimits(kIsin, {0, 0, 0, 0});
        addLimits(kIsin2, {0, 0, 55, 0});
        // Held from 01-03-2013 to 01-06-2014. Column 3 lies before the purchase and is locked,
        // column 4 falls within the holding, column 5 is the end of the sale year and stays open,
        // and column 6 is a year later and locked again.
        TAktie* solgt = nyAktie(*f.kunde, kIsin, "Solgt");
        aktieBev(*solgt, D(2013, 3, 1), 10);
        aktieBev(*solgt, D(2014, 6, 1), -10);
        TAktie* holdt = nyAktie(*f.kunde, kIsin2, "Holdt");
        aktieBev(*holdt, D(2012, 1, 1), 10);

        f.vis(TfTabEAO::LayoutIndgangsvaerdier, &all);
        TTableManager& m = f.panel.Manager();
        QCOMPARE(m.ColCount(), 7);
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A", "LINE_L", "LINE_L"}));
        QCOMPARE(f.tekst(0, 2), std::string("Anvend faktisk anskaffelseskurs"));
        QCOMPARE(f.tekst(0, 6), std::string("31-12-2015"));
        QCOMPARE(f.tekst(1, 1), std::string("Solgt"));
        // Before the first movement: disabled and blank (text in the background colour).
        TCell& foer = m.Line(1).Cell(3);
        QVERIFY(!foer.Enabled);
        QVERIFY(foer.DisabledFontColor == foer.DisabledColor);
        // After the sale, but the year-end of the sale year stays open.
        QVERIFY(m.Line(1).Cell(4).Enabled);
        QVERIFY(m.Line(1).Cell(5).Enabled);
        QVERIFY(!m.Line(1).Cell(6).Enabled);
        // A filled-in year-end value: disabled with its text shown.
        TCell& udfyldt = m.Line(2).Cell(5);
        QVERIFY(!udfyldt.Enabled);
        QVERIFY(!(udfyldt.DisabledFontColor == udfyldt.DisabledColor));
        QCOMPARE(f.tekst(2, 5), std::string("55,00"));

        // Edits change only the copy until the host writes it back.
        QCOMPARE(int(m.CommitText(1, 4, "88")), int(TEditOutcome::Stored));
        m.CommitCheck(2, 2, true);
        QCOMPARE(all.GetAktieGranser(0).GetGranseObj(1).GraenseKurs, 0.0);
        // Edits are committed in the panel first and only then copied by GemIndgangsvaerdier,
        // which is what brings the 88 and the tick into the limits.
        QVERIFY(f.panel.CommitPanel(true, false));
        f.panel.GemIndgangsvaerdier(all);
        QCOMPARE(all.GetAktieGranser(0).GetGranseObj(1).GraenseKurs, 88.0);
        QVERIFY(all.GetAktieGranser(1).AvanceIndgangsvrdiFaktisk);
        QVERIFY(f.w.ui.shown.empty());
    }

    // Two sparse cases on the same set: a date with neither limits nor shares gives the captions
    // and a LINE_C, while a share whose limits hold a single value gives no line below the
    // captions.
    void entryValuesWithoutSharesOrWithOneValue() {
        Fixture f;
        TAktieGranserPerson& gp = f.kunde->AktieGranserPerson();
        TAktieGranserAll& all = gp.CountAktieGraenseAll() > 0
                                    ? gp.GetAktieGraenseAll(0)
                                    : gp.AddAktieGraenseAll(gp.CreateAktieGraenseAll());
        all.AddGranseDato(all.CreateGranseDato()).GraenseDato = D(2016, 12, 31);
        f.vis(TfTabEAO::LayoutIndgangsvaerdier, &all);
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A", "LINE_C"}));
        // One limit value: the captions only.
        auto& r = all.AddAktieGranser(all.CreateAktieGranser());
        r.Fondskode = kIsin;
        r.AddGranseObj(r.CreateGranseObj()).GraenseKurs = 10;
        nyAktie(*f.kunde, kIsin);
        f.vis(TfTabEAO::LayoutIndgangsvaerdier, &all);
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A"}));
    }

    void theGainsDialogStoresTheTypedEntryValuesOnOk() {
        Fixture f;
        TAktieGranserPerson& gp = f.kunde->AktieGranserPerson();
        TAktieGranserAll& all = gp.CountAktieGraenseAll() > 0
                                    ? gp.GetAktieGraenseAll(0)
                                    : gp.AddAktieGraenseAll(gp.CreateAktieGraenseAll());
        for (double d : {D(2014, 12, 31), D(2015, 6, 30)})
            all.AddGranseDato(all.CreateGranseDato()).GraenseDato = d;
        auto& r = all.AddAktieGranser(all.CreateAktieGranser());
        r.Fondskode = kIsin;
        for (int i = 0; i < 2; ++i)
            r.AddGranseObj(r.CreateGranseObj()).GraenseKurs = 0;
        aktieBev(*nyAktie(*f.kunde, kIsin, "Holdt"), D(2012, 1, 1), 10);
        // Cancel runs first, while the stored value is still 0. After an OK round the limits would
        // hold 77, and the check for an unchanged 0 could not pass.
        for (bool ok : {false, true}) {
            // The callback stands in for the user: it types into the table, clicks a button and
            // returns the dialog's result. With no table it returns mrAbort, which matches neither
            // expected answer, so the comparison after RunResult fails instead of a null pointer
            // being used.
            ScopedDialogRunner runner([&](QDialog& d) {
                d.show();
                auto* tabel = d.findChild<TOvcTableEx*>();
                if (!tabel || !tabel->TabMan())
                    return int(mrAbort);
                tabel->TabMan()->CommitText(1, 4, "77");
                (ok ? static_cast<TfFrrDlg&>(d).btnOK : static_cast<TfFrrDlg&>(d).btnCancel)->click();
                return d.result();
            });
            const int svar =
                RunResult(nullptr, all, 1, TfResult::Indgangsvaerdier, "Indgangsværdier", 2016, nullptr);
            QCOMPARE(svar, int(ok ? mrOk : mrCancel));
            QCOMPARE(all.GetAktieGranser(0).GetGranseObj(1).GraenseKurs, ok ? 77.0 : 0.0);
        }
    }

    // Person 1 owns three of the four movements, so the table has three LINE_H; the purchase by
    // person 2 is left out.
    void movementsHighlightTheMarkedPair() {
        Fixture f;
        TAktie* a = nyAktie(*f.kunde, kIsin);
        aktieBev(*a, D(2014, 1, 5), 100);
        aktieBev(*a, D(2014, 2, 5), 10, pPerson2);
        aktieBev(*a, D(2015, 1, 5), 10);
        aktieBev(*a, D(2015, 6, 5), -5);
        f.panel.Person = pPerson1;
        f.panel.MarkeretIndex = 2;
        f.vis(TfTabEAO::LayoutBevaegelser, a);
        TTableManager& m = f.panel.Manager();
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A", "LINE_H", "LINE_H", "LINE_H"}));
        QCOMPARE(f.tekst(0, 5), std::string("Aktietype"));
        QCOMPARE(f.tekst(1, 0), std::string("05-01-2014, kl. 00:00"));
        const TColor normal = m.Line(1).Cell(0).Color;
        // Comparing column 0 of one line with column 5 of the next shows that both lines of the
        // pair carry the same colour, and that it reaches beyond the first cell.
        QVERIFY(m.Line(2).Cell(0).Color == m.Line(3).Cell(5).Color);
        QVERIFY(!(m.Line(2).Cell(0).Color == normal));
        // A person without movements: one empty line.
        f.panel.Person = pPerson2;
        auto tom = f.kunde->CreateAktie();
        tom->Fondskode = kIsin2;
        // The customer takes over the share and tom is null from here on, so the returned pointer
        // is the one to use.
        TAktie* b = f.kunde->AddAktie(std::move(tom));
        f.vis(TfTabEAO::LayoutBevaegelser, b);
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A", "LINE_H"}));
        QCOMPARE(f.tekst(1, 0), std::string(""));
    }

    void divisionIsWrittenOnRefreshOnlyNotByFolding() {
        Fixture f;
        TAktie* a = nyAktie(*f.kunde, kIsin, "Novo B");
        aktieBev(*a, D(2014, 1, 5), 1000);
        aktieBev(*a, D(2014, 3, 5), 50, pPerson2);
        aktieAarlig(*a, 2015)->UdbytteUdlodningKI = 40;
        auto ny = f.kunde->CreateAktie();
        // NyAktie is a plain pointer; the new share stays owned by ny and is not added to the
        // customer.
        f.panel.NyAktie = ny.get();
        f.panel.DelingsPct = 33.3;
        f.panel.Genindlaes = true;
        f.vis(TfTabEAO::LayoutAarsposter, a);
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A", "LINE_I"}));
        QCOMPARE(f.tekst(1, 0), std::string("2015"));
        QCOMPARE(f.tekst(1, 4), std::string("40,00"));
        f.vis(TfTabEAO::LayoutDeling, a);
        f.panel.Genindlaes = false;
        TTableManager& m = f.panel.Manager();
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A", "LINE_B", "LINE_G", "LINE_G", "LINE_G"}));
        QCOMPARE(f.tekst(2, 0), std::string("Styk"));
        // 33.3 % of the 1000 shares is 333 for the new share, leaving 667 in the old one. The
        // table shows the result while both shares are still untouched.
        QCOMPARE(f.tekst(2, 2), std::string("333,00"));
        QCOMPARE(f.tekst(2, 3), std::string("667,00"));
        QVERIFY(!m.Line(2).Cell(2).Enabled);
        // Folding keys and clicks only repaint.
        m.ToggleLine(1);
        QTest::keyClick(f.panel.Table(), Qt::Key_Space);
        f.panel.Manager().OnClick(m.Line(1).Cell(0), 1, 0);
        QCOMPARE(static_cast<TBevagelseAktie*>(a->GetBevaegelse(0))->Antal, 1000.0);
        QCOMPARE(ny->CountBevaegelser(2), 0);
        // The host's refresh writes the division into both shares.
        f.panel.RefreshPanel();
        QCOMPARE(static_cast<TBevagelseAktie*>(a->GetBevaegelse(0))->Antal, 667.0);
        QCOMPARE(static_cast<TBevagelseAktie*>(ny->GetBevaegelse(0))->Antal, 333.0);
        QCOMPARE(ny->Navn, std::string("Novo B, opdelt"));
        // The new share gets a yearly record too, but the 40 in the old share's record does not
        // come along. Person 2's 50 shares are not divided either.
        QCOMPARE(ny->GetAarligOpl(0)->UdbytteUdlodningKI, 0.0);
        QCOMPARE(ny->CountBevaegelserPerson(pPerson2), 0);
    }

    // A movement alone gives no yearly record. The empty line is a LINE_C here, whereas the
    // movements layout shows an empty LINE_H.
    void yearlyRecordsWithoutAnyShowOneEmptyLine() {
        Fixture f;
        TAktie* a = nyAktie(*f.kunde, kIsin);
        aktieBev(*a, D(2014, 1, 5), 10);
        f.vis(TfTabEAO::LayoutAarsposter, a);
        QCOMPARE(f.linjer(), (std::vector<std::string>{"LINE_A", "LINE_C"}));
        QCOMPARE(f.panel.Manager().ColCount(), 8);
    }
};

QTEST_MAIN(TabEaoLayoutsTest)
#include "test_tab_eao_layouts.moc"
