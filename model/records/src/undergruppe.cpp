/*
 * Keeps four kinds of business record initialised, stored, copied and, for three of them,
 * compared. Each method lets TFrrBasis do its part first and then has a felt walk handle the
 * class's own fields from its field table. Save and Load must keep that same order, base part and
 * then table, because the stream is read back in the sequence it was written. Two of the classes
 * also move their date at the year rollover and write themselves as an XML section.
 */
#include "kursvang/model/undergruppe.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/rollover_codes.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/xml_transformer.h"

namespace kursvang {

// ---- TUndergruppeObj --------------------------------------------------------

void TUndergruppeObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // Bit 1 of the mode resets the table's fields here, while the other three classes in this file
    // test bit 2. A mode of 1 therefore resets only this class's own fields, and a mode of 3
    // resets them in all four.
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TUndergruppeObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TUndergruppeObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // The version of the file being read goes along with the table, so the walk can allow for
    // fields that an older layout lacks.
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
}

void TUndergruppeObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                             std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    // The source must be a TUndergruppeObj too: the cast is to a reference, so another class
    // throws std::bad_cast, after the base part has run.
    felt::AssignFields(*this, dynamic_cast<const TUndergruppeObj&>(source), felt::Tabel(*this), mode, key,
                       extra);
}

bool TUndergruppeObj::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                              std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    // The pointer cast gives null for a null pointer as well as for another class, so both end as
    // "not equal" and never reach the field walk.
    const auto* o = dynamic_cast<const TUndergruppeObj*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        // NotEqual is called only for a difference found at this level; when the base comparison
        // fails, the method returns without calling it.
        NotEqual();
        return false;
    }
    return true;
}

// ---- THuskTabObj ------------------------------------------------------------

void THuskTabObj::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    // Without bit 2 the fields keep the values they had, so calling Init again with another mode
    // does not restore the defaults.
    if ((mode & 2) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void THuskTabObj::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void THuskTabObj::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    felt::LoadFields(*this, felt::Tabel(*this), strm, AnlaegFilVersion());
}

void THuskTabObj::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const THuskTabObj&>(source), felt::Tabel(*this), mode, key, extra);
}

// ---- TModificeretLagerprincipKurser -----------------------------------------

void TModificeretLagerprincipKurser::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TModificeretLagerprincipKurser::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TModificeretLagerprincipKurser::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    felt::LoadFields(*this, felt::Tabel(*this), strm, v);
    // Files up to version 701 get a ValKurs of 100. This has to come after the field walk, which
    // could otherwise replace the value: a file of version 701 ends with 100, one of version 702
    // keeps what the walk gave.
    if (v <= 701) {
        ValKurs = 100;
    }
}

void TModificeretLagerprincipKurser::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                            std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TModificeretLagerprincipKurser&>(source), felt::Tabel(*this),
                       mode, key, extra);
}

bool TModificeretLagerprincipKurser::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                             std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TModificeretLagerprincipKurser*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

void TModificeretLagerprincipKurser::Aarsrulning() {
    // A date of 0 means that none is set. It stays 0, since adding a year would turn it into a
    // real date.
    if (Dato != 0) {
        Dato = IncOneYear(Dato); // 29 February moves to 28 February
    }
}

void TModificeretLagerprincipKurser::WriteXml(TXmlTransformer& xml) const {
    xml.BeginSection("ModificeretLagerprincipKurser");
    // The null argument is the mapper, so the fields are written without one. The section opened
    // above must be closed after them, or what follows would be nested inside it.
    felt::WriteXmlFields(*this, xml, nullptr);
    xml.EndSection();
}

// ---- TStatusSkifte ----------------------------------------------------------

void TStatusSkifte::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 2) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
}

void TStatusSkifte::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TStatusSkifte::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    felt::LoadFields(*this, felt::Tabel(*this), strm, v);
    // The same rule as for the modified prices: version 701 and older end with 100, whatever the
    // field walk left in ValKurs.
    if (v <= 701) {
        ValKurs = 100;
    }
}

void TStatusSkifte::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                           std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TStatusSkifte&>(source), felt::Tabel(*this), mode, key,
                       extra);
}

bool TStatusSkifte::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                            std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TStatusSkifte*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

// The codes found in the customer file's name decide whether the date moves. The two tests are
// independent and run in order, and a name with neither code leaves the date alone.
void TStatusSkifte::Aarsrulning(const AabenKundeFil& fil) {
    if (Dato == 0) {
        return;
    }
    if (fil.NavnIndeholder(rollover::StatusSkifteFlyt())) {
        Dato = IncOneYear(Dato);
    }
    // The income year is worked out from the date as the first test left it, so the order matters:
    // a date already carried out of income year 2015 is not moved again here.
    if (fil.NavnIndeholder(rollover::AarligOplS2016()) && IndkomstAarFor(this, Dato) == 2015) {
        Dato = IncOneYear(Dato);
    }
}

void TStatusSkifte::WriteXml(TXmlTransformer& xml) const {
    // The section name differs from the class name, so renaming the class must not change this
    // text, which readers of the XML depend on.
    xml.BeginSection("Statusskift");
    felt::WriteXmlFields(*this, xml, nullptr);
    xml.EndSection();
}

} // namespace kursvang
