/*
 * Holds what the kinds of security share: three owned lists of movements, yearly records and
 * modified prices, a currency, and fields handled through a table. Streams are read by version
 * band and the lists sorted, after which the children get the security as owner. Lookups and sums
 * walk the movements, and several rely on their date order. Validation has two levels and two
 * manners, stopping at a failure or hearing every check; at level 1 it puts up a temporary
 * overview in overblik_ that the lookups answer from. Subclasses extend storage and output through
 * saveBase, loadBase and writeXmlBase.
 */
#include "kursvang/model/vaerdi_papir.h"

#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/errors.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/program_aar.h"
#include "kursvang/model/vaerdipapir_rules.h"
#include "kursvang/model/xml_transformer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kursvang {

// Facts about the movements, found once for a level 1 validation and reached through overblik_
// while it runs. The arrays are indexed by person, which is why readers test person <= pPerson2
// first.
struct TVaerdiPapir::BevaegelsesOverblik {
    HoldingIndex beholdning;
    std::array<const TBevagelse*, 2> foerste{};
    std::array<std::int32_t, 2> antal{};
    std::array<double, 2> negativDato{}; // FindNegativBeholdningsDato per person
};

namespace {
HoldingMove holdingMove(const TBevagelse& m) {
    return HoldingMove{m.Person, m.BeholdningsType(), m.BeholdningsAntal(), m.Dato};
}
} // namespace

const char* const kHotlineSaetning =
    "(Der er opstået en uventet fejl. Ring venligst til vores hotline/support, så hjælper vi dig videre.)";

namespace {

// Returned for a person without movements. The first date then lies far ahead and the last one
// before day 0, so they do not get mixed up with 0, which marks a movement without a date.
constexpr double kIngenFoersteDato = 73415; // 31-12-2100
constexpr double kIngenSidsteDato = -1;     // 29-12-1899

std::string readText(TStrmDskObj& s) {
    return s.ReadObjStringValue();
}
bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Orders by date, then by person. Movements without a date have Dato 0 and so come before dated
// ones.
int compareBevaegelser(const TBusinessObj* a, const TBusinessObj* b) {
    const auto* x = static_cast<const TBevagelse*>(a);
    const auto* y = static_cast<const TBevagelse*>(b);
    if (x->Dato != y->Dato)
        return x->Dato < y->Dato ? -1 : 1;
    if (x->Person != y->Person)
        return x->Person < y->Person ? -1 : 1;
    return 0;
}

int compareAarligOpl(const TBusinessObj* a, const TBusinessObj* b) {
    const auto* x = static_cast<const TAarligOpl*>(a);
    const auto* y = static_cast<const TAarligOpl*>(b);
    if (x->Aar != y->Aar)
        return x->Aar < y->Aar ? -1 : 1;
    if (x->Person != y->Person)
        return x->Person < y->Person ? -1 : 1;
    return 0;
}

int compareModKurser(const TBusinessObj* a, const TBusinessObj* b) {
    const auto* x = static_cast<const TModificeretLagerprincipKurser*>(a);
    const auto* y = static_cast<const TModificeretLagerprincipKurser*>(b);
    if (x->Dato != y->Dato)
        return x->Dato < y->Dato ? -1 : 1;
    return 0;
}

std::string indexError() {
    return std::string("Index out of bounds. ") + kHotlineSaetning;
}

// Leaves out the year, so 31 December gives "3112" whichever year it belongs to.
std::string ddmm(double date) {
    return FormatDateTimeStr("ddmm", date);
}

// Finds the currency an item carries, trying each type that has one. The result is null for other
// items, and callers must test for it.
TValuta* valutaOf(TBusinessObj* obj) {
    if (auto* b = dynamic_cast<TBevagelseAktie*>(obj))
        return &b->Valuta();
    if (auto* b = dynamic_cast<TBevagelseObligation*>(obj))
        return &b->Valuta();
    if (auto* a = dynamic_cast<TAarligOpl*>(obj))
        return &a->Valuta();
    return nullptr;
}

} // namespace

// Lists read from a stream do not pass through here, so loadBase sets the same two flags on them
// itself.
std::unique_ptr<TBusinessObjList> MakeOwningList(TBusinessObj* owner) {
    auto list = MakeBusinessObj<TBusinessObjList>(owner);
    list->OwnsItems = 1;
    list->KeepItemOwner = 1;
    return list;
}

TVaerdiPapir::~TVaerdiPapir() {
    // The items of each list go last first, then the currency and the lists.
    for (TBusinessObjList* l : {bevaegelser_.get(), aarligeOpl_.get(), modKurser_.get()}) {
        // A list is null if Init was never run with bit 2.
        if (!l)
            continue;
        // Delete hands the item over and reset destroys it at once, before the next one is taken
        // out.
        while (l->Count() > 0)
            l->Delete(l->Count() - 1).reset();
    }
}

