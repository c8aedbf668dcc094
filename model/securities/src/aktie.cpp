/*
 * Implements the share security on top of TVaerdiPapir: its storage, copying, validation, holdings
 * and derived movements. Most answers come from walking the shared movement list, and several of
 * those walks rely on it standing in date order. Load reads the layouts of many file versions,
 * fills in what old files lack and may add splits through a prompt that is set once for the whole
 * program. The status changes drive CreateAutoSkiftBevaegelser, which OpdaterAfledteData runs
 * after the base class has updated its own data. The child lists must exist before most methods
 * run, so Init with bit 2 or Load comes first.
 */
#include "kursvang/model/aktie.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/kalkyle_readback.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_transformer.h"

#include <algorithm>
#include <cmath>

namespace kursvang {

namespace {

bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// The static inside the function is built on first use, so the prompt can be set without regard to
// the order in which files are initialised. It is shared by all shares; an empty function means
// that no prompt is installed.
std::function<AktieSplitSvar(const TAktie&, TPersonNavn, std::int32_t)>& splitPrompt() {
    static std::function<AktieSplitSvar(const TAktie&, TPersonNavn, std::int32_t)> prompt;
    return prompt;
}

// Both pointers are cast without a check, so this may only sort a list that holds nothing but
// TStatusSkifte. Two changes on the same date compare equal.
int compareStatusSkift(const TBusinessObj* a, const TBusinessObj* b) {
    const double x = static_cast<const TStatusSkifte*>(a)->Dato;
    const double y = static_cast<const TStatusSkifte*>(b)->Dato;
    return x < y ? -1 : (x > y ? 1 : 0);
}

} // namespace

void SetAktieSplitPrompt(std::function<AktieSplitSvar(const TAktie&, TPersonNavn, std::int32_t)> prompt) {
    splitPrompt() = std::move(prompt);
}

// The bits of initMode are independent: 1 resets the values, 2 creates the child objects, and 3
// does both. With bit 2 missing, the children are left as they were, possibly null.
void TAktie::Init(TBusinessObj* owner, std::uint8_t initMode) {
    TVaerdiPapir::Init(owner, initMode);
    if (initMode & 1) {
        VaerdipapirType = 1;
        felt::ResetFields(*this, felt::Tabel(*this));
        AktieType180593Old = 0;
        BandlagtKurs = 0;
    }
    if (initMode & 2) {
        ClassText = "Aktie ";
        oSkat_ = MakeBusinessObj<TOSkatObj>(this);
        statusSkift_ = MakeOwningList(this);
        nySalgPersoner_ = MakeOwningList(this);
        nySalgPersoner_->Add(CreateNySalgPerson());
        nySalgPersoner_->Add(CreateNySalgPerson());
        linkOwn();
    }
}

// Gives the lists and their items this security as owner, so an item's owner is the share and not
// the list it stands in. Null children are skipped because linking can run before they have been
// created.
void TAktie::linkOwn() {
    for (TBusinessObjList* l : {statusSkift_.get(), nySalgPersoner_.get()}) {
        if (!l)
            continue;
        l->SetOwner(this);
        for (std::int32_t i = 0; i < l->Count(); ++i)
            l->GetItem(i)->SetOwner(this);
    }
    if (oSkat_)
        oSkat_->SetOwner(this);
}

void TAktie::LinkChildren() {
    TVaerdiPapir::LinkChildren();
    linkOwn();
}

// ---- Storage ----

void TAktie::Save(TStrmDskObj& s) const {
    // The order here is the file format: base, field table, oSkat_, then the status changes. Load
    // reads them in the same order from version 705 on, so the two must change together. The sales
    // lines are not written; Load creates them afresh.
    saveBase(s);
    felt::SaveFields(*this, felt::Tabel(*this), s);
    oSkat_->Save(s);
    // Saving sorts the live list, although the method is const: a status change's index may differ
    // after a save.
    const_cast<TAktie*>(this)->statusSkift_->Sort(compareStatusSkift);
    statusSkift_->Save(s);
}

void TAktie::Load(TStrmDskObj& s) {
    loadBase(s);
    const int v = AnlaegFilVersion();
    // Only files before version 200 store one person for the whole security; harGammelPerson tells
    // the step further down to copy that person to the movements and yearly records.
    TPersonNavn gammelPerson = pPerson1;
    bool harGammelPerson = false;
    auto items1to3 = [&] {
        HovedAktionar = static_cast<TAktionarStat>(s.ReadU8());
        // The order of the pointers in this list and the next is the order of the values in the
        // file. Moving one would shift every value read after it.
        for (double* d : {&OvergangDato, &OvergangKurs, &Kurs190593, &Kurs060495, &Kurs160692, &Kurs271185,
                          &Kurs180287, &Kurs010186, &KUrs010162})
            *d = s.ReadDouble();
        for (bool* b : {&HovedAkt010781, &HovedEftAkt010781, &HovedAkt010787, &HovedAktSalg93,
                        &HovedAkt180593, &HovedAkt190593, &HovedAkt8387, &HovedAkt8893})
            *b = s.ReadBool();
    };
    auto item4rest = [&] {
        AktieKap = s.ReadDouble();
        MedarbAkt = s.ReadBool();
        BandlagtAkt = s.ReadBool();
    };
    auto item5 = [&] {
        OmdSFVSO = s.ReadBool();
        OprIndfrFord = s.ReadBool();
        Overkurs = s.ReadBool();
        DodsBo = s.ReadBool();
        OvGraense = s.ReadI32();
        Udbytte = s.ReadDouble();
        UdbytteSkat = s.ReadDouble();
    };
    auto items1to5 = [&] {
        items1to3();
        AktieType180593 = static_cast<TAktieType>(s.ReadU8());
        item4rest();
        item5();
    };
    auto noteretByte = [&] { Noteret = s.ReadU8() == 1; };
    auto readOSkat = [&] { oSkat_ = s.ReadObj<TOSkatObj>(16400); };
    auto readStatusSkift = [&] {
        statusSkift_ = s.ReadObj<TBusinessObjList>(9001);
        // This list comes from the file and not from MakeOwningList, so its ownership flags are
        // set here.
        statusSkift_->OwnsItems = 1;
        statusSkift_->KeepItemOwner = 1;
    };

    // Each branch must consume exactly the bytes its versions wrote, since nothing in the older
    // layouts marks where a field begins. From 705 the field table does the reading and is given
    // the version; below that the order is spelled out by hand.
    if (v >= 705) {
        felt::LoadFields(*this, felt::Tabel(*this), s, v);
        readOSkat();
        readStatusSkift();
    } else if (v >= 700) {
        // Version 704 has no listing byte at this place, while 700 to 703 do. Reading it for 704
        // would put all later fields one byte off.
        if (v <= 703)
            noteretByte();
        items1to5();
        InvBevis = s.ReadBool();
        DanskDepot = s.ReadBool();
        SelskabAktieType = static_cast<TSelskabAktieType>(s.ReadU8());
        NaeringP1 = s.ReadU8() != 0;
        NaeringP2 = s.ReadU8() != 0;
        Pgf19Aktie = s.ReadBool();
        readOSkat();
        readStatusSkift();
    } else if (v >= 660) {
        noteretByte();
        items1to5();
        InvBevis = s.ReadBool();
        DanskDepot = s.ReadBool();
        readOSkat();
    } else if (v >= 350) {
        noteretByte();
        items1to3();
        AktieType180593Old = s.ReadU8();
        item4rest();
        item5();
        InvBevis = s.ReadBool();
        DanskDepot = s.ReadBool();
        readOSkat();
        // Translates the share type codes of versions 350 to 659. Codes 0 to 2 keep their value, 5
        // and 8 to 11 map to named types, and any other code, such as 3, becomes aktAktie. The
        // code as read stays in AktieType180593Old.
        switch (AktieType180593Old) {
        case 0:
        case 1:
        case 2:
            AktieType180593 = static_cast<TAktieType>(AktieType180593Old);
            break;
        case 5:
            AktieType180593 = aktNaering;
            break;
        case 8:
            AktieType180593 = aktFondsTilkoebt;
            break;
        case 9:
            AktieType180593 = aktTegnTilkoebt;
            break;
        case 10:
            AktieType180593 = aktFondUdn;
            break;
        case 11:
            AktieType180593 = aktTegnUdn;
            break;
        default:
            AktieType180593 = aktAktie;
            break;
        }
    } else if (v >= 200) {
        noteretByte();
        items1to5();
        InvBevis = s.ReadBool();
        readOSkat();
    } else {
        gammelPerson = s.ReadU8() != 0 ? pPerson2 : pPerson1;
        harGammelPerson = true;
        noteretByte();
        items1to5();
        salgsRecOld_ = s.ReadNextID(15800);
        InvBevis = s.ReadBool();
        readOSkat();
    }
    // The sales lines are not in any file version, so two new ones are made on every load,
    // replacing those that Init may have made.
    nySalgPersoner_ = MakeOwningList(this);
    nySalgPersoner_->Add(CreateNySalgPerson());
    nySalgPersoner_->Add(CreateNySalgPerson());
    // Files before version 700 carry no status changes. They get an empty list, so later code can
    // use it without a null test.
    if (!statusSkift_)
        statusSkift_ = MakeOwningList(this);
    if (harGammelPerson) {
        for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
            static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Person = gammelPerson;
        for (std::int32_t i = 0; i < aarligeOpl_->Count(); ++i)
            static_cast<TAarligOpl*>(aarligeOpl_->GetItem(i))->Person = gammelPerson;
    }
    // The children read or created above need their owner before the split step, which hands this
    // object to the prompt and may add movements to it.
    LinkChildren();

    // Looks for splits missing from files of versions 200 to 299: a person's denomination that
    // changes from one movement to the next without a movement accounting for it. The stored
    // IgnoreAktieSplit setting turns the search off.
    if (in(v, 200, 299) && !ReadAppBool(0, "DefaultSetting", "IgnoreAktieSplit", false)) {
        for (TPersonNavn p : {pPerson1, pPerson2}) {
            if (CountBevaegelserPerson(p) == 0)
                continue;
            double stykStr = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(0))->StykStr;
            std::int32_t nr = 0;
            for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
                auto* m = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(i));
                if (m->Person != p)
                    continue;
                // A person's first movement has nothing before it to differ from. For the second,
                // nr becomes 2, so nr - 1 is 1: its zero-based place among the person's movements,
                // which is the index TilfoejManglendeAktiesplit expects.
                if (nr++ == 0)
                    continue;
                if (m->StykStr == stykStr)
                    continue;
                // An allotment with neither number nor costs already accounts for the new
                // denomination, so it is taken over without a question.
                if (m->AktieType == aktFondsAktieTildelt && m->Antal == 0 && m->TransOmk == 0) {
                    stykStr = m->StykStr;
                    continue;
                }
                // The split question goes through the program's prompt; without one (tests, the quiet
                // converter) it is logged and the load goes on as after OK.
                AktieSplitSvar svar;
                if (splitPrompt())
                    svar = splitPrompt()(*this, p, nr - 1);
                else
                    CurrentUserInterface().Log("Aktiesplit ikke afklaret: " + Fondskode);
                // An answer without a split adds nothing. Either way the new denomination becomes
                // the one to compare with, so the same change is not asked about again at the next
                // movement.
                if (svar.Split)
                    TilfoejManglendeAktiesplit(p, nr - 1, *svar.Split);
                stykStr = m->StykStr;
                if (svar.IgnorerAlle) {
                    WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "IgnoreAktieSplit", true);
                    break;
                }
            }
        }
    }
    // Before version 700 the trading status was a share type on the movement; now it is a flag per
    // person. One such movement is enough to set its person's flag, and the movement becomes an
    // ordinary share.
    if (v < 700) {
        for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
            auto* m = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(i));
            if (m->AktieType == aktNaering) {
                m->AktieType = aktAktie;
                (m->Person == pPerson1 ? NaeringP1 : NaeringP2) = true;
            }
        }
        if (BeregningsPrincipP1 == 2 || BeregningsPrincipP2 == 2)
            Pgf19Aktie = true;
    }
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Kopieret = true;
    // Links once more, since the split step may have added movements after the first linking.
    LinkChildren();
}

