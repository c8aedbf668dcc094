// The table engine's sample table: securities with their movements.
#include "kursvang/ui/tables/demo_table.h"

#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QImage>
#include <QSize>
#include <string>

namespace {

void RenderTableDemo(const std::string& outFile) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    SaveSnapshotImage(kursvang::RenderDemoTable(QSize(720, 280)), outFile);
}

const SnapshotRegistrar table{
    {"table-demo", "Tabel i to niveauer: værdipapirer og deres bevægelser", {".png"}, &RenderTableDemo}};

} // namespace
