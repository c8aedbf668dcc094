/*
 * Shows help pages held in memory in a text browser, using an address scheme of its own. Links,
 * the contents and index buttons and the search all end in setSource, which makes the browser call
 * loadResource; that picks a page of the file, a list of search hits or a notice that the page is
 * missing. Because a search is an address like any page, back and forward work across it too.
 * HelpWindow puts the buttons and the search field around the browser and hands it the file.
 */
#include "kursvang/ui/help/help_window.h"

#include "kursvang/foundation_qt/address_opener.h"
#include "kursvang/foundation_qt/ui_trace.h"
#include "kursvang/foundation_qt/window_focus.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace kursvang {

namespace {

// Tells the help file's own addresses from outside ones, both when a link is clicked and when a
// page is loaded.
const QString kScheme = QStringLiteral("hjaelp");

const char* const kStyle = "body { font-family: sans-serif; }"
                           "h1 { font-size: large; color: #1f3f6f; }"
                           "h2 { font-size: medium; color: #1f3f6f; }"
                           "td, th { padding: 2px 6px; vertical-align: top; }"
                           "th { text-align: left; background-color: #e4e9f2; }"
                           ".knap { font-weight: bold; }"
                           ".tekst { color: #7a1f1f; }";

} // namespace

HelpBrowser::HelpBrowser(QWidget* parent)
    : QTextBrowser(parent) {
    setObjectName(QStringLiteral("Browser"));
    // Pages of the help file open here; web and mail addresses in the
    // desktop's browser and mail program.
    setOpenLinks(false);
    // The browser resolves a relative link against the page shown, so "indeks.html" arrives here
    // with the help scheme. Links with any scheme not named here do nothing.
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme() == kScheme)
            setSource(url, QTextDocument::HtmlResource);
        else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
                 url.scheme() == QLatin1String("mailto"))
            OpenAddress(url.toString());
    });
    // A document applies its default style sheet only to HTML set afterwards, so this comes before
    // any page is loaded.
    document()->setDefaultStyleSheet(QString::fromLatin1(kStyle));
}

void HelpBrowser::SetHelpFile(HelpFile file) {
    // Changes the data only; the page on screen and the history stay until HelpWindow::SetHelpFile
    // clears them.
    file_ = std::move(file);
}

QString HelpBrowser::PageOf(const QUrl& url) {
    QString path = url.path();
    // UrlOf puts a slash before the page name and this takes it off again. The anchor and the
    // query are not part of the path, so they are gone already.
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return path;
}

// "aktier.html#salg" becomes the path "/aktier.html" with the fragment "salg". A topic without an
// anchor gets no fragment at all.
QUrl HelpBrowser::UrlOf(const QString& topic) {
    QUrl url;
    url.setScheme(kScheme);
    url.setPath(QLatin1Char('/') + topic.section(QLatin1Char('#'), 0, 0));
    const QString anchor = topic.section(QLatin1Char('#'), 1);
    if (!anchor.isEmpty())
        url.setFragment(anchor);
    return url;
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
    if (name.scheme() != kScheme)
        return QTextBrowser::loadResource(type, name);
    const QString page = PageOf(name);
    // Tested before the file's pages, so "soeg" is reserved as a page name. The words are fully
    // decoded here, since they were encoded to fit into the address.
    if (page == QLatin1String("soeg"))
        return searchPage(QUrlQuery(name).queryItemValue(QStringLiteral("ord"), QUrl::FullyDecoded));
    if (file_.HasPage(page))
        return file_.Page(page);
    // The name is escaped because it goes into HTML. Both values are filled in by one arg call, so
    // a "%2" inside the name is left alone.
    return QStringLiteral(
               "<html><head><title>Siden findes ikke</title></head><body><h1>Siden findes ikke</h1>"
               "<p>Hjælpefilen har ingen side med navnet %1. "
               "<a href=\"%2\">Gå til indholdsfortegnelsen</a>.</p></body></html>")
        .arg(page.toHtmlEscaped(), QString::fromLatin1(HelpFile::kContentsPage));
}

