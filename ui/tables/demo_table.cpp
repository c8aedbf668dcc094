/*
 * Sets up a small two-level table in a TTableManager and supplies sample rows for it.
 * DefineDemoTable has to run first, because the lines are added by the names of the line
 * definitions it makes, and those name cell definitions in turn. The lines point into the caller's
 * vectors and the movement cells are bound to their fields, so the rows must stay in place,
 * without growing or moving, as long as the lines stand.
 */
#include "kursvang/ui/tables/demo_table.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/ui/tables/cell_number.h"
#include "kursvang/ui/tables/standard_cells.h"

#include <cmath>

namespace kursvang {

void DefineDemoTable(TTableManager& manager, double scale) {
    // Rounds to the nearest pixel: 75 at scale 1.25 is 93.75 and gives 94.
    const auto s = [scale](int px) { return static_cast<int>(std::lround(px * scale)); };
    manager.SetColCount(7);
    manager.SetColWidths({s(120), s(70), s(75), s(75), s(95), s(70), s(50)});
    for (int c = 0; c < 7; ++c)
        if (c != 0)
            manager.SetColFixed(c);
    manager.SetColMinWidth(0, s(120));
    manager.AutoIndentContent = true; // the movements stand indented under their security
    // A second call on the same manager skips the cell definitions already there; the column
    // settings and line definitions are applied on each call.
    if (manager.CellDefs().empty()) {
        AddStandardCellDefs(manager);
        AddCommonCellDefs(manager);
        auto type = std::make_unique<TCellDef>("DEMO_TYPE");
        type->SetCellType(csComboBox);
        type->DataType = dtLongInt;
        // Pairs the text shown with the number stored in PostType, whose 32-bit type dtLongInt
        // stands for.
        type->DropDownValues = {{"Køb", 1}, {"Salg", 2}};
        manager.AddCellDef(std::move(type));
        auto check = std::make_unique<TCellDef>("DEMO_CHECK");
        check->SetCellType(csCheckBox);
        check->DataType = dtBoolean;
        check->Alignment = caCenter;
        manager.AddCellDef(std::move(check));
        // Comes last because it sets the font on the definitions present, the two added above
        // included.
        SetTahomaFont(manager);
    }
    manager.AddLineDef("LINE_A", 34, {"STD_CELL_A"});
    manager.AddLineDef("LINE_S", -1, {"STD_CELL_D", "STD_CELL_D", "STD_CELL_E"});
    manager.AddLineDef("LINE_M", -1,
                       {"CELL_L", "DEMO_TYPE", "CELL_N", "CELL_R", "STD_CELL_H", "CELL_K", "DEMO_CHECK"});
}

void AddDemoLines(TTableManager& manager, std::vector<TDemoSecurityRow>& rows) {
    manager.AddLine("LINE_A",
                    {Text("Fondskode og dato"), Text("Type"), Text("Antal"), Text("Kurs"),
                     Text("Beløb i alt (kr.)"), Text("Andel af beholdning i procent"), Text("Med")});
    // Iterates by reference: SetData and Bind need the caller's own elements, and a copy would be
    // gone after the round.
    for (auto& sec : rows) {
        // The holding is formatted once as fixed text, so a later change of Beholdning shows only
        // after a rebuild, unlike the bound movement cells.
        TLine& line = manager.AddLine("LINE_S",
                                      {Text(sec.Fondskode + "  " + sec.Navn), Text(""), Text(""), Text(""),
                                       Text(FormatCellNumber(sec.Beholdning, 2, true)), Text(""), Text("")},
                                      0, {1413});
        line.SetData(&sec);
        for (auto& m : sec.Movements) {
            TLine& ml = manager.AddLine("LINE_M",
                                        {Bind(m.Dato), Bind(m.PostType), Bind(m.Antal), Bind(m.Kurs),
                                         Bind(m.Beloeb), Bind(m.Procent), Bind(m.Medtag)},
                                        1, {1414, 1414, 1415});
            ml.SetData(&m);
        }
    }
}

void BuildDemoLines(TTableManager& manager, std::vector<TDemoSecurityRow>& rows) {
    manager.SetAllowRedraw(false);
    manager.ClearLines();
    AddDemoLines(manager, rows);
    manager.CollapseAll();
    manager.SetAllowRedraw(true);
    // ToggleLine only unfolds here because CollapseAll has just folded everything. The header
    // carries no row object, and the level test keeps movement lines out.
    for (int r = 0; r < manager.LineCount(); ++r)
        if (const auto* sec = manager.Line(r).DataAs<const TDemoSecurityRow>();
            sec && manager.Line(r).Level == 0 && sec->Udfoldet)
            manager.ToggleLine(r);
    manager.AdjustLayout();
}

std::vector<TDemoSecurityRow> SampleDemoRows() {
    std::vector<TDemoSecurityRow> rows(3);
    rows[0].Fondskode = "DK0010244508";
    rows[0].Navn = "Aktieselskabet Nordlys, en lang tekst der ombrydes";
    rows[0].Beholdning = 150;
    rows[0].Udfoldet = true;
    rows[1].Fondskode = "DK0060534915";
    rows[1].Navn = "Vestkyst Invest";
    rows[1].Beholdning = 40;
    rows[2].Fondskode = "US0378331005";
    rows[2].Navn = "Æblegården Holding";
    const double day = EncodeDate(2016, 1, 4);
    for (int i = 0; i < 3; ++i) {
        TDemoMovementRow m;
        m.Dato = day + 30 * i;
        m.PostType = i == 2 ? 2 : 1;
        // The quantities 100, 100 and -50 add up to the holding of 150; the sale's amount is -50 x
        // 108.25 = -5412.5.
        m.Antal = i == 2 ? -50 : 100;
        m.Kurs = 101.25 + i * 3.5;
        m.Beloeb = m.Antal * m.Kurs;
        m.Procent = i == 2 ? 25 : 50;
        // Leaves the middle movement unticked, so both states of the check box appear.
        m.Medtag = i != 1;
        rows[0].Movements.push_back(m);
    }
    rows[1].Movements.push_back(rows[0].Movements[0]);
    return rows;
}

} // namespace kursvang
