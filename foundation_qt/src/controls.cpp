/*
 * Provides the controls the forms are built from: number and text fields with a decimal comma,
 * buttons that end their dialog, a combo that remembers its entries, a folder chooser and a tree
 * whose handlers may refuse a move. Fields, lists and the tree measure their widest content, so
 * that layouts reserve room for it. Type codes are turned into digits, masks and lengths by setter
 * functions. In the tree, a change of node runs from the selection model through OnChanging, the
 * move and OnChange; the flag changing_, shared by tree and model, keeps a second change waiting
 * until the first has ended.
 */
#include "kursvang/foundation_qt/controls.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <functional>

namespace kursvang {

namespace fs = std::filesystem;

// ---- edit fields ---------------------------------------------------------------

TPBEdit::TPBEdit(QWidget* parent)
    : QLineEdit(parent) {
    // Reacts to typing only; text set by the program keeps its case. UpperCase is read at each
    // edit, so it can be switched at any time. The cursor is put back because setText() moves it
    // to the end.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (UpperCase && t != t.toUpper()) {
            int pos = cursorPosition();
            setText(t.toUpper());
            setCursorPosition(pos);
        }
    });
}

int LineEditWidthFor(const QLineEdit& edit, const QString& text) {
    // The style lays out a trial field 200 wide, and what it does not leave for the contents is
    // the frame's share. If 194 are left, the insets are 6 plus the text margins plus 5.
    QStyleOptionFrame opt;
    opt.initFrom(&edit);
    opt.rect = QRect(0, 0, 200, 20);
    opt.lineWidth =
        edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &edit) : 0;
    opt.midLineWidth = 0;
    opt.state |= QStyle::State_Sunken;
    // The frame, the text margins, two pixels at either side and the cursor.
    const int insets = 200 - edit.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &edit).width() +
                       edit.textMargins().left() + edit.textMargins().right() + 2 + 2 + 1;
    return edit.fontMetrics().boundingRect(QRect(0, 0, 4000, 100), Qt::AlignLeft, text).width() + insets;
}

// Only raises the minimum width, so a list that gets shorter entries later does not narrow its
// box. With 170 of the trial 200 left for text the insets are 32, and a widest entry of 90 gives
// 122.
void FitComboToItems(QComboBox& combo) {
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    opt.rect = QRect(0, 0, 200, 20);
    opt.editable = combo.isEditable();
    opt.frame = combo.hasFrame();
    opt.subControls = QStyle::SC_All;
    // The style's frame and arrow, and a pixel at either side of the text.
    const int insets = 200 -
                       combo.style()
                           ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, &combo)
                           .width() +
                       2;
    int widest = 0;
    for (int i = 0; i < combo.count(); ++i) {
        int width = combo.fontMetrics()
                        .boundingRect(QRect(0, 0, 4000, 100), Qt::AlignLeft, combo.itemText(i))
                        .width();
        // An entry's icon takes its width and 4 pixels of space from the same line.
        if (!combo.itemIcon(i).isNull())
            width += combo.iconSize().width() + 4;
        widest = std::max(widest, width);
    }
    if (widest + insets > combo.minimumWidth())
        combo.setMinimumWidth(widest + insets);
}

void FitLineEditTo(QLineEdit& edit, const QString& widest) {
    // Set outright, unlike the combo's width: a narrower text also lowers the minimum.
    edit.setMinimumWidth(LineEditWidthFor(edit, widest));
}

QString WidestIsin() {
    return QStringLiteral("MM0000000000");
}

QString WidestName(int length) {
    // Names mix capitals, small letters and spaces: a run of small letters
    // is about as wide as a long name.
    return QString(length, QLatin1Char('n'));
}

TPBNumEdit::TPBNumEdit(QWidget* parent)
    : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetDigits(digits_, decimals_);
}

