#pragma once
// The fields the share and bond master-data dialogs share: the currency
// combo (typed keys upper-cased, digits refused, a chosen entry's text
// replaced by its code on leaving) and the §19 from-date with its to-date
// and the two notices on leaving it.

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QWidget;

namespace kursvang {

class TBusinessObjList;
class TDateEd;
class TFieldTracker;
class TKunde;
class TVaerdiPapir;

// A named check box of the dialogs.
QCheckBox* StamBox(const QString& caption, const char* name);
// A named radio button whose pair the rules set (not auto-exclusive: both may be clear).
QRadioButton* StamRadio(const QString& caption, const char* name, QWidget* parent);
// Tints a code or name combo light red while its entry names another security than the edited one.
void TintAndenPapir(QComboBox* combo, bool red);

// The name in the name combo: the chosen entry's name, or the typed text.
std::string PapirNavnOf(const QComboBox* navn);
// The currency code in the currency combo: the chosen entry's code, or the
// first three typed letters upper-cased.
std::string ValutaKodeOf(const QComboBox* valuta);

// The code the code or name combo names on leaving it: by name, the chosen
// entry's code or else that of the customer's security of the typed name
// (empty: a new name); by code, the typed code.
std::string PapirKodeVedExit(const QComboBox* isin, const QComboBox* navn, const TBusinessObjList& list,
                             bool byName);
// Offers to edit `other`, a security the customer already has, instead of the
// one being created (`isNew`) or given its code; its code when accepted, else empty.
std::string TilbydAndetPapir(QWidget* owner, bool isNew, const TVaerdiPapir& other);

// The year-end prices of the §19 income year ending at `til`: refused with a
// notice when it ends with the customer's own income year; otherwise prices of
// another day and month go and the price table opens. True when it was accepted.
bool RunPgf19Kurser(QWidget* owner, TVaerdiPapir& security, const TDateEd* til);

// Binds the currency combo's typing and exit rules; `afterExit` runs after the exit.
void BindValutaCombo(QComboBox* combo, TFieldTracker* fields, std::function<void()> afterExit = {});

// The from-date of the §19 income year: remembers its text on entry and, on
// leaving, sets the to-date and asks what the rules ask (over `owner`).
class TPgf19FraField : public QObject {
    Q_OBJECT
public:
    // `security` gives the edited security (its stored from-date, its to-date
    // taking the new one) and its customer (the start date);
    // `prisDatabaseAktiv` whether the dialog's price database is loaded.
    TPgf19FraField(QWidget* owner, TDateEd* fra, TDateEd* til, TFieldTracker* fields,
                   std::function<TVaerdiPapir*()> security, std::function<bool()> prisDatabaseAktiv);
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
    std::function<bool()> prisDatabaseAktiv_;
    QString entry_;
};

} // namespace kursvang
