/*
 * Implements the bond on top of TVaerdiPapir, which keeps the movements, yearly records, modified
 * prices and currency. The bond adds its own fields, a TOSkatObj and a list of two TNySalgPerson
 * items. Reset, storage, copying, comparison and columns run over a field table, while streams
 * before version 705 are read by hand. Each of those operations lets the base do its part first,
 * and loading and copying end by linking owners. The Create methods decide the concrete types of
 * movements and yearly records, which the casts in the getters depend on.
 */
#include "kursvang/model/obligation.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/kalkyle_readback.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_transformer.h"

#include <algorithm>

namespace kursvang {

namespace {

bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
} // namespace

// Bit 1 of initMode resets values and bit 2 builds the owned objects, so 3 does both. The base
// runs first, so the type 2 set here is not undone by the base resetting its own table.
void TObligation::Init(TBusinessObj* owner, std::uint8_t initMode) {
    TVaerdiPapir::Init(owner, initMode);
    if (initMode & 1) {
        VaerdipapirType = 2;
        felt::ResetFields(*this, felt::Tabel(*this));
    }
    if (initMode & 2) {
        ClassText = "Obligation ";
        oSkat_ = MakeBusinessObj<TOSkatObj>(this);
        nySalgPersoner_ = MakeOwningList(this);
        nySalgPersoner_->Add(CreateNySalgPerson());
        nySalgPersoner_->Add(CreateNySalgPerson());
        linkOwn();
    }
}

// Both members are tested, so linking also works before they have been made.
void TObligation::linkOwn() {
    if (nySalgPersoner_) {
        nySalgPersoner_->SetOwner(this);
        for (std::int32_t i = 0; i < nySalgPersoner_->Count(); ++i)
            nySalgPersoner_->GetItem(i)->SetOwner(this);
    }
    if (oSkat_)
        oSkat_->SetOwner(this);
}

void TObligation::LinkChildren() {
    TVaerdiPapir::LinkChildren();
    linkOwn();
}

// The order is the stream format: base part, table fields, then oSkat_, and Load must read it the
// same way. The TNySalgPerson items are not written; Load makes two new ones.
void TObligation::Save(TStrmDskObj& s) const {
    saveBase(s);
    felt::SaveFields(*this, felt::Tabel(*this), s);
    oSkat_->Save(s);
}

void TObligation::Load(TStrmDskObj& s) {
    loadBase(s);
    const int v = AnlaegFilVersion();
    TPersonNavn gammelPerson = pPerson1;
    const bool harGammelPerson = v < 200;
    // Before version 200 the whole bond belonged to one person, held in a byte just after the base
    // part. A version 150 stream with 1 there gives pPerson2, with 0 pPerson1.
    if (harGammelPerson)
        gammelPerson = s.ReadU8() != 0 ? pPerson2 : pPerson1;
    if (v >= 705)
        felt::LoadFields(*this, felt::Tabel(*this), s, v);
    else
        loadOldBand(s, v);
    oSkat_ = s.ReadObj<TOSkatObj>(16400);
    nySalgPersoner_ = MakeOwningList(this);
    nySalgPersoner_->Add(CreateNySalgPerson());
    nySalgPersoner_->Add(CreateNySalgPerson());
    // The lists were read by loadBase before the person was known, so it is filled in here. Since
    // every item gets the same person, the order by date that loadBase made still holds.
    if (harGammelPerson) {
        for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
            static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Person = gammelPerson;
        for (std::int32_t i = 0; i < aarligeOpl_->Count(); ++i)
            static_cast<TAarligOpl*>(aarligeOpl_->GetItem(i))->Person = gammelPerson;
    }
    if (v < 704)
        Noteret = true;
    // Arms OvertagKursdataNavn: a version 714 stream sets the flag, a version 715 stream does not.
    navnFraKursdata_ = v < 715;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Kopieret = true;
    // The lists and oSkat_ were replaced while reading, so the owners are set last, when every
    // child is in place.
    LinkChildren();
}

// Works at most once per load. The flag is cleared before the other tests, so a call during a
// price update also uses it up and leaves the name alone.
void TObligation::OvertagKursdataNavn(const KursOpslag& kurser) {
    if (!navnFraKursdata_)
        return;
    navnFraKursdata_ = false;
    if (CurrentModelContext().PriceUpdateRunning())
        return;
    const std::string navn = kurser.ObligationNavn(Fondskode);
    if (!navn.empty() && navn != GetNavn()) {
        // An OldName that is already filled is kept, so it holds the earliest name rather than the
        // latest one replaced.
        if (OldName.empty())
            OldName = GetNavn();
        Navn = navn;
    }
}

// The layouts before 705: one trade-stock byte for both persons, no
// registration byte in some bands, one earlier-realisation byte for both
// persons with the two reporting flags in 703 and 704.
void TObligation::loadOldBand(TStrmDskObj& s, std::int32_t v) {
    RenteSats = s.ReadDouble();
    Tilskriv = static_cast<TTilskrivType>(s.ReadU8());
    OpfMinRente = s.ReadBool();
    ErhvFLaan = s.ReadBool();
    const bool naering = s.ReadBool();
    NaeringP1 = NaeringP2 = naering;
    BorsNot = s.ReadBool();
    InvBevis = s.ReadBool();
    Kurs311297 = s.ReadDouble();
    BenytKurs160692 = s.ReadBool();
    // Files of versions 200 to 449 and 500 to 509 (and older) have no registration byte.
    if (in(v, 450, 499) || in(v, 510, 704))
        VPRegistreret = s.ReadBool();
    else
        VPRegistreret = true;
    Kurs160692 = s.ReadDouble();
    Kurs311290 = s.ReadDouble();
    Termin = s.ReadDouble();
    // A version 702 stream has nothing more after Termin; reading on there would take bytes from
    // the TOSkatObj that follows. The three fields then keep the values they had.
    if (in(v, 703, 704)) {
        TidligereRealitationP1 = TidligereRealitationP2 = s.ReadBool();
        IndbTilSkatP1 = s.ReadBool();
        IndbTilSkatP2 = s.ReadBool();
    }
}

// The source must be a TObligation, as the cast is unchecked. Mode 0 copies field values only;
// other modes copy the children too.
void TObligation::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) {
    TVaerdiPapir::Assign(source, mode, key, extra);
    const auto& o = static_cast<const TObligation&>(source);
    felt::AssignFields(*this, o, felt::Tabel(*this), mode, key, extra);
    if (mode != 0) {
        nySalgPersoner_->Assign(*o.nySalgPersoner_, 1, key, extra);
        oSkat_->Assign(*o.oSkat_, 1, key, extra);
    }
    // The base linked its children before the two copied above, so linking is repeated to give
    // those this bond as owner.
    LinkChildren();
}

