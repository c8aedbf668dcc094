/*
 * Keeps the definitions of page headers and footers: a grid of nine cells and three line flags for
 * page one, the same for the remaining pages, and a margin flag. Execute loads the file into the
 * object, lets a dialog callback edit it and saves it if the callback accepts. The binary format
 * has no field tags, so Serialize and Deserialize, with the cell helpers below them, must go
 * through the fields in the same order. Strings are UTF-8 in memory and Windows-1252 on disk.
 */
#include "kursvang/print/header_footer.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace kursvang::print {

namespace {
constexpr std::size_t kCellSize = 813;
constexpr std::size_t kShortStringSize = 256;

// The static inside the function is created on first use, so a runner can be registered even while
// other static objects are being initialised. It starts out empty.
TPrintDlg::DialogRunner& Runner() {
    static TPrintDlg::DialogRunner runner;
    return runner;
}

// ---- Writing ---------------------------------------------------------------

void PutI32(std::string& out, std::int32_t v) {
    // Shifting an unsigned copy fixes the byte order as lowest byte first on any machine: 300 is
    // written as 2C 01 00 00.
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}
void PutU8(std::string& out, std::uint8_t v) {
    out += static_cast<char>(v);
}
void PutDouble(std::string& out, double v) {
    std::uint64_t u;
    // Copies the bit pattern rather than converting the value, so the double comes back exactly in
    // FieldReader::Double.
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) {
        out += static_cast<char>((u >> (8 * i)) & 0xFF);
    }
}
/// A length byte, at most 255 Windows-1252 characters, zeros to 256 bytes.
void PutShortString(std::string& out, const std::string& utf8) {
    std::string bytes = Utf8ToCp1252(utf8);
    // The cut comes after the conversion, when each character is one byte, so it cannot split a
    // character. 255 is also the most the length byte can express.
    if (bytes.size() > 255) {
        bytes.resize(255);
    }
    PutU8(out, static_cast<std::uint8_t>(bytes.size()));
    out += bytes;
    // Pads to a fixed width: "Side" takes 1 length byte, 4 characters and 251 zeros, 256 in all.
    out.append(kShortStringSize - 1 - bytes.size(), '\0');
}

// Every cell takes 813 bytes: three strings of 256, 25 bytes of numbers and flags, and four frame
// sides of 5 bytes. ReadCell depends on this order and these widths.
void PutCell(std::string& out, const TPrtCell& c) {
    // Only the font name is trimmed; leading and trailing spaces in Text and Desc are kept.
    PutShortString(out, TrimBoth(c.Font.Name));
    PutI32(out, c.Font.Size);
    PutU8(out, static_cast<std::uint8_t>(c.Font.Style & 0x0F));
    PutDouble(out, c.Width);
    PutU8(out, c.Wrap);
    PutU8(out, c.Clip);
    PutU8(out, c.AutoWidth);
    PutI32(out, static_cast<std::int32_t>(c.Shades));
    PutI32(out, c.ShadesPct);
    PutU8(out, c.Adjustment);
    PutShortString(out, c.Text);
    PutShortString(out, c.Desc);
    for (const FrameLine& f : c.FrameArr) {
        PutU8(out, f.On);
        PutI32(out, f.Width);
    }
}

// ---- Reading ---------------------------------------------------------------

