#include "kursvang/model/aarlig_opl.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/rollover_codes.h"
#include "kursvang/model/xml_transformer.h"

#include <bit>
#include <cstring>

namespace kursvang {
namespace {

void putDouble(std::array<std::uint8_t, 103>& rec, std::size_t at, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        rec[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

void putInt(std::array<std::uint8_t, 103>& rec, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        rec[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

bool AarligOplFoer(const TAarligOpl& a, const TAarligOpl& b) {
    if (a.Aar != b.Aar) {
        return a.Aar < b.Aar;
    }
    return a.Person < b.Person;
}

// ---- TAarligOpl -------------------------------------------------------------

void TAarligOpl::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        Carry = {0, 0};
        Aar = 0;
        Person = pPerson1;
        KursDato = 0;
        Kurs = 0;
        UdbytteUdlodningAI = 0;
        UdbytteUdlodningKI = 0;
        UdbytteUdlodningSkat = 0;
        UdbytteUdlodningEjSkat = 0;
        UsedAutoKurs = false;
        UseMinusAngivelse = false;
        IndberettetTilSkat = 0;
    }
    if ((mode & 2) != 0) {
        newValuta();
        ClassText = "Årlige oplysninger ";
    }
}

void TAarligOpl::newValuta() {
    valuta_ = MakeBusinessObj<TValuta>(this);
}

void TAarligOpl::readValuta(TStrmDskObj& strm) {
    valuta_ = strm.ReadObj<TValuta>(16700);
    valuta_->SetOwner(this);
}

void TAarligOpl::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    strm.WriteI32(Aar);
    strm.WriteU8(Person);
    valuta_->Save(strm);
    strm.WriteDouble(KursDato);
    strm.WriteDouble(Kurs);
    strm.WriteDouble(UdbytteUdlodningAI);
    strm.WriteDouble(UdbytteUdlodningKI);
    strm.WriteDouble(UdbytteUdlodningSkat);
    strm.WriteDouble(UdbytteUdlodningEjSkat);
    strm.WriteBool(UsedAutoKurs);
    strm.WriteBool(UseMinusAngivelse);
    strm.WriteU8(IndberettetTilSkat);
}

void TAarligOpl::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    Aar = strm.ReadI32();
    if (v < 200) {
        return;
    }
    Person = static_cast<TPersonNavn>(strm.ReadU8());
    if (v <= 689) {
        return;
    }
    readValuta(strm);
    KursDato = strm.ReadDouble();
    Kurs = strm.ReadDouble();
    if (v <= 709) {
        UdbytteUdlodningKI = strm.ReadDouble();
        Carry[0] = strm.ReadDouble();
        UdbytteUdlodningSkat = strm.ReadDouble();
        UdbytteUdlodningEjSkat = strm.ReadDouble();
        Carry[1] = strm.ReadDouble();
        UsedAutoKurs = strm.ReadBool();
        UseMinusAngivelse = strm.ReadBool();
        return;
    }
    UdbytteUdlodningAI = strm.ReadDouble();
    UdbytteUdlodningKI = strm.ReadDouble();
    UdbytteUdlodningSkat = strm.ReadDouble();
    UdbytteUdlodningEjSkat = strm.ReadDouble();
    UsedAutoKurs = strm.ReadBool();
    UseMinusAngivelse = strm.ReadBool();
    if (v >= 711) {
        IndberettetTilSkat = strm.ReadU8();
    }
}

void TAarligOpl::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TAarligOpl&>(source);
    Aar = src.Aar;
    Person = src.Person;
    KursDato = src.KursDato;
    SetKurs(src.Kurs);
    UdbytteUdlodningAI = src.UdbytteUdlodningAI;
    UdbytteUdlodningKI = src.UdbytteUdlodningKI;
    UdbytteUdlodningSkat = src.UdbytteUdlodningSkat;
    UdbytteUdlodningEjSkat = src.UdbytteUdlodningEjSkat;
    UsedAutoKurs = src.UsedAutoKurs;
    UseMinusAngivelse = src.UseMinusAngivelse;
    IndberettetTilSkat = src.IndberettetTilSkat;
    if (mode != 0 && valuta_ && src.valuta_) {
        valuta_->Assign(*src.valuta_, 1, key, extra);
    }
}

bool TAarligOpl::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAarligOpl*>(other);
    if (o == nullptr || Aar != o->Aar || Person != o->Person || KursDato != o->KursDato || Kurs != o->Kurs ||
        UdbytteUdlodningAI != o->UdbytteUdlodningAI || UdbytteUdlodningKI != o->UdbytteUdlodningKI ||
        UdbytteUdlodningSkat != o->UdbytteUdlodningSkat ||
        UdbytteUdlodningEjSkat != o->UdbytteUdlodningEjSkat || UsedAutoKurs != o->UsedAutoKurs ||
        UseMinusAngivelse != o->UseMinusAngivelse || IndberettetTilSkat != o->IndberettetTilSkat) {
        NotEqual();
        return false;
    }
    if (mode != 0 && !valuta_->IsEqual(o->valuta_.get(), 1, key, extra)) {
        return false;
    }
    return true;
}