bool TObligation::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                          std::int32_t extra) const {
    if (!TVaerdiPapir::IsEqual(other, mode, key, extra))
        return false;
    const auto* o = dynamic_cast<const TObligation*>(other);
    if (!o)
        return false;
    if (!felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    // The TNySalgPerson list counts only in a deep comparison, and a caller can leave it out by
    // setting kUdenBeregnedeTal in extra.
    if (mode != 0 && (extra & kUdenBeregnedeTal) == 0 &&
        !nySalgPersoner_->IsEqual(o->nySalgPersoner_.get(), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

bool TObligation::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                           std::string& message, std::int32_t& errorField) const {
    const KontrolFund* fund = KontrolFundAf(context);
    // A run that hears every check goes on after a failure of the security's and its movements' checks.
    if (!TVaerdiPapir::Validate(context, level, mode, key, message, errorField) && fund == nullptr)
        return false;
    KontrolTrin trin(fund, message, errorField);
    if (level == 0 && trin.Videre() && !InvBevis && Termin == 0)
        trin.Fejl(Kontrol::TerminsdatoMangler, "Terminsdato skal angives på formen dd/mm.", 13001);
    // Looks at each person's final total only. Purchases of 100000 and a sale of -120000 give
    // -20000 and an error, while a dip that a later purchase makes good passes this test.
    if (level == 1) {
        for (TPersonNavn p : {pPerson1, pPerson2})
            if (SnapToZero(SumNomBelob(p)) < 0)
                trin.Erstat(Kontrol::NegativSum,
                            "Bevægelserne for obligationen " + TrimBoth(Fondskode) + " (" +
                                PersonNavnToStr(p) +
                                ") giver tilsammen et negativt beløb og skal derfor rettes.",
                            errorField);
    }
    return message.empty();
}

// The cast holds because CreateBevaegelse makes this type. An index out of range throws in the
// base.
TBevagelseObligation* TObligation::GetBevaegelse(std::int32_t index) const {
    return static_cast<TBevagelseObligation*>(TVaerdiPapir::GetBevaegelse(index));
}

// An index out of range gives null, which passes through the cast unchanged; AnvendAarligOpl uses
// that to see whether a record exists.
TAarligOplObligation* TObligation::GetAarligOpl(std::int32_t index) const {
    return static_cast<TAarligOplObligation*>(TVaerdiPapir::GetAarligOpl(index));
}

std::unique_ptr<TBevagelse> TObligation::CreateBevaegelse() {
    return MakeBusinessObj<TBevagelseObligation>(this);
}

std::unique_ptr<TAarligOpl> TObligation::CreateAarligOpl() {
    return MakeBusinessObj<TAarligOplObligation>(this);
}

// Brings each person's principle in line with the current data: 1 when the mark applies, otherwise
// 0. For a company the mark depends on that person's trade setting, for others, or without a
// customer, on FraDato. A change from 0 to 1 sets skift and tidligere; a second run then changes
// nothing. Going back to 0 sets skift but leaves tidligere as it was. Persons without movements
// are skipped.
void TObligation::BeregnPrincipSkift() {
    const KundeView* k = Kunde();
    const bool selskab = k && k->GetBeskatning() == bSelskab;
    for (TPersonNavn p : {pPerson1, pPerson2}) {
        if (CountBevaegelserPerson(p) == 0)
            continue;
        std::uint8_t& princip = principRef(p);
        bool& skift = principSkiftRef(p);
        bool& tidligere = p == pPerson1 ? TidligereRealitationP1 : TidligereRealitationP2;
        const bool mark = selskab ? !naering(p) : FraDato != 0;
        if (mark && princip != 1) {
            princip = 1;
            skift = true;
            tidligere = true;
        } else if (!mark && princip != 0) {
            princip = 0;
            skift = true;
        }
    }
}

// Keeps a running sum in list order, so the movements must be sorted by date. With 100, -60 and
// -50 the sums are 100, 40 and -10, and the third date is returned even if a later purchase covers
// it. Without a negative sum dato is left untouched.
bool TObligation::FindNegativBeholdningsDato(TPersonNavn person, double& dato) const {
    double sum = 0;
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelse*>(bevaegelser_->GetItem(i));
        if (m->Person != person)
            continue;
        sum += SnapToZero(m->GetNomBelob());
        if (RoundDec(2, sum) < 0) {
            dato = m->Dato;
            return true;
        }
    }
    return false;
}

double TObligation::SumNomBelobPersonValgt() const {
    const KundeView* k = Kunde();
    return SumNomBelob(k && k->GetPersonValgt() == 1 ? pPerson2 : pPerson1);
}

namespace {
// Gives the chosen field of the first record for the year, or 0 when there is none; the getters
// below differ only in the field they pick.
template <class F>
double rente(const TObligation& o, std::int32_t aar, F f) {
    for (std::int32_t i = 0; i < o.CountAarligOpl(); ++i)
        if (o.GetAarligOpl(i)->Aar == aar)
            return f(*o.GetAarligOpl(i));
    return 0;
}
} // namespace

double TObligation::GetUdbytteUdlodningKI(std::int32_t aar) const {
    return rente(*this, aar, [](const TAarligOpl& r) { return r.UdbytteUdlodningKI; });
}
double TObligation::GetUdbytteUdlodningAI(std::int32_t aar) const {
    return rente(*this, aar, [](const TAarligOpl& r) { return r.UdbytteUdlodningAI; });
}
double TObligation::GetUdbytteUdlodningEjSkat(std::int32_t aar) const {
    return rente(*this, aar, [](const TAarligOpl& r) { return r.UdbytteUdlodningEjSkat; });
}
double TObligation::GetUdbytteUdlodningSkat(std::int32_t aar) const {
    return rente(*this, aar, [](const TAarligOpl& r) { return r.UdbytteUdlodningSkat; });
}

std::int32_t TObligation::CountNySalgPerson() const {
    return nySalgPersoner_->Count();
}

TNySalgPerson* TObligation::GetNySalgPerson(std::int32_t index) const {
    if (index < 0 || index >= nySalgPersoner_->Count())
        return nullptr;
    return static_cast<TNySalgPerson*>(nySalgPersoner_->GetItem(index));
}

std::unique_ptr<TNySalgPerson> TObligation::CreateNySalgPerson() {
    return MakeBusinessObj<TNySalgPerson>(this);
}

double TObligation::BeregnHandelsrente(double belob, double dato) const {
    return KundeBeregning().Handelsrente(Tilskriv, dato, Termin, RenteSats, belob);
}

// A locked movement keeps the interest it has. The others are calculated from the value date, not
// the trade date, and a sale passes its negative amount on.
void TObligation::BeregnHandelsrenter() {
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelseObligation*>(bevaegelser_->GetItem(i));
        if (!m->LaasHandelsRente)
            m->HandelsRente = BeregnHandelsrente(m->GetNomBelob(), m->ValoerDato);
    }
}

// Matches rows to records by position: 5 rows on 3 records overwrite 3 and add 2, while 3 rows on
// 5 records overwrite 3 and delete the last 2. An empty set of rows leaves the records as they
// are.
void TObligation::AnvendAarligOpl(const AarligOplObligationRaekke& raekke) {
    const auto& recs = raekke.recs;
    if (recs.empty())
        return;
    for (std::size_t j = 0; j < recs.size(); ++j) {
        if (TAarligOplObligation* eks = GetAarligOpl(static_cast<std::int32_t>(j))) {
            convert::ReadAarligOplOblRec(recs[j], *eks);
            continue;
        }
        auto ny = CreateAarligOpl();
        auto& a = static_cast<TAarligOplObligation&>(*ny);
        convert::ReadAarligOplOblRec(recs[j], a);
        // The prices run parallel to the rows but may be fewer or have gaps. They are used for
        // newly made records only.
        if (j < raekke.nyePriser.size() && raekke.nyePriser[j]) {
            const NyAarligOplPris& pris = *raekke.nyePriser[j];
            a.SetKurs(pris.kurs);
            a.UsedAutoKurs = pris.usedAutoKurs;
            if (pris.useMinusAngivelse)
                a.UseMinusAngivelse = true;
        }
        // AddAarligOpl appends without sorting, so index j still means row j on the next turn.
        AddAarligOpl(std::move(ny));
    }
    while (CountAarligOpl() > static_cast<std::int32_t>(recs.size()))
        DeleteAarligOpl(TVaerdiPapir::GetAarligOpl(CountAarligOpl() - 1));
}

void TObligation::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
}

std::string TObligation::terminTekst(double termin) {
    return FormatDateTimeStr("dd/mm", termin);
}

// The base part is written inside the section, so movements and yearly records come before the
// bond's own fields.
void TObligation::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    xml.BeginSection("Obligation");
    writeXmlBase(xml, mapper);
    felt::WriteXmlFields(*this, xml, mapper);
    xml.EndSection();
}

} // namespace kursvang
