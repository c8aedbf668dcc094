#pragma once
// The pictures of the main window's tool buttons. A tool button without a
// picture shows its caption, and the captions of all the window's commands
// do not fit the window's width: the tool bar would hide its last buttons
// behind its overflow button.

#include <QIcon>
#include <QString>

class QAction;
class QStyle;

namespace kursvang {

/// The picture of the tool button of the named action; a null icon for an
/// action without one.
QIcon ToolBarIcon(const QString& actionName, const QStyle& style);

/// Gives the action its tool-bar picture when it has none; the menus keep
/// showing the caption alone.
void SetToolBarIcon(QAction& action, const QStyle& style);

} // namespace kursvang
