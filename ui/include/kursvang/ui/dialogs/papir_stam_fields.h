#pragma once
// The fields the share and bond master-data dialogs share: the currency
// combo (typed keys upper-cased, digits refused, a chosen entry's text
// replaced by its code on leaving) and the §19 from-date with its to-date
// and the two notices on leaving it.

#include <QObject>
#include <QString>
#include <functional>

class QComboBox;
class QWidget;

namespace kursvang {

class TDateEd;
class TFieldTracker;
class TKunde;
class TVaerdiPapir;

// Binds the currency combo's typing and exit rules; `afterExit` runs after the exit.
void BindValutaCombo(QComboBox* combo, TFieldTracker* fields, std::function<void()> afterExit = {});

// The from-date of the §19 income year: remembers its text on entry and, on
// leaving, sets the to-date and asks what the rules ask (over `owner`).
class TPgf19FraField : public QObject {
    Q_OBJECT
public:
    // `security` gives the edited security (its stored from-date, its to-date
    // taking the new one) and its customer (the start date).
    TPgf19FraField(QWidget* owner, TDateEd* fra, TDateEd* til, TFieldTracker* fields,
                   std::function<TVaerdiPapir*()> security);
    // The loaded text counts as the entry text until the field is entered.
    void Loaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void exit();
    QWidget* owner_;
    TDateEd* fra_;
    TDateEd* til_;
    std::function<TVaerdiPapir*()> security_;
    QString entry_;
};

} // namespace kursvang
