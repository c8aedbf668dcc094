#pragma once
// The three small windows of the program-update check: the schedule dialog,
// the notice of a newer version and the notice that the check failed.

#include <QDialog>
#include <QString>
#include <string>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;

namespace kursvang {

// "Indstillinger for opdateringskontrol": the radio group "Hyppighed" with
// the six schedules, "Ok", "Annuller" and "Hjælp" (help context 11100).
class TfrmUpdateVelkar : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpContext = 11100;

    explicit TfrmUpdateVelkar(QWidget* parent = nullptr);
    // Fills the group with the schedule texts and selects the given one.
    void setData(int schedule);
    // The selected index, -1 when none.
    int SelectedSchedule() const;

    QGroupBox* rgHyppighed;
    QButtonGroup* Buttons;
    QPushButton* bnOk;
    QPushButton* bnAnnuller;
    QPushButton* bnHjaelp;

protected:
    // Opens on the chosen schedule, where the arrow keys move the choice.
    void showEvent(QShowEvent* e) override;
};

// "Programopdatering": tells that a newer version exists.
class TVisVersionsInfo : public QDialog {
    Q_OBJECT
public:
    explicit TVisVersionsInfo(QWidget* parent = nullptr);
    void SetVersionText(const std::string& serverVersion, const std::string& programName,
                        const std::string& runningVersion);
    // "Luk" is also the cancel button: Escape ends with OK too.
    void reject() override { accept(); }

    QLabel* Label1;
    QLabel* Label2; // bold
    QLabel* Label3;
    QPushButton* bnLuk;
};

// "Opdateringskontrol": the check could not reach the server, and why.
class TVisFejlInfo : public QDialog {
    Q_OBJECT
public:
    explicit TVisFejlInfo(QWidget* parent = nullptr);
    // Shows the text up to its first NUL character.
    void SetFejlTekst(const std::string& text);
    void reject() override { accept(); }

    QLabel* Fast;
    QLabel* Aarsag;
    QLabel* Fejl;
    QPushButton* bnLuk;
};

// The maker's web address shown in the newer-version notice: the setting
// "Server"/"Hjemmeside", empty when not configured.
std::string MakerWebAddress();

} // namespace kursvang
