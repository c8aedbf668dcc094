/*
 * Keeps one person's yearly figures for a security, with variants for shares and bonds. The base
 * class handles the common fields and the currency object; the derived Init, Save, Load, Assign
 * and IsEqual run the base's version first and then walk their own field table, which also fixes
 * the order in the stream. Loading picks a layout by AnlaegFilVersion, and for some versions the
 * base hands two values on through Carry. The rate fetches and the roll-over change the record in
 * memory, while FillAarligOplAktRec packs a share's figures into a fixed 103-byte record.
 */
#include "kursvang/model/aarlig_opl.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/rollover_codes.h"
#include "kursvang/model/xml_transformer.h"

#include <bit>
#include <cstring>

namespace kursvang {
namespace {

// Writes the lowest byte first whatever the machine's own byte order, because the shifts work on
// the value and not on its memory. 1.0 has the bits 0x3FF0000000000000, so rec[at + 6] becomes
// 0xF0, rec[at + 7] becomes 0x3F and the other six become 0. The index is not checked: at may be
// 95 at most.
void putDouble(std::array<std::uint8_t, 103>& rec, std::size_t at, double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) {
        rec[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

// Same byte order as putDouble: 2016 is 0x07E0, so four bytes come out as E0 07 00 00. The count
// may be 4 at most, since shifting a 32-bit value by 32 or more is undefined.
void putInt(std::array<std::uint8_t, 103>& rec, std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        rec[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

} // namespace

// Year first, then person, so the records of one year stand together. Two records with the same
// year and person are not before each other, which is what a sort needs to treat them as equal.
bool AarligOplFoer(const TAarligOpl& a, const TAarligOpl& b) {
    if (a.Aar != b.Aar) {
        return a.Aar < b.Aar;
    }
    return a.Person < b.Person;
}

// ---- TAarligOpl -------------------------------------------------------------

void TAarligOpl::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // Bit 1 of mode resets the values and bit 2 creates the child object. Without bit 2 there is
    // no currency from here, and the methods that use valuta_ do not test for it.
    if ((mode & 1) != 0) {
        Carry = {0, 0};
        felt::ResetFields(*this, felt::Tabel(*this));
    }
    if ((mode & 2) != 0) {
        newValuta();
        ClassText = "Årlige oplysninger ";
    }
}

void TAarligOpl::newValuta() {
    valuta_ = MakeBusinessObj<TValuta>(this);
}

// The stream is read in sequence, so this must be called exactly where the layout has its
// currency. The object read takes the place of the one held before and gets this record as owner.
void TAarligOpl::readValuta(TStrmDskObj& strm) {
    valuta_ = strm.ReadObj<TValuta>(16700);
    valuta_->SetOwner(this);
}

void TAarligOpl::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TAarligOpl::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    // From 710 on, the field table and the version number describe the base's whole part. Older
    // layouts are read by hand below, value by value, in the order they were written.
    if (v >= 710) {
        felt::LoadFields(*this, felt::Tabel(*this), strm, v);
        return;
    }
    // Before 690 the derived record stores everything after the person; 690
    // to 709 store two values of the share's 25 % parts among the amounts.
    Aar = strm.ReadI32();
    // These files hold no person, so Person keeps the value it had. The derived Load goes on in
    // the stream right after the year.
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
    UdbytteUdlodningKI = strm.ReadDouble();
    // Read here because it lies between two of the base's own amounts; left out, the next field
    // would receive this value and everything after it would be shifted. The share's Load fetches
    // it from Carry afterwards.
    Carry[0] = strm.ReadDouble();
    UdbytteUdlodningSkat = strm.ReadDouble();
    UdbytteUdlodningEjSkat = strm.ReadDouble();
    Carry[1] = strm.ReadDouble();
    UsedAutoKurs = strm.ReadBool();
    UseMinusAngivelse = strm.ReadBool();
}

void TAarligOpl::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // The cast to a reference throws std::bad_cast if source is of another class, and by then the
    // base part has already been copied.
    felt::AssignFields(*this, dynamic_cast<const TAarligOpl&>(source), felt::Tabel(*this), mode, key, extra);
}

bool TAarligOpl::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAarligOpl*>(other);
    // A failed pointer cast gives null, so another class counts as different instead of throwing.
    // The null test must stand before *o is used.
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// The currency fetch and both price fetches take their period from here, so they look up the same
// one for a given slutDato.
std::int32_t TAarligOpl::MaanedId(double slutDato) const {
    return GetPeriodNumber(Aar, slutDato);
}

void TAarligOpl::HentAutoValutaKurs(const KursOpslag& kurser, double slutDato) {
    if (!valuta_->UsedAutoValutaKurs) {
        return;
    }
    double kurs = 0;
    // The rate is stored only when the lookup reports success. On a miss the 0 in kurs is dropped
    // and the currency keeps its earlier rate.
    if (kurser.ValutaKurs(valuta_->GetValutaKode(), MaanedId(slutDato), kurs)) {
        valuta_->SetValutaKurs(kurs);
    }
}

// Called on the new year's record with the preceding year's as forrige. The amounts, the price and
// the reporting mark are decided separately by codes in the file name, so one file can carry over
// some of them and not the others.
void TAarligOpl::OvertagForrigeAar(const TAarligOpl& forrige, const AabenKundeFil& fil) {
    const bool s2016 = fil.NavnIndeholder(rollover::AarligOplS2016());
    if (fil.NavnIndeholder(rollover::AarligOplListeA()) || (s2016 && Aar == 2016)) {
        UdbytteUdlodningAI = forrige.UdbytteUdlodningAI;
        UdbytteUdlodningKI = forrige.UdbytteUdlodningKI;
        UdbytteUdlodningSkat = forrige.UdbytteUdlodningSkat;
        UdbytteUdlodningEjSkat = forrige.UdbytteUdlodningEjSkat;
    }
    // This list is tested before the 2016 case and wins over it. Its files take the old price, but
    // the two codes named below leave the currency rate as it is.
    if (fil.NavnIndeholder(rollover::AarligOplListeB())) {
        SetKurs(forrige.Kurs);
        if (!fil.NavnIndeholder({"P-O-2-1-1", "P-O-2-2"})) {
            valuta_->SetValutaKurs(forrige.valuta_->GetValutaKurs());
        }
    } else if (s2016) {
        // For these files a record of another year keeps its price even when that is 0, because
        // the default of 100 belongs to the last branch only.
        if (Aar == 2016) {
            valuta_->SetValutaKurs(forrige.valuta_->GetValutaKurs());
            SetKurs(forrige.Kurs);
        }
    } else if (Kurs == 0) {
        // A new year without a price starts at 100; a price that is already there, say 98.5, is
        // kept.
        SetKurs(100);
    }
    if (fil.NavnIndeholder({"P-I-2-1", "P-I-2-2-1"})) {
        IndberettetTilSkat = forrige.IndberettetTilSkat;
    }
}

// Leaves the section open so that a derived class can add its own fields to it. Each caller must
// end with EndSection.
void TAarligOpl::writeXmlBase(TXmlTransformer& xml, TXmlMapper* mapper) const {
    xml.BeginSectionPerson("AarligOpl", Person == pPerson1 ? 1 : 2);
    felt::WriteXmlFields(*this, xml, mapper);
}

void TAarligOpl::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml, mapper);
    xml.EndSection();
}

