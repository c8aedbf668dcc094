// Two processes on one stream file: a writer replacing a section while
// another process waits for the lock.
#include "kursvang/foundation/strm_dsk_obj.h"
#include "process_support.h"
#include "stream_test_support.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace kursvang;
using namespace kursvang::test;

namespace {

// An object whose saving takes a while and tells the test when it starts,
// so that the other process finds the file locked.
class TSlowObj : public TObjInteger {
public:
    TSlowObj(std::int32_t v, std::function<void()> started)
        : TObjInteger(v)
        , started_(std::move(started)) {}
    void Save(TStrmDskObj& s) const override {
        started_();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        TObjInteger::Save(s);
    }

private:
    std::function<void()> started_;
};

std::string MakeFile(const TempDir& dir) {
    const std::string file = dir.File("shared.dat");
    TStrmDskObj s;
    s.OpenWriteStrm(file);
    s.WriteHeaderStr("");
    s.AddBookMark(0, "A");
    TObjInteger(1).Save(s);
    s.AddBookMark(0, "B");
    TObjInteger(2).Save(s);
    s.CloseStrm();
    return file;
}

std::int32_t ValueAt(TStrmDskObj& s, const std::string& name) {
    auto obj = s.ReadBookMark(name);
    return obj ? static_cast<TObjInteger&>(*obj).Value : -1;
}

} // namespace

TEST(StreamProcesses, AReaderWaitsForTheWriterAndSeesTheNewFile) {
    TempDir dir;
    const std::string file = MakeFile(dir);
    HelperProcess writer([&](const std::function<void()>& signal, int) {
        TStrmDskObj s;
        return s.UpdateBookMark(file, "A", TSlowObj(10, signal)) ? 0 : 1;
    });
    ASSERT_TRUE(writer.AwaitSignal()); // the writer holds the file now

    TStrmDskObj r;
    EXPECT_THROW(r.OpenReadStrm(file), ESDFileInUse); // budget 0: refused at once
    r.ReadRetries = 5;
    r.OpenReadStrm(file);
    EXPECT_EQ(ValueAt(r, "A"), 10);
    EXPECT_EQ(ValueAt(r, "B"), 2);
    r.CloseStrm();
    EXPECT_EQ(writer.Wait(), 0);
}

TEST(StreamProcesses, TwoWritersLoseNothing) {
    TempDir dir;
    const std::string file = MakeFile(dir);
    HelperProcess writer([&](const std::function<void()>& signal, int) {
        TStrmDskObj s;
        return s.UpdateBookMark(file, "C", TSlowObj(30, signal)) ? 0 : 1;
    });
    ASSERT_TRUE(writer.AwaitSignal());
    TStrmDskObj s;
    s.ReadRetries = 5;
    EXPECT_TRUE(s.UpdateBookMark(file, "B", TObjInteger(20)));
    EXPECT_EQ(writer.Wait(), 0);

    s.OpenReadStrm(file);
    EXPECT_EQ(s.BookMarks().Count(), 3);
    EXPECT_EQ(ValueAt(s, "A"), 1);
    EXPECT_EQ(ValueAt(s, "B"), 20);
    EXPECT_EQ(ValueAt(s, "C"), 30);
    s.CloseStrm();
    EXPECT_EQ(dir.Entries().size(), 1u);
}
