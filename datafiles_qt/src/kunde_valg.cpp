/*
 * Runs the customer list as a dialog: a grid of customers, sortable header buttons above it and a
 * menu of actions. The window holds no customer data of its own. A service owns the list and does
 * the work, and calls back here to refill the grid, ask the user or show status and progress. User
 * actions go through a guard that turns exceptions into a message. Setup must run before the
 * window is shown, because it picks archive or local mode and lays out the columns. Afterwards
 * GetValgtKunde gives the result code and the chosen file name.
 */
#include "kursvang/datafiles_qt/kunde_valg.h"

#include "kursvang/datafiles_qt/kunde_valg_dialogs.h"
#include "kursvang/datafiles_qt/kundeliste_printer.h"
#include "kursvang/datafiles_qt/progress_dlg.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace kursvang {
namespace {

// The window constructed last. The destructor clears it only if it still points at the window
// being destroyed, so an older window that goes away later does not wipe out a newer one.
TfKundeValg* g_current = nullptr;

constexpr int kRowHeight = 20;
// Added to each column's width when the header buttons are placed and the window is sized. Both
// sums in SetupColumns must use it alike, or the buttons drift away from the columns.
constexpr int kGridLine = 1;

std::string IniFile() {
    return WindowsDirSlash() + ExeIniFileName();
}

// fromStdString reads the bytes as UTF-8, so text from the service has to be UTF-8 for the Danish
// letters to come out right.
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

TfKundeValg* TfKundeValg::Current() {
    return g_current;
}

// Runs an action from a signal handler and reports a std::exception instead of letting it escape
// into Qt's event loop. EndBusy comes first, so that the message does not appear under a wait
// cursor. An exception of another type passes through. The template is defined in this source
// file, so only code here can instantiate it.
template <class F>
void TfKundeValg::Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        EndBusy();
        CenteredMessageDlg(Q(e.what()), MsgDlgType::Error, mbOK, this, 0);
    }
}

// The service receives a reference to this window before any widget exists, so its constructor
// must not call back. BuildForm has to come before the loop below, which uses the menu actions,
// and ReadSettings needs the service because it copies the sort order into it.
TfKundeValg::TfKundeValg(QWidget* owner, const KundelisteFolders& folders)
    : QDialog(owner)
    , service_(folders, *this) {
    setObjectName("fKundeValg");
    setWindowTitle("Kundeliste");
    BuildForm();
    ReadSettings();
    if (!service_.HasArkiv()) {
        for (QAction* a : {miStreg, miGotoArkiv, miArkiver, miGotoLokal, miHentTilLokal, miFrigiv}) {
            a->setVisible(false);
        }
    }
    g_current = this;
}

TfKundeValg::~TfKundeValg() {
    if (g_current == this) {
        g_current = nullptr;
    }
}

