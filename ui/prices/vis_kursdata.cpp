// The viewer of the local price database.

#include "kursvang/ui/prices/vis_kursdata.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace kursvang {

// ---- chart -----------------------------------------------------------------------------------

TKursChart::TKursChart(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("Chart"));
    // Qt fills the widget with the palette's Window colour before paintEvent runs, so the painting
    // code draws straight onto white.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setMinimumHeight(150);
}

// Replaces the whole series and schedules a repaint. The points must come oldest first, because
// paintEvent takes the date axis from the first and last of them.
void TKursChart::SetPoints(std::vector<KursPoint> points) {
    points_ = std::move(points);
    update();
}

void TKursChart::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The margins make room for the labels: 64 pixels on the left for the price texts, which are
    // 60 wide, and 30 below for the months.
    const QRect area = rect().adjusted(64, 10, -24, -30);
    p.setPen(Qt::black);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    // An empty series shows the bare axes. Everything below needs at least one point, as it
    // dereferences the lowest and highest and uses front() and back().
    if (points_.empty())
        return;
    const auto [minK, maxK] =
        std::minmax_element(points_.begin(), points_.end(),
                            [](const KursPoint& a, const KursPoint& b) { return a.kurs < b.kurs; });
    // x1 is kept at least one day after x0, so a single point divides by 1 instead of 0 and lands
    // on the left edge.
    const double x0 = points_.front().date, x1 = std::max(points_.back().date, x0 + 1);
    const double y0 = minK->kurs, y1 = std::max(maxK->kurs, y0 + 1e-9);
    // Maps a point linearly into the area. Screen y grows downwards, so the height is subtracted
    // from the bottom: with prices from 100 to 200, a price of 150 lies halfway up.
    auto at = [&](const KursPoint& k) {
        return QPointF(area.left() + (k.date - x0) / (x1 - x0) * area.width(),
                       area.bottom() - (k.kurs - y0) / (y1 - y0) * area.height());
    };
    p.drawText(QRect(0, area.top() - 6, 60, 14), Qt::AlignRight, QString::fromStdString(ShortestDecimal(y1)));
    p.drawText(QRect(0, area.bottom() - 8, 60, 14), Qt::AlignRight,
               QString::fromStdString(ShortestDecimal(y0)));
    // The bottom axis as "MMM/YY" at both ends.
    static const char* const months[] = {"jan", "feb", "mar", "apr", "maj", "jun",
                                         "jul", "aug", "sep", "okt", "nov", "dec"};
    for (const KursPoint* k : {&points_.front(), &points_.back()}) {
        int y = 0, m = 0, d = 0;
        DecodeDate(k->date, y, m, d);
        // The year is cut to two digits and padded with a zero, so March 2009 reads "mar/09".
        const QString text = QStringLiteral("%1/%2")
                                 .arg(QString::fromLatin1(months[m - 1]))
                                 .arg(y % 100, 2, 10, QLatin1Char('0'));
        p.drawText(QRectF(at(*k).x() - 25, area.bottom() + 4, 50, 16), Qt::AlignCenter, text);
    }
    QPainterPath path(at(points_.front()));
    for (const KursPoint& k : points_)
        path.lineTo(at(k));
    p.setPen(QPen(Qt::blue, 1.5));
    p.drawPath(path);
}

// ---- dialog ----------------------------------------------------------------------------------

namespace {

// At most `max` characters are typed into a box, while an entry chosen from its list stays whole however
// long it is (the name lists' entries are longer than a name), and may still be shortened by typing: a
// cut entry would name no paper.
class TypedLength : public QValidator {
public:
    TypedLength(QComboBox* box, int max)
        : QValidator(box)
        , box_(box)
        , max_(max) {
        // The edit holds the changed text already while it asks: the length before comes from here.
        connect(box->lineEdit(), &QLineEdit::textChanged, this,
                [this](const QString& text) { shown_ = text.size(); });
    }
    // Besides texts within the limit, any text no longer than the one before passes. With a limit
    // of 30 and a chosen entry of 40 characters, deleting down to 39 is accepted while typing a
    // 41st is refused, unless the result is itself an entry of the list.
    State validate(QString& input, int&) const override {
        const bool fits = input.size() <= max_ || input.size() <= shown_;
        return fits || box_->findText(input, Qt::MatchExactly) >= 0 ? Acceptable : Invalid;
    }

private:
    QComboBox* box_;
    int max_;
    // The length of the edit's text after its latest change, kept by the textChanged connection
    // because validate sees just the new text.
    qsizetype shown_ = 0;
};

} // namespace