// ---- Copy, compare, validate ----

void TAktie::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    // The source must be a TAktie, as the cast below is unchecked. Mode 0 copies the values only;
    // any other mode also copies the status changes, sales lines and oSkat_, so both objects need
    // their children then. Linking at the end makes the copied items belong to this share.
    TVaerdiPapir::Assign(source, mode, key, extra);
    const auto& o = static_cast<const TAktie&>(source);
    felt::AssignFields(*this, o, felt::Tabel(*this), mode, key, extra);
    BandlagtKurs = o.BandlagtKurs;
    KursSalg = o.KursSalg;
    Avance = o.Avance;
    SimDato = o.SimDato;
    KursInterval = o.KursInterval;
    NominelInterval = o.NominelInterval;
    if (mode != 0) {
        statusSkift_->Assign(*o.statusSkift_, 1, key, extra);
        nySalgPersoner_->Assign(*o.nySalgPersoner_, 1, key, extra);
        oSkat_->Assign(*o.oSkat_, 1, key, extra);
    }
    LinkChildren();
}

bool TAktie::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                     std::int32_t extra) const {
    if (!TVaerdiPapir::IsEqual(other, mode, key, extra))
        return false;
    const auto* o = dynamic_cast<const TAktie*>(other);
    if (!o)
        return false;
    if (!felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    // With kUdenBeregnedeTal set in extra, the sales lines are left out of the comparison, so two
    // shares that differ only there count as equal.
    const bool salgsLinier = (extra & kUdenBeregnedeTal) == 0;
    if (mode != 0 &&
        ((salgsLinier && !nySalgPersoner_->IsEqual(o->nySalgPersoner_.get(), mode, key, extra)) ||
         !statusSkift_->IsEqual(o->statusSkift_.get(), mode, key, extra))) {
        NotEqual();
        return false;
    }
    return true;
}

bool TAktie::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                      std::string& message, std::int32_t& errorField) const {
    // With a KontrolFund the checks go on after a failure; without one the first failure ends the
    // validation. The result with a fund is decided by whether message is empty, and the status
    // changes are then not validated here.
    const KontrolFund* fund = KontrolFundAf(context);
    // A run that hears every check goes on after a failure of the security's and its movements' checks.
    if (!TVaerdiPapir::Validate(context, level, mode, key, message, errorField) && fund == nullptr)
        return false;
    KontrolTrin trin(fund, message, errorField);
    // Tests the total per person over all movements, not the course over time: a purchase of 10
    // after a sale of 10 passes here. FindNegativBeholdningsDato is the one that follows the
    // running sum.
    if (level == 1) {
        for (TPersonNavn p : {pPerson1, pPerson2})
            if (SumAntalKorr(p) < 0)
                trin.Erstat(Kontrol::NegativSum,
                            "Bevægelserne for aktier " + TrimBoth(Fondskode) + " (" + PersonNavnToStr(p) +
                                ") giver tilsammen et negativt antal og skal derfor rettes.",
                            errorField);
    }
    if (fund != nullptr)
        return message.empty();
    if (message.empty() && mode != 0) {
        // The prefix setting is changed only for this call and put back before the result is
        // looked at, so a failed check leaves the list as it was.
        const std::uint8_t old = statusSkift_->PrefixMessages;
        statusSkift_->PrefixMessages = CurrentModelContext().TestMode() ? 1 : 0;
        const bool ok = statusSkift_->Validate(context, level, mode, key, message, errorField);
        statusSkift_->PrefixMessages = old;
        if (!ok)
            return false;
    }
    if (!message.empty())
        return false;
    message.clear();
    return true;
}