// Signed is read here, when the pattern is built, so a change to it takes effect only after
// another call. Six digits and two decimals, unsigned, give ^[0-9.]{0,8}(,[0-9]{0,2})?$: the 8
// leaves room for two thousand separators, and digits and dots are counted together.
void TPBNumEdit::SetDigits(int digits, int decimals) {
    digits_ = digits;
    decimals_ = decimals;
    QString sign = Signed ? QStringLiteral("-?") : QString();
    QString frac = decimals > 0 ? QStringLiteral("(,[0-9]{0,%1})?").arg(decimals) : QString();
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^%1[0-9.]{0,%2}%3$").arg(sign).arg(digits + digits / 3).arg(frac)),
        this));
}

QSize TPBNumEdit::minimumSizeHint() const {
    QString largest = QString(digits_, QLatin1Char('9'));
    // Inserts from the right, so the places still to come do not shift. Seven digits and two
    // decimals with sign and separators are measured as -9.999.999,99.
    if (ThousandSep)
        for (qsizetype at = largest.size() - 3; at > 0; at -= 3)
            largest.insert(at, QLatin1Char('.'));
    if (decimals_ > 0)
        largest += QLatin1Char(',') + QString(decimals_, QLatin1Char('9'));
    if (Signed)
        largest.prepend(QLatin1Char('-'));
    QSize hint = QLineEdit::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), LineEditWidthFor(*this, largest)));
    return hint;
}

double TPBNumEdit::Value() const {
    QString t = text();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return t.trimmed().isEmpty() ? 0.0 : t.toDouble();
}

void TPBNumEdit::SetValue(double value) {
    setText(QString::fromStdString(FormatReal(0, decimals_, ThousandSep, value)));
}

void TPBNumEdit::focusOutEvent(QFocusEvent* e) {
    // A window that only lost the activation (a message, a menu) keeps the
    // text being typed; leaving the field shows it in the field's picture.
    const bool left = e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
    if (left && !isReadOnly()) {
        const QString typed = text().trimmed();
        QString number = typed;
        number.remove(QLatin1Char('.'));
        number.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double value = number.toDouble(&ok);
        // An empty field or an unfinished entry such as "-" stays as typed instead of turning into
        // a zero.
        if (ok && !typed.isEmpty()) {
            const QString shown = QString::fromStdString(FormatReal(0, decimals_, ThousandSep, value));
            if (shown != text())
                setText(shown);
        }
    }
    // Comes last because QLineEdit emits editingFinished here; its handlers then find the
    // reformatted text.
    QLineEdit::focusOutEvent(e);
}

TOvcPictureFieldEx::TOvcPictureFieldEx(QWidget* parent)
    : QLineEdit(parent) {}

void TOvcPictureFieldEx::SetDecimalPlacesFixed(bool on) {
    decimalPlacesFixed_ = on;
    // Thousand separators are drawn only with fixed decimals, so they go when those go.
    if (!on)
        drawThousandSep_ = false;
    update();
}

void TOvcPictureFieldEx::SetDrawThousandSep(bool on) {
    // Ignored, on or off, while the decimals are not fixed; SetDecimalPlacesFixed(true) must be
    // called first.
    if (decimalPlacesFixed_)
        drawThousandSep_ = on;
    update();
}

// Formats for display and leaves text() as it was typed. With the focus, without fixed decimals or
// when the text is no number, the typed text itself is returned. "1234,5" is read as 1234.5 and
// formatted with DecimalPlaces decimals.
QString TOvcPictureFieldEx::PaintedText() const {
    if (hasFocus_ || !decimalPlacesFixed_)
        return text();
    QString t = text().trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok)
        return text();
    return QString::fromStdString(FormatReal(0, DecimalPlaces, drawThousandSep_, v));
}

void TOvcPictureFieldEx::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    hasFocus_ = true;
    update();
}

void TOvcPictureFieldEx::focusOutEvent(QFocusEvent* e) {
    // Cleared before the base class, which emits editingFinished: a handler that asks for
    // PaintedText() gets the formatted number.
    hasFocus_ = false;
    update();
    QLineEdit::focusOutEvent(e);
}

