// The table engine's sample table: securities with their movements.
#include "kursvang/ui/tables/demo_table.h"

#include "snapshot_registry.h"

#include <QApplication>
#include <QSize>
#include <QWidget>
#include <string>

namespace {

// Switches the whole application to the Fusion style, then passes the demo table, asked for at 720
// by 280, on to look from inside ShowDemoTable's callback.
const SnapshotWindow table{"table-demo", "Tabel i to niveauer: værdipapirer og deres bevægelser",
                           [](const SnapshotLook& look) {
                               QApplication::setStyle(QStringLiteral("Fusion"));
                               kursvang::ShowDemoTable(QSize(720, 280), [&](QWidget& t) { look(t); });
                           }};

} // namespace
