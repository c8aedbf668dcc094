// Object base classes, lists and value objects: copying, comparison,
// descriptions, error texts and a round trip of every stored class.
#include "kursvang/foundation/obj_lists.h"
#include "kursvang/foundation/sub_str_in_str.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>
#include <limits>
#include <sstream>

using namespace kursvang;
using namespace kursvang::test;

namespace {
// Adds no data to TObjInteger, so with equal values nothing but the class can make the two differ.
class TDerivedInteger : public TObjInteger {
public:
    const char* ClassName() const override { return "TDerivedInteger"; }
};

// Sorted elements ordered by their integer value.
class TSortedInt : public TSortedObjBase {
public:
    explicit TSortedInt(int v = 0)
        : value(v) {}
    const char* ClassName() const override { return "TSortedInt"; }
    // The cast is unchecked, here and in Less: a list compared this way must hold TSortedInt
    // elements and nothing else.
    bool Equals(const TSortedObjBase& o) const override {
        return value == static_cast<const TSortedInt&>(o).value;
    }
    bool Less(const TSortedObjBase& o) const override {
        return value < static_cast<const TSortedInt&>(o).value;
    }
    std::unique_ptr<TSortedObjBase> MakeCopy() const override { return std::make_unique<TSortedInt>(value); }
    std::string ObjToStr() const override { return std::to_string(value); }
    int value;
};
} // namespace

TEST(ObjBase, DescriptionsEqualityAndClones) {
    EXPECT_EQ(TObjBase().GetDescription(), "<TObjBase>");
    // 102 is not the value: integers holding 1 and 3 give the same text in the tests below.
    EXPECT_EQ(TObjInteger(7).GetDescription(), "<TObjInteger:102>");
    TObjInteger a(5), b(5), c(6);
    TDerivedInteger derived;
    derived.Value = 5;
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_FALSE(a.IsEqual(&c));
    EXPECT_FALSE(a.IsEqual(&derived)); // exact class only
    EXPECT_FALSE(a.IsEqual(nullptr));
    auto clone = CloneAs(a);
    clone->Value = 9;
    EXPECT_EQ(a.Value, 5);
    // The temporary TObjString lives until the whole expression has ended, so the reference is
    // valid during the call. Assigning across classes throws instead of converting.
    EXPECT_THROW(a.AssignTo(*std::make_unique<TObjString>()), EInvalidCast);
    EXPECT_TRUE(IsExactClass<TObjInteger>(&a));
    EXPECT_FALSE(IsExactClass<TObjInteger>(&derived));
    // The third argument limits the comparison: "abc" and "abd" agree in two bytes and differ in
    // the third. With length 0, null pointers are accepted and count as equal.
    EXPECT_TRUE(SameBytes("abc", "abd", 2));
    EXPECT_FALSE(SameBytes("abc", "abd", 3));
    EXPECT_TRUE(SameBytes(nullptr, nullptr, 0));
}

TEST(ObjLists, ListOwnsCopiesAndComparesDeeply) {
    TObjList list;
    list.Add(std::make_unique<TObjInteger>(1));
    list.Add(std::make_unique<TObjString>("Tekst"));
    auto copy = CloneAs(list);
    EXPECT_TRUE(list.IsEqual(copy.get()));
    // The copy owns its own items, so changing one must make the lists unequal and leave the 1 in
    // the original.
    static_cast<TObjInteger*>(copy->Items(0))->Value = 2;
    EXPECT_FALSE(list.IsEqual(copy.get()));
    EXPECT_EQ(list.ItemAs<TObjInteger>(0)->Value, 1);
    EXPECT_EQ(list.GetDescription(), "<TObjList:<TObjInteger:102><TObjString:Tekst>>");
    // The second argument asks for matching case: "tek" is found in "Tekst" when it is false and
    // not when it is true.
    EXPECT_TRUE(list.HasText("tek", false));
    EXPECT_FALSE(list.HasText("tek", true));
    EXPECT_THROW(list.Items(2), EListError);
    // Delete hands the item to the caller instead of destroying it, so the same object can go back
    // in. Insert at index 1 of a list with one item puts it at the end.
    auto taken = list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    list.Insert(1, std::move(taken));
    EXPECT_EQ(list.ItemAs<TObjInteger>(1)->Value, 1);
    // Puts the integer before the string. The order given here is meant for a list with a single
    // integer, as this one has.
    list.Sort([](const TObjBase* x, const TObjBase* y) {
        return IsExactClass<TObjInteger>(x) ? -1 : (IsExactClass<TObjInteger>(y) ? 1 : 0);
    });
    EXPECT_NE(list.ItemAs<TObjInteger>(0), nullptr);
    // TakeAll moves ownership of the items into the returned vector and leaves the list empty.
    EXPECT_EQ(list.TakeAll().size(), 2u);
    EXPECT_EQ(list.Count(), 0);
}

