#pragma once
// The share master-data dialog: ISIN code and name (from the price database
// or typed), listing, investment certificate, §19, business share, taxation
// principle and the switch to mark-to-market per person, reporting, depot,
// subgroup and currency. Choosing the code or name of another share of the
// customer hands that share back to the caller instead.

#include "kursvang/ui/dialogs/papir_stam.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"

#include <functional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;

namespace kursvang {

class TAktie;
class TBusinessObjList;

// Rewrites the share's status-change types from the last backwards,
// alternating, so that the last one has `type` (0 or 1).
void SetSidsteStatusSkift(TAktie& share, int type);

class TfAktie : public TfPapirStam {
    Q_OBJECT
public:
    explicit TfAktie(QWidget* parent = nullptr);

    // Edits `share` through a working copy; true when accepted with changes.
    // `existing` gets the ISIN code of another share the user chose to edit instead.
    // `priser`: the program's price database (none: the customer's shares only).
    static bool EditAktie(QWidget* parent, TAktie& share, TBusinessObjList& list, std::string& existing,
                          const TAutoKurser* priser = nullptr);
    // The listing-change dialog, opened when "Noteret" is unticked.
    static std::function<void(QWidget* owner, TAktie& share)>& ListingChange();

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    void FocusField(std::int32_t code) override;

    QComboBox* cbAktietype;
    QPushButton* bStatusskifte;
    QLabel* labNoteretStatus;
    QLabel* labNaering;
    QCheckBox* cbNaeringsaktieP1;
    QCheckBox* cbNaeringsaktieP2;
    QCheckBox* cbHovedaktionaer;
    QCheckBox* cbDanskDepot;

protected:
    void opdaterPrincipper(bool changed) override;
    void realisationValgt() override;
    QString snapshot() const override;
    void visEgneFelter(const TPapirRecord& r) override;

private:
    TAktie* share() const;
    void visNoteringsStatus();
    void visSelskabAktieType();
    void aktietypeChanged(int index);
    int entryType_ = 0;
    QWidget* typeRow_ = nullptr;
};

} // namespace kursvang
