#pragma once
// The viewer of the local price database: pick a share, a bond or a currency
// by code or name and see its master data and monthly prices as lines and as
// a small line chart.

#include "kursvang/ui/forms/frr_dlg.h"
#include "kursvang/ui/prices/kursdata_lines.h"

#include <QWidget>
#include <string>
#include <vector>

class QComboBox;
class QPlainTextEdit;

namespace kursvang {

/// One line series of monthly prices, drawn with QPainter; the points are
/// readable (oldest first).
class TKursChart : public QWidget {
    Q_OBJECT
public:
    explicit TKursChart(QWidget* parent = nullptr);
    void SetPoints(std::vector<KursPoint> points);
    const std::vector<KursPoint>& Points() const { return points_; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    std::vector<KursPoint> points_;
};

class TfVisKursdata : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfVisKursdata(QWidget* parent = nullptr);
    /// Fills the boxes from the database and takes the months of its share and bond prices.
    void Setup(const TAutoKurser& db);

    QComboBox* cbAktieIsin;
    QComboBox* cbAktieNavn;
    QComboBox* cbOblIsin;
    QComboBox* cbOblNavn;
    QComboBox* cbValuta;
    QPlainTextEdit* Memo1;
    TKursChart* Chart;
    int BeginId = 0;
    int EndId = 0;

private:
    enum Box { AktieIsin, AktieNavn, OblIsin, OblNavn, Valuta };
    void changed(Box box);
    bool showRecord(Box box, int recNo);
    void clearOthers(Box box);
    QComboBox* combo(Box box) const;
    const TAutoKurser* db_ = nullptr;
    bool updating_ = false;
    QString shownPaper_; // the code and name of what the memo shows, for the UI trace
};

/// "&Stam- og kursdata": the viewer on the program's price database (an
/// empty one when there is none).
void ShowKursdata(QWidget* owner, const TAutoKurser* db);

} // namespace kursvang
