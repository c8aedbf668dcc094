/*
 * Shows and edits a 3 by 3 grid of header or footer cells for the first page and another for the
 * remaining pages. Grid selections go to the editor object, which names the current cell; ShowCell
 * then loads that cell into the controls, and changes in the controls go back through the editor,
 * after which the grid is repainted straight from the component's cell lists. A flag and blocked
 * signals keep the loading of controls from being taken for user edits. The frame, code and font
 * buttons ask through replaceable functions and hand the answer to an Apply method. Two entry
 * points run the dialog modally for a component and report whether it was accepted.
 */
#include "kursvang/print/ui/header_footer_dialog.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/help_context.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/print/qt_printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace kursvang::print {

namespace {
QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

QColor Grey(std::int32_t pct) {
    return QtColorFor(GreyOfPercent(pct));
}

// Takes family and style from the cell but the size from the caller, so that a cell with a large
// font still fits the grid row or the text field it is shown in.
QFont DisplayFont(const PrintFont& f, int pointSize) {
    FontSpec spec;
    spec.Name = f.Name;
    spec.Style = f.Style;
    QFont font = QtFontFor(spec);
    font.setPointSize(pointSize);
    return font;
}

/// Draws a grid cell as the header will look: shading, the text in the
/// cell's font and justification, and the frame sides that are on.
class CellDelegate : public QStyledItemDelegate {
public:
    // Both arguments are functions, not values, because the cell list and the multi-selection
    // state are looked up anew at each paint. No copy is kept that could go stale.
    CellDelegate(std::function<const TPrtCellList&()> cells, std::function<bool()> multi, QObject* parent)
        : QStyledItemDelegate(parent)
        , cells_(std::move(cells))
        , multi_(std::move(multi)) {}

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // Cells are stored row by row with three to a row, counted from 0 here: row 1, column 2
        // gives index 5. The editor's cell numbers for the same grid start at 1.
        const TPrtCell& c = cells_()[static_cast<std::size_t>(index.row() * 3 + index.column())];
        const QRect r = option.rect;
        p->save();
        // Only a multiple selection is highlighted. A single selected cell keeps its own shading,
        // so that a change of the percentage can be seen at once; the dotted focus rectangle marks
        // it instead.
        if (multi_() && (option.state & QStyle::State_Selected)) {
            p->fillRect(r, option.palette.highlight());
        } else {
            p->fillRect(r, Grey(c.ShadesPct));
        }
        // Text wider than the cell is cut at the cell's edge. The clip would also hold for the
        // cells painted next if restore() below did not undo it.
        p->setClipRect(r);
        p->setPen(Qt::black);
        p->setFont(DisplayFont(c.Font, 9));
        const QString text = Q(c.Text);
        const int w = p->fontMetrics().horizontalAdvance(text);
        int x = r.left() + 2;
        // Values other than 1 (right) and 2 (centred) draw from the left. In a rectangle 97 wide
        // starting at 0, right() is 96, so a text 40 wide starts at 96 - 40 - 2 = 54 when
        // right-justified and at (97 - 40) / 2 = 28 when centred.
        if (c.Adjustment == 1) {
            x = r.right() - w - 2;
        } else if (c.Adjustment == 2) {
            x = r.left() + (r.width() - w) / 2;
        }
        // drawText places the baseline, so the ascent is added to leave 5 pixels between the
        // cell's top and the top of the text.
        p->drawText(QPoint(x, r.top() + 5 + p->fontMetrics().ascent()), text);
        const QColor off = option.palette.color(QPalette::Base);
        // A side that is off is still drawn, in the grid's base colour, so it shows as a light
        // line on a shaded cell. It comes after the fill and the text, which would otherwise cover
        // it; where two sides meet, the one drawn later owns the corner pixel.
        auto side = [&](FrameSide s, QPoint a, QPoint b) {
            p->setPen(c.FrameArr[s].On ? QColor(Qt::black) : off);
            p->drawLine(a, b);
        };
        side(fsLeft, r.topLeft(), r.bottomLeft());
        side(fsRight, r.topRight(), r.bottomRight());
        side(fsTop, r.topLeft(), r.topRight());
        side(fsBottom, r.bottomLeft(), r.bottomRight());
        if (option.state & QStyle::State_HasFocus) {
            p->setPen(QPen(Qt::black, 1, Qt::DotLine));
            p->drawRect(r.adjusted(2, 2, -3, -3));
        }
        p->restore();
    }

private:
    std::function<const TPrtCellList&()> cells_;
    std::function<bool()> multi_;
};

TQwBmpBtn* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new TQwBmpBtn(parent);
    b->setObjectName(name);
    b->setText(QString::fromUtf8(caption));
    return b;
}
} // namespace

// ---- Frame dialog ----------------------------------------------------------------

