/*
 * Builds the sample's objects and writes them to a file in two passes. Numbers, Texts and Font
 * make the same content on each call, so SampleSections can hand out objects that match what
 * WriteStreamSample saves. The first pass lays down the three bookmarks with a placeholder under
 * "Tal"; the second opens the file again by name and replaces that placeholder.
 */
#include "stream_sample.h"

#include "kursvang/foundation/clock.h"

namespace kursvang::fixtures {
namespace {

std::unique_ptr<TObjStrmBase> Numbers() {
    auto list = std::make_unique<TObjList>();
    list->Add(std::make_unique<TObjInteger>(-1));
    list->Add(std::make_unique<TObjNil>());
    auto doubles = std::make_unique<TObjDoubleList>(2);
    doubles->SetItem(0, 1234.5);
    doubles->SetItem(1, -0.25);
    list->Add(std::move(doubles));
    auto words = std::make_unique<TObjWordList>();
    // Both values lie above 32767, so a reader that treats a word as signed 16-bit gets them
    // wrong; 65535 is the unsigned maximum.
    words->Add(42370);
    words->Add(65535);
    list->Add(std::move(words));
    return list;
}

std::unique_ptr<TObjStrmBase> Texts() {
    auto texts = std::make_unique<TObjStringList>();
    texts->Add("Aktier");
    texts->Add("Obligationer og pantebreve");
    texts->GetItem(1)->SetOwnedObject(std::make_unique<TObjShortString>("Ærø Øst €"));
    return texts;
}

std::unique_ptr<TObjStrmBase> Font() {
    auto font = std::make_unique<TObjFont>();
    font->Name = "Times New Roman";
    font->SetSize(10);
    font->StyleBits = TObjFont::fsBold;
    font->Color = 0x000080;
    return font;
}

} // namespace

std::vector<SampleSection> SampleSections() {
    std::vector<SampleSection> sections;
    // "Tal" is written first but listed last, because its replacement ends up behind "Tekster" and
    // "Skrift". It is also the one section saved with a header.
    sections.push_back({"Tekster", Texts(), false});
    sections.push_back({"Skrift", Font(), false});
    sections.push_back({"Tal", Numbers(), true});
    return sections;
}

void WriteStreamSample(const std::string& fileName) {
    FixedClock clock(kSampleWriteTime);
    {
        // The inner block destroys this stream before the second one works on the same file.
        TStrmDskObj s;
        s.WriteClock = &clock;
        s.BufferSize = 4096;
        s.OpenWriteStrm(fileName);
        s.WriteHeaderStr("Kursvang prøvefil");
        s.AddBookMark(0, "Tal");
        TObjInteger(0).Save(s); // replaced below
        s.AddBookMark(0, "Tekster");
        Texts()->Save(s);
        s.AddBookMark(0, "Skrift");
        Font()->Save(s);
        s.CloseStrm();
    }
    TStrmDskObj s;
    s.WriteClock = &clock;
    TStrmBookMarkHeader header;
    header.Version = 716;
    header.SetWrProgId("Kursvang");
    header.SetDescStr("Tal");
    header.SetVersionStr("2016");
    header.WrProgVersion = 1201;
    s.UpdateBookMarkExt(fileName, "Tal", &header, *Numbers());
}

} // namespace kursvang::fixtures
