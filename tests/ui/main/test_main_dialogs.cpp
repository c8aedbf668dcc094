// The small dialogs of the main window headless: users and initials, the
// customer-number dialogs, the busy window and the splash.

#include "../../services/on_next_modal.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/kunde_nr_dialogs.h"
#include "kursvang/ui/main/splash.h"
#include "kursvang/ui/main/tree_anc.h"
#include "kursvang/ui/main/users.h"
#include "main_test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QtTest>
#include <filesystem>

namespace kursvang {

namespace fs = std::filesystem;

// Checks the main window's small dialogs by driving their widgets and methods directly, with
// message boxes caught by a scripted interface instead of being shown. Answers are queued in it
// before the call that asks, and the texts it recorded are compared afterwards. The user tests
// write a users file into a demo world, run a dialog on its system folder, then read back both the
// file and the current user's global initials and name. World, interface and remembered settings
// are shared by the tests, so init() must clear recorded messages and user before each one.
// Functions ending in _data supply the rows for their namesakes.
class MainDialogsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::DemoWorld> world;
    ScriptedUserInterface ui;

    std::string usersFile() const { return UsersFileName(world->system()); }

    // Replaces the whole users file, so a test starts from just the users it names, in that order.
    // QVERIFY returns from this helper alone; the calling test goes on, with the failure recorded.
    void writeUsers(std::initializer_list<std::pair<const char*, const char*>> users) {
        TPrvdOprListObj list;
        for (const auto& [id, name] : users) {
            auto opr = std::make_unique<TPrvdOprObj>();
            opr->SetId(id);
            opr->SetName(name);
            list.Add(std::move(opr));
        }
        // A file from an earlier test may be there or not; remove() simply returns false when
        // there is none.
        fs::remove(usersFile());
        QVERIFY(SavePrvdOperatoerList(usersFile(), list));
    }

    // Reads the file from disk again, so the tests compare what was really saved and not the
    // dialog's own list. A file that cannot be loaded gives an empty result, just as an empty list
    // does.
    std::vector<std::pair<std::string, std::string>> storedUsers() {
        std::vector<std::pair<std::string, std::string>> out;
        if (auto list = LoadPrvdOperatoerList(usersFile()))
            for (int i = 0; i < list->Count(); ++i)
                out.emplace_back(list->GetOpr(i)->GetId(), list->GetOpr(i)->GetName());
        return out;
    }

private slots:
    void initTestCase() {
        world = std::make_unique<test::DemoWorld>();
        SetUserInterface(&ui);
    }
    // Detaches the globals while the objects they refer to still exist: the interface is a member
    // of this test object, and the runner may hold a lambda from a test that has ended.
    void cleanupTestCase() {
        SetBrugerDialogRunner({});
        SetUserInterface(nullptr);
        world.reset();
    }
    // Runs before each test and each data row. Clearing the messages lets a test take shown[0] or
    // shown.back() as its own. The dialog runner and the remembered initials are not reset here,
    // so a test that needs the name dialog answered sets its own runner.
    void init() {
        ui.shown.clear();
        ui.answers.clear();
        SetBrugerInitialer("");
        SetBrugerNavn("");
    }