TEST(ObjLists, SortedListKeepsOrderWithoutDuplicates) {
    TSortedObjList list;
    for (int v : {5, 1, 3}) {
        // A null result means the list took the element. An element equal to one already there
        // comes back to the caller, who then owns it again.
        EXPECT_EQ(list.AddSorted(std::make_unique<TSortedInt>(v)), nullptr);
    }
    auto refused = list.AddSorted(std::make_unique<TSortedInt>(3));
    ASSERT_NE(refused, nullptr); // handed back, list unchanged
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(static_cast<TSortedInt*>(list.Items(0))->value, 1);
    EXPECT_EQ(static_cast<TSortedInt*>(list.Items(2))->value, 5);
    EXPECT_EQ(list.IndexOfObj(TSortedInt(5)), 2);
    EXPECT_EQ(list.IndexOfObj(TSortedInt(4)), -1);
    // Starts as true so that the test sees FindSorted clear it. For a missing element the result
    // is where it would go: in 1, 3, 5 the value 4 belongs at index 2, before the 5.
    bool found = true;
    EXPECT_EQ(list.FindSorted(TSortedInt(4), found), 2);
    EXPECT_FALSE(found);
    EXPECT_EQ(list.MakeListCopy()->Count(), 3);
    try {
        // The base class compiles without an order of its own and throws when asked for one, so a
        // sorted element class that forgets Less fails at run time.
        TSortedObjBase().Less(TSortedObjBase());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "\"Less\" must be implemented by: TObjStrmBase");
    }
}

TEST(ObjLists, NumberListsAndTheirTexts) {
    TObjWordList words;
    EXPECT_EQ(words.GetDescription(), "<TObjWordList>");
    words.Add(1);
    words.Add(2);
    EXPECT_EQ(words.GetDescription(), "<TObjWordList:1,2>");
    try {
        // With two words the valid indexes are 0 and 1, so 2 is the first wrong one, and the
        // message names it.
        words.GetArr(2);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "TObjWordList.GetArr.Wrong index:2");
    }
    words.InsertAt(0, 9);
    // An index past the end is no error for InsertAt: the 8 is added last, unlike GetArr, which
    // throws.
    words.InsertAt(10, 8);
    EXPECT_EQ(words.GetDescription(), "<TObjWordList:9,1,2,8>");
    EXPECT_EQ(words.IndexOf(2), 2);

    TObjLongList longs(2), other(3);
    EXPECT_FALSE(longs.IsEqual(&other)); // different counts are never equal
    // SetArr does not grow the list. Index 2 in a list of two throws, so SetCount must come first,
    // as it does for the sets below.
    EXPECT_THROW(longs.SetArr(2, 1), Exception);

    TObjLongSet a, b;
    a.TheList().SetCount(2);
    a.TheList().SetArr(0, 1);
    a.TheList().SetArr(1, 2);
    b.TheList().SetCount(2);
    b.TheList().SetArr(0, 2);
    b.TheList().SetArr(1, 1);
    // Sets compare by content, not by order: 1,2 equals 2,1.
    EXPECT_TRUE(a.IsEqual(&b));
    EXPECT_EQ(a.GetDescription(), "<TObjLongSet:1,2>");

    TObjDoubleList d(3);
    // The list of doubles is lenient where the list of longs throws: reading outside it gives 0
    // and writing outside it does nothing.
    EXPECT_EQ(d.GetItem(5), 0.0);
    d.SetItem(5, 1); // ignored
    TObjDoubleList one(1);
    one.SetItem(0, 1.5);
    EXPECT_EQ(one.GetDescription(), "<TObjDoubleList:1,5000>");
    std::ostringstream dump;
    one.WriteDump(dump, 0);
    EXPECT_EQ(dump.str(), "<TObjDoubleList:1,5000>\nCount=1\n0   1,5000\n");
}