void TfKundeValg::BuildForm() {
    resize(791, 532);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(0);

    // The header has no layout: SetupColumns places its eight buttons by hand, so that each sits
    // over its grid column. Button 0 covers the mark column, which has no sort key, and is
    // therefore disabled.
    auto* header = new QWidget(this);
    header->setObjectName("pnHead");
    header->setFixedHeight(22);
    for (int i = 0; i < 8; ++i) {
        auto* b = new QToolButton(header);
        b->setObjectName(QString("bnHead%1").arg(i + 1));
        b->setProperty("tag", 101 + i);
        b->setAutoRaise(true);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setArrowType(Qt::NoArrow);
        // Sorting is for the mouse: the keys stay in the grid, where the first-letter search reads them.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QToolButton::clicked, this, [this, i] { Guarded([&] { HeaderClicked(i); }); });
        bnHead[static_cast<std::size_t>(i)] = b;
    }
    bnHead[0]->setEnabled(false);
    layout->addWidget(header);

    sgKundeListe = new QTableWidget(this);
    sgKundeListe->setObjectName("sgKundeListe");
    sgKundeListe->horizontalHeader()->hide();
    sgKundeListe->horizontalHeader()->setMinimumSectionSize(1);
    sgKundeListe->verticalHeader()->hide();
    sgKundeListe->verticalHeader()->setDefaultSectionSize(kRowHeight);
    sgKundeListe->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgKundeListe->setSelectionMode(QAbstractItemView::SingleSelection);
    sgKundeListe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list for the buttons; the arrow keys move in it.
    sgKundeListe->setTabKeyNavigation(false);
    sgKundeListe->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    sgKundeListe->setStyleSheet("QTableWidget { background: silver; }");
    sgKundeListe->installEventFilter(this);
    // A press in column 0 only toggles the mark. The double-click handler leaves that column out,
    // so marking quickly does not also choose the customer, and in archive mode a double-click
    // does nothing more.
    connect(sgKundeListe, &QTableWidget::cellPressed, this, [this](int row, int column) {
        if (column == 0) {
            ToggleMark(row);
        }
    });
    connect(sgKundeListe, &QTableWidget::cellDoubleClicked, this, [this](int, int column) {
        if (column != 0 && service_.Mode() == KundelisteMode::Lokal) {
            Guarded([&] { OkBtnClick(); });
        }
    });
    layout->addWidget(sgKundeListe, 1);

    auto* bottom = new QWidget(this);
    bottom->setObjectName("pnBottom");
    auto* row = new QHBoxLayout(bottom);
    OKBtn = new QPushButton("OK", bottom);
    OKBtn->setObjectName("OKBtn");
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton("Annuller", bottom);
    CancelBtn->setObjectName("CancelBtn");
    HelpBtn = new QPushButton("&Hjælp", bottom);
    HelpBtn->setObjectName("HelpBtn");
    MenuBtn = new QPushButton("&Menu", bottom);
    MenuBtn->setObjectName("MenuBtn");
    row->addWidget(OKBtn);
    row->addWidget(CancelBtn);
    row->addWidget(HelpBtn);
    row->addStretch(1);
    row->addWidget(MenuBtn);
    layout->addWidget(bottom);
    connect(OKBtn, &QPushButton::clicked, this, [this] { Guarded([&] { OkBtnClick(); }); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] {
        resultCode_ = -1;
        reject();
    });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(helpContext_); });

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");
    // Builds one menu item. A non-zero tag connects the item to HandleKunde with that tag, while
    // tag 0 leaves the connecting to the code further down. An action with a shortcut is also
    // added to the window itself, so that the key works while the popup menu is closed.
    auto add = [this](const char* name, const QString& caption, const QKeySequence& key, int tag) {
        QAction* a = PopupMenu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WindowShortcut);
            addAction(a);
        }
        if (tag != 0) {
            a->setProperty("tag", tag);
            connect(a, &QAction::triggered, this, [this, tag] { Guarded([&] { HandleKunde(tag); }); });
        }
        return a;
    };
    miSearch = add("miSearch", "&Søg ", QKeySequence("Ctrl+S"), 0);
    miSetup = add("miSetup", "Opsætning", {}, 0);
    miSetup->setVisible(false);
    miSetup->setEnabled(false);
    PopupMenu->addSeparator();
    miDelete = add("miDelete", "S&let kunde", QKeySequence("Ctrl+D"), kTagSlet);
    miAfmarker = add("miAfmarker", "&Afmarker alle kunder", {}, 0);
    miStreg = PopupMenu->addSeparator();
    miStreg->setObjectName("miStreg");
    miGotoArkiv = add("miGotoArkiv", "&Gå til arkiv", QKeySequence("Ctrl+A"), 0);
    miArkiver = add("miArkiver", "A&rkiver kunde", {}, kTagArkiver);
    miGotoLokal = add("miGotoLokal", "&Gå til lokalt dataområde", QKeySequence("Ctrl+L"), 0);
    miHentTilLokal = add("miHentTilLokal", "&Hent kunde til lokalt dataområde", {}, kTagHent);
    miFrigiv = add("miFrigiv", "&Frigiv uden tilbagelægning", {}, kTagFrigiv);
    PopupMenu->addSeparator();
    miOpdater = add("miOpdater", "&Opdater kundeliste", {}, 0);
    miGenopbyg = add("miGenopbyg", "G&enopbyg kundeliste", {}, 0);
    mPrintList = add("mPrintList", "&Udskriv kundeliste...", {}, 0);
    // Help contexts of the items and of the Menu button.
    const std::pair<QObject*, int> help[] = {
        {miSearch, 56400},  {miDelete, 52605},    {miAfmarker, 52606},     {miGotoArkiv, 52608},
        {miArkiver, 52609}, {miGotoLokal, 53201}, {miHentTilLokal, 53202}, {miFrigiv, 53203},
        {miOpdater, 52611}, {miGenopbyg, 52612},  {mPrintList, 52613},     {MenuBtn, 52610}};
    for (const auto& [object, context] : help)
        SetHelpContext(object, context);

    connect(miSearch, &QAction::triggered, this, [this] {
        TfSeek seek(this);
        seek.exec();
    });
    connect(miSetup, &QAction::triggered, this, [this] {
        const bool arkiv = service_.Mode() == KundelisteMode::Arkiv;
        TfKLCust dlg(arkiv ? kArkivMask : kLokalMask, this);
        if (dlg.exec() == QDialog::Accepted) {
            kinds_ = ColumnKinds(dlg.Mask(), arkiv ? kArkivColumns : kLokalColumns);
            SetupColumns();
            FillKundeGrid();
        }
    });
    // Marks exist only as text in column 0, so clearing the text is all it takes to unmark a
    // customer.
    connect(miAfmarker, &QAction::triggered, this, [this] {
        for (int r = 0; r < sgKundeListe->rowCount(); ++r) {
            if (auto* item = sgKundeListe->item(r, 0)) {
                item->setText("");
            }
        }
    });
    // The mode is not switched in place. The window closes with code 2 for the archive, or 1 for
    // the local list in the handler below, and whoever reads GetValgtKunde has to act on it.
    connect(miGotoArkiv, &QAction::triggered, this, [this] {
        resultCode_ = 2;
        reject();
    });
    connect(miGotoLokal, &QAction::triggered, this, [this] {
        resultCode_ = 1;
        reject();
    });
    connect(miOpdater, &QAction::triggered, this, [this] { Guarded([&] { LoadKundeListe(); }); });
    connect(miGenopbyg, &QAction::triggered, this, [this] {
        Guarded([&] {
            RebuildKundeListe();
            LoadKundeListe();
        });
    });
    connect(mPrintList, &QAction::triggered, this, [this] { Guarded([&] { PrintList(); }); });
    connect(MenuBtn, &QPushButton::clicked, this,
            [this] { PopupMenu->popup(QPoint(MenuBtn->mapToGlobal(QPoint(0, 0)).x(), 320)); });
    auto* altF10 = new QShortcut(QKeySequence("Alt+F10"), this);
    connect(altF10, &QShortcut::activated, this, [this] { PopupMenu->popup(mapToGlobal(QPoint(20, 20))); });
}