// Matches values to movements by position and stores them as corrected numbers, so the list must
// not be reordered between the calculation and this call. Surplus values are ignored; movements
// without a value keep theirs.
void TAktie::AnvendNyeStykvaerdier(const std::vector<double>& vaerdier) {
    for (std::size_t j = 0; j < vaerdier.size() && static_cast<std::int32_t>(j) < CountBevaegelser(2); ++j)
        GetBevaegelse(static_cast<std::int32_t>(j))->SetAntalKorr(vaerdier[j]);
}

void TAktie::AnvendAarligOpl(const std::vector<TDekAarligOplAktieRec>& recs) {
    // An empty result leaves the existing yearly records alone instead of deleting them all.
    if (recs.empty())
        return;
    for (std::size_t j = 0; j < recs.size(); ++j) {
        if (TAarligOplAktie* eks = GetAarligOpl(static_cast<std::int32_t>(j))) {
            convert::ReadAarligOplAktieRec(recs[j], *eks);
        } else {
            auto ny = CreateAarligOpl();
            convert::ReadAarligOplAktieRec(recs[j], static_cast<TAarligOplAktie&>(*ny));
            AddAarligOpl(std::move(ny));
        }
    }
    // Removes surplus records from the end, so the places of the others hold. With 3 results and 5
    // records, index 4 goes first and then index 3.
    while (CountAarligOpl() > static_cast<std::int32_t>(recs.size()))
        DeleteAarligOpl(TVaerdiPapir::GetAarligOpl(CountAarligOpl() - 1));
}