std::int32_t TAarligOpl::MaanedId(double slutDato) const {
    return GetPeriodNumber(Aar, slutDato);
}

void TAarligOpl::HentAutoValutaKurs(double slutDato) {
    if (!valuta_->UsedAutoValutaKurs) {
        return;
    }
    double kurs = 0;
    if (AutoKurser().GetValutaKurs(valuta_->GetValutaKode(), MaanedId(slutDato), kurs)) {
        valuta_->SetValutaKurs(kurs);
    }
}

void TAarligOpl::OvertagForrigeAar(const TAarligOpl& forrige) {
    const bool s2016 = CurrentFileNameContains(rollover::AarligOplS2016());
    if (CurrentFileNameContains(rollover::AarligOplListeA()) || (s2016 && Aar == 2016)) {
        UdbytteUdlodningAI = forrige.UdbytteUdlodningAI;
        UdbytteUdlodningKI = forrige.UdbytteUdlodningKI;
        UdbytteUdlodningSkat = forrige.UdbytteUdlodningSkat;
        UdbytteUdlodningEjSkat = forrige.UdbytteUdlodningEjSkat;
    }
    if (CurrentFileNameContains(rollover::AarligOplListeB())) {
        SetKurs(forrige.Kurs);
        if (!CurrentFileNameContains({"P-O-2-1-1", "P-O-2-2"})) {
            valuta_->SetValutaKurs(forrige.valuta_->GetValutaKurs());
        }
    } else if (s2016) {
        if (Aar == 2016) {
            valuta_->SetValutaKurs(forrige.valuta_->GetValutaKurs());
            SetKurs(forrige.Kurs);
        }
    } else if (Kurs == 0) {
        SetKurs(100);
    }
    if (CurrentFileNameContains({"P-I-2-1", "P-I-2-2-1"})) {
        IndberettetTilSkat = forrige.IndberettetTilSkat;
    }
}

void TAarligOpl::writeXmlBase(TXmlTransformer& xml, TXmlMapper* mapper) const {
    xml.BeginSectionPerson("AarligOpl", Person == pPerson1 ? 1 : 2);
    xml.AddInteger("Aar", Aar, false);
    valuta_->WriteXml(xml, mapper);
    xml.AddDate("KursDato", KursDato);
    xml.AddFloat("Kurs", Kurs);
    xml.AddFloat("UdbytteUdlodningAI", UdbytteUdlodningAI);
    xml.AddFloat("UdbytteUdlodningKI", UdbytteUdlodningKI);
    xml.AddFloat("UdbytteUdlodningSkat", UdbytteUdlodningSkat);
    xml.AddFloat("UdbytteUdlodningEjSkat", UdbytteUdlodningEjSkat);
    xml.AddBoolean("UsedAutoKurs", UsedAutoKurs ? 1 : 0);
    xml.AddBoolean("UseMinusAngivelse", UseMinusAngivelse ? 1 : 0);
    xml.AddBoolean("IndberettetTilSkat", IndberettetTilSkat ? 1 : 0);
}

void TAarligOpl::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml, mapper);
    xml.EndSection();
}

void TAarligOpl::WriteExcel(bool header, TExcelSink& sink) const {
    if (header) {
        for (const char* t :
             {"Fonds-/ISINkode", "Navn", "År", "Ejer", "Valutakode", "Valutakurs", "Kurs", "Kursdato",
              "Årets udbytte/udlodning, AI", "Årets udbytte/udlodning, KI", "Årets udbytte/udlodning, Skat",
              "Årets udbytte/udlodning, EjSkat", "Indberettet til Skat"}) {
            sink.AddText(t);
        }
    } else {
        const VaerdiPapirView* papir = Papir();
        sink.AddText(papir != nullptr ? papir->GetFondskode() : std::string());
        sink.AddText(papir != nullptr ? papir->GetNavn() : std::string());
        sink.AddText(std::to_string(Aar));
        sink.AddText(PersonNavnToStr(Person));
        sink.AddText(valuta_->GetValutaKode());
        sink.AddNumber(valuta_->GetValutaKurs());
        sink.AddNumber(Kurs);
        sink.AddDate(KursDato);
        sink.AddNumber(UdbytteUdlodningAI);
        sink.AddNumber(UdbytteUdlodningKI);
        sink.AddNumber(UdbytteUdlodningSkat);
        sink.AddNumber(UdbytteUdlodningEjSkat);
        sink.AddText(BoolToJaNej(IndberettetTilSkat != 0));
    }
    WriteExcelKolonner(header, sink);
}