// Builds the five search boxes, the memo and the chart, and connects each box to changed(). Until
// Setup has handed over a database, changed() returns at once, so typing has no effect.
TfVisKursdata::TfVisKursdata(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fVisKursdata"));
    resize(563, 800);
    btnHelp->hide();
    pnNy->hide();
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* panel = new QWidget(pnlClient);
    auto* form = new QFormLayout(panel);
    auto box = [&](const char* caption, const char* name, int maxLength, bool upper) {
        auto* c = new QComboBox(panel);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // What is typed is looked up as typed: a completion would show a paper before its code is whole,
        // and complete a name into an entry longer than a name may be typed.
        NoItemCompletion(c);
        // The box is the validator's parent and deletes it. The limit is 12 characters for the
        // ISIN boxes and 30 for the names and the currency.
        c->lineEdit()->setValidator(new TypedLength(c, maxLength));
        if (upper)
            UpperCaseTyping(c->lineEdit());
        form->addRow(QString::fromUtf8(caption), c);
        return c;
    };
    cbAktieIsin = box("Aktie ISIN-kode", "cbAktieIsin", 12, true);
    cbAktieNavn = box("Aktie navn", "cbAktieNavn", 30, false);
    cbOblIsin = box("Obligation ISIN-kode", "cbOblIsin", 12, true);
    cbOblNavn = box("Obligation navn", "cbOblNavn", 30, false);
    cbValuta = box("Valuta", "cbValuta", 30, false);
    layout->addWidget(panel);
    Memo1 = new QPlainTextEdit(pnlClient);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setFixedHeight(320);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(Memo1);
    Chart = new TKursChart(pnlClient);
    layout->addWidget(Chart, 1);
    // The window opens ready for a share's code.
    cbAktieIsin->setFocus();
    for (Box b : {AktieIsin, AktieNavn, OblIsin, OblNavn, Valuta})
        connect(combo(b), &QComboBox::currentTextChanged, this, [this, b] {
            // Reading the database may throw, and an exception must not escape from a slot into
            // Qt's event handling, so it ends here as a message.
            try {
                changed(b);
            } catch (const std::exception& e) {
                CenteredMessage(this, e.what(), MsgDlgType::Error, mbOK);
            }
        });
}

QComboBox* TfVisKursdata::combo(Box box) const {
    switch (box) {
    case AktieIsin:
        return cbAktieIsin;
    case AktieNavn:
        return cbAktieNavn;
    case OblIsin:
        return cbOblIsin;
    case OblNavn:
        return cbOblNavn;
    case Valuta:
        break;
    }
    return cbValuta;
}

// Fills the five lists and resets the boxes. Just the address of the database is kept, so it must
// outlive the dialog's use of it.
void TfVisKursdata::Setup(const TAutoKurser& db) {
    setWindowTitle(QStringLiteral("Oversigt over de downloadede kursdata"));
    CheckOnClose = false;
    db_ = &db;
    // Clearing and filling the boxes emits currentTextChanged; the flag makes changed() ignore
    // those signals.
    updating_ = true;
    auto fill = [](QComboBox* c, const std::vector<TAutoKurser::ListEntry>& entries) {
        c->clear();
        // The record number travels as the item's data, so the sorting below cannot separate a
        // text from its record.
        for (const TAutoKurser::ListEntry& e : entries)
            c->addItem(QString::fromStdString(e.Text), e.Entry.RecNo);
        c->model()->sort(0);
        // A combo box selects the first item added to it when it was empty; this leaves it blank
        // instead.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
        c->setToolTip(QStringLiteral("(Antal: %1)").arg(c->count()));
    };
    fill(cbAktieIsin, db.GetAktieKodeListe());
    fill(cbAktieNavn, db.GetAktieNavnListe());
    fill(cbOblIsin, db.GetObligationKodeListe());
    fill(cbOblNavn, db.GetObligationNavnListe());
    fill(cbValuta, db.GetValutaKodeListe());
    updating_ = false;
    // The months of the set the database has loaded, wherever that set lies.
    db.GetPapirMaanedInterval(BeginId, EndId);
}

