#pragma once
// The customer list window: one row per customer of the local area or of the
// archive, sorted by the header buttons, searched, marked, rebuilt and
// printed; its menu runs the archive operations. The rules live in
// KundelisteService; the window shows them and asks the user for it.

#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/datafiles/kundeliste_texts.h"

#include <QDialog>
#include <array>
#include <memory>
#include <string>

class QAction;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kursvang {

class TfPopup;
class TfProgressDlg;

class TfKundeValg : public QDialog, private KundelisteAsk {
    Q_OBJECT
public:
    TfKundeValg(QWidget* owner, const KundelisteFolders& folders);
    ~TfKundeValg() override;

    /// Mode 1 the local list, 2 the archive list; loads and shows it.
    void Setup(int mode, int indkomstAar, const std::string& aarCiffer);
    /// 0 a customer was chosen (`fileName` empty when none), -1 stop, 1 or 2
    /// show the local or the archive list instead.
    int GetValgtKunde(std::string& fileName) const;
    bool LoadKundeListe();
    void RebuildKundeListe();
    bool SaveKundeBlock(TPrvdKundeBlockObj& entry);
    KundelisteService& Service() { return service_; }

    /// The window while it exists (the search dialog reaches it so).
    static TfKundeValg* Current();

    // Parts of the form.
    QTableWidget* sgKundeListe;
    std::array<QToolButton*, 8> bnHead{};
    QPushButton* OKBtn;
    QPushButton* CancelBtn;
    QPushButton* HelpBtn;
    QPushButton* MenuBtn;
    QMenu* PopupMenu;
    QAction* miSearch;
    QAction* miSetup;
    QAction* miDelete;
    QAction* miAfmarker;
    QAction* miStreg;
    QAction* miGotoArkiv;
    QAction* miArkiver;
    QAction* miGotoLokal;
    QAction* miHentTilLokal;
    QAction* miFrigiv;
    QAction* miOpdater;
    QAction* miGenopbyg;
    QAction* mPrintList;

    /// The kinds of the grid's columns after the mark column.
    const std::vector<int>& Kinds() const { return kinds_; }
    const KundelisteSort& Sort() const { return sort_; }
    /// The header button above a grid column (1 is the first after the mark column) was clicked.
    void HeaderClicked(int column);
    /// Toggles the mark of a row.
    void ToggleMark(int row);
    /// The customer numbers of the marked rows, in row order.
    std::vector<std::string> MarkedKundeNr() const;
    /// The first-letter search of a typed key.
    void FirstLetter(const QString& key);
    /// Runs an operation tag on the marked rows or the current one.
    void HandleKunde(int tag);
    /// The lines printing would send to the printer.
    std::vector<std::string> PrintLines() const;
    int HelpContext() const { return helpContext_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    // KundelisteAsk, shown as this window's dialogs.
    void ShowError(int nr, const std::string& extra) override;
    int ShowMsg(int nr, MsgDlgType type, const std::string& args, MsgDlgButtons buttons) override;
    void ShowText(const std::string& text, MsgDlgType type) override;
    std::optional<int> ChooseDeleteScope(const std::string& aarTekst, const std::string& navn,
                                         bool enableThisYear, bool enableLoebeNr) override;
    std::optional<std::string> ChooseLoebeNr(const std::string& caption,
                                             const std::vector<std::string>& lines, bool deleteMode) override;
    void Status(const std::string& text) override;
    void Progress(const std::string& caption, int value, int maximum) override;
    void ListChanged() override;

    void BuildForm();
    void SetupColumns();
    void FillKundeGrid();
    void SetButtons(QToolButton* button);
    void OkBtnClick();
    void PrintList();
    void ReadSettings();
    void WriteSettings();
    void EndBusy();
    /// Runs a handler so that no exception leaves it: it is shown instead.
    template <class F>
    void Guarded(F&& f);

    KundelisteService service_;
    KundelisteSort sort_;
    std::vector<int> kinds_;
    bool lbNrList_ = true;
    std::string chosen_;
    int resultCode_ = 0;
    QString lastKey_ = "@";
    int helpContext_ = 52600;
    QToolButton* sortButton_ = nullptr;
    TfPopup* status_ = nullptr;
    TfProgressDlg* progress_ = nullptr;
    bool filling_ = false;
};

} // namespace kursvang
