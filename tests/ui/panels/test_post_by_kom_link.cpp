// The linked boxes offscreen: filling, choosing a post number or a town, the
// municipality boxes, leaving a box with an unknown text, the missing file.

#include "kursvang/test_support/files.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/panels/post_by_kom_link.h"

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

using namespace kursvang;
using kursvang::test_support::TempDir;
using kursvang::test_support::WriteWholeFile;

namespace {

// Form writes the demo XML to a temporary directory, ties four combo boxes to one TPostByKomLink
// and activates it, so a test that builds a Form starts with filled boxes in a shown window. The
// tests then change one box and read the others, since the link carries a choice from box to box.
// Leaving a box is played by moving the focus to the plain line edit and letting Qt deliver the
// events. The last test uses a bare link, because it needs the file to be absent.
struct Form {
    TempDir dir{"kv-postlink"};
    QWidget window;
    TPostByKomLink link;
    // The window owns the boxes as their Qt parent, so these raw pointers need no delete. Members
    // are destroyed in reverse order: the link goes while the boxes still exist, then the window
    // takes the boxes with it.
    TPostNrComboBox* post = new TPostNrComboBox(&window);
    TByNavnComboBox* by = new TByNavnComboBox(&window);
    TKomNavnComboBox* komNavn = new TKomNavnComboBox(&window);
    TKomNrComboBox* komNr = new TKomNrComboBox(&window);
    QLineEdit* other = new QLineEdit(&window);
    explicit Form(TXMLParseType type = TXMLParseType::xmlptAll) {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{post, by, komNavn, komNr, other})
            layout->addWidget(w);
        // The file must exist before SetXMLFile is called, which raises at once for a missing one.
        WriteWholeFile(dir.File("pbk2011.xml"), tools::PostNumberXml());
        for (TBaseComboBox* b : std::initializer_list<TBaseComboBox*>{post, by, komNavn, komNr})
            b->SetLink(&link);
        link.SetAppYear(2016);
        link.XMLParseType = type;
        // The blanks around the path are deliberate: fillsEveryBox expects XMLFile() to give the
        // path without them.
        link.SetXMLFile(QStringLiteral("  ") + QString::fromStdString(dir.File("pbk2011.xml")) +
                        QStringLiteral(" "));
        link.ActivateLink();
        // A widget gets the keyboard focus only in a visible window, and the leaving test depends
        // on focus changes.
        window.show();
    }
};

} // namespace

class TestPostByKomLink : public QObject {
    Q_OBJECT
private slots:
    void fillsEveryBox() {
        Form f;
        // Post number 800 is shown padded to four digits and comes first.
        QCOMPARE(f.post->itemText(0), QStringLiteral("0800"));
        QVERIFY(f.by->IsItem(QStringLiteral("Aarhus C")));
        QVERIFY(f.komNavn->IsItem(QStringLiteral("Aarhus")));
        QVERIFY(!f.komNavn->IsItem(QStringLiteral("Udgået Kommune")));
        QVERIFY(f.komNr->IsItem(QStringLiteral("751")));
        QCOMPARE(f.link.XMLFile(), QString::fromStdString(f.dir.File("pbk2011.xml")));
    }

    void choosingAPostNumberSelectsTownAndMunicipality() {
        Form f;
        // findText gives -1 for a text that is not in the list, which would deselect instead of
        // choose, so the checks below also prove that the item exists.
        f.post->setCurrentIndex(f.post->findText(QStringLiteral("8000")));
        QCOMPARE(f.by->currentText(), QStringLiteral("Aarhus C"));
        QCOMPARE(f.komNavn->currentText(), QStringLiteral("Aarhus"));
        QCOMPARE(f.komNr->currentText(), QStringLiteral("751"));
        // The municipality box is narrowed to those of the chosen post number, and 8000 has just
        // one.
        QCOMPARE(f.komNavn->count(), 1);
        // A town with two municipalities: the one the town begins with.
        f.by->setCurrentIndex(f.by->findText(QStringLiteral("Skanderborg")));
        // The choice also works from town to post number: Skanderborg gives 8660, whose
        // municipalities are Aarhus (751) and Skanderborg (746).
        QCOMPARE(f.post->currentText(), QStringLiteral("8660"));
        QCOMPARE(f.komNavn->count(), 2);
        QCOMPARE(f.komNavn->currentText(), QStringLiteral("Skanderborg"));
        QCOMPARE(f.komNr->currentText(), QStringLiteral("746"));
        // The municipality boxes follow each other.
        f.komNavn->setCurrentIndex(f.komNavn->findText(QStringLiteral("Aarhus")));
        QCOMPARE(f.komNr->currentText(), QStringLiteral("751"));
    }

