// The share-split dialog (a missing split between two movements) and the
// partial-split dialog offscreen, with their rules, and the share panel's
// exchange and split commands.

#include "../../foundation_qt/qt_test_env.h"
#include "../../model/old_split_fixture.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/ui/dialogs/aktie_split_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/panels/tab_ak_ks.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/tables/table_model.h"
#include "kursvang/ui/views/aktie_deling.h"
#include "kursvang/ui/views/tab_eao.h"
#include "share_fixture.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// Twelve characters, the length the partial-split dialog asks for, so when a test sees this code
// refused there the reason is that it is already in use, not its form.
const char* kIsin = "DK0010244508";

// Two movements of person 1 with different unit sizes and no split between.
struct Split {
    // The customer owns the share and a merely points at it, so a is good for as long as this
    // struct lives. Members initialise in declaration order: k has to stand before a, whose
    // initialiser dereferences it.
    std::unique_ptr<TKunde> k = NyKunde();
    TAktie* a = NyAktie(*k, kIsin, "Alfa");
    // Builds three movements in date order. The first, from 2013, fills index 0, so the pair with
    // the gap sits at 1 and 2, and the tests name the gap by the later index, 2. The parameters
    // move the pair without changing what else tells the two apart.
    Split(double foerste = D(2014, 3, 10, 10, 15), double anden = D(2014, 3, 10, 10, 16)) {
        Bev(*a, D(2013, 1, 5), 10);
        Bev(*a, foerste, 10)->BilagNr = "B1";
        auto* b = Bev(*a, anden, 10);
        // The unit size, voucher and currency set here differ from those of the movement before. A
        // split filed with 20, B2 and EUR therefore shows that it took its values from the later
        // movement of the pair.
        b->StykStr = 20;
        b->BilagNr = "B2";
        b->Valuta().SetValutaKode("EUR");
        b->Valuta().SetValutaKurs(7.45);
    }
    // Counts by movement type, so a split filed twice would show as 2 and one that was never filed
    // as 0.
    int splits() const {
        int n = 0;
        for (std::int32_t i = 0; i < a->CountBevaegelser(2); ++i)
            n += a->GetBevaegelse(i)->PostType == ptAktiesplit;
        return n;
    }
};

} // namespace

// Each dialog test sets up the same way: a customer is built, a ScriptedUserInterface collects the
// messages, and the lambda given to ScopedDialogRunner plays the user on the dialog and returns
// its result. Both scoped objects must exist before the call that opens the dialog. What the
// lambda sees is copied into locals and checked after that call, because a failing QVERIFY or
// QCOMPARE leaves its function with a plain return, which a lambda returning a result does not
// allow.
class AktieSplitTest : public QObject {
    Q_OBJECT
    test::QtSettingsEnv env;

private slots:
    // The windows' trace, which the division writes its values into.
    void initTestCase() { qputenv("KURSVANG_UI_TRACE", QByteArray::fromStdString(env.path("trace.txt"))); }

