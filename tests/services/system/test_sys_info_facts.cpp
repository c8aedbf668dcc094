// The system information's facts: program row, memory, processor and volumes.
#include "kursvang/services/system/sys_info_facts.h"

#include <gtest/gtest.h>

using namespace kursvang::services;

// Checks the texts that the system information shows, mostly from made-up facts and so independent
// of the machine. SysInfoFacts gathers the facts, ProgramSystemRows turns them into labelled rows,
// and VolumeRows does the same for disks. The parsers for memory and processor take the system's
// text as a string, which lets the tests feed them odd input. Only the last test reads the running
// system.
TEST(SysInfoFacts, ProgramFileShowsSizeWithThousandsPointsAndNoDecimals) {
    EXPECT_EQ(ProgramFileText("Kursvang", 1234567, "01-02-2016 10:11:12"),
              "Kursvang  1.234.567 bytes,  01-02-2016 10:11:12");
    // Below 1000 there is no separator, and the date text is passed on as it stands, whatever it
    // holds.
    EXPECT_EQ(ProgramFileText("Kursvang", 999, "x"), "Kursvang  999 bytes,  x");
}

TEST(SysInfoFacts, ProgramPageHasFifteenRowsWithTheirLabels) {
    SysInfoFacts f;
    f.programPath = "/opt/Kursvang/bin/Kursvang";
    f.programSize = 1234567;
    f.programDateTime = "01-02-2016 10:11:12";
    f.compiler = "GCC 12.2.0";
    f.buildType = "Release -O2";
    f.osName = "Debian GNU/Linux 12 (bookworm)";
    f.kernelRelease = "6.1.0-18-amd64";
    f.cpu = "Intel(R) Xeon(R)";
    // In order: total, available, swap total and swap free, all in bytes. Here that is 1024 MB
    // with 512 MB free, and no swap.
    f.memory = MemFacts{1048576ull * 1024, 1048576ull * 512, 0, 0};
    f.pixelsPerInch = 120;
    const auto rows = ProgramSystemRows(f);
    // Must stop the test on a wrong count, because the loop below uses the row index in the array
    // of 15 labels.
    ASSERT_EQ(rows.size(), 15u);
    const char* labels[] = {"Program",
                            "Programsti",
                            "LIB Build",
                            "Compiler direktiver",
                            "",
                            "Nuværende bibliotek",
                            "Windows bibliotek",
                            "System bibliotek",
                            "Version/build",
                            "",
                            "Styresystem",
                            "CPU",
                            "Fysisk hukommelse",
                            "Virtuel hukommelse",
                            "\"Pixels pr tomme\""};
    for (std::size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].label, labels[i]) << i;
    EXPECT_EQ(rows[0].value, "Kursvang  1.234.567 bytes,  01-02-2016 10:11:12");
    EXPECT_EQ(rows[1].value, "/opt/Kursvang/bin/Kursvang"); // case kept: Linux paths are case-sensitive
    EXPECT_EQ(rows[2].value, "1.00");
    EXPECT_EQ(rows[3].value, "GCC 12.2.0");
    // This row has an empty label: it carries on the compiler row above it with the build type.
    EXPECT_EQ(rows[4].value, "Release -O2");
    EXPECT_EQ(rows[10].value, "Debian GNU/Linux 12 (bookworm) (kerne 6.1.0-18-amd64)");
    // 1048576 * 1024 bytes divided by 1048576 is 1024, written the Danish way with a point for
    // thousands and a comma for decimals.
    EXPECT_EQ(rows[12].value, "Total 1.024,00 MB (512,00 fri)");
    // Zero swap is a known amount and is shown as such; a memory fact that is missing altogether
    // leaves the row blank, as the next test shows.
    EXPECT_EQ(rows[13].value, "Total 0,00 MB (0,00 fri)");
    EXPECT_EQ(rows[14].value, "120");
}

TEST(SysInfoFacts, MissingFactsShowQuestionMarkUnknownOrNothing) {
    SysInfoFacts f;
    f.programPath = "/gone";
    const auto rows = ProgramSystemRows(f);
    // The path is set but the size is not, and without a size the whole program text becomes a
    // question mark.
    EXPECT_EQ(rows[0].value, "?");
    EXPECT_EQ(rows[10].value, "");
    EXPECT_EQ(rows[11].value, "Ukendt");
    EXPECT_EQ(rows[12].value, "");
}

