// The checked-in sample stream file: its bytes are what the writer produces,
// and a reader gets every section back.
#include "stream_sample.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::test;

namespace {
// Compares a stored sample file with what the shared sample writer produces, and then reads the
// stored copy section by section. Writer and reader are thus checked against fixed bytes and not
// merely against each other.
const std::string kSample = std::string(KURSVANG_FIXTURES_DIR) + "/foundation/stream_sample.dat";
}

TEST(StreamFixture, TheWriterStillProducesTheCheckedInBytes) {
    TempDir dir;
    const std::string file = dir.File("sample.dat");
    fixtures::WriteStreamSample(file);
    const Bytes expected = ReadAll(kSample);
    // A missing or shortened sample stops here, with a clearer message than a long byte comparison
    // would give.
    ASSERT_EQ(expected.size(), 542u);
    EXPECT_EQ(ReadAll(file), expected);
}

TEST(StreamFixture, EverySectionReadsBack) {
    TStrmDskObj s;
    s.BufferSize = 4096;
    s.OpenReadStrm(kSample);
    EXPECT_EQ(s.ReadHeaderStr(), "Kursvang prøvefil");
    const auto sections = fixtures::SampleSections();
    // Must hold before the loop, which uses the bookmark number as an index into sections.
    ASSERT_EQ(s.BookMarks().Count(), static_cast<std::int32_t>(sections.size()));
    // The replaced section "Tal" moved to the end; the others moved forward.
    EXPECT_EQ(s.BookMarks().GetBookMark(0)->Position, 268);
    for (std::int32_t i = 0; i < s.BookMarks().Count(); ++i) {
        const auto& section = sections[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.BookMarks().GetBookMark(i)->GetName(), section.name);
        std::unique_ptr<TObjStrmBase> obj;
        // ReadBookMarkHeader leaves the stream behind the header, so ReadNext gives the object. A
        // section without a header is read directly by its name.
        if (section.hasHeader) {
            auto header = s.ReadBookMarkHeader(section.name);
            ASSERT_TRUE(header);
            EXPECT_EQ(header->BookMarkStr.GetValue(), section.name);
            EXPECT_EQ(header->Version, 716);
            EXPECT_EQ(header->WrProgVersion, 1201);
            EXPECT_EQ(header->GetWrDateTime(), fixtures::kSampleWriteTime);
            obj = s.ReadNext();
        } else {
            obj = s.ReadBookMark(section.name);
        }
        // Has to stop the test on null, because the message below calls a method on the object.
        ASSERT_TRUE(obj) << section.name;
        EXPECT_TRUE(section.object->IsEqual(obj.get())) << section.name << ": " << obj->GetDescription();
    }
}
