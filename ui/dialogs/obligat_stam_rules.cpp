/*
 * Decides which of a bond form's controls are enabled, ticked or emptied, working on plain structs
 * without any widget. The dialog copies its controls into TObligationStamKontroller,
 * OpdaterObligationPrincipper changes that copy in place using the stored facts, and the dialog
 * writes it back. Later steps build on earlier ones, so the order inside that function matters.
 * The remaining functions supply the accrual choices, read and check the term date, and give the
 * message for a switch of principle.
 */
#include "kursvang/ui/dialogs/obligat_stam_rules.h"

#include "kursvang/foundation/date_helpers.h"

namespace kursvang {

namespace {

// Compares which buttons are checked and ignores whether they are enabled, since enabling alone is
// no change to the bond.
bool sameButtons(const TObligationStamKontroller& a, const TObligationStamKontroller& b) {
    return a.LagerP1.Checked == b.LagerP1.Checked && a.RealP1.Checked == b.RealP1.Checked &&
           a.LagerP2.Checked == b.LagerP2.Checked && a.RealP2.Checked == b.RealP2.Checked;
}

} // namespace

std::vector<std::string> TilskrivValg() {
    return {TilskrivTypeToStr(tsAarlig), TilskrivTypeToStr(tsHalvAar), TilskrivTypeToStr(tsKvartal)};
}

// Runs from the interest terms over §19 and business holding to the principles, and last to the
// switch controls. When changed is false the checked principle buttons are not moved by
// ValidChoice. The modified flag is set to true or left alone, never reset.
void OpdaterObligationPrincipper(TObligationStamKontroller& k, const TObligationStamFakta& f, bool changed,
                                 bool& modified) {
    // Kept to see at the end whether the rules moved a principle button.
    const TObligationStamKontroller before = k;
    const bool twoPersons = !f.Selskab && HasTwoPersons(1, f.CivilTilstand);

    // An investment certificate has no interest terms of its own; the stored
    // ones come back when it is a bond again, and typed ones stay meanwhile.
    if (k.InvBevis.Checked) {
        for (TCtl* c : {&k.RenteLabel, &k.TilskrivLabel, &k.TerminLabel})
            c->Enabled = false;
        // The disabled state is also a mark for the next round that the rate shown is not the
        // user's.
        k.Rente = {false, 0};
        ClearControl(k.Tilskriv);
        ClearControl(k.Termin);
    } else {
        for (TCtl* c : {&k.RenteLabel, &k.TilskrivLabel, &k.TerminLabel})
            c->Enabled = true;
        // Fills in the stored rate when the field was disabled until now. With 5 stored and 6
        // typed, ticking and unticking the certificate gives 5; any other click leaves the field
        // enabled and keeps the 6. The next two fields follow the same pattern.
        if (!k.Rente.Enabled)
            k.Rente = {true, f.RenteSats};
        if (!k.Tilskriv.Enabled)
            k.Tilskriv = {true, TilskrivTypeToStr(f.Tilskriv)};
        if (!k.Termin.Enabled)
            k.Termin = {true, f.Termin > 0 ? FormatDateTimeStr("dd/mm", f.Termin) : std::string()};
    }

    // §19 only for a certificate that is no business holding; it excludes the business boxes.
    if (k.InvBevis.Checked && !k.NaeringP1.Checked && !k.NaeringP2.Checked)
        k.Pgf19.Enabled = true;
    else
        ClearControl(k.Pgf19);
    // Tested after the §19 box has been settled above. A business holding is therefore looked at
    // first, and the business boxes are closed only if the §19 box is still ticked.
    if (k.Pgf19.Checked) {
        ClearControl(k.NaeringLabel);
        ClearControl(k.NaeringP1);
        ClearControl(k.NaeringP2);
    } else {
        k.NaeringLabel.Enabled = k.NaeringP1.Enabled = true;
        k.NaeringP2.Enabled = !f.Selskab;
    }

    // Both start out disabled, and the branch for persons or companies opens the one that applies.
    k.LagerP1.Enabled = k.RealP1.Enabled = false;
    k.TidligereRealVistP1 = k.TidligereRealVistP2 = false;

    if (!f.Selskab) {
        if (k.InvBevis.Checked) {
            ClearControl(k.OpfMinRente);
            ClearControl(k.OpfMinRenteLabel);
        } else {
            k.OpfMinRente.Enabled = k.OpfMinRenteLabel.Enabled = true;
        }
        // Mind the order of the arguments: the second person's box comes before the first
        // person's.
        SetIndbTilSkatControls(twoPersons, k.Noteret.Checked, k.IndbP2, k.IndbP1, k.IndbLabel);
        if (!twoPersons) {
            ClearControl(k.NaeringP2);
            ClearControl(k.Person2Label);
            ClearControl(k.SkiftP2);
            ClearControl(k.SkiftLabelP2);
            ClearControl(k.AarP2);
        } else {
            k.Person2Label.Enabled = true;
        }
        // A §19 certificate is on the mark-to-market principle, any other bond on realisation.
        k.LagerP2.Enabled = k.RealP2.Enabled = false;
        // Exactly one of the two buttons is open, depending on the §19 box. The second person's
        // pair follows the same test but stays closed when there is one person.
        k.LagerP1.Enabled = k.Pgf19.Checked;
        k.RealP1.Enabled = !k.Pgf19.Checked;
        if (twoPersons) {
            k.LagerP2.Enabled = k.Pgf19.Checked;
            k.RealP2.Enabled = !k.Pgf19.Checked;
        }
        // After a change the choice is brought in line with the open button. On loading an
        // existing bond this is skipped, so the stored principle is shown as it is.
        if (changed) {
            ValidChoice(k.LagerP1, k.RealP1);
            if (twoPersons)
                ValidChoice(k.LagerP2, k.RealP2);
        }
        // The switch to mark-to-market: a certificate, or a listed bond on
        // realisation that is no business holding and no §19 certificate.
        auto skift = [&](TCtl& box, const TCtl& naering, const TCtl& real, bool allowed) {
            if (allowed && (k.InvBevis.Checked ||
                            (k.Noteret.Checked && !naering.Checked && !k.Pgf19.Checked && real.Checked)))
                box.Enabled = true;
            else
                ClearControl(box);
        };
        // Has to follow the choice above, because it looks at which button is checked. A listed
        // bond with realisation checked and no business or §19 box ticked opens the switch; take
        // the listing away and it closes, unless the bond is a certificate.
        skift(k.SkiftP1, k.NaeringP1, k.RealP1, true);
        skift(k.SkiftP2, k.NaeringP2, k.RealP2, twoPersons);
    } else {
        // A company: a business bond on realisation, any other on mark-to-market.
        k.RealP1.Enabled = k.NaeringP1.Checked;
        // The business box alone decides for a company, and again exactly one of the two buttons
        // is open.
        k.LagerP1.Enabled = !k.NaeringP1.Checked;
        if (changed)
            ValidChoice(k.LagerP1, k.RealP1);
        if (k.RealP1.Checked)
            k.SkiftP1.Enabled = true;
        else
            ClearControl(k.SkiftP1);
        // A company has no second person.
        k.LagerP2.Enabled = k.RealP2.Enabled = false;
        ClearControl(k.Person2Label);
        ClearControl(k.NaeringP2);
        ClearControl(k.SkiftP2);
        ClearControl(k.SkiftLabelP2);
        ClearControl(k.AarP2);
    }

    // Comes after both branches, since the §19 period and the switch fields depend on the boxes
    // they have just settled.
    if (SetPgf19OgSkiftControls(k, f.FraDato, twoPersons))
        modified = true;
    // The note on an earlier realisation is shown only while the mark-to-market button is open, so
    // it waits until the enabling is final.
    k.TidligereRealVistP1 = f.TidligereRealisationP1 && k.LagerP1.Enabled;
    k.TidligereRealVistP2 = f.TidligereRealisationP2 && k.LagerP2.Enabled;
    // A button moved by the rules counts as an edit after a change, but not while the form is
    // loading.
    if (changed && !sameButtons(k, before))
        modified = true;
}

// The text has day and month only, so the year 1900 is added: "11-06" is read as "11-06-1900". A
// text that is no date, such as "31-02", gives -1 from the parser and 0 here, which means no term
// date.
double TerminsdatoAfTekst(const std::string& text) {
    const double dato = StrToDateTimeDef(text + "-1900", "00:00", -1);
    return dato < 0 ? 0 : dato;
}

// A disabled field passes, as for a certificate, which has no term date. An enabled one must hold
// a real date.
bool CheckTerminsdato(bool enabled, const std::string& text) {
    return !enabled || TerminsdatoAfTekst(text) > 0;
}

// The certificate text speaks of all security types under the share gains act, the other of listed
// bonds.
std::string PrincipSkiftTekst(bool invBevis) {
    if (invBevis)
        return "Ved skift fra realisations- til lagerprincippet, skal dette skifte foretages for alle de "
               "papirtyper,\r\nsom er omfattet af aktieavancebeskatningsloven. Endvidere kræver dette skifte "
               "tillades fra SKAT.";
    return "Ved skift fra realisations- til lagerprincippet, skal dette skifte foretages for alle noterede "
           "obligationer (dog ikke hvis der er tale om vederlagsnæring).";
}

} // namespace kursvang