TfFrame::TfFrame(QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName("fFrame");
    setWindowTitle("Definition af ramme");
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    // The three arrays share the order left, right, top, bottom. Example::paintEvent looks up
    // Boxes by fsLeft to fsBottom and Fill and Read go by the same position, so a change of order
    // here would pair captions with the wrong sides.
    const char* titles[] = {" Venstre rammelinie ", " Højre rammelinie ", " Top rammelinie ",
                            " Bund rammelinie "};
    const char* boxNames[] = {"CbLeft", "CbRight", "CbTop", "CbBottom"};
    const char* widthNames[] = {"OpfLeft", "OpfRight", "OpfTop", "OpfBottom"};
    for (int s = 0; s < 4; ++s) {
        auto* group = new QGroupBox(QString::fromUtf8(titles[s]), this);
        auto* row = new QHBoxLayout(group);
        auto* box = new QCheckBox("Vis rammelinie", group);
        box->setObjectName(boxNames[s]);
        auto* width = new QSpinBox(group);
        width->setObjectName(widthNames[s]);
        width->setRange(1, 10);
        row->addWidget(box);
        row->addWidget(new QLabel("Bredde", group));
        row->addWidget(width);
        Boxes[static_cast<std::size_t>(s)] = box;
        Widths[static_cast<std::size_t>(s)] = width;
        // Places two groups to a row: s = 2, the top line, lands in row 1, column 0.
        grid->addWidget(group, s / 2, s % 2);
    }
    layout->addLayout(grid);

    // Reads the check boxes of the form at each paint and holds no frame state of its own. It is a
    // child of the form, so the reference stays valid as long as the widget lives.
    class Example : public QWidget {
    public:
        Example(TfFrame& form, QWidget* parent)
            : QWidget(parent)
            , form_(form) {
            setMinimumSize(200, 50);
        }

    protected:
        void paintEvent(QPaintEvent*) override {
            QPainter p(this);
            // A side that is off is painted in the window colour and so disappears into the
            // background.
            const QColor off = palette().color(QPalette::Window);
            p.setPen(Qt::black);
            p.drawText(QPoint(2, 2 + p.fontMetrics().ascent()), "Dette er et eksempel");
            const QRect r = rect();
            auto side = [&](int s, QPoint a, QPoint b) {
                p.setPen(form_.Boxes[static_cast<std::size_t>(s)]->isChecked() ? QColor(Qt::black) : off);
                p.drawLine(a, b);
            };
            side(fsLeft, r.topLeft(), r.bottomLeft());
            side(fsRight, r.topRight(), r.bottomRight());
            side(fsTop, r.topLeft(), r.topRight());
            side(fsBottom, r.bottomLeft(), r.bottomRight());
        }

    private:
        TfFrame& form_;
    };
    auto* sample = new QGroupBox(" Eksempel ", this);
    auto* sampleLayout = new QVBoxLayout(sample);
    PbEks = new Example(*this, sample);
    PbEks->setObjectName("PbEks");
    sampleLayout->addWidget(PbEks);
    sampleLayout->addWidget(new QLabel("Bemærk: Bredden vises ikke på eksemplet", sample));
    layout->addWidget(sample);
    // Only the check boxes trigger a repaint. The width fields have no effect on the sample, which
    // draws each side with the same thin pen.
    for (QCheckBox* box : Boxes) {
        connect(box, &QCheckBox::toggled, PbEks, [this] { PbEks->update(); });
    }

    const TOkCancelHelpRow row = MakeOkCancelHelpRow(this, "pnBottom");
    BtnOk = row.OK;
    BtnCancel = row.Cancel;
    BtnOk->setText("&OK");
    BtnCancel->setText("&Annuller");
    layout->addWidget(row.Panel);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // HelpContext is read when the button is clicked, so a value set after construction, as
    // AskFrames does, still takes effect.
    connect(row.Help, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
}

// The spin boxes clamp to their range of 1 to 10, so a stored width of 0 shows as 1 and is also
// what Read returns.
void TfFrame::Fill(const std::array<FrameLine, 4>& frames) {
    for (std::size_t s = 0; s < 4; ++s) {
        Boxes[s]->setChecked(frames[s].On);
        Widths[s]->setValue(frames[s].Width);
    }
}

std::array<FrameLine, 4> TfFrame::Read() const {
    std::array<FrameLine, 4> frames{};
    for (std::size_t s = 0; s < 4; ++s) {
        // The width is read even when the side is off, so switching a line off keeps its width for
        // later.
        frames[s] = {Boxes[s]->isChecked(), Widths[s]->value()};
    }
    return frames;
}

// ---- Code chooser ----------------------------------------------------------------

TfPrintCodes::TfPrintCodes(const TPrintCodeList& codes, QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName("fPrintCodes");
    setWindowTitle("Udskriftskoder");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("Tekst / kode", this));
    LbPrtCodes = new QListWidget(this);
    LbPrtCodes->setObjectName("LbPrtCodes");
    // Codes not marked as offered are left out, so a list row is not an index into the code list.
    // The choice is therefore handed on by name.
    for (const TPrintCode& c : codes) {
        if (c.Offered) {
            LbPrtCodes->addItem(Q(c.Name));
        }
    }
    // Selecting the first row lets OK work without a click in the list. With no codes offered
    // there is no current item, and done() leaves ChosenCode empty.
    if (LbPrtCodes->count() > 0) {
        LbPrtCodes->setCurrentRow(0);
    }
    layout->addWidget(LbPrtCodes);
    const TOkCancelHelpRow row = MakeOkCancelHelpRow(this, "pnBottom");
    row.OK->setText("&OK");
    row.Cancel->setText("&Annuller");
    layout->addWidget(row.Panel);
    connect(row.OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(row.Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(row.Help, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
    connect(LbPrtCodes, &QListWidget::itemDoubleClicked, this, [this] {
        // Has to be set before accept(), which runs done(), where the flag is read.
        DoubleClicked = true;
        accept();
    });
}

// Closing by OK, by Cancel and by double-click all come through here, so the choice is picked up
// in one place. Cancel without a double-click leaves ChosenCode untouched. OK with no current item
// still closes as accepted, which is why AskCode also tests for an empty name.
void TfPrintCodes::done(int result) {
    if ((result == QDialog::Accepted || DoubleClicked) && LbPrtCodes->currentItem()) {
        ChosenCode = LbPrtCodes->currentItem()->text().toStdString();
        result = QDialog::Accepted;
    }
    TfOxBaseDialog::done(result);
}

// ---- The header and footer dialog ------------------------------------------------

TfHeaderFooterDlg::TfHeaderFooterDlg(TPrintDlg& dlg, QWidget* parent)
    : TfOxBaseDialog(parent)
    , dlg_(dlg)
    , editor_(dlg) {
    setObjectName("fHeaderFooterDlg");
    setWindowTitle(Q(dlg.DialogCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    HelpContext = dlg.HelpContext;

    // Created early because ShowCell reads the menu's actions, and ShowCell runs at the end of
    // this constructor and on each change of selection or tab.
    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName("PopupMenu");

    auto* layout = new QVBoxLayout(this);
    OnbPages = new QTabWidget(this);
    OnbPages->setObjectName("OnbPages");
    OnbPages->addTab(BuildPage(0), Q(dlg.Text_PageOne));
    OnbPages->addTab(BuildPage(1), Q(dlg.Text_RemainingPage));
    layout->addWidget(OnbPages);

    const TOkCancelHelpRow row = MakeOkCancelHelpRow(this, "pnBottom");
    BtnOk = row.OK;
    BtnCancel = row.Cancel;
    Button1 = row.Help;
    BtnOk->setObjectName("BtnOk");
    BtnCancel->setObjectName("BtnCancel");
    Button1->setObjectName("Button1");
    BtnOk->setText("&OK");
    BtnCancel->setText("&Annuller");
    layout->addWidget(row.Panel);
    connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button1, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
    // Connected after both tabs are added, so that the first addTab, which makes its page current,
    // does not reach SetTab during construction.
    connect(OnbPages, &QTabWidget::currentChanged, this, [this](int tab) { SetTab(tab); });

    // The popup menu: focus moves, switches and the three buttons of the active tab.
    auto focus = [this](const char* caption, auto member) {
        // Active() is evaluated when the item is chosen, so one menu serves both tabs. The member
        // pointer is a generic parameter because the four editors have different widget types.
        PopupMenu->addAction(QString::fromUtf8(caption), this,
                             [this, member] { (Active().*member)->setFocus(); });
    };
    focus("&Tekst", &HeaderFooterPage::Text);
    focus("&Bredde", &HeaderFooterPage::Width);
    focus("&Skygger", &HeaderFooterPage::Shades);
    focus("&Justering", &HeaderFooterPage::Adjustment);
    auto toggle = [this](const char* caption, QCheckBox* HeaderFooterPage::*member) {
        QAction* a = PopupMenu->addAction(QString::fromUtf8(caption));
        a->setCheckable(true);
        // Uses triggered, which setChecked on the action does not emit, so ShowCell can set the
        // check marks without starting an edit. A choice by the user changes the tab's check box,
        // whose own handler passes it to the editor.
        connect(a, &QAction::triggered, this,
                [this, member](bool on) { (Active().*member)->setChecked(on); });
    };
    toggle("&Orddeling", &HeaderFooterPage::Wrap);
    toggle("Ord&klip", &HeaderFooterPage::Clip);
    toggle("&Autobredde", &HeaderFooterPage::AutoWidth);
    PopupMenu->addSeparator();
    // Clicking the real button keeps a single path for menu and button, including the error
    // handling in Guarded.
    PopupMenu->addAction("&Ramme", this, [this] { Active().Frame->click(); });
    PopupMenu->addAction("Ko&der", this, [this] { Active().Codes->click(); });
    PopupMenu->addSeparator();
    PopupMenu->addAction(QString::fromUtf8("&Vælg skrifttype"), this, [this] { Active().Fonts->click(); });
    // Must come after both pages are built. The search is recursive, so it also finds the line
    // edits inside the spin boxes; without them a right-click on the number would bring up Qt's
    // standard menu.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
            qobject_cast<QComboBox*>(w)) {
            w->setContextMenuPolicy(Qt::CustomContextMenu);
            connect(w, &QWidget::customContextMenuRequested, this,
                    [this, w](const QPoint& pos) { PopupMenu->exec(w->mapToGlobal(pos)); });
        }
    }

    // The default questions are set here and can be replaced after construction. Each answers
    // nullopt on cancel, and the button handlers then change nothing.
    AskFrames = [this](const std::array<FrameLine, 4>& frames) -> std::optional<std::array<FrameLine, 4>> {
        TfFrame form(this);
        form.HelpContext = 4514;
        form.Fill(frames);
        if (form.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return form.Read();
    };
    AskCode = [this]() -> std::optional<std::string> {
        TfPrintCodes form(dlg_.PrintCodeList, this);
        form.HelpContext = 4511;
        // OK with nothing selected closes as accepted but without a name; it counts as a cancel so
        // that no empty code is appended.
        if (form.exec() != QDialog::Accepted || form.ChosenCode.empty()) {
            return std::nullopt;
        }
        return form.ChosenCode;
    };
    AskFont = [this](const PrintFont& current) -> std::optional<PrintFont> {
        FontSpec spec;
        spec.Name = current.Name;
        spec.Style = current.Style;
        QFont start = QtFontFor(spec);
        start.setPointSize(current.Size);
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, start, this);
        if (!ok) {
            return std::nullopt;
        }
        PrintFont f;
        f.Name = chosen.family().toStdString();
        // pointSize() is -1 for a font measured in pixels; the cell then keeps its present size.
        f.Size = chosen.pointSize() > 0 ? chosen.pointSize() : current.Size;
        // Builds the style as a set of bits, so bold and italic together become fsBold | fsItalic,
        // and a plain font becomes 0.
        f.Style = (chosen.bold() ? fsBold : 0) | (chosen.italic() ? fsItalic : 0) |
                  (chosen.underline() ? fsUnderline : 0) | (chosen.strikeOut() ? fsStrikeOut : 0);
        return f;
    };

    // Help topics of the controls; F1 (the program's help) shows the focused control's topic, else the
    // form's.
    for (const HeaderFooterPage& p : Pages) {
        // The widget pointers are filled in by BuildPage, so both pages must exist by now. The
        // copy button and the margin box exist only once, on the first tab, and get their topics
        // after the loop.
        const std::pair<QWidget*, int> topics[] = {
            {p.Lines[0], 4524}, {p.Lines[1], 4524},  {p.Lines[2], 4524}, {p.Adjustment, 4519},
            {p.Frame, 4514},    {p.AutoWidth, 4522}, {p.Clip, 4521},     {p.Wrap, 4520},
            {p.Codes, 4511},    {p.Width, 4516},     {p.Shades, 4517},   {p.Color, 4518},
            {p.Text, 4515},     {p.Grid, 4523}};
        for (const auto& [w, topic] : topics) {
            SetHelpContext(w, topic);
        }
    }
    SetHelpContext(BtnCopy, 4512);
    SetHelpContext(CbHeaderMargin, 4525);

    // Hidden before adjustSize() below, so that the form is measured without this row.
    if (!dlg.ShowHeaderInMargin) {
        MarginPanel->hide();
    }
    for (int tab = 0; tab < 2; ++tab) {
        for (std::size_t i = 0; i < 3; ++i) {
            HeaderFooterPage& page = Pages[static_cast<std::size_t>(tab)];
            // The boxes take their state from the component; without the blocker each setChecked
            // that changes a box would run the handler that writes the component's flag.
            QSignalBlocker block(page.Lines[i]);
            page.Lines[i]->setChecked(tab == 0 ? dlg.IncludeLinePageOne[i] : dlg.IncludeLineRemainPages[i]);
        }
    }
    {
        QSignalBlocker block(CbHeaderMargin);
        CbHeaderMargin->setChecked(dlg.Margin);
    }
    adjustSize();
    // Fills the active tab only. The other tab's editors get their values when SetTab switches to
    // it.
    ShowCell();
}

// Wraps the button actions that open dialogs. Qt does not support exceptions passing out of a slot
// into its event loop, so errors derived from std::exception end here as a message and the dialog
// stays open.
void TfHeaderFooterDlg::Guarded(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK, HelpContext);
    }
}

// Builds the widgets of one tab and stores them in Pages. The handlers capture the tab number and
// ignore signals while the editor is on the other tab. The order inside matters: initial values
// are set before the signals are connected, so they do not count as edits.
QWidget* TfHeaderFooterDlg::BuildPage(int tab) {
    const QString suffix = tab == 0 ? "P1" : "P2";
    HeaderFooterPage& p = Pages[static_cast<std::size_t>(tab)];
    auto* page = new QWidget(this);
    page->setObjectName(tab == 0 ? "Page1" : "Page2");
    auto* layout = new QVBoxLayout(page);

    auto* top = new QHBoxLayout;
    p.Grid = new QTableWidget(3, 3, page);
    // Tab leaves the grid for the cell's text; the arrow keys move in it.
    p.Grid->setTabKeyNavigation(false);
    p.Grid->setObjectName("SgPrtCells" + suffix);
    p.Grid->setHorizontalHeaderLabels({"Kolonne 1", "Kolonne 2", "Kolonne 3"});
    p.Grid->setVerticalHeaderLabels({"Linie 1", "Linie 2", "Linie 3"});
    // The line headings take 50 pixels, or what the current one needs in bold.
    QFont bold = p.Grid->verticalHeader()->font();
    bold.setBold(true);
    // With a bold heading 60 wide and a header margin of 4 this gives max(50, 60 + 8 + 2) = 70.
    // The fixed width also enters the grid's total width below, so the columns keep their room.
    const int headings =
        std::max(50, QFontMetrics(bold).horizontalAdvance(QStringLiteral("Linie 3")) +
                         2 * p.Grid->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, p.Grid) + 2);
    p.Grid->verticalHeader()->setFixedWidth(headings);
    p.Grid->setColumnWidth(0, 97);
    p.Grid->setColumnWidth(1, 148);
    p.Grid->setColumnWidth(2, 91);
    p.Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    p.Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Allows one rectangle of cells at a time, the same shape that SelectCells can set.
    p.Grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // Text is edited in the line edit below the grid; the grid's own items stay empty, since the
    // delegate draws from the cell lists.
    p.Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With headings of 50 the width is 50 + 97 + 148 + 91 + 4 = 390. The last 4 is room for the
    // border, and as the scroll bars are off, everything has to fit.
    p.Grid->setFixedSize(headings + 97 + 148 + 91 + 4,
                         p.Grid->horizontalHeader()->sizeHint().height() + 3 * 30 + 4);
    for (int r = 0; r < 3; ++r) {
        p.Grid->setRowHeight(r, 30);
        for (int c = 0; c < 3; ++c) {
            p.Grid->setItem(r, c, new QTableWidgetItem);
        }
    }
    // The view does not take ownership of its delegate; the parent p.Grid deletes it. The captured
    // tab ties each grid to its own cell list.
    p.Grid->setItemDelegate(new CellDelegate(
        [this, tab]() -> const TPrtCellList& {
            return tab == 0 ? dlg_.PrtCellsPageOne : dlg_.PrtCellsRemainPages;
        },
        [this] { return editor_.MultiSelection(); }, p.Grid));
    // Set before the signals are connected. On the active tab the handler would otherwise call
    // ShowCell while the editors further down are still null.
    p.Grid->setCurrentCell(0, 0);
    connect(p.Grid, &QTableWidget::itemSelectionChanged, this, [this, tab] { GridSelectionChanged(tab); });
    // The current cell can move without a change of selection and the other way round, so both
    // signals are needed. When both fire, the handler runs twice and simply reads the grid again.
    connect(p.Grid, &QTableWidget::currentCellChanged, this, [this, tab] { GridSelectionChanged(tab); });
    top->addWidget(p.Grid, 0, Qt::AlignTop);
    // Each line's box stands beside its grid line: the caption takes the
    // height of the grid's frame and headings, each box that of a line.
    auto* lines = new QVBoxLayout;
    lines->setSpacing(0);
    lines->setContentsMargins(0, 0, 0, 0);
    // Halves what is left of the height after headings and rows. The fixed size above adds 4 to
    // these, so the result is 2, the border at the top.
    const int frame = (p.Grid->height() - p.Grid->horizontalHeader()->sizeHint().height() - 3 * 30) / 2;
    auto* caption = new QLabel("Vis linie", page);
    caption->setFixedHeight(frame + p.Grid->horizontalHeader()->sizeHint().height());
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lines->addWidget(caption);
    for (int i = 0; i < 3; ++i) {
        auto* box = new QCheckBox(page);
        box->setFixedHeight(30);
        box->setObjectName(QString("CbLine%1").arg(i + 1) + suffix);
        box->setChecked(true);
        // Writes straight to the component's flag for this tab. No check of the active tab is
        // needed, because a line flag does not depend on the selected cell.
        connect(box, &QCheckBox::toggled, this, [this, tab, i](bool on) {
            (tab == 0 ? dlg_.IncludeLinePageOne : dlg_.IncludeLineRemainPages)[static_cast<std::size_t>(i)] =
                on;
        });
        p.Lines[static_cast<std::size_t>(i)] = box;
        lines->addWidget(box);
    }
    lines->addStretch();
    top->addLayout(lines);
    top->addStretch();
    layout->addLayout(top);

    auto* active = new QGroupBox(" Aktiv celle ", page);
    auto* form = new QGridLayout(active);
    p.Text = new QLineEdit(active);
    p.Text->setObjectName("OpfText" + suffix);
    p.Text->setMaxLength(255);
    form->addWidget(new QLabel("Tekst", active), 0, 0);
    form->addWidget(p.Text, 0, 1, 1, 4);
    p.Width = new QDoubleSpinBox(active);
    p.Width->setObjectName("OpfWidth" + suffix);
    p.Width->setDecimals(2);
    p.Width->setRange(0, 99.99);
    // Centimetres with the decimal comma, whatever the machine's locale.
    p.Width->setLocale(QLocale(QLocale::Danish, QLocale::Denmark));
    form->addWidget(new QLabel("Bredde", active), 1, 0);
    form->addWidget(p.Width, 1, 1);
    form->addWidget(new QLabel("i cm", active), 1, 2);
    p.Shades = new QSpinBox(active);
    p.Shades->setObjectName("OpfShades" + suffix);
    p.Shades->setRange(0, 100);
    form->addWidget(new QLabel("Skygger", active), 2, 0);
    form->addWidget(p.Shades, 2, 1);
    form->addWidget(new QLabel("% af sort", active), 2, 2);
    p.Color = new QFrame(active);
    p.Color->setObjectName("PnlColor" + suffix);
    p.Color->setFrameShape(QFrame::Panel);
    p.Color->setFixedSize(40, 20);
    // Without this the frame would not paint its palette's Window colour, which is how the shade
    // is shown.
    p.Color->setAutoFillBackground(true);
    form->addWidget(p.Color, 2, 3);
    p.Adjustment = new QComboBox(active);
    p.Adjustment->setObjectName("CbAdjustment" + suffix);
    // The position in the list is the stored value: 0 left, 1 right, 2 centred, as
    // CellDelegate::paint reads it. Reordering the items would change the meaning of existing
    // cells.
    p.Adjustment->addItems({"Venstre justeret", QString::fromUtf8("Højre justeret"), "Centreret"});
    form->addWidget(new QLabel("Justering", active), 3, 0);
    form->addWidget(p.Adjustment, 3, 1, 1, 2);
    p.Wrap = new QCheckBox("Orddeling", active);
    p.Wrap->setObjectName("CbWrap" + suffix);
    p.Wrap->setChecked(true);
    p.Clip = new QCheckBox("Ordklip", active);
    p.Clip->setObjectName("CbClip" + suffix);
    p.AutoWidth = new QCheckBox("Autobredde", active);
    p.AutoWidth->setObjectName("CbAutoWidth" + suffix);
    form->addWidget(p.Wrap, 4, 0);
    form->addWidget(p.Clip, 4, 1);
    form->addWidget(p.AutoWidth, 4, 2);
    p.Frame = Button(active, ("BtnFrame" + suffix).toUtf8().constData(), "&Rammer");
    p.Codes = Button(active, ("BtnCodes" + suffix).toUtf8().constData(), "&Koder");
    form->addWidget(p.Frame, 5, 0);
    form->addWidget(p.Codes, 5, 1);

    auto* fontBox = new QGroupBox(" Skrifttype ", active);
    auto* fontForm = new QGridLayout(fontBox);
    p.FontName = new QLabel(fontBox);
    p.FontName->setObjectName("LbFontName" + suffix);
    p.Attr = new QLabel(fontBox);
    p.Attr->setObjectName("LbAttr" + suffix);
    p.Size = new QLabel(fontBox);
    p.Size->setObjectName("LbSize" + suffix);
    fontForm->addWidget(new QLabel("Navn", fontBox), 0, 0);
    fontForm->addWidget(p.FontName, 0, 1);
    fontForm->addWidget(new QLabel("Attributter", fontBox), 1, 0);
    fontForm->addWidget(p.Attr, 1, 1);
    fontForm->addWidget(new QLabel(QString::fromUtf8("Størrelse"), fontBox), 2, 0);
    fontForm->addWidget(p.Size, 2, 1);
    p.Fonts = Button(fontBox, ("BtnFonts" + suffix).toUtf8().constData(), "&Vælg skrifttype");
    p.Fonts->setMinimumWidth(110);
    fontForm->addWidget(p.Fonts, 3, 0, 1, 2);
    fontForm->addWidget(
        new QLabel(QString::fromUtf8("Bemærk: Skriftstørrelse og rammebredde vises ikke"), fontBox), 4, 0, 1,
        2);
    form->addWidget(fontBox, 0, 5, 6, 1);
    layout->addWidget(active);

    // These controls exist once for the whole dialog, so BuildPage(0) must have run before the
    // constructor uses BtnCopy, MarginPanel or CbHeaderMargin.
    if (tab == 0) {
        auto* bottom = new QHBoxLayout;
        BtnCopy = Button(page, "BtnCopy", "Kopier &forside");
        BtnCopy->setMinimumWidth(110);
        bottom->addWidget(BtnCopy);
        MarginPanel = new QWidget(page);
        MarginPanel->setObjectName("MarginPanel");
        auto* marginRow = new QHBoxLayout(MarginPanel);
        marginRow->setContentsMargins(0, 0, 0, 0);
        CbHeaderMargin =
            new QCheckBox(QString::fromUtf8("Placer øverste venstre felt i margin"), MarginPanel);
        CbHeaderMargin->setObjectName("cbHeaderMargin");
        marginRow->addWidget(CbHeaderMargin);
        bottom->addStretch();
        layout->addLayout(bottom);
        // The option has a row of its own, so hiding it makes the form shorter.
        layout->addWidget(MarginPanel);
        connect(BtnCopy, &QPushButton::clicked, this, [this] {
            Guarded([this] {
                if (ShowMessage(editor_.CopyQuestion(), MsgDlgType::Confirmation, mbYes | mbNo, 4512) ==
                    mrYes) {
                    CopyFirstPage();
                }
            });
        });
        connect(CbHeaderMargin, &QCheckBox::toggled, this, [this](bool on) { editor_.SetMargin(on); });
    }

    // The editors write the target cells of the active tab.
    connect(p.Text, &QLineEdit::textEdited, this, [this, tab](const QString& text) {
        // textEdited fires on the user's typing only, not on setText, so updating_ need not be
        // tested here.
        if (editor_.Tab() == tab) {
            editor_.SetText(text.toStdString());
            RedrawGrid(tab);
        }
    });
    connect(p.Width, &QDoubleSpinBox::valueChanged, this, [this, tab](double v) {
        // valueChanged also fires when ShowCell sets the value, hence the test of updating_. The
        // grid is not redrawn, since its column widths are fixed and do not show the cell's width.
        if (!updating_ && editor_.Tab() == tab) {
            editor_.SetWidth(v);
        }
    });
    connect(p.Shades, &QSpinBox::valueChanged, this, [this, tab](int v) {
        if (!updating_ && editor_.Tab() == tab) {
            editor_.SetShadesPct(v);
            // The colour sample is updated here as well, because this path does not go through
            // ShowCell.
            QPalette pal = Pages[static_cast<std::size_t>(tab)].Color->palette();
            pal.setColor(QPalette::Window, Grey(v));
            Pages[static_cast<std::size_t>(tab)].Color->setPalette(pal);
            RedrawGrid(tab);
        }
    });
    connect(p.Adjustment, &QComboBox::activated, this, [this, tab](int index) {
        // activated fires only on a choice by the user, so ShowCell's setCurrentIndex does not
        // lead here.
        if (editor_.Tab() == tab) {
            editor_.SetAdjustment(index);
            RedrawGrid(tab);
        }
    });
    connect(p.Wrap, &QCheckBox::toggled, this, [this, tab](bool on) {
        // toggled also fires on setChecked: from the popup menu, which should count as an edit,
        // and from ShowCell, which updating_ filters out.
        if (!updating_ && editor_.Tab() == tab) {
            editor_.SetWrap(on);
        }
    });
    connect(p.Clip, &QCheckBox::toggled, this, [this, tab](bool on) {
        if (!updating_ && editor_.Tab() == tab) {
            editor_.SetClip(on);
        }
    });
    connect(p.AutoWidth, &QCheckBox::toggled, this, [this, tab](bool on) {
        if (!updating_ && editor_.Tab() == tab) {
            editor_.SetAutoWidth(on);
        }
    });
    connect(p.Frame, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The question starts from the current cell's frames, and only an accepted answer is
            // applied.
            if (auto frames = AskFrames(editor_.Current().FrameArr)) {
                ApplyFrames(*frames);
            }
        });
    });
    connect(p.Codes, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (auto code = AskCode()) {
                ApplyCode(*code);
            }
        });
    });
    connect(p.Fonts, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (auto font = AskFont(editor_.Current().Font)) {
                ApplyFont(*font);
            }
        });
    });
    return page;
}

