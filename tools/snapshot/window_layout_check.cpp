/*
 * Measures the texts and controls of a shown window and returns one line for each that is cut,
 * covered or out of place. CheckWindowLayout compares a dialog's width with its caption, then has
 * ForEveryTabPage turn the pages and runs one Checker on each, with folded table rows first closed
 * and then open. In the Checker, visit hands each widget to the check for its kind, which works
 * out the room for the text; most of them let fit compare that room with the text's size. Geometry
 * must be up to date before a pass, so Settle follows each change of page or rows.
 */
#include "window_layout_check.h"

#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/ui/tables/cell_delegate.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/table_model.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <set>

namespace {

using kursvang::TCellDelegate;
using kursvang::TCellTextPlace;
using kursvang::TOvcTableEx;
using kursvang::TTableModel;

// A caption as shown: "&&" is an ampersand, a single "&" marks the mnemonic.
QString Shown(const QString& caption) {
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            // "R&&D" comes out as "R&D" and "&Gem" as "Gem". The extra step of i passes the second
            // ampersand, which would otherwise be read as a mnemonic mark.
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&'))
                out += QLatin1Char('&'), ++i;
            continue;
        }
        out += caption[i];
    }
    return out;
}

// The widget's name in a report: object name and class, as in "btnOk (QPushButton)", or the class
// alone where the name is empty or one of Qt's internal ones.
QString Name(const QWidget* w) {
    const QString name = w->objectName();
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    return name.isEmpty() || name.startsWith(QLatin1String("qt_")) ? cls
                                                                   : name + QLatin1String(" (") + cls + ')';
}

// The size a text takes in a font: one line per line break, and laid out in
// `width` pixels when it wraps.
QSize TextSize(const QFontMetrics& fm, const QString& text, bool wraps, int width) {
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextExpandTabs | (wraps ? Qt::TextWordWrap : 0);
    // A quarter of INT_MAX is as good as unlimited and leaves headroom for sums of coordinates. A
    // wrapped text with a single word wider than `width` still comes back wider, which is how fit
    // notices it.
    return fm.boundingRect(QRect(0, 0, wraps ? std::max(width, 1) : INT_MAX / 4, INT_MAX / 4), flags, text)
        .size();
}

// Whether the text, wrapped in `width` pixels, starts a line inside a number
// ("1." and "250.000,75").
bool BreaksANumber(const QString& text, const QFont& font, int width) {
    // Font metrics give the size of a wrapped text but not where its lines begin, so the text is
    // laid out line by line here.
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    std::vector<int> starts;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max(width, 1));
        starts.push_back(line.textStart());
    }
    layout.endLayout();
    // A line that starts at 2 in "1.250" has the digit 2 at its start, a dot before it and the
    // digit 1 before that, so the number is broken. In "2014 2015" a space precedes the start,
    // which is a proper place to break.
    for (int at : starts)
        if (at >= 2 && at < text.size() && text[at].isDigit() && text[at - 2].isDigit() &&
            QStringLiteral(".,-/:").contains(text[at - 1]))
            return true;
    return false;
}

// A folder or file name: its length depends on where the user keeps the
// files, so a field may show it cut (it scrolls, or the list shows it whole).
bool IsPath(const QString& text) {
    return text.startsWith(QLatin1Char('/')) || text.startsWith(QLatin1Char('~'));
}

// Content in a viewport may be larger than the viewport, since it scrolls; checkPlaces uses this
// to know where to stop.
bool IsScrollViewport(const QWidget* w) {
    const auto* area = qobject_cast<const QAbstractScrollArea*>(w->parentWidget());
    return area && area->viewport() == w;
}

// Controls whose inner widgets belong to them: the inner ones are looked at
// through their owner.
bool OwnsItsInside(const QWidget* w) {
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QScrollBar*>(w) || qobject_cast<const QMenuBar*>(w);
}

// What the user reads or works: a control may neither leave its window nor
// cover another.
bool IsControl(const QWidget* w) {
    // A picture is a background to what lies on it (a watermark), not a
    // text that another control could hide.
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().trimmed().isEmpty();
    // A QScrollArea is a mere container here, and the controls within it are collected on their
    // own. It is also a QAbstractScrollArea, so it must be turned away before the test below
    // accepts it.
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QSlider*>(w) || qobject_cast<const QGroupBox*>(w);
}

