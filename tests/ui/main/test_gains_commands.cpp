// The gains commands and the entry values through the main window on the demo customers, with the program's
// own dialogs and the real calculation library: the bond gains check the customer before they look for a
// sale, as the share gains do, and the limit control asks for the entry prices of every group it controls
// (two shares or more, or a listed share from before 2006), once, and the entry-value command of such a
// group shows its table. And the large customer's printed gain is the gain the converter hands over.
#include "../../reports/xlsx_reader.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_file.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/test_support/c_numbers.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/demo_folder.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/ui/dialogs/result_dlg.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/kunde_panel.h"
#include "kursvang/ui/session/setup_obj.h"
#include "main_test_support.h"

#include <QtTest>
#include <sstream>

using namespace kursvang;

namespace {

const char* const kIngenAktieSalg = "Der findes ingen aktier med salg for den valgte person.";
const char* const kIngenObligationSalg = "Der findes ingen obligationer med salg for den valgte person.";
const char* const kCprMangler = "CPR-nr. for person1 skal angives.";
// The value of a field of the XML's section that begins with `section`.
std::string XmlFelt(const std::string& xml, const std::string& section, const std::string& felt) {
    const std::size_t at = xml.find(section);
    if (at == std::string::npos)
        return {};
    const std::string open = "<Felt id=\"" + felt + "\">";
    const std::size_t f = xml.find(open, at);
    if (f == std::string::npos || f > xml.find("</Section>", at))
        return {};
    const std::size_t v = f + open.size();
    return xml.substr(v, xml.find('<', v) - v);
}

// The last word of the first line of a report's text that holds `mark` and an amount after it.
std::string AmountAfter(const std::string& text, const std::string& mark) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const std::size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        std::istringstream words(line.substr(at + mark.size()));
        std::string last;
        for (std::string w; words >> w;)
            last = w;
        if (!last.empty())
            return last;
    }
    return {};
}

const char* const kIkkeRelevante =
    "Indgangsværdier er ikke relevante for den valgte person, idet antallet af "
    "aktier (før 31/12 2005) er 0 eller 1 (for lavt).";

} // namespace