// ---- TAarligOplAktie --------------------------------------------------------

void TAarligOplAktie::Init(TBusinessObj* owner, std::uint8_t mode) {
    TAarligOpl::Init(owner, mode);
    if ((mode & 1) != 0) {
        UdbytteAI25 = 0;
        UdbytteEjSkat25 = 0;
        UdbytteKI25 = 0;
        UdbytteSkat25 = 0;
    }
}

void TAarligOplAktie::Save(TStrmDskObj& strm) const {
    TAarligOpl::Save(strm);
    strm.WriteDouble(UdbytteAI25);
    strm.WriteDouble(UdbytteEjSkat25);
    strm.WriteDouble(UdbytteKI25);
    strm.WriteDouble(UdbytteSkat25);
}

void TAarligOplAktie::Load(TStrmDskObj& strm) {
    TAarligOpl::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    if (v < 200) {
        KursDato = strm.ReadDouble();
        Kurs = strm.ReadDouble();
        UdbytteUdlodningKI = strm.ReadDouble();
        newValuta();
        UdbytteUdlodningSkat = strm.ReadDouble();
    } else if (v <= 689) {
        KursDato = strm.ReadDouble();
        Kurs = strm.ReadDouble();
        UdbytteUdlodningKI = strm.ReadDouble();
        UdbytteUdlodningAI = strm.ReadDouble();
        UdbytteUdlodningEjSkat = strm.ReadDouble();
        readValuta(strm);
        UdbytteUdlodningSkat = strm.ReadDouble();
        if (v >= 350) {
            UdbytteKI25 = strm.ReadDouble();
            UdbytteAI25 = strm.ReadDouble();
            UdbytteSkat25 = strm.ReadDouble();
            UdbytteEjSkat25 = strm.ReadDouble();
        }
        if (v >= 630) {
            IndberettetTilSkat = strm.ReadU8();
        }
    } else if (v <= 709) {
        UdbytteUdlodningAI = strm.ReadDouble();
        UdbytteAI25 = strm.ReadDouble();
        UdbytteEjSkat25 = strm.ReadDouble();
        IndberettetTilSkat = strm.ReadU8();
        UdbytteKI25 = Carry[0];
        UdbytteSkat25 = Carry[1];
    } else {
        UdbytteAI25 = strm.ReadDouble();
        UdbytteEjSkat25 = strm.ReadDouble();
        UdbytteKI25 = strm.ReadDouble();
        UdbytteSkat25 = strm.ReadDouble();
        if (v == 710) {
            IndberettetTilSkat = strm.ReadU8();
        }
    }
    LinkChildren();
}

void TAarligOplAktie::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                             std::int32_t extra) {
    TAarligOpl::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TAarligOplAktie&>(source);
    UdbytteAI25 = src.UdbytteAI25;
    UdbytteEjSkat25 = src.UdbytteEjSkat25;
    UdbytteKI25 = src.UdbytteKI25;
    UdbytteSkat25 = src.UdbytteSkat25;
}

bool TAarligOplAktie::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                              std::int32_t extra) const {
    if (!TAarligOpl::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAarligOplAktie*>(other);
    if (o == nullptr || UdbytteAI25 != o->UdbytteAI25 || UdbytteEjSkat25 != o->UdbytteEjSkat25 ||
        UdbytteKI25 != o->UdbytteKI25 || UdbytteSkat25 != o->UdbytteSkat25) {
        NotEqual();
        return false;
    }
    return true;
}

void TAarligOplAktie::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    if (header) {
        for (const char* t :
             {"Udbytte KI, del vedr. 25% udbytteskat", "Udbytteskat, del vedr. 25% udbytteskat",
              "Udbytte AI, del vedr. 25% udbytteskat", "Ej udbytteskat, del vedr. 25% udbytteskat"}) {
            sink.AddText(t);
        }
        return;
    }
    sink.AddNumber(UdbytteKI25);
    sink.AddNumber(UdbytteSkat25);
    if (Aar == 2000 || Aar == 2001) {
        sink.AddNumber(UdbytteAI25);
        sink.AddNumber(UdbytteEjSkat25);
    } else {
        sink.AddText("");
        sink.AddText("");
    }
}

void TAarligOplAktie::HentAutoKurs(double slutDato) {
    const VaerdiPapirView* papir = Papir();
    if (!UsedAutoKurs || papir == nullptr) {
        return;
    }
    double kurs = 0;
    if (AutoKurser().GetAktieKurs(papir->GetFondskode(), MaanedId(slutDato), kurs)) {
        SetKurs(kurs);
    }
}