// Restores the saved sort order. Header buttons carry tags 101 to 108, and a stored value outside
// that range, such as 0 or 109, falls back to 102. The order is kept twice, in sort_ for the
// arrows and in the service for sorting, and the two must be set together here and in SetButtons.
void TfKundeValg::ReadSettings() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const std::string title = ApplicationTitle();
    lbNrList_ = ReadBoolSetting(0, title, 1, "DefaultSetting", "LbNrList", IniFile(), "DefaultSetting",
                                "LbNrList", false, true);
    int tag =
        ReadIntSetting(0, title, 1, "Kundeliste", "SortKey", IniFile(), "KundeListe", "Valgt", false, 102);
    if (tag < 101 || tag > 108) {
        tag = 102;
    }
    const bool desc = ReadBoolSetting(0, title, 1, "Kundeliste", "SortDesc", IniFile(), "KundeListe",
                                      "Sortering", false, false);
    sort_.kind = SortKindOfTag(tag);
    sort_.descending = desc;
    service_.sortKind = sort_.kind;
    service_.sortDescending = desc;
    QApplication::restoreOverrideCursor();
}

void TfKundeValg::WriteSettings() {
    const std::string title = ApplicationTitle();
    bool warned = false;
    bool ok = true;
    WriteBoolSetting(true, 0, title, 1, "Kundeliste", "SortDesc", false, IniFile(), "KundeListe", "Sortering",
                     sort_.descending, warned, ok);
    WriteIntSetting(true, 0, title, 1, "Kundeliste", "SortKey", false, IniFile(), "KundeListe", "Valgt",
                    TagOfSortKind(sort_.kind), warned, ok);
}

