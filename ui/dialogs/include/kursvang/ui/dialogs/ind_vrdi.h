#pragma once
// "Indgangsværdier": explains the choice between synthetic values and actual
// acquisition prices and leads to the table of entry values.

#include "kursvang/foundation_qt/business_forms.h"

#include <QString>
#include <functional>
#include <vector>

class QGroupBox;
class QLabel;
class QTextEdit;

namespace kursvang {

class TfIndVrdi : public TfModalAnc {
    Q_OBJECT
public:
    // `ekstraKurser` runs the main window's entry-value command.
    explicit TfIndVrdi(std::function<void()> ekstraKurser, QWidget* parent = nullptr);

    // The link's click: the entry-value command.
    void labVurderingsprincipClick();

    QLabel* Overskrift;
    QTextEdit* RichEdit1;
    QGroupBox* gbPrincip;
    QLabel* labVurderingsprincip;

    // The explanation, one entry per line of the text field.
    static const std::vector<QString>& Linjer();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    std::function<void()> ekstraKurser_;
};

// Creates the dialog, shows it modally and frees it.
int RunIndVrdi(QWidget* owner, std::function<void()> ekstraKurser);

} // namespace kursvang