// Bit 1 resets the fields and person flags, bit 2 builds the currency and the lists. Resetting
// with bit 1 alone therefore leaves the lists and their items standing.
void TVaerdiPapir::Init(TBusinessObj* owner, std::uint8_t initMode) {
    TFrrBasis::Init(owner, initMode);
    if (initMode & 1) {
        felt::ResetFields(*this, felt::Tabel(*this));
        ClearPersonFlags();
    }
    if (initMode & 2) {
        newValuta();
        bevaegelser_ = MakeOwningList(this);
        aarligeOpl_ = MakeOwningList(this);
        modKurser_ = MakeOwningList(this);
        LinkChildren();
    }
}

void TVaerdiPapir::newValuta() {
    valuta_ = MakeBusinessObj<TValuta>(this);
    valuta_->OnValutaKodeChange = [this](TValuta&) { ValutaAendret(); };
}

// Copies the security's currency code to its yearly records and movements, so that they follow the
// security. Null lists are skipped, since Init makes the currency before the lists.
void TVaerdiPapir::ValutaAendret() {
    const std::string kode = valuta_->GetValutaKode();
    for (TBusinessObjList* l : {aarligeOpl_.get(), bevaegelser_.get()}) {
        if (!l)
            continue;
        for (std::int32_t i = 0; i < l->Count(); ++i)
            if (TValuta* v = valutaOf(l->GetItem(i)))
                v->SetValutaKode(kode);
    }
}

// Items get the security itself as owner, not the list they lie in. It must run again whenever a
// list or the currency has been replaced or copied.
void TVaerdiPapir::LinkChildren() {
    for (TBusinessObjList* l : {bevaegelser_.get(), aarligeOpl_.get(), modKurser_.get()}) {
        if (!l)
            continue;
        l->SetOwner(this);
        for (std::int32_t i = 0; i < l->Count(); ++i)
            l->GetItem(i)->SetOwner(this);
    }
    if (valuta_)
        valuta_->SetOwner(this);
}

// ---- Storage ----

void TVaerdiPapir::saveBase(TStrmDskObj& s) const {
    // The basis, the table fields and then the three lists make up the stream, and loadBase reads
    // them back in that order from version 680 on.
    TFrrBasis::Save(s);
    felt::SaveFields(*this, felt::Tabel(*this), s);
    // The file holds the lists in order.
    auto* self = const_cast<TVaerdiPapir*>(this);
    // Sorting changes no item, but it can move them, so an index taken before a save may point to
    // another item afterwards.
    self->SortBevaegelser();
    self->SortAarligOpl();
    self->SortModificeredeKurser();
    bevaegelser_->Save(s);
    aarligeOpl_->Save(s);
    modKurser_->Save(s);
}

void TVaerdiPapir::Save(TStrmDskObj& s) const {
    saveBase(s);
}

// Reads the shared part by version. Each band must read exactly what its layout holds, in order,
// or everything after it is misread. Owners are not set here; the caller does that with
// LinkChildren once its own children are read too.
void TVaerdiPapir::loadBase(TStrmDskObj& s) {
    TFrrBasis::Load(s);
    const int v = AnlaegFilVersion();
    // Modified prices are in the stream from version 680 on. Older versions get an empty list, so
    // the rest of the code need not test for a missing one.
    auto readLists = [&](bool withModKurser) {
        bevaegelser_ = s.ReadObj<TBusinessObjList>(9001);
        aarligeOpl_ = s.ReadObj<TBusinessObjList>(9001);
        if (withModKurser)
            modKurser_ = s.ReadObj<TBusinessObjList>(9001);
        else
            modKurser_ = MakeOwningList(this);
    };
    auto readValuta = [&] { valuta_ = s.ReadObj<TValuta>(16700); };
    // For layouts without a currency of their own. It must be called after readLists, as it takes
    // the code of the first movement in stored order; with no movements the new currency keeps its
    // starting code.
    auto currencyFromFirstMovement = [&] {
        newValuta();
        if (bevaegelser_->Count() > 0)
            if (TValuta* mv = valutaOf(bevaegelser_->GetItem(0)))
                valuta_->SetValutaKode(mv->GetValutaKode());
    };

    // Version numbers do not follow the layouts in order: 455 holds a currency, but 505 does not
    // and belongs with 360 to 399. A new condition must therefore be tested against every band,
    // not just the nearest.
    if (v >= 680) {
        felt::LoadFields(*this, felt::Tabel(*this), s, v);
        readLists(true);
    } else if (in(v, 460, 499) || in(v, 525, 679)) {
        Navn = readText(s);
        VaerdipapirType = s.ReadU8();
        Fondskode = readText(s);
        readValuta();
        BeregnAarlige = s.ReadBool();
        Undergruppe = s.ReadI32();
        readLists(false);
    } else if (in(v, 450, 459) || in(v, 510, 524)) {
        Navn = readText(s);
        VaerdipapirType = s.ReadU8();
        Fondskode = readText(s);
        readValuta();
        Undergruppe = s.ReadI32();
        readLists(false);
    } else if (in(v, 360, 399) || in(v, 410, 449) || in(v, 500, 509)) {
        Navn = readText(s);
        VaerdipapirType = s.ReadU8();
        Fondskode = readText(s);
        Undergruppe = s.ReadI32();
        readLists(false);
        currencyFromFirstMovement();
    } else if (v >= 200) { // 200 to 359, 400 to 409
        Navn = readText(s);
        VaerdipapirType = s.ReadU8();
        Fondskode = readText(s);
        readLists(false);
        Undergruppe = 0;
        currencyFromFirstMovement();
    } else {
        Navn = readText(s);
        VaerdipapirType = s.ReadU8();
        // Before version 200 the security was identified by a number. It stands ahead of the lists
        // in the stream and is turned into a code afterwards.
        const std::int32_t n = s.ReadI32();
        readLists(false);
        Fondskode = GammelIsinKode(n);
        ClearPersonFlags();
        Undergruppe = 0;
        currencyFromFirstMovement();
    }
    for (TBusinessObjList* l : {bevaegelser_.get(), aarligeOpl_.get(), modKurser_.get()}) {
        l->OwnsItems = 1;
        l->KeepItemOwner = 1;
    }
    // Sorted whatever order the stream had, as FindNegativBeholdningsDato and the first and last
    // year depend on it.
    SortBevaegelser();
    SortAarligOpl();
}