// QDialog's accept and reject both end here, so the sort order is saved however the dialog is
// closed. A failed save is shown but does not stop the closing, and EndBusy keeps a wait cursor
// from outliving the window.
void TfKundeValg::done(int result) {
    try {
        WriteSettings();
    } catch (const std::exception& e) {
        CenteredMessageDlg(Q(e.what()), MsgDlgType::Error, mbOK, this, 0);
    }
    EndBusy();
    QDialog::done(result);
}

// Mode 2 is the archive and any other value the local list. The archive items stay hidden in both
// modes when the service has no archive. Columns are laid out before the service is set up, so the
// grid is ready if the service reports a list. At that point the service does not know the new
// mode yet, which is why the window title is set first: SetupColumns also recognises the archive
// by it.
void TfKundeValg::Setup(int mode, int indkomstAar, const std::string& aarCiffer) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool arkiv = mode == 2;
    if (arkiv) {
        setWindowTitle("A R K I V Kundeliste");
        OKBtn->setText("&Luk");
        CancelBtn->hide();
        helpContext_ = 53211;
        miArkiver->setVisible(false);
        miGotoArkiv->setVisible(false);
        miGotoLokal->setVisible(service_.HasArkiv());
        miHentTilLokal->setVisible(service_.HasArkiv());
        miFrigiv->setVisible(service_.HasArkiv());
    } else {
        setWindowTitle("Kundeliste");
        OKBtn->setText("OK");
        CancelBtn->show();
        helpContext_ = 52600;
        miGotoLokal->setVisible(false);
        miHentTilLokal->setVisible(false);
        miFrigiv->setVisible(false);
        miArkiver->setVisible(service_.HasArkiv());
        miGotoArkiv->setVisible(service_.HasArkiv());
    }
    SetHelpContext(this, helpContext_);
    // Checked only here, so a printer installed later enables the item at the next Setup.
    mPrintList->setEnabled(CurrentKundelistePrinter() != nullptr);
    resultCode_ = 0;
    kinds_ = ColumnKinds(arkiv ? kArkivMask : kLokalMask, arkiv ? kArkivColumns : kLokalColumns);
    SetupColumns();
    QApplication::restoreOverrideCursor();
    service_.Setup(arkiv ? KundelisteMode::Arkiv : KundelisteMode::Lokal, indkomstAar, aarCiffer);
}

