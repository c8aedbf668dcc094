/*
 * Builds, copies, compares, checks and takes down a customer together with the objects it owns:
 * two persons, the lists of shares, bonds and subgroups, the share limits and the simulated gain.
 * Init creates them and LinkChildren makes the customer their owner, which is what lets FindKunde
 * climb from any of them to the customer. Validate checks the customer's own fields first and goes
 * on to the securities only when these pass. Loading from a stream goes through a loader that is
 * registered when the program starts.
 */
#include "kursvang/model/kunde.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/strm_errors.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde_kontrol.h"
#include "kursvang/model/kundens_beregning.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/model_factory.h"
#include "kursvang/model/vaerdipapir_rules.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace kursvang {

namespace {

// Held inside a function so that it exists at first use, even when another file sets it during
// program start.
std::function<void()>& gemKundeFil() {
    static std::function<void()> f;
    return f;
}

// Its constructor runs during program start, so the loader is in place without anyone calling
// RegisterKundeClasses. A later explicit call does nothing more, thanks to the once flag.
struct Registrar {
    Registrar() { RegisterKundeClasses(); }
};
const Registrar registrar;

} // namespace

void SetGemKundeFil(std::function<void()> save) {
    gemKundeFil() = std::move(save);
}
void GemKundeFilForAarsrulning() {
    // Without a save function set, this does nothing.
    if (gemKundeFil())
        gemKundeFil()();
}

void RegisterKundeClasses() {
    static std::once_flag once;
    std::call_once(once, [] {
        RegisterModelLoader([](std::uint16_t id, TStrmDskObj& strm) -> std::unique_ptr<TObjStrmBase> {
            // The id in the stream decides which class is built, so an id must keep its class for
            // stored data to stay readable. An id not listed gives nullptr.
            switch (id) {
            case 12600:
                return LoadObject<TKunde>(strm);
            case 12800:
                return LoadObject<TVaerdiPapir>(strm);
            case 12900:
                return LoadObject<TAktie>(strm);
            case 13000:
                return LoadObject<TObligation>(strm);
            default:
                return nullptr;
            }
        });
    });
}

TKunde* FindKunde(const TBusinessObj* obj) {
    // The search starts at the object itself, so a customer finds itself, and a null object gives
    // nullptr. The const is cast away: a caller with a read-only object gets a customer it can
    // change.
    for (const TBusinessObj* o = obj; o != nullptr; o = o->Owner())
        if (auto* k = dynamic_cast<const TKunde*>(o))
            return const_cast<TKunde*>(k);
    return nullptr;
}

TKunde::~TKunde() {
    // A calculation must never hold a customer that no longer exists.
    if (beregning_) {
        // The calculation is told while the customer still has all its securities, and only then
        // is its pointer back cut.
        beregning_->Bro().KundeDestroyed(*this);
        beregning_->kunde_ = nullptr;
    }
    // Emptied in the destructor's body, while the customer's other members still exist. A list can
    // be null if Init never ran with bit 2.
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get(), undergrupper_.get()})
        if (l)
            l->ClearItems(true);
}

void TKunde::Init(TBusinessObj* owner, std::uint8_t initMode) {
    TFrrBasis::Init(owner, initMode);
    // The bits are independent: 1 resets the gains period and the simulation, 2 sets the master
    // data and creates the owned objects, and 3 does both. With 1 alone, persons and lists stay as
    // they were.
    if (initMode & 1) {
        AvanceFraDato = AvanceTilDato = 0;
        IndgVrdi = Indeksering = 0;
        simAvance_ = MakeBusinessObj<TSimAvance>(this);
    }
    if (initMode & 2) {
        SetStamdataDefaults();
        person1_ = MakeBusinessObj<TPerson>(this);
        person2_ = MakeBusinessObj<TPerson>(this);
        aktier_ = MakeOwningList(this);
        obligationer_ = MakeOwningList(this);
        undergrupper_ = MakeOwningList(this);
        granser_ = MakeBusinessObj<TAktieGranserPerson>(this);
        for (auto& h : huskTab_)
            h = MakeBusinessObj<THuskTabObj>(this);
    }
}

void TKunde::LinkChildren() {
    TFrrBasis::LinkChildren();
    // Pointers can be null here, since Init creates these objects only for the bits it was given.
    for (TBusinessObj* o : std::initializer_list<TBusinessObj*>{person1_.get(), person2_.get(), aktier_.get(),
                                                                undergrupper_.get(), obligationer_.get(),
                                                                granser_.get(), simAvance_.get()})
        if (o)
            o->SetOwner(this);
    for (auto& h : huskTab_)
        if (h)
            h->SetOwner(this);
    // The items get the customer itself as owner, not the list that holds them.
    for (TBusinessObjList* l : {aktier_.get(), obligationer_.get(), undergrupper_.get()})
        if (l)
            for (std::int32_t i = 0; i < l->Count(); ++i)
                l->GetItem(i)->SetOwner(this);
}

// ---- Copy, compare, validate ----