TEST(ObjLists, StringListAndItems) {
    TObjStringList list;
    list.Add("b");
    list.Add("a");
    EXPECT_EQ(list.GetString(5), "");
    // The greatest valid target is Count() - 1, so with two strings index 2 moves nothing and "b"
    // stays first.
    list.Move(0, list.Count()); // out of range: nothing happens
    EXPECT_EQ(list.GetString(0), "b");
    list.Move(0, 1);
    EXPECT_EQ(list.GetString(0), "a");
    // Declared after the list, so it is destroyed before it. The item must therefore neither free
    // the object nor use it while the list goes away.
    TObjInteger attached(4);
    list.GetItem(0)->SetObject(&attached); // not owned by the item
    // Equality goes by the value of the attached object, not by its address, or the copy could not
    // equal the list.
    auto copy = CloneAs(list);
    EXPECT_TRUE(copy->IsEqual(&list));
    EXPECT_NE(copy->GetItem(0)->TheObject(), &attached); // the copy has its own object
}

TEST(ObjLists, BufferAndFont) {
    EXPECT_THROW(TObjBuffer(-1, 2), Exception);
    TObjBuffer buffer(2, 3);
    // A new buffer is filled with spaces, 2 * 3 = 6 of them.
    EXPECT_EQ(buffer.GetBytes(), "      ");
    EXPECT_EQ(buffer.GetDescription(), "<TObjBuffer:2,3>");
    TObjFont font;
    EXPECT_EQ(font.Size(), 8);
    // The height is the size times 4/3, rounded, with the sign turned: 8 gives 10.67 and so -11,
    // while 12 gives exactly -16.
    EXPECT_EQ(font.Height(), -11);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    auto copy = CloneAs(font);
    EXPECT_TRUE(copy->IsEqual(&font));
    // Only the style differs now, so IsEqual must look at it. The dump names the bits that are
    // set, separated by commas.
    copy->StyleBits = TObjFont::fsBold | TObjFont::fsStrikeOut;
    EXPECT_FALSE(copy->IsEqual(&font));
    std::ostringstream dump;
    copy->WriteDump(dump, 0);
    EXPECT_NE(dump.str().find("Style  =fsBold,fsStrikeOut\n"), std::string::npos);
}

// Sizes and heights read from a file clamp to what a font can have: the
// smallest 32-bit numbers once overflowed the conversion between points and pixels.
TEST(ObjLists, AFontsSizeFromAFileIsClampedToWhatAFontCanHave) {
    TempDir dir;
    const std::string file = dir.File("font.tmp");
    struct Case {
        std::int32_t height, size, wantSize, wantHeight;
    };
    const std::int32_t min = std::numeric_limits<std::int32_t>::min();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // The height follows from the size read, not from the height read: the first case stores -16
    // and still expects 2184, which is -1638 * 4/3 with the sign turned. The last case lies in
    // range and must come through unchanged.
    for (const Case& c : {Case{-16, min, -1638, 2184}, Case{min, -1610612736, -1638, 2184},
                          Case{max, max, 1638, -2184}, Case{-16, 12, 12, -16}}) {
        {
            // A correct file is written first and two fields are then overwritten, so everything
            // around them stays readable. The stream is closed before the bytes are read back.
            TStrmDskObj s;
            s.OpenWriteStrm(file);
            s.WriteHeaderStr("");
            TObjFont().Save(s);
            s.CloseStrm();
        }
        Bytes bytes = ReadAll(file);
        // The record ends with height, size (4 bytes each), pitch, style and colour.
        const std::size_t end = static_cast<std::size_t>(I32At(bytes, bytes.size() - 4));
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first: -16 is FFFFFFF0 as an unsigned number and is stored as F0 FF FF
            // FF. The cast to unsigned makes the shift plain for negative numbers too.
            bytes[end - 14 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.height) >> (8 * i));
            bytes[end - 10 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(c.size) >> (8 * i));
        }
        WriteAll(file, bytes);
        TStrmDskObj s;
        s.OpenReadStrm(file);
        s.ReadHeaderStr();
        auto back = s.ReadNext();
        s.CloseStrm();
        // Gives null for an object of another class, and the check below then ends the test before
        // the pointer is used.
        auto* font = dynamic_cast<TObjFont*>(back.get());
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->Size(), c.wantSize) << c.size;
        EXPECT_EQ(font->Height(), c.wantHeight) << c.size;
    }
}

