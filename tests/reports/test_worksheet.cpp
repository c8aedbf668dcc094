// Spreadsheet export: cells as written and read back by another reader, the
// worksheet limits, the save dialog's outcomes and the two table exports.

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/worksheet.h"
#include "kursvang/test_support/files.h"
#include "kursvang/test_support/processes.h"
#include "xlsx_reader.h"

#include <clocale>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kursvang::reports {
namespace {

using testing::ReadXlsx;

/// The export's user: answers the save dialog as scripted and keeps the messages.
class ScriptedUi final : public SpreadsheetUi {
public:
    // Taken from the front, one per dialog; std::nullopt stands for a cancelled dialog.
    std::vector<std::optional<std::string>> answers;
    std::vector<std::string> filters, infos, errors;
    std::optional<std::string> AskSaveFileName(const std::string& filter) override {
        // The filter is kept before the answer is looked up, so the size of filters is the number
        // of dialogs even when no answer was scripted.
        filters.push_back(filter);
        if (answers.empty())
            return std::nullopt;
        auto answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void ShowInfo(const std::string& message) override { infos.push_back(message); }
    void ShowError(const std::string& message) override { errors.push_back(message); }
};

// Registers its own scripted user for the length of each test. The registration is a plain pointer
// to a member, so TearDown must withdraw it before the fixture is destroyed.
class WorksheetTest : public ::testing::Test {
protected:
    void SetUp() override { SetSpreadsheetUi(&ui); }
    void TearDown() override { SetSpreadsheetUi(nullptr); }
    ScriptedUi ui;
    // GoogleTest builds a new fixture for each test, so every test starts with its own folder and
    // can compare the complete list of files in it.
    test_support::TempDir dir{"kv-reports"};
};

TEST_F(WorksheetTest, CellsReadBackWithTheirKindsAndFormats) {
    auto excel = OpenSpreadsheet();
    WriteTextRow(1, *excel, {"Fondskode", "Nominel beløb", "Dato/kl.", "Købt_solgt"});
    // Two of the texts look like numbers. They must come back as text, or "0012" would lose its
    // zeros and "1.234,57" would depend on the reader's locale.
    WriteVariantRow(2, *excel,
                    {ExcelValue::OfText("0012"), ExcelValue::OfNumber(1234.567),
                     ExcelValue::OfText("1.234,57"), ExcelValue::OfNumber(-0.5)});
    excel->SetDateCell(3, 1, EncodeDate(2016, 1, 1), false);
    // The fraction is the time of day, so 0.5 is 12:00. The last argument chooses the format with
    // hours, minutes and seconds.
    excel->SetDateCell(3, 2, EncodeDate(2016, 3, 31) + 0.5, true);
    ASSERT_EQ(excel->LastResult(), erOk);
    // The name is given without an extension; the saved path must come back as "ark.xlsx".
    ui.answers = {dir.File("ark")};
    const auto saved = FinishSpreadsheet(*excel);
    ASSERT_TRUE(saved);
    EXPECT_EQ(*saved, dir.File("ark.xlsx"));
    // Finishing also ends the connection, so the spreadsheet is done with after this call.
    EXPECT_FALSE(excel->Connected());

    const auto sheet = ReadXlsx(*saved);
    // map::at throws for a place that holds no cell, so a missing cell fails the test instead of
    // comparing as an empty one.
    auto at = [&](int r, int c) { return sheet.at({r, c}); };
    EXPECT_EQ(at(1, 2).value, "Nominel beløb");
    EXPECT_EQ(at(1, 4).value, "Købt_solgt");
    EXPECT_EQ(at(1, 1).format, "@");
    EXPECT_EQ(at(2, 1).kind, 's');
    EXPECT_EQ(at(2, 1).value, "0012");
    EXPECT_EQ(at(2, 1).format, "@");
    EXPECT_EQ(at(2, 2).kind, 'n');
    EXPECT_EQ(at(2, 2).value, "1234.567");
    EXPECT_EQ(at(2, 2).format, "General");
    EXPECT_EQ(at(2, 3).kind, 's');
    EXPECT_EQ(at(2, 3).value, "1.234,57");
    EXPECT_EQ(at(2, 4).value, "-0.5");
    EXPECT_EQ(at(3, 1).kind, 'd');
    EXPECT_EQ(at(3, 1).format, "dd-mm-yyyy");
    EXPECT_EQ(at(3, 1).value, "2016-01-01T00:00:00");
    EXPECT_EQ(at(3, 2).kind, 'd');
    EXPECT_EQ(at(3, 2).format, "dd-mm-yyyy hh:mm:ss");
    EXPECT_EQ(at(3, 2).value, "2016-03-31T12:00:00");

    ASSERT_EQ(ui.infos.size(), 1u);
    EXPECT_NE(ui.infos[0].find(dir.File("ark.xlsx")), std::string::npos);
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_EQ(ui.filters, std::vector<std::string>{kXlsxFilter});
    // The complete listing is compared, so a temporary file left behind by the save would fail
    // here.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"ark.xlsx"});
}

// A cell written again keeps its number format unless the new value brings one, whether it is the last cell
// written or one before it; a zero is written without its sign.
TEST_F(WorksheetTest, ACellWrittenAgainKeepsItsFormatUnlessTheValueBringsOne) {
    auto excel = OpenSpreadsheet();
    ExcelValue beloeb = ExcelValue::OfNumber(1.5);
    // The format travels with the value; the later writes of plain numbers bring none.
    beloeb.format = "#,##0.00";
    excel->SetCellValue(2, 2, beloeb);
    excel->SetCellValue(1, 3, ExcelValue::OfText("tekst"));
    excel->SetCellValue(2, 1, ExcelValue::OfNumber(4));
    // Rewrites the last of the three cells by place. The value brings no format, so "#,##0.00"
    // from the first write must survive.
    excel->SetCellValue(2, 2, ExcelValue::OfNumber(-0.0));
    // The cell was text with the format "@". Its kind changes to number while the format stays
    // "@".
    excel->SetCellValue(1, 3, ExcelValue::OfNumber(7));
    // A date brings its own format, so this rewrite replaces the one the cell had.
    excel->SetCellValue(2, 1, ExcelValue::OfDate(EncodeDate(2016, 1, 1)));
    ASSERT_NE(excel->Worksheet(), nullptr);
    const TWorksheet& ark = *excel->Worksheet();
    // Every reader (the file writer first) sees the cells in the order of their places, however written.
    std::vector<std::pair<int, int>> places;
    for (const auto& [at, cell] : ark.Cells())
        places.push_back(at);
    EXPECT_EQ(places, (std::vector<std::pair<int, int>>{{1, 3}, {2, 1}, {2, 2}}));
    EXPECT_EQ(ark.LastRow(), 2);
    // Find gives nullptr for a place never written, both inside the used rows (1, 1) and below the
    // last one (3, 1).
    EXPECT_EQ(ark.Find(1, 1), nullptr);
    EXPECT_EQ(ark.Find(3, 1), nullptr);
    const WorksheetCell* b = ark.Find(2, 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->numberFormat, "#,##0.00");
    EXPECT_EQ(b->value.number, 0.0);
    // Negative zero compares equal to 0.0, so the check above passes with either sign; only the
    // sign bit tells them apart.
    EXPECT_FALSE(std::signbit(b->value.number));
    const WorksheetCell* t = ark.Find(1, 3);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->value.kind, ExcelValue::Number);
    EXPECT_EQ(t->value.number, 7.0);
    EXPECT_EQ(t->numberFormat, "@");
    const WorksheetCell* d = ark.Find(2, 1);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->value.kind, ExcelValue::Date);
    EXPECT_EQ(d->numberFormat, "dd-mm-yyyy");
}

