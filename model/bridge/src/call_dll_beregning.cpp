// The bridge as the calculation the securities and the customer ask of (Beregning): each method is one of
// the bridge's operations. The views it is handed are the model's own shares and bonds.

#include "call_dll_detail.h"
#include "kursvang/model/kunde.h"

namespace kursvang {

namespace {

// The operations hand the security in through the record conversion, which reads it but takes it by
// reference.
TAktie& aktieAf(const VaerdiPapirView& view) {
    return const_cast<TAktie&>(dynamic_cast<const TAktie&>(view));
}

TObligation& obligationAf(const VaerdiPapirView& view) {
    return const_cast<TObligation&>(dynamic_cast<const TObligation&>(view));
}

} // namespace

TDekStatusAktieOutput TCallDll::StatusAktie(const VaerdiPapirView& aktie) {
    TDekStatusAktieOutput out{};
    BeregnStatusAktie(aktieAf(aktie), out);
    return out;
}

TDekOvsKursOvsNomNoteOutput TCallDll::OvsOgNoteAktie(const VaerdiPapirView& aktie) {
    TDekOvsKursOvsNomNoteOutput out{};
    BeregnOvsOgNoteAktie(aktieAf(aktie), out);
    return out;
}

TDekStatusOblOutput TCallDll::StatusObligation(const VaerdiPapirView& obligation) {
    TDekStatusOblOutput out{};
    BeregnStatusObligation(obligationAf(obligation), out);
    return out;
}

TDekOvsKursOvsNomNoteOutput TCallDll::OvsOgNoteObligation(const VaerdiPapirView& obligation) {
    TDekOvsKursOvsNomNoteOutput out{};
    BeregnOvsOgNoteObligation(obligationAf(obligation), out);
    return out;
}

TDekRegnskabNoteVPOutput TCallDll::NoteRegnskabAktie(const VaerdiPapirView& aktie) {
    TDekRegnskabNoteVPOutput out{};
    BeregnNoteRegnskabAktie(aktieAf(aktie), out);
    return out;
}

TDekRegnskabNoteVPOutput TCallDll::NoteRegnskabObligation(const VaerdiPapirView& obligation) {
    TDekRegnskabNoteVPOutput out{};
    BeregnNoteRegnskabObligation(obligationAf(obligation), out);
    return out;
}

TDekTotalOvsOutput TCallDll::TotalOvsAktie(const VaerdiPapirView& aktie) {
    TDekTotalOvsOutput out{};
    BeregnTotalOvsAktie(aktieAf(aktie), out);
    return out;
}

TDekTotalOvsOutput TCallDll::TotalOvsObligation(const VaerdiPapirView& obligation) {
    TDekTotalOvsOutput out{};
    BeregnTotalOvsObligation(obligationAf(obligation), out);
    return out;
}

void TCallDll::KundeDestroyed(const KundeView& kunde) {
    if (kunde_ && static_cast<const KundeView*>(kunde_) == &kunde)
        kunde_ = nullptr;
}

KundeView* TCallDll::BundetKunde() const {
    return kunde_;
}

Beregning* TCallDll::BindKunde(KundeView& kunde) {
    SetKunde(dynamic_cast<TKunde*>(&kunde));
    return this;
}

} // namespace kursvang