void TVaerdiPapir::Load(TStrmDskObj& s) {
    // Linking is kept out of loadBase so that a subclass can read its own children first and then
    // link them all together.
    loadBase(s);
    LinkChildren();
}

// ---- Copy, compare, validate ----

void TVaerdiPapir::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                          std::int32_t extra) {
    // The source must be a TVaerdiPapir, since the cast below is unchecked. With mode 0 only
    // values are copied and this security keeps its own lists and currency.
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& o = static_cast<const TVaerdiPapir&>(source);
    felt::AssignFields(*this, o, felt::Tabel(*this), mode, key, extra);
    PersonFlag = o.PersonFlag;
    if (mode != 0) {
        bevaegelser_->Assign(*o.bevaegelser_, 1, key, extra);
        aarligeOpl_->Assign(*o.aarligeOpl_, 1, key, extra);
        modKurser_->Assign(*o.modKurser_, 1, key, extra);
        valuta_->Assign(*o.valuta_, 1, key, extra);
    }
    // The copied items must have this security as owner, not the one they were copied from.
    LinkChildren();
    // Copied movements get the same mark as those that are added or loaded.
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Kopieret = true;
}

bool TVaerdiPapir::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                           std::int32_t extra) const {
    // The fields are compared before the lists, so a difference in a plain value is found without
    // walking the items. Mode 0 stops after the fields.
    if (!TFrrBasis::IsEqual(other, mode, key, extra))
        return false;
    // Another kind of object, or null, gives false without a call to NotEqual.
    const auto* o = dynamic_cast<const TVaerdiPapir*>(other);
    if (!o)
        return false;
    if (!felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    if (mode != 0) {
        if (!bevaegelser_->IsEqual(o->bevaegelser_.get(), mode, key, extra) ||
            !aarligeOpl_->IsEqual(o->aarligeOpl_.get(), mode, key, extra) ||
            !modKurser_->IsEqual(o->modKurser_.get(), mode, key, extra) ||
            !valuta_->IsEqual(o->valuta_.get(), mode, key, extra)) {
            NotEqual();
            return false;
        }
    }
    return true;
}

// Level 0 tests that the needed values are given, level 1 that they are valid. Without a fund the
// run stops at a failure and leaves its text in message; with a fund it goes on through the
// movements and reports through the fund.
bool TVaerdiPapir::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                            std::string& message, std::int32_t& errorField) const {
    if (!TFrrBasis::Validate(context, level, mode, key, message, errorField))
        return false;
    message.clear();
    const KontrolFund* fund = KontrolFundAf(context);
    KontrolTrin trin(fund, message, errorField);
    if (level == 0) {
        if (TrimBoth(Fondskode).empty() && (VaerdipapirType == 1 || VaerdipapirType == 2))
            trin.Fejl(Kontrol::IsinMangler, "ISIN-kode skal angives.", 12804);
        if (trin.Videre()) {
            // A FraDato of 0 means not given, and its year 0 passes both tests. A date in 2014
            // fails, one in 2015 passes, and a year after kProgramAar fails.
            const int fraAar = FraDato > 0 ? YearOfDate(FraDato) : 0;
            if ((FraDato > 0 && fraAar < 2015) || fraAar > kProgramAar)
                trin.Fejl(Kontrol::Pgf19Indkomstaar,
                          "§19-selskabets/-foreningens indkomstår skal vedrøre regnskabsåret " +
                              std::to_string(kProgramAar) + ".",
                          12803);
        }
    } else if (level == 1) {
        if (VaerdipapirType != 1 && VaerdipapirType != 2)
            trin.Fejl(Kontrol::PapirtypeUgyldig, "Ugyldig værdi for VærdipapirType", 13103);
        // The code is stored trimmed (a run that hears every check only reads it).
        if (fund == nullptr)
            const_cast<TVaerdiPapir*>(this)->Fondskode = TrimBoth(Fondskode);
        if (!IsValidIsin(TrimBoth(Fondskode)))
            trin.Erstat(Kontrol::IsinUgyldig,
                        "ISIN-koden skal udfyldes lovligt med bogstaver og tal, længden skal være 12 tegn.",
                        12804);
    }
    // A run that hears every check goes on to the movements, whatever the security's own checks gave; it
    // hears the checks of the movements alone.
    if (fund != nullptr) {
        // The result so far is saved first, and the movements get a text and field of their own,
        // so the security's message is not overwritten.
        const bool passed = message.empty();
        std::string text;
        std::int32_t field = -1;
        // The movements stand to the left of passed on purpose: with passed first, a failure of
        // the security would skip them.
        return (mode == 0 || validerBevaegelser(context, level, text, field)) && passed;
    }
    if (!message.empty())
        return false;
    if (mode != 0) {
        const bool prefix = CurrentModelContext().TestMode();
        for (TBusinessObjList* l : {bevaegelser_.get(), aarligeOpl_.get(), modKurser_.get()}) {
            // The setting belongs to the list and outlives this call, so the old value is put back
            // before the result is looked at, also when the check fails.
            const std::uint8_t old = l->PrefixMessages;
            l->PrefixMessages = prefix ? 1 : 0;
            // Movements take their own route because of the overview made there; the other two
            // lists check themselves. The movements come first, so their error is the one shown
            // when several lists have one.
            const bool ok = l == bevaegelser_.get()
                                ? validerBevaegelser(context, level, message, errorField)
                                : l->Validate(context, level, mode, key, message, errorField);
            l->PrefixMessages = old;
            if (!ok)
                return false;
        }
    }
    message.clear();
    return true;
}

