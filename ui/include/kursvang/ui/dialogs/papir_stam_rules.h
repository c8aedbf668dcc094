#pragma once
// The control rules of the securities' master-data dialogs, without widgets:
// which boxes, principle buttons, §19 dates and switch years are enabled,
// cleared or chosen, from the customer's facts and the boxes' states. The
// dialogs read their controls into these structures, run the rules and
// write the result back.

#include <cstdint>
#include <string>

namespace kursvang {

struct TCtl {
    bool Enabled = true;
    bool Checked = false;
    bool operator==(const TCtl&) const = default;
};

struct TTextCtl {
    bool Enabled = true;
    std::string Text;
    bool operator==(const TTextCtl&) const = default;
};

// Taxed as persons (1) and married (0) or cohabiting (2).
bool HasTwoPersons(std::uint8_t beskatning, std::uint8_t civilTilstand);

// Reporting to the tax authority: an unlisted security disables and clears
// the label and both boxes; a listed one enables the label and person 1's
// box, and person 2's only for two persons.
void SetIndbTilSkatControls(bool twoPersons, bool listed, TCtl& p2, TCtl& p1, TCtl& label);

// The §19 panel: enabled when the §19 box is enabled and checked and the
// security unlisted; then the dates show `fraDato` and a year later less a
// day (or the income year 2016). Disabled, its dates are emptied and
// `modified` is set when the security had a from-date. The to-date stays read-only.
struct TPgf19Panel {
    TCtl Heading, Button, FraLabel, TilLabel, Note;
    TTextCtl Fra, Til;
    bool operator==(const TPgf19Panel&) const = default;
};
void SetPgf19Controls(bool boxEnabled, bool boxChecked, bool listed, double fraDato, TPgf19Panel& panel,
                      bool& modified);

// A switch year's label and edit follow the switch box.
void SetSkiftControls(bool checked, TCtl& label, TTextCtl& year);

// "dd-mm-yyyy" of the day before the same date one year later.
std::string TilDatoText(double fraDato);

// The share master-data dialog's controls that the rules touch.
struct TAktieStamKontroller {
    TCtl Noteret, InvBevis, IndbP1, IndbP2, IndbLabel, Pgf19, NaeringP1, NaeringP2, NaeringLabel;
    TCtl LagerP1, RealP1, LagerP2, RealP2;
    TCtl SkiftP1, SkiftP2, SkiftLabelP1, SkiftLabelP2;
    TTextCtl AarP1, AarP2;
    TPgf19Panel Pgf19Panel;
    bool operator==(const TAktieStamKontroller&) const = default;
};

struct TAktieStamFakta {
    bool Selskab = false;           // a company customer
    std::uint8_t CivilTilstand = 0; // 0 married, 1 unmarried, 2 cohabiting
    double FraDato = 0;             // the share's §19 from-date
};

// Runs the rules; with `changed` (a click, not the loading) every person gets
// a valid principle and a difference from before sets `modified`.
void OpdaterAktiePrincipper(TAktieStamKontroller& k, const TAktieStamFakta& f, bool changed, bool& modified);

} // namespace kursvang
