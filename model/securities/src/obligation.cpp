#include "kursvang/model/obligation.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_transformer.h"

#include <algorithm>

namespace kursvang {

namespace {
bool in(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}
} // namespace

void TObligation::Init(TBusinessObj* owner, std::uint8_t initMode) {
    TVaerdiPapir::Init(owner, initMode);
    if (initMode & 1) {
        VaerdipapirType = 2;
        RenteSats = 0;
        Tilskriv = tsAarlig;
        OpfMinRente = ErhvFLaan = false;
        BorsNot = true;
        InvBevis = false;
        Kurs311297 = 0;
        BenytKurs160692 = false;
        VPRegistreret = true;
        Kurs160692 = Kurs311290 = Termin = 0;
        OldName.clear();
        TidligereRealitationP1 = TidligereRealitationP2 = false;
        StatusTal = {};
        AarsRente = 0;
        OversigtTal = {};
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

void TObligation::Save(TStrmDskObj& s) const {
    saveBase(s);
    s.WriteDouble(RenteSats);
    s.WriteU8(Tilskriv);
    s.WriteBool(OpfMinRente);
    s.WriteBool(ErhvFLaan);
    s.WriteBool(BorsNot);
    s.WriteBool(InvBevis);
    s.WriteDouble(Kurs311297);
    s.WriteBool(BenytKurs160692);
    s.WriteBool(VPRegistreret);
    s.WriteDouble(Kurs160692);
    s.WriteDouble(Kurs311290);
    s.WriteDouble(Termin);
    s.WriteObjStringValue(OldName);
    s.WriteBool(TidligereRealitationP1);
    s.WriteBool(TidligereRealitationP2);
    oSkat_->Save(s);
}

void TObligation::Load(TStrmDskObj& s) {
    loadBase(s);
    const int v = AnlaegFilVersion();
    TPersonNavn gammelPerson = pPerson1;
    const bool harGammelPerson = v < 200;
    if (harGammelPerson)
        gammelPerson = s.ReadU8() != 0 ? pPerson2 : pPerson1;
    RenteSats = s.ReadDouble();
    Tilskriv = static_cast<TTilskrivType>(s.ReadU8());
    OpfMinRente = s.ReadBool();
    ErhvFLaan = s.ReadBool();
    // Files before 705 keep one trade-stock byte for both persons here.
    if (v < 705) {
        const bool n = s.ReadBool();
        NaeringP1 = NaeringP2 = n;
    }
    BorsNot = s.ReadBool();
    InvBevis = s.ReadBool();
    Kurs311297 = s.ReadDouble();
    BenytKurs160692 = s.ReadBool();
    // Files of versions 200 to 449 and 500 to 509 (and older) have no registration byte.
    if (v >= 705 || in(v, 450, 499) || in(v, 510, 704))
        VPRegistreret = s.ReadBool();
    else
        VPRegistreret = true;
    Kurs160692 = s.ReadDouble();
    Kurs311290 = s.ReadDouble();
    Termin = s.ReadDouble();
    if (v >= 715)
        OldName = s.ReadObjStringValue();
    if (v >= 705) {
        TidligereRealitationP1 = s.ReadBool();
        TidligereRealitationP2 = s.ReadBool();
    } else if (in(v, 703, 704)) {
        TidligereRealitationP1 = TidligereRealitationP2 = s.ReadBool();
        IndbTilSkatP1 = s.ReadBool();
        IndbTilSkatP2 = s.ReadBool();
    }
    oSkat_ = s.ReadObj<TOSkatObj>(16400);
    nySalgPersoner_ = MakeOwningList(this);
    nySalgPersoner_->Add(CreateNySalgPerson());
    nySalgPersoner_->Add(CreateNySalgPerson());
    if (harGammelPerson) {
        for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
            static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Person = gammelPerson;
        for (std::int32_t i = 0; i < aarligeOpl_->Count(); ++i)
            static_cast<TAarligOpl*>(aarligeOpl_->GetItem(i))->Person = gammelPerson;
    }
    if (v < 704)
        Noteret = true;
    if (v < 715 && !CurrentModelContext().PriceUpdateRunning()) {
        const std::string navn = AutoKurser().GetObligationNavn(Fondskode);
        if (!navn.empty() && navn != GetNavn()) {
            if (OldName.empty())
                OldName = GetNavn();
            Navn = navn;
        }
    }
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i)
        static_cast<TBevagelse*>(bevaegelser_->GetItem(i))->Kopieret = true;
    LinkChildren();
}

void TObligation::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) {
    TVaerdiPapir::Assign(source, mode, key, extra);
    const auto& o = static_cast<const TObligation&>(source);
    RenteSats = o.RenteSats;
    Tilskriv = o.Tilskriv;
    OpfMinRente = o.OpfMinRente;
    ErhvFLaan = o.ErhvFLaan;
    BorsNot = o.BorsNot;
    InvBevis = o.InvBevis;
    Kurs311297 = o.Kurs311297;
    BenytKurs160692 = o.BenytKurs160692;
    VPRegistreret = o.VPRegistreret;
    Kurs160692 = o.Kurs160692;
    Kurs311290 = o.Kurs311290;
    Termin = o.Termin;
    OldName = o.OldName;
    TidligereRealitationP1 = o.TidligereRealitationP1;
    TidligereRealitationP2 = o.TidligereRealitationP2;
    StatusTal = o.StatusTal;
    AarsRente = o.AarsRente;
    OversigtTal = o.OversigtTal;
    if (mode != 0) {
        nySalgPersoner_->Assign(*o.nySalgPersoner_, 1, key, extra);
        oSkat_->Assign(*o.oSkat_, 1, key, extra);
    }
    LinkChildren();
}

bool TObligation::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                          std::int32_t extra) const {
    if (!TVaerdiPapir::IsEqual(other, mode, key, extra))
        return false;
    const auto* o = dynamic_cast<const TObligation*>(other);
    if (!o)
        return false;
    const bool same = RenteSats == o->RenteSats && Tilskriv == o->Tilskriv && OpfMinRente == o->OpfMinRente &&
                      ErhvFLaan == o->ErhvFLaan && BorsNot == o->BorsNot && InvBevis == o->InvBevis &&
                      Kurs311297 == o->Kurs311297 && BenytKurs160692 == o->BenytKurs160692 &&
                      VPRegistreret == o->VPRegistreret && Kurs160692 == o->Kurs160692 &&
                      Kurs311290 == o->Kurs311290 && Termin == o->Termin && OldName == o->OldName &&
                      TidligereRealitationP1 == o->TidligereRealitationP1 &&
                      TidligereRealitationP2 == o->TidligereRealitationP2 &&
                      IndbTilSkatP1 == o->IndbTilSkatP1 && IndbTilSkatP2 == o->IndbTilSkatP2;
    if (!same) {
        NotEqual();
        return false;
    }
    if (mode != 0 && !nySalgPersoner_->IsEqual(o->nySalgPersoner_.get(), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

bool TObligation::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                           std::string& message, std::int32_t& errorField) const {
    if (!TVaerdiPapir::Validate(context, level, mode, key, message, errorField))
        return false;
    if (level == 0 && !InvBevis && Termin == 0) {
        message = "Terminsdato skal angives på formen dd/mm.";
        errorField = 13001;
    }
    if (level == 1) {
        for (TPersonNavn p : {pPerson1, pPerson2})
            if (SnapToZero(SumNomBelob(p)) < 0)
                message = "Bevægelserne for obligationen " + TrimBoth(Fondskode) + " (" + PersonNavnToStr(p) +
                          ") giver tilsammen et negativt beløb og skal derfor rettes.";
    }
    return message.empty();
}

void TObligation::CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1,
                          std::int32_t extra2, double& sum) const {
    TVaerdiPapir::CalcSum(context, selector, extra1, extra2, sum);
    Beregning& beregning = KundeBeregning();
    if (extra2 != 5 && extra2 != 11) {
        const TDekStatusOblOutput status = beregning.StatusObligation(*this);
        StatusTal = {status.Nominel, status.KursVaerdi, status.AnskSum};
        AarsRente = 0;
        if (const KundeView* k = Kunde()) {
            const int y = k->GetAvanceFraDato() > 0 ? YearOfDate(k->GetAvanceFraDato()) : 0;
            const std::int32_t i = IndexOfAarligOpl(y, k->GetPersonValgt() == 0 ? pPerson1 : pPerson2);
            if (y > 1899 && i >= 0)
                AarsRente = GetAarligOpl(i)->Rente;
        }
        const TDekOvsKursOvsNomNoteOutput ovs = beregning.OvsOgNoteObligation(*this);
        OversigtTal = {ovs.OvsNomPrimo,    ovs.OvsNomTilgang,  ovs.OvsNomAfgang,  ovs.OvsNomUltimo,
                       ovs.OvsKursPrimo,   ovs.OvsKursTilgang, ovs.OvsKursAfgang, ovs.OvsKursUltimo,
                       ovs.OvsKursKursReg, ovs.NotePrimo,      ovs.NoteTilgang,   ovs.NoteAfgang,
                       ovs.NoteUltimo,     ovs.NoteKursReg};
        std::swap(OversigtTal[7], OversigtTal[8]);
        std::swap(OversigtTal[12], OversigtTal[13]);
    } else {
        beregning.AvanceObligationer(true, extra2 == 11);
    }
}

TBevagelseObligation* TObligation::GetBevaegelse(std::int32_t index) const {
    return static_cast<TBevagelseObligation*>(TVaerdiPapir::GetBevaegelse(index));
}

TAarligOplObligation* TObligation::GetAarligOpl(std::int32_t index) const {
    return static_cast<TAarligOplObligation*>(TVaerdiPapir::GetAarligOpl(index));
}

std::unique_ptr<TBevagelse> TObligation::CreateBevaegelse() {
    return MakeBusinessObj<TBevagelseObligation>(this);
}

std::unique_ptr<TAarligOpl> TObligation::CreateAarligOpl() {
    return MakeBusinessObj<TAarligOplObligation>(this);
}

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

void TObligation::BeregnHandelsrenter() {
    for (std::int32_t i = 0; i < bevaegelser_->Count(); ++i) {
        auto* m = static_cast<TBevagelseObligation*>(bevaegelser_->GetItem(i));
        if (!m->LaasHandelsRente)
            m->HandelsRente = BeregnHandelsrente(m->GetNomBelob(), m->ValoerDato);
    }
}

void TObligation::BeregnAarligOplAlle() const {
    KundeBeregning().AarligOplObligationer("");
}

void TObligation::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    if (header) {
        for (const char* t :
             {"Rentesats", "Tilskrivning", "Terminsdato", "TidligereRealitationP1", "TidligereRealitationP2",
              "Opfyldt mindsterente ved fordrings stiftelse", "Erhvervet for lånte midler", "I dansk depot",
              "Investeringsbevis", "Registreret i værdipapircentralen"})
            sink.AddText(t);
        return;
    }
    sink.AddNumber(RenteSats);
    sink.AddText(TilskrivTypeToStr(Tilskriv));
    sink.AddText(FormatDateTimeStr("dd/mm", Termin));
    for (bool b : {TidligereRealitationP1, TidligereRealitationP2, OpfMinRente, ErhvFLaan, BorsNot, InvBevis,
                   VPRegistreret})
        sink.AddText(BoolToJaNej(b));
}

void TObligation::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    xml.BeginSection("Obligation");
    writeXmlBase(xml, mapper);
    xml.AddFloat("RenteSats", RenteSats);
    xml.AddString("Tilskriv", TilskrivTypeToStr(Tilskriv));
    xml.AddBoolean("OpfMinRente", OpfMinRente);
    xml.AddBoolean("ErhvFLaan", ErhvFLaan);
    xml.AddBoolean("BorsNot", BorsNot);
    xml.AddBoolean("InvBevis", InvBevis);
    xml.AddFloat("Kurs311297", Kurs311297);
    xml.AddBoolean("BenytKurs160692", BenytKurs160692);
    xml.AddBoolean("VPRegistreret", VPRegistreret);
    xml.AddFloat("Kurs160692", Kurs160692);
    xml.AddFloat("Kurs311290", Kurs311290);
    xml.AddDate("Termin", Termin);
    xml.AddString("OldName", OldName);
    xml.AddBoolean("TidligereRealitationP1", TidligereRealitationP1);
    xml.AddBoolean("TidligereRealitationP2", TidligereRealitationP2);
    xml.EndSection();
}

} // namespace kursvang
