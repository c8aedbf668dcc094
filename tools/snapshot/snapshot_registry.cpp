/*
 * Keeps the one list of entries and the extra command line words, and turns windows into pictures.
 * A SnapshotWindow builds its render routine from its show routine: the look it passes in draws
 * the view and saves it.
 */
#include "snapshot_registry.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <stdexcept>

// The list is built on the first call, so static registrars can add to it in whatever order their
// source files are initialised.
std::vector<SnapshotEntry>& SnapshotEntries() {
    static std::vector<SnapshotEntry> entries;
    return entries;
}

SnapshotRegistrar::SnapshotRegistrar(SnapshotEntry entry) {
    SnapshotEntries().push_back(std::move(entry));
}

std::vector<std::string>& SnapshotArguments() {
    static std::vector<std::string> arguments;
    return arguments;
}

void SnapshotLook::operator()(QWidget& window, std::vector<QWidget*> popups) const {
    if (!window.isVisible())
        window.show();
    for (QWidget* popup : popups)
        if (!popup->isVisible())
            popup->show();
    // Layouts and deferred size changes settle over a few rounds of events.
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    look_(SnapshotView{&window, std::move(popups)});
}

SnapshotWindow::SnapshotWindow(std::string name, std::string description,
                               std::function<void(const SnapshotLook&)> show) {
    SnapshotEntry entry{std::move(name), std::move(description), {".png"}, {}, std::move(show)};
    // The closure keeps its own copy of show, because entry is moved into the list below.
    entry.render = [show = entry.show](const std::string& outFile) {
        bool seen = false;
        show(SnapshotLook([&](const SnapshotView& view) {
            SaveSnapshotImage(SnapshotPicture(view), outFile);
            seen = true;
        }));
        // Without a call to the look no picture was saved, so render must not end as if it had
        // succeeded.
        if (!seen)
            throw std::runtime_error("Vinduet blev ikke vist");
    };
    SnapshotEntries().push_back(std::move(entry));
}

QImage SnapshotPicture(const SnapshotView& view) {
    QPixmap picture = view.window->grab();
    if (!view.popups.empty()) {
        QPainter painter(&picture);
        // A popup is a window of its own and missing from the grab; its corner goes through screen
        // coordinates into the window's.
        for (QWidget* popup : view.popups)
            painter.drawPixmap(view.window->mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    }
    return picture.toImage();
}

void SaveSnapshotImage(const QImage& image, const std::string& outFile) {
    if (image.isNull())
        throw std::runtime_error("Billedet blev tomt");
    if (!image.save(QString::fromStdString(outFile), "PNG"))
        throw std::runtime_error("Kunne ikke skrive " + outFile);
}
