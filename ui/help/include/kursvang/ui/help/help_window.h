#pragma once
// The help window "Hjælp til Kursvang": one page of the help file at a time,
// with contents, index, search and back and forward, beside the program and
// never modal.

#include "kursvang/ui/help/help_file.h"

#include <QTextBrowser>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kursvang {

// Reads the pages of a help file: "hjaelp:/<page>" is a page, "hjaelp:/soeg?ord=..."
// the list of pages that hold the words.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpBrowser(QWidget* parent = nullptr);
    void SetHelpFile(HelpFile file);
    const HelpFile& File() const { return file_; }
    QVariant loadResource(int type, const QUrl& name) override;
    // The page name of a help address ("aktier.html" of "hjaelp:/aktier.html#x").
    static QString PageOf(const QUrl& url);
    static QUrl UrlOf(const QString& topic);

private:
    QString searchPage(const QString& query) const;
    HelpFile file_;
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    void SetHelpFile(HelpFile file);
    // Shows a topic ("page" or "page#anchor").
    void ShowTopic(const QString& topic);
    // The title of the page shown.
    QString TopicTitle() const;
    QString CurrentPage() const;

    HelpBrowser* Browser;
    QPushButton* ContentsButton;
    QPushButton* IndexButton;
    QPushButton* BackButton;
    QPushButton* ForwardButton;
    QLineEdit* SearchEdit;
    QPushButton* SearchButton;

protected:
    // Opens in the search field, Tab going through it and the page before
    // the buttons.
    void showEvent(QShowEvent* e) override;
    // Escape closes the window, as it closes every window of the program.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void search();
};

} // namespace kursvang