bool TVaerdiPapir::GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                               std::int32_t key, std::vector<std::string>& warnings) const {
    TFrrBasis::GetWarnings(context, level, mode, key, warnings);
    // True means there are no warnings. Ones that were in the vector before the call count too.
    return warnings.empty();
}

// ---- Movements ----

TBevagelse* TVaerdiPapir::GetBevaegelse(std::int32_t index) const {
    // A negative index is refused as well as one beyond the count.
    if (index < 0 || index >= bevaegelser_->Count())
        throw EFRRException(indexError());
    return static_cast<TBevagelse*>(bevaegelser_->GetItem(index));
}

// The pointer is taken before ownership moves into the list. Sorting may place the movement
// anywhere, so the caller gets the pointer and not an index.
TBevagelse* TVaerdiPapir::AddBevaegelse(std::unique_ptr<TBevagelse> movement) {
    TBevagelse* m = movement.get();
    m->SetOwner(this);
    bevaegelser_->Add(std::move(movement));
    SortBevaegelser();
    m->Kopieret = true;
    return m;
}

// The movement is destroyed here, so the pointer must not be used afterwards.
void TVaerdiPapir::DeleteBevaegelse(TBevagelse* movement) {
    bevaegelser_->Remove(movement).reset();
}

// Selector 2 counts both persons; other values are turned into one person.
std::int32_t TVaerdiPapir::CountBevaegelser(std::int32_t selector) const {
    if (selector == 2)
        return bevaegelser_->Count();
    const TPersonNavn p = UsePersonToBool(selector) ? pPerson2 : pPerson1;
    return CountBevaegelserPerson(p);
}

std::int32_t TVaerdiPapir::CountBevaegelserPerson(TPersonNavn person) const {
    if (overblik_ != nullptr && person <= pPerson2)
        return overblik_->antal[person];
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        if (static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Person == person)
            ++n;
    return n;
}

bool TVaerdiPapir::HarBevaegelseFor(std::int32_t personValg) const {
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        if (static_cast<const TBevagelse*>(bevaegelser_->GetItem(i))->IsForPerson(personValg))
            return true;
    return false;
}

bool TVaerdiPapir::HarBevaegelserPerson(TPersonNavn person) const {
    if (overblik_ != nullptr && person <= pPerson2)
        return overblik_->antal[person] > 0;
    for (const TBusinessObj* item : *bevaegelser_)
        if (static_cast<const TBevagelse*>(item)->Person == person)
            return true;
    return false;
}

