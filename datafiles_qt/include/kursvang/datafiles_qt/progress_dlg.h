#pragma once
// The progress dialog the customer list shows while it examines its files: one
// gauge drawn as a pie, navy with white, and the percentage in its middle.

#include <QDialog>
#include <QWidget>

namespace kursvang {

/// value / maximum x 100 rounded to the nearest whole number, halves to the
/// even neighbour; -1 when the maximum is not above 0.
int ProgressPercent(int value, int maximum);

/// A pie gauge: the share of the circle drawn is the progress in percent.
class TPieGauge : public QWidget {
    Q_OBJECT
public:
    explicit TPieGauge(QWidget* parent = nullptr);
    int Progress() const { return progress_; }
    void SetProgress(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int progress_ = 0;
};

class TfProgressDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfProgressDlg(QWidget* parent = nullptr);

    /// Shows value / maximum as a percentage (halves to even) when it is at
    /// most 100, then lets pending events run so the dialog repaints during a
    /// long loop.
    void SetProgress(int value, int maximum);
    TPieGauge* Gauge1() const { return gauge_; }

private:
    TPieGauge* gauge_;
};

} // namespace kursvang