    // Tests the rules behind the dialog without opening it: which moment is proposed, which
    // moments are accepted, which indexes form a pair, and what answer comes out of the user's
    // choice.
    void proposedMomentAndItsRange() {
        {
            Split s; // 10:15 and 10:16 of one day: the later one
            AktieSplitRegler r(*s.a, pPerson1, 2);
            QVERIFY(r.HarPar());
            QCOMPARE(r.Forslag().Moment, D(2014, 3, 10, 10, 16));
            QCOMPARE(r.Forslag().Bilag, std::string("B2"));
        }
        // With ten days between the movements the proposal is the midpoint, (10 + 20) / 2 = 15
        // March, whereas the pair one minute apart above got the later movement's own moment.
        Split s(D(2014, 3, 10), D(2014, 3, 20));
        AktieSplitRegler r(*s.a, pPerson1, 2);
        QCOMPARE(r.Forslag().Moment, D(2014, 3, 15));
        // KontrollerMoment answers with the error text, and an empty string means accepted. Both
        // end dates belong to the range; 9 and 21 March, one day outside on either side, are
        // refused.
        QVERIFY(r.KontrollerMoment(D(2014, 3, 10)).empty());
        QVERIFY(r.KontrollerMoment(D(2014, 3, 20)).empty());
        QCOMPARE(
            r.KontrollerMoment(D(2014, 3, 9)),
            std::string("Den angivede dato er ugyldig, den skal være imellem 10-03-2014 og 20-03-2014."));
        QVERIFY(!r.KontrollerMoment(D(2014, 3, 21)).empty());
        // Index 0 has no movement before it and index 3 lies one past the last of the three
        // movements, so neither gives a pair to put a split between.
        QVERIFY(!AktieSplitRegler(*s.a, pPerson1, 0).HarPar());
        QVERIFY(!AktieSplitRegler(*s.a, pPerson1, 3).HarPar());
        const ManglendeAktiesplit split{D(2014, 3, 15), "B2"};
        // SplitSvar combines whether OK was pressed, the option chosen and the split entered. The
        // split is passed on for OK with Opret, the ignore-all flag is set for OK with
        // IgnorerAlle, and one never comes with the other.
        const AktieSplitSvar ignorerAlle = SplitSvar(true, SplitValg::IgnorerAlle, split);
        QVERIFY(ignorerAlle.IgnorerAlle && !ignorerAlle.Split);
        QVERIFY(!SplitSvar(false, SplitValg::IgnorerAlle, std::nullopt).IgnorerAlle);
        const AktieSplitSvar opret = SplitSvar(true, SplitValg::Opret, split);
        QVERIFY(opret.Split && !opret.IgnorerAlle);
        QCOMPARE(opret.Split->Moment, split.Moment);
        QCOMPARE(opret.Split->Bilag, split.Bilag);
        // A split is handed in on both of these calls, yet the answer holds none: leaving without
        // OK drops it in the first, the choice Ignorer in the second.
        QVERIFY(!SplitSvar(false, SplitValg::Opret, split).Split);
        QVERIFY(!SplitSvar(true, SplitValg::Ignorer, split).Split);
        double brok = 0;
        // The clock time is read as a fraction of a day: 10:16 is 616 minutes, and 616 / 1440 is
        // about 0.4278.
        QVERIFY(LaesKlokkeslet("10:16", brok));
        QCOMPARE(brok, (10 * 60 + 16) / 1440.0);
        // Empty text counts as midnight. The variable still holds 10:16 from the call before, so
        // the check for 0 proves that it is overwritten and not just left alone.
        QVERIFY(LaesKlokkeslet("", brok) && brok == 0);
        QVERIFY(!LaesKlokkeslet("25:00", brok));
    }

