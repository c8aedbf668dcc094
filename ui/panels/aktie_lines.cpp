#include "kursvang/ui/panels/aktie_lines.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"

#include <algorithm>

namespace kursvang {

namespace {

std::string num(double value, int decimals) {
    return FormatReal(0, decimals, true, value);
}

std::string jaNej(bool value) {
    return value ? "Ja" : "Nej";
}

std::string hovedAktionaer(TAktionarStat stat) {
    switch (stat) {
    case asHovedAktienar:
        return "Ja";
    case asEjHovedAktionar:
        return "Nej";
    default:
        return "(ikke angivet)";
    }
}

// Lays the texts out in nine cells; without corrections the corrected
// column is left out and the last cell stays empty.
std::vector<std::string> cells(bool corrections, std::vector<std::string> withCorr) {
    if (!corrections)
        withCorr.erase(withCorr.begin() + 3);
    withCorr.resize(kAktieTableColumns);
    return withCorr;
}

} // namespace

const char* LineDefNameOf(TAktieLineKind kind) {
    switch (kind) {
    case TAktieLineKind::Header:
    case TAktieLineKind::Blank:
        return "LINE_A";
    case TAktieLineKind::Share:
        return "LINE2_A";
    case TAktieLineKind::MovementHeader:
        return "LINE_B";
    case TAktieLineKind::Movement:
        return "LINE2_B";
    case TAktieLineKind::AutoMovement:
        return "LINE2_C";
    }
    return "LINE_A";
}

std::string BevaegelseDatoText(double dato) {
    if (dato <= 0)
        return {};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    DecodeDate(dato, year, month, day);
    DecodeTime(dato, hour, minute, second);
    if (year < 0 || year > 9999) // no four digits: the picture routine writes what it can
        return FormatDateTimeStr("dd/mm/yyyy", dato) + ", kl. " + FormatDateTimeStr("hh:nn", dato);
    // "dd/mm/yyyy, kl. hh:nn" written digit by digit: a panel writes one per
    // movement, and reading the picture for each cost more than the rest of its line.
    const auto digit = [](int v) { return static_cast<char>('0' + v % 10); };
    const char text[] = {digit(day / 10),
                         digit(day),
                         kDateSeparator,
                         digit(month / 10),
                         digit(month),
                         kDateSeparator,
                         digit(year / 1000),
                         digit(year / 100),
                         digit(year / 10),
                         digit(year),
                         ',',
                         ' ',
                         'k',
                         'l',
                         '.',
                         ' ',
                         digit(hour / 10),
                         digit(hour),
                         ':',
                         digit(minute / 10),
                         digit(minute)};
    return std::string(text, sizeof text);
}

std::vector<TAktieLine> BuildAktieLines(const TBusinessObjList& aktier, TPersonNavn person, bool corrections,
                                        bool selskab) {
    std::vector<TAktieLine> lines;
    lines.push_back({TAktieLineKind::Header, 0, nullptr, nullptr,
                     cells(corrections, {"ISIN-kode", "Navn", "Styk, opr.", "Styk, korr.", "Noteret",
                                         "Hoved- aktionær", "Investerings- bevis", "", ""}),
                     false});
    if (!corrections)
        lines.back().Cells[2] = "Styk";
    for (std::int32_t i = 0; i < aktier.Count(); ++i) {
        auto* aktie = aktier.ItemAs<TAktie>(i);
        if (!aktie || aktie->CountBevaegelserPerson(person) == 0)
            continue;
        const bool korr = corrections && aktie->HasAntalKorrektion();
        const auto* sidste = static_cast<const TBevagelseAktie*>(aktie->GetSidsteBevaegelse(person));
        lines.push_back(
            {TAktieLineKind::Share, 0, aktie, nullptr,
             cells(corrections, {aktie->Fondskode, aktie->Navn, num(aktie->SumAntal(person), 2),
                                 korr ? num(aktie->SumAntalKorr(person), 2) : "", jaNej(aktie->Noteret),
                                 hovedAktionaer(sidste ? sidste->HovedAktienar : asNoStat),
                                 jaNej(aktie->InvBevis), "", ""}),
             aktie->GetPersonFlag(person, 0)});
        lines.push_back({TAktieLineKind::MovementHeader, 1, aktie, nullptr,
                         cells(corrections, {"ISIN-kode", "Dato", corrections ? "Styk, opr." : "Styk",
                                             korr ? "Styk, korr." : "", "Stykstr.", "Kurs", "Omkostninger",
                                             "Aktietype", "Styk sum"}),
                         false});
        // Subscription rights granted and bought are counted apart from the rest.
        double sumTildelt = 0, sumTilkoebt = 0, sumOevrige = 0;
        for (std::int32_t j = 0; j < aktie->Bevaegelser().Count(); ++j) {
            auto* b = aktie->GetBevaegelse(j);
            if (b->Person != person)
                continue;
            double& sum = b->AktieType == aktTegningsRetTildelt ? sumTildelt
                          : b->AktieType == aktTegnTilkoebt     ? sumTilkoebt
                                                                : sumOevrige;
            sum += b->AntalKorr;
            const auto kind =
                selskab && b->AutoSkift ? TAktieLineKind::AutoMovement : TAktieLineKind::Movement;
            lines.push_back(
                {kind, 1, aktie, b,
                 cells(corrections, {aktie->Fondskode, BevaegelseDatoText(b->Dato), num(b->Antal, 2),
                                     korr ? num(b->AntalKorr, 2) : "", num(b->StykStr, 2), num(b->Kurs, 5),
                                     num(b->TransOmk, 2), AktieTypeToStr(b->AktieType), num(sum, 2)}),
                 false});
        }
    }
    if (lines.size() == 1)
        lines.push_back({TAktieLineKind::Blank, 0, nullptr, nullptr,
                         std::vector<std::string>(kAktieTableColumns), false});
    return lines;
}

bool SameTable(const std::vector<TAktieLine>& a, const std::vector<TAktieLine>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TAktieLine& x, const TAktieLine& y) {
        return x.Kind == y.Kind && x.Level == y.Level && x.Share == y.Share && x.Movement == y.Movement &&
               x.Cells == y.Cells;
    });
}

std::string AktieLinesText(const std::vector<TAktieLine>& lines) {
    static const char* const kinds[] = {"header", "share", "mvhead", "move", "auto", "blank"};
    std::string out;
    for (const auto& l : lines) {
        out += kinds[static_cast<int>(l.Kind)];
        out += ' ';
        out += std::to_string(l.Level);
        if (l.Kind == TAktieLineKind::Share && l.Unfolded)
            out += '+';
        for (const auto& c : l.Cells)
            out += " | " + c;
        out += '\n';
    }
    return out;
}

} // namespace kursvang