// Passes the grid's selection to the editor and then reloads the controls. Signals from the tab
// that is not active are dropped, as are those raised while ShowCell fills the controls.
void TfHeaderFooterDlg::GridSelectionChanged(int tab) {
    if (updating_ || editor_.Tab() != tab) {
        return;
    }
    QTableWidget* grid = Pages[static_cast<std::size_t>(tab)].Grid;
    std::vector<int> selected;
    for (const QTableWidgetSelectionRange& r : grid->selectedRanges()) {
        for (int row = r.topRow(); row <= r.bottomRow(); ++row) {
            for (int col = r.leftColumn(); col <= r.rightColumn(); ++col) {
                // The editor numbers cells from 1, row by row: row 1, column 2 becomes 1 * 3 + 2 +
                // 1 = 6.
                selected.push_back(row * 3 + col + 1);
            }
        }
    }
    int current = grid->currentRow() * 3 + grid->currentColumn() + 1;
    // Select comes first because ShowCell reads the editor's current cell. The whole grid is then
    // repainted, as the delegate's highlighting depends on whether several cells are selected.
    editor_.Select(current, selected);
    ShowCell();
    RedrawGrid(tab);
}

// Cell numbers run from 1 to 9, and a toCell of 0 means a single cell. Cell 5 gives row 4 / 3 = 1
// and column 4 % 3 = 1.
void TfHeaderFooterDlg::SelectCells(int currentCell, int toCell) {
    QTableWidget* grid = Active().Grid;
    const int r0 = (currentCell - 1) / 3;
    const int c0 = (currentCell - 1) % 3;
    {
        // Clearing, moving and selecting would each signal a half-finished selection; they are
        // blocked and the handler is called once at the end.
        QSignalBlocker block(grid);
        grid->clearSelection();
        // NoUpdate moves the current cell without touching the selection, which is set separately
        // below.
        grid->setCurrentCell(r0, c0, QItemSelectionModel::NoUpdate);
        if (toCell > 0) {
            const int r1 = (toCell - 1) / 3;
            const int c1 = (toCell - 1) % 3;
            // The corners may come in either order. Cells 6 and 2 are (1, 2) and (0, 1), giving
            // rows 0 to 1 and columns 1 to 2, that is cells 2, 3, 5 and 6.
            grid->setRangeSelected(QTableWidgetSelectionRange(std::min(r0, r1), std::min(c0, c1),
                                                              std::max(r0, r1), std::max(c0, c1)),
                                   true);
        } else {
            grid->setRangeSelected(QTableWidgetSelectionRange(r0, c0, r0, c0), true);
        }
    }
    GridSelectionChanged(editor_.Tab());
}

