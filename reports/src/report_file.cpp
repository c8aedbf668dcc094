/*
 * Makes one numbered report and either saves it to a file or prints it on a given backend.
 * StandardValg turns a report number into the list of choices that the other functions take.
 * WriteReportFile goes by the file ending: a workbook is built and saved directly, and the rest
 * goes through PrintReportOn to an image or PDF backend. The overloads that take a customer
 * prepare it and make a RapportKoersel, then hand over to those that take a finished run.
 */
#include "kursvang/reports/report_file.h"

#include "kursvang/model/kunde.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/print/table_print.h"
#include "kursvang/reports/rapport_koersel.h"
#include "kursvang/reports/report_choice_rules.h"
#include "kursvang/reports/report_frame.h"
#include "kursvang/reports/report_print.h"
#include "kursvang/reports/worksheet.h"

#include <memory>
#include <stdexcept>

namespace kursvang::reports {

namespace {

struct Valg {
    ChoicePage page;
    ChoiceBox box;
    /// The box checked after it ("Alle værdipapirer" or "Detaljeret"), or the box itself.
    ChoiceBox extra;
};

// Answers false and leaves v untouched for numbers without a choice: 5, 12, 22 and whatever lies
// outside 1 to 28.
bool ValgAf(int nr, Valg& v) {
    const ChoicePage a = ChoicePage::Aktier, o = ChoicePage::Obligationer;
    auto set = [&v](ChoicePage page, ChoiceBox box, ChoiceBox extra) {
        v = {page, box, extra};
        return true;
    };
    auto one = [&set](ChoicePage page, ChoiceBox box) { return set(page, box, box); };
    switch (nr) {
    case 1:
        return one(a, ChoiceBox::StamOpl);
    case 2:
        return one(a, ChoiceBox::Status);
    case 3:
        return one(a, ChoiceBox::BevaegNom);
    case 4:
        return one(a, ChoiceBox::BevaegKurs);
    case 6:
        return one(a, ChoiceBox::BevaegTotal);
    case 7:
        return one(a, ChoiceBox::Detail);
    case 8:
        return one(a, ChoiceBox::Regnskabsnote);
    case 9:
        return one(a, ChoiceBox::Anlaegsnote);
    case 10:
        return one(a, ChoiceBox::Avance);
    case 11:
        return set(a, ChoiceBox::Avance, ChoiceBox::AvanceDetail);
    case 13:
        return one(a, ChoiceBox::Noter);
    case 14:
        // Numbers 14 to 16 report on shares and bonds together but are chosen on the share page,
        // through its box and then the matching "Alle" box.
        return set(a, ChoiceBox::BevaegTotal, ChoiceBox::BevaegTotalAlle);
    case 15:
        return set(a, ChoiceBox::Regnskabsnote, ChoiceBox::RegnskabsnoteAlle);
    case 16:
        return set(a, ChoiceBox::Anlaegsnote, ChoiceBox::AnlaegsnoteAlle);
    case 17:
        return one(o, ChoiceBox::StamOpl);
    case 18:
        return one(o, ChoiceBox::Status);
    case 19:
        return one(o, ChoiceBox::Detail);
    case 20:
        return one(o, ChoiceBox::BevaegNom);
    case 21:
        return one(o, ChoiceBox::BevaegKurs);
    case 23:
        return one(o, ChoiceBox::BevaegTotal);
    case 24:
        return one(o, ChoiceBox::Regnskabsnote);
    case 25:
        return one(o, ChoiceBox::Anlaegsnote);
    case 26:
        return one(o, ChoiceBox::Avance);
    case 27:
        return set(o, ChoiceBox::Avance, ChoiceBox::AvanceDetail);
    case 28:
        return one(o, ChoiceBox::Noter);
    default:
        return false;
    }
}

// The length is compared first, because the subtraction would wrap round for a shorter text. Upper
// and lower case differ here: ".PNG" does not match ".png".
bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

// An empty list means that the number has no choice or that the choices did not pass validation.
TPrValgListObj StandardValg(int nr, TKunde& kunde, std::uint8_t person) {
    TPrValgListObj liste;
    Valg v{};
    if (!ValgAf(nr, v))
        return liste;
    ReportChoiceRules rules(kunde);
    rules.SetPerson(person);
    rules.Click(v.page, v.box, true);
    // Report 11 clicks Avance and then AvanceDetail; report 10 has the same box in both fields and
    // gets one click.
    if (v.extra != v.box)
        rules.Click(v.page, v.extra, true);
    // The list is filled by the same call that validates, so it is emptied on failure to keep a
    // partial result from reaching the caller.
    if (!PrintValider(rules.State(), kunde, liste).ok)
        liste.Clear();
    return liste;
}

// Names without the .png ending get the PDF backend, whatever they end in. WriteReportFile has
// taken .xlsx out before it calls this.
std::unique_ptr<print::PrinterBackend> ReportFilePrinter(const std::string& outFile) {
    if (EndsWith(outFile, ".png"))
        return std::make_unique<print::ImageFilePrinterBackend>(outFile);
    return std::make_unique<print::PdfFilePrinterBackend>(outFile);
}

void WriteReportFile(int nr, TKunde& kunde, std::uint8_t person, const TPrValgListObj& choices,
                     const std::string& folder, const std::string& kundeFilSti, const std::string& outFile,
                     const TReportSettings& indstillinger) {
    // Applied to the customer before the run is built on it. The overload taking a finished run
    // does not do this step, so a caller using it directly must see to it beforehand.
    AnvendNoterPrincip(kunde, nr, choices);
    RapportKoersel koersel(kunde, indstillinger);
    WriteReportFile(nr, koersel, person, choices, folder, kundeFilSti, outFile);
}

void WriteReportFile(int nr, RapportKoersel& koersel, std::uint8_t person, const TPrValgListObj& choices,
                     const std::string& folder, const std::string& kundeFilSti, const std::string& outFile) {
    if (EndsWith(outFile, ".xlsx")) {
        // BuildReport takes a builder by reference in a worksheet pass too, though the saved file
        // comes from excel alone.
        print::THiPrintNT builder;
        auto excel = OpenSpreadsheet();
        BuildReport(nr, excel.get(), builder, folder, person, choices, koersel, kundeFilSti);
        excel->SaveWorkbookAs(outFile);
        // A failed save shows in LastResult, and here it becomes an exception that the caller has
        // to catch.
        if (excel->LastResult() != erOk)
            throw std::runtime_error(excel->LastError());
        return;
    }
    PrintReportOn(ReportFilePrinter(outFile), nr, koersel, person, choices, folder, kundeFilSti);
}

void PrintReportOn(std::unique_ptr<print::PrinterBackend> backend, int nr, TKunde& kunde, std::uint8_t person,
                   const TPrValgListObj& choices, const std::string& folder, const std::string& kundeFilSti,
                   const TReportSettings& indstillinger) {
    AnvendNoterPrincip(kunde, nr, choices);
    RapportKoersel koersel(kunde, indstillinger);
    PrintReportOn(std::move(backend), nr, koersel, person, choices, folder, kundeFilSti);
}

void PrintReportOn(std::unique_ptr<print::PrinterBackend> backend, int nr, RapportKoersel& koersel,
                   std::uint8_t person, const TPrValgListObj& choices, const std::string& folder,
                   const std::string& kundeFilSti) {
    // These objects must all live until Print returns: prog is given the addresses of printer and
    // table.
    print::THiPrintNT builder;
    print::TQwPrinter printer(std::move(backend));
    print::TProgPrint prog(&printer);
    print::TTablePrint table;
    prog.SetTable(&table);
    prog.SetPrintOrient(IsLandscapeReport(nr) ? print::TPrinterOrientation::poLandscape
                                              : print::TPrinterOrientation::poPortrait);
    // The null worksheet makes this a print pass. The builder has to be filled before AttachReport
    // hands it to prog, and Print comes last.
    BuildReport(nr, nullptr, builder, folder, person, choices, koersel, kundeFilSti);
    AttachReport(prog, builder, folder, &koersel.Kunde(), kundeFilSti);
    prog.Print();
}

} // namespace kursvang::reports