// Gathers the problems of the widget trees it is given. One object serves many passes: problems_
// and seen_ grow from call to call, while root_ is replaced by each Check and is what visibility
// and positions are measured against.
class Checker {
public:
    // Texts are checked during the walk, but places have to wait until it is over, because finding
    // overlaps takes the full list of controls.
    void Check(QWidget* root) {
        root_ = root;
        std::vector<QWidget*> controls;
        visit(root, controls);
        checkPlaces(controls);
    }

    std::vector<std::string> Problems() const { return problems_; }

    // Named before the place of a table's cell while its rows are shown in
    // another state than the one the window opens with.
    void SetRowState(const QString& state) { rowState_ = state; }

private:
    // The quoted text is put on one line and cut to 70 characters, so a long text with line breaks
    // still gives a single line of output.
    void report(const QWidget* w, const QString& text, const QString& what) {
        QString line = Name(w);
        if (!text.isEmpty())
            line += QLatin1String(" \"") + text.simplified().left(70) + '"';
        line += QLatin1String(": ") + what;
        const std::string s = line.toStdString();
        // A label beside a tab widget is met again on each page, and this keeps its problem to one
        // line. Two nameless widgets of the same class with the same text and the same finding
        // also share a line.
        if (seen_.insert(s).second)
            problems_.push_back(s);
    }

