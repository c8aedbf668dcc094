#include "kursvang/model/undergruppe.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/rollover_codes.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/xml_transformer.h"

namespace kursvang {

// ---- TUndergruppeObj --------------------------------------------------------

void TUndergruppeObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        Nummer = -1;
        Tekst.clear();
        Udskriv = true;
    }
}

void TUndergruppeObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    strm.WriteI32(Nummer);
    strm.WriteObjStringValue(Tekst);
    strm.WriteBool(Udskriv);
}

void TUndergruppeObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    Nummer = strm.ReadI32();
    Tekst = strm.ReadObjStringValue();
    Udskriv = strm.ReadBool();
}

void TUndergruppeObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                             std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TUndergruppeObj&>(source);
    Nummer = src.Nummer;
    Tekst = src.Tekst;
    Udskriv = src.Udskriv;
}

bool TUndergruppeObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                              std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TUndergruppeObj*>(other);
    if (o == nullptr || Nummer != o->Nummer || Tekst != o->Tekst || Udskriv != o->Udskriv) {
        NotEqual();
        return false;
    }
    return true;
}

// ---- THuskTabObj ------------------------------------------------------------

void THuskTabObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        TopRow = 1;
        LeftCol = 1;
        FocusRow = 1;
        FocusCol = 0;
    }
}

void THuskTabObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    strm.WriteI32(TopRow);
    strm.WriteI32(LeftCol);
    strm.WriteI32(FocusRow);
    strm.WriteI32(FocusCol);
}

void THuskTabObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    TopRow = strm.ReadI32();
    LeftCol = strm.ReadI32();
    FocusRow = strm.ReadI32();
    FocusCol = strm.ReadI32();
}

void THuskTabObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const THuskTabObj&>(source);
    TopRow = src.TopRow;
    LeftCol = src.LeftCol;
    FocusRow = src.FocusRow;
    FocusCol = src.FocusCol;
}

// ---- TModificeretLagerprincipKurser -----------------------------------------

void TModificeretLagerprincipKurser::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        Dato = 0;
        Kurs = 0;
        ValKurs = 0;
    }
}

void TModificeretLagerprincipKurser::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    strm.WriteDouble(Dato);
    strm.WriteDouble(Kurs);
    strm.WriteDouble(ValKurs);
}

void TModificeretLagerprincipKurser::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    Dato = strm.ReadDouble();
    Kurs = strm.ReadDouble();
    if (AnlaegFilVersion() <= 701) {
        ValKurs = 100;
    } else {
        ValKurs = strm.ReadDouble();
    }
}

void TModificeretLagerprincipKurser::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                            std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TModificeretLagerprincipKurser&>(source);
    Dato = src.Dato;
    SetKurs(src.Kurs);
    ValKurs = src.ValKurs;
}

void TModificeretLagerprincipKurser::Aarsrulning() {
    if (Dato != 0) {
        Dato = IncOneYear(Dato); // 29 February moves to 28 February
    }
}

void TModificeretLagerprincipKurser::WriteXml(TXmlTransformer& xml) const {
    xml.BeginSection("ModificeretLagerprincipKurser");
    xml.AddDate("Dato", Dato);
    xml.AddFloat("Kurs", Kurs);
    xml.AddFloat("ValKurs", ValKurs);
    xml.EndSection();
}

// ---- TStatusSkifte ----------------------------------------------------------

void TStatusSkifte::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        Dato = 0;
        Kurs = 0;
        ValKurs = 100;
        SkiftType = stskPortefoeljeTilDatterKoncern;
    }
}

void TStatusSkifte::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    strm.WriteDouble(Dato);
    strm.WriteDouble(Kurs);
    strm.WriteDouble(ValKurs);
    strm.WriteI32(SkiftType);
}

void TStatusSkifte::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    Dato = strm.ReadDouble();
    Kurs = strm.ReadDouble();
    if (AnlaegFilVersion() <= 701) {
        ValKurs = 100;
    } else {
        ValKurs = strm.ReadDouble();
    }
    SkiftType = strm.ReadI32();
}

void TStatusSkifte::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                           std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    const auto& src = dynamic_cast<const TStatusSkifte&>(source);
    Dato = src.Dato;
    Kurs = src.Kurs;
    ValKurs = src.ValKurs;
    SkiftType = src.SkiftType;
}

void TStatusSkifte::Aarsrulning() {
    if (Dato == 0) {
        return;
    }
    if (CurrentFileNameContains(rollover::StatusSkifteFlyt())) {
        Dato = IncOneYear(Dato);
    }
    if (CurrentFileNameContains(rollover::AarligOplS2016()) && IndkomstAarFor(this, Dato) == 2015) {
        Dato = IncOneYear(Dato);
    }
}

void TStatusSkifte::WriteXml(TXmlTransformer& xml) const {
    xml.BeginSection("Statusskift");
    xml.AddDate("Dato", Dato);
    xml.AddFloat("Kurs", Kurs);
    xml.AddFloat("ValKurs", ValKurs);
    xml.AddInteger("SkiftType", SkiftType, false);
    xml.EndSection();
}

} // namespace kursvang