void TOvcPictureFieldEx::paintEvent(QPaintEvent* e) {
    // QLineEdit can only paint text(), so the own painting below is needed just when the formatted
    // text differs from it.
    if (hasFocus_ || !decimalPlacesFixed_ || PaintedText() == text()) {
        QLineEdit::paintEvent(e);
        return;
    }
    QPainter p(this);
    // An enabled field takes the active colours even in a window that is not active.
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    p.fillRect(rect(), palette().color(group, QPalette::Base));
    p.setPen(palette().color(group, QPalette::Text));
    p.setFont(font());
    QRect r = rect().adjusted(1, 1, RightAlign ? -3 : 0, 0);
    p.drawText(r, (RightAlign ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop, PaintedText());
}

void SetPictureFieldType(TOvcPictureFieldEx* field, int code) {
    PictureFieldType t = PictureFieldTypeOf(code);
    if (t.mask.empty())
        return; // unknown codes keep the field's mask
    using DT = PictureFieldType::DataType;
    field->Type = t.dataType == DT::Double        ? TOvcPictureFieldEx::DataType::Double
                  : t.dataType == DT::Integer     ? TOvcPictureFieldEx::DataType::Integer
                  : t.dataType == DT::LongInteger ? TOvcPictureFieldEx::DataType::LongInteger
                                                  : TOvcPictureFieldEx::DataType::String;
    field->PictureMask = QString::fromStdString(t.mask);
    field->DecimalPlaces = t.decimalPlaces;
    // Each new type starts without fixed decimals and thereby without thousand separators; a
    // caller who wants them turns them on after this call.
    field->SetDecimalPlacesFixed(false);
    field->RightAlign = t.rightAlign;
    field->setAlignment((t.rightAlign ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    field->setMaxLength(t.maxLength);
}

void SetPBEditType(TPBEdit* edit, int code) {
    // Stays in force only for codes without a length; the others are turned to the left below.
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    PBEditType t = PBEditTypeOf(code);
    if (t.maxLength == 0)
        return;
    edit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    edit->UpperCase = t.upperCase;
    edit->setMaxLength(t.maxLength);
}

void SetPBNumEditType(TPBNumEdit* edit, int code) {
    edit->ThousandSep = true;
    edit->Signed = false;
    PBNumEditType t = PBNumEditTypeOf(code);
    if (!t.known) {
        // An unknown code keeps the digits but rebuilds the validator, which must follow the
        // Signed just set to false.
        edit->SetDigits(edit->Digits(), edit->Decimals());
        return;
    }
    // Must precede SetDigits(), which builds the sign into its pattern.
    edit->Signed = t.isSigned;
    edit->SetDigits(t.digits, t.decimals);
    // The minus sign takes a character of its own, so a signed field gets one more.
    edit->setMaxLength(t.maxLength + (t.isSigned ? 1 : 0));
}

// ---- buttons -----------------------------------------------------------------------

namespace {
std::atomic<bool> glyphsHidden{false};
}

// Affects later SetGlyph() calls; an icon already set stays on its button.
void HideButtonGlyphs() {
    glyphsHidden.store(true);
}
bool ButtonGlyphsHidden() {
    return glyphsHidden.load();
}

TQwBtn::TQwBtn(QWidget* parent)
    : QPushButton(parent) {
    SetBounds(0, 0, 75, 25);
}

// The size passed in counts only on a scaled form with a DPI factor above 1. Otherwise
// SetBounds(10, 5, 90, 30) gives a button of 75 x 25 at 10, 5. The size is fixed, so a layout does
// not stretch it.
void TQwBtn::SetBounds(int left, int top, int width, int height) {
    if (DpiFactor() <= 1.0 || !FormScaled) {
        width = 75;
        height = 25;
    }
    setGeometry(left, top, width, height);
    setFixedSize(width, height);
}

TQwBmpBtn::TQwBmpBtn(QWidget* parent, TBitBtnKind kind)
    : TQwBtn(parent) {
    SetKind(kind);
    // Connected in the constructor, so it runs before click handlers a form connects later. The
    // kind is read at the click, which lets SetKind() change it without a new connection.
    connect(this, &QPushButton::clicked, this, [this] {
        QWidget* form = window();
        switch (kind_) {
        case TBitBtnKind::bkClose:
            // Goes through the window's close event, which may refuse.
            form->close();
            break;
        case TBitBtnKind::bkHelp:
            ShowHelpFor(this);
            break;
        case TBitBtnKind::bkOK:
        case TBitBtnKind::bkCancel:
            if (auto* dlg = qobject_cast<QDialog*>(form))
                dlg->done(ModalResult);
            break;
        case TBitBtnKind::bkCustom:
            // With a ModalResult of 0 the button closes nothing and only sends its click.
            if (ModalResult != 0)
                if (auto* dlg = qobject_cast<QDialog*>(form))
                    dlg->done(ModalResult);
            break;
        }
    });
}

// Sets what belongs to the kind and leaves the rest: a bkOK button changed to bkCustom keeps its
// caption and mrOk, so it still ends the dialog.
void TQwBmpBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    switch (kind) {
    case TBitBtnKind::bkOK:
        setText(QStringLiteral("OK"));
        ModalResult = mrOk;
        setDefault(true);
        break;
    case TBitBtnKind::bkCancel:
        setText(QStringLiteral("Annuller"));
        ModalResult = mrCancel;
        break;
    case TBitBtnKind::bkHelp:
        setText(QStringLiteral("&Hjælp"));
        break;
    case TBitBtnKind::bkClose:
        setText(QStringLiteral("&Luk"));
        break;
    case TBitBtnKind::bkCustom:
        break;
    }
}

void TQwBmpBtn::SetGlyph(const QIcon& normal, const QIcon&) {
    if (!ButtonGlyphsHidden())
        setIcon(normal);
}

// ---- scroll box ------------------------------------------------------------------------

TScrlBx::TScrlBx(QWidget* parent)
    : QScrollArea(parent) {
    connectBar(verticalScrollBar(), true);
    connectBar(horizontalScrollBar(), false);
}

// A step, page or jump is reported under its own code and then, unless the slider is held, as 8. A
// move of the slider gives 5 alone; letting go sends 4 and then 8.
void TScrlBx::connectBar(QScrollBar* bar, bool vertical) {
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, bar, vertical](int action) {
        switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            report(bar, vertical, 0);
            break;
        case QAbstractSlider::SliderSingleStepAdd:
            report(bar, vertical, 1);
            break;
        case QAbstractSlider::SliderPageStepSub:
            report(bar, vertical, 2);
            break;
        case QAbstractSlider::SliderPageStepAdd:
            report(bar, vertical, 3);
            break;
        case QAbstractSlider::SliderMove:
            report(bar, vertical, 5);
            return;
        case QAbstractSlider::SliderToMinimum:
            report(bar, vertical, 6);
            break;
        case QAbstractSlider::SliderToMaximum:
            report(bar, vertical, 7);
            break;
        default:
            return;
        }
        if (!bar->isSliderDown())
            report(bar, vertical, 8);
    });
    connect(bar, &QAbstractSlider::sliderReleased, this, [this, bar, vertical] {
        report(bar, vertical, 4);
        report(bar, vertical, 8);
    });
}

