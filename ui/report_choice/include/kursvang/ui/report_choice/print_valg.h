#pragma once
// "Valg af udskrifter": the reports on the open customer's shares and bonds,
// their years and dates, the person, subgroups, decimals, zero suppression,
// graphics and the print font; then print, preview or spreadsheet export.
// The rules live in ReportChoiceRules; the window mirrors them.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/model/kunde.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/section_report.h"
#include "kursvang/print/table_print.h"
#include "kursvang/reports/qt/show_print.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_choice_rules.h"
#include "kursvang/reports/report_settings_store.h"

#include <QFont>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kursvang {

class TKunde;
class MainDialogs;

/// What the window prints on; the program's printer and preview when none.
struct PrintValgTargets {
    print::TQwPrinter* printer = nullptr;
    print::TViewPrint0* viewer = nullptr;
};

class TfPrint : public TfOxBaseDialog, public reports::ReportListHost {
    Q_OBJECT
public:
    TfPrint(TKunde& kunde, std::string kundeFilSti, QWidget* parent = nullptr, PrintValgTargets targets = {});
    ~TfPrint() override;

    struct PageWidgets {
        std::array<QCheckBox*, reports::kChoiceBoxCount> boxes{};
        std::array<QLineEdit*, reports::kChoiceYearCount> years{};
        std::array<QLabel*, reports::kChoiceYearCount> yearLabels{};
        std::array<QLineEdit*, 2> dates{};
        std::array<QLabel*, 2> dateLabels{};
        QComboBox* princip = nullptr;
        QPushButton* indgangsvaerdier = nullptr; ///< the share page only
    };

    reports::ReportChoiceRules Rules;
    reports::TPrValgListObj ValgListe;
    bool HuskValg = false;
    /// Set by the opener before the window is shown: 0 person 1, 1 person 2.
    std::uint8_t Person = 0;
    /// The font dialog: the chosen font, or none when cancelled.
    std::function<std::optional<QFont>(const QFont& current, QWidget* parent)> FontDialog;
    /// "Indgangsværdier (kurser)"; the button stays disabled without it.
    std::function<void(QWidget* owner, TKunde& kunde)> Indgangsvaerdier;
    /// The report list; the default shows it modally.
    std::function<void(reports::TfShowPrint& list)> ShowList;

    QTabWidget* Notebook;
    PageWidgets AktiePage;
    PageWidgets ObligationPage;
    QCheckBox* NettokurstabskontoChk;
    QCheckBox* GrafikChk;
    QCheckBox* UndertrykZeroChk;
    QComboBox* cbDec;
    QGroupBox* gbAfgraensning;
    QLabel* labUndergrupper;
    QPushButton* Button1;
    QPushButton* Button5;
    QRadioButton* rbPerson1;
    QRadioButton* rbPerson2;
    QPushButton* PrintBtn;
    QPushButton* ViewBtn;
    QPushButton* LukBtn;
    QPushButton* HelpBtn;
    QPushButton* bSetup;
    QPushButton* ExcelEksportBtn;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* bSkrifttype;

    /// Collects and checks the choices; a refusal is shown.
    bool PrintValider();
    void PrintBtnClick();
    void ViewBtnClick();
    void ExcelEksportBtnClick();
    void SkrifttypeClick();
    void UndergruppeClick();
    /// The subgroup label from the customer's chosen subgroups.
    void ShowUndergruppeStatus();
    /// True when a report of the box has its builder.
    static bool BoxAvailable(reports::ChoicePage page, reports::ChoiceBox box);

    // ReportListHost
    std::vector<int> Choices() const override { return ValgListe.Numbers(); }
    void BuildReport(int reportNo, reports::TMSExcel* excel) override;
    int PreviewReport(int reportNo) override;
    void PrintReport(int reportNo) override;

    /// The report run the window's reports print in, made with the window's current settings (decimals,
    /// zero suppression, graphics, font) at the first report after the window opened or after something
    /// the reports read changed.
    reports::RapportKoersel& RapportKoersel();
    /// Something the reports read changed (a setting of the window, the person, the subgroups, an entry
    /// value, a notes report's principle, or prices a finished price update wrote into the customer): the
    /// report run ends, and the next report prints in a new one.
    void EndReportRun() { rapportKoersel_.reset(); }

    print::TProgPrint& ProgPrint() { return *progPrint_; }
    print::THiPrintNT& HiPrintNT() { return hiPrint_; }

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    QWidget* buildPage(reports::ChoicePage page, PageWidgets& w);
    PageWidgets& widgets(reports::ChoicePage page) {
        return page == reports::ChoicePage::Aktier ? AktiePage : ObligationPage;
    }
    /// The widgets take the rules' states (no signals fire).
    void syncFromRules();
    void boxClicked(reports::ChoicePage page, reports::ChoiceBox box, bool checked);
    void restoreChoices();
    void saveChoices();
    void orient(int reportNo);
    /// Runs a command; a failure is shown and the window stays open.
    void guarded(const std::function<void()>& action);
    /// The reports' person; the person chosen here becomes the customer's chosen person too.
    void choosePerson(std::uint8_t person);

    TKunde& kunde_;
    // The window's settings: how its reports print (decimals, zero suppression, graphics, font), which each
    // new run is made with, and the stored font's colour, which no report prints with. The font is loaded
    // when the window is made and stored when it is chosen; the rest is loaded when the window is shown and
    // stored before a one-report preview and on close, the decimals also at once when they change.
    reports::TReportSettings indstillinger_;
    int skriftFarve_ = 0;
    // The run its reports print in, print and worksheet alike: each calculation handed in once, and the
    // settings they print with. It ends whenever something a report reads changes (the decimals and every
    // other setting of the reports, the font, an entry value, the person, the subgroups, prices).
    std::unique_ptr<reports::RapportKoersel> rapportKoersel_;
    std::string kundeFilSti_;
    std::unique_ptr<print::TViewPrint0> ownViewer_;
    print::TTablePrint table_;
    std::unique_ptr<print::TProgPrint> progPrint_;
    print::THiPrintNT hiPrint_;
    bool shownOnce_ = false;
    bool closed_ = false;
};

/// What "Indgangsværdier (kurser)" opens in every report choice window
/// (the entry-value window); none leaves the button disabled.
void SetIndgangsvaerdierRunner(std::function<void(QWidget* owner, TKunde& kunde)> runner);

/// The print command of the main window: the window on the customer for
/// the given person, shown modally.
void RunPrintValg(QWidget* owner, TKunde& kunde, std::uint8_t person, const std::string& kundeFilSti);

/// Registers the window as the main window's print dialog (the open
/// customer, the person of the call, the open file's name as `kundeFil`
/// answers it; none without it) and every report builder of the program.
void RegisterPrintValgDialog(MainDialogs& dialogs, std::function<std::string()> kundeFil = {});

} // namespace kursvang
