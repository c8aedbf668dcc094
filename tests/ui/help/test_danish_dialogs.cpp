// Qt's own dialogs speak Danish in the program on a machine set to another
// language (this test runs under the C locale): what the main block installs
// at start-up translates the open dialog of the customer files, the font and
// printer dialogs and the standard buttons.

#include "kursvang/datafiles_qt/open_preview_dialog.h"
#include "kursvang/foundation_qt/danish_qt_texts.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QtTest>

namespace kursvang {

namespace {

// The texts a user reads in a dialog: its title, labels and buttons, without
// the access-key marks.
QStringList textsOf(QWidget& dialog) {
    QStringList texts{dialog.windowTitle()};
    for (QLabel* l : dialog.findChildren<QLabel*>())
        texts << l->text().remove(QLatin1Char('&'));
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        texts << b->text().remove(QLatin1Char('&'));
    return texts;
}

} // namespace

class TestDanishDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The machine does not speak Danish; the program does all the same.
        QVERIFY(QLocale::system().language() != QLocale::Danish);
        QVERIFY(InstallDanishQtTexts(*qApp));
        QVERIFY(QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs));
    }

    void dialogsReadDanish_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QStringList>("danish");
        QTest::newRow("open a customer file")
            << "open" << QStringList{"Kig i:", "Filnavn:", "Åbn", "Annuller"};
        QTest::newRow("save a file") << "save" << QStringList{"Filnavn:", "Gem", "Annuller"};
        QTest::newRow("font") << "font" << QStringList{"Skrifttype", "Annuller"};
        QTest::newRow("printer") << "print" << QStringList{"Udskriv", "Annuller"};
        QTest::newRow("standard buttons") << "buttons" << QStringList{"OK", "Annuller", "Hjælp"};
    }
    void dialogsReadDanish() {
        QFETCH(QString, dialog);
        QFETCH(QStringList, danish);
        std::unique_ptr<QDialog> shown;
        if (dialog == "open") {
            shown = std::make_unique<TVpOpenPreviewDialog>();
        } else if (dialog == "save") {
            auto d = std::make_unique<QFileDialog>(nullptr, QStringLiteral("Gem kunde"));
            d->setAcceptMode(QFileDialog::AcceptSave);
            shown = std::move(d);
        } else if (dialog == "font") {
            shown = std::make_unique<QFontDialog>();
        } else if (dialog == "print") {
            static QPrinter printer;
            shown = std::make_unique<QPrintDialog>(&printer);
        } else {
            shown = std::make_unique<QDialog>();
            new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help,
                                 shown.get());
        }
        shown->show();
        QVERIFY(QTest::qWaitForWindowExposed(shown.get()));
        const QStringList texts = textsOf(*shown);
        for (const QString& word : danish)
            QVERIFY2(texts.contains(word), qPrintable(word + " ikke i: " + texts.join(" | ")));
        for (const char* english : {"Cancel", "File name:", "Look in:", "Open", "Save"})
            QVERIFY2(!texts.contains(QString::fromLatin1(english)), english);
        shown->hide();
    }
};

} // namespace kursvang

QTEST_MAIN(kursvang::TestDanishDialogs)
#include "test_danish_dialogs.moc"
