#pragma once
// The program's help file: every help topic as an HTML page, all in one UTF-8
// text file beside the program, and the map from help contexts to topics.
//
// Layout of the file:
//   <!--@ Kursvang hjælp -->           the first line
//   <!--@ side <name> -->              begins the page <name>; it runs to the
//                                      next such line or the end of the file
// The page "kontekster.txt" maps help contexts to topics, one per line:
//   <context> <page>[#<anchor>] [what the number stands for]
// Lines beginning with "#" are comments.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace kursvang {

class HelpFile {
public:
    static constexpr const char* kContentsPage = "indhold.html";
    static constexpr const char* kIndexPage = "indeks.html";
    static constexpr const char* kContextPage = "kontekster.txt";

    // Splits the text of a help file; nullopt when it is no help file or has no
    // contents page.
    static std::optional<HelpFile> Parse(const QByteArray& text);

    bool HasPage(const QString& name) const { return pages_.contains(name); }
    QString Page(const QString& name) const { return pages_.value(name); }
    QStringList PageNames() const { return order_; }
    // The text of the page's <title>, or its name when it has none.
    QString Title(const QString& name) const;

    // The topic of a help context: "page" or "page#anchor". A context that is
    // not mapped, or whose page is missing, gives the contents page.
    QString TopicFor(int context) const;
    const QMap<int, QString>& Contexts() const { return contexts_; }

    // The pages (index and context map left out) whose text holds every word
    // of the query, compared without regard to case, in the file's order.
    QStringList Search(const QString& query) const;

private:
    QMap<QString, QString> pages_;
    QStringList order_;
    QMap<int, QString> contexts_;
};

// The visible text of an HTML page: tags left out, entities of the help pages
// decoded, white space folded.
QString PlainTextOfHtml(const QString& html);

} // namespace kursvang