void TfHeaderFooterDlg::SetTab(int tab) {
    // The editor must change tab first, because GridSelectionChanged ignores a tab that is not the
    // editor's.
    editor_.SetTab(tab);
    if (OnbPages->currentIndex() != tab) {
        // Reached both from the tab widget's signal and from direct calls; the blocker stops a
        // direct call from coming back in through currentChanged.
        QSignalBlocker block(OnbPages);
        OnbPages->setCurrentIndex(tab);
    }
    GridSelectionChanged(tab);
}

void TfHeaderFooterDlg::ShowCell() {
    // While this is set, the value and toggle handlers do not send the values being loaded back to
    // the editor as if the user had entered them.
    updating_ = true;
    const TPrtCell& c = editor_.Current();
    const QList<QAction*> actions = PopupMenu->actions();
    // "Orddeling", "Ordklip", "Autobredde" follow the four focus items.
    if (actions.size() >= 7) {
        // Positions 0 to 3 are the focus items. An item inserted before these three in the
        // constructor would shift the numbers used here.
        actions[4]->setChecked(c.Wrap);
        actions[5]->setChecked(c.Clip);
        actions[6]->setChecked(c.AutoWidth);
    }
    HeaderFooterPage& p = Active();
    p.Text->setText(Q(c.Text));
    // Shows the cell's family and style but keeps the field's own size, so the line does not grow
    // with the cell's font.
    p.Text->setFont(DisplayFont(c.Font, p.Text->font().pointSize()));
    p.Adjustment->setCurrentIndex(c.Adjustment);
    p.Wrap->setChecked(c.Wrap);
    p.Clip->setChecked(c.Clip);
    p.AutoWidth->setChecked(c.AutoWidth);
    p.FontName->setText(Q(c.Font.Name));
    p.Attr->setText(Q(HeaderFooterEditor::StyleText(c.Font.Style)));
    p.Size->setText(QString::number(c.Font.Size));
    // The field clamps to 0 to 99.99 and rounds to two decimals. This affects the display only, as
    // updating_ keeps the adjusted value from reaching the cell.
    p.Width->setValue(c.Width);
    p.Shades->setValue(c.ShadesPct);
    QPalette pal = p.Color->palette();
    pal.setColor(QPalette::Window, Grey(c.ShadesPct));
    p.Color->setPalette(pal);
    updating_ = false;
}

