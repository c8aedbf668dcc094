#pragma once
// Runs a field's exit rule (modified tracking, computed amounts, a dialog
// opened on leaving the field) when the focus leaves it, and commits the
// focused field on demand before OK, "&Ny" or a close, so that Enter on the
// default button and a mouse click behave alike. Each exit runs once per
// visit of the field.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

namespace kursvang {

class TFieldTracker : public QObject {
    Q_OBJECT
public:
    // `next` is the widget that gets the focus (nullptr when the exit is a commit).
    using ExitRule = std::function<void(QWidget* next)>;

    explicit TFieldTracker(QObject* parent = nullptr);
    // A field and its exit rule; a field inside it (a combo box's line edit) counts as it.
    void Track(QWidget* field, ExitRule onExit);
    // Runs the exit rule of the focused field unless it already ran for this visit.
    void CommitFocused(QWidget* next = nullptr);
    // The dialog stayed open after a commit: the focused field's exit runs again.
    void RearmFocused();
    // The widget that got the focus last (the target of the last focus change).
    QWidget* LastFocusTarget() const { return lastTarget_; }
    // Failures of exit rules go here; without one they pass on.
    std::function<void()> OnException;

private:
    struct Entry {
        QPointer<QWidget> field;
        ExitRule onExit;
        bool pending = false;
    };
    Entry* entryOf(QWidget* w);
    void focusChanged(QWidget* old, QWidget* now);
    void runExit(Entry& e, QWidget* next);
    std::vector<Entry> entries_;
    QPointer<QWidget> lastTarget_;
};

} // namespace kursvang