    void unknownTextSelectsNothingElsewhereAndIsClearedOnLeaving() {
        Form f;
        f.post->setCurrentIndex(f.post->findText(QStringLiteral("8000")));
        // The box must hold the focus first, or moving it to the line edit later would not count
        // as leaving this box.
        f.by->setFocus();
        QApplication::processEvents();
        f.by->setEditText(QStringLiteral("Atlantis"));
        // The other boxes are emptied as soon as the text matches no item, while the focus is
        // still here; the unknown text itself stays until the box is left.
        QCOMPARE(f.post->currentText(), QString());
        QCOMPARE(f.komNavn->count(), 0);
        f.other->setFocus();
        QApplication::processEvents();
        QCOMPARE(f.by->currentText(), QString());
        // With a default value that is an item, that is selected instead.
        f.by->DefaultValue = QStringLiteral("Vejle");
        f.by->setFocus();
        QApplication::processEvents();
        f.by->setEditText(QStringLiteral("Atlantis"));
        f.other->setFocus();
        QApplication::processEvents();
        QCOMPARE(f.by->currentText(), QStringLiteral("Vejle"));
        // Falling back to the default counts as a choice, so the post number follows it to 7100.
        QCOMPARE(f.post->currentText(), QStringLiteral("7100"));
    }

    void postCityFileLeavesMunicipalityBoxesEmpty() {
        Form f(TXMLParseType::xmlptPostCity);
        QVERIFY(f.post->count() > 0);
        // Without municipalities the link between post number and town still works.
        f.post->setCurrentIndex(f.post->findText(QStringLiteral("8000")));
        QCOMPARE(f.by->currentText(), QStringLiteral("Aarhus C"));
        QCOMPARE(f.komNavn->count(), 0);
        QCOMPARE(f.komNr->count(), 0);
    }

    void withoutMunicipalityLinkTheBoxesKeepTheFullLists() {
        Form f;
        f.post->setCurrentIndex(f.post->findText(QStringLiteral("8000")));
        // Choosing 8000 had cut the list to one entry. Switching the link off brings the full list
        // back at once and keeps Aarhus selected.
        f.link.SetKomLinkToPostBy(false);
        QVERIFY(f.komNavn->count() > 2);
        QCOMPARE(f.komNavn->currentText(), QStringLiteral("Aarhus"));
    }

    void aSecondBoxOfAKindReplacesTheFirst() {
        Form f;
        // This box is on the stack although it has a parent. It is declared after the form, so it
        // is destroyed first and leaves the window's child list before the window deletes its
        // children.
        TPostNrComboBox second(&f.window);
        second.SetLink(&f.link);
        QCOMPARE(f.link.Box(TBaseComboBox::PostNr), static_cast<TBaseComboBox*>(&second));
        // The replaced box loses its pointer to the link as well, so neither side still refers to
        // the other.
        QCOMPARE(f.post->Link(), nullptr);
    }

    void missingFileRaisesWithTheRoutineName() {
        TempDir dir{"kv-postlink"};
        TPostByKomLink link;
        try {
            link.SetXMLFile(QString::fromStdString(dir.File("pbk2011.xml")));
            QFAIL("no exception");
        } catch (const EPostByKom& e) {
            // The message names the routine that found the file missing, here the setter and not
            // ActivateLink.
            QCOMPARE(QString::fromUtf8(e.what()),
                     QStringLiteral("TPostByKomLink.SetXMLFile: XML file not found. Filename = '%1'.")
                         .arg(QString::fromStdString(dir.File("pbk2011.xml"))));
        }
        // After the failed setter the link has no file to load, so activating it raises too.
        QVERIFY_THROWS_EXCEPTION(EPostByKom, link.ActivateLink());
    }
};

QTEST_MAIN(TestPostByKomLink)
#include "test_post_by_kom_link.moc"