/// Reads fields from the bytes until they run out; from then on every read
/// fails and the field keeps its value.
class FieldReader {
public:
    // Only a reference to the bytes is kept, so they must outlive the reader.
    explicit FieldReader(const std::string& bytes)
        : bytes_(bytes) {}
    bool Ended() const { return ended_; }
    // All reads go through here. pos_ never passes the size, so the subtraction cannot wrap. A
    // request that is too long consumes nothing but ends the data: with 3 bytes left, a 4-byte
    // read fails, and so does a 1-byte read after it.
    bool Raw(std::size_t n, std::string& out) {
        if (ended_ || bytes_.size() - pos_ < n) {
            ended_ = true;
            return false;
        }
        out.assign(bytes_, pos_, n);
        pos_ += n;
        return true;
    }
    void I32(std::int32_t& v) {
        std::string b;
        if (Raw(4, b)) {
            std::uint32_t u = 0;
            // The highest byte is last in the file, so the loop runs backwards: 2C 01 00 00 builds
            // up 0x12C, which is 300.
            for (int i = 3; i >= 0; --i) {
                u = (u << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
            }
            v = static_cast<std::int32_t>(u);
        }
    }
    void U8(std::uint8_t& v) {
        std::string b;
        if (Raw(1, b)) {
            v = static_cast<unsigned char>(b[0]);
        }
    }
    void Bool(bool& v) {
        // Seeded with the current value, so a failed read leaves the flag as it was. Any byte
        // other than 0 counts as true.
        std::uint8_t b = v;
        U8(b);
        v = b != 0;
    }
    void Double(double& v) {
        std::string b;
        if (Raw(8, b)) {
            std::uint64_t u = 0;
            for (int i = 7; i >= 0; --i) {
                u = (u << 8) | static_cast<unsigned char>(b[static_cast<std::size_t>(i)]);
            }
            std::memcpy(&v, &u, 8);
        }
    }
    void ShortString(std::string& v) {
        std::string b;
        if (Raw(kShortStringSize, b)) {
            // The whole 256-byte field is consumed whatever the length says, and a length of at
            // most 255 always fits in the bytes after it.
            auto len = static_cast<unsigned char>(b[0]);
            v = Cp1252ToUtf8(std::string_view(b).substr(1, len));
        }
    }
    /// An int32 length and that many characters. A length the file cannot
    /// hold ends the data.
    void LongString(std::string& v) {
        std::int32_t len = -1;
        I32(len);
        if (ended_) {
            return;
        }
        if (len < 0) {
            ended_ = true;
            return;
        }
        std::string b;
        if (Raw(static_cast<std::size_t>(len), b)) {
            v = Cp1252ToUtf8(b);
        }
    }

private:
    const std::string& bytes_;
    std::size_t pos_ = 0;
    bool ended_ = false;
};

// The layout depends on the version: below 1.005 the font name has an int32 length, and Desc
// exists only from 1.015. A version of 1.01 therefore has the fixed-width name but no Desc, and
// the cell keeps the "Cellno." text from NewPrtCell.
void ReadCell(FieldReader& r, TPrtCell& c, double version) {
    if (version < 1.005) {
        r.LongString(c.Font.Name);
    } else {
        r.ShortString(c.Font.Name);
    }
    r.I32(c.Font.Size);
    // Goes through a byte that starts with the present style, so that a failed read changes
    // nothing within the four style bits.
    std::uint8_t style = static_cast<std::uint8_t>(c.Font.Style);
    r.U8(style);
    c.Font.Style = style & 0x0F;
    r.Double(c.Width);
    r.Bool(c.Wrap);
    r.Bool(c.Clip);
    r.Bool(c.AutoWidth);
    std::int32_t shades = static_cast<std::int32_t>(c.Shades);
    r.I32(shades);
    c.Shades = static_cast<TColor>(shades);
    r.I32(c.ShadesPct);
    // The percentage is forced into 0 to 100, but Shades stays as read and is not recomputed from
    // it.
    c.ShadesPct = std::clamp(c.ShadesPct, 0, 100);
    r.U8(c.Adjustment);
    r.ShortString(c.Text);
    if (version >= 1.015) {
        r.ShortString(c.Desc);
    }
    for (FrameLine& f : c.FrameArr) {
        r.Bool(f.On);
        r.I32(f.Width);
    }
}

// The list must already hold nine cells, which Load ensures by resetting both grids before
// Deserialize runs.
void ReadGrid(FieldReader& r, TPrtCellList& list, double version) {
    std::int32_t count = 0;
    r.I32(count);
    if (r.Ended()) {
        return;
    }
    // Nine cells follow whatever the count says; with a count of 0 they come
    // after the new cells, where nothing looks at them.
    std::size_t first = 0;
    if (count <= 0) {
        first = list.size();
        for (int k = 1; k <= 9; ++k) {
            list.push_back(NewPrtCell(k));
        }
    }
    // Stops at the end of the data. The cell being read keeps the fields it got, and the cells
    // after it keep their defaults.
    for (std::size_t k = 0; k < 9 && !r.Ended(); ++k) {
        ReadCell(r, list[first + k], version);
    }
}

// ---- Text dump ---------------------------------------------------------------

std::string TrueFalse(bool b) {
    return b ? "True" : "False";
}
std::string LocalNumber(double v) {
    char buf[64];
    // Fifteen significant digits hide binary rounding, so 0.1 prints as "0,1" once the point has
    // become a comma.
    std::snprintf(buf, sizeof buf, "%.15g", v);
    std::string s = buf;
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}
std::string ColorName(TColor c) {
    if (c == clWhite) {
        return "clWhite";
    }
    if (c == clBlack) {
        return "clBlack";
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "$%08X", c);
    return buf;
}
const char* AdjustmentText(std::uint8_t a) {
    switch (a) {
    case 0:
        return "Venstre justeret";
    case 1:
        return "Højre justeret";
    case 2:
        return "Centreret";
    // ReadCell takes the adjustment byte unchecked, so values above 2 can get here; they print as
    // blank.
    default:
        return "";
    }
}

void DumpGrid(std::ostream& o, const char* name, const TPrtCellList& list) {
    o << "\n*** Start " << name << " ***\n";
    for (const TPrtCell& c : list) {
        o << "\n    *** Start Cell ***\n";
        o << "        Desc              : " << c.Desc << "\n";
        o << "        Font              : " << c.Font.Name << ", " << c.Font.Size;
        if (c.Font.Style & 0x0F) {
            o << ", " << FontStyleNames(c.Font.Style);
        }
        o << "\n";
        o << "        Width             : " << LocalNumber(c.Width) << "\n";
        o << "        Wrap              : " << TrueFalse(c.Wrap) << "\n";
        o << "        Clip              : " << TrueFalse(c.Clip) << "\n";
        o << "        AutoWidth         : " << TrueFalse(c.AutoWidth) << "\n";
        o << "        Shades            : " << ColorName(c.Shades) << "\n";
        o << "        ShadesPct         : " << c.ShadesPct << "\n";
        o << "        Adjustment        : " << AdjustmentText(c.Adjustment) << "\n";
        o << "        Text              : " << c.Text << "\n";
        // The labels must follow the index order of FrameArr: left, right, top, bottom.
        const char* sides[] = {
            "FrameArr (left)   : ", "FrameArr (right)  : ", "FrameArr (top)    : ", "FrameArr (bottom) : "};
        for (int s = 0; s < 4; ++s) {
            o << "        " << sides[s] << TrueFalse(c.FrameArr[static_cast<std::size_t>(s)].On) << ", "
              << c.FrameArr[static_cast<std::size_t>(s)].Width << "\n";
        }
        o << "    *** End Cell ***\n";
    }
    o << "\n*** End " << name << " ***\n";
}

void DumpLines(std::ostream& o, const char* name, const LineFlagArray& flags) {
    o << "\n*** Start " << name << " ***\n\n";
    for (int i = 0; i < 3; ++i) {
        o << "    Line " << (i + 1) << " : " << TrueFalse(flags[static_cast<std::size_t>(i)]) << "\n";
    }
    o << "\n*** End " << name << " ***\n";
}
} // namespace