void TKunde::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // The cast is unchecked, so the source must be a TKunde.
    const auto& o = static_cast<const TKunde&>(source);
    // Copies the whole master data part in one go, so a field added to TKundeStamdata follows
    // without a line here.
    static_cast<TKundeStamdata&>(*this) = static_cast<const TKundeStamdata&>(o);
    SetPersonValgt(o.PersonValgt);
    SetStartDato(o.StartDato);
    SetSlutDato(o.SlutDato);
    AvanceFraDato = o.AvanceFraDato;
    AvanceTilDato = o.AvanceTilDato;
    IndgVrdi = o.IndgVrdi;
    Indeksering = o.Indeksering;
    GenskabTabelPosition = o.GenskabTabelPosition;
    // Mode 0 copies the plain fields and leaves the owned objects alone. Any other mode needs them
    // to exist on both sides, because they are used without a null test.
    if (mode != 0) {
        aktier_->Assign(*o.aktier_, 1, key, extra);
        obligationer_->Assign(*o.obligationer_, 1, key, extra);
        undergrupper_->Assign(*o.undergrupper_, 1, key, extra);
        person1_->Assign(*o.person1_, 1, key, extra);
        person2_->Assign(*o.person2_, 1, key, extra);
        // Set after the copying, so that these lists own their items whatever the copy did to the
        // flags.
        for (TBusinessObjList* l : {aktier_.get(), obligationer_.get(), undergrupper_.get()}) {
            l->OwnsItems = 1;
            l->KeepItemOwner = 1;
        }
        SortAktier();
        granser_->Assign(*o.granser_, 1, key, extra);
        for (std::size_t i = 0; i < huskTab_.size(); ++i)
            huskTab_[i]->Assign(*o.huskTab_[i], 1, key, extra);
    }
    // Comes last, because the copied items must be given this customer as owner.
    LinkChildren();
}

bool TKunde::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                     std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra))
        return false;
    // A null pointer or an object of another class becomes null here and counts as different.
    const auto* o = dynamic_cast<const TKunde*>(other);
    if (!o || !StamdataEquals(*o)) {
        NotEqual();
        return false;
    }
    // Mode 0 stops at the master data; the securities, persons and limits are compared only in the
    // other modes.
    if (mode == 0)
        return true;
    if (!aktier_->IsEqual(o->aktier_.get(), mode, key, extra) ||
        !obligationer_->IsEqual(o->obligationer_.get(), mode, key, extra) ||
        !undergrupper_->IsEqual(o->undergrupper_.get(), mode, key, extra) ||
        !person1_->IsEqual(o->person1_.get(), 1, key, extra) ||
        !person2_->IsEqual(o->person2_.get(), 1, key, extra) ||
        !granser_->IsEqual(o->granser_.get(), 1, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// Level 0 checks the master data and level 1 the income year. Except for the percentages, a test
// runs only while message is empty, so the first failure is the one reported. Mode 0 ends there;
// other modes continue with the securities at the same level.
bool TKunde::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                      std::string& message, std::int32_t& errorField) const {
    if (!TFrrBasis::Validate(context, level, mode, key, message, errorField))
        return false;
    message.clear();
    if (level == 0) {
        // Exactly 30 passes, 30.5 does not.
        for (int i = 0; i < 2; ++i)
            if (OnskAfskPct[i] > 30.0) {
                message = "Ønsket afskrivningsprocent må ikke overstige 30.";
                errorField = 12601;
            }
        if (message.empty() && Beskatning != 1 && Beskatning != 2) {
            message = "Beskatningstype skal angives.";
            errorField = 12603;
        }
        if (message.empty() && (RgnSkPrincip < 1 || RgnSkPrincip > 3)) {
            message = "Regnskabsprincip skal angives.";
            errorField = 12604;
        }
        // An empty number is asked for, where the user types it also as a customer file keeps it
        // ("0101000000"): a customer saved without a number is asked for it again after reopening. The
        // sibling program's master data cannot be mended here, and that stored form is a number it gave. No
        // name is asked for: a customer is kept with what was typed.
        const auto* koersel = dynamic_cast<const TKontrolKoersel*>(context);
        // A null context or one of another kind counts as not handed over, and the stricter test
        // for an empty number applies.
        const bool overdraget = koersel != nullptr && koersel->StamdataOverdraget();
        auto cpr = [&](const TPerson& p, const char* tom, std::int32_t field) {
            const std::string nr = TrimBoth(p.CprNr);
            if (overdraget ? nr.empty() : TPerson::CprNrUkendt(nr)) {
                message = tom;
                errorField = field;
            } else if (CheckCprNr(nr) != 0) {
                message = "Ugyldig værdi for CprNr";
                errorField = field;
            }
        };
        if (message.empty() && Beskatning != 2)
            cpr(*person1_, "CPR-nr. for person1 skal angives.", 12702);
        // The second person's number is asked for only with civil status 0 or 2, and like the
        // first one never with taxation type 2.
        if (message.empty() && Beskatning != 2 && (CivilTilstand == 0 || CivilTilstand == 2))
            cpr(*person2_, "CPR-nr. for person2 skal angives.", 12704);
    } else if (level == 1) {
        int y, m, d;
        DecodeDate(StartDato, y, m, d);
        // With a program year of 2010 the earliest start is 1 February 2009 and the latest end 30
        // November 2011.
        if (StartDato < EncodeDate(kProgramAar - 1, 2, 1)) {
            message = "Under regnskabsmæssige oplysninger må startdatoen ikke ligge før 1. februar " +
                      std::to_string(kProgramAar - 1) + ".";
            errorField = 12612;
        }
        if (message.empty() && SlutDato > EncodeDate(kProgramAar + 1, 11, 30)) {
            message = "Under regnskabsmæssige oplysninger må slutdatoen ikke ligge efter 30. november " +
                      std::to_string(kProgramAar + 1) + ".";
            errorField = 12613;
        }
        if (message.empty()) {
            int ey, em, ed;
            // A start on 1 July 2009 requires an end on 30 June 2010. The end date is rounded down
            // first, so a time of day in it does not matter.
            AddYearLessOneDay(d, m, y, ey, em, ed);
            if (std::floor(SlutDato) != EncodeDate(ey, em, ed)) {
                message =
                    "Under regnskabsmæssige oplysninger skal indkomståret være en periode på 12 måneder.";
                errorField = 12612;
            }
        }
    }
    if (!message.empty())
        return false;
    if (mode == 0)
        return true;
    // A run given by the caller is passed on, so its settings reach the securities' checks;
    // otherwise a default one is made.
    if (const auto* koersel = dynamic_cast<const TKontrolKoersel*>(context))
        return ValidateVaerdipapirer(*this, *koersel, level, key, message, errorField);
    return ValidateVaerdipapirer(*this, TKontrolKoersel(), level, key, message, errorField);
}

bool ValidateVaerdipapirer(const TKunde& kunde, const TKontrolKoersel& koersel, std::int32_t level,
                           std::int32_t key, std::string& message, std::int32_t& errorField) {
    // One run for every security: its movements are checked with the run's date.
    for (const TBusinessObjList* l : {&kunde.Aktier(), &kunde.Obligationer(), &kunde.Undergrupper()}) {
        // Reset for each list, so that a failure does not carry a text or field from the list
        // before.
        message.clear();
        errorField = -1;
        if (!l->ValidateItems(
                [&](const TBusinessObj& item) {
                    return item.Validate(&koersel, level, 1, key, message, errorField);
                },
                message))
            return false;
    }
    return true;
}

bool TKunde::GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                         std::vector<std::string>& warnings) const {
    TFrrBasis::GetWarnings(context, level, mode, key, warnings);
    // True means no warnings. Those already in the vector when it is handed in count too.
    return warnings.empty();
}