void TfKundeValg::SetupColumns() {
    const bool arkiv = service_.Mode() == KundelisteMode::Arkiv || windowTitle().startsWith("A R K I V");
    const int columns = static_cast<int>(kinds_.size()) + 1;
    sgKundeListe->setColumnCount(columns);
    // The widths suit the classic 8-point dialog font; a larger font widens
    // every column alike, so that a date and the time of a fetch still fit.
    const QFontMetrics metrics(sgKundeListe->font());
    // The scale is the larger of the two text ratios, but at least 1, so columns never shrink. If
    // the date measures 89 pixels, (89 + 10) / 66 gives 1.5, and a time text of 125 gives (125 +
    // 10) / 90, also 1.5. A column of 21 then becomes 31.5, which the added 0.5 rounds to 32.
    const double scale = std::max({1.0, (metrics.horizontalAdvance("00-00-0000") + 10) / 66.0,
                                   (metrics.horizontalAdvance("00-00-0000 00:00") + 10) / 90.0});
    auto scaled = [scale](int w) { return static_cast<int>(w * scale + 0.5); };
    int width = 0;
    int x = sgKundeListe->frameWidth();
    for (int c = 0; c < columns; ++c) {
        const int w = scaled(ColumnWidth(c, arkiv));
        sgKundeListe->setColumnWidth(c, w);
        width += kGridLine + w;
    }
    resize(width + 25 + 2 * sgKundeListe->frameWidth() + 8, height());
    // Button i belongs to grid column i, and its kind is kinds_[i - 1] because column 0 holds the
    // marks. Buttons beyond the last column are hidden. The sorted button is remembered so that
    // SetButtons can take its arrow away later.
    for (int i = 0; i < 8; ++i) {
        QToolButton* b = bnHead[static_cast<std::size_t>(i)];
        if (i >= columns) {
            b->hide();
            continue;
        }
        const int w = scaled(ColumnWidth(i, arkiv)) + kGridLine;
        b->setGeometry(x, 0, w, 22);
        x += w;
        b->setText(i == 0 ? QString() : Q(ColumnCaption(kinds_[static_cast<std::size_t>(i - 1)])).trimmed());
        b->show();
        const bool sorted = i > 0 && kinds_[static_cast<std::size_t>(i - 1)] == sort_.kind;
        b->setArrowType(sorted ? (sort_.descending ? Qt::UpArrow : Qt::DownArrow) : Qt::NoArrow);
        if (sorted) {
            sortButton_ = b;
        }
    }
}

// Moves the sort arrow to the clicked button. Click updates the key and direction in sort_, and
// both are then copied to the service, since SortList is called without arguments. This only
// records the order: HeaderClicked sorts and refills afterwards.
void TfKundeValg::SetButtons(QToolButton* button) {
    if (sortButton_ != nullptr) {
        sortButton_->setArrowType(Qt::NoArrow);
    }
    const int column = static_cast<int>(std::find(bnHead.begin(), bnHead.end(), button) - bnHead.begin());
    if (column < 1 || column > static_cast<int>(kinds_.size())) {
        return;
    }
    sort_.Click(kinds_[static_cast<std::size_t>(column - 1)]);
    button->setArrowType(sort_.descending ? Qt::UpArrow : Qt::DownArrow);
    sortButton_ = button;
    service_.sortKind = sort_.kind;
    service_.sortDescending = sort_.descending;
}

void TfKundeValg::HeaderClicked(int column) {
    if (column < 1 || column > static_cast<int>(kinds_.size())) {
        return;
    }
    // The customer chosen stays chosen wherever the new order puts it.
    const TPrvdKundeBlockObj* chosen = service_.List().EntryAt(sgKundeListe->currentRow());
    SetButtons(bnHead[static_cast<std::size_t>(column)]);
    service_.SortList();
    FillKundeGrid();
    const std::int32_t row = chosen ? service_.List().IndexOf(chosen) : -1;
    if (row >= 0) {
        // Column 1 is the lowest allowed, which keeps the current cell off the mark column and
        // also covers a current column of -1.
        sgKundeListe->setCurrentCell(row, std::max(sgKundeListe->currentColumn(), 1));
        sgKundeListe->scrollToItem(sgKundeListe->currentItem());
    }
}

// Grid row r always shows list entry r. Other methods use the current row directly as a list
// index, so the grid must be refilled whenever the list changes order or content. Column 0 gets
// fresh empty items, so a refill also removes all marks.
void TfKundeValg::FillKundeGrid() {
    const TPrvdKundeListObj& list = service_.List();
    filling_ = true;
    // The grid is emptied before it is filled again: an item replaced in
    // place looks itself up among all the grid's items as it goes, which
    // makes a refill of a long list take the square of its length. The
    // current cell stays where it was (on the last row when fewer are left).
    const int row = sgKundeListe->currentRow();
    const int column = sgKundeListe->currentColumn();
    sgKundeListe->setRowCount(0);
    sgKundeListe->setRowCount(list.Count());
    for (int r = 0; r < list.Count(); ++r) {
        const TPrvdKundeBlockObj* e = list.EntryAt(r);
        sgKundeListe->setItem(r, 0, new QTableWidgetItem(QString()));
        for (std::size_t k = 0; k < kinds_.size(); ++k) {
            sgKundeListe->setItem(
                r, static_cast<int>(k) + 1,
                new QTableWidgetItem(e != nullptr ? Q(CellText(*e, kinds_[k])) : QString()));
        }
    }
    // If row 11 was current and 5 entries are left, row 4 becomes current. A grid that had no
    // current row starts at the first customer, in the column after the marks.
    if (list.Count() > 0) {
        if (row >= 0) {
            sgKundeListe->setCurrentCell(std::min(row, list.Count() - 1), column);
        } else {
            sgKundeListe->setCurrentCell(0, 1);
        }
    }
    filling_ = false;
}

