#pragma once
// The control rules of the securities' master-data dialogs, without widgets:
// which boxes, principle buttons, §19 dates and switch years are enabled,
// cleared or chosen, from the customer's facts and the boxes' states. The
// dialogs read their controls into these structures, run the rules and
// write the result back.

#include <cstdint>
#include <functional>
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

// A control switched off: disabled and cleared.
void ClearControl(TCtl& c);
void ClearControl(TTextCtl& c);
// A valid choice between the two buttons of a person: the only enabled one
// becomes the choice; with `preferReal`, realisation is chosen when both are
// enabled and neither is.
void ValidChoice(TCtl& lager, TCtl& real, bool preferReal = false);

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

// The §19 panel and the switch-year fields of the persons, the last step of
// both dialogs' rules (`Kontroller`: the share's or the bond's controls).
// True when the §19 panel emptied stored dates.
template <class Kontroller>
bool SetPgf19OgSkiftControls(Kontroller& k, double fraDato, bool twoPersons) {
    bool panelModified = false;
    SetPgf19Controls(k.Pgf19.Enabled, k.Pgf19.Checked, k.Noteret.Checked, fraDato, k.Pgf19Panel,
                     panelModified);
    SetSkiftControls(k.SkiftP1.Checked, k.SkiftLabelP1, k.AarP1);
    if (twoPersons)
        SetSkiftControls(k.SkiftP2.Checked, k.SkiftLabelP2, k.AarP2);
    return panelModified;
}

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

namespace kursvang {

// Leaving the §19 from-date of a share or a bond. The to-date becomes the
// from-date plus one year less a day (empty while the from-date is empty or
// no date). A from-date whose day and month changed from the security's
// stored one gets two notices: on the customer's start day and month the
// income years coincide (closing that notice other than by OK puts the
// entry text back and ends the exit), and with the price database loaded a
// date that is no month's last day is told that only month-end prices are
// fetched automatically.
struct TPgf19FraExit {
    std::string EntryText;    // the from-date's text when the field was entered
    std::string FraText;      // its text now
    double StoredFraDato = 0; // the security's `FraDato`
    double StartDato = 0;     // the customer's start date
    bool PriceDatabase = false;
};

struct TPgf19FraExitResult {
    std::string FraText;     // what the from-date shows afterwards
    std::string TilText;     // what the to-date shows afterwards
    bool SetTilDato = false; // the security's `TilDato` takes the to-date
    double TilDato = 0;
};

inline constexpr const char* kPgf19SammenfaldTekst =
    "§19-selskabets/-foreningens indkomstår er sammenfaldende med skatteyderens indkomstår,\r\n"
    "hvorfor ultimokurser tages fra de årlige oplysninger og dermed ikke skal angives her.";
inline constexpr const char* kUltimoKursTekst = "Automatisk kursopdatering anvender kun månedens ultimokurs.";

// `notice` shows a confirmation with an OK button and answers its modal result.
TPgf19FraExitResult Pgf19FraExit(const TPgf19FraExit& in,
                                 const std::function<int(const std::string&)>& notice);

// Leaving the currency combo: the text of a chosen entry ("EUR    (Euro)")
// becomes the entry's code; a typed text stays. `chosenText` is the text of
// the item the combo's text names (empty when it names none).
std::string ValutaExitTekst(const std::string& text, const std::string& chosenText,
                            const std::string& chosenCode);

// A typed currency text: upper-cased, digits refused.
std::string ValutaTastetTekst(const std::string& text);

} // namespace kursvang
