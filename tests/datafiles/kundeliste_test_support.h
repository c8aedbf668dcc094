/*
 * Runs customer-list code against real files on disk, with a scripted object in place of the
 * dialogs. A test puts the answers it wants into ask_, runs the code on the paths from Folders(),
 * then compares Codes() and the entries read back with EntryIn. Customer files and list entries
 * are written through the library's own save calls, so the code under test meets them in the
 * format it reads. The fixture's members depend on the order in which they are declared.
 */
#pragma once
// A local data area and an archive in a temporary folder with their own
// settings stores, customer files with master data, and a scripted
// KundelisteAsk that records every numbered error and message.

#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/kunde_lock.h"
#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/setup_services.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/user_interface.h"
#include "settings_root.h"

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace kursvang::testing_support {

namespace fs = std::filesystem;

struct Asked {
    char kind; // 'E' error, 'M' message, 'T' text
    int nr;
    std::string args;
};

class ScriptedAsk : public KundelisteAsk {
public:
    void ShowError(int nr, const std::string& extra) override { asked.push_back({'E', nr, extra}); }
    int ShowMsg(int nr, MsgDlgType, const std::string& args, MsgDlgButtons buttons) override {
        // The message is recorded before an answer is looked up, so it shows in Codes() whether or
        // not the test scripted a reply. Errors and texts take nothing from the queue. With
        // answers {6} and two messages, the first returns 6 and the second gets the default for
        // its buttons.
        asked.push_back({'M', nr, args});
        if (answers.empty()) {
            return DefaultAnswer(buttons);
        }
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void ShowText(const std::string& text, MsgDlgType) override { asked.push_back({'T', 0, text}); }
    std::optional<int> ChooseDeleteScope(const std::string&, const std::string& navn, bool thisYear,
                                         bool loebeNr) override {
        // The flags become suffixes, so one string comparison checks them too: "Hansen" with both
        // set is recorded as "Hansen|aar|lbnr". The reply is not used up as in ShowMsg; it stays
        // the same for later calls, and an unset scope returns an empty optional.
        scopeAsked.push_back(navn + (thisYear ? "|aar" : "") + (loebeNr ? "|lbnr" : ""));
        return scope;
    }
    std::optional<std::string> ChooseLoebeNr(const std::string& caption,
                                             const std::vector<std::string>& lines, bool) override {
        loebeNrAsked.push_back(caption);
        // Captions add up over the calls, but the lines are those of the latest call.
        loebeNrLines = lines;
        return loebeNr;
    }
    /// The numbers of everything shown, in order ("E40", "M130", "T").
    std::vector<std::string> Codes() const {
        std::vector<std::string> codes;
        for (const auto& a : asked) {
            // Texts are stored with number 0, which is left out here to give a plain "T".
            codes.push_back(std::string(1, a.kind) + (a.kind == 'T' ? "" : std::to_string(a.nr)));
        }
        return codes;
    }

    std::vector<Asked> asked;
    std::deque<int> answers;
    std::optional<int> scope;
    std::optional<std::string> loebeNr;
    std::vector<std::string> scopeAsked;
    std::vector<std::string> loebeNrAsked;
    std::vector<std::string> loebeNrLines;
};

/// Writes a customer file holding master data (and a running-number comment when given).
inline void MakeKundeFil(const std::string& path, const std::string& navn, std::uint16_t retDato = 42400,
                         const std::string& kommentar = {}) {
    fs::create_directories(fs::path(path).parent_path());
    TPrvdStamdataObj block;
    block.SetNavn(navn);
    SetStamdataText(block.Record, stamdata::kOprOpr, 3, "ABC");
    SetStamdataU16(block.Record, stamdata::kOprDato, 42370);
    SetStamdataText(block.Record, stamdata::kRetOpr, 3, "DEF");
    SetStamdataU16(block.Record, stamdata::kRetDato, retDato);
    // A failing ASSERT returns from this helper alone, so the calling test runs on unless it
    // checks for the failure itself.
    ASSERT_TRUE(SavePrvdStamdata(path, block));
    if (!kommentar.empty()) {
        TPrvdLbnrKommentarObj k;
        k.Kommentar.SetValue(kommentar);
        ASSERT_TRUE(SavePrvdLbnrKommentar(path, k));
    }
}

/// A local area and an archive with the year folders 2016, in a fresh folder.
class KundelisteFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root_ / "lokal/2016");
        fs::create_directories(root_ / "arkiv/2016");
        // This setting belongs to no object, so it is set again before each test lest a value from
        // an earlier one carry over.
        SetNoLocking(false);
        MarkMainThread();
        setup_.initialer = "aaa";
    }
    KundelisteFolders Folders() const {
        KundelisteFolders f;
        f.lokalRod = (root_ / "lokal").string();
        f.lokalAarSti = (root_ / "lokal/2016").string();
        f.arkivRod = (root_ / "arkiv").string();
        f.arkivAarSti = (root_ / "arkiv/2016").string();
        f.programTitel = "Kursvang 2016";
        // The digit, the year text, the title and the folder names must agree on 2016, as must the
        // year PutEntry gives its entries.
        f.aarCiffer = "6";
        f.aarTekst = "2016";
        return f;
    }
    std::string Lokal(const std::string& rel) const { return (root_ / "lokal" / rel).string(); }
    std::string Arkiv(const std::string& rel) const { return (root_ / "arkiv" / rel).string(); }
    bool Exists(const std::string& p) const { return fs::exists(p); }

    /// The entry of a customer in a list file, or nullptr.
    std::unique_ptr<TPrvdKundeBlockObj> EntryIn(const std::string& listFile, const std::string& nr) const {
        if (!fs::exists(listFile)) {
            return nullptr;
        }
        TPrvdKundeListObj io;
        return io.LoadEntry(listFile, nr);
    }
    /// Writes an entry into a list file.
    void PutEntry(const std::string& listFile, const std::string& nr, const std::string& holder,
                  double optDato = 0.0, const std::string& navn = "Navn") const {
        TPrvdKundeBlockObj e;
        e.SetKundeId(nr);
        e.LoebeNr = 1;
        e.SetNavn(navn);
        e.SetOptOpr(holder);
        e.OptDato = optDato;
        e.Year = 2016;
        TPrvdKundeListObj io;
        // The second argument is true while the list file does not exist yet: the first entry
        // creates the list and later ones go into the existing file.
        ASSERT_TRUE(io.SaveEntry(listFile, !fs::exists(listFile), e));
    }

    testing_support::SettingsRoot settings_{"kv-kundeliste"};
    const fs::path root_ = settings_.Path();
    ScriptedUserInterface ui_;
    ScopedUserInterface uiScope_{ui_};
    RecordingSetupServices setup_;
    ScopedSetupServices setupScope_{setup_};
    ScriptedAsk ask_;
};

} // namespace kursvang::testing_support