void TfKundeValg::ListChanged() {
    FillKundeGrid();
}

bool TfKundeValg::LoadKundeListe() {
    return service_.LoadKundeListe();
}

// Has no catch of its own: when the service throws, the guard around the menu handler calls
// EndBusy and the wait cursor still goes away.
void TfKundeValg::RebuildKundeListe() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    service_.RebuildKundeListe();
    EndBusy();
}

bool TfKundeValg::SaveKundeBlock(TPrvdKundeBlockObj& entry) {
    return service_.SaveKundeBlock(entry);
}

// The code is 0 from Setup and stays 0 when OK chooses a customer, whose file name is then in
// chosen_. Annuller gives -1, and the two menu items for changing place give 1 for local and 2 for
// the archive.
int TfKundeValg::GetValgtKunde(std::string& fileName) const {
    fileName = chosen_;
    return resultCode_;
}

void TfKundeValg::ToggleMark(int row) {
    QTableWidgetItem* item = sgKundeListe->item(row, 0);
    if (item == nullptr) {
        return;
    }
    item->setText(item->text() == "X" ? QString() : QString("X"));
}

// Returns the numbers in grid order, or an empty vector when nothing is marked. HandleKunde
// therefore passes the current row's number separately.
std::vector<std::string> TfKundeValg::MarkedKundeNr() const {
    std::vector<std::string> numbers;
    for (int r = 0; r < sgKundeListe->rowCount(); ++r) {
        const QTableWidgetItem* mark = sgKundeListe->item(r, 0);
        const TPrvdKundeBlockObj* e = service_.List().EntryAt(r);
        if (mark != nullptr && !mark->text().trimmed().isEmpty() && e != nullptr) {
            numbers.push_back(e->GetKundeId());
        }
    }
    return numbers;
}

void TfKundeValg::HandleKunde(int tag) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const TPrvdKundeBlockObj* current = service_.List().EntryAt(sgKundeListe->currentRow());
    // Taken as a string before the service runs, so it stays valid even if the entry is removed
    // during the action. It is empty when no row is current.
    const std::string nr = current != nullptr ? current->GetKundeId() : std::string();
    try {
        service_.HandleKunde(tag, MarkedKundeNr(), nr);
    } catch (...) {
        EndBusy();
        throw;
    }
    EndBusy();
}

// Works only while the list is sorted by kind 0 or 2. Repeating a letter goes on from the row
// after the current one: if H found row 4, the next H searches from row 5, while a different
// letter starts again at row 0. When nothing is found the current row stays where it is.
void TfKundeValg::FirstLetter(const QString& key) {
    if (sort_.kind != 0 && sort_.kind != 2) {
        return;
    }
    const int start = key == lastKey_ ? sgKundeListe->currentRow() + 1 : 0;
    const int row = FindFirstLetter(service_.List(), sort_.kind, key.toStdString(), start);
    if (row >= 0) {
        sgKundeListe->setCurrentCell(row, 1);
    }
    lastKey_ = key;
}

// In archive mode the button only closes the window, and no customer is chosen. In local mode an
// empty result from ChooseKunde clears the chosen name and leaves the dialog open for another
// choice.
void TfKundeValg::OkBtnClick() {
    if (service_.Mode() == KundelisteMode::Arkiv) {
        reject();
        return;
    }
    const auto name = service_.ChooseKunde(sgKundeListe->currentRow(), lbNrList_);
    chosen_ = name.value_or(std::string());
    if (name) {
        accept();
    }
}

