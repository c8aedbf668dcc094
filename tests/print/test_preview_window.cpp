// The preview window offscreen: layout of a report, paging buttons and
// label, a failed layout, clicks on the page and the print button.
#include "../foundation_qt/qt_test_env.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/harness_report.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/transform.h"
#include "kursvang/print/ui/preview.h"

#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <stdexcept>

using namespace kursvang::print;

// Runs the preview window against a small generated report and checks its buttons, painting, mouse
// and keys. Each test builds a Rig from a temporary folder and a page count, then usually a
// TViewForm on the rig's viewer and print job. Nothing can be paged before the layout has run,
// either by calling Layout or through the first paint. The page position is reached through both
// viewer and form, so a change made in the viewer shows in the form's label. Closing leaves a
// result: 1 for the close button, 2 for print.
class PreviewWindowTest : public QObject {
    Q_OBJECT

    struct Rig {
        explicit Rig(const QString& folder, int pages)
            : printer(std::make_unique<PdfFilePrinterBackend>((folder + "/unused.pdf").toStdString())) {
            print.SetTable(&table);
            print.SetViewer(&viewer);
            // With 0 pages no report is made and report stays null, leaving the test to supply its
            // own OnCreatePrint. Otherwise the header and footer files are written before the
            // report is built on that folder.
            if (pages > 0) {
                WriteHarnessHeaderFooterFiles(folder.toStdString());
                report = std::make_unique<HarnessReport>(print, folder.toStdString(), "Jens Hansen", pages);
            }
        }
        // The order of these members matters: they are built from top to bottom and destroyed in
        // reverse. print takes the address of printer, and report is given print, so report must
        // go first and context last.
        ScopedEngineContext context;
        TQwPrinter printer;
        TProgPrint print{&printer};
        TTablePrint table;
        TViewPrint viewer;
        std::unique_ptr<HarnessReport> report;
    };

private slots:
    void pagingAndLabel() {
        QTemporaryDir dir;
        Rig rig(dir.path(), 3);
        TViewForm form(rig.viewer, rig.print);
        form.resize(900, 700);
        // The window is not shown here, so the layout is started by hand instead of by the first
        // paint.
        form.Layout();
        QVERIFY(form.LaidOut());
        QCOMPARE(form.State().PageCount(), 3);
        QCOMPARE(form.Panel1->text(), QString("Side 1 / 3"));
        QVERIFY(!form.PrevBtn->isEnabled());
        QVERIFY(form.NextBtn->isEnabled());
        form.NextBtn->click();
        QCOMPARE(form.Panel1->text(), QString("Side 2 / 3"));
        rig.viewer.SetPage(3); // one past the last page
        QCOMPARE(rig.viewer.PageIndex(), 2);
        QCOMPARE(form.Panel1->text(), QString("Side 3 / 3"));
        QVERIFY(!form.NextBtn->isEnabled());
        // Index 2 is already even, so the page stays put, and as the third of three it has no
        // right page; the label therefore does not change.
        form.TwoPagesBtn->click();
        QCOMPARE(form.Panel1->text(), QString("Side 3 / 3"));
        QCOMPARE(form.TwoPagesBtn->text(), QString("&1 side"));
        // Zooming leaves two-page mode, so the caption goes back to offering two pages, while the
        // button stays disabled until the zoom is 1 again.
        form.ZoomInBtn->click();
        QCOMPARE(form.TwoPagesBtn->text(), QString("&2 sider"));
        QVERIFY(!form.TwoPagesBtn->isEnabled());
        QVERIFY(form.ZoomOutBtn->isEnabled());
        // Drawing a zoomed page sizes the paint box to the page.
        form.grab();
        QVERIFY(form.PaintBox1->height() > form.PaintBox1->width());
        form.ZoomOutBtn->click();
        QVERIFY(!form.ZoomOutBtn->isEnabled());
        QVERIFY(form.TwoPagesBtn->isEnabled());
    }