// Adds references, so the movements stay in the security's own list. The list passed in is not
// emptied first, and movements without a date are left out.
void TVaerdiPapir::FillBevaegelserIAar(TBusinessObjList* list) const {
    if (!list)
        throw EFRRException(std::string("Listen, der skal udfyldes, er ikke oprettet.  ") + kHotlineSaetning);
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Dato > 0 && YearOfDate(m->Dato) == kProgramAar)
            list->AddRef(m);
    }
}

void TVaerdiPapir::SortBevaegelser() {
    bevaegelser_->Sort(compareBevaegelser);
}
void TVaerdiPapir::SortAarligOpl() {
    aarligeOpl_->Sort(compareAarligOpl);
}
void TVaerdiPapir::SortModificeredeKurser() {
    modKurser_->Sort(compareModKurser);
}

// Compares the whole date value, so a time of day must match as well, unlike NomBeholdningPaaDato,
// which compares days.
std::int32_t TVaerdiPapir::CountBevaegelserPaaDato(TPersonNavn person, double dato) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person == person && m->Dato == dato)
            ++n;
    }
    return n;
}

TBevagelse* TVaerdiPapir::FindBevaegelsePaaDato(TPersonNavn person, double dato) const {
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person == person && m->Dato == dato)
            return m;
    }
    return nullptr;
}

// Counts from 0 among the person's own movements: with persons 1, 2, 1 in the list, n = 1 for
// pPerson1 gives the third one. It throws when the person has too few.
TBevagelse* TVaerdiPapir::GetBevaegelseForPerson(TPersonNavn person, std::int32_t n) const {
    std::int32_t k = 0;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person == person) {
            if (k == n)
                return m;
            ++k;
        }
    }
    throw EFRRException("Index out of bounds på bevægelser for " + PersonNavnToStr(person) + ". " +
                        kHotlineSaetning);
}

// A negative nominal amount is what makes a movement a sale.
bool TVaerdiPapir::HasSalg(TPersonNavn person) const {
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person == person && m->GetNomBelob() < 0)
            return true;
    }
    return false;
}

double TVaerdiPapir::SumNomBelob(TPersonNavn person) const {
    double s = 0;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person == person)
            s += m->GetNomBelob();
    }
    return s;
}

double TVaerdiPapir::NomBeholdningPaaDato(TPersonNavn person, double dato) const {
    // A movement may carry a time of day: its day counts.
    const double dag = std::floor(dato);
    double s = 0;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person == person && std::floor(m->Dato) <= dag)
            s += m->GetNomBelob();
    }
    return s;
}

const TBevagelse* TVaerdiPapir::GetFoersteBevaegelse(TPersonNavn person) const {
    if (VaerdipapirType != 1 && VaerdipapirType != 2)
        return nullptr;
    if (overblik_ != nullptr && person <= pPerson2)
        return overblik_->foerste[person];
    const TBevagelse* best = nullptr;
    // Searches the whole list without relying on its order. Of several on the earliest date the
    // first in the list wins, and a movement without a date comes before dated ones.
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person == person && (!best || m->Dato < best->Dato))
            best = m;
    }
    return best;
}

double TVaerdiPapir::GetFoersteBevaegelsesDato(TPersonNavn person) const {
    const TBevagelse* m = GetFoersteBevaegelse(person);
    return m ? m->Dato : kIngenFoersteDato;
}

const TBevagelse* TVaerdiPapir::GetSidsteBevaegelse(TPersonNavn person) const {
    if (!HarSidsteBevaegelse())
        return nullptr;
    const TBevagelse* sidste = nullptr;
    for (const TBusinessObj* item : *bevaegelser_) {
        const auto* m = static_cast<const TBevagelse*>(item);
        if (m->Person == person)
            sidste = senereBevaegelse(sidste, *m);
    }
    return sidste;
}

double TVaerdiPapir::GetSidsteBevaegelsesDato(TPersonNavn person) const {
    const TBevagelse* m = GetSidsteBevaegelse(person);
    return m ? m->Dato : kIngenSidsteDato;
}

// Takes the first item for both persons together, so it needs the list sorted. Without movements
// the program year stands in.
std::int32_t TVaerdiPapir::GetFoersteBevaegelsesAar() const {
    if (bevaegelser_->Count() == 0)
        return kProgramAar;
    return YearOfDate(static_cast<TBevagelse*>(bevaegelser_->GetItem(0))->Dato);
}

std::int32_t TVaerdiPapir::GetSidsteBevaegelsesAar() const {
    if (bevaegelser_->Count() == 0)
        return kProgramAar;
    return YearOfDate(static_cast<TBevagelse*>(bevaegelser_->GetItem(bevaegelser_->Count() - 1))->Dato);
}

