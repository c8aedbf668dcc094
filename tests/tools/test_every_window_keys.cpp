// The keys every user presses, in every window the snapshot tool knows:
//   - the window opens with the focus in its first input field, and Tab runs
//     through its input fields before the buttons that close it (a window
//     without such a row, the main window: before all its buttons), back to
//     the first;
//   - Return does what the default button does (and never asks for help);
//   - Escape closes a dialog without accepting it and a window of its own
//     (the help), and leaves the main window with its panels as it was;
//   - the access letters are unique in every menu and every window (its menu
//     bar's titles included); every menu item and every button has one, but
//     the buttons that Return and Escape answer (OK, "Annuller").
// The keys are real key events sent to the shown windows; a window that a
// key closes is shown again for the next key.
#include "../foundation_qt/qt_test_env.h"
#include "every_window_support.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/window_focus.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "window_layout_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <map>
#include <set>

using namespace kursvang;

namespace {

// The control a widget belongs to: a combo box's edit, a table's viewport or a
// spin box's edit stand for the combo box, the table, the spin box.
QWidget* ControlOf(QWidget* w, const QWidget* window) {
    for (QWidget* p = w; p && p != window; p = p->parentWidget())
        if (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
            qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTextEdit*>(p) ||
            qobject_cast<QPlainTextEdit*>(p))
            return p;
    return w;
}

bool IsButton(const QWidget* w) {
    return qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w);
}

// What the user types or chooses in: every control that takes the focus and
// is no push button (a tab bar only leads to the controls of its pages).
bool IsInput(const QWidget* w) {
    return !IsButton(w) && !qobject_cast<const QTabBar*>(w);
}

QString NameOf(const QWidget* w) {
    if (!w)
        return QStringLiteral("(ingen)");
    QString name = w->objectName();
    if (name.isEmpty())
        name = QString::fromLatin1(w->metaObject()->className());
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        name += QStringLiteral(" \"") + b->text() + QLatin1Char('"');
    return name;
}

QWidget* FocusControl(const QWidget* window) {
    QWidget* f = QApplication::focusWidget();
    if (!f || f->window() != window)
        f = window->focusWidget();
    return f ? ControlOf(f, window) : nullptr;
}

// The controls of the window that Tab reaches, in the order of its focus chain.
std::vector<QWidget*> TabStops(QWidget* window) {
    std::vector<QWidget*> stops;
    std::set<QWidget*> seen;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus))
            continue;
        QWidget* c = ControlOf(w, window);
        if (seen.insert(c).second)
            stops.push_back(c);
    }
    return stops;
}