    // The pages are painted where the hit test finds them: both use the
    // centred viewport of the page's proportions.
    void pagesArePaintedWhereClicksFindThem() {
        QTemporaryDir dir;
        Rig rig(dir.path(), 3);
        TViewForm form(rig.viewer, rig.print);
        form.resize(1000, 500);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Layout();
        form.TwoPagesBtn->click();
        QCOMPARE(form.Panel1->text(), QString("Side 1+2 / 3"));
        // Painted before the transformation is read, so that the viewport below describes the
        // drawing held in the image.
        const QImage image = form.PaintBox1->grab().toImage();
        TTransObj* t = rig.print.Trans();
        QVERIFY(t && t->TwoPages());
        const PageRect v = t->MappedViewport();
        // Multiplies before dividing because these are whole numbers. With left 100, width 800 and
        // extent 1000, logical 250 gives 100 + 250 * 800 / 1000 = 300; dividing first would give
        // 100.
        auto screenX = [&](int logical) { return v.Left + logical * v.Width / t->WindowExtX(); };
        auto screenY = [&](int logical) { return v.Top + logical * v.Height / t->WindowExtY(); };
        for (int page = 0; page < 2; ++page) {
            const PageRect& r = t->PageRectAt(page);
            // A blank spot low on the page is white; just outside the page's left edge is not.
            const QPoint inside(screenX(r.Left + r.Width / 10), screenY(r.Top + r.Height * 8 / 10));
            // Three pixels outside leaves room for rounding at the page's edge.
            const QPoint outside(screenX(r.Left) - 3, inside.y());
            QCOMPARE(image.pixelColor(inside), QColor(Qt::white));
            QVERIFY(image.pixelColor(outside) != QColor(Qt::white));
            int hitPage = -1;
            int xp = 0;
            int yp = 0;
            QVERIFY(t->PointToPage(inside.x(), inside.y(), hitPage, xp, yp));
            QCOMPARE(hitPage, page);
            // The spot was placed a tenth across and eight tenths down, so the hit test should
            // answer 10 and 80; one percent either way covers rounding.
            QVERIFY(qAbs(xp - 10) <= 1 && qAbs(yp - 80) <= 1);
        }
        // Guards against a tiny viewport, where the positions above would nearly coincide and
        // prove little.
        QVERIFY(v.Width > 300);
        form.hide();
    }

    void failedLayoutShowsTheErrorAndStaysOpen() {
        QTemporaryDir dir;
        Rig rig(dir.path(), 0);
        rig.print.OnCreatePrint = [](TProgPrint&) {
            throw std::runtime_error("Rapporten kunne ikke dannes");
        };
        TViewForm form(rig.viewer, rig.print);
        form.resize(600, 400);
        form.grab(); // the first paint lays out; nothing may escape it
        // True after a failure as well: it tells that the layout was tried, while LayoutError
        // tells what went wrong.
        QVERIFY(form.LaidOut());
        QCOMPARE(QString::fromStdString(form.LayoutError()), QString("Rapporten kunne ikke dannes"));
        QCOMPARE(form.Panel1->text(), QString("Side 1 / 0"));
        QVERIFY(!form.PrevBtn->isEnabled());
        QVERIFY(!form.NextBtn->isEnabled());
        auto* error = form.findChild<QLabel*>("ErrorLabel");
        QVERIFY(error && !error->isHidden());
        QCOMPARE(error->text(), QString("Rapporten kunne ikke dannes"));
        form.Click(300, 200, true); // ignored, no exception
        QCOMPARE(form.State().Zoom(), 1);
    }