void TScrlBx::report(QScrollBar* bar, bool vertical, int code) {
    if (!OnScrlBxScroll)
        return;
    // When actionTriggered arrives, Qt has moved the slider position but not yet the value, so the
    // handler sees where the bar is about to go.
    TScrollMessage msg{code, bar->sliderPosition()};
    OnScrlBxScroll(this, vertical, msg);
    // A position the handler changed is taken back only for codes 4 and 5; for the others it has
    // no effect.
    if (msg.Pos != bar->sliderPosition() && (msg.ScrollCode == 4 || msg.ScrollCode == 5))
        bar->setSliderPosition(msg.Pos);
}

// ---- history combo ------------------------------------------------------------------------

THistoryCombo::THistoryCombo(QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    // Qt would otherwise add entries on Return by itself; AddTextToHistory() does it, with its
    // check for duplicates.
    setInsertPolicy(QComboBox::NoInsert);
}

THistoryCombo::~THistoryCombo() {
    try {
        SaveHistory();
    } catch (...) {
    }
}

void THistoryCombo::SetIniFileName(const std::string& name) {
    if (name == iniFileName_)
        return;
    iniFileName_ = name;
    // The file and section names may be set in either order: whichever completes the pair loads
    // the history. For the registry the section alone is enough.
    if (!iniSectionName_.empty())
        LoadHistory();
}