// ---- Typed lists ----

TBevagelseAktie* TAktie::GetBevaegelse(std::int32_t index) const {
    // The unchecked cast relies on the list holding only TBevagelseAktie, the type
    // CreateBevaegelse makes. A null from the base class stays null.
    return static_cast<TBevagelseAktie*>(TVaerdiPapir::GetBevaegelse(index));
}

TAarligOplAktie* TAktie::GetAarligOpl(std::int32_t index) const {
    return static_cast<TAarligOplAktie*>(TVaerdiPapir::GetAarligOpl(index));
}

std::unique_ptr<TBevagelse> TAktie::CreateBevaegelse() {
    return MakeBusinessObj<TBevagelseAktie>(this);
}

std::unique_ptr<TAarligOpl> TAktie::CreateAarligOpl() {
    return MakeBusinessObj<TAarligOplAktie>(this);
}

void TAktie::FillBevaegelserIAar(TBusinessObjList* list) const {
    TVaerdiPapir::FillBevaegelserIAar(list);
}

// ---- Questions ----

double TAktie::SumNomBelobPersonValgt() const {
    // The selection counts from 0, so 1 means the second person. Without a customer the first
    // person is used.
    const KundeView* k = Kunde();
    return SumNomBelob(k && k->GetPersonValgt() == 1 ? pPerson2 : pPerson1);
}

