/*
 * Hands the notes their figures: it walks the customer's shares and then the bonds, has the run's
 * calculator work out each one and passes the result to the caller's function. ForHverNotePapir
 * builds one calculation frame for both kinds, and ForHver does the looping with the kind's getter
 * and calculation given to it.
 */
#include "report_note_papirer.h"

#include "kursvang/model/beregning.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/rapport_koersel.h"
#include "report_beregning.h"

#include <exception>

namespace kursvang::reports {

namespace {

template <class Papir, class Beregn>
void ForHver(const RapportKontekst& k, std::int32_t count, Papir* (TKunde::*get)(std::int32_t) const,
             Beregn beregn,
             const std::function<void(const TVaerdiPapir&, const TDekRegnskabNoteVPOutput&)>& note) {
    // The try surrounds the whole loop: if the third of five shares throws, two have already
    // reached the caller, three are dropped, and the bonds still get their own run. Exceptions
    // thrown by the caller's function end up here too.
    try {
        for (std::int32_t i = 0; i < count; ++i) {
            Papir* papir = (k.kunde.*get)(i);
            if (!papir || !ReportFrame::HasRow(*papir, k.person))
                continue;
            TDekRegnskabNoteVPOutput figures{};
            beregn(*papir, figures);
            note(*papir, figures);
        }
    } catch (const std::exception& e) {
        ShowBeregningFejl(e);
    }
}

} // namespace

std::string NoteTitel(const std::string& art, const RapportKontekst& k, int reportNo) {
    return art + " for finansielle anlægsaktiver (" + PapirArtTekst(reportNo) + ") for " +
           PersonNavn(k.kunde, k.person) + " pr. " + DatoMedPunktum(k.kunde.GetSlutDato());
}

void ForHverNotePapir(const RapportKontekst& k, int reportNo,
                      const std::function<void(const TVaerdiPapir&, const TDekRegnskabNoteVPOutput&)>& note) {
    const BeregningsRamme ramme = RapportRamme(k.kunde, k.person);
    if (MedAktier(reportNo))
        ForHver(
            k, k.kunde.CountAktier(true), &TKunde::GetAktie,
            [&k, &ramme](TAktie& a, TDekRegnskabNoteVPOutput& out) {
                out = k.koersel.Beregner().NoteRegnskabAktie(a, ramme);
            },
            note);
    if (MedObligationer(reportNo))
        ForHver(
            k, k.kunde.CountObligationer(2, true), &TKunde::GetObligation,
            [&k, &ramme](TObligation& o, TDekRegnskabNoteVPOutput& out) {
                out = k.koersel.Beregner().NoteRegnskabObligation(o, ramme);
            },
            note);
}

} // namespace kursvang::reports
