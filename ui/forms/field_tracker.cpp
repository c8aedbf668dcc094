/*
 * Turns the application's focus changes into one exit call per visit of a tracked field. Entering
 * a field sets its pending flag. Leaving it, or CommitFocused(), clears the flag and runs the
 * rule; RearmFocused() sets it again when a dialog stays open.
 */
#include "kursvang/ui/forms/field_tracker.h"

#include <QApplication>
#include <QWidget>

namespace kursvang {

TFieldTracker::TFieldTracker(QObject* parent)
    : QObject(parent) {
    connect(qApp, &QApplication::focusChanged, this, &TFieldTracker::focusChanged);
}

void TFieldTracker::Track(QWidget* field, ExitRule onExit) {
    // A field that already has the focus gets no focus change for it, so its visit starts here.
    entries_.push_back({field, std::move(onExit), field && field->hasFocus()});
}

TFieldTracker::Entry* TFieldTracker::entryOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        for (auto& e : entries_)
            if (e.field == w)
                return &e;
    return nullptr;
}

void TFieldTracker::runExit(Entry& e, QWidget* next) {
    if (!e.pending)
        return;
    // Cleared before the rule runs, so a rule that opens a dialog and moves the focus is not run
    // twice.
    e.pending = false;
    if (!e.onExit)
        return;
    if (!OnException) {
        e.onExit(next);
        return;
    }
    try {
        e.onExit(next);
    } catch (...) {
        OnException();
    }
}

void TFieldTracker::focusChanged(QWidget* old, QWidget* now) {
    lastTarget_ = now;
    Entry* from = entryOf(old);
    Entry* to = entryOf(now);
    if (from && from != to)
        runExit(*from, now);
    if (to && to != from)
        to->pending = true;
}

void TFieldTracker::CommitFocused(QWidget* next) {
    if (Entry* e = entryOf(QApplication::focusWidget())) {
        runExit(*e, next);
        // Still in the field: its next change starts a new visit.
        e->pending = false;
    }
}

} // namespace kursvang

namespace kursvang {

void TFieldTracker::RearmFocused() {
    if (Entry* e = entryOf(QApplication::focusWidget()))
        e->pending = true;
}

} // namespace kursvang
