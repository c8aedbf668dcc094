/*
 * Shows progress as a pie with the percentage written across it. The dialog turns a value and a
 * maximum into a whole percent and hands it to the gauge, which repaints when the number changes.
 */
#include "kursvang/datafiles_qt/progress_dlg.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <cfenv>
#include <cmath>

namespace kursvang {
namespace {

// Nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value) {
    // The rounding mode belongs to the whole thread, so it is put back for the code that runs
    // afterwards.
    const int previous = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(value);
    std::fesetround(previous);
    return r;
}

} // namespace

// Returns -1 when there is no positive maximum. Halves go to the even number: 1 of 8 is 12.5 and
// gives 12, 3 of 8 is 37.5 and gives 38. Extreme results are clamped before the conversion to int.
int ProgressPercent(int value, int maximum) {
    if (maximum <= 0) {
        return -1;
    }
    const double percent = RoundHalfEven(static_cast<double>(value) / static_cast<double>(maximum) * 100.0);
    if (percent < -1.0 || percent > 1000000.0) {
        return percent < 0 ? -1 : 1000000;
    }
    return static_cast<int>(percent);
}

TPieGauge::TPieGauge(QWidget* parent)
    : QWidget(parent) {
    setObjectName("Gauge1");
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(19);
    setFont(f);
}

void TPieGauge::SetProgress(int percent) {
    if (percent != progress_) {
        progress_ = percent;
        update();
    }
}

void TPieGauge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0, 0, 128));
    const int side = std::min(width(), height()) - 4;
    const QRect circle((width() - side) / 2, (height() - side) / 2, side, side);
    p.setPen(Qt::white);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(circle);
    if (progress_ > 0) {
        p.setBrush(Qt::white);
        // Qt angles are in 1/16 degree, counter-clockwise from three o'clock:
        // start at twelve o'clock and run clockwise.
        p.drawPie(circle, 90 * 16, -progress_ * 360 * 16 / 100);
    }
    p.setPen(Qt::white);
    // XOR with white inverts what lies beneath, so the digits are black over the white pie and
    // light over the dark blue.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.drawText(rect(), Qt::AlignCenter, QString::number(progress_) + "%");
}

TfProgressDlg::TfProgressDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , gauge_(new TPieGauge(this)) {
    setObjectName("fProgressDlg");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(gauge_);
    setFixedSize(380, 139);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

// Percentages outside 0 to 100 leave the gauge as it was. Events are handled on each call so that
// the window repaints during long work, which means other slots can run before this returns.
void TfProgressDlg::SetProgress(int value, int maximum) {
    const int percent = ProgressPercent(value, maximum);
    if (percent >= 0 && percent <= 100) {
        gauge_->SetProgress(percent);
    }
    QCoreApplication::processEvents();
}

} // namespace kursvang
