// C exports of the share side, the one-security reports, the transfer to the tax
// program and the tax fields: a thin skin that checks the session, the rows and
// the person, then forwards. Anything out of range does nothing (and returns 0).
#include "kalkyle/kalkyle.h"
#include "share_common.h"

using namespace kalkyle;

namespace {

bool validPerson(int32_t p) {
    return p == 0 || p == 1;
}
// Share rows must outnumber Antal because prepareShares adds a spare one: three shares need four
// rows. Antal is compared with minRows first, so with minRows at 0 or 1 a negative count fails
// before the cast could turn it into a huge size.
bool haveShares(int minRows = 0) {
    return generalState() != nullptr && shareState() != nullptr && shareState()->Antal >= minRows &&
           shareState()->Rows.size() > static_cast<std::size_t>(shareState()->Antal);
}
// Bonds have no spare row, so as many rows as Antal are enough.
bool haveBonds(int minRows = 0) {
    return generalState() != nullptr && bondState() != nullptr && bondState()->Antal >= minRows &&
           bondState()->Rows.size() >= static_cast<std::size_t>(bondState()->Antal);
}

// Both gain exports come through here. The span of years is stored in the share state before the
// engine starts, not passed to it as arguments.
void shareGains(int32_t civilstand, int32_t personValgt, int32_t fraAar, int32_t tilAar) {
    if (!haveShares())
        return;
    auto& st = *shareState();
    // A zero year stands for 2016, each end on its own: 2014 and 0 give the span 2014 to 2016.
    st.FraAar = fraAar == 0 ? 2016 : fraAar;
    st.TilAar = tilAar == 0 ? 2016 : tilAar;
    // The engine converts each share's movements (new unit values) when it
    // first reaches the share: it reaches every share.
    runShareEngine(0, st.Antal, civilstand, personValgt);
}

// A missing list counts as empty, so a read loop over the count does not run when there is no
// session.
template <typename Row>
int32_t countOf(const std::vector<Row>* rows) {
    return rows ? static_cast<int32_t>(rows->size()) : 0;
}

// Copies one whole row. A bad index or a missing list leaves the caller's record as it was, with
// no sign of it, so indexes should stay below the matching count.
template <typename Row>
void copyRow(Row* out, const std::vector<Row>* rows, int32_t i) {
    if (out != nullptr && rows != nullptr && i >= 0 && static_cast<std::size_t>(i) < rows->size())
        *out = (*rows)[static_cast<std::size_t>(i)];
}

} // namespace

