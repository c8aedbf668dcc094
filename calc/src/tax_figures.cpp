// The figures for the sibling tax program: the fifteen numbered fields of the
// personal tax return built from the transfer rows and the year table, and the
// tax fields of the gains that the program shows and prints.
#include "share_engine.h"

namespace kalkyle {

namespace {

// Adds a row's amount, in whole kroner, to person 1 when the row is person 1's.
void add(TPersonDouble& f, double share, double amount) {
    // The records are packed: their fields are assigned by name, never through a reference.
    if (share == 100.0)
        f.P1 += AfrundHeleKr(amount);
    else
        f.P2 += AfrundHeleKr(amount);
}

// Applied to FondsKode, which the row builders copy from the security's AktFond.
bool danish(const char* isin) {
    return !IkkeDansk(isin);
}

// Zeroes both fields of a person when their sum lies from -2000 to 2000, limits included. The sum
// decides, not the single field: 5000 and -4500 give 500 and both become zero, while 1500 and 600
// give 2100 and both stay in full, with nothing deducted.
void zeroSmall(TPersonDouble& a, TPersonDouble& b) {
    const double s1 = a.P1 + b.P1, s2 = a.P2 + b.P2;
    if (s1 >= -2000 && s1 <= 2000)
        a.P1 = b.P1 = 0;
    if (s2 >= -2000 && s2 <= 2000)
        a.P2 = b.P2 = 0;
}

// Person 1 has the cells from 0 and person 2 the same cells twenty places further on.
const std::array<double, 40>& yearRow2016() {
    return shares().AarTabel[14];
}

// Cell c of the year table of 2016 in whole kroner, rounded down beside the
// noise of the amounts posted into it.
double wholeCell2016(int c) {
    const auto i = static_cast<std::size_t>(c);
    return AfrundHeleKr(shares().AarTabel[14][i], shares().AarTabelSkala[14][i]);
}

} // namespace

// Returns with out untouched when there is no share state or its Beskatning is not 1, so an
// unchanged out is not a fresh result. Otherwise the engines run first, then the rows are built,
// and last the rows and the year table are added up.
void transferFigures(int civilstand, TDekGenerelSkat& out) {
    TAktieAll* st = shareState();
    if (st == nullptr || st->Beskatning != 1)
        return;
    out = TDekGenerelSkat{};
    // Cleared here too because the builder is not called when there are no shares, and rows from
    // an earlier run would then be summed below.
    st->AktRows.clear();
    st->InvRows.clear();
    if (st->Antal > 0) {
        st->FraAar = st->TilAar = 2016;
        runNewUnitValuesOnce();
        runShareEngine(0, st->Antal, civilstand, 2);
        buildShareTransferRows();
    }
    TObligationAll* bs = bondState();
    if (bs != nullptr) {
        bs->OblRows.clear();
        bs->InvRows.clear();
    }
    if (bs != nullptr && bs->Antal > 0) {
        runBondStatements();
        runBondGains(2016, 2016);
        // The small-amount rule applies to each person's bond sales once.
        applySmallAmountRule(0);
        applySmallAmountRule(1);
        // The builder reads the gain lines and yearly rows of the bonds, so it comes after the
        // steps that work them out.
        buildBondTransferRows();
    }

    for (const auto& r : st->AktRows) {
        // The row builder sets this to exactly 100.0 or 0.0, which is why add can compare with ==.
        // No amount is split between the persons.
        const double a = r.AndelPerson1;
        const bool type2 = r.AktieType == 2;
        if (!type2 && r.Pgf19Aktie == 1)
            add(out.Felt247, a, r.UdbytteUIndeholdtSkatUltimo);
        // For type 2 a dividend with tax withheld goes to 310 or 316 by EjerOver5Pct; types 1 and
        // 3 send theirs to 501 and 505.
        if (r.EjerOver5Pct == 1 && type2)
            add(out.Felt310, a, r.UdbytteMIndeholdtSkatUltimo);
        if (type2)
            add(out.Felt312, a, r.UdbytteUIndeholdtSkatUltimo);
        if (r.EjerOver5Pct == 0 && type2)
            add(out.Felt316, a, r.UdbytteMIndeholdtSkatUltimo);
        if (r.AktieType == 1)
            add(out.Felt501, a, r.UdbytteMIndeholdtSkatUltimo);
        if (!type2 && r.Pgf19Aktie == 0) {
            add(out.Felt502, a, r.UdbytteUIndeholdtSkatUltimo);
            add(out.Felt624, a, r.UdbytteUIndeholdtSkatUltimoNoteret);
        }
        if (r.AktieType == 3)
            add(out.Felt505, a, r.UdbytteMIndeholdtSkatUltimo);
    }
    // Adds one certificate row. Share and bond certificates have the same row type, so shareSide
    // selects the fields that differ between them.
    auto certificate = [&](const TDekInvRec& r, bool shareSide) {
        const double a = r.AndelPerson1;
        if (shareSide)
            add(out.Felt214, a, r.UdlodningKIudenSkatUltimo);
        else {
            add(out.Felt233, a, r.UdlodningKIudenSkatUltimo);
            add(out.Felt239, a, r.SkatPlKursAvanceKIUltimoPgf19);
            add(out.Felt330, a, r.SkatPlKursAvanceKIUltimo);
        }
        add(out.Felt247, a, r.UdlodningKIUltimo);
        if (r.BorsNot == 0) {
            add(out.Felt310, a, r.UdlodningAIUltimoIndbTilSk);
            add(out.Felt312, a, r.UdlodningAIudenSkatUltimo);
            add(out.Felt316, a, r.UdlodningAIUltimoEjIndbTilSk);
        }
        if (r.BorsNot == 1)
            add(out.Felt501, a, r.UdlodningAIUltimoIndbTilSkNoteret);
        // Share-side rows count here whatever their listing, bond-side rows only when listed. The
        // test for 624 below is the other way round: there the bond side has no listing condition.
        if (shareSide || r.BorsNot == 1)
            add(out.Felt505, a, r.UdlodningAIUltimoEjIndbTilSkNoteret);
        add(out.Felt532, a, r.UdlodningMIndeholdtSkatUltimo);
        if ((shareSide && r.BorsNot == 1) || !shareSide)
            add(out.Felt624, a, r.UdlodningAIudenSkatUltimoNoteret);
    };
    for (const auto& r : st->InvRows)
        certificate(r, true);
    if (bs != nullptr) {
        for (const auto& r : bs->OblRows) {
            const double a = r.AndelPerson1;
            add(out.Felt214, a, r.SkatPlKursAvanceUltimoSelskab);
            if (danish(r.FondsKode)) {
                add(out.Felt327, a, r.SkatPlKursAvanceUltimoNoteret);
                add(out.Felt328, a, r.SkatPlKursAvanceUltimoUnoteret);
            }
            // bondRow takes the trade interest out of the interest income, so the two amounts
            // together give the interest of the year, each rounded to whole kroner by itself.
            add(out.Felt233, a, r.RenteIndtaegtUltimo);
            add(out.Felt233, a, r.HandelsRenterUltimo);
            add(out.Felt239, a, r.Princip2AvanceKIUltimo);
        }
        for (const auto& r : bs->InvRows)
            certificate(r, false);
    }
    // The year table of 2016: person 1 into P1, person 2 into P2.
    const auto& row = yearRow2016();
    // Cell 6 is added with its decimals; the cells below are cut to whole kroner first.
    out.Felt239.P1 += row[6];
    out.Felt239.P2 += row[20 + 6];
    out.Felt312.P1 += wholeCell2016(16);
    out.Felt312.P2 += wholeCell2016(20 + 16);
    // Each cell is rounded before the addition: 100.70 and 200.60 give 300, not 301.
    out.Felt502.P1 += wholeCell2016(4) + wholeCell2016(8);
    out.Felt502.P2 += wholeCell2016(20 + 4) + wholeCell2016(20 + 8);
    // Has to come last, since the loops above are still adding to both fields until here.
    zeroSmall(out.Felt214, out.Felt330);
}

// Runs no engine itself: it reads the year table and the sale lines as an earlier run left them.
// Without a share state the output is all zero.
void shareTaxFields(TDekAktieAvanceUdskrift& out) {
    out = TDekAktieAvanceUdskrift{};
    TAktieAll* st = shareState();
    if (st == nullptr)
        return;
    const auto& row = yearRow2016();
    auto cells = [&](TPersonDouble& f, int cell, bool whole) {
        f.P1 = whole ? wholeCell2016(cell) : row[static_cast<std::size_t>(cell)];
        f.P2 = whole ? wholeCell2016(20 + cell) : row[static_cast<std::size_t>(20 + cell)];
    };
    cells(out.Felt502Udskrift, 4, true);
    cells(out.Felt504Udskrift, 5, true);
    cells(out.Felt312Udskrift, 16, true);
    cells(out.Felt314Udskrift, 17, true);
    cells(out.Felt239Udskrift, 6, false);
    cells(out.Felt434Udskrift, 7, false);
    // The cells of the year table are reported even when there are no shares; just the loss total
    // is skipped.
    if (st->Antal <= 0)
        return;
    for (int p = 0; p < 2; ++p) {
        double tab = 0;
        for (const auto& rec : st->Salg[p].Rec)
            for (const auto& d : rec.Datoer) {
                const auto linier = rec.LinierAf(d);
                // Dates of other kinds are passed over, and the first line of a date is left out
                // of the sum: Avance values of 10, -300 and -200 add -500.
                if (ArtAf(linier) == 12)
                    for (std::size_t n = 1; n < linier.size(); ++n)
                        tab += linier[n].Avance;
            }
        if (p == 0)
            out.FeltTabUdskrift.P1 = tab;
        else
            out.FeltTabUdskrift.P2 = tab;
    }
}

void bondTaxFields(TDekObligationAvanceUdskrift& out) {
    out = TDekObligationAvanceUdskrift{};
    TObligationAll* bs = bondState();
    if (bs == nullptr)
        return;
    // Rebuilds the rows from the current bond data, replacing those in the state, but does not run
    // the gains again.
    buildBondTransferRows();
    for (const auto& r : bs->OblRows) {
        const double a = r.AndelPerson1;
        add(out.Felt214Udskrift, a, r.SkatPlKursAvanceUltimoSelskab);
        if (danish(r.FondsKode)) {
            add(out.Felt327Udskrift, a, r.SkatPlKursAvanceUltimoNoteret);
            add(out.Felt328Udskrift, a, r.SkatPlKursAvanceUltimoUnoteret);
            add(out.Felt239Udskrift, a, r.Princip2AvanceKIUltimo);
        }
        // bondRow moves the gain on foreign bonds into this amount when Beskatning is 1, so it is
        // added without the test for Danish papers.
        add(out.Felt434Udskrift, a, r.Princip2AvancePIUltimo);
        add(out.FeltTabUdskrift, a, r.FradBeretTabUltimoNoteret);
    }
    for (const auto& r : bs->InvRows) {
        const double a = r.AndelPerson1;
        if (danish(r.FondsKode)) {
            add(out.Felt239Udskrift, a, r.SkatPlKursAvanceKIUltimoPgf19);
            add(out.Felt330Udskrift, a, r.SkatPlKursAvanceKIUltimo);
        }
        add(out.Felt434Udskrift, a, r.SkatPlKursAvancePIUltimo);
        add(out.FeltTabUdskrift, a, r.FradBeretTabKIUltimoNoteret);
    }
    // Here three fields share the limit: 3000, 0 and -1500 give 1500, so all three become zero.
    // The loss field is not part of the sum and is kept.
    const double s1 = out.Felt214Udskrift.P1 + out.Felt330Udskrift.P1 + out.Felt434Udskrift.P1;
    if (s1 >= -2000 && s1 <= 2000)
        out.Felt214Udskrift.P1 = out.Felt330Udskrift.P1 = out.Felt434Udskrift.P1 = 0;
    const double s2 = out.Felt214Udskrift.P2 + out.Felt330Udskrift.P2 + out.Felt434Udskrift.P2;
    if (s2 >= -2000 && s2 <= 2000)
        out.Felt214Udskrift.P2 = out.Felt330Udskrift.P2 = out.Felt434Udskrift.P2 = 0;
}

} // namespace kalkyle
