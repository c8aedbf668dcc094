#pragma once
// The control rules of the bond master-data dialog, without widgets: the
// interest fields of a bond against an investment certificate, the §19 box
// against the business boxes, reporting, minimum interest, the principle
// buttons and the switch to mark-to-market per person, and the term-date
// check. The dialog reads its controls into these structures, runs the rules
// and writes the result back.

#include "kursvang/model/enums.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"

#include <string>

namespace kursvang {

struct TNumCtl {
    bool Enabled = true;
    double Value = 0;
    bool operator==(const TNumCtl&) const = default;
};

struct TObligationStamKontroller {
    TCtl Noteret, InvBevis, OpfMinRente, OpfMinRenteLabel, IndbP1, IndbP2, IndbLabel, Pgf19;
    TCtl NaeringP1, NaeringP2, NaeringLabel, Person2Label;
    TCtl RenteLabel, TilskrivLabel, TerminLabel;
    TNumCtl Rente;
    TTextCtl Tilskriv; // the chosen accrual's text, empty for none
    TTextCtl Termin;   // "dd-mm", empty for none
    TCtl LagerP1, RealP1, LagerP2, RealP2;
    TCtl SkiftP1, SkiftP2, SkiftLabelP1, SkiftLabelP2;
    TTextCtl AarP1, AarP2;
    bool TidligereRealVistP1 = false, TidligereRealVistP2 = false;
    TPgf19Panel Pgf19Panel;
    bool operator==(const TObligationStamKontroller&) const = default;
};

struct TObligationStamFakta {
    bool Selskab = false;           // a company customer
    std::uint8_t CivilTilstand = 0; // 0 married, 1 unmarried, 2 cohabiting
    double FraDato = 0;             // the bond's §19 from-date
    // The stored interest terms, shown again when the fields come back.
    double RenteSats = 0;
    TTilskrivType Tilskriv = tsAarlig;
    double Termin = 0;
    bool TidligereRealisationP1 = false, TidligereRealisationP2 = false;
};

// Runs the rules; with `changed` (a click, not the loading) a person with one
// enabled principle button gets it checked, and a changed button sets `modified`.
void OpdaterObligationPrincipper(TObligationStamKontroller& k, const TObligationStamFakta& f, bool changed,
                                 bool& modified);

// The accrual types the dialog offers: "Årlig", "Halvårlig", "Kvartal".
std::vector<std::string> TilskrivValg();

// The term date of a "dd-mm" text, kept in the year 1900 (so 29 February is
// no date); 0 when the text is no date.
double TerminsdatoAfTekst(const std::string& text);
// Whether the enabled term-date field holds a valid day and month.
bool CheckTerminsdato(bool enabled, const std::string& text);
inline constexpr const char* kUgyldigTerminsdato = "Ugyldig dato i terminsdato.";

// The notice when the switch to mark-to-market is checked.
std::string PrincipSkiftTekst(bool invBevis);

} // namespace kursvang
