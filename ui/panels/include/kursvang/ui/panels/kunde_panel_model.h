#pragma once
// The rules of the customer panel without a window: what each field shows
// for a customer, what the taxpayer kind, the civil status, the CVR number
// and the start date do when they change, and how the fields are checked and
// written back. The panel (kunde_panel.h) mirrors this state in its controls;
// questions and messages go through the user-interface seam.

#include "kursvang/model/kunde.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kursvang {

/// The fields of the panel, by the validation codes of the customer where
/// it has them.
enum class TKundeFelt {
    Ingen,
    Beskatning,
    Startdato,
    CvrNr,
    CprPerson1,
    NavnPerson1,
    CprPerson2,
    NavnPerson2,
    PostNr,
};

/// The field of a validation code of the customer; Ingen for other codes.
TKundeFelt FeltOfValideringskode(std::int32_t code);

/// What the panel shows.
struct TKundeForm {
    std::string Beskatning = "Person"; ///< "Person" or "Selskab"
    std::string Startdato;             ///< "dd-mm-yyyy" or empty
    std::string Slutdato;
    std::string CvrNr;
    std::string CprPerson1; ///< the ten places without the dash
    std::string NavnPerson1;
    std::string CprPerson2;
    std::string NavnPerson2;
    std::string AlderPerson1; ///< "Alder: 66 år", empty when hidden
    std::string AlderPerson2;
    int CivilTilstand = 0; ///< 0 Gift, 1 Ugift, 2 Samboende
    bool GiftHeleAaret = false;
    bool GiftHeleAaretEnabled = true;
    bool CivilEnabled = true;
    std::string Adr[4];
    std::string PostNr; ///< four digits or empty
    std::string By;
    std::string Tlf;
    std::string Email;
    bool SendMailEnabled = false;

    // Taxpayer layout.
    std::string Person1Caption = " Person 1 ";
    bool CvrVisible = false; ///< the CVR field instead of person 1's CPR field
    bool Person2Enabled = true;
};

/// What the panel needs of the main window.
struct TKundePanelHost {
    /// Switches the main window to person 1 (0) or 2 (1).
    std::function<void(int person)> SelectPerson;
    /// Enables the main window's "Person 2" action.
    std::function<void(bool enabled)> EnablePerson2;
    /// False while the sibling tax program owns the master data.
    std::function<bool()> StandAlone;
};

class TKundePanelModel {
public:
    TKundeForm Form;
    TKundePanelHost Host;
    TKunde* Kunde = nullptr;
    /// False while ObjToForm fills the fields.
    bool Loaded = true;
    /// Set by FormToObj when the start date changed.
    bool PeriodeAendret = false;
    /// The form as it was last filled from or written to the customer: a
    /// field is written back only when the user changed it, so that what
    /// other windows changed in the customer meanwhile is kept.
    TKundeForm Vist;

    bool StandAlone() const { return !Host.StandAlone || Host.StandAlone(); }

    /// Fills the form from the customer (kept as the panel's customer).
    void ObjToForm(TKunde& kunde);
    /// Lays the form out for the taxpayer kind of Form.Beskatning.
    void AnvendBeskatning();
    void UpdatePerson2();

    /// "Alder: %d år" of a CPR number, empty when its birth year is unknown.
    static std::string AlderTekst(const std::string& cpr);
    void Person1CprExit() { Form.AlderPerson1 = AlderTekst(Form.CprPerson1); }
    void Person2CprExit() { Form.AlderPerson2 = AlderTekst(Form.CprPerson2); }

    /// A radio button of the civil status was clicked (Form.CivilTilstand is the new status).
    void CivilClick();
    /// The taxpayer box changed to `kind`; may ask and put the old kind back.
    void BeskatningChange(const std::string& kind);
    /// Leaving the CVR field: blanks removed; a text that is not a number is
    /// refused with a message (false: the focus stays).
    bool CvrExit();
    void EmailChanged();

    void StartdatoEnter() { startdatoVedEnter_ = Form.Startdato; }
    /// Leaving the start date: the month-end notice, the period question and
    /// the end date.
    void StartdatoExit();

    /// Checks every field that must be read before anything is written; on a
    /// bad one says why in Fejl (shown unless silent) and answers the field.
    TKundeFelt CheckForm(bool silent);
    /// Writes the form into the customer; nothing is written when CheckForm
    /// fails (answered as false with the field).
    bool FormToObj(TKunde& kunde, bool silent, TKundeFelt& fejlFelt);
    /// The panel's commit: FormToObj and the customer's validation. False
    /// with the field to focus when something failed, and why in Fejl.
    bool Commit(bool silent, TKundeFelt& fejlFelt);
    /// Why the last commit failed; empty after one that passed.
    std::string Fejl;

    /// Person 2 can be entered (a person taxpayer, not "Ugift").
    bool Person2Kan() const { return Form.Beskatning != "Selskab" && Form.CivilTilstand != 1; }

private:
    void selectPerson(int person) {
        if (Host.SelectPerson)
            Host.SelectPerson(person);
    }
    std::string startdatoVedEnter_;
    int sidsteCivil_ = 0;
};

/// "dd-mm-yyyy" of a date; empty for 0 or less.
std::string KundeDatoTekst(double date);
/// The last day of the period that starts on the date.
double PeriodeSlut(double start);

} // namespace kursvang
