// The help file as the build makes it: its contents page and index, every
// link between its pages, its map of help contexts, and the agreement of that
// map with every help context the program's code sets.

#include "kursvang/ui/help/help_file.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace kursvang {

namespace {

// A file that can't be opened yields an empty array, not an error. initTestCase hands that to
// Parse, which refuses empty text (the "empty" row further down), so a missing build product fails
// there.
QByteArray builtHelpFile() {
    QFile f(QStringLiteral(KURSVANG_HELP_FILE));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An anchor counts only when it is written exactly as <a name="...">, with name as the first
// attribute; an id attribute is not seen. The set folds an anchor that occurs twice into one.
QSet<QString> anchorsOf(const QString& html) {
    QSet<QString> names;
    static const QRegularExpression name(QStringLiteral("<a name=\"([^\"]+)\""));
    for (auto it = name.globalMatch(html); it.hasNext();)
        names.insert(it.next().captured(1));
    return names;
}

// "page" or "page#anchor" that does not lead anywhere in the file: the reason, else empty.
QString brokenTarget(const HelpFile& file, const QString& from, const QString& target) {
    // "felter.html#isin" splits into the page "felter.html" and the anchor "isin". A bare "#isin"
    // has an empty page part and is looked up in the page that holds the link, while
    // "kundeliste.html" leaves the anchor empty and needs the page alone.
    const QString named = target.section(QLatin1Char('#'), 0, 0);
    const QString page = named.isEmpty() ? from : named;
    const QString anchor = target.section(QLatin1Char('#'), 1);
    // The page is checked before its anchor, so Page() is only asked for a page the file has.
    if (!file.HasPage(page))
        return QStringLiteral("ingen side %1").arg(page);
    if (!anchor.isEmpty() && !anchorsOf(file.Page(page)).contains(anchor))
        return QStringLiteral("intet anker %1 i %2").arg(anchor, page);
    return {};
}

// The help contexts that the program's code gives windows, controls, menu items,
// buttons and messages, in the forms the code uses for them.
QMap<int, QStringList> contextsSetInCode() {
    // In the call patterns [^;]*? keeps a match within one statement, so a number from a later
    // call can't be taken for this one. The patterns need a decimal number written out in the
    // source: a context passed as a named constant is found only where the constant itself is
    // defined in a matching form. A new way of setting contexts needs a pattern here, or its
    // topics turn up as never set.
    static const QRegularExpression forms[] = {
        // SetHelpContext(widget, 1355), help(field, 1325), HelpContext = 1418, helpContext_ = 52600,
        // HelpContextOfTree = 1015
        QRegularExpression(QStringLiteral("SetHelpContext\\([^;]*?,\\s*(\\d+)\\)")),
        QRegularExpression(QStringLiteral("\\bhelp\\([^;]*?,\\s*(\\d+)\\);")),
        QRegularExpression(QStringLiteral("\\w*[Hh]elpContext\\w*\\s*=\\s*(\\d+)")),
        // ShowHelpContext(5000), a message with a help button: mbOK | mbHelp, 14555
        QRegularExpression(QStringLiteral("ShowHelpContext\\((\\d+)\\)")),
        QRegularExpression(QStringLiteral("mbHelp\\s*,\\s*(\\d+)")),
        // constexpr int kHelpDialog = 1024;
        QRegularExpression(QStringLiteral("int\\s+kHelp\\w*\\s*=\\s*(\\d+)")),
        // a dialog's button row: OkCancelHelp(this, layout, 54400)
        QRegularExpression(QStringLiteral("OkCancelHelp\\([^;]*?,\\s*(\\d+)\\)")),
    };
    // Tables of pairs: help[] = {{cbIsinkode, 1355}, ...}, topics[] = {...}, and the menu
    // items' table {"mmiFile", 1027}; and the yearly-information table's topic by layout.
    static const QRegularExpression table(
        QStringLiteral(
            "(?:help|topics)\\[\\]\\s*=\\s*\\{(.*?)\\};|int MenuHelpContext\\(const std::string& name\\) "
            "\\{(.*?)\\n\\}|"
            "hjaelpEmne\\(\\) const \\{(.*?)\\n\\}"),
        QRegularExpression::DotMatchesEverythingOption);
    // One match fills one of the two groups: ", 1355}" the first, "return 1413;" the second. The
    // unused group reads as an empty string, which is why the two can be joined below to give the
    // number.
    static const QRegularExpression entry(QStringLiteral(",\\s*(\\d+)\\}|return (\\d+);"));
    QMap<int, QStringList> found;
    const QString root = QStringLiteral(KURSVANG_SOURCE_DIR);
    // Folders are relative to the source root and are searched with their subfolders. A context
    // set in a folder not named here stays unknown, and its mapped topic is then reported as never
    // set.
    for (const char* folder :
         {"foundation_qt", "datafiles_qt", "print", "ui", "reports", "services", "converter"}) {
        QDirIterator it(root + QLatin1Char('/') + QLatin1String(folder),
                        {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(f.readAll());
            const QString where = path.mid(root.size() + 1);
            // Zero stands for no context and is dropped, as is a number too large for int, since
            // toInt returns 0 for it. The list under a context holds one entry per place found, so
            // a file can be named more than once.
            auto add = [&](const QString& number) {
                if (!number.isEmpty() && number.toInt() != 0)
                    found[number.toInt()].push_back(where);
            };
            for (const QRegularExpression& form : forms)
                for (auto m = form.globalMatch(text); m.hasNext();)
                    add(m.next().captured(1));
            // The lazy match of an array ends at the first "};". In "{{a, 1355}, {b, 1325}};" the
            // body therefore keeps the brace after 1325, which the entry pattern needs to find the
            // last pair. A function body ends at a brace at the start of a line, so indented inner
            // braces don't cut it short.
            for (auto t = table.globalMatch(text); t.hasNext();) {
                const QRegularExpressionMatch m = t.next();
                const QString body = m.captured(1) + m.captured(2) + m.captured(3);
                for (auto e = entry.globalMatch(body); e.hasNext();) {
                    const QRegularExpressionMatch n = e.next();
                    add(n.captured(1) + n.captured(2));
                }
            }
        }
    }
    return found;
}

} // namespace

// The help file is parsed once in initTestCase and kept in the member, which the tests only read;
// onlyAWholeHelpFileIsTaken parses small texts of its own instead. Qt Test calls initTestCase
// first and skips the test functions if it fails, so they can rely on a parsed file.
class TestHelpFile : public QObject {
    Q_OBJECT

    HelpFile file;

private slots:
    void initTestCase() {
        // QVERIFY2 returns from the function when parsing failed, so the result is dereferenced
        // only when it holds a help file.
        const auto parsed = HelpFile::Parse(builtHelpFile());
        QVERIFY2(parsed, KURSVANG_HELP_FILE);
        file = *parsed;
    }

    void contentsAndIndexAreTopicsWithTitles() {
        QCOMPARE(file.Title(QString::fromLatin1(HelpFile::kContentsPage)), QStringLiteral("Indhold"));
        QCOMPARE(file.Title(QString::fromLatin1(HelpFile::kIndexPage)), QStringLiteral("Indeks"));
        // Every page is reached from the contents page or the index.
        QSet<QString> reached;
        // Only direct links from these two pages count. A page linked solely from another topic
        // fails the test, even though a reader could get to it.
        for (const char* start : {HelpFile::kContentsPage, HelpFile::kIndexPage}) {
            // The match stops at "#", so "felter.html#isin" counts as reaching "felter.html". A
            // link within the page, "#isin", gives no match.
            static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
            for (auto it = href.globalMatch(file.Page(QString::fromLatin1(start))); it.hasNext();)
                reached.insert(it.next().captured(1));
        }
        for (const QString& page : file.PageNames())
            if (page.endsWith(QLatin1String(".html")) && page != QLatin1String(HelpFile::kContentsPage) &&
                page != QLatin1String(HelpFile::kIndexPage))
                QVERIFY2(reached.contains(page), qPrintable(page));
    }

    // Broken links are gathered over the whole file before the check, so one run names them all.
    // The prefix "http" covers https too; web and mail links are neither followed nor counted.
    void everyLinkOfEveryTopicResolves() {
        static const QRegularExpression href(QStringLiteral("href=\"([^\"]+)\""));
        QStringList broken;
        int links = 0;
        for (const QString& page : file.PageNames()) {
            for (auto it = href.globalMatch(file.Page(page)); it.hasNext();) {
                const QString target = it.next().captured(1);
                if (target.startsWith(QLatin1String("http")) || target.startsWith(QLatin1String("mailto:")))
                    continue;
                ++links;
                if (const QString why = brokenTarget(file, page, target); !why.isEmpty())
                    broken << page + " -> " + target + ": " + why;
            }
        }
        // If the pattern stopped matching the pages' markup, the list of broken links would be
        // empty and the test would pass without looking at anything. The lower bound on the count
        // catches that.
        QVERIFY(links > 300);
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join('\n')));
    }

