// The customer list's operations on a real local area and archive: archive,
// fetch, release and delete, with failures injected at each step, a second
// user in another process, and the locks that keep the open customer safe.

#include "kundeliste_test_support.h"
#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/kundeliste_texts.h"
#include "kursvang/foundation/clock.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/platform/file_lock.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <sys/wait.h>

namespace kursvang::testing_support {
namespace {

// Runs `body` in a child process; true when it returned true.
template <class Body>
bool InChild(Body body) {
    // The child works on a copy of the test's memory, so answers, recorded questions and held
    // locks it changes are not seen by the parent. Just the files it leaves and the exit status
    // come back, which is why `body` must sum up its checks in one bool.
    const pid_t pid = ::fork();
    // `_exit` ends the child at once, without running destructors or going on into the remaining
    // tests.
    if (pid == 0) {
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status and counts as false, so a crash fails the
    // calling test.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// File operations that fail at one named step.
class FailingOps : public KundeFileOps {
public:
    // `step` is "copy", "verify" or "mkdir"; another word never matches and nothing fails. `after`
    // is how many calls of that step still go through first: ("copy", 1) lets the first copy
    // succeed and fails the second and later ones.
    explicit FailingOps(std::string step, int after = 0)
        : step_(std::move(step))
        , after_(after) {}
    // A failing step returns before the real operation is called, so it leaves nothing on disk
    // itself. What is found afterwards comes from the steps that succeeded before it.
    bool Copy(const std::string& s, const std::string& t) override {
        return Fail("copy") ? false : KundeFileOps::Copy(s, t);
    }
    bool Verify(const std::string& s, const std::string& t) override {
        return Fail("verify") ? false : KundeFileOps::Verify(s, t);
    }
    bool MakeDirs(const std::string& f) override { return Fail("mkdir") ? false : KundeFileOps::MakeDirs(f); }

private:
    // Calls of other steps return early and are not counted, so `after_` refers to the named step
    // alone.
    bool Fail(const char* step) {
        if (step_ != step) {
            return false;
        }
        // The count is compared before it goes up: with `after_` 1 the calls give 0 >= 1 (goes
        // on), then 1 >= 1 (fails), and all later ones fail too.
        return count_++ >= after_;
    }
    std::string step_;
    int after_;
    int count_ = 0;
};

// Shared ground for the tests below: the helpers put customer files and list entries on disk, and
// a service is then run on them. In the file names the digit before the D is the last digit of the
// year folder and the one after it is the running number: 2016/777.6D1, 2015/777.5D1.
class KundelisteOps : public KundelisteFixture {
protected:
    // Year 2016 and the digit "6" go together, so the current year's files are the ".6D" ones.
    // Questions go to the fixture's `ask_`, so several services made in one test add to the same
    // record.
    std::unique_ptr<KundelisteService> Service(KundelisteMode mode) {
        auto s = std::make_unique<KundelisteService>(Folders(), ask_);
        s->Setup(mode, 2016, "6");
        return s;
    }
    std::string LokalListe() const { return Lokal("KUNDELST.LST"); }
    std::string ArkivListe() const { return Arkiv("ARKIVLST.LST"); }
    // A local customer with two running numbers and an entry in the local list.
    void LocalCustomer(const std::string& nr = "12345") {
        // The files keep the case of `nr` while the entry is stored in upper case: "abc" gives
        // abc.6D1 and abc.6D2 but the entry "ABC". The second file's comment "kopi" is what the
        // delete test expects in the list of running numbers.
        MakeKundeFil(Lokal("2016/" + nr + ".6D1"), "Hans");
        MakeKundeFil(Lokal("2016/" + nr + ".6D2"), "Hans", 42400, "kopi");
        PutEntry(LokalListe(), UpperStr(nr), "");
    }
    // An archived customer with a blank holder.
    void ArchivedCustomer(const std::string& nr = "777", const std::string& holder = "", double when = 0.0) {
        // Two years with one file each, so a fetch has two files to bring over and can fail on the
        // second after the first is done.
        MakeKundeFil(Arkiv("2016/" + nr + ".6D1"), "Grethe");
        MakeKundeFil(Arkiv("2015/" + nr + ".5D1"), "Grethe");
        PutEntry(ArkivListe(), nr, holder, when);
    }
};

// Archiving is a move: files and entry must appear in the archive and disappear locally. The new
// archive entry has a blank holder and date 0.0, which marks a customer that nobody has fetched.
TEST_F(KundelisteOps, ArchiveMovesTheCustomerFilesAndTheEntry) {
    LocalCustomer();
    // The temporary stream is closed at the end of this statement, so an empty file stays on disk
    // with no process holding it. Archiving must take it over rather than be refused.
    std::ofstream(Lokal("2016/12345.LCK")); // a lock file left behind by a program that ended
    auto s = Service(KundelisteMode::Lokal);
    s->HandleKunde(kTagArkiver, {}, "12345");
    EXPECT_TRUE(ask_.Codes().empty());
    EXPECT_TRUE(Exists(Arkiv("2016/12345.6D1")));
    EXPECT_TRUE(Exists(Arkiv("2016/12345.6D2")));
    EXPECT_FALSE(Exists(Lokal("2016/12345.6D1")));
    EXPECT_FALSE(Exists(Lokal("2016/12345.6D2")));
    EXPECT_FALSE(Exists(Arkiv("2016/12345.LCK"))); // lock files are never copied
    EXPECT_EQ(EntryIn(LokalListe(), "12345"), nullptr);
    auto a = EntryIn(ArkivListe(), "12345");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetOptOpr(), "");
    EXPECT_EQ(a->OptDato, 0.0);
    EXPECT_EQ(s->List().Count(), 0);
    // The history is cleaned by bare file name, once for each running number that left the local
    // area.
    EXPECT_EQ(setup_.historyRemoved, (std::vector<std::string>{"12345.6D1", "12345.6D2"}));
    EXPECT_EQ(setup_.lastUsedRemoved.size(), 2u);
}

// Six refused calls in a row. Fetch and release in the local area give E61 twice, archiving and
// fetching with blank initials give a text each, archiving from the archive gives E60, and the
// number "a/b" gives a text.
TEST_F(KundelisteOps, ArchiveAndFetchAreRefusedInTheWrongAreaAndWithoutInitials) {
    LocalCustomer();
    auto lokal = Service(KundelisteMode::Lokal);
    lokal->HentKunde("12345");
    lokal->FrigivKunde("12345");
    setup_.initialer = "";
    lokal->ArkiverKunde("12345");
    auto arkiv = Service(KundelisteMode::Arkiv);
    arkiv->HentKunde("12345");
    // The initials are set again so that the next refusal comes from the wrong area and not from
    // missing initials.
    setup_.initialer = "aaa";
    arkiv->ArkiverKunde("12345");
    lokal->ArkiverKunde("a/b");
    EXPECT_EQ(ask_.Codes(), (std::vector<std::string>{"E61", "E61", "T", "T", "E60", "T"}));
    EXPECT_EQ(ask_.asked[2].args, kInitialerMangler);
    EXPECT_TRUE(Exists(Lokal("2016/12345.6D1")));
    // No refused call may get as far as making the archive list.
    EXPECT_FALSE(Exists(ArkivListe()));
}

// The same customer is archived under three holders in turn, and the holder decides the code:
// another user's gives M110, the user's own M100, and a blank one M111.
TEST_F(KundelisteOps, ArchiveRefusesACustomerHeldByAnotherOrAskedToOverwriteOwn) {
    LocalCustomer();
    MakeKundeFil(Arkiv("2016/12345.6D1"), "Hans");
    const double when = EncodeDate(2016, 2, 1) + 0.4375; // 10:30
    PutEntry(ArkivListe(), "12345", "BBB", when);
    auto s = Service(KundelisteMode::Lokal);
    s->ArkiverKunde("12345");
    ASSERT_EQ(ask_.Codes(), (std::vector<std::string>{"M110"}));
    // The arguments are numbered in one string: 1 is the customer, 2 the holder, 3 the date and 4
    // the time. The fraction 0.4375 of 24 hours is 10.5 hours, hence 10:30.
    EXPECT_EQ(ask_.asked[0].args, "#112345#2BBB#301-02-2016#410:30");

    PutEntry(ArkivListe(), "12345", "AAA", when);
    ask_.answers.push_back(mrNo);
    s->ArkiverKunde("12345");
    EXPECT_EQ(ask_.Codes().back(), "M100");
    EXPECT_TRUE(Exists(Lokal("2016/12345.6D1")));
    EXPECT_EQ(EntryIn(ArkivListe(), "12345")->GetOptOpr(), "AAA");

    PutEntry(ArkivListe(), "12345", "", 0.0);
    s->ArkiverKunde("12345");
    EXPECT_EQ(ask_.Codes().back(), "M111");
}

// Five failures with and without an earlier archive entry, less the skipped "mkdir" case, make
// nine rounds. The customer has two files, so `after` 1 fails on the second when the first has
// already been copied or verified.
TEST_F(KundelisteOps, EveryFailedArchivePutsThePreviousArchiveEntryBackWhole) {
    const std::pair<const char*, int> steps[] = {
        {"mkdir", 0}, {"copy", 0}, {"copy", 1}, {"verify", 0}, {"verify", 1}};
    for (const bool hadEntry : {false, true}) {
        for (const auto& [step, after] : steps) {
            // With an archived customer the year folder exists already.
            if (hadEntry && std::string(step) == "mkdir") {
                continue;
            }
            {
                SCOPED_TRACE(std::string(step) + " after " + std::to_string(after) +
                             (hadEntry ? " entry" : ""));
                // Each round starts from an empty archive, or files and entries of the round
                // before would change which question is asked and what must be restored.
                fs::remove_all(root_ / "arkiv");
                fs::create_directories(root_ / "arkiv");
                LocalCustomer();
                if (hadEntry) {
                    // The name, holder and date all differ from what archiving would write, so the
                    // comparison below shows whether the old entry came back whole and not just
                    // that some entry exists.
                    PutEntry(ArkivListe(), "12345", "AAA", 42000.25, "Før");
                    MakeKundeFil(Arkiv("2016/12345.6D1"), "Før");
                    ask_.answers.push_back(mrYes); // overwrite the own archived customer
                }
                // Null in the rounds without an earlier entry; then the rollback must remove the
                // entry rather than restore one.
                const auto before = EntryIn(ArkivListe(), "12345");
                // A new object each round starts its count at 0. It is declared before the
                // service, which is given a pointer to it, so it is destroyed after the service.
                FailingOps ops(step, after);
                auto s = Service(KundelisteMode::Lokal);
                s->SetFileOps(&ops);
                s->ArkiverKunde("12345");
                const auto after_ = EntryIn(ArkivListe(), "12345");
                if (before) {
                    ASSERT_NE(after_, nullptr);
                    EXPECT_TRUE(after_->IsEqual(before.get()));
                } else {
                    EXPECT_EQ(after_, nullptr);
                }
                // Nothing local was lost.
                EXPECT_TRUE(Exists(Lokal("2016/12345.6D1")));
                EXPECT_TRUE(Exists(Lokal("2016/12345.6D2")));
                EXPECT_NE(EntryIn(LokalListe(), "12345"), nullptr);
                // Without an earlier archived customer a copied second file would be a leftover of
                // the failed run.
                if (!hadEntry) {
                    EXPECT_FALSE(Exists(Arkiv("2016/12345.6D2")));
                }
                // A failed run must also release its locks, or the customer would stay busy for
                // the rest of this process.
                EXPECT_EQ(HeldKundeLockCount(), 0);
            }
        }
    }
}

TEST_F(KundelisteOps, TheOpenCustomerIsNeverArchivedOrDeleted) {
    LocalCustomer();
    // The lock name drops the running number: 12345.6D1 gives 12345.LCK, so one lock covers both
    // files of the customer in that folder.
    const std::string lock = KundeLockFileName(Lokal("2016/12345.6D1"));
    // A lock held by this same process is not granted a second time, so the service is refused
    // just as another program would be.
    ASSERT_TRUE(LockKundeFil("12345", lock, false)); // the customer open in this program
    auto s = Service(KundelisteMode::Lokal);
    s->ArkiverKunde("12345");
    ask_.scope = 0;
    bool all = false;
    s->DeleteKunde("12345", false, all, -1);
    EXPECT_TRUE(Exists(Lokal("2016/12345.6D1")));
    EXPECT_TRUE(Exists(Lokal("2016/12345.6D2")));
    EXPECT_EQ(EntryIn(ArkivListe(), "12345"), nullptr);
    EXPECT_NE(EntryIn(LokalListe(), "12345"), nullptr);
    EXPECT_EQ(ask_.Codes().back(), "M182");
    // The refused operations must not release a lock they did not take; the open customer still
    // depends on it.
    EXPECT_TRUE(HoldsKundeLock(lock));
    UnlockKundeFil(lock);
}

TEST_F(KundelisteOps, FetchCopiesEveryYearAndRecordsTheHolderInBothLists) {
    ArchivedCustomer();
    // The clock stands still at noon, so the date stored in both lists can be compared exactly.
    FixedClock clock(EncodeDate(2016, 4, 5) + 0.5);
    ScopedClock clockScope(clock);
    auto s = Service(KundelisteMode::Arkiv);
    s->HandleKunde(kTagHent, {}, "777");
    EXPECT_TRUE(ask_.Codes().empty());
    EXPECT_TRUE(Exists(Lokal("2016/777.6D1")));
    EXPECT_TRUE(Exists(Lokal("2015/777.5D1")));
    // Unlike archiving, a fetch is a copy: the archived files stay, and the holder in the entry
    // shows that the customer is out.
    EXPECT_TRUE(Exists(Arkiv("2016/777.6D1")));
    for (const auto& list : {ArkivListe(), LokalListe()}) {
        auto e = EntryIn(list, "777");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetOptOpr(), "AAA");
        EXPECT_EQ(e->OptDato, clock.Now());
    }
}

TEST_F(KundelisteOps, FetchOfACustomerHeldByAnotherUserInAnotherProcess) {
    ArchivedCustomer();
    // User BBB fetches in another process.
    ASSERT_TRUE(InChild([&] {
        // The child installs its own setup services and ask, so it acts as user BBB while the
        // parent stays AAA. The initials are given in lower case and come out as "BBB" in the
        // entry.
        RecordingSetupServices other;
        other.initialer = "bbb";
        ScopedSetupServices scope(other);
        ScriptedAsk ask;
        KundelisteService s(Folders(), ask);
        s.Setup(KundelisteMode::Arkiv, 2016, "6");
        s.HentKunde("777");
        return ask.asked.empty();
    }));
    // Both users share one local folder here. The files fetched by BBB are removed so that the
    // refusal comes from the holder in the archive entry and not from local files in the way.
    fs::remove_all(root_ / "lokal/2016");
    fs::remove_all(root_ / "lokal/2015");
    auto s = Service(KundelisteMode::Arkiv);
    s->HentKunde("777");
    ASSERT_EQ(ask_.Codes(), (std::vector<std::string>{"M130"}));
    EXPECT_EQ(GetMsgArg(ask_.asked[0].args, 2), "BBB");
    EXPECT_EQ(ask_.asked[0].args.substr(0, 12), "#1777#2BBB#3");
    EXPECT_FALSE(Exists(Lokal("2016/777.6D1")));
    EXPECT_EQ(EntryIn(ArkivListe(), "777")->GetOptOpr(), "BBB");
    // Releasing is refused to another user; BBB may release.
    s->FrigivKunde("777");
    EXPECT_EQ(ask_.Codes().back(), "M170");
    // The service made earlier is used again: it goes by the initials in force at the call, not
    // those from when it was made.
    setup_.initialer = "BBB";
    s->FrigivKunde("777");
    auto e = EntryIn(ArkivListe(), "777");
    EXPECT_EQ(e->GetOptOpr(), "");
    EXPECT_EQ(e->OptDato, 0.0);
}

// Local and archived file names differ just in case. On a file system that tells case apart, a
// plain copy would leave K9.6D1 beside k9.6D1 and the customer would exist twice.
TEST_F(KundelisteOps, FetchOverExistingLocalFilesAsksAndNoLeavesEverything) {
    ArchivedCustomer("K9");
    MakeKundeFil(Lokal("2016/k9.6D1"), "Lokal udgave"); // the same customer, other case
    const auto before = EntryIn(ArkivListe(), "K9");
    auto s = Service(KundelisteMode::Arkiv);
    ask_.answers.push_back(mrNo);
    s->HentKunde("K9");
    EXPECT_EQ(ask_.Codes(), (std::vector<std::string>{"M140"}));
    EXPECT_TRUE(EntryIn(ArkivListe(), "K9")->IsEqual(before.get()));
    EXPECT_FALSE(Exists(Lokal("2016/K9.6D1"))); // no second file beside "k9.6D1"
    ask_.answers.push_back(mrYes);
    s->HentKunde("K9");
    EXPECT_FALSE(Exists(Lokal("2016/K9.6D1")));
    // After a yes the archived data is written into the existing file under its existing name: the
    // name inside goes from "Lokal udgave" to "Grethe".
    EXPECT_EQ(LoadPrvdStamdata(Lokal("2016/k9.6D1"))->GetNavn(), "Grethe");
}

// The customer has files in two years, so each step runs twice. With `after` 1 the first year is
// already through when the second fails, and its file must be taken away again.
TEST_F(KundelisteOps, EveryFailedFetchPutsTheArchiveEntryBack) {
    for (const char* step : {"mkdir", "copy", "verify"}) {
        for (int after : {0, 1}) {
            SCOPED_TRACE(std::string(step) + " after " + std::to_string(after));
            // Removes the local list along with the files, so an entry found below could come only
            // from this round.
            fs::remove_all(root_ / "lokal");
            ArchivedCustomer("777", "", 0.0);
            const auto before = EntryIn(ArkivListe(), "777");
            FailingOps ops(step, after);
            auto s = Service(KundelisteMode::Arkiv);
            s->SetFileOps(&ops);
            s->HentKunde("777");
            EXPECT_TRUE(EntryIn(ArkivListe(), "777")->IsEqual(before.get()));
            EXPECT_EQ(EntryIn(LokalListe(), "777"), nullptr);
            EXPECT_FALSE(Exists(Lokal("2016/777.6D1")));
            EXPECT_FALSE(Exists(Lokal("2015/777.5D1")));
            EXPECT_EQ(HeldKundeLockCount(), 0);
        }
    }
}

// The child is a second program with the customer open. `ready` carries its word that the lock is
// held, `done` tells it to end; without the two pipes the fetch could run before the lock is taken
// or after it is gone.
TEST_F(KundelisteOps, FetchRefusesWhileAnotherProcessHoldsTheLocalCustomer) {
    ArchivedCustomer();
    MakeKundeFil(Lokal("2016/777.6D1"), "Lokal");
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool locked = LockKundeFil("777", KundeLockFileName(Lokal("2016/777.6D1")), false);
        char c = locked ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // Blocks until the child has tried the lock and written its result.
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    const auto before = EntryIn(ArkivListe(), "777");
    auto s = Service(KundelisteMode::Arkiv);
    // Overwriting is agreed to in advance, so what stops the fetch is the other process's lock.
    ask_.answers.push_back(mrYes);
    s->HentKunde("777");
    (void)!::write(done[1], &c, 1);
    ::waitpid(pid, nullptr, 0);
    // The child has ended by now, but the file must still be the local one: the lock was held for
    // the whole fetch.
    EXPECT_EQ(LoadPrvdStamdata(Lokal("2016/777.6D1"))->GetNavn(), "Lokal");
    EXPECT_TRUE(EntryIn(ArkivListe(), "777")->IsEqual(before.get()));
    EXPECT_TRUE(Exists(Lokal("2016/777.LCK")));
    for (int fd : {ready[0], ready[1], done[0], done[1]}) {
        ::close(fd);
    }
}

// The scope answers are 0 for all years, 1 for this year and 2 for running numbers. Three deletes
// in that narrowing order reversed show that the list entry lives as long as a running number 1 is
// left in some year.
TEST_F(KundelisteOps, DeleteAllYearsThisYearAndRunningNumbers) {
    LocalCustomer();
    MakeKundeFil(Lokal("2015/12345.5D1"), "Hans");
    auto s = Service(KundelisteMode::Lokal);
    // Running numbers: number 2 only; other years remain, so the entry stays.
    ask_.scope = 2;
    // The answer is the number in front of the # in the lines offered, here the line "2#kopi".
    ask_.loebeNr = "2";
    s->HandleKunde(kTagSlet, {}, "12345");
    EXPECT_EQ(ask_.scopeAsked.back(), "Navn|aar|lbnr");
    EXPECT_EQ(ask_.loebeNrLines, (std::vector<std::string>{"1#Ingen kommentar", "2#kopi"}));
    EXPECT_FALSE(Exists(Lokal("2016/12345.6D2")));
    EXPECT_TRUE(Exists(Lokal("2016/12345.6D1")));
    EXPECT_NE(EntryIn(LokalListe(), "12345"), nullptr);
    EXPECT_EQ(ask_.Codes(), (std::vector<std::string>{"M153", "M194"}));
    // This year: the 2015 file stays, and with it the entry (running number 1).
    ask_.scope = 1;
    s->HandleKunde(kTagSlet, {}, "12345");
    EXPECT_FALSE(Exists(Lokal("2016/12345.6D1")));
    EXPECT_TRUE(Exists(Lokal("2015/12345.5D1")));
    EXPECT_NE(EntryIn(LokalListe(), "12345"), nullptr);
    // All years.
    ask_.scope = 0;
    s->HandleKunde(kTagSlet, {}, "12345");
    EXPECT_FALSE(Exists(Lokal("2015/12345.5D1")));
    EXPECT_EQ(EntryIn(LokalListe(), "12345"), nullptr);
    EXPECT_EQ(ask_.Codes().back(), "M180");
}

// Both questions must get a yes: M152 then M151. The first call answers yes and no and must leave
// the file; the second answers yes twice and deletes it.
TEST_F(KundelisteOps, ArchiveDeleteNeedsTwoYesAndLooksForOtherYearsInTheArchive) {
    ArchivedCustomer("777");
    MakeKundeFil(Lokal("2015/777.5D1"), "Lokal");
    auto s = Service(KundelisteMode::Arkiv);
    // Leaves 2016 as the last archived year, while the 2015 file in the local area would keep the
    // entry alive if the wrong area were searched.
    fs::remove(Arkiv("2015/777.5D1"));
    bool all = false;
    ask_.answers = {mrYes, mrNo};
    s->DeleteKunde("777", false, all, 1);
    EXPECT_EQ(ask_.Codes(), (std::vector<std::string>{"M152", "M151"}));
    EXPECT_TRUE(Exists(Arkiv("2016/777.6D1")));
    ask_.answers = {mrYes, mrYes};
    s->DeleteKunde("777", false, all, 1);
    EXPECT_FALSE(Exists(Arkiv("2016/777.6D1")));
    // No other year remains in the archive (the local 2015 file does not
    // count there), so the archive entry goes.
    EXPECT_EQ(EntryIn(ArkivListe(), "777"), nullptr);
    EXPECT_TRUE(Exists(Lokal("2015/777.5D1")));
}

// With several customers marked, the scope choices leave out the running numbers, which belong to
// one customer. The answer "all" to the question for 111 also covers 222, so M150 is recorded
// once.
TEST_F(KundelisteOps, SeveralMarkedCustomersWithAllAskOnce) {
    LocalCustomer("111");
    LocalCustomer("222");
    auto s = Service(KundelisteMode::Lokal);
    ask_.scope = 0;
    ask_.answers = {mrAll};
    s->HandleKunde(kTagSlet, {"111", "222"}, "111");
    EXPECT_EQ(ask_.scopeAsked, (std::vector<std::string>{"Valgte kunder|aar"}));
    EXPECT_EQ(ask_.Codes(), (std::vector<std::string>{"M150"}));
    EXPECT_FALSE(Exists(Lokal("2016/111.6D1")));
    EXPECT_FALSE(Exists(Lokal("2016/222.6D2")));
    EXPECT_EQ(s->List().Count(), 0);
}

// The result is the file name as it stands on disk, "abc.6D2", though the entry reads "ABC".
TEST_F(KundelisteOps, ChoosingACustomerAsksForTheRunningNumberWhenThereAreSeveral) {
    LocalCustomer("abc");
    MakeKundeFil(Lokal("2016/solo.6D1"), "Solo");
    PutEntry(LokalListe(), "SOLO", "");
    auto s = Service(KundelisteMode::Lokal);
    // The order has to be fixed before loading, since `ChooseKunde` below goes by position: 0 is
    // ABC and 1 is SOLO.
    s->sortKind = 0;
    s->LoadKundeListe();
    ASSERT_EQ(s->List().EntryAt(0)->GetKundeId(), "ABC");
    ask_.loebeNr = "2";
    EXPECT_EQ(s->ChooseKunde(0, true), std::optional<std::string>("abc.6D2"));
    EXPECT_EQ(ask_.loebeNrAsked, (std::vector<std::string>{"Vælg specifikt løbenummer"}));
    // An empty answer stands for a cancelled choice and gives no file, not running number 1.
    ask_.loebeNr.reset();
    EXPECT_EQ(s->ChooseKunde(0, true), std::nullopt);
    // With false nothing is asked and running number 1 is taken. SOLO has a single file and is not
    // asked about either, so the number of questions stays at the two from the calls above.
    EXPECT_EQ(s->ChooseKunde(0, false), std::optional<std::string>("abc.6D1"));
    EXPECT_EQ(s->ChooseKunde(1, true), std::optional<std::string>("solo.6D1"));
    EXPECT_EQ(ask_.loebeNrAsked.size(), 2u);
    // A position past the two entries gives no file and no failure.
    EXPECT_EQ(s->ChooseKunde(7, true), std::nullopt);
}

// Of six files two customers remain. k1 and K1 are one customer and the later year's name wins;
// 2017 lies after the year set up; "20a6" is not a year; K4 outside any year folder gets year 0;
// K5 cannot be read and is reported once.
TEST_F(KundelisteOps, RebuildScansYearFoldersByTheirRules) {
    MakeKundeFil(Lokal("2015/k1.5D1"), "Gammel", 42000);
    MakeKundeFil(Lokal("2016/K1.6D1"), "Ny", 42100);
    MakeKundeFil(Lokal("2017/K2.7D1"), "Senere år");
    MakeKundeFil(Lokal("20a6/K3.6D1"), "Bogstav");
    MakeKundeFil(Lokal("K4.6D1"), "Rod");
    std::ofstream(Lokal("2016/K5.6D1")) << "ingen stamdata";
    auto s = Service(KundelisteMode::Lokal);
    s->RebuildKundeListe();
    ASSERT_EQ(s->List().Count(), 2);
    auto k1 = EntryIn(LokalListe(), "K1");
    ASSERT_NE(k1, nullptr);
    EXPECT_EQ(k1->GetNavn(), "Ny");
    EXPECT_EQ(k1->Year, 2016);
    auto k4 = EntryIn(LokalListe(), "K4");
    ASSERT_NE(k4, nullptr);
    EXPECT_EQ(k4->Year, 0);
    ASSERT_EQ(ask_.Codes(), (std::vector<std::string>{"T"}));
    EXPECT_NE(ask_.asked[0].args.find("Stamdata til kunde: "), std::string::npos);
}

TEST_F(KundelisteOps, ArchiveRebuildDropsEntriesWithoutFilesAndKeepsHolders) {
    // Holder and date are kept in the list alone, not in the customer files, so a rebuild that
    // started from the files would lose them.
    ArchivedCustomer("777", "BBB", 42000.5);
    PutEntry(ArkivListe(), "GONE", "");
    // Found whatever the case of the file's name; a later running number
    // alone keeps no entry.
    MakeKundeFil(Arkiv("2015/ABC.5d1"), "Store bogstaver");
    PutEntry(ArkivListe(), "abc", "");
    MakeKundeFil(Arkiv("2016/LATER.6D2"), "Kun løbenummer 2");
    PutEntry(ArkivListe(), "LATER", "");
    auto s = Service(KundelisteMode::Arkiv);
    s->RebuildKundeListe();
    EXPECT_EQ(EntryIn(ArkivListe(), "GONE"), nullptr);
    EXPECT_EQ(EntryIn(ArkivListe(), "LATER"), nullptr);
    EXPECT_NE(EntryIn(ArkivListe(), "abc"), nullptr);
    auto e = EntryIn(ArkivListe(), "777");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetOptOpr(), "BBB");
    EXPECT_EQ(e->OptDato, 42000.5);
    EXPECT_TRUE(ask_.Codes().empty());
    // No work files are left beside the list.
    int files = 0;
    for (const auto& f : fs::directory_iterator(root_ / "arkiv")) {
        files += f.is_regular_file() ? 1 : 0;
    }
    EXPECT_EQ(files, 1);
}

TEST_F(KundelisteOps, ArchiveRebuildWaitsForAnotherUsersUpdateAndNeverOverwritesIt) {
    ArchivedCustomer("777", "BBB", 42000.5);
    // The whole file is read as bytes before the fork, so the check at the end notices any
    // rewrite, even one with equal entries.
    const std::string before = [&] {
        std::ifstream in(ArkivListe(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // Another user's program is updating an entry: it holds the list as an update does.
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        int error = 0;
        // The file stays open until the child ends, which is after the parent's rebuild, so the
        // rebuild meets a list that is denied for writing throughout.
        platform::SharedFile held = platform::SharedFile::Open(ArkivListe(), platform::Access::ReadWrite,
                                                               platform::Sharing::DenyWrite, error);
        char c = held.IsOpen() ? '1' : '0';
        (void)!::write(ready[1], &c, 1);
        (void)!::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ASSERT_EQ(c, '1');
    auto s = Service(KundelisteMode::Arkiv);
    // The child lets go only after the rebuild returns, so waiting longer could not help; 0 makes
    // it give up at once.
    s->List().RetrySeconds = 0;
    s->RebuildKundeListe();
    (void)!::write(done[1], &c, 1);
    ::waitpid(pid, nullptr, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) {
        ::close(fd);
    }
    ASSERT_EQ(ask_.Codes(), (std::vector<std::string>{"E50"}));
    EXPECT_EQ(ask_.asked[0].args, kKundelisteInUseText);
    std::ifstream in(ArkivListe(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), before);
}

// Saving a customer writes its one entry, taking the name and year of a later
// year's entry: through the window's loaded list, and without any list loaded
// (the save of a customer file), the same bytes.
TEST_F(KundelisteOps, SavingAnEntryKeepsTheLaterYearsNameAndYearWithOrWithoutTheLoadedList) {
    struct Case {
        const char* name;
        int storedYear; // 0: no entry yet
        const char* navn;
        int year;
    };
    // The later year wins: against the saved 2016 entry a stored 2017 keeps its name and year,
    // while a stored 2015 is replaced.
    const Case cases[] = {
        {"a later year's entry", 2017, "Fra 2017", 2017},
        {"an earlier year's entry", 2015, "Fra 2016", 2016},
        {"no entry", 0, "Fra 2016", 2016},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes[2];
        // Way 0 saves through a service that has been set up, way 1 through one without a loaded
        // list. The file is built anew for both, so the bytes can be compared.
        for (int way = 0; way < 2; ++way) {
            fs::remove(LokalListe());
            // K0 and K2 stand on either side of K1, so the comparison also covers the neighbours
            // and the place where the entry is written.
            PutEntry(LokalListe(), "K0", "", 0.0, "Før");
            if (c.storedYear != 0) {
                TPrvdKundeBlockObj stored;
                stored.SetKundeId("K1");
                stored.SetNavn("Fra " + std::to_string(c.storedYear));
                stored.Year = static_cast<std::int16_t>(c.storedYear);
                TPrvdKundeListObj io;
                ASSERT_TRUE(io.SaveEntry(LokalListe(), false, stored));
            }
            PutEntry(LokalListe(), "K2", "", 0.0, "Efter");
            TPrvdKundeBlockObj e;
            e.SetKundeId("K1");
            e.SetNavn("Fra 2016");
            e.Year = 2016;
            if (way == 0) {
                EXPECT_TRUE(Service(KundelisteMode::Lokal)->SaveKundeBlock(e));
            } else {
                KundelisteService alone(Folders(), ask_);
                EXPECT_TRUE(alone.UpdateKundeBlock(e));
                EXPECT_FALSE(alone.HasEntries()); // nothing was loaded
            }
            auto saved = EntryIn(LokalListe(), "K1");
            ASSERT_NE(saved, nullptr);
            EXPECT_EQ(saved->GetNavn(), c.navn);
            EXPECT_EQ(saved->Year, c.year);
            std::ifstream in(LokalListe(), std::ios::binary);
            bytes[way].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        EXPECT_EQ(bytes[0], bytes[1]);
    }
    EXPECT_TRUE(ask_.Codes().empty());
}

// Without a list file the save makes one; an unreadable one is reported and
// the save says why it wrote nothing.
TEST_F(KundelisteOps, SavingAnEntryWithoutALoadedListMakesTheFileOrReportsADamagedOne) {
    KundelisteService alone(Folders(), ask_);
    TPrvdKundeBlockObj e;
    e.SetKundeId("K1");
    e.Year = 2016;
    EXPECT_TRUE(alone.UpdateKundeBlock(e));
    ASSERT_NE(EntryIn(LokalListe(), "K1"), nullptr);
    // Replaces the good list with text that is no customer list, so the second save has to read a
    // damaged file.
    std::ofstream(LokalListe(), std::ios::binary | std::ios::trunc) << "ingen kundeliste";
    EXPECT_FALSE(alone.UpdateKundeBlock(e));
    // The reason is handed back in the entry that was to be saved, and the damaged file is left as
    // it was rather than replaced by a new list.
    EXPECT_FALSE(e.ErrorText.empty());
    std::ifstream in(LokalListe(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()),
              "ingen kundeliste");
}

// The rebuild tells its progress at a steady rate, not once per customer
// file: each report redraws the status window and runs the event loop.
TEST_F(KundelisteOps, TheRebuildsStatusFollowsTheClockNotTheFiles) {
    for (int i = 1; i <= 30; ++i) {
        MakeKundeFil(Lokal("2016/K" + std::to_string(i) + ".6D1"), "Kunde");
    }
    // Counts the progress texts alone, recognised by "Antal: ", and keeps the last text of any
    // kind.
    class StatusAsk : public ScriptedAsk {
    public:
        void Status(const std::string& text) override {
            counts += text.find("Antal: ") != std::string::npos ? 1 : 0;
            last = text;
        }
        int counts = 0;
        // Starts as a text the rebuild does not send, so the empty text checked below must come
        // from a real call that hides the status.
        std::string last = "-";
    };
    struct Case {
        const char* name;
        std::chrono::milliseconds step; // how far the clock moves at each reading
        int counts;
    };
    // With a still clock the first report is made and no later one falls due: 1. When each reading
    // moves the clock by a whole interval, a report is due at each of the 30 files: 30.
    const Case cases[] = {{"a still clock", std::chrono::milliseconds(0), 1},
                          {"a tenth of a second per file", SteadyPace::kInterval, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StatusAsk ask;
        KundelisteService s(Folders(), ask);
        auto now = SteadyPace::TimePoint{};
        // The clock moves when it is read, before the value is returned, so the test needs no
        // sleeping and gives the same count on a slow machine.
        s.SetPaceClock([&] { return now += c.step; });
        s.Setup(KundelisteMode::Lokal, 2016, "6");
        s.RebuildKundeListe();
        EXPECT_EQ(s.List().Count(), 30);
        EXPECT_EQ(ask.counts, c.counts);
        EXPECT_EQ(ask.last, ""); // hidden at the end
    }
}

} // namespace
} // namespace kursvang::testing_support