TColor GreyOfPercent(std::int32_t pct) {
    // Multiplies before dividing to keep precision in integers: 20 percent gives 80 * 255 / 100 =
    // 204, or 0xCC, and so 0xCCCCCC. 0 gives white and 100 gives black.
    auto g = static_cast<TColor>((100 - std::clamp(pct, 0, 100)) * 255 / 100);
    return g | (g << 8) | (g << 16);
}

// Changes percentage and colour together, so the two agree after the call. Assigning ShadesPct
// directly leaves the old colour.
void TPrtCell::SetShadesPct(std::int32_t pct) {
    ShadesPct = std::clamp(pct, 0, 100);
    Shades = GreyOfPercent(ShadesPct);
}

// Numbers count from 1 along rows of three, so the remainder test gives automatic width to the
// middle cells 2, 5 and 8.
TPrtCell NewPrtCell(int number) {
    TPrtCell c;
    c.AutoWidth = number % 3 == 2;
    c.Desc = "Cellno. " + std::to_string(number);
    return c;
}

TPrtCellList NewPrtCellList() {
    TPrtCellList list;
    for (int k = 1; k <= 9; ++k) {
        list.push_back(NewPrtCell(k));
    }
    return list;
}

TPrintCodeList DefaultPrintCodes() {
    TPrintCodeList list;
    for (const char* n :
         {"Cpr-numre",  "Cpr-nummer person 1", "Cpr-nummer person 2", "Dato",           "Firmaemail",
          "Firmafax",   "Firmanavn",           "Firmatelefon",        "Firmaadresse 1", "Firmaadresse 2",
          "Klokken",    "Kundenavne",          "Kundenavn 1",         "Kundenavn 2",    "Kundenummer",
          "Løbenummer", "Løbenummer tekst",    "Programnavn",         "Sektionsnavn",   "Side",
          "Sider ialt"}) {
        list.push_back({n, true});
    }
    return list;
}