double TAktie::SumAntal(TPersonNavn person) const {
    return Beholdning(person).Antal;
}

double TAktie::SumAntalKorr(TPersonNavn person) const {
    return Beholdning(person).AntalKorr;
}

// Collects both sums and the latest movement in one pass; SumAntal and SumAntalKorr each run this
// whole pass for a single figure. Sidste points into the movement list and is valid only while
// that movement exists.
TAktie::TBeholdning TAktie::Beholdning(TPersonNavn person) const {
    TBeholdning b;
    for (const TBusinessObj* item : *bevaegelser_) {
        auto* m = static_cast<const TBevagelseAktie*>(item);
        if (m->Person != person)
            continue;
        b.Antal += m->Antal;
        b.AntalKorr += m->AntalKorr;
        b.Sidste = senereBevaegelse(b.Sidste, *m);
    }
    if (!HarSidsteBevaegelse())
        b.Sidste = nullptr;
    return b;
}

// Gives the denomination of the person's last movement dated on or before dato, or def when there
// is none. With movements on day 10 at 100 and day 20 at 50, day 15 gives 100, day 20 gives 50 and
// day 5 gives def. Stopping at the first later date requires the list to be in date order.
double TAktie::GetStykStr(TPersonNavn person, double def, double dato) const {
    double r = def;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(i));
        if (m->Dato > dato)
            break;
        if (m->Person == person)
            r = m->StykStr;
    }
    return r;
}

// Carries the first movement's denomination forward until a split brings a new one. With 100, 100,
// a split to 20 and then 100, the last becomes 20. The persons are not kept apart: a split of
// either applies to all movements after it in the list.
void TAktie::PropagateStykStr() {
    if (bevaegelser_->Count() == 0)
        return;
    double s = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(0))->StykStr;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(i));
        if (m->PostType == ptAktiesplit)
            s = m->StykStr;
        else if (m->StykStr != s)
            m->StykStr = s;
    }
}