// The letter after the single '&' of a text, lower-cased; none without one.
QChar AccessLetter(const QString& text) {
    for (int i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

QString Plain(QString text) {
    return text.replace(QStringLiteral("&&"), QStringLiteral("\x01"))
        .remove(QLatin1Char('&'))
        .replace(QChar(1), QLatin1Char('&'));
}

// The buttons that only confirm or cancel: they answer Return and Escape.
bool ConfirmsOrCancels(const QAbstractButton* b) {
    static const QStringList captions = {QStringLiteral("OK"), QStringLiteral("Ok"),
                                         QStringLiteral("Annuller"), QStringLiteral("Fortryd")};
    const auto* push = qobject_cast<const QPushButton*>(b);
    return (push && push->isDefault()) || captions.contains(Plain(b->text()));
}

struct Letters {
    std::map<QChar, QStringList> owners;
    QStringList missing;
    void add(const QString& owner, const QString& text, bool needsOne) {
        const QChar c = AccessLetter(text);
        if (c.isNull()) {
            if (needsOne)
                missing << owner;
            return;
        }
        owners[c] << owner;
    }
    void report(const QString& where, std::vector<QString>& problems) const {
        for (const auto& [c, who] : owners)
            if (who.size() > 1)
                problems.push_back(where + QStringLiteral(": bogstavet '%1' bruges af ").arg(c) +
                                   who.join(QStringLiteral(", ")));
        for (const QString& m : missing)
            problems.push_back(where + QStringLiteral(": ") + m +
                               QStringLiteral(" har intet adgangsbogstav"));
    }
};

void CheckMenu(const QMenu* menu, const QString& where, std::vector<QString>& problems) {
    Letters letters;
    for (const QAction* a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            letters.add(QLatin1Char('"') + a->text() + QLatin1Char('"'), a->text(), true);
    letters.report(where + QStringLiteral(" menuen \"") + Plain(menu->title()) + QLatin1Char('"'), problems);
}

// The access letters of the window's controls as shown now (one page of a tab
// widget at a time), and of every menu it holds.
void CheckLetters(QWidget* window, const SnapshotView& view, std::vector<QString>& problems,
                  std::set<const QMenu*>& menusDone) {
    Letters letters;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty() || qobject_cast<const QTabBar*>(b->parentWidget()))
                continue;
            // A button acts at once, so it has a letter unless Return or
            // Escape answers it; a field or a box is reached by Tab too.
            const QString text = b->text();
            const bool hasLetter =
                std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetter(); });
            const bool needsOne = IsButton(b) && hasLetter && b->isEnabled() &&
                                  b->focusPolicy() != Qt::NoFocus && !ConfirmsOrCancels(b);
            letters.add(NameOf(b), b->text(), needsOne);
        } else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) {
            letters.add(NameOf(l) + QStringLiteral(" \"") + l->text() + QLatin1Char('"'), l->text(), false);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            letters.add(NameOf(g) + QStringLiteral(" \"") + g->title() + QLatin1Char('"'), g->title(), false);
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                if (t->isTabVisible(i))
                    letters.add(QStringLiteral("fanebladet \"") + t->tabText(i) + QLatin1Char('"'),
                                t->tabText(i), false);
        }
    }
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget()) {
        for (const QAction* a : main->menuBar()->actions())
            if (a->isVisible())
                letters.add(QStringLiteral("menuen \"") + a->text() + QLatin1Char('"'), a->text(), true);
    }
    letters.report(QStringLiteral("vinduet"), problems);
    std::vector<const QMenu*> menus;
    for (const QMenu* m : window->findChildren<QMenu*>())
        menus.push_back(m);
    for (QWidget* p : view.popups)
        if (auto* m = qobject_cast<QMenu*>(p))
            menus.push_back(m);
    for (const QMenu* m : menus)
        if (m->menuAction()->isVisible() && menusDone.insert(m).second)
            CheckMenu(m, QString(), problems);
}

void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

void Activate(QWidget* window) {
    window->activateWindow();
    Settle();
}

// Sends a key to the control that has the focus, as the keyboard does.
void Press(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != window)
        target = window;
    QTest::keyClick(target, Qt::Key(key), modifiers);
    Settle();
}

QPushButton* DefaultButton(QWidget* window) {
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (b->window() == window && b->isDefault() && b->isVisibleTo(window))
            return b;
    return nullptr;
}

