/*
 * Prepares a sample table report by setting margins and installing callbacks on the print object.
 * No text is written during the call itself: the heading, footer, page text and table rows are
 * produced when the callbacks run. The body callback holds the table by reference, so the table
 * must live until printing is over. Names and amounts follow from the row number, so the same row
 * count gives the same content.
 */
#include "kursvang/print/sample_documents.h"

#include "kursvang/print/prog_print.h"
#include "kursvang/print/table_print.h"

#include <string>

namespace kursvang::print {

namespace {
// Picked by r % 8, so the divisor must follow the number of names.
const char* const kNames[] = {
    "Novo Nordisk B", "Danske Bank", "Mærsk B", "Carlsberg B", "Vestas Wind Systems med et meget langt navn",
    "Ørsted",         "Coloplast B", "DSV"};

// Works in hundredths: row 1 gives 1234567 * 2 / 2 + 13 = 1234580, which is written as
// "12.345,80".
std::string Amount(int row) {
    // Danish decimal comma and thousands point.
    long value = 1234567L * (row % 7 + 1) / (row % 5 + 1) + row * 13;
    long whole = value / 100;
    int cents = static_cast<int>(value % 100);
    std::string digits = std::to_string(whole);
    std::string grouped;
    int n = 0;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        // Digits are added from the right, with a point ahead of each further group of three. The
        // test n > 0 keeps a point from following the last digit.
        if (n > 0 && n % 3 == 0) {
            grouped.insert(grouped.begin(), '.');
        }
        grouped.insert(grouped.begin(), *it);
        ++n;
    }
    return grouped + "," + (cents < 10 ? "0" : "") + std::to_string(cents);
}

// Sets the column layout on the cells that exist at the time of the call, so it runs once for the
// recorded heading and once more for the rows.
void DefineColumns(TTablePrint& t) {
    const double widths[] = {1.5, 6.0, 4.0, 4.0};
    for (int i = 0; i < 4; ++i) {
        TSingCell& c = t.Cells(i);
        c.SetWidth(widths[i]);
        c.SetLMargin(0.1);
        c.SetRMargin(0.1);
        c.SetBotLinW(1);
    }
    t.Cells(0).SetCellType(RightCell);
    t.Cells(2).SetCellType(DecimCell);
    // The comma stands this far from the cell's right edge, leaving room for the decimals.
    t.BoundTable()->Cell(2).Rec.DecimalOffset = 0.7f;
    t.Cells(3).SetCellType(RightCell);
}

void Row(TProgPrint& p, TTablePrint& t, const std::string& a, const std::string& b, const std::string& c,
         const std::string& d) {
    const std::string* texts[] = {&a, &b, &c, &d};
    for (int i = 0; i < 4; ++i) {
        t.BeginCell(i);
        p.Write(*texts[i]);
        t.EndCell();
    }
    // The line is ended only after all four cells are closed.
    p.NewLine();
}
} // namespace

void SetUpSampleTableReport(TProgPrint& print, TTablePrint& table, int rows) {
    print.SetTopMargin(1.5);
    print.SetBotMargin(1.5);
    print.SetLeftMargin(2.0);
    print.SetRightMargin(1.5);
    print.OnGetHeader = [](TProgPrint& p, bool isForm) {
        p.SetFontSize(14);
        p.Write(isForm ? "#BBeholdningsoversigt#b" : "Beholdningsoversigt (fortsat)");
        p.NewLine();
        p.SetFontSize(10);
    };
    print.OnGetFooter = [](TProgPrint& p, bool) {
        p.SetFontSize(9);
        // Writes only a code; OnGetUserCode2 below turns it into the page text and leaves other
        // codes unchanged.
        p.WriteUserCode(false, "PAGE");
        p.NewLine();
    };
    print.OnGetUserCode2 = [](TProgPrint&, std::uint8_t, int page, int total, std::string& code) {
        if (code == "PAGE") {
            code = "Side " + std::to_string(page) + " af " + std::to_string(total);
        }
    };
    print.OnCreatePrint = [&table, rows](TProgPrint& p) {
        p.SetFontName("Times New Roman");
        p.SetFontSize(10);
        p.Write("Kunde: Hansen & Søn ApS, indkomstår 2016");
        p.NewLine();
        p.NewLine();
        p.SetTableMode(true);
        table.BeginTableHead();
        DefineColumns(table);
        table.Cells(1).SetShadeColor(0xE0E0E0);
        p.SetFontBold(true);
        Row(p, table, "Nr.", "Papir", "Kursværdi", "Antal");
        p.SetFontBold(false);
        table.EndTableHead();
        // The recorded heading repeats on the following pages; the first
        // page gets it written as an ordinary row.
        DefineColumns(table);
        table.Cells(1).SetShadeColor(0xE0E0E0);
        p.SetFontBold(true);
        Row(p, table, "Nr.", "Papir", "Kursværdi", "Antal");
        p.SetFontBold(false);
        // Cells keep their attributes from row to row, so without this the heading's grey would
        // continue down the column.
        table.Cells(1).SetShadeColor(0xFFFFFF);
        for (int r = 1; r <= rows; ++r) {
            // Rows 25, 50 and so on are replaced by a block of two sum rows. The row number in the
            // block name keeps the names distinct.
            if (r % 25 == 0) {
                p.BeginBlock("SampleBlock" + std::to_string(r), 1);
                Row(p, table, std::to_string(r), "Sum_Delsum for blok", Amount(r), "");
                Row(p, table, "", "I alt", Amount(r * 3), "");
                p.EndBlock(1);
                continue;
            }
            Row(p, table, std::to_string(r), kNames[r % 8], Amount(r), std::to_string(r * 10));
        }
        p.SetTableMode(false);
        p.Write("Udskrevet af Kursvang");
        p.NewLine();
    };
}

} // namespace kursvang::print