    // Reports a text that does not fit the room it is drawn in, and a
    // wrapped text that breaks a number over two lines.
    void fit(const QWidget* w, const QString& text, const QFont& font, QRect room, bool wraps,
             const QString& where = {}) {
        if (text.trimmed().isEmpty())
            return;
        // This does not end the check: a text can both break a number and be too large, and then
        // gives two lines.
        if (wraps && BreaksANumber(text, font, room.width()))
            report(w, text,
                   (where.isEmpty() ? QString() : where + QLatin1String(": ")) +
                       QStringLiteral("breaks a number over two lines in %1 px").arg(room.width()));
        // Both sizes are in whole pixels, and an exact fit passes. A text of 80 x 16 in a room of
        // 75 x 20 is reported although its height fits. Where margins have eaten up the room, its
        // width is zero or less and the text is reported too.
        const QSize need = TextSize(QFontMetrics(font), text, wraps, room.width());
        if (need.width() <= room.width() && need.height() <= room.height())
            return;
        report(w, text,
               (where.isEmpty() ? QString() : where + QLatin1String(": ")) +
                   QStringLiteral("needs %1 x %2 px, has %3 x %4")
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height()));
    }

    // Walks the children of w, not w itself, so the root's own text is never measured. Skipping a
    // child skips what lies inside it as well.
    void visit(QWidget* w, std::vector<QWidget*>& controls) {
        for (QObject* o : w->children()) {
            auto* child = qobject_cast<QWidget*>(o);
            // Windows among the children, such as menus, have their own place on the screen and
            // are left out; an open popup is checked as a root of its own. isVisibleTo asks only
            // about the chain up to the root, so it does not depend on the root being on the
            // screen.
            if (!child || child->isWindow() || !child->isVisibleTo(root_) || child->width() <= 0 ||
                child->height() <= 0)
                continue;
            checkTexts(child);
            if (IsControl(child))
                controls.push_back(child);
            // A combo box or a table has inner edits and viewports that would otherwise be
            // measured and placed as if they were separate controls.
            if (!OwnsItsInside(child))
                visit(child, controls);
        }
    }

    // Picks the check for a widget. The first kind that matches decides, so TOvcTableEx is asked
    // for ahead of the general item view, whose check knows nothing of the text places its
    // delegate works out. A widget of no listed kind has no text checked, but visit still looks at
    // its children.
    void checkTexts(QWidget* w) {
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button);
        else if (auto* box = qobject_cast<QGroupBox*>(w))
            checkGroupBox(box);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkCombo(combo);
        else if (auto* edit = qobject_cast<QLineEdit*>(w))
            checkLineEdit(edit);
        else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            // visit does not go into a spin box, so its edit has to be fetched here.
            if (auto* inner = spin->findChild<QLineEdit*>())
                checkLineEdit(inner);
        } else if (auto* bar = qobject_cast<QTabBar*>(w))
            checkTabBar(bar);
        else if (auto* table = qobject_cast<TOvcTableEx*>(w))
            checkOwnTable(table);
        else if (auto* view = qobject_cast<QAbstractItemView*>(w))
            checkItemView(view);
        else if (qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))
            checkTextField(static_cast<QAbstractScrollArea*>(w));
        else if (auto* tools = qobject_cast<QToolBar*>(w)) {
            // Qt shows this button when the bar has no room for all its actions, so a visible one
            // means that some of them are out of sight. The menu bar below works the same way.
            if (auto* more = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
                more && more->isVisibleTo(root_))
                report(tools, {}, QStringLiteral("hides buttons behind its overflow button"));
        } else if (auto* menus = qobject_cast<QMenuBar*>(w)) {
            if (auto* more = menus->findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
                more && more->isVisibleTo(root_))
                report(menus, {}, QStringLiteral("hides menus behind its overflow button"));
        }
    }

    void checkLabel(QLabel* label) {
        // A label that shows a picture or a movie draws no text.
        if (!label->pixmap().isNull() || label->movie())
            return;
        QString text = label->text();
        if (text.trimmed().isEmpty())
            return;
        QRect room = label->contentsRect();
        const int m = label->margin();
        room.adjust(m, m, -m, -m);
        // A negative indent means that none was set. A framed label then gets half the width of an
        // x, 3 px for an x of 7, and a label without a frame gets none.
        int indent = label->indent();
        if (indent < 0)
            indent =
                label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
        if (indent > 0) {
            // The indent takes room only at the edge the text is aligned to, so a centred text
            // keeps the full width.
            const Qt::Alignment a = label->alignment();
            if (a & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            else if (a & Qt::AlignRight)
                room.setRight(room.right() - indent);
            if (a & Qt::AlignTop)
                room.setTop(room.top() + indent);
            else if (a & Qt::AlignBottom)
                room.setBottom(room.bottom() - indent);
        }
        const bool rich = label->textFormat() == Qt::RichText ||
                          (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        // An ampersand marks a mnemonic only in a label with a buddy; in other labels it is drawn
        // as it stands, and so it is measured.
        if (!rich) {
            fit(label, label->buddy() ? Shown(text) : text, label->font(), room, label->wordWrap());
            return;
        }
        // Markup has to be laid out as a document, because font metrics would count the tags as
        // text.
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        // A text document has a margin by default, which would count as room that the text needs.
        doc.setDocumentMargin(0);
        doc.setHtml(text);
        // Without a text width the document breaks lines only where the markup does, like a label
        // that does not wrap.
        if (label->wordWrap())
            doc.setTextWidth(room.width());
        // Document sizes are fractions of pixels and are rounded up: 120.2 needs 121.
        const QSize need(static_cast<int>(std::ceil(doc.idealWidth())),
                         static_cast<int>(std::ceil(doc.size().height())));
        if (need.width() > room.width() || need.height() > room.height())
            report(label, doc.toPlainText(),
                   QStringLiteral("needs %1 x %2 px, has %3 x %4")
                       .arg(need.width())
                       .arg(need.height())
                       .arg(room.width())
                       .arg(room.height()));
    }

    // Works out the room for a caption by the kind of button. The style option gets the caption
    // with its ampersands, as the style expects it, while the text measured is the one shown.
    void checkButton(QAbstractButton* button) {
        const QString text = Shown(button->text());
        if (text.trimmed().isEmpty())
            return;
        QStyle* style = button->style();
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = button->text();
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        QRect room = button->rect();
        // An icon costs its width and a gap of 4 px, so one of 16 px takes 20 from the caption.
        int iconRoom = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        // For check boxes and radio buttons the style's contents rectangle already leaves out the
        // box or dot itself.
        if (qobject_cast<QCheckBox*>(button)) {
            room = style->subElementRect(QStyle::SE_CheckBoxContents, &opt, button);
        } else if (qobject_cast<QRadioButton*>(button)) {
            room = style->subElementRect(QStyle::SE_RadioButtonContents, &opt, button);
        } else if (auto* push = qobject_cast<QPushButton*>(button)) {
            // The style may give default, auto-default and flat buttons other contents rectangles,
            // so the option has to say which of them this is.
            if (push->isDefault())
                opt.features |= QStyleOptionButton::DefaultButton;
            if (push->autoDefault())
                opt.features |= QStyleOptionButton::AutoDefaultButton;
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            // The caption keeps a little air to the frame.
            room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button).adjusted(2, 0, -2, 0);
        } else if (auto* tool = qobject_cast<QToolButton*>(button)) {
            Qt::ToolButtonStyle shown = tool->toolButtonStyle();
            // A button that follows the style has no layout of its own; the style's hint tells
            // which one is used.
            if (shown == Qt::ToolButtonFollowStyle)
                shown = Qt::ToolButtonStyle(style->styleHint(QStyle::SH_ToolButtonStyle, nullptr, tool));
            // The caption is not drawn beside a lone icon. With no icon set the caption is drawn
            // after all, so such a button goes on to be measured.
            if (shown == Qt::ToolButtonIconOnly && !button->icon().isNull())
                return;
            // Only an icon beside the caption takes width from it; one above it, or none, leaves
            // the whole width.
            if (shown != Qt::ToolButtonTextBesideIcon)
                iconRoom = 0;
            room = button->rect().adjusted(3, 0, -3, 0);
        }
        room.setLeft(room.left() + iconRoom);
        fit(button, text, button->font(), room, false);
    }

    // The style sizes the title's rectangle to the title: it is cut where
    // that rectangle runs past the box.
    void checkGroupBox(QGroupBox* box) {
        const QString text = Shown(box->title());
        if (text.trimmed().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(box);
        opt.text = box->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = box->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // The check box moves the title to the right, so the style must know of it before it is
        // asked for the title's place.
        if (box->isCheckable())
            opt.subControls |= QStyle::SC_GroupBoxCheckBox;
        if (box->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        const QRect label =
            box->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, box);
        // In a box 100 px wide, a title of 95 px that starts at 9 ends at 103, past the last pixel
        // 99, and the report says that it needs 95 and has 91.
        if (label.left() < 0 || label.right() > box->rect().right())
            report(box, text,
                   QStringLiteral("title needs %1 px, has %2")
                       .arg(label.width())
                       .arg(box->width() - label.left()));
    }

    void checkCombo(QComboBox* combo) {
        if (combo->isEditable()) {
            // A plain combo box chooses among its items (a code, a name); a
            // history of typed paths may scroll.
            if (combo->lineEdit())
                checkLineEdit(combo->lineEdit(), combo,
                              QLatin1String(combo->metaObject()->className()) == QLatin1String("QComboBox"));
            return;
        }
        // The measure is taken of the item chosen now; the other items in the list are not looked
        // at.
        const QString text = combo->currentText();
        if (text.trimmed().isEmpty() || IsPath(text))
            return;
        // The option describes the combo box to the style, whose answer for the edit field leaves
        // out the frame and the arrow.
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = false;
        opt.frame = combo->hasFrame();
        opt.currentText = text;
        opt.currentIcon = combo->itemIcon(combo->currentIndex());
        opt.iconSize = combo->iconSize();
        opt.subControls = QStyle::SC_All;
        QRect room = combo->style()
                         ->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo)
                         .adjusted(1, 0, -1, 0);
        if (!opt.currentIcon.isNull())
            room.setLeft(room.left() + opt.iconSize.width() + 4);
        fit(combo, text, combo->font(), room, false);
    }

    // A field for a value of bounded length (a date, a number, a code, a
    // name) shows its value whole; a path or free text may scroll. `owner`
    // is the control the edit belongs to (a combo box), for the report;
    // `choice` says that the edit shows one of the owner's items.
    void checkLineEdit(QLineEdit* edit, const QWidget* owner = nullptr, bool choice = false) {
        const QString text = edit->displayText();
        if (text.trimmed().isEmpty() || IsPath(text))
            return;
        const int unlimited = 32767; // QLineEdit's own maximum length
        // One sign is enough to count as bounded. A class derived from QLineEdit counts whatever
        // its settings, because the class name is compared exactly and not by inheritance.
        const bool bounded = choice || !edit->inputMask().isEmpty() || edit->validator() ||
                             edit->maxLength() < unlimited ||
                             QLatin1String(edit->metaObject()->className()) != QLatin1String("QLineEdit");
        if (!bounded)
            return;
        QStyleOptionFrame opt;
        opt.initFrom(edit);
        opt.rect = edit->rect();
        opt.lineWidth =
            edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit) : 0;
        opt.midLineWidth = 0;
        opt.state |= QStyle::State_Sunken;
        // The style takes off the frame, and the text margins set on the edit come off after that.
        QRect room = edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
        room = room.marginsRemoved(edit->textMargins());
        // The edit keeps two pixels on either side and one for the cursor.
        room.adjust(2, 0, -3, 0);
        // A line edit holds a single line, so just the width is compared, and fit with its test of
        // the height is not used.
        const QSize need = TextSize(edit->fontMetrics(), text, false, 0);
        if (need.width() > room.width())
            report(owner ? owner : edit, text,
                   QStringLiteral("needs %1 px, has %2").arg(need.width()).arg(room.width()));
    }

    void checkTabBar(QTabBar* bar) {
        // This is the space on both sides of a caption together. Of an odd amount the spare pixel
        // goes to the right: 25 is split into 12 and 13.
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QString text = Shown(bar->tabText(i));
            const QRect tab = bar->tabRect(i);
            // A tab that sticks out of the bar is reported for that alone, since the room for its
            // caption tells nothing as long as part of the tab is out of sight.
            if (!bar->rect().contains(tab)) {
                report(bar, text, QStringLiteral("tab runs past its bar"));
                continue;
            }
            QRect room = tab.adjusted(space / 2, 0, -(space - space / 2), 0);
            if (!bar->tabIcon(i).isNull())
                room.setLeft(room.left() + bar->iconSize().width() + 4);
            fit(bar, text, bar->font(), room, false, QStringLiteral("tab"));
        }
    }

    // Measures one cell by the text, font, flags and rectangle from the delegate; no place means
    // nothing to measure. Row 0 is the heading, so rows are numbered here as the table manager
    // numbers them and not as the view does.
    void checkPlace(const TOvcTableEx* table, const std::optional<TCellTextPlace>& place, int row, int col) {
        if (!place)
            return;
        fit(table, place->Text, place->Font, place->Rect, place->Flags & Qt::TextWordWrap,
            rowState_ + (row == 0 ? QStringLiteral("heading of column %1").arg(col)
                                  : QStringLiteral("row %1, column %2").arg(row).arg(col)));
    }

    void checkOwnTable(TOvcTableEx* table) {
        auto* model = qobject_cast<TTableModel*>(table->model());
        // The cells are read through the manager, so a table on another kind of model is left
        // alone.
        if (!model)
            return;
        const kursvang::TTableManager& m = model->Manager();
        if (!m.AllowRedraw() || m.LineCount() == 0)
            return;
        const QHeaderView* header = table->horizontalHeader();
        // In a dialog, which can grow, a cell that runs past the right edge
        // is cut there; the main window's panels scroll their wide tables.
        const bool inDialog = qobject_cast<const QDialog*>(table->window()) != nullptr;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (table->isColumnHidden(c))
                continue;
            if (header->isVisibleTo(root_)) {
                QRect rect(header->sectionViewportPosition(c), 0, header->sectionSize(c), header->height());
                // QRect counts its right edge in, so the last visible pixel of a viewport 400 wide
                // is 399.
                if (inDialog)
                    rect.setRight(std::min(rect.right(), header->viewport()->width() - 1));
                checkPlace(table, TCellDelegate::TextPlace(rect, m, 0, c), 0, c);
            }
            // View rows leave out the heading; CoreRow turns them into the manager's numbers for
            // the delegate and for the report.
            for (int r = 0; r < model->rowCount(); ++r) {
                if (table->isRowHidden(r))
                    continue;
                QRect cell = table->visualRect(model->index(r, c));
                if (inDialog)
                    cell.setRight(std::min(cell.right(), table->viewport()->width() - 1));
                checkPlace(table, TCellDelegate::TextPlace(cell, m, TTableModel::CoreRow(r), c),
                           TTableModel::CoreRow(r), c);
            }
        }
    }

    void checkHeader(QHeaderView* header) {
        if (!header || !header->isVisibleTo(root_) || !header->model())
            return;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const bool across = header->orientation() == Qt::Horizontal;
        for (int s = 0; s < header->count(); ++s) {
            if (header->isSectionHidden(s))
                continue;
            const QString text = header->model()->headerData(s, header->orientation()).toString();
            const QVariant font = header->model()->headerData(s, header->orientation(), Qt::FontRole);
            const int at = header->sectionViewportPosition(s);
            // Sections of a horizontal header lie side by side and share its height, those of a
            // vertical one lie below each other and share its width.
            QRect room = across ? QRect(at, 0, header->sectionSize(s), header->height())
                                : QRect(0, at, header->width(), header->sectionSize(s));
            room.adjust(margin, 0, -margin, 0);
            // The sort arrow takes its own width and one more margin from the heading of the
            // sorted column.
            if (header->isSortIndicatorShown() && header->sortIndicatorSection() == s)
                room.setRight(room.right() -
                              header->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) -
                              margin);
            // A highlighted heading (of the current cell) is drawn in bold.
            QFont shown = font.isValid() ? font.value<QFont>() : header->font();
            if (header->highlightSections())
                shown.setBold(true);
            // The report names the view around the header where there is one, since a header
            // seldom has a name that helps to find it.
            fit(header->parentWidget() ? header->parentWidget() : header, text, shown, room, false,
                QStringLiteral("heading %1").arg(s));
        }
    }

    // Measures the texts that a table, tree or list gets from its model, with the headers first.
    // Each room starts from the item's rectangle in the view and shrinks by the margins, an icon
    // and a check mark.
    void checkItemView(QAbstractItemView* view) {
        QAbstractItemModel* model = view->model();
        if (!model)
            return;
        auto* table = qobject_cast<QTableView*>(view);
        auto* tree = qobject_cast<QTreeView*>(view);
        auto* list = qobject_cast<QListView*>(view);
        if (table) {
            checkHeader(table->horizontalHeader());
            checkHeader(table->verticalHeader());
        }
        if (tree)
            checkHeader(tree->header());
        const bool wraps = table ? table->wordWrap() : tree ? tree->wordWrap() : list && list->wordWrap();
        // One pixel beyond the focus frame on either side is the margin Qt's own item drawing
        // keeps around a text.
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        const int icon = view->iconSize().isValid()
                             ? view->iconSize().width()
                             : view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
        const int indicator = view->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, view);
        // A tree or list shows its texts within its viewport, unless its
        // column is made as wide as its texts to be scrolled sideways (a
        // dump of long lines).
        const int viewportRight = view->viewport()->width() - 1;
        const auto sideways = [&](int column) {
            return tree && view->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                   tree->header()->sectionResizeMode(column) == QHeaderView::ResizeToContents;
        };
        // A std::function rather than a plain lambda, because it calls itself for the children of
        // an expanded row.
        const std::function<void(const QModelIndex&)> rows = [&](const QModelIndex& parent) {
            // At most 500 rows below each parent are measured, which bounds the work on long
            // lists.
            const int count = std::min(model->rowCount(parent), 500);
            for (int r = 0; r < count; ++r) {
                if ((table && table->isRowHidden(r)) || (tree && tree->isRowHidden(r, parent)) ||
                    (list && list->isRowHidden(r)))
                    continue;
                for (int c = 0; c < model->columnCount(parent); ++c) {
                    if ((table && table->isColumnHidden(c)) || (tree && tree->isColumnHidden(c)))
                        continue;
                    const QModelIndex index = model->index(r, c, parent);
                    const QString text = index.data(Qt::DisplayRole).toString();
                    QRect room = view->visualRect(index).adjusted(margin, 0, -margin, 0);
                    // An item without a rectangle is not laid out in the view, so it has no room
                    // to compare with.
                    if (room.isEmpty() || text.trimmed().isEmpty())
                        continue;
                    if (index.data(Qt::DecorationRole).isValid())
                        room.setLeft(room.left() + icon + margin);
                    if (index.data(Qt::CheckStateRole).isValid())
                        room.setLeft(room.left() + indicator + margin);
                    // Tables are excepted, as their columns may run past the viewport and be
                    // scrolled to. In a list 200 px wide with a margin of 3 the text has to end at
                    // 196.
                    if (!table && !sideways(c))
                        room.setRight(std::min(room.right(), viewportRight - margin));
                    const QVariant font = index.data(Qt::FontRole);
                    fit(view, text, font.isValid() ? font.value<QFont>() : view->font(), room, wraps,
                        QStringLiteral("row %1, column %2").arg(r).arg(c));
                }
                if (tree) {
                    // In a tree view, child rows hang on the first column. Those of a closed row
                    // are not drawn, so they are passed over.
                    const QModelIndex first = model->index(r, 0, parent);
                    if (tree->isExpanded(first))
                        rows(first);
                }
            }
        };
        rows(view->rootIndex());
    }

    void checkTextField(QAbstractScrollArea* field) {
        // A scroll bar whose maximum is zero has nothing to scroll to, so the text fits.
        if (field->verticalScrollBar()->maximum() <= 0)
            return;
        // Text beyond the edge is no problem as long as the user can scroll to it; a disabled
        // field or one without a bar offers no such way.
        if (field->isEnabled() && field->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
            return;
        QString text;
        if (auto* rich = qobject_cast<QTextEdit*>(field))
            text = rich->toPlainText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
            text = plain->toPlainText();
        report(field, text.left(40), QStringLiteral("its text runs past what the field can scroll to"));
    }

    // The part of a control that can be seen, in the root's coordinates.
    QRect seen(const QWidget* w) const {
        // Cutting with one container after another leaves an empty rectangle for a control that is
        // scrolled out of sight, and an empty one overlaps nothing.
        QRect r(w->mapTo(root_, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p && p != root_; p = p->parentWidget())
            r &= QRect(p->mapTo(root_, QPoint(0, 0)), p->size());
        return r & root_->rect();
    }

    // A group box covers the controls inside it by design, so a container and its content are not
    // compared.
    static bool related(const QWidget* a, const QWidget* b) {
        return a->isAncestorOf(b) || b->isAncestorOf(a);
    }

    void checkPlaces(const std::vector<QWidget*>& controls) {
        for (QWidget* w : controls) {
            // The control's own rectangle, in each container's coordinates in turn.
            QRect r(QPoint(0, 0), w->size());
            // Climbs one container at a time. A button at x 10 in a panel at x 20 is at 10 when
            // compared with the panel and at 30 when compared with the window. The first container
            // it sticks out of ends the climb, so a control gives one such line at most.
            for (QWidget* c = w; c != root_ && c->parentWidget(); c = c->parentWidget()) {
                QWidget* parent = c->parentWidget();
                r.translate(c->pos());
                if (IsScrollViewport(parent))
                    break; // scrolled content
                if (!parent->rect().contains(r)) {
                    report(w, {},
                           QStringLiteral("lies outside %1 (%2,%3 %4 x %5 in %6 x %7)")
                               .arg(parent == root_ ? QStringLiteral("its window") : Name(parent))
                               .arg(r.x())
                               .arg(r.y())
                               .arg(r.width())
                               .arg(r.height())
                               .arg(parent->width())
                               .arg(parent->height()));
                    break;
                }
            }
        }
        // The visible parts are worked out once per control, since each of them is compared with
        // all the later ones.
        std::vector<QRect> rects;
        rects.reserve(controls.size());
        for (QWidget* w : controls)
            rects.push_back(seen(w));
        // Each pair is met once. Qt keeps siblings in stacking order, the later above the earlier,
        // so the report says that the later one lies over the other. Controls that merely touch do
        // not overlap: one that covers 0 to 99 leaves 100 free for the next.
        for (std::size_t i = 0; i < controls.size(); ++i)
            for (std::size_t j = i + 1; j < controls.size(); ++j)
                if (!related(controls[i], controls[j]) && rects[i].intersects(rects[j]))
                    report(controls[j], {}, QStringLiteral("lies over %1").arg(Name(controls[i])));
    }

    QWidget* root_ = nullptr;
    QString rowState_;
    std::vector<std::string> problems_;
    std::set<std::string> seen_;
};

// New sizes after a page change or an unfolded row arrive as posted events, and handling these can
// post more. One round could leave old geometry to be measured, so there are three.
void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The rows of our own tables that folding hides.
struct Folding {
    // The manager is not owned; it is reached through the table's model, so a Folding must not
    // outlive the window.
    kursvang::TTableManager* manager;
    // One flag for each line, by line number, as it was before unfolding.
    std::vector<bool> hidden;
};

// Takes down which lines are hidden in the visible tables of our own. UnfoldedCheck has to call
// this before it opens anything, as these flags are its record of the state to return to.
std::vector<Folding> FoldedTables(QWidget* window) {
    std::vector<Folding> folded;
    for (TOvcTableEx* table : window->findChildren<TOvcTableEx*>()) {
        auto* model = qobject_cast<TTableModel*>(table->model());
        if (!table->isVisibleTo(window) || !model)
            continue;
        kursvang::TTableManager& m = model->Manager();
        Folding f{&m, {}};
        bool any = false;
        for (int r = 0; r < m.LineCount(); ++r) {
            f.hidden.push_back(m.Line(r).Hidden);
            any = any || m.Line(r).Hidden;
        }
        // With no hidden line a second pass would show the same rows again, so such a table is
        // left out.
        if (any && m.AllowRedraw())
            folded.push_back(std::move(f));
    }
    return folded;
}

// Shows the folded rows as they are when unfolded, the texts they gave
// their tables' widths included, and puts them back.
void UnfoldedCheck(QWidget* window, Checker& checker) {
    std::vector<Folding> folded = FoldedTables(window);
    if (folded.empty())
        return;
    for (Folding& f : folded)
        for (int r = 0; r < f.manager->LineCount(); ++r)
            if (f.manager->Line(r).Level == 0 && f.manager->IsParentLine(r))
                f.manager->ExpandLine(r, true);
    Settle();
    // The prefix tells the reader to unfold the table to find the cell. It also makes the line
    // differ from one found with the rows closed, so a cell that is cut in both states is listed
    // twice; problems outside these tables carry no prefix and are still listed once.
    checker.SetRowState(QStringLiteral("unfolded: "));
    checker.Check(window);
    checker.SetRowState({});
    for (Folding& f : folded) {
        f.manager->CollapseAll();
        for (int r = 0; r + 1 < f.manager->LineCount(); ++r)
            if (f.manager->IsParentLine(r) && r + 1 < static_cast<int>(f.hidden.size()) && !f.hidden[r + 1] &&
                f.manager->Line(r + 1).Hidden)
                f.manager->ExpandLine(r, false);
    }
    Settle();
}

// The window as it stands, and its tables unfolded.
void CheckEveryRowState(QWidget* window, Checker& checker) {
    // The state the window opens with comes first, because unfolding may also change the widths of
    // columns.
    checker.Check(window);
    UnfoldedCheck(window, checker);
}

} // namespace