TEST(ObjLists, SubStrInStr) {
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    // Each separator starts a new part, so one at either end gives an empty part there. The empty
    // text is the exception: it has no parts, not one empty part.
    for (const auto& c :
         {Case{"a;;b", {"a", "", "b"}}, Case{"a;", {"a", ""}}, Case{";a", {"", "a"}}, Case{"", {}}}) {
        TSubStrInStr s(';', c.text, 50);
        ASSERT_EQ(s.GetCount(), static_cast<std::int32_t>(c.parts.size())) << c.text;
        for (std::size_t i = 0; i < c.parts.size(); ++i) {
            EXPECT_EQ(s.GetSubStr(static_cast<std::int32_t>(i)), c.parts[i]);
        }
        EXPECT_EQ(s.GetStr(), c.text);
    }
    // The limit of 10 applies to the whole text, separators included, not to the single part.
    TSubStrInStr s(';', "ab;cd", 10);
    s.SetSubStr(1, "1234567"); // 2 + 1 + 7 = 10
    // "ab;12345678" would be 11 characters. The refused change must leave the old part in place.
    EXPECT_THROW(s.SetSubStr(1, "12345678"), ESSISTooLong);
    EXPECT_EQ(s.GetSubStr(1), "1234567");
    try {
        s.GetSubStr(2);
        FAIL();
    } catch (const ESSISIndexError& e) {
        EXPECT_STREQ(e.what(), "GetSubStr:Index out of range:2");
    }
    EXPECT_THROW(s.SetCount(-1), ESSISCountError);
    // Growing from two parts to three adds an empty one, which shows as a separator at the end of
    // the text.
    s.SetCount(3);
    EXPECT_EQ(s.GetStr(), "ab;1234567;");
}

// ---- Round trip of every stored class ------------------------------------------------

namespace {
// Builds one filled object for each class to be stored. A class that is not added here is not
// covered by the round trip below, and one left with its default values would hide a field that is
// not saved.
std::vector<std::unique_ptr<TObjStrmBase>> EveryClass() {
    std::vector<std::unique_ptr<TObjStrmBase>> v;
    v.push_back(std::make_unique<TObjStrmBase>());
    v.push_back(std::make_unique<TObjNil>());
    v.push_back(std::make_unique<TObjInteger>(-123456));
    auto list = std::make_unique<TObjList>();
    list->Add(std::make_unique<TObjInteger>(1));
    list->Add(std::make_unique<TObjNil>());
    v.push_back(std::move(list));
    auto words = std::make_unique<TObjWordList>();
    // The greatest value 16 bits can hold, which a signed reading would turn into -1.
    words->Add(65535);
    v.push_back(std::move(words));
    v.push_back(std::make_unique<TObjShortString>("Værdipapir €"));
    auto longs = std::make_unique<TObjLongList>(2);
    longs->SetArr(1, -7);
    v.push_back(std::move(longs));
    auto set = std::make_unique<TObjLongSet>();
    set->TheList().SetCount(1);
    v.push_back(std::move(set));
    auto bm = std::make_unique<TStrmBookMark>();
    bm->Position = 300;
    bm->Value = 2;
    bm->SetName("Blok");
    v.push_back(std::move(bm));
    auto strings = std::make_unique<TObjStringList>();
    strings->Add("x");
    auto attached = std::make_unique<TObjInteger>(3);
    // The item takes ownership here, unlike with SetObject, so the integer lives on after the
    // local pointer has given it up.
    strings->GetItem(0)->SetOwnedObject(std::move(attached));
    v.push_back(std::move(strings));
    // A control character in the middle and Danish letters after it: both must come back as they
    // were.
    v.push_back(std::make_unique<TObjString>("a\u0081b ÆØÅ"));
    v.push_back(std::make_unique<TObjStringListItem>("item"));
    auto font = std::make_unique<TObjFont>();
    font->Name = "Times New Roman";
    font->SetSize(11);
    font->StyleBits = TObjFont::fsItalic;
    font->Color = 0x00FF00;
    v.push_back(std::move(font));
    auto marks = std::make_unique<TStrmBookMarks>();
    marks->AddNew().SetName("m");
    v.push_back(std::move(marks));
    auto doubles = std::make_unique<TObjDoubleList>(2);
    doubles->SetItem(0, -0.1);
    v.push_back(std::move(doubles));
    auto buffer = std::make_unique<TObjBuffer>(1, 2);
    // The length is given because a string made from the bare literal would end at the zero byte
    // and be empty. Two bytes fill the 1 by 2 buffer exactly.
    buffer->SetBytes(std::string("\x00\xFF", 2));
    v.push_back(std::move(buffer));
    auto header = std::make_unique<TStrmBookMarkHeader>();
    header->Version = 716;
    header->SetVersionStr("16");
    v.push_back(std::move(header));
    return v;
}
} // namespace