class GainsCommandsTest : public QObject, test::MainWindowCases {
    Q_OBJECT
private slots:
    void initTestCase() {
        StartCases();
        SetBrugerInitialer("TST");
    }
    void init() { StartCase(); }
    void cleanup() { EndCase(); }
    void cleanupTestCase() { EndCases(); }

private:
    // The demo customer open in the main window, shown and active, so that the focus moves as on a desktop.
    TfTreeMain& show(const std::string& kunde) {
        setup = test::FreshSetup();
        window = test::OpenMainWindow(*setup, test::QuietServices(), world->data() + "/" + kunde + ".6D1");
        test::ShowActive(*window);
        return *window;
    }

private slots:
    // 10001 without shares or without bonds, its CPR number deleted in the customer panel: either gains
    // command names the missing number and says nothing of a sale; once the number is typed again, it says
    // that there is no sale.
    void theGainsCheckTheCustomerBeforeTheyLookForASale_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("noSale");
        QTest::newRow("share gains") << "mmiAvanceaktier1" << kIngenAktieSalg;
        QTest::newRow("bond gains") << "mmiAvanceObl" << kIngenObligationSalg;
    }
    void theGainsCheckTheCustomerBeforeTheyLookForASale() {
        QFETCH(QString, command);
        QFETCH(QString, noSale);
        TfTreeMain& w = show("10001");
        if (command == "mmiAvanceObl")
            w.WorkingKunde()->DeleteObligationerExcept("XX0000000000");
        else
            w.WorkingKunde()->DeleteAktierExcept("XX0000000000");
        int dialogs = 0;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            ++dialogs;
            d.reject();
            return d.result();
        });
        auto& panel = dynamic_cast<TfKunde&>(*w.KundePanel());
        panel.exCPRPerson1->setFocus();
        panel.exCPRPerson1->selectAll();
        QTest::keyClick(panel.exCPRPerson1, Qt::Key_Delete);
        w.Action(command)->trigger();
        QCOMPARE(ShownStarting(kCprMangler), 1);
        QCOMPARE(ShownStarting(noSale.toStdString()), 0);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(panel.exCPRPerson1));

        ui.shown.clear();
        QTest::keyClicks(panel.exCPRPerson1, QStringLiteral("0304651234"));
        w.Action(command)->trigger();
        QCOMPARE(ShownStarting(kCprMangler), 0);
        QCOMPARE(ShownStarting(noSale.toStdString()), 1);
        QCOMPARE(dialogs, 0);
    }

    // The groups of the limit control, each as the share gains, the entry-value command and a second
    // control find it. The single person 10001 keeps some of its shares or gets new ones; the married couple
    // 10002 keeps its one table of both spouses' shares (complete as saved) with Inger, who holds one share
    // from 2015, selected.
    void theLimitControlAsksForTheEntryPricesOfEveryGroupItControls_data() {
        QTest::addColumn<QString>("kunde");
        QTest::addColumn<QString>("shares");
        QTest::addColumn<int>("gainsTables"); // entry-value tables the share gains show
        QTest::addColumn<bool>("message");    // the entry-value command says they are not relevant
        QTest::addColumn<int>("rows");        // the group's limit rows after the entry-value command
        QTest::newRow("two listed shares from 2010 beside an unlisted one from 2003")
            << "10001"
            << "2010" << 1 << false << 2;
        // Its entry prices are those the demo keeps.
        QTest::newRow("one listed share from 2004") << "10001"
                                                    << "Hedebo" << 0 << false << 1;
        QTest::newRow("one listed share from 2013") << "10001"
                                                    << "Kattegat" << 0 << true << -1;
        QTest::newRow("a married couple's table handed back") << "10002"
                                                              << "" << 0 << false << 4;
    }
    void theLimitControlAsksForTheEntryPricesOfEveryGroupItControls() {
        QFETCH(QString, kunde);
        QFETCH(QString, shares);
        QFETCH(int, gainsTables);
        QFETCH(bool, message);
        QFETCH(int, rows);
        TfTreeMain& w = show(kunde.toStdString());
        TKunde& k = *w.WorkingKunde();
        if (shares == "2010") {
            namespace b = tools::bygning;
            k.DeleteAktierExcept("XX0000000000");
            b::AktieStam unoteret{"DK0060000308", "Limfjorden Holding ApS"};
            unoteret.noteret = false;
            b::AktieBevaegelse(*b::NyAktie(k, unoteret), pPerson1, EncodeDate(2003, 9, 1), 10, 500);
            TAktie& a = *b::NyAktie(k, {"DK0060000316", "Skagen Rederi A/S"});
            b::AktieBevaegelse(a, pPerson1, EncodeDate(2010, 3, 1), 100, 120);
            b::AktieBevaegelse(a, pPerson1, EncodeDate(2016, 6, 1), -50, 150);
            b::AktieOpl(a, pPerson1, 2015, 140);
            b::AktieOpl(a, pPerson1, 2016, 150);
            TAktie& c = *b::NyAktie(k, {"DK0060000324", "Djursland Energi A/S"});
            b::AktieBevaegelse(c, pPerson1, EncodeDate(2010, 9, 1), 100, 80);
            b::AktieOpl(c, pPerson1, 2015, 90);
            b::AktieOpl(c, pPerson1, 2016, 95);
        } else if (shares == "Hedebo") {
            k.DeleteAktierExcept(tools::demo::kHedebo);
        } else if (shares == "Kattegat") {
            k.DeleteAktierExcept(tools::demo::kKattegat);
        } else {
            w.Action(QStringLiteral("ActionPerson2"))->trigger();
        }
        auto tableRows = [&] {
            const TAktieGranserPerson& granser = k.AktieGranserPerson();
            const std::int32_t index = k.IndgangsvaerdiIndex();
            return granser.CountAktieGraenseAll() > index
                       ? granser.GetAktieGraenseAll(index).CountAktieGranser()
                       : -1;
        };
        int tables = 0, results = 0, shownRows = -1;
        ScopedDialogRunner runner([&](QDialog& d) -> int {
            auto& result = dynamic_cast<TfResult&>(d);
            result.show();
            if (result.Kind() == TfResult::Indgangsvaerdier) {
                ++tables;
                shownRows = tableRows();
            } else {
                ++results;
            }
            result.btnOK->click();
            return result.result();
        });

        w.Action(QStringLiteral("mmiAvanceaktier1"))->trigger();
        QCOMPARE(tables, gainsTables);
        QCOMPARE(results, 1);
        QCOMPARE(ShownStarting("Flere kurser mangler"), 0);

        tables = 0;
        w.Action(QStringLiteral("mmiAktieEkstrakurser"))->trigger();
        QCOMPARE(ShownStarting(kIkkeRelevante), message ? 1 : 0);
        QCOMPARE(tables, message ? 0 : 1);
        if (!message)
            QCOMPARE(shownRows, rows);
        QCOMPARE(w.Session().GranseKontrol(), 0);
    }

    // The large customer 90000 (a married couple whose gains of 2016 are all of Danish listed shares, with
    // øre): for each person, the share gains report's printed "I alt" gain is the unrounded sum of its gains
    // at whole kroner, and so the gain the detailed report prints for field 502 and the converter's XML
    // hands over as Felt502, whose whole kroner the workbook's total holds as well; a running sum of the
    // printed gains would be 162 and 73 kroner off.
    void theLargeCustomersPrintedGainIsTheGainItsTaxFieldCarries() {
        const std::string file = world->data() + "/90000.6D1";
        {
            auto kunde = tools::MakeLargeKunde();
            tools::WriteDemoKundeFil(file, *kunde);
        }
        const std::string xmlFile = world->root + "/home/.ostrim/VP/90000.xml";
        const std::string converted = test_support::CommandOutput(
            std::string(KURSVANG_KONVERTER) + " /Q '/K=" + file + "' /W=4 /M=0 /X=99999 2>&1; echo $?");
        QCOMPARE(converted, std::string("0\n"));
        const std::string xml = test_support::ReadWholeFile(xmlFile);

        TfTreeMain& w = show("90000");
        QVERIFY(w.WorkingKunde());
        TKunde& k = *w.WorkingKunde();
        test_support::TempDir dir("kv-large-totals");
        reports::RapportKoersel koersel(k, reports::SettingsOf({}));
        const std::string felt502 = "Felt502AndenAktieIndkNoteredeAktierUdenIndeholdtSkat";
        const struct {
            std::uint8_t person;
            const char* felt502;
        } personer[] = {{0, "-52.638"}, {1, "-45.073"}};
        for (const auto& p : personer) {
            const std::string person = std::to_string(p.person + 1);
            const std::string xmlFelt =
                XmlFelt(xml, "<Section id=\"ASData2SkObj\" person=\"" + person + "\"", felt502);
            QCOMPARE(reports::FormatReportAmount(0, test_support::CNumber(xmlFelt)), std::string(p.felt502));

            auto write = [&](int nr, const std::string& name) {
                const std::string out = dir.File(name);
                reports::WriteReportFile(nr, koersel, p.person, reports::StandardValg(nr, k, p.person),
                                         world->program(), file, out);
                return out;
            };
            const std::string gains = test_support::PdfText(write(10, "avance" + person + ".pdf"));
            QCOMPARE(AmountAfter(gains, "I alt"), std::string(p.felt502));
            const std::string detailed = test_support::PdfText(write(11, "detaljeret" + person + ".pdf"));
            QCOMPARE(AmountAfter(detailed, "(felt 502)"), std::string(p.felt502));
            const auto sheet = reports::testing::ReadXlsx(write(10, "avance" + person + ".xlsx"));
            int totals = 0;
            for (const auto& [at, cell] : sheet)
                if (at.second == 1 && cell.value == "I alt")
                    totals = at.first;
            QVERIFY(totals > 0);
            const double avance = test_support::CNumber(sheet.at({totals, 7}).value);
            QCOMPARE(reports::FormatReportAmount(0, avance), std::string(p.felt502));
        }
    }
};

QTEST_MAIN(GainsCommandsTest)
#include "test_gains_commands.moc"