extern "C" {

void Kalkyle_BeregnAktieAvance(int32_t Civilstand, int32_t PersonValgt, int32_t FraAar, int32_t TilAar) {
    shareGains(Civilstand, PersonValgt, FraAar, TilAar);
}

void Kalkyle_BeregnAktieAvanceSelskab(int32_t Civilstand, int32_t PersonValgt, int32_t FraAar,
                                      int32_t TilAar) {
    shareGains(Civilstand, PersonValgt, FraAar, TilAar);
}

// A result of 0 can also mean that no share part is open, not just that the control itself came to
// 0.
int32_t Kalkyle_BeregnGranseKontrol(int32_t Civilstand) {
    if (!haveShares())
        return 0;
    return limitsControl(Civilstand);
}

// The test against Antal keeps the spare last row out of a simulation. With no shares it refuses
// row 0 as well, which is why haveShares is not asked for a minimum here.
void Kalkyle_BeregnSimAvance(int32_t row, TDekSimAvanceOutput* out, int32_t Civilstand, int32_t PersonValgt) {
    if (out == nullptr || !validPerson(PersonValgt) || !haveShares() || row < 0 || row >= shareState()->Antal)
        return;
    simulateSale(row, out, Civilstand, PersonValgt);
}

// The report needs at least one share. With an empty list the output stays untouched, so the
// caller must not read it as a report of zeros.
void Kalkyle_BeregnStatusAktie(int32_t person, TDekStatusAktieOutput* out) {
    if (out != nullptr && validPerson(person) && haveShares(1))
        statusShare(person, *out);
}

void Kalkyle_BeregnOvsOgNoteAktie(int32_t person, int32_t Princip, TDekOvsKursOvsNomNoteOutput* out) {
    if (out != nullptr && validPerson(person) && haveShares(1))
        overviewShare(person, Princip, *out);
}

void Kalkyle_BeregnNoteRegnskabAktie(int32_t person, int32_t VurderPrincip, int32_t VrdiAnskafsum,
                                     int32_t AnskafsumPrincip, TDekRegnskabNoteVPOutput* out) {
    if (out != nullptr && validPerson(person) && haveShares(1))
        accountingNoteShare(person, VurderPrincip, VrdiAnskafsum, AnskafsumPrincip, *out);
}

void Kalkyle_BeregnTotalOvsAktie(int32_t person, TDekTotalOvsOutput* out) {
    if (out != nullptr && validPerson(person) && haveShares(1))
        totalOverviewShare(person, *out);
}

// The bond reports ask for the general state and the bond part; a missing share part does not stop
// them here.
void Kalkyle_BeregnStatusObligation(int32_t person, TDekStatusOblOutput* out) {
    if (out != nullptr && validPerson(person) && haveBonds(1))
        statusBond(person, *out);
}

void Kalkyle_BeregnOvsOgNoteObligation(int32_t person, int32_t Princip, TDekOvsKursOvsNomNoteOutput* out) {
    if (out != nullptr && validPerson(person) && haveBonds(1))
        overviewBond(person, Princip, *out);
}

void Kalkyle_BeregnNoteRegnskabObligation(int32_t person, int32_t VurderPrincip, int32_t VrdiAnskafsum,
                                          int32_t AnskafsumPrincip, TDekRegnskabNoteVPOutput* out) {
    if (out != nullptr && validPerson(person) && haveBonds(1))
        accountingNoteBond(person, VurderPrincip, VrdiAnskafsum, AnskafsumPrincip, *out);
}

void Kalkyle_BeregnTotalOvsObligation(int32_t person, TDekTotalOvsOutput* out) {
    if (out != nullptr && validPerson(person) && haveBonds(1))
        totalOverviewBond(person, *out);
}

// The two unnamed arguments are ignored. The share part must be open, but it may be empty, since
// no minimum is asked for.
void Kalkyle_BeregnOverfoerPRSkat(int32_t Civilstand, int32_t, int32_t, TDekGenerelSkat* out) {
    if (out != nullptr && haveShares())
        transferFigures(Civilstand, *out);
}

// The address of the list is taken once the state is known to exist; otherwise countOf gets a null
// pointer and answers 0.
int32_t Kalkyle_Count_OverforselAktiePR(void) {
    return countOf(shareState() ? &shareState()->AktRows : nullptr);
}
int32_t Kalkyle_Count_OverforselAktieInvPR(void) {
    return countOf(shareState() ? &shareState()->InvRows : nullptr);
}
int32_t Kalkyle_Count_OverforselOblPR(void) {
    return countOf(bondState() ? &bondState()->OblRows : nullptr);
}
int32_t Kalkyle_Count_OverforselOblInvPR(void) {
    return countOf(bondState() ? &bondState()->InvRows : nullptr);
}

void Kalkyle_Modtag_OverforselAktieRecPR(TDekAktRec* out, int32_t row) {
    copyRow(out, shareState() ? &shareState()->AktRows : nullptr, row);
}
void Kalkyle_Modtag_OverforselAktieInvRecPR(TDekInvRec* out, int32_t row) {
    copyRow(out, shareState() ? &shareState()->InvRows : nullptr, row);
}
void Kalkyle_Modtag_OverforselOblRecPR(TDekOblRec* out, int32_t row) {
    copyRow(out, bondState() ? &bondState()->OblRows : nullptr, row);
}
void Kalkyle_Modtag_OverforselOblInvRecPR(TDekInvRec* out, int32_t row) {
    copyRow(out, bondState() ? &bondState()->InvRows : nullptr, row);
}

// Asks for the general state alone, so shareTaxFields can be reached with no share part open.
void Kalkyle_Modtag_AktieAvanceSkatFelter(TDekAktieAvanceUdskrift* out) {
    if (out != nullptr && generalState() != nullptr)
        shareTaxFields(*out);
}

void Kalkyle_Modtag_ObligationAvanceSkatFelter(TDekObligationAvanceUdskrift* out) {
    if (out != nullptr && generalState() != nullptr)
        bondTaxFields(*out);
}

} // extern "C"