    // ---- users and initials ----
    void userListEntries_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("entry");
        QTest::newRow("three letters") << "ABC"
                                       << "ABC  Navn";
        QTest::newRow("two letters") << "AB"
                                     << "AB   Navn";
        // One letter is followed by three blanks, so the name starts at index 4; after two or
        // three letters it starts at index 5.
        QTest::newRow("one letter") << "A"
                                    << "A   Navn";
    }
    // Checks the round trip: the entry built from initials and name must split into the same two
    // parts again, whatever the number of blanks between them.
    void userListEntries() {
        QFETCH(QString, id);
        QFETCH(QString, entry);
        const std::string e = UserListEntry(id.toStdString(), "Navn");
        QCOMPARE(QString::fromStdString(e), entry);
        QCOMPARE(QString::fromStdString(EntryInitials(e)), id);
        QCOMPARE(EntryName(e), std::string("Navn"));
    }

    void knownInitialsSetTheUser() {
        writeUsers({{"KH", "Karen Holm"}});
        TfStartValg dlg(world->system());
        // The leading blank is deliberate: the lookup must still find KH, while the remembered
        // text keeps the blank.
        dlg.UserId->setText(QStringLiteral(" KH"));
        dlg.cbGem->setChecked(true);
        QVERIFY(dlg.ValidateUser());
        QCOMPARE(BrugerInitialer(), std::string("KH"));
        // The name can only have come from the users file, since init() cleared it and just the
        // initials were entered.
        QCOMPARE(BrugerNavn(), std::string("Karen Holm"));
        // The remembered text keeps what was typed; the next dialog shows it.
        QCOMPARE(ReadAppStr(0, "DefaultSetting", "Initialer", "?"), std::string(" KH"));
        TfStartValg next(world->system());
        QCOMPARE(next.UserId->text(), QStringLiteral(" KH"));
        QVERIFY(next.cbGem->isChecked());
    }

    void uncheckedInitialsAreForgotten() {
        writeUsers({{"KH", "Karen Holm"}});
        TfStartValg dlg(world->system());
        dlg.UserId->setText(QStringLiteral("KH"));
        dlg.cbGem->setChecked(false);
        QVERIFY(dlg.ValidateUser());
        // The "?" is the fallback for a missing value, so an empty result here means that a blank
        // was stored over whatever was remembered before.
        QCOMPARE(ReadAppStr(0, "DefaultSetting", "Initialer", "?"), std::string());
        TfStartValg next(world->system());
        QCOMPARE(next.UserId->text(), QString());
    }

    // The field is left as the dialog's constructor fills it, which is from the remembered
    // initials. The test therefore needs that setting to be empty, as
    // uncheckedInitialsAreForgotten leaves it.
    void emptyInitialsAreRefused() {
        TfStartValg dlg(world->system());
        QVERIFY(!dlg.ValidateUser());
        QCOMPARE(ui.shown.back().text, std::string("Bruger-initialer skal udfyldes."));
    }

    void typedInitialsBecomeUpperCase() {
        TfStartValg dlg(world->system());
        // Real key events go through the field's input handling, and the "æ" shows that the
        // conversion reaches beyond ASCII. The field must start empty, because the keys add to
        // what is there.
        QTest::keyClicks(dlg.UserId, QStringLiteral("æbc"));
        QCOMPARE(dlg.UserId->text(), QStringLiteral("ÆBC"));
    }

    // "question" is the answer to the offer to create the user, "dialog" the result of the name
    // dialog. In the "refused" row the dialog would return mrOk, so the No alone must stop the
    // creation.
    void unknownInitialsCreateAUser_data() {
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("dialog");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("created");
        QTest::newRow("created") << int(mrYes) << int(mrOk) << "  Ole Bæk " << true;
        // The runner returns mrOk without going through OkClicked(), so the dialog's own check for
        // an empty name does not take part; the blanks are trimmed and an empty name is stored.
        QTest::newRow("blanks only give an empty name") << int(mrYes) << int(mrOk) << "   " << true;
        QTest::newRow("refused") << int(mrNo) << int(mrOk) << "Ole" << false;
        QTest::newRow("dialog cancelled") << int(mrYes) << int(mrCancel) << "Ole" << false;
    }
    void unknownInitialsCreateAUser() {
        QFETCH(int, question);
        QFETCH(int, dialog);
        QFETCH(QString, name);
        QFETCH(bool, created);
        writeUsers({{"KH", "Karen Holm"}});
        // Stands in for running the name dialog: it fills in the field and returns the row's
        // result at once. It captures this test's locals by reference, so it is valid only while
        // the test runs.
        SetBrugerDialogRunner([&](TfBruger& d) {
            d.edNavn->setText(name);
            return dialog;
        });
        // Must be queued before ValidateUser(), which asks the question during the call.
        ui.Answer(question);
        TfStartValg dlg(world->system());
        dlg.UserId->setText(QStringLiteral("OB"));
        QCOMPARE(dlg.ValidateUser(), created);
        QCOMPARE(ui.shown[0].text, std::string("Bruger (OB) findes ikke. Ønsker du at oprette bruger?"));
        const auto users = storedUsers();
        // KH was written first, so a created user is the second entry; a refusal or a cancelled
        // dialog must leave KH alone in the file.
        QCOMPARE(int(users.size()), created ? 2 : 1);
        if (created) {
            QCOMPARE(users[1].first, std::string("OB"));
            QCOMPARE(QString::fromStdString(users[1].second), name.trimmed());
            QCOMPARE(BrugerInitialer(), std::string("OB"));
        }
    }

    void aUserThatCannotBeStoredWorksForThisRun() {
        // A system folder below a regular file cannot hold the users file (also not for root).
        const std::string blocker = world->root + "/not-a-folder";
        // The temporary stream closes at the end of the statement, so the file exists before the
        // dialog uses a path below it.
        std::ofstream(blocker) << "x";
        SetBrugerDialogRunner([](TfBruger& d) {
            d.edNavn->setText(QStringLiteral("Ole"));
            return int(mrOk);
        });
        ui.Answer(mrYes);
        TfStartValg dlg(blocker + "/system");
        dlg.UserId->setText(QStringLiteral("OB"));
        // Validation succeeds although nothing was written: the user becomes current, and
        // UserNotSaved tells the caller that the file does not hold it.
        QVERIFY(dlg.ValidateUser());
        QVERIFY(dlg.UserNotSaved);
        QCOMPARE(BrugerInitialer(), std::string("OB"));
        // The question about creating the user is recorded as well, so the two notices are looked
        // for among all messages and not at a fixed place. The first must begin with the file's
        // path; the second may have other text around it.
        bool reported = false, told = false;
        for (const auto& m : ui.shown) {
            reported = reported ||
                       m.text.find("Brugerfilen " + blocker + "/system/BRUGERID.DAT kunne ikke gemmes") == 0;
            told = told || m.text.find("gælder kun for denne kørsel") != std::string::npos;
        }
        QVERIFY(reported);
        QVERIFY(told);
        fs::remove(blocker);
    }

    void theNewUserDialogRefusesAnEmptyName() {
        TfBruger dlg;
        dlg.OkClicked();
        QCOMPARE(ui.shown.back().text, std::string("Brugers navn skal udfyldes. Prøv igen."));
        // The dialog was never run, so its result is still the initial 0; an accepted name would
        // have changed it.
        QCOMPARE(dlg.result(), 0);
    }

    void theCurrentUserCannotBeDeleted() {
        writeUsers({{"KH", "Karen Holm"}, {"OB", "Ole Bæk"}});
        SetBrugerInitialer("KH");
        TfBrugLst dlg(world->system());
        QCOMPARE(dlg.OprList->count(), 2);
        dlg.OprList->setCurrentRow(0); // "KH   Karen Holm"
        dlg.DelBtnClick();
        QCOMPARE(ui.shown.back().text, std::string("Du kan ikke slette dig selv som bruger!"));
        dlg.OprList->setCurrentRow(1);
        // The refusal above asks nothing, so an answer is queued just for this second deletion.
        ui.Answer(mrYes);
        dlg.DelBtnClick();
        QCOMPARE(ui.shown.back().text, std::string("Ønsker du at slette Ole Bæk som bruger?"));
        QCOMPARE(dlg.OprList->count(), 1);
        // With row 1 gone, the selection must move to the remaining entry.
        QCOMPARE(dlg.OprList->currentRow(), 0);
        QCOMPARE(int(storedUsers().size()), 1);
    }

    void renamingTheCurrentUserChangesItsName() {
        writeUsers({{"K", "Karen"}, {"OB", "Ole"}});
        SetBrugerInitialer("K");
        SetBrugerNavn("Karen");
        SetBrugerDialogRunner([](TfBruger& d) {
            d.edNavn->setText(QStringLiteral("Karen Holm"));
            return int(mrOk);
        });
        TfBrugLst dlg(world->system());
        // A single letter is listed with three blanks after it. Renaming keeps the first three
        // characters, "K" and two blanks, and adds two blanks before the new name, which makes
        // four blanks after the K.
        QCOMPARE(dlg.OprList->item(0)->text(), QStringLiteral("K   Karen"));
        dlg.OprList->setCurrentRow(0);
        dlg.RetBtnClick();
        QCOMPARE(BrugerNavn(), std::string("Karen Holm"));
        // The rewritten entry keeps the first three characters of the old one.
        QCOMPARE(dlg.OprList->item(0)->text(), QStringLiteral("K    Karen Holm"));
        QCOMPARE(storedUsers()[0].second, std::string("Karen Holm"));
        SetBrugerInitialer("OB");
        dlg.OprList->setCurrentRow(0);
        dlg.RetBtnClick();
        QCOMPARE(BrugerNavn(), std::string("Karen Holm"));
    }

    // "Brugerhåndtering" as the main window opens it: the list's fixed-width font is of the window's own
    // size, and the headings stand over the initials and the names as they are drawn.
    void theUsersWindowLinesItsHeadingsUpWithItsEntries() {
        writeUsers({{"NIH", "Nanna Ibsen"}, {"NL", "Niels Lund"}});
        // The program's set-up object and title go with the window: the other tests here run without.
        struct Restore {
            std::string title = ApplicationTitle();
            ~Restore() {
                SetAnSetupObj(nullptr);
                SetApplicationTitle(title);
            }
        } restore;
        // The restorer is declared before these two and so is destroyed after them: first the
        // window goes, then the set-up object, and last the global pointer and title are put back.
        auto setup = test::FreshSetup();
        auto window = test::OpenMainWindow(*setup, test::QuietServices());
        bool checked = false;
        // Must be registered before the action is triggered, because trigger() does not return
        // until the modal window has closed. A QVERIFY that fails inside returns from the callback
        // alone; "checked" shows that it ran to its end.
        test::OnNextModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<TfBrugLst*>(modal);
            // Closed before the checks, since a failing one leaves the callback early and the
            // modal loop would go on waiting. The dialog object is still there for its fonts and
            // picture.
            modal->close();
            QVERIFY(dlg);
            // QFontInfo describes the font actually in use, which can differ from the one
            // requested.
            const QFontInfo list(dlg->OprList->font()), own(dlg->font());
            QVERIFY(list.fixedPitch());
            QVERIFY2(
                std::abs(list.pixelSize() - own.pixelSize()) <= 1,
                qPrintable(QStringLiteral("%1 px against %2 px").arg(list.pixelSize()).arg(own.pixelSize())));
            // The columns in which something is drawn, in the window's own picture.
            const QImage image = dlg->grab().toImage();
            // Collects the x positions, in rising order and once each, where a pixel is darker
            // than grey 110. The rectangle is in the dialog's coordinates, which match the
            // picture's pixels at a device pixel ratio of 1.
            auto inkColumns = [&image](const QRect& r) {
                std::vector<int> xs;
                for (int x = r.left(); x <= r.right(); ++x)
                    for (int y = r.top(); y <= r.bottom(); ++y)
                        if (qGray(image.pixel(x, y)) < 110) {
                            xs.push_back(x);
                            break;
                        }
                return xs;
            };
            // Gives the x position where a heading's text begins. A missing or blank label gives
            // -100, too far from any entry to pass the two-pixel tolerance.
            auto firstInk = [&](const char* label) {
                const auto* l = dlg->findChild<QLabel*>(QString::fromLatin1(label));
                const std::vector<int> xs =
                    l ? inkColumns(QRect(l->mapTo(dlg, QPoint(0, 0)), l->size())) : std::vector<int>{};
                return xs.empty() ? -100 : xs.front();
            };
            // The second entry ("NL   Niels Lund"), which is not highlighted: the initials, then the
            // name after a gap of blanks.
            const QRect row = dlg->OprList->visualItemRect(dlg->OprList->item(1))
                                  .translated(dlg->OprList->viewport()->mapTo(dlg, QPoint(0, 0)));
            const std::vector<int> xs = inkColumns(row);
            QVERIFY(!xs.empty());
            const int blank = QFontMetrics(dlg->OprList->font()).horizontalAdvance(QLatin1Char(' '));
            int name = -1;
            // Finds the name behind the first gap wider than one blank; gaps between letters are
            // narrower. With a blank of 8 pixels, ink at 12, 13 and 38 gives 38, because 25
            // exceeds 8. Without such a gap the name stays at -1.
            for (std::size_t i = 1; i < xs.size() && name < 0; ++i)
                if (xs[i] - xs[i - 1] > blank)
                    name = xs[i];
            QVERIFY(std::abs(firstInk("labInit") - xs.front()) <= 2);
            QVERIFY2(
                std::abs(firstInk("labNavn") - name) <= 2,
                qPrintable(QStringLiteral("heading at %1, names at %2").arg(firstInk("labNavn")).arg(name)));
            checked = true;
        });
        window->Action(QStringLiteral("Brugerhndtering1"))->trigger();
        QVERIFY(checked);
    }

    // ---- customer numbers ----
    void typedNumbers_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("full stops removed") << "12.345"
                                            << "12345.6D1";
        QTest::newRow("upper case") << "ab12"
                                    << "AB12.6D1";
        QTest::newRow("empty") << ""
                               << "";
        // Once the full stops are removed nothing is left, and the result must be empty, not a
        // bare ".6D1".
        QTest::newRow("only full stops") << "..."
                                         << "";
    }
    void typedNumbers() {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        QCOMPARE(QString::fromStdString(TastNrFileName(typed.toStdString(), '6')), file);
    }

    void theOpenDialogTakesEightCharactersUnlessLong() {
        TfTastNrNy dlg;
        dlg.Setup("6");
        QVERIFY(!dlg.LongNumbers());
        QCOMPARE(dlg.edKundeNr->lineEdit()->maxLength(), 8);
    }

    // The dialog opens ready for the number: typing it and Enter opens it.
    void aTypedNumberAndEnterAnswerTheOpenDialog() {
        TfTastNrNy dlg;
        dlg.Setup("6");
        // Queued before exec(), which blocks; the timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, &dlg, [&dlg] {
            if (!QTest::qWaitForWindowActive(&dlg, 60000))
                return;
            // The keys go to whatever has the focus, not to a named field, so this also proves
            // that the dialog opens with its number field focused.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("10002"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(dlg.exec(), int(mrOk));
        QCOMPARE(dlg.GetFileName(), std::string("10002.6D1"));
        // One field and the buttons: about the design's 104 pixels, not a tall window.
        QVERIFY2(dlg.height() <= 125, qPrintable(QString::number(dlg.height())));
    }

    void newNumbers_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("refusal");
        // The number as it stands after the check, which may rewrite its argument: "55.555"
        // becomes "55555", while "abc" keeps its case although it matches ABC.6D1.
        QTest::addColumn<QString>("kept");
        QTest::newRow("empty") << ""
                               << "Kundenummer skal altid udfyldes."
                               << "";
        QTest::newRow("colon") << "12:3"
                               << "Kundenummer må ikke indeholde følgende karakterer: \\ / : * ? \" < > |"
                               << "12:3";
        QTest::newRow("slash") << "12/3"
                               << "Kundenummer må ikke indeholde følgende karakterer: \\ / : * ? \" < > |"
                               << "12/3";
        QTest::newRow("full stop accepted") << "55.555"
                                            << ""
                                            << "55555";
        QTest::newRow("existing") << "10001"
                                  << "Kunde med kundenummer '10001' er allerede oprettet. Indtast et andet "
                                     "kundenummer for at gemme."
                                  << "10001";
        QTest::newRow("existing in another case") << "abc"
                                                  << "Kunde med kundenummer 'abc' er allerede oprettet. "
                                                     "Indtast et andet kundenummer for at gemme."
                                                  << "abc";
    }
    void newNumbers() {
        QFETCH(QString, number);
        QFETCH(QString, refusal);
        QFETCH(QString, kept);
        // Gives the "abc" row a file whose name differs from the number in case alone, so a plain
        // lookup on a case-sensitive file system would miss it.
        std::ofstream(world->data() + "/ABC.6D1") << "x";
        std::string n = number.toStdString();
        QCOMPARE(QString::fromStdString(NytKundeNrRefusal(n, world->data(), "6")), refusal);
        QCOMPARE(QString::fromStdString(n), kept);
        fs::remove(world->data() + "/ABC.6D1");
    }

    void newNumberPathLengthLimit() {
        // The folder plus "/", the number and ".6D1": 80 characters pass, 81 do not.
        const std::string folder = "/" + std::string(60, 'd');
        // The folder has 61 characters, which leaves 80 - 61 - 1 - 4 = 14 digits; one more makes
        // 81. Nothing creates the folder, so the check has to work on the text of the path.
        std::string n80(80 - int(folder.size()) - 1 - 4, '7');
        QCOMPARE(NytKundeNrRefusal(n80, folder, "6"), std::string());
        std::string n81 = n80 + "7";
        const std::string refusal = NytKundeNrRefusal(n81, folder, "6");
        QVERIFY(refusal.find("Kundenummer incl. datasti må ikke fylde mere end 80 karakterer.\r\nDatasti: " +
                             folder) == 0);
        QVERIFY(refusal.find("fylder incl. datastien 81 karakterer") != std::string::npos);
    }

    // ---- busy window, status bar, splash ----
    void busyWindowWidth() {
        TfMessage busy;
        busy.ShowBusy(QStringLiteral("Gemmer..."));
        QCOMPARE(busy.width(), 300);
        const QString longText(80, QLatin1Char('W'));
        busy.ShowBusy(longText);
        // The expected width comes from the label's own font, so it holds whichever font is
        // installed. The second ShowBusy() must resize the window that is already showing.
        QCOMPARE(busy.width(), QFontMetrics(busy.lblMessage->font()).horizontalAdvance(longText) + 50);
        busy.HideBusy();
    }

    void fadeFrames() {
        const auto in = FadeInAlphas();
        QCOMPARE(int(in.size()), 85);
        QCOMPARE(in.front(), 8);
        QCOMPARE(in.back(), 255);
        const auto out = FadeOutAlphas();
        QCOMPARE(int(out.size()), 88);
        QCOMPARE(out.back(), 0);
    }

    void premultipliedColours() {
        QImage image(1, 1, QImage::Format_ARGB32);
        image.setPixel(0, 0, qRgba(200, 100, 255, 128));
        PremultiplyAlpha(image);
        const QRgb p = reinterpret_cast<const QRgb*>(image.constScanLine(0))[0];
        // The products are divided as integers, rounding down: 128 * 200 / 255 gives 100 and 128 *
        // 100 / 255 gives 50. Blue is at its full 255 and so becomes the alpha value, 128, while
        // alpha itself stays.
        QCOMPARE(qRed(p), 128 * 200 / 255);
        QCOMPARE(qGreen(p), 128 * 100 / 255);
        QCOMPARE(qBlue(p), 128);
        QCOMPARE(qAlpha(p), 128);
    }

    void theSplashPictureIsBuiltIn() {
        TAlphaSplashForm splash;
        // The splash lives on the stack, so close() must not delete it.
        splash.setAttribute(Qt::WA_DeleteOnClose, false);
        // With no options set, ShowSplash() ends at full opacity, as the alpha of 255 below
        // confirms.
        splash.Options = 0;
        splash.ShowSplash();
        QCOMPARE(splash.Picture().size(), QSize(631, 631));
        QCOMPARE(splash.Alpha(), 255);
        splash.close();
    }
};

} // namespace kursvang

// Supplies main() with a QApplication, which the widgets need, and runs the slots in the order
// declared. The .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(kursvang::MainDialogsTest)
#include "test_main_dialogs.moc"