namespace {
// A year without a record for the person counts as 0, so callers cannot tell it from a recorded
// zero.
template <class F>
double udbytte(const TAktie& a, std::int32_t aar, TPersonNavn person, F field) {
    const std::int32_t i = a.IndexOfAarligOpl(aar, person);
    return i < 0 ? 0.0 : field(*a.GetAarligOpl(i));
}
} // namespace

double TAktie::GetUdbytteUdlodningAI(std::int32_t aar, TPersonNavn p) const {
    return udbytte(*this, aar, p, [](const TAarligOpl& r) { return r.UdbytteUdlodningAI; });
}
double TAktie::GetUdbytteUdlodningKI(std::int32_t aar, TPersonNavn p) const {
    return udbytte(*this, aar, p, [](const TAarligOpl& r) { return r.UdbytteUdlodningKI; });
}
double TAktie::GetUdbytteUdlodningEjSkat(std::int32_t aar, TPersonNavn p) const {
    return udbytte(*this, aar, p, [](const TAarligOpl& r) { return r.UdbytteUdlodningEjSkat; });
}
double TAktie::GetUdbytteUdlodningSkat(std::int32_t aar, TPersonNavn p) const {
    return udbytte(*this, aar, p, [](const TAarligOpl& r) { return r.UdbytteUdlodningSkat; });
}

// Compares with the first movement in the list, whichever person it belongs to. The same date is
// not later, and a split or an empty list gives false.
bool TAktie::IsDatoEfterFoersteBevaegelse(TPostType postType, double dato) const {
    return bevaegelser_->Count() > 0 && static_cast<TBevagelse*>(bevaegelser_->GetItem(0))->Dato < dato &&
           postType != ptAktiesplit;
}

// The test is a range over the enum, so it depends on the order of the TAktieType values: a type
// placed between aktAktie and aktTegnTilkoebt is accepted as a first movement. A person without
// movements gives false.
bool TAktie::HarForkertFoersteAktieType(TPersonNavn person) const {
    const auto* m = static_cast<const TBevagelseAktie*>(GetFoersteBevaegelse(person));
    return m && (m->AktieType < aktAktie || m->AktieType > aktTegnTilkoebt);
}

bool TAktie::HasAntalKorrektion() const {
    for (const TBusinessObj* item : *bevaegelser_)
        if (static_cast<const TBevagelseAktie*>(item)->ErAntalKorrigeret())
            return true;
    return false;
}

// Follows one running sum of corrected numbers for all share types together, unlike the separate
// pools of CheckNegativBeholdning. Rounding to two decimals keeps a remainder such as -0.001 from
// counting as a shortfall. dato is written only when the answer is true.
bool TAktie::FindNegativBeholdningsDato(TPersonNavn person, double& dato) const {
    double sum = 0;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(i));
        if (m->Person != person)
            continue;
        sum += m->AntalKorr;
        if (RoundDec(2, sum) < 0) {
            dato = m->Dato;
            return true;
        }
    }
    return false;
}

void TAktie::SletAarligOplUdenBevaegelser() {
    TVaerdiPapir::SletAarligOplUdenBevaegelser();
    if (KundeView* k = FindKundeView(static_cast<TBusinessObj*>(this)))
        k->DropGranseDatoerFoerFoersteBevaegelse();
}

void TAktie::Aarsrulning(const AabenKundeFil& fil) {
    for (std::int32_t i = 0; i < statusSkift_->Count(); ++i)
        static_cast<TStatusSkifte*>(statusSkift_->GetItem(i))->Aarsrulning(fil);
    TVaerdiPapir::Aarsrulning(fil);
}

