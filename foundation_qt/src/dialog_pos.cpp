#include "kursvang/foundation_qt/dialog_pos.h"

#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"

#include <QEvent>
#include <QRect>
#include <QWidget>

namespace kursvang {

TOxBaseComponent::TOxBaseComponent(QObject* owner)
    : QObject(owner) {}

TDialogPos::TDialogPos(QWidget* form)
    : TOxBaseComponent(form)
    , form_(form) {
    setObjectName(QStringLiteral("DialogPos"));
    Year = QStringLiteral("2002");
    Version = QStringLiteral("1.01");
    Description = {
        QStringLiteral("Komponent som kan gemme størrelse og position af en dialog."), QString(),
        QStringLiteral("Data kan gemmes i enten en inifil eller Windows's registreringsdatabase.")};
    if (form_)
        form_->installEventFilter(this);
}

TDialogPos::~TDialogPos() = default;

bool TDialogPos::IsResizable(const QWidget* form) {
    return form->minimumSize() != form->maximumSize() &&
           !form->windowFlags().testFlag(Qt::MSWindowsFixedSizeDialogHint);
}

namespace {
// The state a form starts in again: a minimised form is stored as a normal
// one, so that the program never starts minimised.
int stateOf(const QWidget* w) {
    return (w->windowState() & Qt::WindowMaximized) ? 2 : 0;
}
void applyState(QWidget* w, int state) {
    w->setWindowState(state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}
// Positions and sizes are those of the client area, without the frame the
// window manager adds: the frame is not known before the window is mapped,
// so a frame position stored and then applied as a client position would
// move the window by its title bar at every opening.
QRect normalRect(const QWidget* w) {
    if (w->isWindow() && (w->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized))) {
        const QRect normal = w->normalGeometry();
        if (normal.isValid())
            return normal;
    }
    return w->geometry();
}
void place(QWidget* w, const QPoint& topLeft, const QSize& size) {
    w->setGeometry(QRect(topLeft, size));
}
} // namespace

void TDialogPos::SetIniFileName(const std::string& name) {
    iniFileName_ = name;
    if (form_ && restored_)
        RestorePosition();
}

void TDialogPos::RestorePosition() {
    if (!form_)
        return;
    restored_ = true;
    const std::string section = form_->objectName().toStdString();
    const bool resizable = IsResizable(form_);
    form_->setUpdatesEnabled(false);
    const QRect current = normalRect(form_);
    if (Persistens == TPersistensType::ptIniFile) {
        const std::string ini = ResolveIniName(iniFileName_);
        int state = IniReadInteger(ini, section, "FormState", stateOf(form_));
        applyState(form_, state);
        if (state != 2) {
            QPoint p = current.topLeft();
            QSize size = current.size();
            if (SavePosition)
                p = QPoint(IniReadInteger(ini, section, "FormXPos", p.x()),
                           IniReadInteger(ini, section, "FormYPos", p.y()));
            if (SaveSize && resizable)
                size = QSize(IniReadInteger(ini, section, "FormWidth", size.width()),
                             IniReadInteger(ini, section, "FormHeight", size.height()));
            place(form_, p, size);
        }
    } else {
        const std::string key = GetDialogPosKey(section);
        if (RegDBKeyExists(0, key)) {
            auto has = [&](const char* name) { return RegDBValueExists(0, key, name); };
            int state = stateOf(form_);
            if (has("FormState") && ReadIntFromRegDB(0, key, "FormState", state) != state) {
                state = ReadIntFromRegDB(0, key, "FormState", state);
                applyState(form_, state);
            }
            if (state != 2) {
                QPoint p = current.topLeft();
                if (has("FormXPos"))
                    p.setX(ReadIntFromRegDB(0, key, "FormXPos", p.x()));
                if (has("FormYPos"))
                    p.setY(ReadIntFromRegDB(0, key, "FormYPos", p.y()));
                QSize size = current.size();
                if (resizable) {
                    if (has("FormWidth"))
                        size.setWidth(ReadIntFromRegDB(0, key, "FormWidth", size.width()));
                    if (has("FormHeight"))
                        size.setHeight(ReadIntFromRegDB(0, key, "FormHeight", size.height()));
                }
                place(form_, p, size);
            }
        }
    }
    form_->setUpdatesEnabled(true);
}

void TDialogPos::StorePosition() {
    if (!form_)
        return;
    const std::string section = form_->objectName().toStdString();
    const int state = stateOf(form_);
    const bool resizable = IsResizable(form_);
    const QRect r = normalRect(form_);
    try {
        if (Persistens == TPersistensType::ptIniFile) {
            const std::string ini = ResolveIniName(iniFileName_);
            IniWriteInteger(ini, section, "FormState", state);
            if (state != 2) {
                if (SavePosition) {
                    IniWriteInteger(ini, section, "FormXPos", r.x());
                    IniWriteInteger(ini, section, "FormYPos", r.y());
                }
                if (SaveSize && resizable) {
                    IniWriteInteger(ini, section, "FormHeight", r.height());
                    IniWriteInteger(ini, section, "FormWidth", r.width());
                }
            }
        } else {
            const std::string key = GetDialogPosKey(section);
            WriteIntToRegDB(0, key, "FormState", state);
            if (state != 2) {
                if (SavePosition) {
                    WriteIntToRegDB(0, key, "FormXPos", r.x());
                    WriteIntToRegDB(0, key, "FormYPos", r.y());
                }
                if (SaveSize && resizable) {
                    WriteIntToRegDB(0, key, "FormHeight", r.height());
                    WriteIntToRegDB(0, key, "FormWidth", r.width());
                }
            }
        }
    } catch (const std::exception&) {
        // A store that cannot be written keeps the old position; nothing to tell the user.
    }
}

bool TDialogPos::eventFilter(QObject* watched, QEvent* event) {
    // A form without a name has no place of its own to keep its position.
    if (watched == form_ && !form_->objectName().isEmpty()) {
        if (event->type() == QEvent::Show && !restored_) {
            RestorePosition();
        } else if (event->type() == QEvent::Hide && restored_ && !event->spontaneous()) {
            // A hide the window system makes (minimising, another desktop) is
            // no closing: the form keeps what it stored when it was last closed.
            StorePosition();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kursvang