std::vector<std::string> TfKundeValg::PrintLines() const {
    return KundelistePrintLines(service_.List(), service_.Folders().programTitel, NowDateTime());
}

void TfKundeValg::PrintList() {
    KundelistePrinter* printer = CurrentKundelistePrinter();
    // The menu item's state dates from the last Setup, so the printer may have been removed since
    // then.
    if (printer == nullptr) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        printer->PrintLines(PrintLines());
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

bool TfKundeValg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == sgKundeListe && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        // Takes plain printable keys for the first-letter search, so "h" is searched as "H".
        // Returning true keeps the key from the grid's own keyboard search. Space, Enter, arrow
        // keys and anything typed with Shift or Ctrl go on to the grid as usual.
        if (key->modifiers() == Qt::NoModifier && text.size() == 1 && text[0].isPrint() &&
            !text[0].isSpace()) {
            FirstLetter(text.toUpper());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Asking the user ----------------------------------------------------------------------------

void TfKundeValg::EndBusy() {
    while (QApplication::overrideCursor() != nullptr) {
        QApplication::restoreOverrideCursor();
    }
    if (status_ != nullptr) {
        status_->HideText();
    }
}

void TfKundeValg::ShowError(int nr, const std::string& extra) {
    EndBusy();
    CenteredMessageDlg(Q(KundelisteErrorMessage(nr, extra)), MsgDlgType::Error, mbOK, this, 0);
}

int TfKundeValg::ShowMsg(int nr, MsgDlgType type, const std::string& args, MsgDlgButtons buttons) {
    EndBusy();
    return CenteredMessageDlg(Q(KundelisteMsgText(nr, args, aarTekst)), type, buttons, this, 0);
}

void TfKundeValg::ShowText(const std::string& text, MsgDlgType type) {
    EndBusy();
    CenteredMessageDlg(Q(text), type, mbOK, this, 0);
}

// No value means the user cancelled. It must not be confused with 0, which is the choice to delete
// all years.
std::optional<int> TfKundeValg::ChooseDeleteScope(const std::string& aarTekst, const std::string& navn,
                                                  bool enableThisYear, bool enableLoebeNr) {
    EndBusy();
    TfDeleteDlg dlg(this);
    dlg.Setup(Q(aarTekst), Q(navn), enableThisYear, enableLoebeNr);
    if (dlg.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.GetChoice();
}

std::optional<std::string> TfKundeValg::ChooseLoebeNr(const std::string& caption,
                                                      const std::vector<std::string>& lines,
                                                      bool deleteMode) {
    EndBusy();
    TfLoebLstDlg dlg(this);
    dlg.SetCaption(Q(caption));
    // Several lines can be chosen only when deleting; for opening, the choice is a single number.
    // DeleteMode has to be set before exec, because the dialog's check on OK depends on it.
    dlg.SetMultiSelect(deleteMode);
    dlg.DeleteMode = deleteMode;
    for (const auto& line : lines) {
        dlg.AddLoebeNr(line);
    }
    if (dlg.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dlg.GetSelected();
}

void TfKundeValg::Status(const std::string& text) {
    if (text.empty()) {
        if (status_ != nullptr) {
            status_->HideText();
        }
        return;
    }
    // The popup is created on first use and then reused. EndBusy may hide it in between, and the
    // next text shows it again.
    if (status_ == nullptr) {
        status_ = new TfPopup(this);
    }
    status_->ShowText(Q(text));
}

// A negative value ends the display by hiding the dialog, which is kept for the next run.
// SetProgress comes last because it lets pending events run, and these paint the title and gauge.
// For example, 3 of 12 shows 25 percent.
void TfKundeValg::Progress(const std::string& caption, int value, int maximum) {
    if (value < 0) {
        if (progress_ != nullptr) {
            progress_->hide();
        }
        return;
    }
    if (progress_ == nullptr) {
        progress_ = new TfProgressDlg(this);
    }
    progress_->setWindowTitle(Q(caption));
    progress_->show();
    progress_->SetProgress(value, maximum);
}

} // namespace kursvang
