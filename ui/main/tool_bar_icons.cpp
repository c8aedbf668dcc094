/*
 * Supplies pictures for tool bar commands, looked up by the action's object name. The style's own
 * standard picture is tried first, and a drawn letter or sign is the fallback when the style has
 * none. A name found in neither table gives a null icon, which leaves the action as it was.
 */
#include "kursvang/ui/main/tool_bar_icons.h"

#include <QAction>
#include <QFont>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace kursvang {

namespace {

// A short mark drawn in a framed square, for the commands the style has no
// picture of.
QIcon MarkIcon(const QString& mark) {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.setBrush(QColor(250, 250, 250));
    // The half-pixel offset makes the 1-pixel pen cover whole pixels, so the frame stays sharp. It
    // spans 2 to 22, the same square the mark is centred in.
    painter.drawRoundedRect(QRectF(2.5, 2.5, 19, 19), 3, 3);
    QFont font = painter.font();
    font.setPixelSize(mark.size() > 1 ? 10 : 14);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(2, 2, 20, 20), Qt::AlignCenter, mark);
    return QIcon(pixmap);
}

} // namespace

QIcon ToolBarIcon(const QString& name, const QStyle& style) {
    struct Standard {
        const char* action;
        QStyle::StandardPixmap pixmap;
    };
    static const Standard kStandard[] = {
        {"ActionNew", QStyle::SP_FileIcon},
        {"ActionOpen", QStyle::SP_DialogOpenButton},
        {"ActionClose", QStyle::SP_DialogCloseButton},
        {"ActionSave", QStyle::SP_DialogSaveButton},
        {"ActionCalculate", QStyle::SP_BrowserReload},
        {"ActionHelp", QStyle::SP_DialogHelpButton},
        {"ActionOstrimSoeg", QStyle::SP_FileDialogContentsView},
        {"ActionKursDownload", QStyle::SP_ArrowDown},
        {"ActionKursOpdaterFraDB", QStyle::SP_DriveHDIcon},
    };
    for (const Standard& s : kStandard)
        if (name == QLatin1String(s.action)) {
            const QIcon icon = style.standardIcon(s.pixmap);
            if (!icon.isNull())
                return icon;
        }
    struct Mark {
        const char* action;
        const char* mark;
    };
    // Each command in the table above is repeated here, so a style without its picture still gets
    // a mark. The marks are read as UTF-8, since some lie outside ASCII.
    static const Mark kMarks[] = {
        {"ActionNew", "+"},          {"ActionOpen", "Å"},
        {"ActionClose", "L"},        {"ActionSave", "G"},
        {"ActionPrint", "U"},        {"ActionPerson1", "1"},
        {"ActionPerson2", "2"},      {"ActionCalculate", "Σ"},
        {"ActionExcel", "X"},        {"ActionHelp", "?"},
        {"ActionOstrimSoeg", "S"},   {"ActionExit", "×"},
        {"ActionKursDownload", "↓"}, {"ActionKursOpdaterFraDB", "K"},
    };
    for (const Mark& m : kMarks)
        if (name == QLatin1String(m.action))
            return MarkIcon(QString::fromUtf8(m.mark));
    return {};
}

// An icon the action already has is kept, so calling this again changes nothing.
void SetToolBarIcon(QAction& action, const QStyle& style) {
    if (!action.icon().isNull())
        return;
    const QIcon icon = ToolBarIcon(action.objectName(), style);
    if (icon.isNull())
        return;
    action.setIcon(icon);
    // The same action can sit in a menu, where it is shown without the picture.
    action.setIconVisibleInMenu(false);
}

} // namespace kursvang