    void everyMappedContextLeadsToItsTopic() {
        QVERIFY(file.Contexts().size() > 150);
        for (auto it = file.Contexts().begin(); it != file.Contexts().end(); ++it) {
            // There is no page to start from here, so a mapped target must name its page: "#isin"
            // alone would be looked up under an empty page name.
            const QString why = brokenTarget(file, QString(), it.value());
            QVERIFY2(why.isEmpty(), qPrintable(QString::number(it.key()) + ": " + why));
            QCOMPARE(file.TopicFor(it.key()), it.value());
        }
    }

    // The map and the code agree both ways: no context set in the code is
    // without a topic, and no topic waits for a context nothing sets.
    void theCodeAndTheMapNameTheSameContexts() {
        const QMap<int, QStringList> code = contextsSetInCode();
        // The ones the customer list and the users' windows lacked, among all others.
        for (int known : {56400, 52605, 52610, 52613, 53203, 1041, 51601, 1355, 14555, 4525, 1413, 11100})
            QVERIFY2(code.contains(known), qPrintable(QString::number(known)));
        // Both directions collect their misses before failing. This one lists the source files
        // beside each number, which leads straight to the code whose context needs a topic.
        QStringList withoutTopic;
        for (auto it = code.begin(); it != code.end(); ++it)
            if (!file.Contexts().contains(it.key()))
                withoutTopic << QString::number(it.key()) + " (" + it.value().join(", ") + ")";
        QVERIFY2(withoutTopic.isEmpty(), qPrintable(withoutTopic.join('\n')));
        QStringList neverSet;
        for (int context : file.Contexts().keys())
            if (!code.contains(context))
                neverSet << QString::number(context);
        QVERIFY2(neverSet.isEmpty(), qPrintable(neverSet.join(' ')));
    }

