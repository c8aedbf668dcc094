// The table manager's Qt layer offscreen: the item model, folding and clicks
// in the view, the editors' validation, check boxes and the help key.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/tables/cell_delegate.h"
#include "kursvang/ui/tables/demo_table.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStyleFactory>
#include <QtTest>
#include <limits>
#include <memory>

using namespace kursvang;

namespace {

// The sample table in a shown (offscreen) view. Core rows: 0 header,
// 1 security (unfolded) with movements 2..4, 5 security with movement 6,
// 7 security without movements.
struct Shown {
    TTableManager tm;
    TOvcTableEx view;
    // The cells are bound to these rows: edits write into them, and they must not be moved or
    // resized after BuildDemoLines. They are destroyed before the view and the manager.
    std::vector<TDemoSecurityRow> rows = SampleDemoRows();
    Shown() {
        view.resize(640, 300);
        view.SetTabMan(&tm);
        view.show();
        DefineDemoTable(tm);
        BuildDemoLines(tm, rows);
        // Lets the events queued by showing and filling the view run before a test looks at its
        // geometry.
        QCoreApplication::processEvents();
    }
    // The view is unlinked while the rows and the manager still exist, so it can't ask for cells
    // whose bound rows are already gone.
    ~Shown() { view.SetTabMan(nullptr); }
    // Core row 0 is the heading line and is shown in the horizontal header, so model rows are one
    // less: core row 6 is model row 5.
    QModelIndex At(int coreRow, int col) const { return view.TableModel()->index(coreRow - 1, col); }
    void Activate(int coreRow, int col) { view.setCurrentIndex(At(coreRow, col)); }
    // Coordinates are counted from the cell's top left corner and returned in those of the
    // viewport, where the mouse events are sent.
    QPoint CellPoint(int coreRow, int col, int dx, int dy) const {
        return view.visualRect(At(coreRow, col)).topLeft() + QPoint(dx, dy);
    }
    QLineEdit* OpenEditor(int coreRow, int col) {
        // Qt deletes a closed editor later, through a posted event. Without this step findChild
        // below could return the previous editor instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // closed editors
        Activate(coreRow, col);
        view.edit(At(coreRow, col));
        // Null when no editor was opened, so callers check the pointer before typing.
        return view.viewport()->findChild<QLineEdit*>();
    }
};

// The measuring the layout did before heights were kept: every question laid
// out afresh with the font's metrics.
struct FreshMeasurer : TTextMeasurer {
    int TextHeight(const std::string& text, const TCellFont& font, int width, TCellAlignment alignment,
                   bool wordWrap) override {
        const QFontMetrics fm(TableFont(font));
        const int align = alignment == caRight    ? Qt::AlignRight
                          : alignment == caCenter ? Qt::AlignHCenter
                                                  : Qt::AlignLeft;
        const int flags = align | Qt::TextExpandTabs | (wordWrap ? Qt::TextWordWrap : 0);
        // A text without characters still takes the height of one line of the font.
        if (text.empty())
            return fm.height();
        // The width is at least 1, since the tests also ask with width 0. The rectangle is
        // practically without a bottom, so the text is never limited in height, and a quarter of
        // INT_MAX leaves room for sums of coordinates.
        return fm
            .boundingRect(QRect(0, 0, std::max(width, 1), INT_MAX / 4), flags, QString::fromStdString(text))
            .height();
    }
};

} // namespace

// QtTest runs the private slots one after the other on one object. They share ui, which takes the
// place of the message boxes and collects their texts in ui.shown, so a refused edit can be
// checked without a dialog waiting for an answer.
class TableViewTest : public QObject {
    Q_OBJECT

    ScriptedUserInterface ui;

private slots:
    void initTestCase() {
        // A fixed style keeps the geometry from following the platform's own look; the tests click
        // at exact pixel offsets.
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        MarkMainThread();
        SetUserInterface(&ui);
    }
    // The global pointer refers to a member of this object and must not outlive it.
    void cleanupTestCase() { SetUserInterface(nullptr); }
    // Runs before each test function, so messages of an earlier one are not counted.
    void init() { ui.shown.clear(); }