// Holds the same 21 names as DefaultPrintCodes in another order, but the eight in the second loop
// get false instead of true. A new code has to be added to both functions to keep the sets equal.
TPrintCodeList ProgramPrintCodes() {
    TPrintCodeList list;
    for (const char* n :
         {"Cpr-nummer person 1", "Cpr-nummer person 2", "Cpr-numre", "Dato", "Klokken", "Kundenavn 1",
          "Kundenavn 2", "Kundenavne", "Kundenummer", "Løbenummer", "Programnavn", "Side", "Sider ialt"}) {
        list.push_back({n, true});
    }
    for (const char* n : {"Firmaemail", "Firmafax", "Firmanavn", "Firmatelefon", "Firmaadresse 1",
                          "Firmaadresse 2", "Løbenummer tekst", "Sektionsnavn"}) {
        list.push_back({n, false});
    }
    return list;
}

// Both grids have nine cells from the start, so indexes 0 to 8 are valid before anything has been
// loaded.
TPrintDlg::TPrintDlg()
    : PrintCodeList(DefaultPrintCodes())
    , PrtCellsPageOne(NewPrtCellList())
    , PrtCellsRemainPages(NewPrtCellList()) {}

TPrintHeaderDlg::TPrintHeaderDlg() {
    // A bare name is looked up in the current directory; callers that want another folder replace
    // FileName, as HarnessReport::AnswerCode does.
    FileName = "Header.dat";
    DialogCaption = "Definition af toptekster";
    Text_PageOne = "Forside - toptekster";
    Text_RemainingPage = "Rest. sider - toptekster";
    HelpContext = 4500;
    ShowHeaderInMargin = true;
}

TPrintFooterDlg::TPrintFooterDlg() {
    FileName = "Footer.dat";
    DialogCaption = "Definition af bundtekster";
    Text_PageOne = "Forside - bundtekster";
    Text_RemainingPage = "Rest. sider - bundtekster";
    HelpContext = 4550;
    ShowHeaderInMargin = false;
}

// One runner serves all header and footer objects. Until one is set, Execute loads the definition
// and returns false.
void TPrintDlg::SetDialogRunner(DialogRunner runner) {
    Runner() = std::move(runner);
}

bool TPrintDlg::Execute() {
    return ExecuteWith(Runner());
}

bool TPrintDlg::ExecuteWith(const std::function<bool(TPrintDlg&)>& dialog) {
    // A blank name is refused before loading, because Load treats an empty name like a missing
    // file and would carry on with defaults.
    if (TrimBoth(FileName).empty()) {
        throw Exception(std::string(ClassName()) + ".FileName skal være udfyldt");
    }
    Load();
    // When the dialog declines, the file is left alone, but whatever the dialog changed stays in
    // this object until the next Load.
    if (!dialog || !dialog(*this)) {
        return false;
    }
    Save();
    return true;
}

// Loads the file again on every call, so unsaved cell changes are lost and references to single
// cells from an earlier call become invalid. Page 0 is page one; any other number means the
// remaining pages.
TPrtCellList& TPrintDlg::CellList(int page) {
    Load();
    return page == 0 ? PrtCellsPageOne : PrtCellsRemainPages;
}

LineFlagArray& TPrintDlg::LineFlags(int page) {
    Load();
    return page == 0 ? IncludeLinePageOne : IncludeLineRemainPages;
}

