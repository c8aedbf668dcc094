// The probe program, built with the throw wrapper and its own linker map, is
// started for each case; its crash file is then resolved with that map.

#include "crash_test_support.h"
#include "kursvang/services/crash/crash_report.h"
#include "kursvang/services/crash/linker_map.h"
#include "stack_capture.h"

#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

// POSIX leaves it to the program to declare environ; runProbe copies the child's environment from
// it.
extern char** environ;

using namespace kursvang::crash;
using kursvang::test::ReadAll;
using kursvang::test::TempFolder;

namespace {

// The outcome of one probe process. The status is the raw wait status, so it has to be read with
// WIFEXITED, WEXITSTATUS, WIFSIGNALED and WTERMSIG. The crash file is kept twice: rip for
// comparing text with its line ends, ripLines for picking out the address lines.
struct ProbeRun {
    int status = 0;
    std::string out;
    std::string rip;
    std::vector<std::string> ripLines;
};

// Starts the probe in the given mode and blocks until it has ended, since its output and crash
// file are complete only then. Folder variables point into the test's own temp folder, so neither
// the user's settings nor another test's crash file can mix in.
ProbeRun runProbe(const TempFolder& folder, const std::string& mode) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string entry = *e;
        // Inherited values are dropped before the test's own are appended, as it is not defined
        // which of two entries with one name the child would see. The equals sign belongs to the
        // prefix, so HOME= does not match a longer name that starts with HOME.
        for (const char* name : {"KURSVANG_WINDIR=", "HOME=", "XDG_CONFIG_HOME=", "QT_QPA_PLATFORM="}) {
            if (entry.rfind(name, 0) == 0)
                entry.clear();
        }
        if (!entry.empty())
            env.push_back(entry);
    }
    env.push_back("KURSVANG_WINDIR=" + folder.Path());
    env.push_back("HOME=" + folder.Path());
    env.push_back("XDG_CONFIG_HOME=" + folder.Path("config"));
    env.push_back("QT_QPA_PLATFORM=offscreen");
    // These pointers go into the strings held by env, so env must be complete here: a later
    // push_back could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (auto& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string program = CRASH_PROBE;
    std::vector<char*> argv = {program.data(), const_cast<char*>(mode.c_str()), nullptr};

    // The probe's deliberate crashes leave no core file behind.
    rlimit noCore{0, 0};
    // The limit is set in the test process and inherited by the child. The hard limit goes to 0
    // too, so it holds for the rest of the test run.
    setrlimit(RLIMIT_CORE, &noCore);
    const std::string outPath = folder.Path("stdout.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Output goes to a file and not a pipe, so nobody has to read while waitpid blocks; a full
    // pipe would stop the probe.
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    ProbeRun run;
    // posix_spawn returns the error number itself, 0 for success, so the check needs no errno.
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0);
    if (spawned == 0)
        waitpid(pid, &run.status, 0);
    run.out = ReadAll(outPath);
    run.rip = ReadAll(folder.Path("crash_probe.RIP"));
    ReadTextLines(folder.Path("crash_probe.RIP"), run.ripLines);
    return run;
}

// Counts overlapping matches too, because the search resumes one character after each hit: "aa"
// occurs twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// The names of the record's entries, in order.
std::vector<std::string> entryNames(const ProbeRun& run) {
    // An address the map cannot name keeps its place as "<unresolved>", so the size of the result
    // equals the number of address lines and the order is that of the record.
    LinkerMap map;
    EXPECT_TRUE(LinkerMap::Load(CRASH_PROBE_MAP, map));
    std::vector<std::string> names;
    for (const auto& line : run.ripLines) {
        if (IsAddressLine(line))
            names.push_back(map.Resolve(HexToInt8(line)).value_or("<unresolved>"));
    }
    return names;
}

// A part of the name is enough, since a resolved name also carries the unit before it and the
// offset after it.
bool anyNames(const std::vector<std::string>& names, const std::string& function) {
    for (const auto& name : names) {
        if (name.find(function) != std::string::npos)
            return true;
    }
    return false;
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& n : names)
        text += n + "\n";
    return text;
}

TEST(CrashProbe, AThrowInTheEventLoopLeavesOneRecordAndShowsTheMessage) {
    TempFolder folder;
    ProbeRun run = runProbe(folder, "qt-throw");
    ASSERT_TRUE(WIFEXITED(run.status)) << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_EQ(run.out, "SHOWN:Probe fault.\n");
    EXPECT_EQ(count(run.rip, "Fault : "), 1u);
    // rfind from position 0 tests for a prefix: the blank line and title must open the file. The
    // text stops at "Date/time:" because the rest changes from run to run.
    EXPECT_EQ(run.rip.rfind("\r\nProbe 2016\r\n\r\nFault : Probe fault.\r\nDate/time:", 0), 0u);
    auto names = entryNames(run);
    ASSERT_FALSE(names.empty());
    EXPECT_LE(names.size(), 24u);
    EXPECT_TRUE(anyNames(names, ".(anonymous namespace)::throwFromKnownFunction() + $")) << joined(names);
    // The wrapper's and the capture's own frames are not recorded.
    EXPECT_FALSE(anyNames(names, "__cxa_throw")) << joined(names);
    EXPECT_FALSE(anyNames(names, "CaptureOnThrow")) << joined(names);
}