// The person is written only when the result is true.
bool TVaerdiPapir::HasBevaegelseUdenDato(TPersonNavn& person) const {
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Dato == 0) {
            person = m->Person;
            return true;
        }
    }
    return false;
}

// ---- Yearly records ----

TAarligOpl* TVaerdiPapir::GetAarligOpl(std::int32_t index) const {
    // Gives null for an index out of range, where GetBevaegelse throws.
    if (index < 0 || index >= aarligeOpl_->Count())
        return nullptr;
    return static_cast<TAarligOpl*>(aarligeOpl_->GetItem(index));
}

// Does not sort, so the record lies last until SortAarligOpl is called or the security is saved.
// Callers that go by position rely on this.
TAarligOpl* TVaerdiPapir::AddAarligOpl(std::unique_ptr<TAarligOpl> record) {
    TAarligOpl* r = record.get();
    r->SetOwner(this);
    aarligeOpl_->Add(std::move(record));
    return r;
}

void TVaerdiPapir::DeleteAarligOpl(TAarligOpl* record) {
    aarligeOpl_->Remove(record).reset();
}

std::int32_t TVaerdiPapir::CountAarligOpl() const {
    return aarligeOpl_->Count();
}

std::int32_t TVaerdiPapir::IndexOfAarligOpl(std::int32_t aar, TPersonNavn person) const {
    // Records without a year are never matched, even if one is stored with year 0.
    if (aar <= 0)
        return -1;
    for (std::int32_t i = 0; i < aarligeOpl_->Count(); ++i) {
        auto* r = static_cast<TAarligOpl*>(aarligeOpl_->GetItem(i));
        if (r->Aar == aar && r->Person == person)
            return i;
    }
    return -1;
}

void TVaerdiPapir::ClearAarligOpl() {
    aarligeOpl_->ClearItems(true);
}

std::int32_t TVaerdiPapir::CountAarligOplPerson(TPersonNavn person) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < aarligeOpl_->Count(); ++i)
        if (static_cast<TAarligOpl*>(aarligeOpl_->GetItem(i))->Person == person)
            ++n;
    return n;
}

// Reads the first record, so the list must be sorted; 0 means there are none.
std::int32_t TVaerdiPapir::GetFoersteAarligOplAar() const {
    return aarligeOpl_->Count() == 0 ? 0 : static_cast<TAarligOpl*>(aarligeOpl_->GetItem(0))->Aar;
}

// ---- Modified prices (the list; the upkeep is with the other upkeep) ----

std::int32_t TVaerdiPapir::CountModificeredeKurser() const {
    return modKurser_->Count();
}

TModificeretLagerprincipKurser* TVaerdiPapir::GetModificeretKurs(std::int32_t index) const {
    if (index < 0 || index >= modKurser_->Count())
        throw EFRRException(indexError());
    return static_cast<TModificeretLagerprincipKurser*>(modKurser_->GetItem(index));
}

std::unique_ptr<TModificeretLagerprincipKurser> TVaerdiPapir::CreateModificeretKurs() {
    return MakeBusinessObj<TModificeretLagerprincipKurser>(this);
}

// The entry is appended as it comes; saveBase puts the list in date order.
TModificeretLagerprincipKurser*
TVaerdiPapir::AddModificeretKurs(std::unique_ptr<TModificeretLagerprincipKurser> entry) {
    auto* e = entry.get();
    e->SetOwner(this);
    modKurser_->Add(std::move(entry));
    return e;
}

void TVaerdiPapir::DeleteModificeretKurs(TModificeretLagerprincipKurser* entry) {
    modKurser_->Remove(entry).reset();
}

void TVaerdiPapir::ClearModificeredeKurser() {
    modKurser_->ClearItems(true);
}

// Removes the entries for a day and month in every year, so "3112" takes all that fall on 31
// December. It goes backwards because a deletion moves the later items down one place.
void TVaerdiPapir::DeleteModificeredeKurserPaaDagMaaned(const std::string& text) {
    for (std::int32_t i = modKurser_->Count() - 1; i >= 0; --i)
        if (ddmm(static_cast<TModificeretLagerprincipKurser*>(modKurser_->GetItem(i))->Dato) == text)
            modKurser_->Delete(i).reset();
}

bool TVaerdiPapir::HasModificeretKursPaaDato(double dato) const {
    for (std::int32_t i = 0; i < modKurser_->Count(); ++i)
        if (static_cast<TModificeretLagerprincipKurser*>(modKurser_->GetItem(i))->Dato == dato)
            return true;
    return false;
}

// ---- Checks ----