    void clicksZoomAroundThePoint() {
        QTemporaryDir dir;
        Rig rig(dir.path(), 2);
        TViewForm form(rig.viewer, rig.print);
        form.resize(900, 700);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Layout();
        form.grab();
        TTransObj* t = rig.print.Trans();
        QVERIFY(t);
        const PageRect v = t->MappedViewport();
        // In the letterbox beside the page: a miss, nothing changes.
        form.Click(v.Left + 2, v.Top + v.Height / 2, true);
        QCOMPARE(form.State().Zoom(), 1);
        // The centre of the page: one level in, the point in the middle.
        QTest::mouseClick(form.PaintBox1, Qt::LeftButton, {},
                          QPoint(v.Left + v.Width / 2, v.Top + v.Height / 2));
        QCOMPARE(form.State().Zoom(), 2);
        QVERIFY(form.ZoomOutBtn->isEnabled());
        QVERIFY(!form.TwoPagesBtn->isEnabled());
        QScrollBar* bar = form.ScrollBox1->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // A click in the centre should leave the bar near half its range. With a maximum of 700
        // that is 350, give or take 72.
        QVERIFY(qAbs(bar->value() - bar->maximum() / 2) <= bar->maximum() / 10 + 2);
        // Keys scroll even while a button has the focus.
        form.NextBtn->setFocus();
        // Page Down moves nine tenths of the visible height and an arrow key one tenth: at height
        // 600, 540 and 60. Both stop at the ends of the bar, hence the min and max in the expected
        // values.
        const int before = bar->value();
        QTest::keyClick(form.NextBtn, Qt::Key_PageDown);
        QCOMPARE(bar->value(),
                 std::min(bar->maximum(), before + form.ScrollBox1->viewport()->height() * 9 / 10));
        const int afterPage = bar->value();
        const int lineStep = form.ScrollBox1->viewport()->height() / 10;
        QTest::keyClick(form.NextBtn, Qt::Key_Up);
        QCOMPARE(bar->value(), std::max(0, afterPage - lineStep));
        QTest::keyClick(&form, Qt::Key_Home); // not a scrolling key: nothing happens
        QCOMPARE(bar->value(), std::max(0, afterPage - lineStep));
        // Far more presses than the distance needs, so the later ones check that the bar stops at
        // 0.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(form.ScrollBox1, Qt::Key_PageUp);
        }
        QCOMPARE(bar->value(), 0);
        // A right click zooms out again.
        QTest::mouseClick(form.PaintBox1, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(form.State().Zoom(), 1);
        form.hide();
    }

    void previewRunsTheWindowModally() {
        QTemporaryDir dir;
        Rig rig(dir.path(), 2);
        // Preview blocks until its window closes, so the checks are queued first and run from the
        // event loop it starts.
        QTimer::singleShot(0, [&] {
            TViewForm* form = rig.viewer.Form();
            QVERIFY(form);
            // The layout may not have run yet when the timer fires; this keeps handling events
            // until it has, for at most a minute.
            QTRY_VERIFY_WITH_TIMEOUT(form->LaidOut(), 60000);
            QCOMPARE(form->Panel1->text(), QString("Side 1 / 2"));
            form->NextBtn->click();
            form->PrintBtn->click();
        });
        QCOMPARE(rig.print.Preview(), 2);
        // The form is gone once Preview returns, but the viewer keeps the page: index 1, after the
        // one click on Next.
        QVERIFY(!rig.viewer.Form());
        QCOMPARE(rig.viewer.PageIndex(), 1);
    }

    void printButtonAnswersTwo() {
        QTemporaryDir dir;
        Rig rig(dir.path(), 1);
        TViewForm form(rig.viewer, rig.print);
        form.Layout();
        QVERIFY(!form.NextBtn->isEnabled());
        QVERIFY(!form.TwoPagesBtn->isEnabled());
        QCOMPARE(form.Panel1->text(), QString("Side 1 / 1"));
        form.PrintBtn->click();
        QCOMPARE(form.Result, 2);
        // A new form, because the first already holds its answer; closing this one must give 1
        // instead of 2.
        TViewForm second(rig.viewer, rig.print);
        second.QwClose1->click();
        QCOMPARE(second.Result, 1);
        // The name is cut to 80 characters, so 90 go in and 80 come back.
        rig.viewer.SetDebugFile(std::string(90, 'd'));
        QCOMPARE(rig.viewer.DebugFile().size(), std::size_t(80));
    }

private:
    kursvang::test::QtSettingsEnv env_;
};

QTEST_MAIN(PreviewWindowTest)
#include "test_preview_window.moc"
