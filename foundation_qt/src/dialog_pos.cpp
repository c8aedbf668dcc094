#include "kursvang/foundation_qt/dialog_pos.h"

#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"

#include <QEvent>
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
int stateOf(const QWidget* w) {
    if (w->windowState() & Qt::WindowMaximized)
        return 2;
    if (w->windowState() & Qt::WindowMinimized)
        return 1;
    return 0;
}
void applyState(QWidget* w, int state) {
    w->setWindowState(state == 2   ? Qt::WindowMaximized
                      : state == 1 ? Qt::WindowMinimized
                                   : Qt::WindowNoState);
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
    if (Persistens == TPersistensType::ptIniFile) {
        const std::string ini = ResolveIniName(iniFileName_);
        int state = IniReadInteger(ini, section, "FormState", stateOf(form_));
        applyState(form_, state);
        if (state != 2) {
            if (SavePosition)
                form_->move(IniReadInteger(ini, section, "FormXPos", form_->x()),
                            IniReadInteger(ini, section, "FormYPos", form_->y()));
            if (SaveSize && resizable)
                form_->resize(IniReadInteger(ini, section, "FormWidth", form_->width()),
                              IniReadInteger(ini, section, "FormHeight", form_->height()));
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
                QPoint p = form_->pos();
                if (has("FormXPos"))
                    p.setX(ReadIntFromRegDB(0, key, "FormXPos", p.x()));
                if (has("FormYPos"))
                    p.setY(ReadIntFromRegDB(0, key, "FormYPos", p.y()));
                form_->move(p);
                if (resizable) {
                    QSize s = form_->size();
                    if (has("FormWidth"))
                        s.setWidth(ReadIntFromRegDB(0, key, "FormWidth", s.width()));
                    if (has("FormHeight"))
                        s.setHeight(ReadIntFromRegDB(0, key, "FormHeight", s.height()));
                    form_->resize(s);
                }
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
    try {
        if (Persistens == TPersistensType::ptIniFile) {
            const std::string ini = ResolveIniName(iniFileName_);
            IniWriteInteger(ini, section, "FormState", state);
            if (state != 2) {
                if (SavePosition) {
                    IniWriteInteger(ini, section, "FormXPos", form_->x());
                    IniWriteInteger(ini, section, "FormYPos", form_->y());
                }
                if (SaveSize && resizable) {
                    IniWriteInteger(ini, section, "FormHeight", form_->height());
                    IniWriteInteger(ini, section, "FormWidth", form_->width());
                }
            }
        } else {
            const std::string key = GetDialogPosKey(section);
            WriteIntToRegDB(0, key, "FormState", state);
            if (state != 2) {
                if (SavePosition) {
                    WriteIntToRegDB(0, key, "FormXPos", form_->x());
                    WriteIntToRegDB(0, key, "FormYPos", form_->y());
                }
                if (SaveSize && resizable) {
                    WriteIntToRegDB(0, key, "FormHeight", form_->height());
                    WriteIntToRegDB(0, key, "FormWidth", form_->width());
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
        } else if (event->type() == QEvent::Hide && restored_) {
            StorePosition();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kursvang