void TAarligOplAktie::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml, mapper);
    xml.AddFloat("UdbytteAI25", UdbytteAI25);
    xml.AddFloat("UdbytteEjSkat25", UdbytteEjSkat25);
    xml.AddFloat("UdbytteKI25", UdbytteKI25);
    xml.AddFloat("UdbytteSkat25", UdbytteSkat25);
    xml.EndSection();
}

// The currency field holds three characters and a terminator: a longer code
// is cut, so the library never reads a code without its terminator.
void TAarligOplAktie::FillAarligOplAktRec(std::array<std::uint8_t, 103>& record) const {
    record.fill(0);
    RecDate date{};
    DateToRecDate(KursDato, date);
    std::memcpy(record.data(), date.data(), 9);
    putDouble(record, 9, Kurs);
    std::string code = Utf8ToCp1252(valuta_->GetValutaKode());
    if (code.size() > 3) {
        code.resize(3);
    }
    std::memcpy(record.data() + 17, code.data(), code.size());
    putDouble(record, 21, valuta_->GetValutaKurs());
    putDouble(record, 29, UdbytteUdlodningKI);
    putDouble(record, 37, UdbytteUdlodningAI);
    putDouble(record, 45, UdbytteUdlodningEjSkat);
    putDouble(record, 53, UdbytteUdlodningSkat);
    putInt(record, 61, Person == pPerson2 ? 1u : 0u, 4);
    putDouble(record, 65, UdbytteKI25);
    putDouble(record, 73, UdbytteAI25);
    putDouble(record, 81, UdbytteSkat25);
    putDouble(record, 89, UdbytteEjSkat25);
    putInt(record, 97, static_cast<std::uint32_t>(Aar), 4);
    putInt(record, 101, IndberettetTilSkat ? 1u : 0u, 2);
}

// ---- TAarligOplObligation ---------------------------------------------------

void TAarligOplObligation::Init(TBusinessObj* owner, std::uint8_t mode) {
    TAarligOpl::Init(owner, mode);
    if ((mode & 1) != 0) {
        Rente = 0;
        Indeks = 100;
    }
}

void TAarligOplObligation::Save(TStrmDskObj& strm) const {
    TAarligOpl::Save(strm);
    strm.WriteDouble(Rente);
    strm.WriteDouble(Indeks);
}

void TAarligOplObligation::Load(TStrmDskObj& strm) {
    TAarligOpl::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    if (v < 200) {
        KursDato = strm.ReadDouble();
        Kurs = strm.ReadDouble();
        Rente = strm.ReadDouble();
        newValuta();
    } else if (v <= 689) {
        KursDato = strm.ReadDouble();
        Kurs = strm.ReadDouble();
        Rente = strm.ReadDouble();
        UdbytteUdlodningKI = strm.ReadDouble();
        Indeks = strm.ReadDouble();
        if (v >= 220) {
            UdbytteUdlodningEjSkat = strm.ReadDouble();
        }
        if (v >= 350) {
            Carry[0] = strm.ReadDouble();
            Carry[1] = strm.ReadDouble();
            UdbytteUdlodningSkat = strm.ReadDouble();
        }
        readValuta(strm);
    } else {
        Rente = strm.ReadDouble();
        Indeks = strm.ReadDouble();
    }
    LinkChildren();
}

void TAarligOplObligation::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                  std::int32_t extra) {
    TAarligOpl::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TAarligOplObligation&>(source);
    Rente = src.Rente;
    Indeks = src.Indeks;
}

bool TAarligOplObligation::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                   std::int32_t extra) const {
    if (!TAarligOpl::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAarligOplObligation*>(other);
    if (o == nullptr || Rente != o->Rente || Indeks != o->Indeks) {
        NotEqual();
        return false;
    }
    return true;
}

void TAarligOplObligation::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    if (header) {
        sink.AddText("Indeks");
        sink.AddText("Rente");
        return;
    }
    sink.AddNumber(Indeks);
    sink.AddNumber(Rente);
}

void TAarligOplObligation::HentAutoKurs(double slutDato) {
    const VaerdiPapirView* papir = Papir();
    if (!UsedAutoKurs || papir == nullptr) {
        return;
    }
    double kurs = 0;
    if (AutoKurser().GetObligationKurs(papir->GetFondskode(), MaanedId(slutDato), kurs)) {
        SetKurs(kurs);
    }
}

void TAarligOplObligation::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml, mapper);
    xml.AddFloat("Rente", Rente);
    xml.AddFloat("Indeks", Indeks);
    xml.EndSection();
}

} // namespace kursvang