void THistoryCombo::SetIniSectionName(const std::string& name) {
    if (name == iniSectionName_)
        return;
    iniSectionName_ = name;
    if (!iniFileName_.empty() || Persistens == TPersistensType::ptRegistry)
        LoadHistory();
}

void THistoryCombo::AddTextToHistory() {
    QString t = currentText().trimmed();
    if (t.isEmpty())
        return;
    // A text already in the list, in whatever case, is not added again and keeps its place.
    for (int i = 0; i < count(); ++i)
        if (itemText(i).compare(t, Qt::CaseInsensitive) == 0)
            return;
    // Inserting and removing the choice may change the edit, so the text is kept and put back
    // untrimmed.
    QString shown = currentText();
    insertItem(0, t);
    setCurrentIndex(-1);
    setEditText(shown);
}

namespace {
// The window's object name is part of the key, so the same section has a separate history in each
// named form. The combo must therefore sit in its named window before the first load, or loading
// and saving use different keys.
std::string historyKey(const QWidget* combo, const std::string& section) {
    return GetSettingsKey(1, "", combo->window()->objectName().toStdString() + "\\" + section);
}
} // namespace

void THistoryCombo::LoadHistory() {
    clear();
    if (iniSectionName_.empty())
        return;
    // Entries are numbered from 1. An empty value is skipped rather than ending the loop, so gaps
    // close up in the list.
    for (int i = 1; i <= HistoryCount; ++i) {
        std::string name = std::to_string(i);
        std::string v = Persistens == TPersistensType::ptRegistry
                            ? ReadStrFromRegDB(0, historyKey(this, iniSectionName_), name, "")
                            : IniReadString(iniFileName_, iniSectionName_, name, "");
        if (!v.empty())
            addItem(QString::fromStdString(v));
    }
}

void THistoryCombo::SaveHistory() {
    if (iniSectionName_.empty())
        return;
    for (int i = 0; i < count(); ++i) {
        // The top item, index 0, is written as "1". Entries beyond HistoryCount are written too
        // but not read back.
        std::string name = std::to_string(i + 1);
        std::string v = itemText(i).toStdString();
        if (Persistens == TPersistensType::ptRegistry)
            WriteStrToRegDB(0, historyKey(this, iniSectionName_), name, v);
        else
            IniWriteString(iniFileName_, iniSectionName_, name, v);
    }
}

void THistoryCombo::Loaded() {
    if (count() > 0)
        setEditText(itemText(0));
}

void THistoryCombo::focusOutEvent(QFocusEvent* e) {
    AddTextToHistory();
    QComboBox::focusOutEvent(e);
}

// ---- folder chooser -------------------------------------------------------------------------

std::string FindExistingDir(const std::string& path) {
    // Climbs to the nearest folder that exists: for /home/a/b/c without b it returns /home/a. An
    // empty path starts in the home folder, which is also the answer when nothing on the way up
    // exists.
    std::error_code ec;
    fs::path p = fs::absolute(path.empty() ? fs::path(QDir::homePath().toStdString()) : fs::path(path), ec);
    while (!p.empty() && !fs::is_directory(p, ec)) {
        // The root is its own parent; without this stop the climb would not end.
        if (p == p.parent_path())
            break;
        p = p.parent_path();
    }
    if (p.empty() || !fs::is_directory(p, ec))
        return QDir::homePath().toStdString();
    return p.string();
}

