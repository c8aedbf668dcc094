/*
 * Turns one person's share movements into table lines and tells whether lines made earlier still
 * hold. walkAktieLines goes through the model and hands each line's TAktieLineSources to a
 * callback: BuildAktieLines makes texts of them with cellsOf, AktieLinesShow compares them with
 * the stored ones. Whatever a text depends on must therefore be in the sources and in sameSources,
 * or be compared apart like the share's code and name. Lines point to shares and movements without
 * owning them.
 */
#include "kursvang/ui/panels/aktie_lines.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"

#include <cstring>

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
    // Index 3 is the corrected column, so at least four texts must be given. Of nine texts eight
    // are left, and the resize adds the empty ninth.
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
    // Reached only by a value outside the enum, since each kind returns above.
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
    // The array has no closing zero, so its length, 21 characters, must be passed along.
    return std::string(text, sizeof text);
}

namespace {

// The table's lines in order, each handed to `line`. The walk stops when `line` answers false and answers
// whether it ran to the end.
// One walk serves both the building and the comparing, so the two never disagree on what a line shows.
template <class Line>
bool walkAktieLines(const TBusinessObjList& aktier, TPersonNavn person, bool corrections, bool selskab,
                    Line&& line) {
    // A fresh TAktieLineSources is already a header line at level 0; only the column choice has to
    // be set.
    TAktieLineSources s;
    s.Corrections = corrections;
    if (!line(s))
        return false;
    bool anyShare = false;
    for (std::int32_t i = 0; i < aktier.Count(); ++i) {
        auto* aktie = aktier.ItemAs<TAktie>(i);
        if (!aktie || !aktie->HarBevaegelserPerson(person))
            continue;
        anyShare = true;
        // The table's column and the share's numbers are separate choices: a share without
        // corrections in a table that has the column gets an empty cell there.
        const bool korr = corrections && aktie->HasAntalKorrektion();
        const TAktie::TBeholdning beholdning = aktie->Beholdning(person);
        // Clears what the previous share left behind, above all its last Movement pointer and
        // level 1.
        s = {};
        s.Kind = TAktieLineKind::Share;
        s.Share = aktie;
        s.Corrections = corrections;
        s.Corrected = korr;
        s.Numbers[0] = beholdning.Antal;
        s.Numbers[1] = korr ? beholdning.AntalKorr : 0;
        // Packs three facts into one number: bit 0 listed, bit 1 certificate, the status from bit
        // 2 up. A listed certificate with status value 1 gives 1 + 2 + 4 = 7. cellsOf takes it
        // apart with the same masks and shift.
        s.Codes = (aktie->Noteret ? 1u : 0u) | (aktie->InvBevis ? 2u : 0u) |
                  static_cast<std::uint32_t>(beholdning.Sidste ? beholdning.Sidste->HovedAktienar : asNoStat)
                      << 2;
        if (!line(s))
            return false;
        // Share and both correction flags are kept from the share line, and level 1 also holds for
        // the movements that follow. Numbers and codes are cleared because the heading does not
        // show them.
        s.Kind = TAktieLineKind::MovementHeader;
        s.Level = 1;
        s.Numbers = {};
        s.Codes = 0;
        if (!line(s))
            return false;
        // Subscription rights granted and bought are counted apart from the rest.
        double sumTildelt = 0, sumTilkoebt = 0, sumOevrige = 0;
        for (TBusinessObj* item : aktie->Bevaegelser()) {
            auto* b = static_cast<TBevagelseAktie*>(item);
            if (b->Person != person)
                continue;
            // Picks the sum this movement belongs to, by reference, so the addition lasts to the
            // next one. Ordinary 100, granted 20 and ordinary 50 show the sums 100, 20 and 150.
            // The sums start again at zero for each share.
            double& sum = b->AktieType == aktTegningsRetTildelt ? sumTildelt
                          : b->AktieType == aktTegnTilkoebt     ? sumTilkoebt
                                                                : sumOevrige;
            sum += b->AntalKorr;
            s.Kind = selskab && b->AutoSkift ? TAktieLineKind::AutoMovement : TAktieLineKind::Movement;
            s.Movement = b;
            // The order is the one cellsOf reads by index, n[0] the date to n[6] the sum. A
            // corrected number that is not shown goes in as 0.
            s.Numbers = {b->Dato, b->Antal, korr ? b->AntalKorr : 0, b->StykStr, b->Kurs, b->TransOmk, sum};
            s.Codes = b->AktieType;
            if (!line(s))
                return false;
        }
    }
    // With no share to show, one empty line follows the header.
    if (!anyShare) {
        s = {};
        s.Kind = TAktieLineKind::Blank;
        s.Corrections = corrections;
        return line(s);
    }
    return true;
}

// Share is null in header and blank lines, so only the share and movement kinds may follow the
// pointer.
std::vector<std::string> cellsOf(const TAktieLineSources& s) {
    const auto& n = s.Numbers;
    const TAktie* aktie = s.Share;
    switch (s.Kind) {
    case TAktieLineKind::Header: {
        auto texts = cells(s.Corrections, {"ISIN-kode", "Navn", "Styk, opr.", "Styk, korr.", "Noteret",
                                           "Hoved- aktionær", "Investerings- bevis", "", ""});
        // cells has removed index 3, but index 2 still reads "Styk, opr.", which only makes sense
        // beside a corrected column.
        if (!s.Corrections)
            texts[2] = "Styk";
        return texts;
    }
    case TAktieLineKind::Share:
        return cells(s.Corrections,
                     {aktie->Fondskode, aktie->Navn, num(n[0], 2), s.Corrected ? num(n[1], 2) : "",
                      jaNej((s.Codes & 1u) != 0), hovedAktionaer(static_cast<TAktionarStat>(s.Codes >> 2)),
                      jaNej((s.Codes & 2u) != 0), "", ""});
    case TAktieLineKind::MovementHeader:
        return cells(s.Corrections, {"ISIN-kode", "Dato", s.Corrections ? "Styk, opr." : "Styk",
                                     s.Corrected ? "Styk, korr." : "", "Stykstr.", "Kurs", "Omkostninger",
                                     "Aktietype", "Styk sum"});
    case TAktieLineKind::Movement:
    case TAktieLineKind::AutoMovement:
        return cells(s.Corrections,
                     {aktie->Fondskode, BevaegelseDatoText(n[0]), num(n[1], 2),
                      s.Corrected ? num(n[2], 2) : "", num(n[3], 2), num(n[4], 5), num(n[5], 2),
                      AktieTypeToStr(static_cast<TAktieType>(s.Codes)), num(n[6], 2)});
    case TAktieLineKind::Blank:
        break;
    }
    return std::vector<std::string>(kAktieTableColumns);
}

// Comparing bits also lets a NaN match itself, which == on doubles would not.
bool sameSources(const TAktieLineSources& a, const TAktieLineSources& b) {
    // The numbers bit for bit: equal bits always give equal texts (0 and -0 need not).
    return a.Movement == b.Movement &&
           std::memcmp(a.Numbers.data(), b.Numbers.data(), sizeof a.Numbers) == 0 && a.Kind == b.Kind &&
           a.Level == b.Level && a.Share == b.Share && a.Codes == b.Codes && a.Corrections == b.Corrections &&
           a.Corrected == b.Corrected;
}

} // namespace