    void aContextWithoutTopicGivesTheContentsPage_data() {
        QTest::addColumn<int>("context");
        QTest::addColumn<QString>("topic");
        // The first two rows fall back to the contents page, for no context and for a number
        // outside the map. The last two show that a mapped target comes back whole, with its
        // anchor where it has one.
        QTest::newRow("none") << 0 << "indhold.html";
        QTest::newRow("unknown") << 4242 << "indhold.html";
        QTest::newRow("field with anchor") << 1355 << "felter.html#isin";
        QTest::newRow("window") << 52600 << "kundeliste.html";
    }
    void aContextWithoutTopicGivesTheContentsPage() {
        QFETCH(int, context);
        QFETCH(QString, topic);
        QCOMPARE(file.TopicFor(context), topic);
    }

    void onlyAWholeHelpFileIsTaken_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<int>("pages");
        const QByteArray first = "<!--@ Kursvang hjælp -->\n";
        const QByteArray contents = "<!--@ side indhold.html -->\n<html><title>Indhold</title></html>\n";
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("another file") << QByteArray("<html>Indhold</html>") << false << 0;
        QTest::newRow("no contents page") << first + "<!--@ side a.html -->\nx\n" << false << 0;
        QTest::newRow("contents only") << first + contents << true << 1;
        // Being cut short does not make a text unusable: the last page counts from its marker on,
        // so this gives two pages although the second one breaks off inside a tag.
        QTest::newRow("cut inside a page")
            << first + contents + "<!--@ side a.html -->\n<html><ti" << true << 2;
        // The second copy has no title, so the count of 1 and the title "Indhold" together show
        // that the first copy was kept and not overwritten.
        QTest::newRow("a page twice keeps the first")
            << first + contents + "<!--@ side indhold.html -->\nanden\n"
            << true << 1;
    }
    void onlyAWholeHelpFileIsTaken() {
        QFETCH(QByteArray, text);
        QFETCH(bool, taken);
        QFETCH(int, pages);
        const auto parsed = HelpFile::Parse(text);
        QCOMPARE(bool(parsed), taken);
        if (parsed) {
            QCOMPARE(int(parsed->PageNames().size()), pages);
            QCOMPARE(parsed->Title(QStringLiteral("indhold.html")), QStringLiteral("Indhold"));
        }
    }

    void searchListsThePagesHoldingEveryWord() {
        // The two words are typed in different case, and a page must hold both to be listed.
        const QStringList hits = file.Search(QStringLiteral("valørdato INDEKS"));
        QVERIFY(hits.contains(QStringLiteral("obligationsbevaegelse.html")));
        QVERIFY(!hits.contains(QStringLiteral("aktiebevaegelse.html")));
        QVERIFY(!hits.contains(QStringLiteral("indeks.html")));
        // A query of blanks has no words, and the answer is no pages rather than all of them.
        QVERIFY(file.Search(QStringLiteral("   ")).isEmpty());
        QVERIFY(file.Search(QStringLiteral("zzqqxx")).isEmpty());
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::TestHelpFile)
#include "test_help_file.moc"