TDirForm::TDirForm(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("DirForm"));
    setWindowTitle(QStringLiteral("Vælg bibliotek"));
    resize(344, 190);
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QStringLiteral("/"));
    List = new QTreeView(this);
    List->setModel(model_);
    // Leaves only the first column, the names; QFileSystemModel's others hold details a choice of
    // folder does not need.
    for (int c = 1; c < model_->columnCount(); ++c)
        List->hideColumn(c);
    List->header()->hide();
    NameEdit = new QLineEdit(this);
    NameEdit->setMaxLength(12);
    NameEdit->hide();
    OkButton = new QPushButton(QStringLiteral("OK"), this);
    OkButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Annuller"), this);
    DeleteButton = new QPushButton(QStringLiteral("&Slet"), this);
    CreateButton = new QPushButton(QStringLiteral("&Opret"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {OkButton, CancelButton, DeleteButton, CreateButton})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* left = new QVBoxLayout;
    left->addWidget(List);
    left->addWidget(NameEdit);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(buttons);
    connect(OkButton, &QPushButton::clicked, this, &TDirForm::OkClicked);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(CreateButton, &QPushButton::clicked, this, &TDirForm::ToggleCreateMode);
    connect(DeleteButton, &QPushButton::clicked, this, &TDirForm::DeleteClicked);
}

void TDirForm::SetFolder(const QString& folder) {
    QModelIndex index = model_->index(folder);
    List->setCurrentIndex(index);
    List->scrollTo(index);
}

QString TDirForm::Folder() const {
    return model_->filePath(List->currentIndex());
}

// The list is disabled while a name is typed, so the chosen folder stays the one the new folder is
// made in. The same button leads back.
void TDirForm::ToggleCreateMode() {
    createMode_ = !createMode_;
    CreateButton->setText(createMode_ ? QStringLiteral("&Oversigt") : QStringLiteral("&Opret"));
    List->setEnabled(!createMode_);
    DeleteButton->setEnabled(!createMode_);
    NameEdit->setVisible(createMode_);
    if (createMode_)
        NameEdit->setFocus();
}

void TDirForm::OkClicked() {
    if (!createMode_) {
        accept();
        return;
    }
    QString path = Folder() + QLatin1Char('/') + NameEdit->text();
    std::error_code ec;
    // A blank name would yield the chosen folder itself. An existing path is refused as well,
    // since nothing would be created.
    if (NameEdit->text().trimmed().isEmpty() || fs::exists(path.toStdString(), ec) ||
        !fs::create_directories(path.toStdString(), ec)) {
        ShowMessage(("Kan ikke oprette bibliotek:\n\r    " + path).toStdString(), MsgDlgType::Warning, mbOK);
        NameEdit->setFocus();
        return;
    }
    // Selects the new folder, so Folder() gives its path to Execute() after the dialog has closed.
    SetFolder(path);
    createMode_ = false;
    accept();
}

void TDirForm::DeleteClicked() {
    QString folder = Folder();
    if (ShowMessage(("Slet bibliotek:\r\n\r\n" + folder).toStdString(), MsgDlgType::Confirmation,
                    mbOKCancel) != mrOk)
        return;
    QString parent = QFileInfo(folder).absolutePath();
    // The selection moves to the parent before the removal, so it does not rest on a folder that
    // is about to vanish. If the removal fails it is put back.
    SetFolder(parent);
    std::error_code ec;
    // Removes an empty folder only; one with contents gives an error and the message.
    if (!fs::remove(folder.toStdString(), ec)) {
        ShowMessage(("Kan ikke slette bibliotek:\r\n\r\n" + folder).toStdString(), MsgDlgType::Warning, mbOK);
        SetFolder(folder);
    }
}

bool TDirDlg::Execute() {
    TDirForm form;
    std::string start = FindExistingDir(TrimBoth(DirStr));
    form.SetFolder(QString::fromStdString(start));
    form.DeleteButton->setVisible(ShowDeleteBtn);
    form.CreateButton->setVisible(ShowCreateBtn);
    SetHelpContext(&form, HelpContext);
    // Called last before the dialog opens, so the handler can override the start folder and the
    // buttons set above.
    if (OnShowForm)
        OnShowForm(&form);
    bool ok = form.exec() == QDialog::Accepted;
    // After a cancel, DirStr keeps what it held.
    if (ok)
        DirStr = form.Folder().toStdString();
    return ok;
}

// ---- tree -------------------------------------------------------------------------------------

