#pragma once
// Keeps a form's window state, position and size between runs, in the registry
// (under "...\<title>\DialogPos\<form name>") or in an INI file (section named
// after the form). It restores when its form is first shown and stores when the
// form is hidden (closed) or destroyed.

#include <QObject>
#include <QStringList>
#include <string>

class QWidget;

namespace kursvang {

// Base of the in-house non-visual components: description texts shown by "About".
class TOxBaseComponent : public QObject {
    Q_OBJECT
public:
    explicit TOxBaseComponent(QObject* owner = nullptr);
    QString About() const { return QStringLiteral("-----"); }
    void SetAbout(const QString&) {}
    QString Author = QStringLiteral("No details");
    QString Year = QStringLiteral("No details");
    QString Version = QStringLiteral("No details");
    QStringList Description{QStringLiteral("No description")};
};

enum class TPersistensType { ptIniFile, ptRegistry };

class TDialogPos : public TOxBaseComponent {
    Q_OBJECT
public:
    // The form is the component's owner.
    explicit TDialogPos(QWidget* form);
    ~TDialogPos() override;

    bool SavePosition = true;
    bool SaveSize = true;
    TPersistensType Persistens = TPersistensType::ptIniFile;
    std::string IniFileName() const { return iniFileName_; }
    // Setting the file at run time restores from it at once.
    void SetIniFileName(const std::string& name);

    void RestorePosition();
    void StorePosition();

    // A form whose size the user may change (minimum and maximum size differ).
    static bool IsResizable(const QWidget* form);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* form_;
    std::string iniFileName_;
    bool restored_ = false;
    bool stored_ = false;
};

} // namespace kursvang
