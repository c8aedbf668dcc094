#pragma once
// The program's own controls: picture and number fields, in-house buttons with
// their kinds, a scroll area that reports scrolling with the classic scroll
// codes, a combo box with a remembered history, a folder chooser, controlled
// tree-node selection, the required-files check and path shortening.

#include "kursvang/foundation_qt/dialog_pos.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

class QFontMetrics;
class QLabel;
class QTreeView;
class QFileSystemModel;

class QComboBox;

namespace kursvang {

// ---- edit fields ------------------------------------------------------------------

// A text field (upper case, length and justification set by SetPBEditType).
class TPBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPBEdit(QWidget* parent = nullptr);
    bool UpperCase = false;
};

// A masked text field.
class TPBMaskEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPBMaskEdit(QWidget* parent = nullptr)
        : QLineEdit(parent) {}
};

// The width a line edit needs to show `text` whole in its font: the text,
// the style's frame, the text margins and the edit's own margins.
int LineEditWidthFor(const QLineEdit& edit, const QString& text);
// Keeps a drop-down list at least as wide as its widest entry needs.
void FitComboToItems(QComboBox& combo);
// Keeps the edit at least as wide as `widest`, the widest value it holds.
void FitLineEditTo(QLineEdit& edit, const QString& widest);
// The widest ISIN code (two letters, ten characters) and the widest name of
// `length` characters, as samples for FitLineEditTo.
QString WidestIsin();
QString WidestName(int length);

// A number field with Danish decimal comma and thousands point. Left by the
// user, it shows its value in its picture ("20" becomes "20,00"); an empty
// field stays empty. It is at the least as wide as its largest number with
// separators and decimals.
class TPBNumEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TPBNumEdit(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    void SetDigits(int digits, int decimals);
    int Digits() const { return digits_; }
    int Decimals() const { return decimals_; }
    bool Signed = false;
    bool ThousandSep = true;
    double Value() const;
    void SetValue(double value);

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    int digits_ = 8;
    int decimals_ = 2;
};

// A picture field that, while not being edited, shows its number with a fixed
// number of decimals (and thousands points when DrawThousandSep).
class TOvcPictureFieldEx : public QLineEdit {
    Q_OBJECT
public:
    enum class DataType { Double, Integer, LongInteger, String };
    explicit TOvcPictureFieldEx(QWidget* parent = nullptr);
    bool DecimalPlacesFixed() const { return decimalPlacesFixed_; }
    void SetDecimalPlacesFixed(bool on);
    bool DrawThousandSep() const { return drawThousandSep_; }
    // Only takes effect while DecimalPlacesFixed is on.
    void SetDrawThousandSep(bool on);
    int DecimalPlaces = 0;
    DataType Type = DataType::Double;
    QString PictureMask;
    bool RightAlign = true;
    bool HasFocus() const { return hasFocus_; }
    // The text the field paints now.
    QString PaintedText() const;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    bool decimalPlacesFixed_ = false;
    bool drawThousandSep_ = false;
    bool hasFocus_ = false;
};

void SetPictureFieldType(TOvcPictureFieldEx* field, int code);
void SetPBEditType(TPBEdit* edit, int code);
void SetPBNumEditType(TPBNumEdit* edit, int code);

// ---- buttons -------------------------------------------------------------------------

// Makes every in-house bitmap button created afterwards show text only.
void HideButtonGlyphs();
bool ButtonGlyphsHidden();

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkClose };

// In-house buttons: 75 x 25 on an unscaled screen. The kinds give caption and
// action: OK "OK" and Cancel "Annuller" end a dialog with their result, Help
// "&Hjælp" shows the form's help topic, Close "&Luk" closes the form.
class TQwBtn : public QPushButton {
    Q_OBJECT
public:
    explicit TQwBtn(QWidget* parent = nullptr);
    void SetBounds(int left, int top, int width, int height);
    int ModalResult = 0;
    // Whether the owner form scales with the screen (false keeps 75 x 25).
    bool FormScaled = true;
};

class TQwBmpBtn : public TQwBtn {
    Q_OBJECT
    Q_PROPERTY(int helpContext MEMBER HelpContext)
public:
    explicit TQwBmpBtn(QWidget* parent = nullptr, TBitBtnKind kind = TBitBtnKind::bkCustom);
    TBitBtnKind Kind() const { return kind_; }
    void SetKind(TBitBtnKind kind);
    void SetGlyph(const QIcon& normal, const QIcon& disabled = {});
    int HelpContext = 0;

private:
    TBitBtnKind kind_ = TBitBtnKind::bkCustom;
};