// Moves each person with movements to the principle that the share's status calls for and raises
// the change flag only when the value really changes. For a non-company without Pgf19Aktie,
// principle 2 becomes 0 and the flag is set; a second call alters nothing. The flag is not cleared
// here. A missing customer is treated as a non-company.
void TAktie::BeregnPrincipSkift() {
    const KundeView* k = Kunde();
    const bool selskab = k && k->GetBeskatning() == bSelskab;
    for (TPersonNavn p : {pPerson1, pPerson2}) {
        if (CountBevaegelserPerson(p) == 0)
            continue;
        std::uint8_t& princip = principRef(p);
        bool& skift = principSkiftRef(p);
        if (selskab) {
            // For a company only the step to 1 is made; when none of these conditions holds, the
            // principle is left as it is.
            if ((Noteret || InvBevis || Pgf19Aktie || naering(p)) && princip != 1) {
                princip = 1;
                skift = true;
            }
        } else if (Pgf19Aktie && princip != 1) {
            princip = 1;
            skift = true;
        } else if (!Pgf19Aktie && princip != 0) {
            princip = 0;
            skift = true;
        }
    }
}

// ---- Sales lines and status changes ----

std::int32_t TAktie::CountNySalgPerson() const {
    return nySalgPersoner_->Count();
}

TNySalgPerson* TAktie::GetNySalgPerson(std::int32_t index) const {
    if (index < 0 || index >= nySalgPersoner_->Count())
        return nullptr;
    return static_cast<TNySalgPerson*>(nySalgPersoner_->GetItem(index));
}

std::unique_ptr<TNySalgPerson> TAktie::CreateNySalgPerson() {
    return MakeBusinessObj<TNySalgPerson>(this);
}

std::int32_t TAktie::CountStatusSkift() const {
    return statusSkift_->Count();
}

std::int32_t TAktie::CountStatusSkiftType(std::int32_t type) const {
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < statusSkift_->Count(); ++i)
        if (static_cast<TStatusSkifte*>(statusSkift_->GetItem(i))->SkiftType == type)
            ++n;
    return n;
}

TStatusSkifte* TAktie::GetStatusSkift(std::int32_t index) const {
    if (index < 0 || index >= statusSkift_->Count())
        return nullptr;
    return static_cast<TStatusSkifte*>(statusSkift_->GetItem(index));
}

std::unique_ptr<TStatusSkifte> TAktie::CreateStatusSkift() {
    return MakeBusinessObj<TStatusSkifte>(this);
}

// The list takes over the entry; the returned pointer stays valid until the entry is deleted. The
// entry is not sorted in here: NormaliserStatusSkift and Save order the list by date.
TStatusSkifte* TAktie::AddStatusSkift(std::unique_ptr<TStatusSkifte> entry) {
    auto* e = entry.get();
    e->SetOwner(this);
    statusSkift_->Add(std::move(entry));
    return e;
}

// Remove hands the ownership back and reset destroys the object. The caller's pointer is set to
// null, but other copies of it dangle.
void TAktie::DeleteStatusSkift(TStatusSkifte*& entry) {
    statusSkift_->Remove(entry).reset();
    entry = nullptr;
}

// Makes the types alternate 0 and 1 in date order. The earliest change decides the start: type 1
// with three changes gives 1, 0, 1, whatever the later two said. If its type is negative,
// satPortefoelje starts with 0 and other types with 1. For satEgenAktie the list is neither sorted
// nor altered.
void TAktie::NormaliserStatusSkift() {
    if (SelskabAktieType == satEgenAktie)
        return;
    statusSkift_->Sort(compareStatusSkift);
    std::int32_t b = SelskabAktieType != satPortefoelje ? 1 : 0;
    if (statusSkift_->Count() > 0) {
        const std::int32_t first = static_cast<TStatusSkifte*>(statusSkift_->GetItem(0))->SkiftType;
        if (first >= 0)
            b = first;
    }
    for (std::int32_t i = 0; i < statusSkift_->Count(); ++i)
        static_cast<TStatusSkifte*>(statusSkift_->GetItem(i))->SkiftType = (i % 2 == 0) ? b : 1 - b;
}

