/*
 * Decides which tax choices for a share are open, ticked or blank, and how typed dates and
 * currencies are completed, working on plain control states instead of widgets.
 * OpdaterAktiePrincipper is the main path: it settles the mutual exclusions first, then the
 * choices that depend on them, and last the §19 and switch fields. The helpers change the states
 * they are given in place, and the modified flag is only ever raised, so one flag can collect the
 * result of several calls. The date and currency functions return their results and leave it to
 * the caller to apply them.
 */
#include "kursvang/ui/dialogs/papir_stam_rules.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/auto_kurser.h"

#include <cctype>

namespace kursvang {

namespace {

// A radio button keeps its choice while enabled; a disabled one is cleared.
void radio(TCtl& c, bool enabled) {
    c.Enabled = enabled;
    if (!enabled)
        c.Checked = false;
}

} // namespace

// Disabling also drops the content, here and in the text overload, so a choice that no longer
// applies cannot linger behind a greyed-out control.
void ClearControl(TCtl& c) {
    c.Enabled = false;
    c.Checked = false;
}

void ClearControl(TTextCtl& c) {
    c.Enabled = false;
    c.Text.clear();
}

// Moves the choice to the one button that is enabled. With both enabled an existing choice stands,
// and realisation is filled in only if neither is checked and preferReal is set; with both
// disabled nothing happens.
void ValidChoice(TCtl& lager, TCtl& real, bool preferReal) {
    if (lager.Enabled && !real.Enabled)
        lager.Checked = true, real.Checked = false;
    else if (real.Enabled && !lager.Enabled)
        real.Checked = true, lager.Checked = false;
    else if (preferReal && real.Enabled && lager.Enabled && !real.Checked && !lager.Checked)
        real.Checked = true;
}

// Both conditions must hold. OpdaterAktiePrincipper passes 1 for beskatning, so there the result
// rests on civilTilstand alone.
bool HasTwoPersons(std::uint8_t beskatning, std::uint8_t civilTilstand) {
    return beskatning == 1 && (civilTilstand == 0 || civilTilstand == 2);
}

// The second person's control comes before the first person's in the parameter list. Both have the
// same type, so the compiler will not catch a swap.
void SetIndbTilSkatControls(bool twoPersons, bool listed, TCtl& p2, TCtl& p1, TCtl& label) {
    if (!listed) {
        ClearControl(label);
        ClearControl(p1);
        ClearControl(p2);
        return;
    }
    label.Enabled = true;
    p1.Enabled = true;
    if (twoPersons)
        p2.Enabled = true;
    else
        ClearControl(p2);
}

// The period ends the day before the same date a year later: 1 March 2019 goes to 1 March 2020 and
// back one day to 29 February 2020. Going through the calendar year keeps leap years right, which
// a fixed number of days would not.
std::string TilDatoText(double fraDato) {
    return FormatDateTimeStr("dd/mm/yyyy", IncOneYear(fraDato) - 1);
}

void SetPgf19Controls(bool boxEnabled, bool boxChecked, bool listed, double fraDato, TPgf19Panel& panel,
                      bool& modified) {
    // Being listed overrides the tick: the panel closes for a listed share even when the box is
    // enabled and checked.
    const bool on = boxEnabled && boxChecked && !listed;
    for (TCtl* c : {&panel.Heading, &panel.Button, &panel.FraLabel, &panel.TilLabel, &panel.Note}) {
        if (on)
            c->Enabled = true;
        else
            ClearControl(*c);
    }
    if (!on) {
        ClearControl(panel.Fra);
        ClearControl(panel.Til);
        // Closing the panel drops a stored from-date, which is a change to the security; without a
        // stored date there is nothing to lose.
        if (fraDato > 0)
            modified = true;
        return;
    }
    // A date the user already typed stays.
    const double typed = panel.Fra.Enabled ? StrToDateDef(panel.Fra.Text, 0) : 0;
    // The field's earlier Enabled state was read just before this line, since text in a disabled
    // field does not count as typed. The typed date wins, then the stored one, then 1 January
    // 2016, which gives a to-date of 31 December 2016.
    panel.Fra.Enabled = true;
    const double fra = typed > 0 ? typed : fraDato > 0 ? fraDato : EncodeDate(2016, 1, 1);
    panel.Fra.Text = FormatDateTimeStr("dd/mm/yyyy", fra);
    panel.Til.Text = TilDatoText(fra);
    panel.Til.Enabled = false; // computed from the from-date
}

// Opening the fields leaves the year text as it was; closing them empties it.
void SetSkiftControls(bool checked, TCtl& label, TTextCtl& year) {
    if (checked) {
        label.Enabled = true;
        year.Enabled = true;
    } else {
        ClearControl(label);
        ClearControl(year);
    }
}

// Recomputes the whole group from the current ticks. With changed false, missing choices are not
// filled in and differences from the incoming state do not raise modified, though the §19 step at
// the end still can.
void OpdaterAktiePrincipper(TAktieStamKontroller& k, const TAktieStamFakta& f, bool changed, bool& modified) {
    const TAktieStamKontroller before = k;
    const bool twoPersons = !f.Selskab && HasTwoPersons(1, f.CivilTilstand);

    // §19 and business shares exclude each other.
    if (k.NaeringP1.Checked || k.NaeringP2.Checked)
        ClearControl(k.Pgf19);
    else
        k.Pgf19.Enabled = true;
    // Tested after the business marks had their say: if both arrive checked, §19 has just been
    // cleared, so the business marks survive.
    if (k.Pgf19.Checked) {
        ClearControl(k.NaeringLabel);
        ClearControl(k.NaeringP1);
        ClearControl(k.NaeringP2);
    } else {
        k.NaeringLabel.Enabled = k.NaeringP1.Enabled = true;
        k.NaeringP2.Enabled = !f.Selskab;
    }

    if (!f.Selskab) {
        SetIndbTilSkatControls(twoPersons, k.Noteret.Checked, k.IndbP2, k.IndbP1, k.IndbLabel);
        // Undoes the enabling of the second person's business mark above when there is no second
        // person, and blanks that person's switch fields too.
        if (!twoPersons) {
            ClearControl(k.NaeringP2);
            ClearControl(k.SkiftP2);
            ClearControl(k.SkiftLabelP2);
            ClearControl(k.AarP2);
        }
        // A §19 share is on the mark-to-market principle, any other on realisation.
        radio(k.LagerP1, k.Pgf19.Checked);
        radio(k.RealP1, !k.Pgf19.Checked);
        radio(k.LagerP2, twoPersons && k.Pgf19.Checked);
        radio(k.RealP2, twoPersons && !k.Pgf19.Checked);
        // The switch to mark-to-market is for a business share on realisation.
        auto skift = [&](TCtl& box, const TCtl& naering, const TCtl& real, bool allowed) {
            if (allowed && naering.Checked && real.Checked)
                box.Enabled = true;
            else
                ClearControl(box);
        };
        // Ticking §19 while RealP1 is checked shows the order: radio() has cleared and disabled
        // RealP1 and enabled LagerP1, so ValidChoice now checks LagerP1. The switch boxes below
        // read the realisation marks and must come after this; SkiftP1 is then cleared.
        if (changed) {
            ValidChoice(k.LagerP1, k.RealP1, true);
            if (twoPersons)
                ValidChoice(k.LagerP2, k.RealP2, true);
        }
        skift(k.SkiftP1, k.NaeringP1, k.RealP1, true);
        skift(k.SkiftP2, k.NaeringP2, k.RealP2, twoPersons);
    } else {
        // A company may choose realisation only for an unlisted share that is
        // no certificate, no §19 share and no business share.
        radio(k.RealP1,
              !k.Noteret.Checked && !k.InvBevis.Checked && !k.Pgf19.Checked && !k.NaeringP1.Checked);
        // Mark-to-market stays open to a company in every case, so when realisation is closed
        // ValidChoice has a button to fall back on.
        k.LagerP1.Enabled = true;
        if (changed)
            ValidChoice(k.LagerP1, k.RealP1, true);
        ClearControl(k.LagerP2);
        ClearControl(k.RealP2);
        ClearControl(k.SkiftP1);
        ClearControl(k.SkiftP2);
    }

    if (SetPgf19OgSkiftControls(k, f.FraDato, twoPersons))
        modified = true;
    if (changed && !(k == before))
        modified = true;
}

} // namespace kursvang