void TfHeaderFooterDlg::RedrawGrid(int tab) {
    // The cells are painted on the viewport, so updating the grid widget itself would not be
    // enough. The call is needed because the edits bypass the table's items, and the view gets no
    // notice of them.
    Pages[static_cast<std::size_t>(tab)].Grid->viewport()->update();
}

// ShowCell is not needed, since none of the tab's controls show the frames; only the grid does.
void TfHeaderFooterDlg::ApplyFrames(const std::array<FrameLine, 4>& frames) {
    editor_.SetFrames(frames);
    RedrawGrid(editor_.Tab());
}

void TfHeaderFooterDlg::ApplyCode(const std::string& codeName) {
    // Hands over the text as it stands in the field along with the code's name; ShowCell then
    // brings the editor's resulting text back into the field.
    editor_.AppendCode(codeName, Active().Text->text().toStdString());
    ShowCell();
    RedrawGrid(editor_.Tab());
}

void TfHeaderFooterDlg::ApplyFont(const PrintFont& font) {
    editor_.SetFont(font);
    ShowCell();
    RedrawGrid(editor_.Tab());
}

void TfHeaderFooterDlg::CopyFirstPage() {
    editor_.CopyFirstPage();
    // Reloads only the line boxes of the second tab from the component. Its cell editors are
    // refreshed when SetTab next shows that tab.
    for (std::size_t i = 0; i < 3; ++i) {
        QSignalBlocker block(Pages[1].Lines[i]);
        Pages[1].Lines[i]->setChecked(dlg_.IncludeLineRemainPages[i]);
    }
    RedrawGrid(1);
}

