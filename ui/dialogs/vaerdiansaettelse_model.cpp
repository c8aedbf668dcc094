// The valuation choice and the subgroup rows.

#include "kursvang/ui/dialogs/vaerdiansaettelse_model.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/vaerdi_papir.h"

#include <algorithm>

namespace kursvang {

void TVrdiAnsModel::ObjToForm(const TKunde& kunde) {
    VurderingFast = kunde.VurderPrincip != 0;
    VrdiansSlutkurs = kunde.VrdiAnskafsum != 0;
    PrincipGns = kunde.AnskafsumPrincip != 0;
    Klik();
}

void TVrdiAnsModel::FormToObj(TKunde& kunde) const {
    kunde.VurderPrincip = VurderingFast ? 1 : 0;
    kunde.VrdiAnskafsum = VrdiansSlutkurs ? 1 : 0;
    kunde.AnskafsumPrincip = PrincipGns ? 1 : 0;
}

TVurderingsprincipRedigering::TVurderingsprincipRedigering(const TKunde& kunde) {
    std::unique_ptr<TBusinessObj> copy = kunde.NewCopy(kunde.Owner());
    copy->Assign(kunde, KopiTilstand, 0, 0);
    kopi_.reset(static_cast<TKunde*>(copy.release()));
}

void TVurderingsprincipRedigering::Anvend(TKunde& kunde) const {
    kunde.VurderPrincip = kopi_->VurderPrincip;
    kunde.VrdiAnskafsum = kopi_->VrdiAnskafsum;
    kunde.AnskafsumPrincip = kopi_->AnskafsumPrincip;
    // The accepted check has trimmed the code of every security it checked: all of them.
    for (TBusinessObjList* list : {&kunde.Aktier(), &kunde.Obligationer()})
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (auto* papir = dynamic_cast<TVaerdiPapir*>(list->GetItem(i)))
                papir->Fondskode = TrimBoth(papir->Fondskode);
}

void TVrdiAnsModel::Klik() {
    VrdiansEnabled = VurderingFast;
    PrincipEnabled = !(VurderingFast && VrdiansSlutkurs);
}

void TUndergruppeModel::Indlaes(const TKunde& kunde) {
    rows_.clear();
    for (std::int32_t i = 0; i < kunde.CountUndergrupper(); ++i) {
        const TUndergruppeObj* u = kunde.GetUndergruppe(i);
        auto row = std::make_unique<TTabDatUGrpOpl>();
        row->Nummer = u->Nummer;
        row->Tekst = u->Tekst;
        row->Valgt = u->Udskriv;
        rows_.push_back(std::move(row));
    }
}

TTabDatUGrpOpl* TUndergruppeModel::Tilfoej() {
    if (static_cast<int>(rows_.size()) >= kMaksUndergrupper) {
        ShowMessage("Der kan maksimalt oprettes 10 undergrupper.", MsgDlgType::Error, mbOK | mbCancel);
        return nullptr;
    }
    std::int32_t nummer = 1;
    while (std::any_of(rows_.begin(), rows_.end(), [nummer](const auto& r) { return r->Nummer == nummer; }))
        ++nummer;
    auto row = std::make_unique<TTabDatUGrpOpl>();
    row->Nummer = nummer;
    rows_.push_back(std::move(row));
    return rows_.back().get();
}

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
    for (std::int32_t i = kunde.CountUndergrupper() - 1; i >= 0; --i) {
        TUndergruppeObj* u = kunde.GetUndergruppe(i);
        kunde.DeleteUndergruppe(u);
    }
    for (const auto& row : rows_) {
        const std::string tekst = TrimBoth(row->Tekst);
        if (tekst.empty() && row->Nummer == 0)
            continue;
        auto u = kunde.CreateUndergruppe();
        u->Nummer = row->Nummer;
        u->Tekst = tekst;
        u->Udskriv = row->Valgt;
        kunde.AddUndergruppe(std::move(u));
    }
}

} // namespace kursvang