void TAktie::CreateAutoSkiftBevaegelser() {
    // Earlier automatic movements go first, so repeated calls do not pile them up. This happens
    // before the tests below, so they also disappear when the customer is no longer a company.
    // Going backwards keeps the remaining indexes right while deleting.
    for (std::int32_t i = bevaegelser_->Count() - 1; i >= 0; --i)
        if (static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(i))->AutoSkift)
            bevaegelser_->Delete(i).reset();
    const KundeView* k = Kunde();
    if (!k || k->GetBeskatning() != bSelskab || CountStatusSkiftType(0) == 0)
        return;
    NormaliserStatusSkift();
    struct TData {
        double kurs, valKurs, dato;
    };
    std::vector<TData> data;
    for (std::int32_t i = 0; i < statusSkift_->Count(); ++i) {
        auto* e = static_cast<TStatusSkifte*>(statusSkift_->GetItem(i));
        if (e->SkiftType == 0)
            data.push_back({e->Kurs, e->ValKurs, e->Dato});
    }
    for (const TData& d : data) {
        double h = 0, u = 100;
        for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
            auto* m = static_cast<TBevagelseAktie*>(bevaegelser_->GetItem(i));
            // Movements dated exactly at the change are not part of the holding. Pairs made for
            // earlier changes are counted too, but their sale and purchase cancel out, so the
            // holding stays right.
            if (m->Person == pPerson1 && m->Dato < d.dato) {
                h += m->Antal;
                u = m->StykStr;
            }
        }
        if (h <= 0)
            continue;
        // Sells the whole holding at the change and buys it back at the same price. A holding of
        // 50 at denomination 100 gives a sale of -50 with nominal -5000 and a purchase of 50 with
        // 5000. The purchase is dated 0.001 later, which keeps it after the sale in date order.
        for (int salg = 1; salg >= 0; --salg) {
            auto m = MakeBusinessObj<TBevagelseAktie>(this);
            m->Person = pPerson1;
            m->Kurs = d.kurs;
            m->StykStr = u;
            m->AutoSkift = true;
            m->PostType = salg ? ptSalg : ptKob;
            m->Dato = salg ? d.dato : d.dato + 0.001;
            m->Antal = salg ? -h : h;
            m->AntalKorr = m->Antal;
            m->NomBelob = m->Antal * u;
            AddBevaegelse(std::move(m));
        }
    }
}

void TAktie::OpdaterAfledteData() {
    TVaerdiPapir::OpdaterAfledteData();
    CreateAutoSkiftBevaegelser();
}

// j is the zero-based place among the person's own movements of the first one with the new
// denomination. Place 0 is refused, as no earlier denomination exists to split from. Currency and
// denomination are taken from that movement, while date and voucher come from the answer; null
// means nothing was added.
TBevagelseAktie* TAktie::TilfoejManglendeAktiesplit(TPersonNavn person, std::int32_t j,
                                                    const ManglendeAktiesplit& split) {
    if (j <= 0 || j >= CountBevaegelserPerson(person))
        return nullptr;
    const auto* kilde = dynamic_cast<const TBevagelseAktie*>(GetBevaegelseForPerson(person, j));
    if (!kilde)
        return nullptr;
    auto ny = CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(ny.get());
    b->Person = kilde->Person;
    b->BilagNr = split.Bilag;
    b->Valuta().SetValutaKode(kilde->Valuta().GetValutaKode());
    b->Valuta().SetValutaKurs(kilde->Valuta().GetValutaKurs());
    b->Dato = split.Moment;
    b->HovedAktienar = kilde->HovedAktienar;
    b->StykStr = kilde->StykStr;
    b->PostType = ptAktiesplit;
    b->AktieType = aktFondsAktieTildelt;
    return static_cast<TBevagelseAktie*>(AddBevaegelse(std::move(ny)));
}

// ---- Output ----

void TAktie::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
}

void TAktie::xmlAktieType180593Old(TXmlTransformer& xml, const TAktie& aktie) {
    xml.AddInteger("AktieType180593Old", aktie.AktieType180593Old, false);
}

void TAktie::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    xml.BeginSection("Aktie");
    writeXmlBase(xml, mapper);
    felt::WriteXmlFields(*this, xml, mapper);
    // Status changes are written for company customers only; for others they are left out even if
    // the list has entries.
    if (const KundeView* k = Kunde(); k && k->GetBeskatning() == bSelskab)
        for (std::int32_t i = 0; i < statusSkift_->Count(); ++i)
            static_cast<TStatusSkifte*>(statusSkift_->GetItem(i))->WriteXml(xml);
    xml.EndSection();
}

} // namespace kursvang