void TAarligOpl::WriteExcel(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
    // The derived class adds its columns after the common ones. Both calls get the same header
    // flag, so headings and values follow the same column order.
    WriteExcelKolonner(header, sink);
}

// ---- TAarligOplAktie --------------------------------------------------------

void TAarligOplAktie::Init(TBusinessObj* owner, std::uint8_t mode) {
    TAarligOpl::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TAarligOplAktie::Save(TStrmDskObj& strm) const {
    TAarligOpl::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TAarligOplAktie::Load(TStrmDskObj& strm) {
    TAarligOpl::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    if (v < 200) {
        KursDato = strm.ReadDouble();
        Kurs = strm.ReadDouble();
        UdbytteUdlodningKI = strm.ReadDouble();
        // No currency is read at this point for these files, so a new one is made; the next
        // ReadDouble continues directly after the distribution amount.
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
        // The layout grew in steps: version 349 ends before these four values, 350 has them, and
        // from 630 the reporting byte follows too.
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
        // For 690 to 709 the base has already read these two from among its own amounts. The copy
        // relies on TAarligOpl::Load having run first.
        UdbytteKI25 = Carry[0];
        UdbytteSkat25 = Carry[1];
    } else {
        felt::LoadFields(*this, felt::Tabel(*this), strm, v);
        // This one version stored the base's last field after the share's.
        if (v == 710) {
            IndberettetTilSkat = strm.ReadU8();
        }
    }
    // Comes last because the currency object may have been replaced while loading.
    LinkChildren();
}

void TAarligOplAktie::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                             std::int32_t extra) {
    TAarligOpl::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TAarligOplAktie&>(source), felt::Tabel(*this), mode, key,
                       extra);
}

