// The valuation choice and the subgroup rows.

#include "kursvang/ui/dialogs/vaerdiansaettelse_model.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/ui/forms/form_binding.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>

namespace kursvang {

namespace {

// The principle's three choices, each a stored number that means the first button when it is 0, by their
// names in the customer's master-data table.
constexpr auto kPrincipFelter = [] {
    using K = TKunde;
    using F = TVrdiAnsModel;
    using S = TKundeStamdata;
    // Loading, saving and Anvend's copying all go through this tuple, so Anvend moves these three
    // fields and no others of the customer's data.
    return std::tuple{
        form::BindFlag(&F::VurderingFast, felt::Member<K, std::uint8_t>(S::FelterEfter(), "VurderPrincip")),
        form::BindFlag(&F::VrdiansSlutkurs, felt::Member<K, std::uint8_t>(S::FelterEfter(), "VrdiAnskafsum")),
        form::BindFlag(&F::PrincipGns, felt::Member<K, std::uint8_t>(S::FelterEfter(), "AnskafsumPrincip")),
    };
}();

// A subgroup row by the names in the subgroup's table. The text is stored trimmed, so it goes back by hand.
constexpr auto kUndergruppeFelter = [] {
    using U = TUndergruppeObj;
    using F = TTabDatUGrpOpl;
    return std::tuple{
        form::Bind(&F::Nummer, felt::Member<U, std::int32_t>(U::Felter(), "Nummer")),
        form::Show(&F::Tekst, felt::Member<U, std::string>(U::Felter(), "Tekst")),
        form::Bind(&F::Valgt, felt::Member<U, bool>(U::Felter(), "Udskriv")),
    };
}();

} // namespace

void TVrdiAnsModel::ObjToForm(const TKunde& kunde) {
    form::ToForm(kunde, kPrincipFelter, *this);
    // Without this the enabled flags would not match the choices just loaded.
    Klik();
}

void TVrdiAnsModel::FormToObj(TKunde& kunde) const {
    form::FromForm(*this, kPrincipFelter, kunde);
}

TVurderingsprincipRedigering::TVurderingsprincipRedigering(const TKunde& kunde) {
    std::unique_ptr<TBusinessObj> copy = kunde.NewCopy(kunde.Owner());
    copy->Assign(kunde, KopiTilstand, 0, 0);
    // NewCopy returns the base type; the cast relies on a customer's copy being a TKunde.
    // Ownership passes to kopi_ through release.
    kopi_.reset(static_cast<TKunde*>(copy.release()));
}

void TVurderingsprincipRedigering::Anvend(TKunde& kunde) const {
    form::CopyStored(*kopi_, kPrincipFelter, kunde);
    // The accepted check has trimmed the code of every security it checked: all of them.
    for (TBusinessObjList* list : {&kunde.Aktier(), &kunde.Obligationer()})
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (auto* papir = dynamic_cast<TVaerdiPapir*>(list->GetItem(i)))
                papir->Fondskode = TrimBoth(papir->Fondskode);
}

// The closing-price choice is open under the fixed principle alone, and FIFO or GNS is closed just
// when fixed and closing price are both chosen. Disabled choices keep their value and are still
// saved: going from fixed with closing price to lowest value leaves VrdiansSlutkurs true but opens
// FIFO and GNS again.
void TVrdiAnsModel::Klik() {
    VrdiansEnabled = VurderingFast;
    PrincipEnabled = !(VurderingFast && VrdiansSlutkurs);
}

// Discards the old rows, so row pointers handed out earlier are no longer valid.
void TUndergruppeModel::Indlaes(const TKunde& kunde) {
    rows_.clear();
    for (std::int32_t i = 0; i < kunde.CountUndergrupper(); ++i) {
        const TUndergruppeObj* u = kunde.GetUndergruppe(i);
        auto row = std::make_unique<TTabDatUGrpOpl>();
        form::ToForm(*u, kUndergruppeFelter, *row);
        rows_.push_back(std::move(row));
    }
}

TTabDatUGrpOpl* TUndergruppeModel::Tilfoej() {
    // The limit is also written out in the message, so the text has to follow kMaksUndergrupper.
    if (static_cast<int>(rows_.size()) >= kMaksUndergrupper) {
        ShowMessage("Der kan maksimalt oprettes 10 undergrupper.", MsgDlgType::Error, mbOK | mbCancel);
        return nullptr;
    }
    // Takes the lowest free number: with 1, 2 and 4 in use the new row gets 3, though it is placed
    // last.
    std::int32_t nummer = 1;
    while (std::any_of(rows_.begin(), rows_.end(), [nummer](const auto& r) { return r->Nummer == nummer; }))
        ++nummer;
    auto row = std::make_unique<TTabDatUGrpOpl>();
    row->Nummer = nummer;
    rows_.push_back(std::move(row));
    return rows_.back().get();
}

// The row is looked up by address and read only after it is found, so an unknown or null pointer
// just gives false. A subgroup that one of the customer's securities uses stays, even after the
// user has said yes.
bool TUndergruppeModel::Slet(const TKunde& kunde, const TTabDatUGrpOpl* row) {
    auto it = std::find_if(rows_.begin(), rows_.end(), [row](const auto& r) { return r.get() == row; });
    if (it == rows_.end())
        return false;
    if (ShowMessage("Ønsker du at slette den valgte specifikationslinie?", MsgDlgType::Confirmation,
                    mbYes | mbNo) != mrYes)
        return false;
    std::string papir;
    if (kunde.FindPapirMedUndergruppe(row->Nummer, papir)) {
        ShowMessage("Den valgte undergruppe kan ikke slettes, da den bliver benyttet af " + papir + ".",
                    MsgDlgType::Warning, mbOK | mbCancel);
        return false;
    }
    rows_.erase(it);
    return true;
}

void TUndergruppeModel::Gem(TKunde& kunde) const {
    // Goes backwards so that a removal does not shift the indexes still to come. The subgroups are
    // replaced by new objects, and pointers to the old ones must not be kept.
    for (std::int32_t i = kunde.CountUndergrupper() - 1; i >= 0; --i) {
        TUndergruppeObj* u = kunde.GetUndergruppe(i);
        kunde.DeleteUndergruppe(u);
    }
    for (const auto& row : rows_) {
        const std::string tekst = TrimBoth(row->Tekst);
        // A row is dropped when it has neither text nor number; one with a number is stored even
        // if its text is empty.
        if (tekst.empty() && row->Nummer == 0)
            continue;
        auto u = kunde.CreateUndergruppe();
        form::FromForm(*row, kUndergruppeFelter, *u);
        // The binding for the text goes to the form only, so the trimmed text is set here.
        u->Tekst = tekst;
        kunde.AddUndergruppe(std::move(u));
    }
}

} // namespace kursvang