bool TVaerdiPapir::validerBevaegelser(const TObjBase* context, std::int32_t level, std::string& message,
                                      std::int32_t& errorField) const {
    // The security is each movement's own, and today's date the run's (read here when the check runs alone).
    const auto* koersel = dynamic_cast<const TKontrolKoersel*>(context);
    // Today's date is needed at level 0 only; other levels get 0.
    const BevaegelsesTjek tjek{this,
                               level != 0 ? 0.0
                               : koersel  ? koersel->Idag()
                                          : Today(),
                               KontrolFundAf(context)};
    const auto tjekAlle = [&] {
        message.clear();
        errorField = -1;
        if (tjek.fund != nullptr) {
            // Every movement is checked and heard, whatever another gave.
            bool passed = true;
            for (const TBusinessObj* b : *bevaegelser_) {
                std::string text;
                std::int32_t field = -1;
                // Tjek stands before passed so that it is called even after an earlier failure.
                // Its text and field are dropped here, as the findings are heard through the fund.
                passed = static_cast<const TBevagelse*>(b)->Tjek(tjek, level, text, field) && passed;
            }
            return passed;
        }
        return bevaegelser_->ValidateItems(
            [&](const TBusinessObj& b) {
                return static_cast<const TBevagelse&>(b).Tjek(tjek, level, message, errorField);
            },
            message);
    };
    // The overview serves level 1 alone. If one is already up, it is used again and left for its
    // maker to take down.
    if (level != 1 || overblik_ != nullptr)
        return tjekAlle();
    // Each movement's checks at this level look at all of the security's movements: found once here, a
    // validation of every movement is linear in their number instead of square.
    const auto moveAt = [this](std::size_t i) {
        return holdingMove(
            *static_cast<const TBevagelse*>(bevaegelser_->GetItem(static_cast<std::int32_t>(i))));
    };
    // Filled while overblik_ is still null, so the methods called here search the list. Set any
    // earlier, the pointer would make them read an overview that is not finished.
    const BevaegelsesOverblik overblik{
        HoldingIndex(static_cast<std::size_t>(bevaegelser_->Count()), moveAt),
        {GetFoersteBevaegelse(pPerson1), GetFoersteBevaegelse(pPerson2)},
        {CountBevaegelserPerson(pPerson1), CountBevaegelserPerson(pPerson2)},
        {FindNegativBeholdningsDato(pPerson1), FindNegativBeholdningsDato(pPerson2)}};
    overblik_ = &overblik;
    // The overview is a local object, so the pointer to it must be cleared on each way out, also
    // when a check throws. Being declared after the overview, the guard is destroyed before it.
    struct Reset {
        const BevaegelsesOverblik*& overblik;
        ~Reset() { overblik = nullptr; }
    } reset{overblik_};
    return tjekAlle();
}

bool TVaerdiPapir::CheckNegativBeholdning(std::uint8_t /*orgPerson*/, TPersonNavn person,
                                          TAktieType aktieType, double antal, double dato, double orgDato,
                                          double& negDato, std::int32_t& negPerson) const {
    HoldingCandidate c;
    c.person = person;
    // Holdings are told apart by share type only for type 1; other securities use 0.
    c.aktieType = VaerdipapirType == 1 ? aktieType : 0;
    c.antal = antal;
    c.dato = dato;
    c.orgDato = orgDato;
    int p = 0;
    // Walked where the movements stand; while every movement is validated, the overview answers the
    // covered ones.
    const auto moveAt = [this](std::size_t i) {
        return holdingMove(
            *static_cast<const TBevagelse*>(bevaegelser_->GetItem(static_cast<std::int32_t>(i))));
    };
    // The namespace is written out because the method hides the free function of the same name.
    // Without an overview null is passed and the movements are walked.
    const bool neg =
        kursvang::CheckNegativBeholdning(static_cast<std::size_t>(bevaegelser_->Count()), moveAt, c, p,
                                         negDato, overblik_ != nullptr ? &overblik_->beholdning : nullptr);
    negPerson = p;
    return neg;
}

// The base reports no negative holding; a kind that can have one overrides this, as TObligation
// does.
bool TVaerdiPapir::FindNegativBeholdningsDato(TPersonNavn, double&) const {
    return false;
}

// Turns the search into a single value, with 0 for no negative holding. During a level 1
// validation it comes from the overview.
double TVaerdiPapir::FindNegativBeholdningsDato(TPersonNavn person) const {
    if (overblik_ != nullptr && person <= pPerson2)
        return overblik_->negativDato[person];
    double dato = 0;
    return FindNegativBeholdningsDato(person, dato) ? dato : 0;
}

// ---- Texts, flags ----

std::string TVaerdiPapir::GetNavn() const {
    return TrimBoth(Navn);
}

std::string TVaerdiPapir::trimmetNavn(std::string navn) {
    return TrimBoth(navn);
}