// The selection model of a TTreeView: every change of the current node runs
// through the tree's handlers, and the selection follows the current node.
class TTreeSelection : public QItemSelectionModel {
public:
    TTreeSelection(TTreeView* tree)
        : QItemSelectionModel(tree->model(), tree)
        , tree_(tree) {}

    void setCurrentIndex(const QModelIndex& index, SelectionFlags command) override {
        const bool handlers = tree_->OnChanging || tree_->OnChange;
        // Without handlers, for no node or for the node already current there is nothing to ask,
        // and Qt's own handling is used.
        if (!handlers || !index.isValid() || index == currentIndex()) {
            QItemSelectionModel::setCurrentIndex(index, command);
            return;
        }
        // A click while the handlers of another change still run (a long
        // panel build lets events through) waits for that change to end.
        if (tree_->changing_) {
            // Holds one click: a later one replaces it, so after a slow change the tree goes to
            // the last node clicked.
            waiting_ = index;
            waitingCommand_ = command;
            return;
        }
        if (!change(index, command) || !waiting_.isValid())
            return;
        const QPersistentModelIndex next = waiting_;
        waiting_ = QPersistentModelIndex();
        // Runs from the event loop, once the present call has returned to its caller. If the node
        // is deleted before then, its persistent index is invalid and the click is dropped.
        QTimer::singleShot(0, this, [this, next, command = waitingCommand_] {
            if (next.isValid())
                setCurrentIndex(next, command);
        });
    }

    void select(const QItemSelection& selection, SelectionFlags command) override {
        // What a refused click would highlight stays with the current node.
        const QModelIndex current = currentIndex();
        // The view selects a clicked node in a separate step, even when its move was refused or
        // put off. With A current and a click on B refused, the selection asked for lacks A, so A
        // is selected again.
        if ((command & Select) && current.isValid() && !selection.contains(current)) {
            QItemSelectionModel::select(QItemSelection(current, current), ClearAndSelect | Rows);
            return;
        }
        QItemSelectionModel::select(selection, command);
    }

private:
    // Asks, moves and tells; false when the change was refused.
    bool change(const QModelIndex& index, SelectionFlags command) {
        // A handler may rebuild the tree; a persistent index follows the node or turns invalid,
        // where a plain one would point to nothing.
        const QPersistentModelIndex target(index);
        QTreeWidgetItem* node = tree_->itemFromIndex(index);
        // Lowers the flag on each way out, also when a handler throws; otherwise later clicks
        // would wait for good.
        struct Busy {
            bool& flag;
            ~Busy() { flag = false; }
        } busy{tree_->changing_};
        tree_->changing_ = true;
        bool allow = true;
        if (tree_->OnChanging)
            tree_->OnChanging(tree_, node, allow);
        if (!allow || !target.isValid()) {
            // A refusal also forgets a click made meanwhile, so the tree stays where it is.
            waiting_ = QPersistentModelIndex();
            return false;
        }
        // Calls the base version by name; the own one would ask the handlers again.
        QItemSelectionModel::setCurrentIndex(target, command);
        if (tree_->OnChange)
            tree_->OnChange(tree_, node);
        return true;
    }

    TTreeView* tree_;
    QPersistentModelIndex waiting_;
    SelectionFlags waitingCommand_;
};

TTreeView::TTreeView(QWidget* parent)
    : QTreeWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    QItemSelectionModel* standard = selectionModel();
    setSelectionModel(new TTreeSelection(this));
    // Qt leaves the replaced selection model to the caller, so it is deleted here.
    delete standard;
    // Captions change as securities are added ("Aktie (3)").
    const auto refit = [this] { updateGeometry(); };
    connect(model(), &QAbstractItemModel::dataChanged, this, refit);
    connect(model(), &QAbstractItemModel::rowsInserted, this, refit);
}