// ---- scroll box ------------------------------------------------------------------------

// The classic scroll codes: 0 line up, 1 line down, 2 page up, 3 page down,
// 4 thumb position, 5 thumb track, 6 top, 7 bottom, 8 end of scroll.
struct TScrollMessage {
    int ScrollCode = 0;
    int Pos = 0;
};

class TScrlBx : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrlBx(QWidget* parent = nullptr);
    // Called for every scroll of either bar; the handler may change the message
    // (a changed position is then applied).
    std::function<void(TScrlBx*, bool isVScroll, TScrollMessage& message)> OnScrlBxScroll;

private:
    void connectBar(QScrollBar* bar, bool vertical);
    void report(QScrollBar* bar, bool vertical, int code);
};

// ---- history combo ------------------------------------------------------------------------

class THistoryCombo : public QComboBox {
    Q_OBJECT
public:
    explicit THistoryCombo(QWidget* parent = nullptr);
    ~THistoryCombo() override;
    int HistoryCount = 10;
    TPersistensType Persistens = TPersistensType::ptRegistry;
    std::string IniFileName() const { return iniFileName_; }
    std::string IniSectionName() const { return iniSectionName_; }
    void SetIniFileName(const std::string& name);
    void SetIniSectionName(const std::string& name);
    void AddTextToHistory();
    void LoadHistory();
    void SaveHistory();
    // After the form is built: the text becomes the first item when there is one.
    void Loaded();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    std::string iniFileName_;
    std::string iniSectionName_;
};

// ---- folder chooser ------------------------------------------------------------------------

// The nearest existing folder of a path (walking up), or the home folder.
std::string FindExistingDir(const std::string& path);

class TDirForm : public QDialog {
    Q_OBJECT
public:
    explicit TDirForm(QWidget* parent = nullptr);
    void SetFolder(const QString& folder);
    QString Folder() const;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* DeleteButton;
    QPushButton* CreateButton;
    QLineEdit* NameEdit;
    QTreeView* List;
    bool CreateMode() const { return createMode_; }
    void ToggleCreateMode();
    void OkClicked();
    void DeleteClicked();

private:
    QFileSystemModel* model_;
    bool createMode_ = false;
};

class TDirDlg : public TOxBaseComponent {
    Q_OBJECT
public:
    explicit TDirDlg(QObject* owner = nullptr)
        : TOxBaseComponent(owner) {}
    std::string DirStr;
    bool ShowDeleteBtn = true;
    bool ShowCreateBtn = true;
    int HelpContext = 91600;
    bool Execute();
    // Called with the form before it is shown (tests drive it from here).
    std::function<void(TDirForm*)> OnShowForm;
};

// ---- tree ------------------------------------------------------------------------------------

// A tree whose every change of the current node, by the mouse, the keys or
// code, first asks OnChanging (which may refuse it) and then tells OnChange.
// The highlighted node is always the current one: a refused click or key
// leaves both where they were. It is at least as wide as its widest caption
// needs at its depth (folded nodes included), so a panel beside it never
// cuts one.
class TTreeView : public QTreeWidget {
    Q_OBJECT
public:
    explicit TTreeView(QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    std::function<void(TTreeView*, QTreeWidgetItem* node, bool& allowChange)> OnChanging;
    std::function<void(TTreeView*, QTreeWidgetItem* node)> OnChange;
    // A key pressed in the tree; a handler that sets `handled` keeps it from the tree.
    std::function<void(TTreeView*, int key, bool& handled)> OnKeyDown;
    // The tree's own selection path: asks OnChanging, selects, tells OnChange.
    void SelectWithEvents(QTreeWidgetItem* node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    friend class TTreeSelection;
    // True while OnChanging or OnChange of a change runs.
    bool changing_ = false;
};

// Mode 0: select with events; 1: ask OnChanging ourselves, select when allowed,
// then OnChange in any case; 2: select silently.
void SelectTreeNode(QTreeWidgetItem* node, TTreeView* tree, int mode);

// ---- checks and texts -----------------------------------------------------------------------

bool CheckRequiredFiles(const std::vector<std::string>& names, bool quiet);

// Shortens a path for display by replacing folders from the left by "...",
// until it fits the width.
QString MinimizePath(const QString& path, const QFontMetrics& metrics, int width);

} // namespace kursvang