// A Danish desktop formats numbers with a decimal comma in C's printf; the workbook's numbers (cells,
// margins) never follow it, so another reader opens the file and reads the same numbers.
TEST_F(WorksheetTest, OnADanishDesktopTheWorkbookHoldsItsNumbersTheCWay) {
    // Copied into a string because a later setlocale call may overwrite the text the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // The test proves nothing without a locale that has a decimal comma, so a system lacking it
    // fails here with a clear message.
    ASSERT_NE(std::setlocale(LC_ALL, "da_DK.UTF-8"), nullptr) << "da_DK.UTF-8 is missing";
    auto excel = OpenSpreadsheet();
    ExcelValue amount = ExcelValue::OfNumber(-8000.25);
    amount.format = "#,##0.00";
    WriteVariantRow(1, *excel, {ExcelValue::OfText("Beløb"), ExcelValue::OfNumber(0.7), amount});
    ui.answers = {dir.File("dansk.xlsx")};
    ASSERT_TRUE(FinishSpreadsheet(*excel));
    // The locale belongs to the whole process. It is put back once the file is written, so only
    // the writing runs with the decimal comma.
    std::setlocale(LC_ALL, before.c_str());

    const auto sheet = ReadXlsx(dir.File("dansk.xlsx"));
    EXPECT_EQ(sheet.at({1, 2}).kind, 'n');
    EXPECT_EQ(sheet.at({1, 2}).value, "0.7");
    EXPECT_EQ(sheet.at({1, 3}).value, "-8000.25");
    EXPECT_EQ(sheet.at({1, 3}).format, "#,##0.00");
    // The sheet's XML is read directly as well, because the page margins are not among the cells
    // ReadXlsx returns.
    const std::string xml =
        test_support::CommandOutput("unzip -p '" + dir.File("dansk.xlsx") + "' xl/worksheets/sheet1.xml");
    EXPECT_NE(xml.find("<pageMargins left=\"0.7\""), std::string::npos) << xml;
    EXPECT_EQ(xml.find("0,7"), std::string::npos) << xml;
}