// Spaces at the ends do not count, so " ABC" and "ABC " are the same name.
bool TVaerdiPapir::sammeNavn(const std::string& a, const std::string& b) {
    return TrimBoth(a) == TrimBoth(b);
}

void TVaerdiPapir::kopierNavn(TVaerdiPapir& papir, const std::string& navn) {
    papir.Navn = TrimBoth(navn);
}

// fundet is kept apart from the text, since a subgroup that exists may have an empty text.
std::string TVaerdiPapir::undergruppeTekst(const TVaerdiPapir& papir, bool& fundet) {
    fundet = false;
    const KundeView* k = papir.Kunde();
    const TUndergruppeObj* u = k != nullptr ? k->FindUndergruppe(papir.Undergruppe) : nullptr;
    if (u == nullptr) {
        return {};
    }
    fundet = true;
    return u->Tekst;
}

void TVaerdiPapir::xmlUndergruppeTekst(TXmlTransformer& xml, const TVaerdiPapir& papir) {
    bool fundet = false;
    const std::string tekst = undergruppeTekst(papir, fundet);
    // The element is left out altogether when the subgroup is not found.
    if (fundet) {
        xml.AddString("UndergruppeText", tekst);
    }
}

// The subgroup is looked up by its number: the list is sorted by name, so a
// position would name another subgroup.
void TVaerdiPapir::cellUndergruppe(TExcelSink& sink, const TVaerdiPapir& papir) {
    bool fundet = false;
    // A cell is written in every case, empty if need be, so that the columns after it stay in
    // place.
    sink.AddText(papir.Undergruppe != 0 ? undergruppeTekst(papir, fundet) : std::string());
}

bool TVaerdiPapir::IsDKK() const {
    return GetValutaKode() == "DKK";
}

bool TVaerdiPapir::GetPersonFlag(TPersonNavn person, int slot) const {
    // Only pPerson1 and slot 0 give the first place; other values give the second, so the index
    // stays within the table.
    return PersonFlag[person == pPerson1 ? 0 : 1][slot == 0 ? 0 : 1];
}

void TVaerdiPapir::SetPersonFlag(TPersonNavn person, int slot, bool value) {
    PersonFlag[person == pPerson1 ? 0 : 1][slot == 0 ? 0 : 1] = value;
}

void TVaerdiPapir::ClearPersonFlags() {
    PersonFlag = {};
}

// The principle counts as not given only when both it and the income year are 0 for that person.
bool TVaerdiPapir::ErPrincipUangivet(TPersonNavn person) const {
    return person == pPerson1 ? (BeregningsPrincipP1 == 0 && IndkomstAarP1 == 0)
                              : (BeregningsPrincipP2 == 0 && IndkomstAarP2 == 0);
}

const KundeView* TVaerdiPapir::Kunde() const {
    return FindKundeView(this);
}

// Use this where a calculation is required: it throws without a customer, whereas Kunde gives
// null.
Beregning& TVaerdiPapir::KundeBeregning() const {
    const KundeView* k = Kunde();
    if (!k)
        throw Exception("Beregningsmodulet er ikke startet.");
    return k->StartetBeregning();
}

// Without a customer or a choice of subgroups everything is included. Once a choice is made, a
// security without a subgroup is left out, one whose number is not found is included, and
// otherwise the subgroup's own mark decides.
bool TVaerdiPapir::IsUndergruppeValgt() const {
    const KundeView* k = Kunde();
    if (!k || !k->HasValgteUndergrupper())
        return true;
    if (Undergruppe < 1)
        return false;
    const TUndergruppeObj* u = k->FindUndergruppe(Undergruppe);
    if (!u)
        return true;
    return u->Udskriv;
}

// ---- Output ----

void TVaerdiPapir::WriteExcel(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
    // The shared columns come first and the subclass adds its own after them. Header and rows take
    // the same path, which keeps them in step.
    WriteExcelKolonner(header, sink);
}

void TVaerdiPapir::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml, mapper);
}

// Kept apart from WriteXml so that a subclass can put its own section around it and add fields
// after it.
void TVaerdiPapir::writeXmlBase(TXmlTransformer& xml, TXmlMapper* mapper) const {
    felt::WriteXmlFields(*this, xml, mapper);
    const KundeView* k = Kunde();
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->WriteXml(xml, mapper);
    for (std::int32_t i = 0; i < aarligeOpl_->Count(); ++i)
        static_cast<TAarligOpl*>(aarligeOpl_->GetItem(i))->WriteXml(xml, mapper);
    for (std::int32_t i = 0; i < modKurser_->Count(); ++i)
        static_cast<TModificeretLagerprincipKurser*>(modKurser_->GetItem(i))->WriteXml(xml);
    // The customer adds its part last, found by the security's code.
    if (k)
        k->WriteAnlaegXml(Fondskode, xml);
}

} // namespace kursvang