// Reads one record and shows its lines and points. It returns false without a database or when the
// read fails, and then leaves the memo and chart as they were; changed() clears them.
bool TfVisKursdata::showRecord(Box box, int recNo) {
    if (!db_)
        return false;
    std::vector<std::string> lines;
    std::vector<KursPoint> points;
    if (box == Valuta) {
        TValutaRecord record;
        if (!db_->ReadValutaRecord(recNo, record))
            return false;
        lines = ValutaMemoLines(record);
        points = ValutaChartPoints(record);
        // The currency's name for the trace is taken from its list entry, up to the first space.
        shownPaper_ = combo(box)->itemText(combo(box)->findData(recNo)).section(QLatin1Char(' '), 0, 0);
    } else {
        TPapirRecord record;
        // Shares and bonds share a record type but lie in separate data files, so a record number
        // means something only together with the kind of box it came from.
        const bool aktie = box == AktieIsin || box == AktieNavn;
        if (!db_->ReadPapirRecord(recNo, aktie ? kAktieDataFile : kOblDataFile, record))
            return false;
        lines = PapirMemoLines(record, BeginId, EndId);
        points = PapirChartPoints(record, BeginId, EndId);
        shownPaper_ = QString::fromStdString(record.Isin + " " + record.Navn);
    }
    QStringList text;
    for (const std::string& l : lines)
        text << QString::fromStdString(l);
    Memo1->setPlainText(text.join(QLatin1Char('\n')));
    Chart->SetPoints(std::move(points));
    return true;
}

// Blanks the boxes that do not belong to the record shown. The flag is needed because each blanked
// box signals a change, and changed() would answer the empty text by clearing the memo just
// filled.
void TfVisKursdata::clearOthers(Box box) {
    updating_ = true;
    for (Box other : {AktieIsin, AktieNavn, OblIsin, OblNavn, Valuta}) {
        // A share found by its code leaves the currency box as it is; a choice in any other box
        // clears it.
        if (other == box || (box == AktieIsin && other == Valuta))
            continue;
        combo(other)->setCurrentIndex(-1);
        combo(other)->setEditText(QString());
    }
    updating_ = false;
}

// Runs at each change of a box's text, whether typed or picked. An exact list entry gives its
// record number directly; other text is looked up in the database, and what is found replaces the
// memo and chart.
void TfVisKursdata::changed(Box box) {
    if (updating_ || !db_)
        return;
    QComboBox* c = combo(box);
    const QString text = c->currentText();
    int recNo = -1;
    const int index = c->findText(text, Qt::MatchExactly);
    if (index >= 0) {
        recNo = c->itemData(index).toInt();
    } else {
        const std::string typed = text.toStdString();
        const bool codeBox = box == AktieIsin || box == OblIsin;
        // A code is looked up only once it has all 12 characters, while names and currencies are
        // tried at every keystroke.
        if (!codeBox || text.size() == 12) {
            if (box == AktieIsin || box == AktieNavn)
                recNo = db_->FindAktieIndex(typed);
            else if (box == OblIsin || box == OblNavn)
                recNo = db_->FindObligationIndex(typed);
            else
                recNo = db_->FindValutaIndex(typed);
        }
    }
    // Emptied first, so that a failed lookup does not leave the previous paper's name in the
    // trace.
    shownPaper_.clear();
    // recNo is still -1 for an unfinished code, and then no record is read.
    const bool shown = recNo >= 0 && showRecord(box, recNo);
    if (shown) {
        clearOthers(box);
    } else {
        // With nothing found the memo and chart go blank, but the other boxes keep their texts.
        Memo1->clear();
        Chart->SetPoints({});
    }
    if (UiTraceOn())
        UiTrace(QStringLiteral("kursdata %1 valgt %2 papir %3 punkter %4 | %5")
                    .arg(c->objectName(), index >= 0 ? c->itemText(index) : text, shownPaper_)
                    .arg(Chart->Points().size())
                    .arg(Memo1->toPlainText()));
}

void ShowKursdata(QWidget* owner, const TAutoKurser* db) {
    static const TAutoKurser ingen;
    TfVisKursdata dlg(owner);
    dlg.Setup(db != nullptr ? *db : ingen);
    RunModal(dlg);
}

} // namespace kursvang