// Measures the nodes at all depths, folded ones too, so opening a branch does not ask for more
// width. A node at depth 2, with an indentation of 20 and decorated roots, adds 60 to its own
// width.
QSize TTreeView::minimumSizeHint() const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    int widest = 0;
    const std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int depth) {
        const QModelIndex index = indexFromItem(item, 0);
        const int indent = indentation() * (depth + (rootIsDecorated() ? 1 : 0));
        widest = std::max(widest, indent + itemDelegateForIndex(index)->sizeHint(option, index).width());
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), depth + 1);
    };
    for (int i = 0; i < topLevelItemCount(); ++i)
        walk(topLevelItem(i), 0);
    QSize hint = QTreeWidget::minimumSizeHint();
    hint.setWidth(std::max(hint.width(), widest + 2 * frameWidth()));
    return hint;
}

void TTreeView::SelectWithEvents(QTreeWidgetItem* node) {
    // Reaches the tree's selection model, which runs the handlers; a node that is already current
    // passes without them.
    setCurrentItem(node);
}

void TTreeView::keyPressEvent(QKeyEvent* event) {
    bool handled = false;
    if (OnKeyDown)
        OnKeyDown(this, event->key(), handled);
    // A key the handler has taken does not reach the tree, so it neither moves the current node
    // nor folds a branch.
    if (handled)
        event->accept();
    else
        QTreeWidget::keyPressEvent(event);
}

void TTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeWidget::currentChanged(current, previous);
    // The tree widget's own signals were tied to the selection model it made.
    emit currentItemChanged(itemFromIndex(current), itemFromIndex(previous));
}

void TTreeView::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeWidget::selectionChanged(selected, deselected);
    emit itemSelectionChanged();
}

// Mode 0 lets the selection model run the handlers. Mode 1 asks and tells them from here, also
// when the node is already current. Any other mode moves to the node without a word to them.
void SelectTreeNode(QTreeWidgetItem* node, TTreeView* tree, int mode) {
    if (mode == 0) {
        tree->SelectWithEvents(node);
        return;
    }
    // The handlers are taken off during the move, so the selection model finds none and does not
    // call them a second time. They are put back before OnChange is called below.
    auto changing = std::move(tree->OnChanging);
    auto change = std::move(tree->OnChange);
    tree->OnChanging = nullptr;
    tree->OnChange = nullptr;
    if (mode == 1) {
        bool allow = true;
        if (changing)
            changing(tree, node, allow);
        if (allow)
            tree->setCurrentItem(node);
    } else {
        tree->setCurrentItem(node);
    }
    tree->OnChanging = std::move(changing);
    tree->OnChange = std::move(change);
    if (mode == 1 && tree->OnChange)
        tree->OnChange(tree, node);
}

// ---- checks and texts ----------------------------------------------------------------------

bool CheckRequiredFiles(const std::vector<std::string>& names, bool quiet) {
    // Collects the missing names first, so the user sees one message instead of one for each file.
    // A folder of that name does not count as the file; quiet drops the message but not the
    // result.
    std::string missing;
    std::error_code ec;
    for (const auto& n : names)
        if (!fs::is_regular_file(n, ec))
            missing += n + "\r";
    if (missing.empty())
        return true;
    if (!quiet)
        ShowMessage("Følgende nødvendige fil(er) kunne ikke findes: \r" + missing, MsgDlgType::Error, mbOK);
    return false;
}

QString MinimizePath(const QString& path, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(path) <= width)
        return path;
    // A path with a slash anywhere is split at slashes, otherwise at backslashes.
    const QChar sep = path.contains(QLatin1Char('/')) ? QLatin1Char('/') : QLatin1Char('\\');
    QStringList parts = path.split(sep);
    // The root ("", "C:") stays in front; folders after it give way from the left.
    QString root = parts.isEmpty() ? QString() : parts.takeFirst();
    // Drops one folder at a time until the rest fits: /a/b/c/file.txt is tried as
    // /.../b/c/file.txt, /.../c/file.txt and /.../file.txt.
    while (parts.size() > 1) {
        parts.removeFirst();
        QString candidate = root + sep + QStringLiteral("...") + sep + parts.join(sep);
        if (metrics.horizontalAdvance(candidate) <= width)
            return candidate;
    }
    // If even that is too wide, the name stands alone and loses its end.
    QString name = parts.isEmpty() ? path : parts.last();
    return metrics.elidedText(name, Qt::ElideRight, width);
}

} // namespace kursvang