TEST(ObjLists, RoundTripOfEveryStoredClass) {
    TempDir dir;
    // A fixed time keeps whatever is taken from the clock the same in each run. The clock is
    // declared before the ScopedClock that refers to it, so it is destroyed after it.
    FixedClock clock(42000.5);
    ScopedClock use(clock);
    for (const auto& obj : EveryClass()) {
        SCOPED_TRACE(obj->ClassName());
        auto back = RoundTrip(*obj, dir);
        ASSERT_TRUE(back);
        // The class is checked as well as the content, so that a failure shows which of the two
        // went wrong.
        EXPECT_STREQ(back->ClassName(), obj->ClassName());
        EXPECT_TRUE(obj->IsEqual(back.get())) << back->GetDescription();
        auto clone = obj->Clone();
        EXPECT_TRUE(obj->IsEqual(clone.get()));
    }
}

// ---- Diagnostic outputs -----------------------------------------------------------------

namespace {
// Writes each call down as one line of text with the level in front, so a test can compare the
// whole output, order included, in one step.
struct RecordingView : ObjView {
    std::vector<std::string> lines;
    void AddLine(int level, const std::string& text) override {
        lines.push_back(std::to_string(level) + " " + text);
    }
    void AddValue(int level, int width, const std::string& value, const std::string& key) override {
        lines.push_back(std::to_string(level) + " " + key + "(" + std::to_string(width) + ")=" + value);
    }
};
// Marks each kind of call with its own sign: "<" and ">" for elements, "=" for texts and integers,
// "~" for reals. AddReal leaves out the ready-made text and records the number.
struct RecordingSink : ObjTxtSink {
    std::vector<std::string> lines;
    void BeginElement(const std::string& n, const std::string& t) override {
        lines.push_back("<" + n + " " + t);
    }
    void EndElement(const std::string& n, const std::string&) override { lines.push_back(">" + n); }
    void AddText(const std::string& k, const std::string& t) override { lines.push_back(k + "=" + t); }
    void AddInteger(const std::string& k, std::int64_t v) override {
        lines.push_back(k + "=" + std::to_string(v));
    }
    void AddReal(const std::string& k, const std::string&, double v) override {
        lines.push_back(k + "~" + std::to_string(v));
    }
};
} // namespace

TEST(ObjLists, ViewAndTextSink) {
    TObjList list;
    list.Add(std::make_unique<TObjInteger>(3));
    RecordingView view;
    list.ShowInView(view, 0);
    // The list stands at level 0, its count and its items at level 1, and the value inside an item
    // at level 2.
    EXPECT_EQ(view.lines, (std::vector<std::string>{"0 <TObjList:<TObjInteger:102>>", "1 COUNT(20)=1",
                                                    "1 <TObjInteger:102>", "2 Value(20)=3"}));
    RecordingSink sink;
    list.SaveTxt("Root", sink);
    EXPECT_EQ(sink.lines, (std::vector<std::string>{"<Root TObjList", "Count=1", "<Item_0 TObjInteger",
                                                    "VALUE=3", ">Item_0", ">Root"}));
    EXPECT_EQ(sink.Count, 2);
    // Back at 0 because each element that was begun has also been ended.
    EXPECT_EQ(sink.Depth, 0);
    // A font has no text form: SaveTxt throws instead of writing an incomplete element.
    EXPECT_THROW(TObjFont().SaveTxt("F", sink), Exception);
}