    void modelPassesTheModelTester() {
        Shown s;
        // Stays attached for the rest of the test and so also watches the model while redrawing is
        // switched off and on.
        QAbstractItemModelTester tester(s.view.TableModel(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(s.view.TableModel()->rowCount(), s.tm.LineCount() - 1);
        QCOMPARE(s.view.TableModel()->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Antal"));
        QCOMPARE(s.At(2, 0).data().toString(), QString("04-01-2016"));
        QCOMPARE(s.At(2, 1).data().toString(), QString("Køb"));
        s.tm.SetAllowRedraw(false);
        // While redrawing is off the model answers with no data, in line with the manager's
        // FindCell, which finds no cells then.
        QVERIFY(!s.At(2, 2).data().isValid());
        s.tm.SetAllowRedraw(true);
        QCOMPARE(s.At(2, 2).data().toString(), QString("100,00"));
    }

    void expandBoxClickTogglesAndABesideClickDoesNot() {
        Shown s;
        // The manager does not fold by itself here. This handler does, and it is reached just for
        // clicks that the manager accepts.
        s.tm.OnClick = [&](TCell&, int row, int col) {
            if (col == 0)
                s.tm.ToggleLine(row);
        };
        QVERIFY(s.view.isRowHidden(5)); // core row 6 folded under row 5
        // Clicks on a cell that is not active are refused, so without this the first check would
        // pass for the wrong reason.
        s.Activate(5, 0);
        QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, s.CellPoint(5, 0, 60, 8));
        QVERIFY(s.view.isRowHidden(5));
        // The box of a line without indent starts 2 px in and spans 13 px, so 2 + 6 = 8 is its
        // middle. The click before it, at 60, was well to the right.
        QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, s.CellPoint(5, 0, 2 + 6, 2 + 6));
        QVERIFY(!s.view.isRowHidden(5));
        QVERIFY(!s.tm.Line(6).Hidden);
    }

    void rowsHiddenByFoldingMatchTheCore() {
        Shown s;
        auto matches = [&] {
            // Starts at 1 because the heading line has no row in the view.
            for (int r = 1; r < s.tm.LineCount(); ++r)
                if (s.view.isRowHidden(r - 1) != s.tm.Line(r).Hidden)
                    return false;
            return true;
        };
        QVERIFY(matches());
        s.tm.CollapseAll();
        QVERIFY(matches());
        s.tm.ExpandLine(5, false);
        QVERIFY(matches());
        s.tm.ExpandLine(1, true);
        QVERIFY(matches());
        s.tm.SetAllowRedraw(false); // folded while the table is not drawn
        s.tm.CollapseAll();
        // The folds made meanwhile were not passed on, so switching the redrawing on has to bring
        // the hidden rows of the view up to date.
        s.tm.SetAllowRedraw(true);
        QVERIFY(matches());
    }

    void percentageCellThroughTheEditor() {
        Shown s;
        struct Case {
            const char* typed;
            bool stored;
        };
        // 100 is the highest value accepted; 100,01 lies just above it and -1 below the range.
        const Case cases[] = {{"100", true}, {"100,01", false}, {"-1", false}, {"", false}};
        for (const auto& c : cases) {
            ui.shown.clear();
            // Starting from 50 makes a refused value tell itself apart from the 100 that an
            // earlier case stored.
            s.rows[0].Movements[0].Procent = 50;
            QLineEdit* edit = s.OpenEditor(2, 5);
            QVERIFY2(edit, c.typed);
            // The old text is removed and the new one typed key by key, so it also passes the
            // check made while typing, not just the one at Return.
            edit->selectAll();
            edit->del();
            QTest::keyClicks(edit, c.typed);
            QTest::keyClick(edit, Qt::Key_Return);
            QCoreApplication::processEvents();
            if (c.stored) {
                QCOMPARE(s.rows[0].Movements[0].Procent, 100.0);
                QVERIFY(ui.shown.empty());
            } else {
                QCOMPARE(s.rows[0].Movements[0].Procent, 50.0);
                QCOMPARE(ui.shown.size(), std::size_t{1});
                QCOMPARE(ui.shown[0].text, std::string(kPercentMessage));
                QCOMPARE(edit->text(), QString(c.typed)); // kept for correction
                // The editor is still open after a refusal. Escape gives up the edit, so the next
                // case begins with a new one.
                QTest::keyClick(edit, Qt::Key_Escape);
            }
        }
    }

    void badDateKeepsTheTypedTextAndTheOldDate() {
        Shown s;
        const double before = s.rows[0].Movements[0].Dato;
        QLineEdit* edit = s.OpenEditor(2, 0);
        QVERIFY(edit);
        QCOMPARE(edit->text(), QString("04-01-2016"));
        edit->selectAll();
        edit->del();
        // The text has the form of a date and can be typed; it is refused at Return, because
        // February 2016 ends on the 29th.
        QTest::keyClicks(edit, "31-02-2016");
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(ui.shown.size(), std::size_t{1});
        QCOMPARE(ui.shown[0].text, std::string(kInvalidDateMessage));
        QCOMPARE(edit->text(), QString("31-02-2016"));
        QCOMPARE(s.rows[0].Movements[0].Dato, before);
        edit->selectAll();
        edit->del();
        // Typed into the same editor, which the refusal left open. Dots serve as separators as
        // well, and 2016 is a leap year, so the day exists.
        QTest::keyClicks(edit, "29.02.2016");
        QTest::keyClick(edit, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(s.rows[0].Movements[0].Dato, EncodeDate(2016, 2, 29));
    }

    void checkBoxCellToggles() {
        Shown s;
        std::vector<bool> seen; // what the definition's click handler finds stored
        // The handler reads the row itself, not the cell, which shows that the new state is stored
        // before the handler is called.
        s.tm.FindCellDef("DEMO_CHECK").OnClick = [&](TCell&, int, int) {
            seen.push_back(s.rows[0].Movements[0].Medtag);
        };
        QVERIFY(s.rows[0].Movements[0].Medtag);
        const QRect r = s.view.visualRect(s.At(2, 6));
        // One click is enough: the cell is not made active first, and no editor is opened.
        QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(!s.rows[0].Movements[0].Medtag);
        QTest::mouseClick(s.view.viewport(), Qt::LeftButton, {}, r.center());
        QVERIFY(s.rows[0].Movements[0].Medtag);
        QCOMPARE(seen, (std::vector<bool>{false, true}));
    }

    void editorKeysReachTheDefinitionFirst() {
        Shown s;
        // The key is passed by reference, and setting it to 0 swallows it. Of the typed "152" the
        // 5 never reaches the editor, and "12" is what gets committed.
        s.tm.FindCellDef("CELL_N").OnKeyDown = [](TCell&, int& key, unsigned) {
            if (key == Qt::Key_5)
                key = 0;
        };
        QLineEdit* edit = s.OpenEditor(2, 2);
        QVERIFY(edit);
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, "152");
        QCOMPARE(edit->text(), QString("12"));
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(s.rows[0].Movements[0].Antal, 12.0);
    }

    void comboCellWritesTheEntryValue() {
        Shown s;
        // The model takes the index of the entry in the list, while the row receives the entry's
        // value: index 1 is "Salg" and stores 2.
        QVERIFY(s.view.TableModel()->setData(s.At(2, 1), 1, Qt::EditRole));
        QCOMPARE(s.rows[0].Movements[0].PostType, 2);
        QCOMPARE(s.At(2, 1).data().toString(), QString("Salg"));
    }

    void helpKeyGivesTheContextWhereTheRowWasEntered() {
        Shown s;
        s.tm.HandlesHelpContext = true;
        QSignalSpy help(&s.view, &TOvcTableEx::helpRequested);
        // Entering row 2 at column 2 takes the third context, 1415. Moving to column 0 keeps it
        // although that cell has 1414; entering row 3 at column 0 then gives 1414.
        s.Activate(2, 2); // help contexts of a movement: 1414, 1414, 1415...
        QTest::keyClick(&s.view, Qt::Key_F1);
        s.Activate(2, 0); // within the row: unchanged
        QTest::keyClick(&s.view, Qt::Key_F1);
        s.Activate(3, 0);
        QTest::keyClick(&s.view, Qt::Key_F1);
        QCOMPARE(help.count(), 3);
        QCOMPARE(help.at(0).at(0).toInt(), 1415);
        QCOMPARE(help.at(1).at(0).toInt(), 1415);
        QCOMPARE(help.at(2).at(0).toInt(), 1414);
    }

    void keysReachTheManagerBeforeTheForm() {
        Shown s;
        QStringList order;
        // The manager's handler sees the key first, and a key set to 0 is not passed on. Delete
        // therefore gives "manager" and "form", Insert "manager" alone.
        s.tm.OnKeyDown = [&](TTableManager&, TCell*, int, int, int& key, unsigned) {
            order << "manager";
            if (key == Qt::Key_Insert)
                key = 0;
        };
        connect(&s.view, &TOvcTableEx::keyDown, [&](QKeyEvent*) { order << "form"; });
        s.Activate(2, 2);
        QTest::keyClick(&s.view, Qt::Key_Delete);
        QTest::keyClick(&s.view, Qt::Key_Insert);
        QCOMPARE(order, (QStringList{"manager", "form", "manager"}));
    }

    void keptHeightsAreTheMeasuredOnes() {
        // Every answer, asked first or again, with fonts, widths and flags
        // changing between the questions, is what laying the text out gives.
        TQtTextMeasurer kept;
        FreshMeasurer fresh;
        TCellFont plain, bold, large;
        bold.Bold = true;
        large.PointSize = 14;
        const std::vector<std::string> texts = {"",
                                                "12.345,67",
                                                "Aktie",
                                                "13-12-2016",
                                                "æøå ÆØÅ",
                                                "Et langt navn på et værdipapir som brydes over flere linjer",
                                                "første\nanden",
                                                "med\ttabulator"};
        // The second round repeats the questions of the first, so the kept heights themselves are
        // compared. As one measurer serves all the combinations, a height kept without regard to
        // font, width or wrapping would turn up under the wrong question.
        for (int round = 0; round < 2; ++round)
            for (const TCellFont* font : {&plain, &bold, &large})
                for (const int width : {0, 30, 80, 400})
                    for (const TCellAlignment a : {caLeft, caCenter, caRight})
                        for (const bool wrap : {true, false})
                            for (const auto& t : texts)
                                QCOMPARE(kept.TextHeight(t, *font, width, a, wrap),
                                         fresh.TextHeight(t, *font, width, a, wrap));
    }

    void layoutGivesTheRowHeightsOfFreshMeasuring() {
        FreshMeasurer fresh; // outlive the table that is handed them
        TQtTextMeasurer kept;
        Shown s;
        s.view.resize(260, 300); // narrow: the names wrap
        // Hands the manager another measurer, lays out again and returns the heights of the core
        // lines, folded ones and the heading included.
        auto heights = [&](TTextMeasurer& m) {
            s.tm.SetTextMeasurer(&m);
            s.tm.AdjustLayout();
            std::vector<int> h;
            for (int r = 0; r < s.tm.LineCount(); ++r)
                h.push_back(s.tm.Line(r).Height);
            return h;
        };
        const auto expected = heights(fresh);
        QCOMPARE(heights(kept), expected);
        QCOMPARE(heights(kept), expected); // the second layout from kept heights
        // Makes sure that something did wrap. If the rows were all at the minimum of 19, the
        // comparisons above would say little about the measuring.
        QVERIFY(*std::max_element(expected.begin(), expected.end()) > 19);
    }

    // A folded row gets the height of the layouts made while it is folded
    // (a narrower table wraps its texts into more lines, here a taller line
    // of its kind): unfolded, it shows in that height, not in an older one.
    void anUnfoldedRowHasTheHeightOfTheLastLayout() {
        Shown s;
        s.tm.CollapseAll();
        QCoreApplication::processEvents();
        // Changed while core row 6 is folded, so the layout that follows gives a hidden row its
        // new height.
        s.tm.FindLineDef("LINE_M").Height = 40;
        s.tm.AdjustLayout();
        s.tm.ExpandLine(5, false);
        QCoreApplication::processEvents();
        QVERIFY(!s.view.isRowHidden(5));
        QCOMPARE(s.tm.Line(6).Height, 40);
        // The manager's height and the view's own row height are stored apart, and both have to be
        // 40 once the row is shown.
        QCOMPARE(s.view.rowHeight(5), 40);
    }

    // The columns fitted by value groups (only each group's least and greatest
    // value formatted) and the rows measured by them have exactly the widths
    // and heights of every cell formatted and measured on its own: over
    // numbers that round up a digit or down to zero, signs, words for values
    // that are no number, blank and far dates, in three fonts, wide and narrow.
    void groupedLayoutIsTheCellByCellLayout() {
        // Measures as the table's measurer does, but never lets digits stand in for each other.
        struct EachOnItsOwn : TQtTextMeasurer {
            // Answering false makes the layout format and measure cell by cell. The rest is
            // inherited, so the two layouts differ in nothing but the grouping.
            bool DigitsInterchangeable(const std::string&, const TCellFont&) override { return false; }
        };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        // With two decimals 9.995 becomes 10,00 and 999999.995 becomes 1.000.000,00, wider than
        // their neighbours in value suggest, while 0.004 and -0.004 shrink to zero.
        const double numbers[] = {100,  -50, 9.995,      -9.995, 0.004,  -0.004, 1234567.891, -1234567.891,
                                  -0.5, 0,   999999.995, 7.125,  -99.99, nan,    inf,         -inf};
        // The half added to the first date is half a day, so it carries a time of noon. 0 and -5
        // are there for dates that are not ordinary days.
        const double dates[] = {EncodeDate(2016, 1, 4) + 0.5, 0, -5, EncodeDate(1900, 3, 1),
                                EncodeDate(9999, 12, 31)};
        std::vector<TDemoSecurityRow> rows(3);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            rows[i].Fondskode = "DK00000000" + std::to_string(10 + i);
            rows[i].Navn = i == 0 ? "Et langt navn på et værdipapir som brydes" : "Kort";
            rows[i].Beholdning = numbers[i * 5];
        }
        // The offsets 3, 7 and 11 wrap around, so each number column meets all sixteen values in a
        // different order. At i = 13 Antal is NaN, Kurs 100, Beloeb 0.004 * 1000 = 4 and Procent
        // -0.5. Even and odd movements go to the first two securities; the third has none.
        for (std::size_t i = 0; i < std::size(numbers); ++i) {
            TDemoMovementRow m;
            m.Dato = dates[i % std::size(dates)];
            m.PostType = static_cast<std::int32_t>(i % 3);
            m.Antal = numbers[i];
            m.Kurs = numbers[(i + 3) % std::size(numbers)];
            m.Beloeb = numbers[(i + 7) % std::size(numbers)] * 1000;
            m.Procent = numbers[(i + 11) % std::size(numbers)];
            m.Medtag = i % 2 == 0;
            rows[i % 2].Movements.push_back(m);
        }
        TCellFont plain, bold, large;
        bold.Bold = true;
        large.PointSize = 14;
        for (const TCellFont* font : {&plain, &bold, &large})
            for (const int width : {900, 260}) {
                const QString where = QStringLiteral("bold %1, points %2, width %3")
                                          .arg(font->Bold)
                                          .arg(font->PointSize)
                                          .arg(width);
                // A new manager and view for each call, so no width or height is carried over from
                // the layout it is compared with.
                auto layout = [&](TTextMeasurer& m) {
                    TTableManager tm;
                    TOvcTableEx view;
                    view.resize(width, 300);
                    view.SetTabMan(&tm);
                    view.show();
                    DefineDemoTable(tm);
                    // Fonts and measurer are in place before the lines are built, since nothing
                    // here asks for another layout afterwards.
                    for (const auto& def : tm.CellDefs())
                        def->Font = *font;
                    tm.SetTextMeasurer(&m);
                    BuildDemoLines(tm, rows);
                    std::vector<int> got;
                    // Column widths first, then line heights, in one list, so a single comparison
                    // covers both.
                    for (int c = 0; c < tm.ColCount(); ++c)
                        got.push_back(tm.ColProperty(c).ActualWidth);
                    for (int r = 0; r < tm.LineCount(); ++r)
                        got.push_back(tm.Line(r).Height);
                    view.SetTabMan(nullptr);
                    return got;
                };
                TQtTextMeasurer grouped;
                EachOnItsOwn each;
                QVERIFY2(layout(grouped) == layout(each), qPrintable(where));
            }
        // Ordinary table fonts have equally wide digits: the groups were used.
        TQtTextMeasurer m;
        // If this were false, both layouts above would have gone cell by cell, and their being
        // equal would prove nothing about the groups.
        QVERIFY(m.DigitsInterchangeable("-1.234.567,89", plain));
        QVERIFY(m.DigitsInterchangeable("04-01-2016, kl. 12:00", plain));
    }

