/*
 * Turns a share's movements and year rows for one person into rows of finished text, with a
 * matching set of headings for each table. Cells are placed by position, so a heading list and the
 * function that fills its rows must be changed together.
 */
#include "kursvang/ui/views/aktie_tekst_linjer.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"

#include <cmath>
#include <cstdio>

namespace kursvang {

namespace {

// "dd-mm-yyyy, kl. hh:mm" of a date with its time of day (minutes cut, not rounded).
std::string DatoOgKlokke(double dato) {
    // The whole part is the day and the fraction the time: 0.4375 * 1440 gives 630 minutes, or
    // 10:30. The small addition keeps a fraction stored slightly too low from losing a minute when
    // it is cut.
    const double dag = std::floor(dato);
    const int minutter = static_cast<int>(std::floor((dato - dag) * 1440.0 + 1e-6));
    char kl[16];
    std::snprintf(kl, sizeof kl, "%02d:%02d", (minutter / 60) % 24, minutter % 60);
    return DateToDanishText(dag) + ", kl. " + kl;
}

std::string Tal(double v, int decimaler) {
    return FormatReal(0, decimaler, true, v);
}

} // namespace

std::vector<std::string> BevaegelsesOverskrifter() {
    return {"Dato", "Stykstr.", "Styk, opr.", "Kurs", "Omkostninger", "Aktietype"};
}

// Here markeretIndex is a position among the person's movements, not among the rows returned,
// since a movement of another type is skipped but still counted.
std::vector<TekstLinje> BevaegelsesLinjer(const TAktie& aktie, TPersonNavn person,
                                          std::int32_t markeretIndex) {
    std::vector<TekstLinje> linjer;
    const std::int32_t n = aktie.CountBevaegelserPerson(person);
    for (std::int32_t i = 0; i < n; ++i) {
        const auto* b = dynamic_cast<const TBevagelseAktie*>(aktie.GetBevaegelseForPerson(person, i));
        if (!b)
            continue;
        TekstLinje l;
        l.Celler = {DatoOgKlokke(b->Dato), Tal(b->StykStr, 2),  Tal(b->Antal, 2),
                    Tal(b->Kurs, 2),       Tal(b->TransOmk, 2), AktieTypeToStr(b->AktieType)};
        // Highlights the marked movement and the one just before it: 3 marks positions 2 and 3, 0
        // marks only the first, and -1 marks none.
        l.Fremhaevet = i == markeretIndex || i + 1 == markeretIndex;
        linjer.push_back(std::move(l));
    }
    // An empty table still gets one row, with six blank cells to match the six headings.
    if (linjer.empty())
        linjer.push_back({std::vector<std::string>(6), false});
    return linjer;
}

std::vector<std::string> AarsOverskrifter() {
    return {
        "Årstal",           "Kurs",         "Valuta", "Valuta kurs", "Årets udbytte, KI", "Årets udbytte, AI",
        "Udbytte, ej skat", "Udbytte- skat"};
}

// Returns an empty list when the person has no year rows, without the blank row that
// BevaegelsesLinjer adds. The currency code comes from the share and is the same in each row; the
// rate has four decimals where the amounts have two.
std::vector<TekstLinje> AarsLinjer(const TAktie& aktie, TPersonNavn person) {
    std::vector<TekstLinje> linjer;
    for (std::int32_t j = 0; j < aktie.CountAarligOpl(); ++j) {
        const TAarligOpl& r = *aktie.GetAarligOpl(j);
        if (r.Person != person)
            continue;
        TekstLinje l;
        l.Celler = {std::to_string(r.Aar),
                    Tal(r.Kurs, 2),
                    aktie.GetValutaKode(),
                    Tal(r.Valuta().GetValutaKurs(), 4),
                    Tal(r.UdbytteUdlodningKI, 2),
                    Tal(r.UdbytteUdlodningAI, 2),
                    Tal(r.UdbytteUdlodningEjSkat, 2),
                    Tal(r.UdbytteUdlodningSkat, 2)};
        linjer.push_back(std::move(l));
    }
    return linjer;
}

} // namespace kursvang