// The first focus and the Tab order: from the first focus Tab visits every
// input field before any button and comes back to it.
void CheckFocusAndTab(QWidget* window, std::vector<QString>& problems) {
    const std::vector<QWidget*> stops = TabStops(window);
    if (stops.empty())
        return;
    const bool hasInput = std::any_of(stops.begin(), stops.end(), [](QWidget* w) { return IsInput(w); });
    QWidget* first = FocusControl(window);
    // A message opens on its default button (the box "Vis ikke meddelelse
    // igen" is no answer to it).
    if (window->property(kFocusOnDefaultButton).toBool()) {
        if (first != DefaultButton(window))
            problems.push_back(QStringLiteral("meddelelsen åbner med fokus på %1, ikke på standardknappen %2")
                                   .arg(NameOf(first), NameOf(DefaultButton(window))));
        return;
    }
    if (hasInput && (!first || !IsInput(first))) {
        QStringList inputs;
        for (QWidget* w : stops)
            if (IsInput(w))
                inputs << NameOf(w);
        problems.push_back(QStringLiteral("vinduet åbner med fokus på %1, ikke i et indtastningsfelt (%2)")
                               .arg(NameOf(first), inputs.join(QStringLiteral(", "))));
        return;
    }
    if (!first || stops.size() < 2)
        return;
    std::vector<QWidget*> visited{first};
    for (std::size_t n = 0; n < 2 * stops.size() + 4; ++n) {
        QWidget* before = FocusControl(window);
        QWidget* now = before;
        // A page or a label with links visits its links first.
        for (int press = 0; press < 300 && now == before; ++press) {
            Press(window, Qt::Key_Tab);
            now = FocusControl(window);
        }
        if (now == before) {
            problems.push_back(QStringLiteral("Tab kommer ikke videre fra ") + NameOf(before));
            return;
        }
        if (now == first)
            break;
        if (std::find(visited.begin(), visited.end(), now) != visited.end()) {
            problems.push_back(QStringLiteral("Tab kommer ikke tilbage til ") + NameOf(first) +
                               QStringLiteral(", men kredser om ") + NameOf(now));
            return;
        }
        visited.push_back(now);
    }
    // Qt's own file dialog keeps the order of every program on the desktop:
    // the name and its type, the buttons, then the folders.
    if (qobject_cast<QFileDialog*>(window))
        return;
    // The closing row (OK, "Annuller", "&Hjælp" ...) comes last; a window
    // without one (the main window) has every button after its fields. A
    // button beside a field ("Beregn") may come between the fields.
    const std::vector<QPushButton*> row = ClosingButtons(window);
    auto closes = [&](QWidget* w) {
        return row.empty() ? IsButton(w) : std::find(row.begin(), row.end(), w) != row.end();
    };
    // Tab goes round: a window may open in a later field (the share's master data in its name when the
    // price database is there) and still have its closing row last, read from the field after that row.
    if (!visited.empty() && !closes(visited.back()))
        for (std::size_t k = 1; k < visited.size(); ++k)
            if (closes(visited[k - 1]) && !closes(visited[k])) {
                std::rotate(visited.begin(), visited.begin() + static_cast<std::ptrdiff_t>(k), visited.end());
                break;
            }
    bool buttonSeen = false;
    QString lastButton;
    for (QWidget* w : visited) {
        if (closes(w)) {
            buttonSeen = true;
            lastButton = NameOf(w);
        } else if (IsInput(w) && buttonSeen) {
            QStringList order;
            for (QWidget* v : visited)
                order << NameOf(v);
            problems.push_back(QStringLiteral("Tab når %1 efter knappen %2: %3")
                                   .arg(NameOf(w), lastButton, order.join(QStringLiteral(" → "))));
            return;
        }
    }
}

// A button that asks for help: "&Hjælp", or "?".
bool IsHelp(const QAbstractButton* b) {
    const QString text = Plain(b->text());
    return text.startsWith(QStringLiteral("Hjælp")) || text == QStringLiteral("?");
}

// The buttons clicked while the recorder lives.
class ClickRecorder {
public:
    // A click as it was: the button may be gone with its window afterwards.
    struct Click {
        const QAbstractButton* button;
        QString name;
        bool pushButton;
        bool help;
        bool answers;
    };
    explicit ClickRecorder(QWidget* window) {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
            connections_.push_back(QObject::connect(b, &QAbstractButton::clicked, [this, b] {
                clicks.push_back({b, NameOf(b), IsButton(b), IsHelp(b), ConfirmsOrCancels(b)});
            }));
    }
    ~ClickRecorder() {
        for (const auto& c : connections_)
            QObject::disconnect(c);
    }
    std::vector<Click> clicks;

private:
    std::vector<QMetaObject::Connection> connections_;
};