// The hook's own frames are skipped by what they are, whatever their number:
// a build may add a frame (an interceptor of the stack walk) or inline one.
TEST(CrashProbe, TheHooksOwnFramesAreRecognisedByTheirAddresses) {
    // The array supplies eight distinct addresses; only these are used, so its elements are never
    // set.
    int marks[8];
    void* site = &marks[3];
    void* intoWrapper = &marks[2];
    // The throw site decides if it is among the frames; otherwise the count starts after the frame
    // inside the wrapper; with neither, nothing is skipped. In the second row the site stands at
    // index 3, so 3 is returned. In the fourth the site is absent and the wrapper is at index 2,
    // which also gives 3.
    struct Case {
        std::vector<void*> frames;
        const void* site;
        const void* intoWrapper;
        int first;
    };
    const Case cases[] = {
        {{&marks[1], intoWrapper, site, &marks[4]}, site, intoWrapper, 2},            // capture, wrapper
        {{&marks[0], &marks[1], intoWrapper, site, &marks[4]}, site, intoWrapper, 3}, // an interceptor too
        {{&marks[1], site, &marks[4]}, site, intoWrapper, 1},                         // the wrapper inlined
        {{&marks[0], &marks[1], intoWrapper, &marks[5]},
         &marks[6],
         intoWrapper,
         3},                                               // no site: after the wrapper
        {{&marks[0], &marks[1]}, &marks[6], &marks[7], 0}, // neither: everything
    };
    for (const Case& c : cases) {
        EXPECT_EQ(detail::FirstFrameAfterHook(c.frames.data(), static_cast<int>(c.frames.size()), c.site,
                                              c.intoWrapper),
                  c.first);
    }
}

TEST(CrashProbe, ThrowsOfTheStandardLibraryAreCaptured) {
    TempFolder folder;
    ProbeRun run = runProbe(folder, "at");
    EXPECT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(count(run.rip, "Fault : "), 1u);
    // Library frames outside the probe's map may come back as "<unresolved>"; the search only
    // needs the probe's own function somewhere among the entries.
    EXPECT_TRUE(anyNames(entryNames(run), "readBeyondTheEnd")) << run.rip;
}

TEST(CrashProbe, ADeepStackKeepsAtMostTwentyFourEntries) {
    TempFolder folder;
    ProbeRun run = runProbe(folder, "deep");
    auto names = entryNames(run);
    // The record must be filled to the limit exactly. Both ping and pong have to appear, so these
    // entries are not folded together as equal neighbours are.
    EXPECT_EQ(names.size(), 24u) << joined(names);
    EXPECT_TRUE(anyNames(names, "ping(int)"));
    EXPECT_TRUE(anyNames(names, "pong(int)"));
}

TEST(CrashProbe, EqualNeighboursAreRecordedOnce) {
    TempFolder folder;
    ProbeRun run = runProbe(folder, "recurse");
    auto names = entryNames(run);
    // 40 calls return to the same place: the throw site and one return address.
    std::size_t inRecursion = 0;
    // Each comparison adds 0 or 1, which makes the sum the number of entries inside the recursion.
    for (const auto& name : names)
        inRecursion += name.find("recurseAndThrow") != std::string::npos;
    EXPECT_EQ(inRecursion, 2u) << joined(names);
    EXPECT_LT(names.size(), 24u);
}

TEST(CrashProbe, AWorkersExceptionKeepsItsStackOnTheMainThread) {
    TempFolder folder;
    ProbeRun run = runProbe(folder, "worker");
    EXPECT_EQ(run.out, "SHOWN:Worker fault.\n");
    // The entry must name the function that threw in the worker, although the message is shown
    // after the exception has left that function.
    EXPECT_TRUE(anyNames(entryNames(run), "throwFromWorker")) << run.rip;
}

TEST(CrashProbe, ASegmentationFaultLeavesARecordAndEndsByTheSignal) {
    TempFolder folder;
    ProbeRun run = runProbe(folder, "segv");
    ASSERT_TRUE(WIFSIGNALED(run.status)) << run.status;
    EXPECT_EQ(WTERMSIG(run.status), SIGSEGV);
    EXPECT_EQ(run.out, "");
    // The title stands before the record, so the fault line is searched for and not expected at
    // the start of the file.
    EXPECT_NE(run.rip.find("Fault : Access violation (SIGSEGV).\r\nDate/time:"), std::string::npos)
        << run.rip;
    auto names = entryNames(run);
    ASSERT_FALSE(names.empty());
    // The faulting function has to be the very first entry, so no frame of the signal handling may
    // come before it.
    EXPECT_NE(names[0].find("segvInKnownFunction"), std::string::npos) << joined(names);
}

TEST(CrashProbe, AnExceptionOutsideTheEventLoopIsRecordedAtTermination) {
    TempFolder folder;
    ProbeRun run = runProbe(folder, "terminate");
    ASSERT_TRUE(WIFSIGNALED(run.status));
    EXPECT_EQ(WTERMSIG(run.status), SIGABRT);
    // The exception passes both the throw and the termination, yet it may leave one record only.
    EXPECT_EQ(count(run.rip, "Fault : Probe fault."), 1u);
    EXPECT_TRUE(anyNames(entryNames(run), "throwFromKnownFunction")) << run.rip;
}

} // namespace