namespace kursvang {

// Works out what leaving the from-date means. The to-date text is recomputed for any valid date,
// but SetTilDato is raised only for an edited date whose day and month differ from the stored
// ones. A change of year alone, such as 01/07/2019 to 01/07/2020 with 1 July stored, takes the
// early return.
TPgf19FraExitResult Pgf19FraExit(const TPgf19FraExit& in,
                                 const std::function<int(const std::string&)>& notice) {
    TPgf19FraExitResult out;
    out.FraText = in.FraText;
    const double fra = StrToDateDef(in.FraText, 0);
    out.TilText = fra > 0 ? TilDatoText(fra) : std::string();
    if (fra <= 0 || in.FraText == in.EntryText ||
        FormatDateTimeStr("ddmm", fra) == FormatDateTimeStr("ddmm", in.StoredFraDato))
        return out;
    // The notice appears only when the new day and month equal those of StartDato, because &&
    // skips the second test otherwise.
    if (FormatDateTimeStr("ddmm", fra) == FormatDateTimeStr("ddmm", in.StartDato) &&
        notice(kPgf19SammenfaldTekst) != mrOk) {
        // Not confirmed: the date the field had before stays.
        out.FraText = in.EntryText;
        const double old = StrToDateDef(in.EntryText, 0);
        out.TilText = old > 0 ? TilDatoText(old) : std::string();
        return out;
    }
    out.SetTilDato = true;
    out.TilDato = IncOneYear(fra) - 1;
    // This notice is information only: its answer is ignored, and the new dates stand.
    if (in.PriceDatabase && !TAutoKurser::IsUltimoDato(fra))
        notice(kUltimoKursTekst);
    return out;
}

// Replaces the text only when it is exactly the chosen entry's text and that entry has a
// different, non-empty code. Partly typed or unknown text comes back unchanged.
std::string ValutaExitTekst(const std::string& text, const std::string& chosenText,
                            const std::string& chosenCode) {
    if (!chosenText.empty() && text == chosenText && !chosenCode.empty() && text != chosenCode)
        return chosenCode;
    return text;
}

// Drops digits and raises the rest to upper case, so "us1d" becomes "USD". The cast to unsigned
// char is needed because isdigit is undefined for negative char values, which non-ASCII bytes can
// be.
std::string ValutaTastetTekst(const std::string& text) {
    std::string out;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c)))
            out += c;
    return UpperStr(out);
}

} // namespace kursvang