TEST(SysInfoFacts, MemoryFromMeminfoText) {
    // The counts are in units of 1024 bytes, so 16384000 / 1024 gives 16000 MB. MemFree would give
    // 976,56 MB, so the expected 8.000,00 shows that MemAvailable is preferred.
    const char* text = "MemTotal:       16384000 kB\n"
                       "MemFree:         1000000 kB\n"
                       "MemAvailable:    8192000 kB\n"
                       "Buffers:          123456 kB\n"
                       "SwapTotal:       2048000 kB\n"
                       "SwapFree:        1024000 kB\n";
    const auto m = ParseMemInfo(text);
    ASSERT_TRUE(m);
    EXPECT_EQ(MemoryRowText(m->total, m->available), "Total 16.000,00 MB (8.000,00 fri)");
    EXPECT_EQ(MemoryRowText(m->swapTotal, m->swapFree), "Total 2.000,00 MB (1.000,00 fri)");
    // An old kernel without MemAvailable: the free memory.
    const auto old = ParseMemInfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n");
    ASSERT_TRUE(old);
    EXPECT_EQ(old->available, 1024u * 1024u);
    // Text without the needed lines gives no result at all, so it can't be mistaken for a machine
    // with zero memory.
    EXPECT_FALSE(ParseMemInfo("garbage\nno colon here"));
}

TEST(SysInfoFacts, ProcessorModelOrUnknown) {
    // Both processors name a model, and the first one is used.
    EXPECT_EQ(CpuModelName("processor\t: 0\nmodel name\t: AMD EPYC 7B13\nflags\t: fpu\n"
                           "processor\t: 1\nmodel name\t: other\n"),
              "AMD EPYC 7B13");
    // Has lines for a processor but no model name; the Hardware line is not used in its place.
    EXPECT_EQ(CpuModelName("processor\t: 0\nHardware\t: BCM2835\n"), "Ukendt");
    EXPECT_EQ(CpuModelName(""), "Ukendt");
}

TEST(SysInfoFacts, VolumeRowsLocalNetworkNotReadyAndPseudo) {
    std::vector<VolumeFact> volumes = {
        {"/", "ext4", "/dev/sda1", true, 10ull * 1024 * 1048576 + 5},
        {"/proc", "proc", "proc", true, 0},
        {"/mnt/kunder", "nfs4", "server:/export/kunder", true, 3ull * 1048576},
        {"/media/kort", "vfat", "/dev/sdb1", false, std::nullopt},
        {"/mnt/ssh", "fuse.sshfs", "", true, std::nullopt},
        {"/run", "tmpfs", "tmpfs", true, 100},
    };
    const auto rows = VolumeRows(volumes);
    // Six volumes go in and four come out: proc and tmpfs are left out, and the rest keep their
    // order.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].vol, "/");
    EXPECT_EQ(rows[0].filsystem, "ext4");
    // The figure is in whole megabytes: 10 * 1024 = 10240, and the 5 odd bytes do not show.
    EXPECT_EQ(rows[0].friPlads, "10240 MB");
    EXPECT_EQ(rows[0].net, "Nej");
    EXPECT_EQ(rows[0].alias, "/dev/sda1");
    EXPECT_EQ(rows[1].net, "Ja");
    EXPECT_EQ(rows[1].friPlads, "3 MB");
    EXPECT_EQ(rows[1].alias, "server:/export/kunder");
    // The card is not ready and has no free-space figure, yet it keeps its row.
    EXPECT_EQ(rows[2].friPlads, "Ukendt");
    EXPECT_EQ(rows[2].net, "Nej");
    EXPECT_EQ(rows[3].net, "Ja");
    EXPECT_EQ(rows[3].friPlads, "Ukendt");
    // An empty device name is shown as unknown, just like the missing free space.
    EXPECT_EQ(rows[3].alias, "Ukendt");
}

TEST(SysInfoFacts, NetworkFileSystems) {
    for (const char* t : {"nfs", "nfs4", "cifs", "smb3", "sshfs", "fuse.sshfs"})
        EXPECT_TRUE(IsNetworkFileSystem(t)) << t;
    // Plain fuse is not counted as a network type although fuse.sshfs is, so the part after the
    // point decides.
    for (const char* t : {"ext4", "xfs", "btrfs", "fuse", "vfat", ""})
        EXPECT_FALSE(IsNetworkFileSystem(t)) << t;
}

TEST(SysInfoFacts, CollectingTheRunningSystemFillsTheRows) {
    // The results depend on the machine, so the checks ask mainly whether a fact was found. The
    // folder is the exception: it is passed through unchanged.
    const auto f = CollectSysInfoFacts("/opt/system", 96);
    EXPECT_FALSE(f.programPath.empty());
    EXPECT_TRUE(f.programSize.has_value());
    EXPECT_EQ(f.systemFolder, "/opt/system");
    EXPECT_FALSE(f.compiler.empty());
    EXPECT_TRUE(f.memory.has_value());
}
