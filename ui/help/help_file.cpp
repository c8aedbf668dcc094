/*
 * Splits the help text into named pages at its marker lines and answers lookups from memory. Parse
 * fills a map for finding pages, a list that keeps the file's order, and the context map taken
 * from one of the pages; the other methods only read them. Titles and searches work on the plain
 * text of a page, so markup is neither shown nor matched.
 */
#include "kursvang/ui/help/help_file.h"

#include <QRegularExpression>
#include <QTextDocumentFragment>

namespace kursvang {

namespace {

const QString kFirstLine = QStringLiteral("<!--@ Kursvang hjælp -->");
const QString kPageMark = QStringLiteral("<!--@ side ");
const QString kMarkEnd = QStringLiteral(" -->");

// A line "12 aktier.html#salg note" maps 12 to "aktier.html#salg"; words after the second are
// ignored. Lines without a positive number or without a topic are skipped, and a number given
// twice keeps its last topic.
QMap<int, QString> parseContexts(const QString& text) {
    QMap<int, QString> contexts;
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList parts = line.split(QRegularExpression(QStringLiteral("\\s+")));
        bool ok = false;
        const int context = parts.value(0).toInt(&ok);
        if (ok && context > 0 && parts.size() >= 2)
            contexts.insert(context, parts[1]);
    }
    return contexts;
}

} // namespace

std::optional<HelpFile> HelpFile::Parse(const QByteArray& bytes) {
    const QString text = QString::fromUtf8(bytes);
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.isEmpty() || lines.front().trimmed() != kFirstLine)
        return std::nullopt;
    HelpFile file;
    QString name;
    QStringList body;
    // Stores the page collected so far. Lines before the first marker have no name yet and are
    // dropped; of two pages with the same name the first one is kept.
    auto close = [&] {
        if (!name.isEmpty() && !file.pages_.contains(name)) {
            file.pages_.insert(name, body.join(QLatin1Char('\n')));
            file.order_.push_back(name);
        }
        body.clear();
    };
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.startsWith(kPageMark) && line.endsWith(kMarkEnd)) {
            close();
            name = line.mid(kPageMark.size(), line.size() - kPageMark.size() - kMarkEnd.size()).trimmed();
            continue;
        }
        body.push_back(lines[i]);
    }
    // The last page has no marker after it, so it is stored here.
    close();
    if (!file.pages_.contains(QString::fromLatin1(kContentsPage)))
        return std::nullopt;
    // Without a context page this parses an empty text, the map stays empty and TopicFor falls
    // back to the contents page.
    file.contexts_ = parseContexts(file.pages_.value(QString::fromLatin1(kContextPage)));
    return file;
}

QString HelpFile::Title(const QString& name) const {
    // The shortest match stops at the first closing tag, and the dot also matches line breaks, so
    // a title may run over several lines.
    static const QRegularExpression title(QStringLiteral("<title>(.*?)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = title.match(pages_.value(name));
    return m.hasMatch() ? PlainTextOfHtml(m.captured(1)) : name;
}

QString HelpFile::TopicFor(int context) const {
    const QString topic = contexts_.value(context);
    // Only the page part is checked; an anchor is passed on even if the page lacks it.
    if (topic.isEmpty() || !pages_.contains(topic.section(QLatin1Char('#'), 0, 0)))
        return QString::fromLatin1(kContentsPage);
    return topic;
}

QStringList HelpFile::Search(const QString& query) const {
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList hits;
    if (words.isEmpty())
        return hits;
    for (const QString& name : order_) {
        // The context map is left out by its ending, since it is no .html page.
        if (!name.endsWith(QLatin1String(".html")) || name == QLatin1String(kIndexPage))
            continue;
        const QString text = PlainTextOfHtml(pages_.value(name));
        bool all = true;
        // Words match anywhere, also inside longer words, and in any order: "kurs" finds
        // "valutakurser".
        for (const QString& word : words)
            all = all && text.contains(word, Qt::CaseInsensitive);
        if (all)
            hits.push_back(name);
    }
    return hits;
}

QString PlainTextOfHtml(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

} // namespace kursvang
