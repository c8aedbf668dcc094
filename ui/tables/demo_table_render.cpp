/*
 * Stands the sample table up offscreen and lends it to a callback; RenderDemoTable passes one that
 * grabs an image. Manager, table and rows are locals, so the callback must not keep the widget.
 */
#include "kursvang/foundation_qt/control_helpers.h"
#include "kursvang/ui/tables/demo_table.h"
#include "kursvang/ui/tables/ovc_table_ex.h"

#include <QApplication>
#include <QImage>

namespace kursvang {

void ShowDemoTable(const QSize& size, const std::function<void(QWidget&)>& look) {
    TTableManager manager;
    TOvcTableEx table;
    table.setAttribute(Qt::WA_DontShowOnScreen);
    InitOvcTable(&table, false);
    table.resize(size);
    table.SetTabMan(&manager);
    table.show();
    QApplication::processEvents();
    std::vector<TDemoSecurityRow> rows = SampleDemoRows();
    DefineDemoTable(manager);
    BuildDemoLines(manager, rows);
    table.SetActiveCell(2, 2);
    QApplication::processEvents();
    look(table);
    // The rows, declared last, are destroyed first; unlinking here detaches the table from lines
    // still bound to them.
    table.SetTabMan(nullptr);
}

QImage RenderDemoTable(const QSize& size) {
    QImage image;
    ShowDemoTable(size, [&](QWidget& table) { image = table.grab().toImage(); });
    return image;
}

} // namespace kursvang