bool TAarligOplAktie::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                              std::int32_t extra) const {
    if (!TAarligOpl::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAarligOplAktie*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

void TAarligOplAktie::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
}

void TAarligOplAktie::HentAutoKurs(const KursOpslag& kurser, double slutDato) {
    const VaerdiPapirView* papir = Papir();
    // A price is fetched only when the record asks for it and belongs to a security, since the
    // security supplies the code to look up. A failed lookup keeps the old price.
    if (!UsedAutoKurs || papir == nullptr) {
        return;
    }
    double kurs = 0;
    if (kurser.AktieKurs(papir->GetFondskode(), MaanedId(slutDato), kurs)) {
        SetKurs(kurs);
    }
}

void TAarligOplAktie::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml, mapper);
    felt::WriteXmlFields(*this, xml, mapper);
    xml.EndSection();
}

// The currency field holds three characters and a terminator: a longer code
// is cut, so the library never reads a code without its terminator.
void TAarligOplAktie::FillAarligOplAktRec(std::array<std::uint8_t, 103>& record) const {
    // The zeros matter beyond tidiness: the bytes after a short currency code and its terminator
    // are never written below. With "DKK" in bytes 17 to 19, byte 20 stays 0.
    record.fill(0);
    RecDate date{};
    DateToRecDate(KursDato, date);
    std::memcpy(record.data(), date.data(), 9);
    putDouble(record, 9, Kurs);
    // Converted before it is cut, because CP1252 uses one byte per character. Cutting the UTF-8
    // text at three bytes could split a character.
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
    // Here the persons count from 0, unlike the XML, which uses 1 and 2. The number fills bytes 61
    // to 64, right up to the next amount at 65.
    putInt(record, 61, Person == pPerson2 ? 1u : 0u, 4);
    putDouble(record, 65, UdbytteKI25);
    putDouble(record, 73, UdbytteAI25);
    putDouble(record, 81, UdbytteSkat25);
    putDouble(record, 89, UdbytteEjSkat25);
    putInt(record, 97, static_cast<std::uint32_t>(Aar), 4);
    // The last field fills bytes 101 and 102, the end of the record. A nonzero mark is written as
    // 1.
    putInt(record, 101, IndberettetTilSkat ? 1u : 0u, 2);
}

// ---- TAarligOplObligation ---------------------------------------------------

void TAarligOplObligation::Init(TBusinessObj* owner, std::uint8_t mode) {
    TAarligOpl::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TAarligOplObligation::Save(TStrmDskObj& strm) const {
    TAarligOpl::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TAarligOplObligation::Load(TStrmDskObj& strm) {
    TAarligOpl::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    // The bond has its own order in the old files: the interest follows the price, and the
    // currency comes last instead of among the amounts.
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
            // These two reads are needed to reach the tax amount behind them. A file of version
            // 300 skips all three and goes straight on to the currency.
            Carry[0] = strm.ReadDouble();
            Carry[1] = strm.ReadDouble();
            UdbytteUdlodningSkat = strm.ReadDouble();
        }
        readValuta(strm);
    } else {
        felt::LoadFields(*this, felt::Tabel(*this), strm, v);
    }
    LinkChildren();
}

void TAarligOplObligation::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                  std::int32_t extra) {
    TAarligOpl::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TAarligOplObligation&>(source), felt::Tabel(*this), mode,
                       key, extra);
}

bool TAarligOplObligation::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                   std::int32_t extra) const {
    if (!TAarligOpl::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TAarligOplObligation*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

void TAarligOplObligation::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
}

void TAarligOplObligation::HentAutoKurs(const KursOpslag& kurser, double slutDato) {
    const VaerdiPapirView* papir = Papir();
    if (!UsedAutoKurs || papir == nullptr) {
        return;
    }
    double kurs = 0;
    // Same rules as for a share, but the price is looked up among the bonds.
    if (kurser.ObligationKurs(papir->GetFondskode(), MaanedId(slutDato), kurs)) {
        SetKurs(kurs);
    }
}

void TAarligOplObligation::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml, mapper);
    felt::WriteXmlFields(*this, xml, mapper);
    xml.EndSection();
}

} // namespace kursvang
