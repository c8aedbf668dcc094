/*
 * Finds the nearest PanelHost by walking from a widget, itself included, up its chain of parents.
 */
#include "kursvang/ui/panels/panel_host.h"

#include <QWidget>

namespace kursvang {

PanelHost* PanelHost::Of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* host = dynamic_cast<PanelHost*>(const_cast<QWidget*>(w)))
            return host;
    return nullptr;
}

} // namespace kursvang
