#pragma once
// A small world for the share and bond report tests: settings in a folder of
// the run, scripted messages, the real calculation library behind a bridge
// bound to a customer, a section builder, and readers of the rows a report
// left in the builder or in a worksheet.

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/print/section_report.h"
#include "kursvang/reports/papir_rapporter.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_choices.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/tools/report_fixture.h"

#include <QGuiApplication>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::reports::testing {

using Raekke = std::vector<std::string>;

/// The application a report needs to print into a file: made once, unless the process has one.
inline void EnsureGuiApplication() {
    static int argc = 1;
    static char name[] = "test_reports";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance() ? nullptr : new QGuiApplication(argc, argv);
    (void)app;
}

inline double D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

/// The choice of report `nr` over the fixture's periods: a status at the end
/// of 2016, the movement details of 2016, everything else over 2015 and 2016.
inline TPrValgListObj FixtureValg(int nr, int princip = 1) {
    TPrValgListObj liste;
    TPrValgObj& valg = liste.Add();
    valg.Nr = static_cast<std::uint8_t>(nr);
    valg.FraDato = nr == 2 || nr == 18   ? D(2016, 12, 31)
                   : nr == 7 || nr == 19 ? D(2016, 1, 1)
                                         : D(2015, 1, 1);
    valg.TilDato = D(2016, 12, 31);
    valg.Princip = princip;
    return liste;
}

struct RapportVerden {
    RapportVerden() {
        RegisterKundeClasses();
        kunde = tools::bygning::NyKunde(tools::bygning::KundeArt::Par, "1001");
        // Jens and Inger Lund, each taxed on their own.
        kunde->CivilTilstand = 1;
        Bind(*kunde);
        // The figures of these tests are read with two decimals and every zero shown.
        indstillinger.AntalDecimaler = 2;
        indstillinger.UndertrykZero = false;
    }
    /// Makes the calculation of the world's customer (the one before goes with its own).
    void Bind(TKunde& k) {
        beregning.reset();
        beregning = NyBeregning(k, lib, log);
    }

    /// The report fixture's married couple in place of the world's customer,
    /// every security printed unless the couple's subgroup choice is kept.
    void BrugFixturePar(bool medUndergruppeValg = false) {
        kunde = tools::MakeReportFixtureCouple();
        Bind(*kunde);
        if (!medUndergruppeValg)
            for (std::int32_t i = 0; i < kunde->CountUndergrupper(); ++i)
                kunde->GetUndergruppe(i)->Udskriv = false;
    }

    // Each report in a run of its own, made on the customer as it is now.
    RapportMaal Maal(TMSExcel* excel = nullptr) {
        koersel = std::make_unique<RapportKoersel>(*kunde, indstillinger);
        return {builder, excel, *kunde, "/data/2016/1001.6D1", *koersel};
    }

    TAktie* Aktie(const std::string& isin, const std::string& navn) {
        return tools::bygning::NyAktie(*kunde, {isin.c_str(), navn.c_str()});
    }
    /// A purchase (positive) or sale (negative) of shares of unit size `stykStr`; 0 shares is a split.
    TBevagelseAktie* AktieBev(TAktie& a, double dato, double antal, TPersonNavn person, double kurs = 100,
                              double stykStr = 100) {
        return &tools::bygning::AktieBevaegelse(a, person, dato, antal, kurs, stykStr);
    }
    /// A bond with its coupon on the first of January.
    TObligation* Obligation(const std::string& isin, const std::string& navn, double renteSats = 4) {
        TObligation* o = tools::bygning::NyObligation(*kunde, isin.c_str(), navn.c_str(), renteSats, 0);
        o->Termin = D(1900, 1, 1);
        return o;
    }
    /// A purchase (positive) or sale (negative) of a nominal amount, settled two days after the trade.
    TBevagelseObligation* OblBev(TObligation& o, double dato, double nom, TPersonNavn person,
                                 double kurs = 100) {
        TBevagelseObligation& b = tools::bygning::ObligationBevaegelse(o, person, dato, nom, kurs);
        b.ValoerDato = std::floor(dato) + 2;
        return &b;
    }

    /// The printed body rows of a layout (the table-head copies of the headings left out).
    std::vector<Raekke> Rows(const std::string& layout) const {
        std::vector<Raekke> rows;
        for (const auto& s : builder.Body())
            if (const auto* section = dynamic_cast<const print::TSection*>(s.get());
                section && !section->TableHead && section->DefName == layout)
                rows.push_back(section->Texts);
        return rows;
    }
    /// The first cell of every printed body row, in order.
    std::vector<std::string> FirstCells() const {
        std::vector<std::string> cells;
        for (const auto& s : builder.Body())
            if (const auto* section = dynamic_cast<const print::TSection*>(s.get());
                section && !section->TableHead && !section->Texts.empty())
                cells.push_back(section->Texts.front());
        return cells;
    }

    test_support::TempDir settingsDir{"kv-report-settings"};
    test_support::ScopedEnv config{"XDG_CONFIG_HOME", settingsDir.Folder("config")};
    test_support::ScopedEnv machine{"KURSVANG_MACHINE_DIR", settingsDir.Folder("machine")};
    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    KalkyleLibrary lib;
    TXMLLog log;
    std::unique_ptr<TKunde> kunde;
    /// The settings the world's reports print with, as whoever runs them gives them.
    TReportSettings indstillinger;
    std::unique_ptr<RapportKoersel> koersel;
    std::unique_ptr<KundensBeregning> beregning;
    print::THiPrintNT builder;
};

/// The cells of one worksheet row: texts as they are, numbers as "n:<value>".
inline Raekke SheetRow(const TMSExcel& excel, int row) {
    Raekke cells;
    const TWorksheet* sheet = excel.Worksheet();
    if (!sheet)
        return cells;
    for (int col = 1;; ++col) {
        const WorksheetCell* cell = sheet->Find(row, col);
        if (!cell)
            break;
        if (cell->value.kind == ExcelValue::Text)
            cells.push_back(cell->value.text);
        else {
            char buffer[64];
            std::snprintf(buffer, sizeof buffer, "n:%.15g", cell->value.number);
            cells.emplace_back(buffer);
        }
    }
    return cells;
}

} // namespace kursvang::reports::testing
