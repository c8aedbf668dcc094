#pragma once
// The base of the share and bond master-data dialogs: the fields both have
// (code and name, listing, investment certificate, reporting, §19 with its
// income year and year-end prices, the persons' taxation principles with the
// switch to mark-to-market, currency and subgroup), the form rows they are
// laid out in, the clicks and exits that work alike, and loading and reading
// what both kinds of security store. Each dialog adds its own fields and rules.

#include "kursvang/model/auto_kurser.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace kursvang {

class TBusinessObjList;
class TDateEd;
class TPgf19FraField;
class TVaerdiPapir;

class TfPapirStam : public TfFrrDlg {
    Q_OBJECT
public:
    ~TfPapirStam() override;
    // Writes an accepted security into the UI trace: "papir <ISIN> ; <name> ; noteret|unoteret ;
    // <principle of person 1> ; <principle of person 2>".
    static void TraceAccepted(const TVaerdiPapir& security);
    bool IsModified() override;
    void FocusField(std::int32_t code) override;

    TBusinessObjList* List = nullptr;
    // The price database the combos list and the fields are filled from (not owned); set before the
    // security is loaded. Without one the dialog lists the customer's securities only.
    void SetPrisDatabase(const TAutoKurser* db) { prisDatabase_ = db; }
    // A security being created: cancelling it asks nothing.
    bool IsNew = false;
    // The code of another security of the customer the user chose to edit instead.
    std::string ExistingIsin;
    bool IsinChanged = false;

    QComboBox* cbIsinkode;
    QComboBox* cbNavn;
    QCheckBox* cbNoteret;
    QCheckBox* cbInvBevis;
    QLabel* labIndb;
    QCheckBox* cbIndbTilSkatP1;
    QCheckBox* cbIndbTilSkatP2;
    QCheckBox* cbPgf19;
    TDateEd* deFra;
    TDateEd* deTil;
    QPushButton* bKurser;
    QLabel* labPerson1;
    QLabel* labPerson2;
    QRadioButton* rbP1Lagerprincip;
    QRadioButton* rbP1Realisationsprincip;
    QRadioButton* rbP2Lagerprincip;
    QRadioButton* rbP2Realisationsprincip;
    QCheckBox* cbBerprincipSkiftP1;
    QCheckBox* cbBerprincipSkiftP2;
    QLineEdit* pbBerprincipSkiftP1;
    QLineEdit* pbBerprincipSkiftP2;
    QComboBox* cbValuta;
    QComboBox* cbUndergruppe;

protected:
    // `pgf19Caption`: the §19 box's text, which names the kind; `prisFil`:
    // the price database's file of the kind.
    TfPapirStam(QWidget* parent, const QString& pgf19Caption, const char* prisFil);
    void CancelClicked() override;

    // The kind's rules, run on a click (`changed`) or on loading.
    virtual void opdaterPrincipper(bool changed) = 0;
    // The shown values whose change makes the dialog modified.
    virtual QString snapshot() const = 0;
    // A person's switch to mark-to-market was just ticked.
    virtual void skiftValgt() {}
    // Person 1's (the company's) realisation principle was just clicked.
    virtual void realisationValgt() {}
    // Leaving the code combo on the security's own code.
    virtual void egenKodeValgt() {}
    // The kind's own fields of a record chosen from the price database.
    virtual void visEgneFelter(const TPapirRecord&) {}

    // Leaving the code combo, or with `byName` the name combo: another
    // security of the customer is offered instead (and the dialog closes), a
    // security of the price database fills the fields from its record.
    void isinExit(bool byName);

    TVaerdiPapir* security() const;
    // The price database; an empty one when none is set.
    const TAutoKurser& prisDatabase() const;
    // The dialog's designed size; it grows where the fonts need more room
    // than the design gives (see FinishLoading).
    void SetDesignSize(int width, int height);

    // The layout, row by row: the form on the client panel opened with the
    // code and name rows, the §19 rows, and the principles of both persons
    // (`besideLagerP1/P2`: shown beside the mark-to-market button, if any).
    QFormLayout* StartForm();
    void AddPgf19Rows(QFormLayout* form, bool packLeft);
    void AddPrincipRow(QFormLayout* form, QWidget* besideLagerP1 = nullptr, QWidget* besideLagerP2 = nullptr);
    // Widgets side by side; `packLeft` keeps them together at the left.
    static QWidget* Row(std::initializer_list<QWidget*> widgets, bool packLeft);

    // The code and name combos list the price database's securities of the
    // kind, then the customer's that are not there (`iDatabasen`); the
    // currency combo lists their currencies. The combos show `p`.
    void LoadKodeNavnCombos(const TVaerdiPapir& p, const std::vector<TAutoKurser::ListEntry>& koder,
                            const std::vector<TAutoKurser::ListEntry>& navne,
                            const std::function<bool(const std::string& code)>& iDatabasen);
    // Loads the customer's subgroups and the principles with their switch years (`skiftMulig`: whether a
    // switch can be shown).
    void LoadFaelles(const TVaerdiPapir& p, bool skiftMulig);
    // Ends loading: the rules run, the fields count as unchanged, the focus
    // goes to the name with the price database, else to the code, and the
    // dialog is at least as large as its shown rows need.
    void FinishLoading(bool wasModified);
    // Checks the listing box as `p` is listed.
    void LoadNoteret(const TVaerdiPapir& p);
    // Reads code, name and listing into `p`; false when the code is another
    // security's of the customer (its exit then offers that one).
    bool ReadKodeNavn(TVaerdiPapir& p);
    // Reads subgroup, currency and the persons' principles into `p`.
    void ReadFaelles(TVaerdiPapir& p);

    // A control's state for the rules, and the rules' result put back (a
    // button's check without its click signal).
    static TCtl ctl(const QWidget* w);
    static void put(QWidget* w, const TCtl& c);
    static void put(QLineEdit* e, const TTextCtl& c);
    // The controls both kinds' rules read and write (`Kontroller`: the
    // share's or the bond's).
    template <class Kontroller>
    void readFaelles(Kontroller& k) const;
    template <class Kontroller>
    void writeFaelles(const Kontroller& k);

    void colours();
    // Widens the dialog from its designed size until every shown field has the
    // room it needs: at loading, and when a field's text grows while it is open.
    void fitToTexts();

    // The kind's business boxes and their label, made by the kind's dialog.
    QLabel* naeringLabel_ = nullptr;
    QCheckBox* naeringP1_ = nullptr;
    QCheckBox* naeringP2_ = nullptr;

    QString loaded_;
    bool modified_ = false;
    bool cancelNew_ = false;
    QWidget* p1Group_;
    QWidget* p2Group_;
    QLabel* labSkiftP1_;
    QLabel* labSkiftP2_;
    QLabel* labPgf19Heading_;
    QLabel* labFra_;
    QLabel* labTil_;
    QLabel* labKurser_;
    TPgf19FraField* fraField_ = nullptr;

private:
    void skiftClicked(QCheckBox* box, QLineEdit* year);
    void kurserClicked();
    void visPrisRecord(std::int32_t recNo);
    const char* prisFil_;
    const TAutoKurser* prisDatabase_ = nullptr;
    QSize designSize_;
};

} // namespace kursvang
