#pragma once
// The texts and the grid layout of the customer list: its numbered errors and
// messages, the column kinds with their captions and cell texts, the search
// rules and the lines of the printed list. Plain rules, shared by the window
// and the operations, and tested without a window.

#include "kursvang/datafiles/kunde_list.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

/// The text of a numbered error ("Ugyldigt fejlnummer" for an unknown number).
std::string KundelisteErrorText(int nr);
/// The error as shown: the text, a carriage return and the extra text.
std::string KundelisteErrorMessage(int nr, const std::string& extra);

/// Argument n (1 to 9) of a message argument text: what follows "#n" up to
/// "#n+1" or the end. It exists only when "#1" up to "#n" all occur; without
/// "#1" the whole text is argument 1. A missing argument is empty.
std::string GetMsgArg(const std::string& args, int n);
/// The text of a numbered message with its arguments filled in; `aarTekst`
/// is the income year for the messages that name it.
std::string KundelisteMsgText(int nr, const std::string& args, const std::string& aarTekst);

/// Column kinds (also the list's sort keys): 0 number, 2 name, 3 and 4 the
/// creator and day, 5 and 6 the last editor and day, 7 and 8 the holder and
/// the time of the fetch.
std::string ColumnCaption(int kind);
/// The kinds of the columns after the mark column, from a layout mask (bit n
/// for kind n), as many as `columns` - 1 allows.
std::vector<int> ColumnKinds(std::uint16_t mask, int columns);
/// Pixel width of a grid column by its index (0 is the mark column).
int ColumnWidth(int column, bool arkivMode);
/// The grid text of an entry for a column kind. Days are "DD-MM-YYYY" (none
/// gives an empty cell); the time of a fetch is "dd/mm/yyyy hh:nn", empty only
/// when it is 0.
std::string CellText(const TPrvdKundeBlockObj& entry, int kind);

/// Layouts of the two modes.
inline constexpr int kLokalColumns = 7;
inline constexpr std::uint16_t kLokalMask = 125;
inline constexpr int kArkivColumns = 5;
inline constexpr std::uint16_t kArkivMask = 389;

/// Header-button tags (101 to 108) and sort kinds, as the settings store them.
int SortKindOfTag(int tag);
int TagOfSortKind(int kind);

/// The sort state of the header buttons: clicking the column of the current
/// kind toggles the direction, another kind sorts ascending.
struct KundelisteSort {
    int kind = 0;
    bool descending = false;
    void Click(int newKind);
};

/// The first row from `startRow` whose cell text for `kind` begins with `key`
/// (compared in upper case); -1 when none.
int FindFirstLetter(const TPrvdKundeListObj& list, int kind, const std::string& key, int startRow);
/// The first row from `startRow` whose cell text for `kind` contains `text`
/// (both in upper case); -1 when none.
int FindContaining(const TPrvdKundeListObj& list, int kind, const std::string& text, int startRow);

/// The lines of the printed list: the title (with `now` as dd-mm-yyyy
/// hh:nn:ss), the heading, a rule and one line per entry in list order, whose
/// last column shows the day of the last change.
std::vector<std::string> KundelistePrintLines(const TPrvdKundeListObj& list, const std::string& programTitel,
                                              double now);

} // namespace kursvang
