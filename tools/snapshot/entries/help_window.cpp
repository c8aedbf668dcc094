// The help window "Hjælp til Kursvang" as a user meets it, on the contents page
// and on the topic of the customer list.
#include "kursvang/ui/help/help_window.h"

#include "snapshot_registry.h"

#include <QFile>
#include <stdexcept>

namespace {
using namespace kursvang;

void ShowHelp(const SnapshotLook& look, const QString& topic) {
    QFile file(QStringLiteral(KURSVANG_HELP_FILE));
    const auto parsed = file.open(QIODevice::ReadOnly) ? HelpFile::Parse(file.readAll()) : std::nullopt;
    if (!parsed)
        throw std::runtime_error("Hjælpefilen " KURSVANG_HELP_FILE " kan ikke læses");
    HelpWindow window;
    window.SetHelpFile(*parsed);
    window.ShowTopic(topic);
    window.resize(560, 680);
    look(window);
    window.hide();
}

const SnapshotWindow contents{
    "help-contents", "Hjælp til Kursvang: indholdsfortegnelsen",
    [](const SnapshotLook& look) { ShowHelp(look, QStringLiteral("indhold.html")); }};
const SnapshotWindow topic{
    "help-topic", "Hjælp til Kursvang: emnet Kundelisten",
    [](const SnapshotLook& look) { ShowHelp(look, QStringLiteral("kundeliste.html")); }};
} // namespace