// The limits themselves are allowed: row 65536 and column 256 give erOk, while 65537 and 257
// record an error code. The code describes the latest operation only, so it is checked after each
// write and not once at the end.
TEST_F(WorksheetTest, LimitsRecordTheirCodeAndTheCellIsStillWritten) {
    auto excel = OpenSpreadsheet();
    excel->SetCellValue(65536, 256, ExcelValue::OfNumber(1));
    EXPECT_EQ(excel->LastResult(), erOk);
    excel->SetCellValue(65537, 1, ExcelValue::OfText("efter grænsen"));
    EXPECT_EQ(excel->LastResult(), erRowOutOfRange);
    EXPECT_NE(excel->LastError().find("Row index = 65537"), std::string::npos);
    excel->SetCellValue(1, 257, ExcelValue::OfNumber(2));
    EXPECT_EQ(excel->LastResult(), erColOutOfRange);
    // Rows count from 1, so 0 is out of range at the lower end and gives the same code as a row
    // that is too high.
    excel->SetCellValue(0, 1, ExcelValue::OfNumber(3));
    EXPECT_EQ(excel->LastResult(), erRowOutOfRange);
    excel->SetCellValue(2, 2, ExcelValue::OfNumber(4));
    EXPECT_EQ(excel->LastResult(), erOk) << "each operation starts from success";

    ui.answers = {dir.File("stor.xlsx")};
    ASSERT_TRUE(FinishSpreadsheet(*excel));
    const auto sheet = ReadXlsx(dir.File("stor.xlsx"));
    EXPECT_EQ(sheet.at({65537, 1}).value, "efter grænsen");
    // The reader hands back a whole number with a decimal, so 2 is read as "2.0".
    EXPECT_EQ(sheet.at({1, 257}).value, "2.0");
    // Five writes give four cells. The two beyond the upper limits are in the file, but row 0 has
    // no place in a worksheet and leaves nothing.
    EXPECT_EQ(sheet.size(), 4u);
}

