#pragma once
// The about box: the program's name and version, the support contacts and the
// publisher's notice over a picture, and the way to the system information.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/services/system/about_info.h"

#include <QImage>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace kursvang::services {

class TfAbout : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfAbout(const TAboutInfo& info, QWidget* parent = nullptr);
    QLabel* Image;
    QFrame* InfoPanel;
    QLabel* VersionLabel;
    QLabel* TelefonLabel;
    QLabel* WebLabel;
    QLabel* EmailLabel;
    QLabel* CopyrightLabel;
    QLabel* RightsLabel;
    QPushButton* OkButton;
    QPushButton* SysInfoButton;
    // Opens an address (the web and e-mail labels); the browser by default.
    std::function<void(const QString& address)> OpenAddress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> onSystemInfo_;
};

// The picture file when it is set and can be read, else the built-in one;
// the lower left quarter filled with the button face colour.
QImage AboutPicture(const std::string& pictureFile);

// Shows the box modally.
void ShowAboutForm(const TAboutInfo& info, QWidget* owner);

} // namespace kursvang::services
