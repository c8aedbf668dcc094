// The help window "Hjælp til Kursvang" as a user meets it, on the contents page
// and on the topic of the customer list.
#include "kursvang/ui/help/help_window.h"

#include "snapshot_registry.h"

#include <QApplication>
#include <QFile>
#include <stdexcept>

namespace {
using namespace kursvang;

void RenderHelp(const std::string& outFile, const QString& topic) {
    QFile file(QStringLiteral(KURSVANG_HELP_FILE));
    const auto parsed = file.open(QIODevice::ReadOnly) ? HelpFile::Parse(file.readAll()) : std::nullopt;
    if (!parsed)
        throw std::runtime_error("Hjælpefilen " KURSVANG_HELP_FILE " kan ikke læses");
    HelpWindow window;
    window.SetHelpFile(*parsed);
    window.ShowTopic(topic);
    window.resize(560, 680);
    window.show();
    QApplication::processEvents();
    const bool saved = window.grab().save(QString::fromStdString(outFile), "PNG");
    window.hide();
    if (!saved)
        throw std::runtime_error("Kunne ikke skrive " + outFile);
}

const SnapshotRegistrar contents{
    {"help-contents", "Hjælp til Kursvang: indholdsfortegnelsen", {".png"}, [](const std::string& out) {
         RenderHelp(out, QStringLiteral("indhold.html"));
     }}};
const SnapshotRegistrar topic{
    {"help-topic", "Hjælp til Kursvang: emnet Kundelisten", {".png"}, [](const std::string& out) {
         RenderHelp(out, QStringLiteral("kundeliste.html"));
     }}};
} // namespace