// Cancelling is not an error: the result is empty, neither an information nor an error message is
// shown, and the connection is ended just as after a save.
TEST_F(WorksheetTest, CancelledDialogSavesNothingAndAsksNothingMore) {
    auto excel = OpenSpreadsheet();
    WriteTextRow(1, *excel, {"a"});
    ui.answers = {std::nullopt};
    EXPECT_FALSE(FinishSpreadsheet(*excel));
    EXPECT_FALSE(excel->Connected());
    EXPECT_TRUE(ui.infos.empty());
    EXPECT_TRUE(ui.errors.empty());
    EXPECT_TRUE(dir.Entries().empty());
}

TEST_F(WorksheetTest, AFileThatCannotBeWrittenIsReportedWithItsName) {
    // A plain file stands where the target path needs a folder, so creating the target fails
    // whatever rights the user running the test has.
    test_support::WriteWholeFile(dir.File("fil"), "x");
    const std::string target = dir.File("fil") + "/under.xlsx";
    auto excel = OpenSpreadsheet();
    WriteTextRow(1, *excel, {"a"});
    ui.answers = {target};
    EXPECT_FALSE(FinishSpreadsheet(*excel));
    ASSERT_EQ(ui.errors.size(), 1u);
    EXPECT_NE(ui.errors[0].find(target), std::string::npos);
    EXPECT_TRUE(ui.infos.empty());
    // Only the blocking file remains; the failed save leaves nothing of its own behind.
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"fil"});
}

TEST_F(WorksheetTest, ASaveOverAnExistingFileReplacesIt) {
    // The old content is not a workbook, so reading the file back succeeds only if the save
    // replaced it completely.
    test_support::WriteWholeFile(dir.File("gammel.xlsx"), "not a workbook");
    auto excel = OpenSpreadsheet();
    WriteTextRow(1, *excel, {"ny"});
    ui.answers = {dir.File("gammel.xlsx")};
    ASSERT_TRUE(FinishSpreadsheet(*excel));
    EXPECT_EQ(ReadXlsx(dir.File("gammel.xlsx")).at({1, 1}).value, "ny");
    EXPECT_EQ(dir.Entries(), std::set<std::string>{"gammel.xlsx"});
}

// Two shares: the first without movements, the second with a purchase and a sale.
std::unique_ptr<TKunde> KundeMedToAktier() {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    kunde->CivilTilstand = 0;
    for (const char* isin : {"DK0000000001", "DK0000000002"}) {
        auto a = kunde->CreateAktie();
        a->Fondskode = isin;
        a->Navn = std::string("Aktie ") + isin;
        // The customer takes over the share here, so it is filled in first and reached through
        // Aktier() afterwards.
        kunde->AddAktie(std::move(a));
    }
    // Index 1 is the second share; the first one stays without movements.
    auto* aktie = kunde->Aktier().ItemAs<TAktie>(1);
    for (int m = 0; m < 2; ++m) {
        auto mv = aktie->CreateBevaegelse();
        // The movement is created through a more general pointer, so the share's own fields need
        // the cast. They are all set before the ownership moves on to the share.
        auto* b = static_cast<TBevagelseAktie*>(mv.get());
        // The quarter day is 06:00, giving 2 March 2015 06:00 for the purchase and 2 March 2016
        // 06:00 for the sale.
        b->Dato = EncodeDate(2015 + m, 3, 2) + 0.25;
        // The sale carries negative amounts: 10 and then -10 units, with nominal amounts of 1000
        // and -1000.
        b->Antal = m == 0 ? 10 : -10;
        b->AntalKorr = b->Antal;
        b->NomBelob = b->Antal * 100;
        b->Kurs = 200;
        b->BilagNr = "0012";
        b->Person = m == 0 ? pPerson1 : pPerson2;
        b->PostType = m == 0 ? ptKob : ptSalg;
        aktie->AddBevaegelse(std::move(mv));
    }
    return kunde;
}