// Only the grids are reset here. The line flags and Margin keep their present values when the file
// is missing or ends before them.
void TPrintDlg::Load() {
    PrtCellsPageOne = NewPrtCellList();
    PrtCellsRemainPages = NewPrtCellList();
    struct stat st {};
    // A file that does not exist is a normal case and leaves the default cells in place.
    if (FileName.empty() || ::stat(FileName.c_str(), &st) != 0) {
        return;
    }
    std::ifstream in(FileName, std::ios::binary);
    // Something that exists but is not a regular file, such as a directory, is reported as an
    // error instead of being taken for a missing file.
    if (!S_ISREG(st.st_mode) || !in) {
        throw EPrtFileError("Filen \"" + FileName + "\" kan ikke åbnes");
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        throw EPrtFileError("Filen \"" + FileName + "\" kan ikke læses");
    }
    Deserialize(bytes);
}

// Needs no length checks of its own: once the reader has run out, each later read leaves its field
// alone, so a short file fills the first fields and the others keep what they had.
void TPrintDlg::Deserialize(const std::string& bytes) {
    FieldReader r(bytes);
    double version = FileVersion;
    r.Double(version);
    ReadGrid(r, PrtCellsPageOne, version);
    ReadGrid(r, PrtCellsRemainPages, version);
    for (bool& b : IncludeLinePageOne) {
        r.Bool(b);
    }
    for (bool& b : IncludeLineRemainPages) {
        r.Bool(b);
    }
    r.Bool(Margin);
}

std::string TPrintDlg::Serialize() const {
    std::string out;
    // Reserving only saves reallocations. With nine cells in each grid the length comes to 8 + 2 *
    // (4 + 9 * 813) + 7 = 14657 bytes.
    out.reserve(FileSize);
    PutDouble(out, FileVersion);
    for (const TPrtCellList* list : {&PrtCellsPageOne, &PrtCellsRemainPages}) {
        PutI32(out, static_cast<std::int32_t>(list->size()));
        for (const TPrtCell& c : *list) {
            PutCell(out, c);
        }
    }
    for (bool b : IncludeLinePageOne) {
        PutU8(out, b);
    }
    for (bool b : IncludeLineRemainPages) {
        PutU8(out, b);
    }
    PutU8(out, Margin);
    return out;
}

void TPrintDlg::Save() const {
    // A failure here throws before the debug dump is attempted, so a dump is never written for
    // data that was not saved.
    if (!platform::writeFileAtomically(FileName, Serialize())) {
        throw EPrtFileError("Filen \"" + FileName + "\" kan ikke skrives: " + std::strerror(errno));
    }
    if (DebugOn) {
        std::string dump = TextDump();
        // The dump is a debug aid in the user's text format.
        std::string crlf;
        for (char c : dump) {
            if (c == '\n') {
                crlf += '\r';
            }
            crlf += c;
        }
        // The result is ignored on purpose of the order above: the definition is already saved,
        // and a dump that cannot be written does not make Save fail.
        platform::writeFileAtomically(FileName + ".txt", Utf8ToCp1252(crlf));
    }
}

std::string TPrintDlg::TextDump() const {
    std::ostringstream o;
    o << "Version : 1.02\n\n";
    DumpGrid(o, "PrtCellsPageOne", PrtCellsPageOne);
    o << "\n";
    DumpGrid(o, "PrtCellsRemainPages", PrtCellsRemainPages);
    o << "\n";
    DumpLines(o, "IncludeLinePageOne", IncludeLinePageOne);
    o << "\n";
    DumpLines(o, "IncludeLineRemainPages", IncludeLineRemainPages);
    o << "\n";
    o << "    Margin : " << TrueFalse(Margin) << "\n";
    return o.str();
}

// Names come out in table order whatever the bits' origin: bold with underline gives "Fed,
// Understreget". Bits outside the table are skipped, and a style with none of them gives an empty
// text, which is why DumpGrid tests the style before writing its comma.
std::string FontStyleNames(int style) {
    std::string out;
    const std::pair<int, const char*> names[] = {
        {fsBold, "Fed"}, {fsItalic, "Italic"}, {fsUnderline, "Understreget"}, {fsStrikeOut, "Gennemstreget"}};
    for (const auto& [bit, name] : names) {
        if (style & bit) {
            out += (out.empty() ? "" : ", ") + std::string(name);
        }
    }
    return out;
}

} // namespace kursvang::print