std::vector<std::string> CheckWindowLayout(const SnapshotView& view) {
    std::vector<std::string> problems;
    // The window manager shortens a caption its title bar cannot hold. The main
    // window is left out: the user sizes it, and its caption names the open file.
    const QString caption = view.window->windowTitle();
    if (qobject_cast<const QDialog*>(view.window) &&
        view.window->width() < kursvang::WindowWidthForCaption(caption))
        problems.push_back(QStringLiteral("%1: caption \"%2\" needs %3 px, has %4")
                               .arg(Name(view.window), caption)
                               .arg(kursvang::WindowWidthForCaption(caption))
                               .arg(view.window->width())
                               .toStdString());
    Checker checker;
    // The same checker goes through all the pages, so what is visible on several of them is
    // reported once.
    ForEveryTabPage(view.window, [&] { CheckEveryRowState(view.window, checker); });
    // A popup is not among the widgets visited from the window, so it is checked as a root, once,
    // after the tabs are back on their first shown page.
    for (QWidget* popup : view.popups)
        checker.Check(popup);
    const std::vector<std::string> found = checker.Problems();
    problems.insert(problems.end(), found.begin(), found.end());
    return problems;
}

// Calls look for the window as it stands and again for each other enabled page of its visible tab
// widgets. One tab widget is turned at a time while the others stay put: two side by side with 3
// and 2 enabled pages give 1 + 2 + 1 = 4 calls, not 6.
void ForEveryTabPage(QWidget* window, const std::function<void()>& look) {
    look();
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        if (!tabs->isVisibleTo(window))
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            // The shown page was covered by the first call, and a disabled tab cannot be opened by
            // the user.
            if (i == shown || !tabs->isTabEnabled(i))
                continue;
            tabs->setCurrentIndex(i);
            Settle();
            look();
        }
        // Back to the page it opened with, so the next tab widget is looked at in the window's
        // opening state.
        tabs->setCurrentIndex(shown);
        Settle();
    }
}
