// The customer list's progress dialog, headless.

#include "kursvang/datafiles_qt/progress_dlg.h"

#include <QImage>
#include <QtTest>

namespace kursvang {

// Each test builds its own dialog, so no gauge value carries over from one test to the next.
class ProgressDlgTest : public QObject {
    Q_OBJECT
private slots:
    void percentages_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("gauge");
        // value / maximum x 100, halves to the even neighbour
        QTest::newRow("3/4") << 3 << 4 << 75;
        QTest::newRow("1/3") << 1 << 3 << 33; // 33.33
        QTest::newRow("2/3") << 2 << 3 << 67; // 66.67
        QTest::newRow("1/8") << 1 << 8 << 12; // 12.5 -> 12
        QTest::newRow("3/8") << 3 << 8 << 38; // 37.5 -> 38
        QTest::newRow("8/8") << 8 << 8 << 100;
        QTest::newRow("0/5") << 0 << 5 << 0;
    }
    // Qt Test runs this once for each row of percentages_data, which it finds by the _data suffix;
    // the QFETCH names and types must match the columns there.
    void percentages() {
        QFETCH(int, value);
        QFETCH(int, maximum);
        QFETCH(int, gauge);
        TfProgressDlg dlg;
        dlg.SetProgress(value, maximum);
        QCOMPARE(dlg.Gauge1()->Progress(), gauge);
    }

    // The 50 from 1/2 shows what is kept: 5/4 would be 125 percent and a maximum of 0 allows no
    // division, and neither call moves the gauge.
    void aboveHundredOrNoMaximumLeavesTheGauge() {
        TfProgressDlg dlg;
        dlg.SetProgress(1, 2);
        dlg.SetProgress(5, 4);
        QCOMPARE(dlg.Gauge1()->Progress(), 50);
        dlg.SetProgress(1, 0);
        QCOMPARE(dlg.Gauge1()->Progress(), 50);
    }

    void formAndPainting() {
        TfProgressDlg dlg;
        dlg.setWindowTitle("Undersøger kundeliste...");
        QCOMPARE(dlg.size(), QSize(380, 139));
        QCOMPARE(dlg.Gauge1()->Progress(), 0);
        QCOMPARE(dlg.Gauge1()->objectName(), QString("Gauge1"));
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(dlg.Gauge1()->font().bold());
        QCOMPARE(dlg.Gauge1()->font().pixelSize(), 19);
        dlg.show();
        dlg.SetProgress(1, 2);
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        // Half the pie is white: the left half (clockwise from twelve o'clock
        // the first half lies on the right) stays navy.
        const QImage img = dlg.Gauge1()->grab().toImage();
        // The samples lie 30 pixels beside and 20 below the centre. Clockwise from twelve, the
        // right one is at about 124 degrees, inside the 180 that 50 percent fills, and the left
        // one at about 236.
        const int cx = img.width() / 2;
        const int cy = img.height() / 2;
        QCOMPARE(img.pixelColor(cx + 30, cy + 20), QColor(Qt::white));
        QCOMPARE(img.pixelColor(cx - 30, cy + 20), QColor(0, 0, 128));
        QCOMPARE(img.pixelColor(2, 2), QColor(0, 0, 128));
    }
};

} // namespace kursvang

// Supplies main with the Qt application object that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(kursvang::ProgressDlgTest)
#include "test_progress_dlg.moc"
