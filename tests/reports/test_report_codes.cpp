// Print codes of report headers and footers: the report choice's code set,
// the standard set, page codes, and the print component's header and footer
// user codes answered from the definition files.

#include "kursvang/datafiles/firma_info.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/model/kunde.h"
#include "kursvang/reports/report_codes.h"
#include "kursvang/test_support/files.h"
#include "kursvang/tools/kunde_bygning.h"

#include <gtest/gtest.h>

namespace kursvang::reports {
namespace {

// 2016-03-31 14:05:09
const double kMoment = EncodeDate(2016, 3, 31) + (14 * 3600 + 5 * 60 + 9) / 86400.0;

// Fixture for answering user codes from definition files: a test writes cell texts with WriteFile
// into its own temporary directory and asks for a cell by a code such as HEADER1 through Answer,
// which hands over the customer, a file path and the page numbers. The clock stands still at
// kMoment unless a test moves it, so codes for date and time have known answers.
class CodesTest : public ::testing::Test {
protected:
    void SetUp() override {
        kunde->Person1().Navn = "Jens Lund";
        kunde->Person1().CprNr = "1207581231";
    }
    /// Writes the header (or footer) file with texts for cells of the first page and the others.
    void WriteFile(bool footer, const std::map<int, std::string>& first,
                   const std::map<int, std::string>& rest) {
        // The dialog's class and the file name must both follow footer, so that each kind of
        // definition is saved under the name it is looked up by.
        std::unique_ptr<print::TPrintDlg> dlg;
        if (footer)
            dlg = std::make_unique<print::TPrintFooterDlg>();
        else
            dlg = std::make_unique<print::TPrintHeaderDlg>();
        dlg->FileName = dir.File(footer ? print::kFooterFileName : print::kHeaderFileName);
        // Cells are numbered from 1 in the codes and from 0 in the arrays: cell 9 is stored at
        // index 8.
        for (const auto& [cell, text] : first)
            dlg->PrtCellsPageOne[static_cast<std::size_t>(cell - 1)].Text = text;
        for (const auto& [cell, text] : rest)
            dlg->PrtCellsRemainPages[static_cast<std::size_t>(cell - 1)].Text = text;
        dlg->Save();
    }
    std::string Answer(const std::string& code, int page = 1, int total = 1) {
        // The text is both input and output: it goes in as the code and comes back as the cell's
        // content, or unchanged when the code is not one of these.
        std::string text = code;
        AnswerReportUserCode(dir.Path().string(), kunde.get(), "/data/2016/1234.6D2", page, total, text);
        return text;
    }

