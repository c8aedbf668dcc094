#include "kursvang/ui/session/customer_session.h"

#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde_kontrol.h"
#include "kursvang/ui/session/konverter_run.h"
#include "kursvang/ui/session/setup_obj.h"

#include <optional>
#include <vector>

namespace kursvang {

namespace {

std::unique_ptr<TKunde> copyOf(const TKunde& kunde) {
    auto copy = MakeBusinessObj<TKunde>(nullptr);
    copy->Assign(kunde, 1, 0, 0);
    return copy;
}

// The first failure of `object`'s checks at `levels` in the check run `koersel`, in turn; none when it
// passes. `errorField` takes the failing check's field code.
std::optional<std::string> firstFailure(const TBusinessObj& object, const TKontrolKoersel& koersel,
                                        std::initializer_list<std::int32_t> levels, std::uint8_t mode,
                                        std::int32_t& errorField) {
    for (std::int32_t level : levels) {
        std::string message;
        errorField = -1;
        if (!object.Validate(&koersel, level, mode, 0, message, errorField))
            return message;
    }
    errorField = -1;
    return std::nullopt;
}

// Checks `object` at each of `levels`; the first failure is shown in an error box.
bool validate(const TBusinessObj& object, const TKontrolKoersel& koersel,
              std::initializer_list<std::int32_t> levels, std::uint8_t mode) {
    std::int32_t errorField = -1;
    const std::optional<std::string> failure = firstFailure(object, koersel, levels, mode, errorField);
    if (failure)
        ShowMessage(*failure, MsgDlgType::Error, mbOK);
    return !failure;
}

// A failing check of the customer's own master data (taxation, accounting principle and period, names and
// CPR numbers), not of a security or a movement.
bool erStamdataFelt(std::int32_t errorField) {
    return errorField / 100 == 126 || errorField / 100 == 127;
}

// Runs a calculation; a failure of the system's own kinds is shown with the
// common calculation-error message. True when it ran through.
bool calculate(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const Exception& e) {
        ShowBeregningFejl(e);
        return false;
    }
}

// Runs a calculation of the run's end; any failure is shown with the common
// calculation-error message, and the end goes on.
void calculateShowingAny(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

} // namespace

CustomerSession::CustomerSession(TAnSetupObj& setup)
    : setup_(setup) {}

CustomerSession::~CustomerSession() {
    dropCustomer();
}

bool CustomerSession::IsModified() const {
    if (!kunde_)
        return false;
    if (unsaved_)
        return true;
    // What a command computed to show figures stays in the customer, where the reports and the next save read
    // it, and is no change of the user's.
    return reference_ && !kunde_->IsEqual(reference_.get(), 1, 0, kUdenBeregnedeTal);
}

void CustomerSession::SetKalkyle(KalkyleForbindelse* kalkyle) {
    kalkyle_ = kalkyle;
    bindCalculation();
}

TCallDll* CustomerSession::Bridge() const {
    return beregning_ ? &Bro(*beregning_) : nullptr;
}

void CustomerSession::bindCalculation() {
    beregning_.reset();
    if (kalkyle_ && kunde_)
        beregning_ = kalkyle_->BeregningFor(*kunde_);
}

void CustomerSession::keepReference() {
    reference_ = copyOf(*kunde_);
    unsaved_ = false;
}

void CustomerSession::dropCustomer() {
    beregning_.reset();
    kunde_.reset();
}

void CustomerSession::SetCalculations(SessionCalculations calculations) {
    calculations_ = std::move(calculations);
}

TKontrolKoersel CustomerSession::kontrolKoersel() const {
    return TKontrolKoersel(HandedOver() ? TKontrolKoersel::Stamdata::Overdragne
                                        : TKontrolKoersel::Stamdata::Egne);
}

bool CustomerSession::Validate(std::initializer_list<std::int32_t> levels) const {
    return kunde_ && validate(*kunde_, kontrolKoersel(), levels, 1);
}

bool CustomerSession::ValidateObligationer(std::initializer_list<std::int32_t> levels) const {
    return kunde_ && validate(kunde_->Obligationer(), kontrolKoersel(), levels, 0);
}

bool CustomerSession::KontrolFoerAvance() {
    std::int32_t fejlFelt = -1;
    return KontrolFoerAvance(fejlFelt);
}

bool CustomerSession::KontrolFoerAvance(std::int32_t& fejlFelt) {
    fejlFelt = -1;
    if (!kunde_)
        return false;
    const std::optional<std::string> failure =
        firstFailure(*kunde_, kontrolKoersel(), {0, 1, 2}, 1, fejlFelt);
    if (!failure)
        return true;
    NoteConversionFailure(kExitInvalidCustomer, RefusedCustomerLine(fileName_, *failure));
    ShowMessage(*failure, MsgDlgType::Error, mbOK);
    return false;
}

bool CustomerSession::KontrolFoerKonvertering() {
    if (!kunde_)
        return false;
    // Only figures that would be wrong refuse the export; whatever else the window's checks ask of the
    // user converts as the file holds it.
    if (const std::optional<std::string> fejl = FejlDerStopperEksporten(*kunde_)) {
        NoteConversionFailure(kExitInvalidCustomer, RefusedCustomerLine(fileName_, *fejl));
        return false;
    }
    return true;
}

void CustomerSession::ShowWarnings() const {
    if (!kunde_)
        return;
    std::vector<std::string> warnings;
    for (std::int32_t level : {0, 1, 2})
        kunde_->GetWarnings(nullptr, level, 1, 0, warnings);
    for (const std::string& w : warnings)
        ShowMessage(w, MsgDlgType::Warning, mbOK);
}

int CustomerSession::GranseKontrol() {
    if (!kunde_)
        return 0;
    if (calculations_.GranseKontrol)
        return calculations_.GranseKontrol(*kunde_);
    return RunGranseKontrol(kunde_.get());
}

bool CustomerSession::BeregnAvanceAktier() {
    return kunde_ && calculate([this] {
               if (calculations_.AvanceAktie) {
                   calculations_.AvanceAktie(*kunde_);
               } else if (beregning_) {
                   kunde_->AnvendAvanceAktier(
                       kunde_->StartetBeregning().AvanceAktier(kunde_->GetBeregningsRamme(), false));
               }
           });
}

bool CustomerSession::BeregnAvanceObligationer() {
    return kunde_ && calculate([this] {
               if (calculations_.AvanceObligation) {
                   calculations_.AvanceObligation(*kunde_);
               } else if (beregning_) {
                   kunde_->AnvendAvanceObligationer(kunde_->StartetBeregning().AvanceObligationer(
                       kunde_->GetBeregningsRamme(), true, false));
               }
           });
}

bool CustomerSession::BeregnSimAvance(int aktieIndex) {
    return kunde_ && calculate([this, aktieIndex] {
               if (calculations_.SimAvance) {
                   calculations_.SimAvance(*kunde_, aktieIndex);
               } else if (beregning_) {
                   kunde_->AnvendSimAvance(
                       kunde_->StartetBeregning().SimAvance(aktieIndex, kunde_->GetBeregningsRamme()));
               }
           });
}

void CustomerSession::BeregnAarligOpl(bool aktier) {
    if (!kunde_)
        return;
    if (aktier)
        kunde_->BeregnAarligOplAktier();
    else
        kunde_->BeregnAarligOplObligationer();
}

std::vector<std::string> CustomerSession::PrincipSkiftVedAabning(const std::function<void()>& save) {
    if (!kunde_ || !ReadAppBool(0, "DefaultSetting", "VisPrincipskifteDialog", true))
        return {};
    // The first check of a file changes the principles the rules ask for and is saved at once; every
    // opening shows the changes the stored marks report, until the user turns the window off.
    bool first = false;
    const bool changes = kunde_->CheckStatusSkift(first);
    if (first) {
        if (save)
            save();
    } else if (reference_) {
        // A check that changed nothing only marks the customer as checked: the program's own
        // bookkeeping, no change of the user's (the file gets the mark with the customer's next save).
        reference_->StatusSkiftTjekket = kunde_->StatusSkiftTjekket;
    }
    return changes ? PrincipSkiftLinjer() : std::vector<std::string>{};
}

std::vector<std::string> CustomerSession::PrincipSkiftLinjer() const {
    std::vector<std::string> lines;
    if (!kunde_)
        return lines;
    std::vector<std::string> aktier, obligationer;
    kunde_->GetAktieStatusSkiftTekster(aktier);
    kunde_->GetObligationStatusSkiftTekster(obligationer);
    if (!aktier.empty()) {
        lines.push_back("Aktier:");
        lines.insert(lines.end(), aktier.begin(), aktier.end());
    }
    if (!obligationer.empty()) {
        lines.push_back("");
        lines.push_back("Obligationer:");
        lines.insert(lines.end(), obligationer.begin(), obligationer.end());
    }
    return lines;
}

void CustomerSession::Aarsrulning() {
    if (!kunde_)
        return;
    // The roll-over's rule codes are read from the name the customer has now (a save under another
    // name changes them).
    kunde_->Aarsrulning(AabenKundeFil(fileName_));
    if (kunde_->CountAktier(true) > 0)
        kunde_->BeregnAarligOplAktier();
    if (kunde_->CountObligationer(2, true) > 0)
        kunde_->BeregnAarligOplObligationer();
}

void CustomerSession::SetAvancePeriode(double fra, double til) {
    if (!kunde_)
        return;
    kunde_->AvanceFraDato = fra;
    kunde_->AvanceTilDato = til;
}

void CustomerSession::BeregnSimAvanceAlleAktier() {
    if (!kunde_ || !beregning_)
        return;
    try {
        for (std::int32_t i = 0; i < kunde_->CountAktier(true); ++i)
            kunde_->AnvendSimAvance(kunde_->StartetBeregning().SimAvance(i, kunde_->GetBeregningsRamme()));
    } catch (const std::exception&) {
        // A share the simulation cannot take ends this step; the log is written all the same.
    }
}

void CustomerSession::TestOverfoerAktier() {
    if (!kunde_ || !beregning_)
        return;
    kunde_->OpdaterAfledteData();
    Bro(*beregning_).TestOverfoerAktier(kunde_->GetBeregningsRamme().periode);
}

bool CustomerSession::BeholdKunAktie(const std::string& isin) {
    if (!kunde_)
        return false;
    // A code that names none of the customer's shares would delete them all.
    if (!kunde_->AktieExists(isin)) {
        ShowMessage("Kunden har ingen aktie med ISIN-koden \"" + isin + "\". Ingen aktier er slettet.",
                    MsgDlgType::Error, mbOK);
        return false;
    }
    kunde_->DeleteAktierExceptTyped(isin);
    return true;
}

void CustomerSession::ApplyFetchedPrices() {
    if (!kunde_)
        return;
    kunde_->HentAutoKurser();
    kunde_->HentAutoValutaKurser();
}

bool CustomerSession::HandedOver() const {
    return setup_.StartetViaSkat;
}

bool CustomerSession::FinishRun(bool keep, const std::function<bool()>& save) {
    bool canEnd = true;
    if ((keep || HandedOver()) && kunde_) {
        std::int32_t fejlFelt = -1;
        if (!KontrolFoerAvance(fejlFelt)) {
            // The sibling program's master data cannot be mended in a run it started: a run they fail
            // can end without the save, the file staying as it was handed over. What the user can mend
            // here (a security, a movement) keeps the run.
            canEnd = HandedOver() && erStamdataFelt(fejlFelt) &&
                     ShowMessage("Kundens stamdata kan ikke rettes her. Afslut uden at gemme?",
                                 MsgDlgType::Confirmation, mbYes | mbNo) == mrYes;
        } else {
            kunde_->AvanceFraDato = 0;
            kunde_->AvanceTilDato = 0;
            if (calculations_.AvanceAktie || beregning_)
                calculateShowingAny([this] {
                    if (calculations_.AvanceAktie) {
                        calculations_.AvanceAktie(*kunde_);
                    } else {
                        kunde_->AnvendAvanceAktier(
                            kunde_->StartetBeregning().AvanceAktier(kunde_->GetBeregningsRamme(), false));
                    }
                });
            if (calculations_.AvanceObligation || beregning_)
                calculateShowingAny([this] {
                    if (calculations_.AvanceObligation) {
                        calculations_.AvanceObligation(*kunde_);
                    } else {
                        kunde_->AnvendAvanceObligationer(kunde_->StartetBeregning().AvanceObligationer(
                            kunde_->GetBeregningsRamme(), true, false));
                    }
                });
            // A run the sibling program started cannot be kept from ending for ever.
            if (!save())
                canEnd = HandedOver() && ShowMessage("Kunden kunne ikke gemmes. Afslut uden at gemme?",
                                                     MsgDlgType::Confirmation, mbYes | mbNo) == mrYes;
        }
    }
    // The lock is kept until the last save of the end is done.
    if (canEnd)
        ReleaseLock();
    return canEnd;
}

void CustomerSession::ReleaseLock() {
    lock_.Release();
}

bool CustomerSession::ShowsTransferRemarks() const {
    return HandedOver() && !setup_.Quiet() &&
           !ReadAppBool(0, "DefaultSetting", "AfslutningsinfoVedOpstartViaSkat", false);
}

} // namespace kursvang
