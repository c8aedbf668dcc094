// The main window's title line and the choice of the file a save goes to,
// without a window.

#include "kursvang/test_support/files.h"
#include "kursvang/ui/main/main_caption.h"
#include "kursvang/ui/main/save_file_choice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kursvang {
namespace {

using test_support::TempDir;
using test_support::WriteWholeFile;

// Each case gives the facts and the three parts expected of the line. The facts are filled by
// position: title, file path, customer name, then whether a customer is open, whether the customer
// list is used, whether test mode is on, and last the file version. A new field in the middle
// would shift them all.
TEST(MainCaption, ShowsTheCustomerAndItsFileAsTheUserKnowsThem) {
    struct Case {
        const char* what;
        MainCaptionFacts facts;
        std::string front, file, tail;
        // True just for the case that shows a whole path. The customer list cases show the bare
        // file name and expect false.
        bool fitted;
    };
    const std::string title = "Kursvang 2016";
    // The 716 in the two test-mode tails is not among the facts, so those cases have to follow
    // when the program's file version changes.
    const Case cases[] = {
        {"nothing open", {title, "", "", false, false, false, 0}, title, "", "", false},
        {"new customer, never saved", {title, "", "", true, false, false, 0}, title + " [NY]", "", "", false},
        {"customer list: the file name alone",
         {title, "/data/2016/10001.6D1", "Karen Holm", true, true, false, 0},
         title + "    Fil: ",
         "10001.6D1 (Karen Holm)",
         "",
         false},
        {"customer list, a path handed over with backslashes",
         {title, "C:\\Data\\2016\\10001.6D1", "", true, true, false, 0},
         title + "    Fil: ",
         "10001.6D1",
         "",
         false},
        {"own folders: the whole path, fitted to the window",
         {title, "/home/ea/Kunder/Jensen.6D1", "Ole Jensen", true, false, false, 0},
         title + "    Fil: ",
         "/home/ea/Kunder/Jensen.6D1 (Ole Jensen)",
         "",
         true},
        {"test mode: the file version after the line",
         {title, "/k/10001.6D1", "", true, true, true, 712},
         title + "    Fil: ",
         "10001.6D1",
         " .. Filversion: 712 (Aktuel program filversion: 716)",
         false},
        {"test mode, nothing open",
         {title, "", "", false, false, true, 0},
         title,
         "",
         " .. Filversion: 0 (Aktuel program filversion: 716)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const MainCaption caption = MainCaption::Of(c.facts);
        EXPECT_EQ(caption.front, c.front);
        EXPECT_EQ(caption.file, c.file);
        EXPECT_EQ(caption.tail, c.tail);
        EXPECT_EQ(caption.fitted, c.fitted);
        // The whole line is the three parts joined with nothing between them, so the spaces belong
        // to the parts: "Kursvang 2016    Fil: " and "10001.6D1 (Karen Holm)".
        EXPECT_EQ(caption.Text(), c.front + c.file + c.tail);
    }
}

// The questions a save asked, answered from the script of a case.
struct ScriptedQuestions {
    // Serves both the number question and the file question; empty stands for a cancelled one.
    std::string answer;
    bool yes = false;
    // Holds the questions in the order they came, each with a prefix for its kind, so a wrong
    // kind, a wrong order or an extra question fails the comparison.
    std::vector<std::string> asked;
    std::string folderAsked;

    // The functions returned hold a pointer to this object, so it must stay in place and outlive
    // whatever asks through them.
    SaveFileQuestions Questions() {
        SaveFileQuestions q;
        q.askKundeNr = [this](const std::string& aarCiffer, const std::string& folder) {
            asked.push_back("nummer " + aarCiffer);
            folderAsked = folder;
            return answer;
        };
        q.askFile = [this](const std::string& folder, const std::string& proposed, const std::string&) {
            asked.push_back("gem som " + proposed);
            folderAsked = folder;
            return answer;
        };
        q.showError = [this](const std::string& text) { asked.push_back("fejl: " + text); };
        q.confirm = [this](const std::string& text) {
            asked.push_back("spørg: " + text);
            return yes;
        };
        return q;
    }
};

TEST(SaveFileChoice, KeepsTheFileOrAsksForOneAndNeverReplacesAFileUnasked) {
    const TempDir dir("kv-save-choice");
    // The folder's name holds a "%s": the messages show it as it is.
    const std::string kunder = dir.Folder("kunder %s");
    const std::string andre = dir.Folder("andre");
    WriteWholeFile(kunder + "/Ab2C.6D1", "x");
    WriteWholeFile(andre + "/10002.6D1", "x");
    // Names the file as it is spelled on disk, not as the user typed it: the answer "aB2c" still
    // gives "Ab2C.6D1" here.
    const std::string exists = "Kataloget " + kunder + " indeholder allerede filen Ab2C.6D1.";

    struct Case {
        const char* what;
        // The file the customer already has; empty for one never saved.
        std::string kept;
        bool saveAs, kundeliste;
        std::string answer;
        bool yes;
        // Empty when the save is not to go ahead: cancelled, refused or answered with no.
        std::string file;
        std::vector<std::string> asked;
        // The folder the choice hands back, expected when the user picked a file in the dialog,
        // even if the overwrite is then declined.
        std::string kundeSti;
    };
    // An answer without an extension gets one from the year digit: "Ny" with "6" becomes "Ny.6D1",
    // while "Ny.6D3" stays. With the customer list the answer is a bare file name, placed in the
    // customer folder, and a taken number gives an error with no offer to overwrite.
    const Case cases[] = {
        {"the customer's own file, nothing asked",
         kunder + "/10001.6D1",
         false,
         false,
         "",
         false,
         kunder + "/10001.6D1",
         {},
         ""},
        {"save as: the name gets this year's first running number",
         kunder + "/10001.6D1",
         true,
         false,
         andre + "/Ny",
         false,
         andre + "/Ny.6D1",
         {"gem som "},
         andre},
        {"a name with an extension keeps it",
         "",
         false,
         false,
         andre + "/Ny.6D3",
         false,
         andre + "/Ny.6D3",
         {"gem som "},
         andre},
        {"the first save of a new customer, cancelled", "", false, false, "", false, "", {"gem som "}, ""},
        {"a file there already, apart from case, replaced when the user says yes",
         "",
         false,
         false,
         kunder + "/aB2c",
         true,
         kunder + "/Ab2C.6D1",
         {"gem som ", "spørg: " + exists + " Ønsker du at overskrive filen?"},
         kunder},
        {"... and kept when the user says no (the folder chosen stays)",
         "",
         false,
         false,
         kunder + "/AB2C.6D1",
         false,
         "",
         {"gem som ", "spørg: " + exists + " Ønsker du at overskrive filen?"},
         kunder},
        {"customer list: a new number",
         kunder + "/10001.6D1",
         true,
         true,
         "10003.6D1",
         false,
         kunder + "/10003.6D1",
         {"nummer 6"},
         ""},
        {"customer list: cancelled", "", false, true, "", false, "", {"nummer 6"}, ""},
        {"customer list: a number that has a file is refused",
         "",
         false,
         true,
         "AB2C.6D1",
         false,
         "",
         {"nummer 6", "fejl: " + exists + " Indtast et andet kundenummer for at gemme."},
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so no question is carried over to the next.
        ScriptedQuestions script;
        script.answer = c.answer;
        script.yes = c.yes;
        SaveFileFacts facts;
        facts.keptFile = c.kept;
        facts.saveAs = c.saveAs;
        facts.kundelisteUsed = c.kundeliste;
        facts.aarCiffer = "6";
        facts.product = "Kursvang";
        facts.kundeSti = kunder;
        const SaveFileTarget target = SaveFileChoice(script.Questions()).Choose(facts);
        EXPECT_EQ(target.file, c.file);
        EXPECT_EQ(script.asked, c.asked);
        // A missing folder and an empty one count as the same here.
        EXPECT_EQ(target.kundeSti.value_or(""), c.kundeSti);
        // When nothing was asked, as for the customer's own file, no folder was recorded and the
        // comparison would fail.
        if (!script.asked.empty()) {
            EXPECT_EQ(script.folderAsked, kunder);
        }
    }
}

} // namespace
} // namespace kursvang