// Return in the first field does what the default button does: presses it,
// or (in Qt's own file dialog) accepts the window, or the window answers
// with a message; it presses no other button and never asks for help. A
// disabled default button is pressed by nothing.
void CheckReturn(QWidget* window, const ScriptedUserInterface& ui, std::vector<QString>& problems) {
    QPointer<QPushButton> def = DefaultButton(window);
    if (def && IsHelp(def))
        problems.push_back(QStringLiteral("standardknappen er ") + NameOf(def));
    // Return may close the window and take its controls with it: what is
    // reported is read before.
    QWidget* first = FocusControl(window);
    const QString firstName = NameOf(first);
    const QString defName = NameOf(def);
    // A field that keeps Return (a table's cell, a text of several lines) is no field that answers the
    // window.
    const bool keepsReturn = qobject_cast<QAbstractItemView*>(first) || qobject_cast<QTextEdit*>(first) ||
                             qobject_cast<QPlainTextEdit*>(first);
    const bool inField = first && IsInput(first) && !keepsReturn;
    const bool defEnabled = def && def->isEnabled();
    const std::size_t messagesBefore = ui.shown.size();
    ClickRecorder recorder(window);
    Press(window, Qt::Key_Return);
    for (const ClickRecorder::Click& c : recorder.clicks) {
        if (c.help)
            problems.push_back(QStringLiteral("Return i %1 trykker på %2").arg(firstName, c.name));
        else if (c.button != def.data() && c.pushButton)
            problems.push_back(QStringLiteral("Return i %1 trykker på %2, ikke på standardknappen %3")
                                   .arg(firstName, c.name, defName));
    }
    const bool pressed = std::any_of(recorder.clicks.begin(), recorder.clicks.end(),
                                     [&](const ClickRecorder::Click& c) { return c.button == def.data(); });
    auto* dialog = qobject_cast<QDialog*>(window);
    const bool accepted = dialog && !dialog->isVisible() && dialog->result() == QDialog::Accepted;
    const bool answered = ui.shown.size() > messagesBefore;
    if (defEnabled && inField && !pressed && !accepted && !answered)
        problems.push_back(
            QStringLiteral("Return i %1 trykker ikke på standardknappen %2").arg(firstName, defName));
}

// Escape closes a dialog without accepting it (or the dialog asks first),
// and a window of its own (the help); the main window it leaves as it was,
// with every panel shown. A notice whose one button both closes and answers
// it ("Luk") closes with that answer.
void CheckEscape(QWidget* window, const ScriptedUserInterface& ui, std::vector<QString>& problems) {
    std::vector<QPointer<QWidget>> shown;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisible())
            shown.emplace_back(w);
    const QString firstName = NameOf(FocusControl(window));
    const std::size_t messagesBefore = ui.shown.size();
    ClickRecorder recorder(window);
    Press(window, Qt::Key_Escape);
    for (const ClickRecorder::Click& c : recorder.clicks)
        if (c.pushButton && !c.answers)
            problems.push_back(QStringLiteral("Escape i %1 trykker på %2").arg(firstName, c.name));
    if (ui.shown.size() > messagesBefore)
        return;
    if (qobject_cast<QMainWindow*>(window)) {
        if (!window->isVisible())
            problems.push_back(QStringLiteral("Escape i %1 lukker hovedvinduet").arg(firstName));
        for (const QPointer<QWidget>& w : shown)
            if (w && !w->isVisible()) {
                problems.push_back(QStringLiteral("Escape i %1 skjuler %2").arg(firstName, NameOf(w)));
                return;
            }
        return;
    }
    // A control shown alone (the table engine's sample) is no window of the program.
    if (!qobject_cast<QDialog*>(window) && window->windowTitle().isEmpty())
        return;
    if (window->isVisible()) {
        problems.push_back(QStringLiteral("Escape i %1 lukker ikke vinduet").arg(firstName));
        return;
    }
    const auto buttons = window->findChildren<QPushButton*>();
    const long closers = std::count_if(buttons.begin(), buttons.end(),
                                       [window](QPushButton* b) { return b->isVisibleTo(window); });
    if (auto* dialog = qobject_cast<QDialog*>(window);
        dialog && dialog->result() == QDialog::Accepted && closers > 1)
        problems.push_back(QStringLiteral("Escape i %1 lukker dialogen som OK").arg(firstName));
}

QString Joined(const QString& entry, const std::vector<QString>& problems) {
    QString report = entry + QLatin1Char(':');
    for (const QString& p : problems)
        report += QLatin1String("\n  ") + p;
    return report;
}

} // namespace

class EveryWindowKeysTest : public QObject {
    Q_OBJECT

private:
    test::OwnTemporaryFolder temp{QStringLiteral("kursvang-keys")};
    test::QtSettingsEnv env;