// ---- Owned objects ----

void TKunde::ResetAktieGranserPerson(std::unique_ptr<TAktieGranserPerson> granser) {
    // A null pointer is allowed and gives a new, empty set of limits, so granser_ is not null
    // afterwards.
    granser_ = granser ? std::move(granser) : MakeBusinessObj<TAktieGranserPerson>(this);
    granser_->SetOwner(this);
}

void TKunde::SetSimAvance(std::unique_ptr<TSimAvance> sim) {
    // Unlike the limits above, sim must not be null, as its owner is set at once.
    simAvance_ = std::move(sim);
    simAvance_->SetOwner(this);
}

void TKunde::OpdaterAarligOplAktier() {
    if (aktier_->Count() == 0)
        return;
    // Each share drops the limit dates before the customer's first movement year, a walk over every
    // share's movements: read it once for the whole pass instead of once per share.
    struct Glem {
        // The year is cleared by a destructor, so it goes also when a share's update throws.
        // AfledteData catches that exception and carries on, and a year left behind would then be
        // used after the movements had changed.
        std::optional<std::int32_t>& aar;
        ~Glem() { aar.reset(); }
    } glem{foersteBevaegelsesAarUnderOpdatering_};
    foersteBevaegelsesAarUnderOpdatering_ = GetFoersteBevaegelsesAar();
    for (std::int32_t i = 0; i < aktier_->Count(); ++i)
        static_cast<TAktie*>(aktier_->GetItem(i))->OpdaterAarligOpl();
}

BeregningsRamme TKunde::GetBeregningsRamme() const {
    return {PersonValgt, BeregningsPeriode::AfDatoer(AvanceFraDato, AvanceTilDato)};
}

std::int32_t TKunde::GetAktieAarForBeregning() const {
    return SlutDato < EncodeDate(2009, 12, 31) ? 2010 : 2009;
}

void TKunde::WriteAnlaegXml(const std::string& fondsKode, TXmlTransformer& xml) const {
    // Without a function set, nothing is written to the XML.
    if (AnlaegPrXml)
        AnlaegPrXml(fondsKode, xml);
}

} // namespace kursvang