// ---- Entry points ------------------------------------------------------------------

void InstallHeaderFooterDialog() {
    TPrintDlg::SetDialogRunner([](TPrintDlg& dlg) {
        // Without a main window the form has no parent and is left where the window system puts
        // it.
        QWidget* owner = MainWindow();
        TfHeaderFooterDlg form(dlg, owner);
        if (dlg.Position == 6 && owner) {
            // The constructor has already called adjustSize(), so form.size() is the size to
            // centre by.
            form.move(CenteredPosition(owner->frameGeometry(), form.size()));
        }
        return form.exec() == QDialog::Accepted;
    });
}

int EditHeaderFooter(QWidget* owner, bool footer) {
    try {
        std::unique_ptr<TPrintDlg> dlg;
        if (footer) {
            dlg = std::make_unique<TPrintFooterDlg>();
        } else {
            dlg = std::make_unique<TPrintHeaderDlg>();
        }
        // The component is set up fully before it runs, since the dialog's constructor reads
        // ShowHeaderInMargin and the captions once and does not look at them again.
        dlg->FileName = ProgramFolder() + (footer ? kFooterFileName : kHeaderFileName);
        dlg->Position = 6;
        dlg->ShowHeaderInMargin = false;
        dlg->PrintCodeList = ProgramPrintCodes();
        // Supplies its own runner so that the form centres on the given owner; the one set by
        // InstallHeaderFooterDialog knows only the main window.
        return dlg->ExecuteWith([owner](TPrintDlg& d) {
            QWidget* centre = owner ? owner : MainWindow();
            TfHeaderFooterDlg form(d, centre);
            if (d.Position == 6 && centre) {
                form.move(CenteredPosition(centre->frameGeometry(), form.size()));
            }
            return form.exec() == QDialog::Accepted;
        })
                   ? 1
                   : 0;
    } catch (const std::exception& e) {
        // An error gives the same answer, 0, as a cancel; the caller can tell them apart only by
        // the message the user has seen.
        ShowMessage(e.what(), MsgDlgType::Error, mbOK, 0);
        return 0;
    }
}

} // namespace kursvang::print