    // Shows the window of the entry and runs `look` on it with every message
    // answered and every dialog it opens cancelled.
    std::vector<QString>
    look(const QString& entry,
         const std::function<void(QWidget*, const SnapshotView&, const ScriptedUserInterface&,
                                  std::vector<QString>&)>& check) {
        std::vector<QString> problems;
        const int shown = test::LookAtWindow(entry, [&](const SnapshotView& view) {
            ScriptedUserInterface ui;
            ScopedUserInterface scoped(ui);
            ScopedDialogRunner nested([](QDialog&) { return int(mrCancel); });
            // A window of Qt's own that a key opens (a message box, a file
            // dialog) runs its own event loop: it is closed as the user would.
            QTimer closer;
            QObject::connect(&closer, &QTimer::timeout, [&view] {
                QWidget* modal = QApplication::activeModalWidget();
                if (modal && modal != view.window) {
                    if (auto* d = qobject_cast<QDialog*>(modal))
                        d->reject();
                    else
                        modal->close();
                }
            });
            closer.start(50);
            Activate(view.window);
            check(view.window, view, ui, problems);
        });
        if (shown != 1)
            problems.push_back(QStringLiteral("vinduet blev vist %1 gange").arg(shown));
        return problems;
    }

private slots:
    void initTestCase() {
        QVERIFY(temp.IsValid());
        test::ShowWindowsAsTheProgram();
        // Qt's file dialog keeps its state in Qt's own settings, whose folder
        // Qt reads once: a window closed by a key would write it into the
        // demo folder of whichever window came first, after that was gone.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(env.path("home/.config")));
        temp.Mark();
    }

    void everyWindowOpensInItsFirstFieldAndTabsThroughItsFields_data() { test::AddWindowRows(); }
    void everyWindowOpensInItsFirstFieldAndTabsThroughItsFields() {
        QFETCH(QString, entry);
        const auto problems = look(entry, [](QWidget* window, const SnapshotView& view,
                                             const ScriptedUserInterface&, std::vector<QString>& p) {
            // With a menu open the keys go to the menu.
            if (view.popups.empty())
                CheckFocusAndTab(window, p);
        });
        QVERIFY2(problems.empty(), qPrintable(Joined(entry, problems)));
    }

    void everyMenuAndDialogHasOneAccessLetterPerItem_data() { test::AddWindowRows(); }
    void everyMenuAndDialogHasOneAccessLetterPerItem() {
        QFETCH(QString, entry);
        const auto problems = look(entry, [](QWidget* window, const SnapshotView& view,
                                             const ScriptedUserInterface&, std::vector<QString>& p) {
            std::set<const QMenu*> menusDone;
            ForEveryTabPage(window, [&] { CheckLetters(window, view, p, menusDone); });
        });
        QVERIFY2(problems.empty(), qPrintable(Joined(entry, problems)));
    }

    void returnDoesWhatTheDefaultButtonDoes_data() { test::AddWindowRows(); }
    void returnDoesWhatTheDefaultButtonDoes() {
        QFETCH(QString, entry);
        const auto problems = look(entry, [](QWidget* window, const SnapshotView& view,
                                             const ScriptedUserInterface& ui, std::vector<QString>& p) {
            // With a menu open the keys go to the menu.
            if (view.popups.empty())
                CheckReturn(window, ui, p);
        });
        QVERIFY2(problems.empty(), qPrintable(Joined(entry, problems)));
    }

    void escapeClosesADialogAndLeavesAWindowAsItWas_data() { test::AddWindowRows(); }
    void escapeClosesADialogAndLeavesAWindowAsItWas() {
        QFETCH(QString, entry);
        const auto problems = look(entry, [](QWidget* window, const SnapshotView& view,
                                             const ScriptedUserInterface& ui, std::vector<QString>& p) {
            // With a menu open the keys go to the menu.
            if (view.popups.empty())
                CheckEscape(window, ui, p);
        });
        QVERIFY2(problems.empty(), qPrintable(Joined(entry, problems)));
    }

    void cleanupTestCase() {
        const QStringList left = temp.Left();

        QVERIFY2(left.isEmpty(),
                 qPrintable(QLatin1String("left in the temporary folder: ") + left.join(' ')));
    }
};

QTEST_MAIN(EveryWindowKeysTest)
#include "test_every_window_keys.moc"