// The first share has no movements, so the header must come from the second one. The sheet then
// holds the header in row 1, the purchase in row 2 and the sale in row 3.
TEST_F(WorksheetTest, MovementExportTakesItsHeaderFromTheFirstSecurityWithMovements) {
    auto kunde = KundeMedToAktier();
    ui.answers = {dir.File("bev.xlsx")};
    ASSERT_TRUE(ExportPapirBevagelserToExcel(kunde->Aktier()));
    const auto sheet = ReadXlsx(dir.File("bev.xlsx"));
    // Columns count from 1, so 0 means that the caption was not found. Searching by caption keeps
    // the test independent of how many columns come before the date.
    int dateCol = 0;
    for (const auto& [pos, cell] : sheet)
        if (pos.first == 1 && cell.value == "Dato/kl.")
            dateCol = pos.second;
    ASSERT_GT(dateCol, 0);
    EXPECT_EQ(sheet.at({2, dateCol}).kind, 'd');
    EXPECT_EQ(sheet.at({2, dateCol}).value, "2015-03-02T06:00:00");
    EXPECT_EQ(sheet.at({3, dateCol}).value, "2016-03-02T06:00:00");
    // The voucher number is expected in the column just left of the date.
    EXPECT_EQ(sheet.at({2, dateCol - 1}).value, "0012") << "the voucher number stays text";
    EXPECT_EQ(sheet.at({2, dateCol - 1}).format, "@");
    // A share without movements must not add a row, not even a blank one at the end.
    for (const auto& [pos, cell] : sheet)
        EXPECT_LE(pos.first, 3);
}

TEST_F(WorksheetTest, MovementExportOfSecuritiesWithoutMovementsIsEmptyButFinished) {
    // The customer gets no shares at all, so no cell is written. The save dialog is still shown
    // once, and the file is a readable workbook with an empty sheet.
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    ui.answers = {dir.File("tom.xlsx")};
    EXPECT_TRUE(ExportPapirBevagelserToExcel(kunde->Aktier()));
    EXPECT_EQ(ui.filters.size(), 1u);
    EXPECT_TRUE(ReadXlsx(dir.File("tom.xlsx")).empty());
}

// Whether a header is written depends on the first security alone. With the only statement on the
// second share the sheet has one row; with it on the first share a header and the statement make
// two.
TEST_F(WorksheetTest, AnnualStatementExportWithoutHeaderWhenTheFirstSecurityHasNone) {
    auto kunde = KundeMedToAktier();
    auto* aktie = kunde->Aktier().ItemAs<TAktie>(1);
    auto opl = aktie->CreateAarligOpl();
    ASSERT_TRUE(opl);
    opl->Aar = 2016;
    aktie->AddAarligOpl(std::move(opl));
    TSerialExcel serial;
    WritePapirAarligOpl(kunde->Aktier(), serial);
    // Row matches the number of rows written: 1 here for the statement alone, 2 below where the
    // header precedes it.
    EXPECT_EQ(serial.Row, 1);
    const TWorksheet* sheet = serial.Excel().Worksheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->LastRow(), 1);

    // With the statement on the first security the header row comes first.
    auto kunde2 = KundeMedToAktier();
    auto* first = kunde2->Aktier().ItemAs<TAktie>(0);
    auto opl2 = first->CreateAarligOpl();
    opl2->Aar = 2016;
    first->AddAarligOpl(std::move(opl2));
    TSerialExcel serial2;
    WritePapirAarligOpl(kunde2->Aktier(), serial2);
    EXPECT_EQ(serial2.Row, 2);
    const WorksheetCell* head = serial2.Excel().Worksheet()->Find(1, 1);
    ASSERT_TRUE(head);
    // The captions are text, so the kind of the first cell shows that row 1 is the header.
    EXPECT_EQ(head->value.kind, ExcelValue::Text);
}

} // namespace
} // namespace kursvang::reports