    void layoutFollowsTheRules() {
        Shown s;
        // Column 0 stretches over what the fixed columns leave; these keep
        // their designed widths or grow to their texts.
        const int client = s.view.viewport()->width();
        // The designed widths of columns 1 to 6, hence the index c - 1 below. Together they are
        // 435.
        const int designed[] = {70, 75, 75, 95, 70, 50};
        int fixed = 0;
        for (int c = 1; c <= 6; ++c) {
            QVERIFY(s.view.columnWidth(c) >= designed[c - 1]);
            fixed += s.view.columnWidth(c);
        }
        // One pixel is kept back, and the column does not go below 120. Were the others at their
        // designed widths, a client of 600 would give 600 - 435 - 1 = 164, while one of 500 would
        // give 64 and so 120.
        QCOMPARE(s.view.columnWidth(0), std::max(client - fixed - 1, 120));
        QVERIFY(s.view.horizontalHeader()->height() >= 34);
        QVERIFY(s.view.rowHeight(0) >= 19); // the wrapped security name
    }

    void managerMayGoBeforeTheView() {
        auto view = std::make_unique<TOvcTableEx>();
        {
            TTableManager tm;
            view->SetTabMan(&tm);
            std::vector<TDemoSecurityRow> rows = SampleDemoRows();
            DefineDemoTable(tm);
            BuildDemoLines(tm, rows);
        }
        // The manager's end must unlink the view and take the model away. The repaint after it
        // then has no lines left to ask for.
        QVERIFY(!view->TabMan());
        QVERIFY(!view->model());
        view->repaint();
    }

    void sampleRendersOffscreen() {
        // QImage counts its size in real pixels, so the picture has to come out at the size asked
        // for whatever the scaling of the screen.
        const QImage image = RenderDemoTable(QSize(600, 260));
        QCOMPARE(image.size(), QSize(600, 260));
        QVERIFY(!image.isNull());
    }
};

// Creates the application object before the slots run, which widgets need. Because the class with
// Q_OBJECT is defined in a source file, the generated moc file has to be included after it.
QTEST_MAIN(TableViewTest)
#include "test_table_view.moc"
