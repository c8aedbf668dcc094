// Subgroups, remembered table positions, modified mark-to-market prices and
// status changes.
#pragma once

#include "kursvang/model/aaben_kunde_fil.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/frr_basis.h"

#include <string>
#include <tuple>

namespace kursvang {

class TXmlTransformer;

class TUndergruppeObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TUndergruppeObj, 17500)
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;

    static constexpr auto Felter() {
        using R = TUndergruppeObj;
        using namespace felt;
        return std::tuple{
            MakeField("Nummer", &R::Nummer).Initial(-1).NoXml(),
            MakeField("Tekst", &R::Tekst).NoXml(),
            MakeField("Udskriv", &R::Udskriv).Initial(true).NoXml(),
        };
    }

    std::int32_t Nummer = -1;
    std::string Tekst;
    bool Udskriv = true;
};

// Where the user stood in one of the main window's tables (memory only).
class THuskTabObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(THuskTabObj, 17900)

    // Positions are copied but never make two customers differ.
    static constexpr auto Felter() {
        using R = THuskTabObj;
        using namespace felt;
        return std::tuple{
            MakeField("TopRow", &R::TopRow).Initial(1).NotCompared().NoXml(),
            MakeField("LeftCol", &R::LeftCol).Initial(1).NotCompared().NoXml(),
            MakeField("FocusRow", &R::FocusRow).Initial(1).NotCompared().NoXml(),
            MakeField("FocusCol", &R::FocusCol).NotCompared().NoXml(),
        };
    }

    std::int32_t TopRow = 0;
    std::int32_t LeftCol = 0;
    std::int32_t FocusRow = 0;
    std::int32_t FocusCol = 0;
};

class TModificeretLagerprincipKurser : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TModificeretLagerprincipKurser, 18000)
    KURSVANG_MODEL_COMPARE

    void SetKurs(double value) { Kurs = value; }
    void Aarsrulning();
    void WriteXml(TXmlTransformer& xml) const;

    // Every field is typed by the user, so every field is compared: an edit
    // of only one must make the customer differ from its saved state. Files
    // up to 701 store no currency rate (it was 100).
    static constexpr auto Felter() {
        using R = TModificeretLagerprincipKurser;
        using namespace felt;
        return std::tuple{
            MakeField("Dato", &R::Dato).Xml(Form::Date),
            MakeField("Kurs", &R::Kurs),
            MakeField("ValKurs", &R::ValKurs).Since(702),
        };
    }

    double Dato = 0;
    double Kurs = 0;
    double ValKurs = 0;
};

class TStatusSkifte : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TStatusSkifte, 18100)
    KURSVANG_MODEL_COMPARE

    void Aarsrulning(const AabenKundeFil& fil);
    void WriteXml(TXmlTransformer& xml) const;

    // Every field is typed by the user, so every field is compared (as for a
    // modified price). Files up to 701 store no currency rate (it was 100).
    static constexpr auto Felter() {
        using R = TStatusSkifte;
        using namespace felt;
        return std::tuple{
            MakeField("Dato", &R::Dato).Xml(Form::Date),
            MakeField("Kurs", &R::Kurs),
            MakeField("ValKurs", &R::ValKurs).Since(702).Initial(100.0),
            MakeField("SkiftType", &R::SkiftType).Initial(stskPortefoeljeTilDatterKoncern),
        };
    }

    double Dato = 0;
    double Kurs = 0;
    double ValKurs = 100;
    std::int32_t SkiftType = stskPortefoeljeTilDatterKoncern;
};

} // namespace kursvang