    FixedClock clock{kMoment};
    // Declared after clock because it is built from it; members are destroyed in reverse order, so
    // it also goes first.
    ScopedClock scoped{clock};
    test_support::TempDir dir{"kv-reports"};
    std::unique_ptr<TKunde> kunde = MakeBusinessObj<TKunde>(nullptr);
};

TEST_F(CodesTest, ReportChoiceCodesOfAOnePersonCustomer) {
    WriteFile(false,
              {{1, "%Cpr-nummer person 1%|%Cpr-nummer person 2%|%Cpr-numre%"},
               {2, "%Kundenavne%|%Kundenavn 2%"},
               {3, "%Dato% %Klokken%"},
               {4, "%Kundenummer%/%Løbenummer%"},
               {5, "%Programnavn%"}},
              {});
    // Person 2 is not filled in: the joined codes hold person 1's values alone.
    EXPECT_EQ(Answer("HEADER1"), "120758-1231|-|120758-1231");
    // A missing second name leaves nothing, while a missing CPR number leaves a lone dash, as in
    // the cell above.
    EXPECT_EQ(Answer("HEADER2"), "Jens Lund|");
    // The time is stored as a fraction of a day, 50709 / 86400, and must come back to the exact
    // second.
    EXPECT_EQ(Answer("HEADER3"), "31-03-2016 14:05:09");
    EXPECT_EQ(Answer("HEADER4"), "1234/2");
    EXPECT_EQ(Answer("HEADER5"), "Kursvang 2016");
}

TEST_F(CodesTest, JoinedNamesAndCprNumbersJoinOnlyACouple) {
    using tools::bygning::KundeArt;
    struct Case {
        const char* what;
        KundeArt art;
        int civilTilstand; // -1: as the kind gives it
        const char* navne;
        const char* cprNumre;
    } cases[] = {
        {"person", KundeArt::Person, -1, "Karen Holm", "030465-1234"},
        {"couple", KundeArt::Par, -1, "Jens Lund - Inger Lund", "120758-1231 - 220960-1238"},
        {"cohabiting couple", KundeArt::Par, 2, "Jens Lund - Inger Lund", "120758-1231 - 220960-1238"},
        // A spouse's name left from before the customer became unmarried is not printed.
        {"unmarried, person 2 left", KundeArt::Par, 1, "Jens Lund", "120758-1231"},
        {"company", KundeArt::Selskab, -1, "Fjordbyg ApS", "-"},
    };
    WriteFile(false, {{1, "%Kundenavne%|%Cpr-numre%"}}, {});
    for (const Case& c : cases) {
        // Answer reads the kunde pointer at each call, so replacing the customer is enough and the
        // file can serve all cases.
        kunde = tools::bygning::NyKunde(c.art, "1234");
        // The check keeps -1 from being cast, which would store 255. Status 1 stops the joining
        // even though person 2 is still filled in; status 2 does not.
        if (c.civilTilstand >= 0)
            kunde->CivilTilstand = static_cast<std::uint8_t>(c.civilTilstand);
        EXPECT_EQ(Answer("HEADER1"), std::string(c.navne) + "|" + c.cprNumre) << c.what;
    }
}

TEST_F(CodesTest, PagesTakeTheFirstOrTheRemainingCells) {
    WriteFile(true, {{9, "Forside %Side% af %Sider ialt%"}}, {{9, "Side %Side% af %Sider ialt%"}});
    EXPECT_EQ(Answer("FOOTER9", 1, 5), "Forside 1 af 5");
    EXPECT_EQ(Answer("FOOTER9", 2, 5), "Side 2 af 5");
    EXPECT_EQ(Answer("FOOTER9", 5, 5), "Side 5 af 5");
}

TEST_F(CodesTest, OtherUserCodesStayAsTheyAre) {
    WriteFile(false, {{1, "x"}}, {});
    // These fail by cell number (10 and 0), by case, by lacking a number or by not being a header
    // or footer code at all.
    for (const char* code : {"HEADER10", "header1", "HEADER0", "FOOTER", "SIDE", ""})
        EXPECT_EQ(Answer(code), code);
    // Shows that the file is readable, so the codes above were left alone for their own sake.
    EXPECT_EQ(Answer("HEADER1"), "x");
}

TEST_F(CodesTest, MissingDefinitionFileGivesAnEmptyCell) {
    // A valid code without a file is replaced by nothing, unlike an unknown code, which stays.
    EXPECT_EQ(Answer("FOOTER3"), "");
}

TEST_F(CodesTest, CaseRuleAndAValueHoldingItsOwnCode) {
    kunde->Person1().Navn = "A %Kundenavn 1%";
    WriteFile(false, {{1, "%dato% %Dato%"}, {2, "%dato%"}, {3, "%Kundenavn 1% og %Kundenavn 1%"}}, {});
    // The lower-case code is replaced only when the exactly spelled one occurs in the same text;
    // alone, as in cell 2, it stays.
    EXPECT_EQ(Answer("HEADER1"), "31-03-2016 31-03-2016");
    EXPECT_EQ(Answer("HEADER2"), "%dato%");
    // An inserted value is not searched again. Otherwise a name that holds its own code would be
    // expanded without end.
    EXPECT_EQ(Answer("HEADER3"), "A %Kundenavn 1% og A %Kundenavn 1%");
}

TEST_F(CodesTest, OneRunsAnswersFollowTheFileAndTheClock) {
    // A print run answers every code of every page from one set of answers: it must answer as a fresh
    // answer would, however the file and the clock move between its pages.
    ReportUserCodes run(dir.Path().string(), kunde.get(), "/data/2016/1234.6D2");
    auto answer = [&run](const std::string& code, int page) {
        std::string text = code;
        run.Answer(page, 9, text);
        return text;
    };
    // The missing file must not be remembered as a lasting answer, since the next step writes it.
    EXPECT_EQ(answer("HEADER1", 1), "") << "no file yet";
    WriteFile(false, {{1, "%Klokken% side %Side%"}}, {{1, "Side %Side% af %Sider ialt%"}});
    EXPECT_EQ(answer("HEADER1", 1), "14:05:09 side 1") << "the file written after the first answer";
    EXPECT_EQ(answer("HEADER1", 2), "Side 2 af 9");
    clock.Set(kMoment + 2 / 86400.0);
    EXPECT_EQ(answer("HEADER1", 1), "14:05:11 side 1") << "the clock moved on";
    WriteFile(false, {{1, "Ny %Side%"}}, {});
    // The run says 9 pages in all and Answer says 1, but this cell does not print the total, so
    // the two can be compared.
    EXPECT_EQ(answer("HEADER1", 1), Answer("HEADER1", 1)) << "the file rewritten";
    EXPECT_EQ(answer("HEADER1", 1), "Ny 1");
    WriteFile(true, {{3, "%Kundenavn 1%"}}, {});
    EXPECT_EQ(answer("FOOTER3", 1), "Jens Lund");
    EXPECT_EQ(answer("HEADER1", 1), "Ny 1") << "the footer file beside the header's";
}

TEST_F(CodesTest, PathParts) {
    EXPECT_EQ(KundenummerOfPath("/data/2016/1234.6D2"), "1234");
    // The serial number is the last character of the extension: 6D2 gives 2.
    EXPECT_EQ(LoebenummerOfPath("/data/2016/1234.6D2"), "2");
    EXPECT_EQ(KundenummerOfPath(""), "");
    EXPECT_EQ(LoebenummerOfPath(""), "");
    EXPECT_EQ(CprWithDash("1207581231"), "120758-1231");
    EXPECT_EQ(CprWithDash(""), "-");
}

TEST_F(CodesTest, StandardSetFromMasterDataAndFirm) {
    // These globals outlive the test, so they are put back at the end. The checks are EXPECT and
    // not ASSERT, which would leave the test before that point.
    const std::string oldFil = KundeFilNavn(), oldFirma = FirmaNavn();
    KundeFilNavn() = "1234.6D2";
    FirmaNavn() = "Revisor & Co";
    FirmaInfo().Telefon = "86123456";
    StdSkatStamdata data;
    // CivilStatus counts differently from the customer's CivilTilstand above: here 1 joins both
    // persons and 2 prints person 1 alone.
    data.CivilStatus = 1;
    data.Cpr1 = CprToPacked("1207581231");
    data.Cpr2 = CprToPacked("2209601238");
    data.Navn1 = "Jens Lund";
    data.Navn2 = "Inger Lund";
    // The lambda refers to data instead of copying it, so the later change of CivilStatus reaches
    // the codes without setting the source again. It must be removed before data goes out of
    // scope.
    SetStdSkatStamdataSource([&] { return data; });
    WriteFile(false,
              {{1, "%Cpr-numre%"},
               {2, "%Kundenavne%"},
               {3, "%Kundenummer% %Løbenummer%%Løbenummer tekst%"},
               {4, "%Firmanavn% %Firmatelefon%"},
               {5, "%Side%/%Sider ialt%"}},
              {});
    print::TPrintHeaderDlg dlg;
    // Only the file name is set here; the cell texts come from the file that WriteFile saved.
    dlg.FileName = dir.File(print::kHeaderFileName);
    auto cell = [&](int no) {
        std::string text;
        ReplacePrintCodes(dlg, 0, no, 3, 7, nullptr, text);
        return text;
    };
    // The standard set prints CPR numbers without the dash and joins names with "og", where the
    // report choice's set uses 120758-1231 and " - ".
    EXPECT_EQ(cell(1), "1207581231 - 2209601238");
    EXPECT_EQ(cell(2), "Jens Lund og Inger Lund");
    // The last code in this cell adds nothing here, and it must not be mistaken for the shorter
    // code it begins like.
    EXPECT_EQ(cell(3), "1234 2");
    EXPECT_EQ(cell(4), "Revisor & Co 86123456");
    EXPECT_EQ(cell(5), "3/7");
    data.CivilStatus = 2;
    EXPECT_EQ(cell(1), "1207581231");
    EXPECT_EQ(cell(2), "Jens Lund");

    SetStdSkatStamdataSource(nullptr);
    KundeFilNavn() = oldFil;
    FirmaNavn() = oldFirma;
    FirmaInfo() = TFirmaInfo{};
}

} // namespace
} // namespace kursvang::reports