std::vector<TAktieLine> BuildAktieLines(const TBusinessObjList& aktier, TPersonNavn person, bool corrections,
                                        bool selskab) {
    std::vector<TAktieLine> lines;
    // The callback answers true each time, so the walk runs to its end and its result needs no
    // test.
    walkAktieLines(aktier, person, corrections, selskab, [&](const TAktieLineSources& s) {
        lines.push_back(
            {s, cellsOf(s), s.Kind == TAktieLineKind::Share && s.Share && s.Share->GetPersonFlag(person, 0)});
        return true;
    });
    return lines;
}

// The stored Share and Movement pointers are compared but not followed; code and name are read
// through the walk's own share.
bool AktieLinesShow(const std::vector<TAktieLine>& lines, const TBusinessObjList& aktier, TPersonNavn person,
                    bool corrections, bool selskab) {
    std::size_t next = 0;
    const bool walked = walkAktieLines(aktier, person, corrections, selskab, [&](const TAktieLineSources& s) {
        // The model now gives more lines than were stored, so the walk can stop.
        if (next == lines.size())
            return false;
        const TAktieLine& l = lines[next++];
        // A share's code and name stand in its cells as they are (a movement line repeats the code of
        // the share line above it).
        return sameSources(l, s) &&
               (s.Kind != TAktieLineKind::Share ||
                (s.Share && l.Cells[0] == s.Share->Fondskode && l.Cells[1] == s.Share->Navn));
    });
    // Catches the opposite case: with five stored lines and a walk of four, all four match but
    // next is 4, not 5.
    return walked && next == lines.size();
}

std::string AktieLinesText(const std::vector<TAktieLine>& lines) {
    // Indexed by the value of TAktieLineKind, so the names must stay in the order of the enum.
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