    // The dialog answers the split to file and leaves the share as it is; the
    // step the load applies the answer with files it.
    void okAnswersTheSplitOnlyWhenAskedAndInRange() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // The numbers stand for the options create, ignore and ignore all. Each round builds a new
        // share, because the first one files a split into its own.
        for (int valg : {0, 1, 2}) {
            Split s;
            // The customer's bytes before the question, compared after it to show that asking
            // alone changes nothing.
            const std::string foer = KundeBytes(*s.k);
            bool synlig = false;
            QString bilag, tid;
            int markerede = 0;
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfTabAkSp&>(d);
                dlg.show();
                synlig = dlg.windowTitle() == "Manglende aktiesplit";
                bilag = dlg.exBilagsnr->text();
                tid = dlg.eTime->text();
                TTableManager& m = dlg.Panel->Manager();
                for (int r = 1; r < m.LineCount(); ++r)
                    markerede += !(m.Line(r).Cell(0).Color == m.Line(1).Cell(0).Color);
                (valg == 0 ? dlg.rbOpret : valg == 1 ? dlg.rbIgnorer : dlg.rbIgnorerAlle)->setChecked(true);
                dlg.btnOK->click();
                return dlg.result();
            });
            // The dialog opens inside this call and the lambda above runs there, so the locals it
            // fills can be read from the next statement on.
            const AktieSplitSvar svar = SpoergOmAktieSplit(*s.a, pPerson1, 2);
            QVERIFY(synlig);
            QCOMPARE(bilag, QString("B2"));
            QCOMPARE(tid, QString("10:16"));
            QCOMPARE(markerede, 2);
            QCOMPARE(svar.IgnorerAlle, valg == 2);
            QCOMPARE(svar.Split.has_value(), valg == 0);
            // This comparison has to come before the split is filed below, since filing changes
            // the same customer.
            QCOMPARE(KundeBytes(*s.k), foer);
            if (valg == 0) {
                QCOMPARE(svar.Split->Moment, D(2014, 3, 10, 10, 16));
                QCOMPARE(svar.Split->Bilag, std::string("B2"));
                // Filing takes the same person and index as the question did, because the answer
                // holds just the moment and the voucher and does not say which gap it belongs to.
                TBevagelseAktie* ny = s.a->TilfoejManglendeAktiesplit(pPerson1, 2, *svar.Split);
                QVERIFY(ny);
                QCOMPARE(s.splits(), 1);
                QCOMPARE(ny->Dato, D(2014, 3, 10, 10, 16));
                QCOMPARE(int(ny->Person), int(pPerson1));
                QCOMPARE(int(ny->AktieType), int(aktFondsAktieTildelt));
                // The new movement carries 20, B2 and EUR, the values of the later movement of the
                // pair, and not those of the earlier one.
                QCOMPARE(ny->StykStr, 20.0);
                QCOMPARE(ny->BilagNr, std::string("B2"));
                QCOMPARE(ny->Valuta().GetValutaKode(), std::string("EUR"));
                // The split itself adds no shares; it marks the change of unit size.
                QCOMPARE(ny->Antal, 0.0);
            }
        }
        // None of the three choices may raise a message. The interface is shared by the rounds, so
        // one look at the end covers them.
        QVERIFY(ui.shown.empty());
    }

    void aRefusedMomentStillLetsAnnullerClose() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        Split s(D(2014, 3, 10), D(2014, 3, 20));
        bool aabenEfterOk = false;
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfTabAkSp&>(d);
            dlg.show();
            // 1 April lies after the later movement of 20 March and so outside the accepted range.
            dlg.dePDato->SetDate(D(2014, 4, 1));
            dlg.btnOK->click();
            // Visibility has to be read between the two clicks: after OK it tells that the refusal
            // kept the dialog open, while after Annuller the dialog would be gone in either case.
            aabenEfterOk = dlg.isVisible();
            dlg.btnCancel->click();
            return dlg.result();
        });
        const AktieSplitSvar svar = SpoergOmAktieSplit(*s.a, pPerson1, 2);
        QVERIFY(!svar.Split && !svar.IgnorerAlle);
        QVERIFY(aabenEfterOk);
        // The one message comes from the refused OK. A second would mean that leaving runs the
        // range check again and holds the user in the dialog.
        QCOMPARE(ui.shown.size(), std::size_t(1));
        QCOMPARE(s.splits(), 0);
    }

    // The question as the program installs it, asked by the load of an old
    // file: the load files the split created with OK and keeps "ignore all"
    // only after OK; "Annuller" files nothing.
    void theInstalledQuestionAnswersTheLoad() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // The question is installed for the process and not tied to an object here, which is why
        // the test takes it away again on its last line.
        InstallerAktieSplitSpoergsmaal();
        // Each row gives the option and the button pressed, then what the load should have done.
        // The same two options appear with OK and with Annuller, so a choice that takes effect
        // without OK is caught.
        struct Row {
            int valg;
            bool ok;
            bool split;
            bool ignorerAlle;
        } rows[] = {{0, true, true, false},
                    {0, false, false, false},
                    {2, true, false, true},
                    {2, false, false, false}};
        for (const Row& row : rows) {
            // Set back for each row because the third one leaves the setting true. Started from
            // that, the fourth would find true at the end although its Annuller is expected to
            // leave false.
            WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "IgnoreAktieSplit", false);
            int spurgt = 0;
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfTabAkSp&>(d);
                dlg.show();
                ++spurgt;
                (row.valg == 0 ? dlg.rbOpret : dlg.rbIgnorerAlle)->setChecked(true);
                (row.ok ? dlg.btnOK : dlg.btnCancel)->click();
                return dlg.result();
            });
            // The load asks the question while it reads, so the prompt and the runner both have to
            // be in place by now.
            const auto a = testing::LaesAktie250(testing::Aktie250UdenSplit());
            QCOMPARE(spurgt, 1);
            // The file holds three movements, and the created split makes a fourth.
            QCOMPARE(a->CountBevaegelser(2), row.split ? 4 : 3);
            if (row.split) {
                // Starts as null so that a load which filed no split fails at the check below and
                // is not dereferenced.
                const TBevagelse* split = nullptr;
                for (std::int32_t i = 0; i < a->CountBevaegelser(2); ++i)
                    if (a->GetBevaegelse(i)->PostType == ptAktiesplit)
                        split = a->GetBevaegelse(i);
                QVERIFY(split);
                QCOMPARE(int(split->Person), int(pPerson1));
                // The moment is a whole day, 6 February 2014 with no time part. The cast gives
                // QCOMPARE two operands of the same type.
                QCOMPARE(split->Dato, double(EncodeDate(2014, 2, 6)));
            }
            QCOMPARE(ReadAppBool(0, "DefaultSetting", "IgnoreAktieSplit", false), row.ignorerAlle);
        }
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "IgnoreAktieSplit", false);
        // Removes the question installed above, so the tests that follow in this process do not
        // have it answer their loads.
        SetAktieSplitPrompt(nullptr);
    }

    void partialSplitChecksCodeAndPercentage() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        // The space at the end of the name is deliberate: the proposed name is expected as "Alfa,
        // opdelt", with the space gone before the suffix is added.
        TAktie* a = NyAktie(*k, kIsin, "Alfa ");
        Bev(*a, D(2014, 1, 5), 1000);
        auto r = a->CreateAarligOpl();
        r->Aar = 2015;
        // An amount the division must not carry over. The new share does get a yearly record, but
        // its figure is expected to be 0 and not 40 or a part of it.
        r->UdbytteUdlodningKI = 40;
        a->AddAarligOpl(std::move(r));
        // The new share is created by the customer but not added to it, so the test holds it and
        // can inspect what the dialog wrote.
        auto ny = k->CreateAktie();
        QStringList tekster;
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfDelSalg&>(d);
            dlg.show();
            tekster << dlg.pbNyDAnr->text() << dlg.pbNyDaNavn->text();
            // The proposed code is the share's own: refused.
            dlg.btnOK->click();
            // 101 % is refused; 25 % is the one the division uses.
            dlg.pbDelingsPct->SetValue(25);
            // Works the division out at 25 %: 1000 * 25 / 100 = 250 go to the new share and 750
            // stay. These are the figures expected at the end, after the 101 % below has been
            // refused.
            dlg.Beregn();
            dlg.pbDelingsPct->SetValue(101);
            dlg.Beregn();
            // Leaving the first page and coming back must neither take up the refused 101 nor
            // raise another message, since exactly three are expected in total.
            dlg.TabbedNotebook->setCurrentIndex(1);
            dlg.TabbedNotebook->setCurrentIndex(0);
            dlg.pbNyDAnr->setText("XX");
            dlg.btnOK->click();
            // Twelve valid characters and a space. The code is accepted and stored without the
            // space, so the length must be judged on the trimmed text.
            dlg.pbNyDAnr->setText("DK0060534915 ");
            dlg.btnOK->click();
            return dlg.result();
        });
        QVERIFY(RunDelSalg(nullptr, *a, *ny));
        QCOMPARE(tekster, (QStringList{kIsin, "Alfa, opdelt"}));
        // One message for each refusal, in the order they were provoked: the share's own code, the
        // percentage of 101 and the two-character code.
        QCOMPARE(ui.shown.size(), std::size_t(3));
        QCOMPARE(ui.shown[0].text,
                 std::string("Angiv en ISIN-kode, som ikke eksisterer, for den nye aktie."));
        QCOMPARE(ui.shown[1].text, std::string("Delingsprocenten må ikke overstige 100"));
        QCOMPARE(
            ui.shown[2].text,
            std::string("ISIN-koden skal udfyldes lovligt med bogstaver og tal, længden skal være 12 tegn."));
        QCOMPARE(static_cast<TBevagelseAktie*>(a->GetBevaegelse(0))->Antal, 750.0);
        QCOMPARE(static_cast<TBevagelseAktie*>(ny->GetBevaegelse(0))->Antal, 250.0);
        QCOMPARE(ny->Fondskode, std::string("DK0060534915"));
        QCOMPARE(ny->Navn, std::string("Alfa, opdelt"));
        QCOMPARE(ny->GetAarligOpl(0)->UdbytteUdlodningKI, 0.0);
    }

    // The division shows its figures: a Køb row unfolds by a click on its
    // button, as the user clicks it, and shows the number before, in the new
    // part and after; "Beregn" with another percentage shows the new figures.
    void divisionUnfoldsAndShowsItsFigures() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, kIsin, "Alfa");
        Bev(*a, D(2014, 1, 5), 1000);
        auto ny = k->CreateAktie();
        QStringList figures;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            auto& dlg = dynamic_cast<TfDelSalg&>(d);
            dlg.show();
            // The click below goes to a position on the screen, which needs a window that is laid
            // out and shown. If it never is, the lambda leaves with figures empty and the
            // comparison after the call fails.
            if (!QTest::qWaitForWindowExposed(&dlg))
                return mrCancel;
            TOvcTableEx* table = dlg.Panel->Table();
            TTableManager& m = dlg.Panel->Manager();
            // Reads the line under the Køb row: its three figures, or the word folded while it is
            // hidden. A click that does nothing therefore shows in the comparison as a readable
            // word.
            const auto shownRow = [&] {
                QStringList texts;
                for (int c = 1; c < 4; ++c)
                    texts << QString::fromStdString(m.GetCellText(m.Line(2).Cell(c)));
                return m.Line(2).Hidden ? QStringLiteral("folded") : texts.join(QLatin1Char(' '));
            };
            // The manager's line number has to be turned into a model row before the table can
            // give its rectangle. Six pixels in from the corner of the first cell lies the fold
            // button.
            const QRect cell = table->visualRect(table->model()->index(TTableModel::ModelRow(1), 0));
            const QPoint button = cell.topLeft() + QPoint(6, 6);
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button);
            figures << shownRow();
            dlg.pbDelingsPct->setFocus();
            // Selecting the text first makes the typed 25 replace the proposed percentage instead
            // of being added to its digits.
            dlg.pbDelingsPct->selectAll();
            QTest::keyClicks(dlg.pbDelingsPct, QStringLiteral("25"));
            QTest::mouseClick(dlg.bBeregn, Qt::LeftButton);
            // The row is folded again after Beregn, so it takes another click to see the new
            // figures. Had it stayed open, this click would close it and the result would read
            // folded.
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, button);
            figures << shownRow();
            return int(mrCancel);
        });
        QVERIFY(!RunDelSalg(nullptr, *a, *ny));
        // The first triple shows the proposed 50 %, 500 and 500 of 1000, and the second the typed
        // 25 %, 250 and 750.
        QCOMPARE(figures, (QStringList{QStringLiteral("1.000,00 500,00 500,00"),
                                       QStringLiteral("1.000,00 250,00 750,00")}));
        // The last division in the trace is the one "Beregn" showed.
        QFile trace(QString::fromStdString(env.path("trace.txt")));
        QVERIFY(trace.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList deling;
        for (const QString& line : QString::fromUtf8(trace.readAll()).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("deling ")))
                deling << line;
        // The trace also holds the lines of the earlier 50 % division, so just the last three are
        // compared. The size check keeps the start position below from being negative.
        QVERIFY(deling.size() >= 3);
        QCOMPARE(deling.mid(deling.size() - 3),
                 (QStringList{
                     QStringLiteral("deling Køb 05-01-2014 ; Styk ; 1.000,00 ; 250,00 ; 750,00"),
                     QStringLiteral("deling Køb 05-01-2014 ; Styk, korrigeret ; 1.000,00 ; 250,00 ; 750,00"),
                     QStringLiteral("deling Køb 05-01-2014 ; Handelsomkostninger ; 0,00 ; 0,00 ; 0,00")}));
    }

    void annullerAfterFoldingLeavesBothShares() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        TAktie* a = NyAktie(*k, kIsin, "Alfa");
        Bev(*a, D(2014, 1, 5), 1000);
        auto ny = k->CreateAktie();
        ScopedDialogRunner runner([&](QDialog& d) {
            auto& dlg = dynamic_cast<TfDelSalg&>(d);
            dlg.show();
            TTableManager& m = dlg.Panel->Manager();
            // Calls the click handler directly, once to unfold and once to fold, so this test
            // depends on neither a shown window nor pixel positions.
            m.OnClick(m.Line(1).Cell(0), 1, 0);
            m.OnClick(m.Line(1).Cell(0), 1, 0);
            dlg.btnCancel->click();
            return dlg.result();
        });
        QVERIFY(!RunDelSalg(nullptr, *a, *ny));
        QCOMPARE(static_cast<TBevagelseAktie*>(a->GetBevaegelse(0))->Antal, 1000.0);
        // The new share must still have no movements: unfolding the proposed division and then
        // leaving writes to neither share.
        QCOMPARE(ny->CountBevaegelser(2), 0);
        QCOMPARE(a->Navn, std::string("Alfa"));
    }

    // The division is worked out on a copy of the share, reached through the
    // share panel's split command. Accepted, the customer gets exactly what
    // dividing the share in place gives (with the share's code as the check
    // trims it); refused by the share's check (an income year before 2015)
    // and then left, it keeps its bytes, also while the dialog stands open,
    // and its movements stay the objects the panel's lines point at.
    void partialSplitReachesTheCustomerOnlyWhenAccepted() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        // Builds equal customers on demand, so that one can be divided through the dialog and its
        // twin in place. The second person's purchase and the sale of 300 make the division cover
        // more than a single purchase, and the flag adds the income year that the share's check
        // refuses.
        const auto kunde = [](bool gammeltIndkomstAar) {
            auto k = NyKunde();
            TAktie* a = NyAktie(*k, "DK0010244508 ", "Alfa");
            if (gammeltIndkomstAar)
                a->FraDato = D(2014, 1, 1);
            Bev(*a, D(2014, 1, 5), 1000);
            Bev(*a, D(2014, 2, 5), 40, pPerson2);
            Bev(*a, D(2014, 6, 5), -300);
            return k;
        };
        for (const bool refused : {false, true}) {
            ui.shown.clear();
            auto k = kunde(refused);
            TAktie* a = k->GetAktie(0);
            // Remembers the addresses of the movements, not their contents, because the panel's
            // lines point at these objects and replacing them with equal copies would leave the
            // lines dangling.
            std::vector<TBevagelse*> bevaegelser;
            for (std::int32_t i = 0; i < a->CountBevaegelser(2); ++i)
                bevaegelser.push_back(a->GetBevaegelse(i));
            const std::string foer = KundeBytes(*k);

            // Dividing in place, as the dialog once did.
            auto tvilling = kunde(refused);
            TAktie& ta = *tvilling->GetAktie(0);
            AktieDeling deling;
            deling.Indlaes(ta, tvilling->PersonValgtNavn(), 25);
            auto tny = tvilling->CreateAktie();
            // Writes the split figures into both shares, so the new one must exist by now but need
            // not belong to the customer yet.
            deling.Skriv(ta, *tny);
            tny->Fondskode = "DK0060534915";
            ta.Fondskode = "DK0010244508";
            // Ownership passes to the customer here and tny is empty afterwards, hence the
            // returned pointer for the next step.
            TAktie* tilfoejet = tvilling->AddAktie(std::move(tny));
            ta.CreateAutoSkiftBevaegelser();
            tilfoejet->CreateAutoSkiftBevaegelser();
            const std::string delt = KundeBytes(*tvilling);
            // Without a real difference between divided and undivided, the byte comparison at the
            // end could not tell acceptance from refusal.
            QVERIFY(delt != foer);

            TfTabAkKs panel;
            panel.BusinessObj = &k->Aktier();
            panel.resize(800, 400);
            panel.show();
            panel.ActivatePanel();
            for (int r = 0; r < panel.Manager->LineCount(); ++r)
                if (panel.Manager->Line(r).DataAs<TAktie>()) {
                    // The split command works on the active line, so the first line that holds a
                    // share is made active.
                    panel.Table->SetActiveCell(r, 1);
                    break;
                }
            bool aabenEfterOk = false;
            std::string mensAaben;
            ScopedDialogRunner runner([&](QDialog& d) {
                auto& dlg = dynamic_cast<TfDelSalg&>(d);
                dlg.show();
                dlg.pbDelingsPct->SetValue(25);
                dlg.Beregn();
                dlg.pbNyDAnr->setText("DK0060534915");
                dlg.btnOK->click();
                aabenEfterOk = dlg.isVisible();
                // Taken after OK and before Annuller: in the refused round this catches a division
                // that was written to the customer and taken back on leaving.
                mensAaben = KundeBytes(*k);
                // An accepted OK has already closed the dialog and set its result, so Annuller is
                // pressed solely after a refusal.
                if (aabenEfterOk)
                    dlg.btnCancel->click();
                return dlg.result();
            });
            panel.Split1->trigger();
            QCOMPARE(aabenEfterOk, refused);
            QCOMPARE(KundeBytes(*k), refused ? foer : delt);
            if (refused) {
                QCOMPARE(mensAaben, foer);
                QCOMPARE(ui.shown.size(), std::size_t(1));
                QVERIFY(ui.shown[0].text.find("indkomstår skal vedrøre regnskabsåret") != std::string::npos);
            }
            // The same share object must still be in the list after both outcomes, which also
            // makes it valid to go on reading through a.
            QCOMPARE(k->FindAktieByNavn("Alfa"), a);
            QCOMPARE(a->CountBevaegelser(2), std::int32_t(bevaegelser.size()));
            for (std::int32_t i = 0; i < a->CountBevaegelser(2); ++i)
                QCOMPARE(a->GetBevaegelse(i), bevaegelser[static_cast<std::size_t>(i)]);
        }
    }

    void sharePanelOpensExchangeAndSplit() {
        ScriptedUserInterface ui;
        ScopedUserInterface scoped(ui);
        auto k = NyKunde();
        {
            // Without shares there is nothing to exchange or split.
            TfTabAkKs tom;
            tom.BusinessObj = &k->Aktier();
            tom.show();
            tom.ActivatePanel();
            QVERIFY(!tom.bnAktieombyt->isEnabled());
            QVERIFY(!tom.Split1->isEnabled());
        }
        TAktie* a = NyAktie(*k, kIsin, "Alfa");
        Bev(*a, D(2014, 1, 5), 1000);
        TfTabAkKs panel;
        panel.BusinessObj = &k->Aktier();
        panel.resize(800, 400);
        panel.show();
        panel.ActivatePanel();
        QVERIFY(panel.bnAktieombyt->isEnabled());
        QVERIFY(panel.bnSplit->isEnabled());
        QVERIFY(panel.Split1->isEnabled());
        int ombytninger = 0;
        // Stands in for the exchange dialog, so none opens. It counts its calls and answers true
        // only when the panel passes on the share of the selected line.
        panel.EditOmbytning = [&](QWidget*, TAktie& x) {
            ++ombytninger;
            return &x == a;
        };
        // Fills in what the split dialog would, a code and a name for the new share, and accepts.
        panel.EditDelSalg = [&](QWidget*, TAktie&, TAktie& n) {
            n.Fondskode = "DK0060534915";
            n.Navn = "Alfa, opdelt";
            return true;
        };
        // Makes the first line of the wanted kind active, a movement or a share, told apart by the
        // object behind the line. Without a match the active cell stays where it was.
        auto vaelg = [&](bool bevaegelse) {
            for (int r = 0; r < panel.Manager->LineCount(); ++r) {
                const TLine& l = panel.Manager->Line(r);
                if ((bevaegelse && l.DataAs<TBevagelseAktie>()) || (!bevaegelse && l.DataAs<TAktie>())) {
                    panel.Table->SetActiveCell(r, 1);
                    return;
                }
            }
        };
        // Movements are lines under their share, so the table is unfolded before one is looked
        // for.
        panel.UnfoldAll();
        vaelg(true);
        panel.bnAktieombyt->click();
        // The exchange button stays clickable on a movement line, but the command must stop with a
        // message before it reaches the dialog.
        QCOMPARE(ombytninger, 0);
        QCOMPARE(ui.shown.back().text,
                 std::string("Du kan ikke aktieombytte en bevægelse det skal være en aktie."));
        vaelg(false);
        panel.bnAktieombyt->click();
        QCOMPARE(ombytninger, 1);
        vaelg(false);
        panel.Split1->trigger();
        QCOMPARE(k->CountAktier(true), 2);
        QVERIFY(k->FindAktie("DK0060534915"));
    }
};

// Supplies a main with a QApplication, which the widgets need. The moc output has to be included
// below it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(AktieSplitTest)
#include "test_aktie_split.moc"
