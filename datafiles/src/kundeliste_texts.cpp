/*
 * Supplies the Danish wording and cell contents for a customer list: numbered errors and messages,
 * column captions and widths, sorting, searching and a plain-text printout. Message texts are
 * patterns whose gaps are filled from one packed argument string, which is first split at its "#1"
 * to "#9" markers. The grid side is tied together by a column kind from 0 to 8, which selects the
 * caption, the cell text and the field to search. Both searches go through the same cell
 * formatting as the display, so they match what the user sees rather than the stored values.
 */
#include "kursvang/datafiles/kundeliste_texts.h"

#include "kursvang/datafiles/kunde_list_checks.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/text_utils.h"

#include <array>

namespace kursvang {
namespace {

// Replaces each "%s" in turn by the next argument.
std::string FormatArgs(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The bounds test lets a pattern end in a lone '%', which is copied like other text.
        // Inserted arguments are not scanned again, so a customer name containing "%s" stays
        // intact.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 's') {
            // A gap with no argument left becomes empty, and surplus arguments are ignored.
            out += next < args.size() ? args[next] : std::string();
            ++next;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// Day numbers are stored signed but read as unsigned, so -25536 stands for day 40000. The cast
// must come before the comparison with kNoDayNo, which yields an empty text instead of a date.
std::string DayText(std::int16_t day) {
    const auto u = static_cast<std::uint16_t>(day);
    return u == kNoDayNo ? std::string() : DayNoToDateStr(u, "-", true);
}

} // namespace

std::string KundelisteErrorText(int nr) {
    switch (nr) {
    case 1:
        return "Kan ikke skrive til lokal kundeliste";
    case 2:
        return "Kan ikke læse fra lokal kundeliste";
    case 3:
        return "Der må ikke være nogen afkrydsninger ved sletning af kunde.";
    case 10:
        return "Kunde findes ikke";
    case 20:
        return "Fejl ved sletning af kunde fra kundeliste";
    case 21:
        return "Fejl ved sletning af kundefil";
    case 30:
        return "Kunne ikke oprette arkivsti";
    case 40:
        return "Kopiering mislykkedes";
    case 50:
        return "Kan ikke skrive til arkiv kundeliste";
    case 60:
        return "Denne funktion kan kun udføres fra lokalområdet";
    case 61:
        return "Denne funktion kan kun udføres fra arkivet";
    case 70:
        return "Der er uoverensstemmelse mellem kunderne i arkivet og arkivlisten.\r"
               "Arkivlisten skal genopbygges før funktionen kan udføres.";
    case 71:
        return "Der er uoverensstemmelse mellem kunderne i lokalområdet og lokallisten.\r"
               "Lokallisten skal genopbygges før funktionen kan udføres.";
    // Ends in a colon because the directory is expected to follow, for instance as the extra text
    // of KundelisteErrorMessage.
    case 72:
        return "Kunne ikke oprette biblioteket: ";
    default:
        return "Ugyldigt fejlnummer";
    }
}

// The carriage return is added even when extra is empty, so the message then ends in a line break.
std::string KundelisteErrorMessage(int nr, const std::string& extra) {
    return KundelisteErrorText(nr) + "\r" + extra;
}

// Extracts argument n from a string such as "#1Hansen#2PC4": n = 1 gives "Hansen", n = 2 gives
// "PC4" and n = 3 gives an empty string. Only 1 to 9 are accepted, since a marker is taken to be
// exactly two characters long.
std::string GetMsgArg(const std::string& args, int n) {
    if (n < 1 || n > 9) {
        return {};
    }
    // Without a "#1" marker the whole string counts as argument 1, so callers with a single value
    // need not mark it.
    if (args.find("#1") == std::string::npos) {
        return n == 1 ? args : std::string();
    }
    std::size_t start = 0;
    // Walks the markers in order, each search starting after the previous marker. A gap in the
    // numbering therefore makes all later arguments empty: "#1A#3C" gives nothing for n = 3,
    // because "#2" is not found.
    for (int i = 1; i <= n; ++i) {
        const std::size_t at = args.find("#" + std::to_string(i), start);
        if (at == std::string::npos) {
            return {};
        }
        start = at + 2;
    }
    // The argument runs to the next marker, or to the end of the string when there is none or n is
    // 9.
    const std::size_t end = n < 9 ? args.find("#" + std::to_string(n + 1), start) : std::string::npos;
    return args.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// Messages with several values split args through GetMsgArg, while those given args directly
// insert it unsplit, so any markers in it would show in the text. aarTekst is used only by 152 and
// 153, where it fills two gaps. An unknown number gives a text of its own, not an empty string.
std::string KundelisteMsgText(int nr, const std::string& args, const std::string& aarTekst) {
    auto a = [&](int n) { return GetMsgArg(args, n); };
    switch (nr) {
    case 100:
        return FormatArgs("Kunde med ID %s er tidligere hentet i arkivet af dig selv,\r"
                          "d. %s klokken %s. Ønsker du at overskrive den eksisterende kunde i arkivet?",
                          {a(1), a(2), a(3)});
    case 110:
        return FormatArgs(
            "Kunden med ID %s findes i arkivet, men er tidligere hentet af %s og er derfor optaget.\r"
            "Kunden blev hentet d. %s  klokken %s .",
            {a(1), a(2), a(3), a(4)});
    case 111:
        return FormatArgs("Kunden med ID %s findes i arkivet, men kan ikke overskrives.\r"
                          "Ønskes dette, skal den først slettes i arkivet.",
                          {a(1)});
    case 120:
        return FormatArgs(
            "Kunde ID %s er tidligere hentet af dig selv, og kan derfor ikke hentes fra arkivet.\r"
            "Kunden blev hentet %s\rDu skal frigive kunden i arkivet før du kan hente.",
            {a(1), a(2)});
    case 130:
        return FormatArgs("Kunde ID %s benyttes af %s og kan derfor ikke hentes fra arkivet.\r"
                          "Kunden har været optaget siden %s",
                          {a(1), a(2), a(3)});
    case 140:
        return FormatArgs(
            "Kunde ID %s findes i forvejen i den lokale kundeliste - ønskes kunden overskrevet?", {args});
    case 150:
        return FormatArgs("Ønsker du at slette kunde \"%s\"?\r"
                          "(Dette vil slette kundefilen for alle år i Velkar:Skat og Velkar:Dazeviruri)",
                          {a(1)});
    case 151:
        return "Dette vil slette kunden PERMANENT fra arkivet. Fortsæt?";
    case 152:
        return FormatArgs("Ønsker du at slette kunde \"%s\"?\r"
                          "(Dette vil slette kundefilen i Velkar:Skat %s og Velkar:Dazeviruri %s)",
                          {a(1), aarTekst, aarTekst});
    case 153:
        return FormatArgs("Ønsker du at slette kunde \"%s\"?\r"
                          "(Dette vil slette løbenummeret i Velkar:Skat %s og Velkar:Dazeviruri %s)",
                          {a(1), aarTekst, aarTekst});
    case 160:
        return FormatArgs("Kunden %s er hentet af %s og kan derfor ikke slettes", {a(1), a(2)});
    case 170:
        return FormatArgs("Kunden %s er hentet af %s og kan derfor ikke frigives", {a(1), a(2)});
    case 180:
        return FormatArgs("%s er nu slettet!", {args});
    case 181:
        return FormatArgs("Datafil til %s er ikke fundet. Data er derfor ikke slettet!", {args});
    case 182:
        return FormatArgs("Filen %s er låst af en anden bruger og kan ikke slettes!", {args});
    case 190:
        return "Sikkerhedskopiering er OK.";
    case 191:
        return FormatArgs("Filen \"%s\" er ikke fundet. Sikkerhedskopiering afbrydes.", {args});
    case 192:
        return "Eksisterende data på disketten slettes!";
    case 193:
        return FormatArgs("%s er nu slettet i indeværende år!", {args});
    case 194:
        return FormatArgs("Visse løbenumre for '%s' er nu slettet i indeværende år!", {args});
    case 500:
        return "Der skete en ukendt fejl under udførelse af funktionen";
    default:
        return "Ugyldigt message-nummer";
    }
}

std::string ColumnCaption(int kind) {
    switch (kind) {
    case 0:
        return "Kunde";
    case 1:
        return "";
    case 2:
        return "Navn                       ";
    case 3:
        return "Oprettet";
    case 4:
    case 6:
    case 8:
        return "Dato";
    case 5:
        return "Rettet";
    case 7:
        return "Optaget";
    default:
        return "Undefined";
    }
}

// Bit k of mask turns on kind k, and kinds come out in ascending order, at most columns - 1 of
// them. Mask 0x2D has bits 0, 2, 3 and 5 set; with columns = 4 the result is 0, 2, 3. The size is
// cast to int so that columns of 0 gives an empty list instead of a huge unsigned limit.
std::vector<int> ColumnKinds(std::uint16_t mask, int columns) {
    std::vector<int> kinds;
    for (int kind = 0; kind <= 8 && static_cast<int>(kinds.size()) < columns - 1; ++kind) {
        // Kind 1 has neither caption nor cell text, so its bit is ignored.
        if (kind != 1 && (mask & (1u << kind)) != 0) {
            kinds.push_back(kind);
        }
    }
    return kinds;
}

// Takes a column position, not a kind, so a width stays with its place whichever kinds ColumnKinds
// selects.
int ColumnWidth(int column, bool arkivMode) {
    switch (column) {
    case 1:
        return 130;
    case 2:
        return 150;
    case 3:
        return 78;
    case 4:
        return arkivMode ? 90 : 66;
    case 5:
        return 70;
    case 6:
        return 66;
    default:
        return 10;
    }
}

std::string CellText(const TPrvdKundeBlockObj& entry, int kind) {
    switch (kind) {
    case 0:
        return entry.GetKundeId();
    case 2:
        return entry.GetNavn();
    case 3:
        return entry.GetOprOpr();
    case 4:
        return DayText(entry.OprDato);
    case 5:
        return entry.GetRetOpr();
    case 6:
        return DayText(entry.RetDato);
    case 7:
        return entry.GetOptOpr();
    case 8:
        // Zero means no date; values that fail the plausibility check are also shown as blank.
        return entry.OptDato == 0.0 || !IsPossibleOptDato(entry.OptDato)
                   ? std::string()
                   : FormatDateTimeStr("dd/mm/yyyy hh:nn", entry.OptDato);
    default:
        return {};
    }
}

// Tags 103 to 107 map to kinds 2 to 6; any other tag, 102 included, sorts by kind 0. Keep this in
// step with TagOfSortKind.
int SortKindOfTag(int tag) {
    switch (tag) {
    case 103:
        return 2;
    case 104:
        return 3;
    case 105:
        return 4;
    case 106:
        return 5;
    case 107:
        return 6;
    default:
        return 0;
    }
}

// Reverses SortKindOfTag for kinds 0 and 2 to 6. Other kinds fall back to 102, which maps back to
// kind 0.
int TagOfSortKind(int kind) {
    switch (kind) {
    case 2:
        return 103;
    case 3:
        return 104;
    case 4:
        return 105;
    case 5:
        return 106;
    case 6:
        return 107;
    default:
        return 102;
    }
}

void KundelisteSort::Click(int newKind) {
    // Must run before kind is overwritten, as it compares with the previous choice. Clicking 2, 2,
    // 3 from kind 0 gives ascending, descending, ascending.
    descending = newKind == kind ? !descending : false;
    kind = newKind;
}

// Finds the first row at or after startRow whose cell begins with key, ignoring case, or -1. To
// continue after a hit, pass that row plus one.
int FindFirstLetter(const TPrvdKundeListObj& list, int kind, const std::string& key, int startRow) {
    const std::string wanted = UpperStr(key);
    for (int row = startRow < 0 ? 0 : startRow; row < list.Count(); ++row) {
        const std::string cell = UpperStr(CellText(*list.EntryAt(row), kind));
        // An empty key would match every cell as a prefix, so it is ruled out here.
        if (!wanted.empty() && cell.compare(0, wanted.size(), wanted) == 0) {
            return row;
        }
    }
    return -1;
}

// Like FindFirstLetter, but matches anywhere in the cell. An empty text is found in any cell, so
// it returns the starting row if that row exists.
int FindContaining(const TPrvdKundeListObj& list, int kind, const std::string& text, int startRow) {
    const std::string wanted = UpperStr(text);
    for (int row = startRow < 0 ? 0 : startRow; row < list.Count(); ++row) {
        if (UpperStr(CellText(*list.EntryAt(row), kind)).find(wanted) != std::string::npos) {
            return row;
        }
    }
    return -1;
}

// Returns three heading lines followed by one line per entry in list order. The time is passed in,
// so the function reads no clock itself.
std::vector<std::string> KundelistePrintLines(const TPrvdKundeListObj& list, const std::string& programTitel,
                                              double now) {
    // Shared by headings, rulers and rows to keep them aligned; being static, it can be used in
    // the lambda without a capture.
    static constexpr std::array<int, 4> widths{13, 32, 11, 10};
    auto line = [](const std::array<std::string, 4>& cells) {
        std::string out;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            out += (i > 0 ? "  " : "") + PadRight(cells[i], widths[i]);
        }
        return out;
    };
    std::vector<std::string> lines;
    lines.push_back("Udskrift af kundeliste fra " + programTitel + ". " +
                    FormatDateTimeStr("dd/mm/yyyy hh:nn:ss", now));
    lines.push_back(line({"Kundenummer", "Navn", "Oprettet af", "Rettet"}));
    lines.push_back(line({RepeatChar('=', widths[0]), RepeatChar('=', widths[1]), RepeatChar('=', widths[2]),
                          RepeatChar('=', widths[3])}));
    for (int i = 0; i < list.Count(); ++i) {
        const TPrvdKundeBlockObj& e = *list.EntryAt(i);
        lines.push_back(line({e.GetKundeId(), e.GetNavn(), e.GetOprOpr(), DayText(e.RetDato)}));
    }
    return lines;
}

} // namespace kursvang