// Builds the result page anew each time it is loaded, also when the user comes back to it, so it
// fits the file held at that moment.
QString HelpBrowser::searchPage(const QString& query) const {
    const QStringList hits = file_.Search(query);
    QString html = QStringLiteral("<html><head><title>Søgning</title></head><body><h1>Søgning efter "
                                  "&quot;%1&quot;</h1>")
                       .arg(query.toHtmlEscaped());
    if (hits.isEmpty()) {
        html +=
            QStringLiteral("<p>Ingen emner indeholder alle de søgte ord. Prøv med færre eller kortere ord, "
                           "eller brug <a href=\"%1\">indekset</a>.</p>")
                .arg(QString::fromLatin1(HelpFile::kIndexPage));
    } else {
        html += QStringLiteral("<p>%1 emne(r) indeholder de søgte ord:</p><ul>").arg(hits.size());
        // Hits link by bare page name, which the browser resolves to a help address. Title returns
        // decoded text, so it has to be escaped again.
        for (const QString& page : hits)
            html +=
                QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(page, file_.Title(page).toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    return html + QStringLiteral("</body></html>");
}

HelpWindow::HelpWindow(QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("fHjaelp"));
    setWindowTitle(QStringLiteral("Hjælp til Kursvang"));
    // Closing only hides the window, so its page and history are still there when it is shown
    // again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    ContentsButton = new QPushButton(QStringLiteral("&Indhold"), this);
    IndexButton = new QPushButton(QStringLiteral("In&deks"), this);
    BackButton = new QPushButton(QStringLiteral("&Tilbage"), this);
    ForwardButton = new QPushButton(QStringLiteral("&Frem"), this);
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("SearchEdit"));
    SearchEdit->setPlaceholderText(QStringLiteral("Søg i hjælpen"));
    SearchEdit->setClearButtonEnabled(true);
    // Keeps the field wide enough to read the whole placeholder, with 48 pixels to spare.
    SearchEdit->setMinimumWidth(SearchEdit->fontMetrics().horizontalAdvance(SearchEdit->placeholderText()) +
                                48);
    SearchButton = new QPushButton(QStringLiteral("&Søg"), this);
    for (QPushButton* b : {ContentsButton, IndexButton, BackButton, ForwardButton}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->addSpacing(12);
    bar->addWidget(SearchEdit, 1);
    bar->addWidget(SearchButton);
    SearchButton->setAutoDefault(false);
    layout->addLayout(bar);
    Browser = new HelpBrowser(this);
    layout->addWidget(Browser, 1);
    // There is no history yet; from here on the browser's backwardAvailable and forwardAvailable
    // signals switch these two buttons.
    BackButton->setEnabled(false);
    ForwardButton->setEnabled(false);
    connect(ContentsButton, &QPushButton::clicked, this,
            [this] { ShowTopic(QString::fromLatin1(HelpFile::kContentsPage)); });
    connect(IndexButton, &QPushButton::clicked, this,
            [this] { ShowTopic(QString::fromLatin1(HelpFile::kIndexPage)); });
    connect(BackButton, &QPushButton::clicked, Browser, &QTextBrowser::backward);
    connect(ForwardButton, &QPushButton::clicked, Browser, &QTextBrowser::forward);
    connect(Browser, &QTextBrowser::backwardAvailable, BackButton, &QPushButton::setEnabled);
    connect(Browser, &QTextBrowser::forwardAvailable, ForwardButton, &QPushButton::setEnabled);
    connect(SearchButton, &QPushButton::clicked, this, &HelpWindow::search);
    connect(SearchEdit, &QLineEdit::returnPressed, this, &HelpWindow::search);
    // The page shown, for whoever drives the program from outside.
    connect(Browser, &QTextBrowser::sourceChanged, this,
            [](const QUrl& url) { UiTrace(QStringLiteral("help ") + HelpBrowser::PageOf(url)); });
    resize(520, 620);
}

// Runs at every showing, not just the first, so a reopened window starts in the search field
// again.
void HelpWindow::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    InputsBeforeButtons(this);
}

void HelpWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

void HelpWindow::SetHelpFile(HelpFile file) {
    // The file is replaced before the browser is cleared, so whatever is loaded next comes from
    // the new one. No page is shown until ShowTopic is called.
    Browser->SetHelpFile(std::move(file));
    // A new file replaces every page, so the history of the old one goes.
    Browser->clearHistory();
    Browser->clear();
}

void HelpWindow::ShowTopic(const QString& topic) {
    const QUrl url = HelpBrowser::UrlOf(topic);
    // Setting the address that is already current would not load it again, so a page emptied by
    // SetHelpFile would stay blank without the reload.
    if (Browser->source() == url)
        Browser->reload();
    else
        Browser->setSource(url, QTextDocument::HtmlResource);
}

QString HelpWindow::TopicTitle() const {
    // Comes from the title element of the loaded HTML; search results and the notice for a missing
    // page have one too.
    return Browser->documentTitle();
}

QString HelpWindow::CurrentPage() const {
    return HelpBrowser::PageOf(Browser->source());
}

void HelpWindow::search() {
    const QString query = SearchEdit->text().simplified();
    // An empty or blank field leaves the current page as it is.
    if (query.isEmpty())
        return;
    QUrl url;
    url.setScheme(QStringLiteral("hjaelp"));
    url.setPath(QStringLiteral("/soeg"));
    QUrlQuery q;
    // The scheme, the path and the item name "ord" must match what loadResource looks for.
    q.addQueryItem(QStringLiteral("ord"), query);
    url.setQuery(q);
    Browser->setSource(url, QTextDocument::HtmlResource);
}

} // namespace kursvang
