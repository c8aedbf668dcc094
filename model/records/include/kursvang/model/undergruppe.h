// Subgroups, remembered table positions, modified mark-to-market prices and
// status changes.
#pragma once

#include "kursvang/model/enums.h"
#include "kursvang/model/frr_basis.h"

#include <string>

namespace kursvang {

class TXmlTransformer;

class TUndergruppeObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TUndergruppeObj, 17500)
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;

    std::int32_t Nummer = -1;
    std::string Tekst;
    bool Udskriv = true;
};

// Where the user stood in one of the main window's tables (memory only).
class THuskTabObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(THuskTabObj, 17900)

    std::int32_t TopRow = 0;
    std::int32_t LeftCol = 0;
    std::int32_t FocusRow = 0;
    std::int32_t FocusCol = 0;
};

class TModificeretLagerprincipKurser : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TModificeretLagerprincipKurser, 18000)

    void SetKurs(double value) { Kurs = value; }
    void Aarsrulning();
    void WriteXml(TXmlTransformer& xml) const;

    double Dato = 0;
    double Kurs = 0;
    double ValKurs = 0;
};

class TStatusSkifte : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TStatusSkifte, 18100)

    void Aarsrulning();
    void WriteXml(TXmlTransformer& xml) const;

    double Dato = 0;
    double Kurs = 0;
    double ValKurs = 100;
    std::int32_t SkiftType = stskPortefoeljeTilDatterKoncern;
};

} // namespace kursvang
