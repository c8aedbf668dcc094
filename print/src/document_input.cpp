// The document's state, settings and text input.
#include "kursvang/print/document.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/transform.h"
#include "text_chars.h"

#include <iterator>

namespace kursvang::print {

namespace {
// The first base line lies one 12-point line below the top of an area.
constexpr double kFirstBaseLine = 0.42333333;
// The "#" of an inline code is looked for within this many characters.
constexpr std::size_t kCodeScanChars = 255;
} // namespace

// Passing true also gives the print range, page span, collate flag and copy count their starting
// values, which Init(false) would leave as they are.
TDocuObj::TDocuObj() {
    Init(true);
}

// Init sets HasContent and DestroyProc clears it, so a document already torn down is not torn down
// twice. Exceptions are swallowed because one that leaves a destructor ends the program.
TDocuObj::~TDocuObj() {
    if (HasContent) {
        try {
            DestroyProc();
        } catch (...) {
        }
    }
}

void TDocuObj::IsStringANumber(const std::string& s, bool& isNumber) {
    isNumber = IsNumberText(s);
}

// Puts the object in the state of a new document with one empty page. The transform is null
// afterwards, so TextWidth and the paper sizes give 0 and line metrics stay unmeasured until
// BeginDocument supplies one.
void TDocuObj::Init(bool resetPrintOptions) {
    Settings = InitSettings();
    Pages.clear();
    Pages.push_back(std::make_unique<TDocuPageObj>());
    // These pointers are borrowed from the page just made. Pages holds each page through a
    // unique_ptr, so they survive growth of the vector but not the removal of their page.
    CurDocuPage = Pages.back().get();
    CurPage = CurDocuPage->Page.get();
    CurHeader = CurDocuPage->Header.get();
    CurFooter = CurDocuPage->Footer.get();
    CurLine = CurPage->Line(0);
    FormHeader.reset();
    NormHeader.reset();
    NormFooter.reset();
    FormFooter.reset();
    PageNo = LineNo = CodeNo = 0;
    Section = secNone;
    TableState = SavedTableState = 0;
    tableMode_ = false;
    LastLineTop = 0;
    PrintHeight = 0;
    LineMetrics = {};
    LineTop = LineDescent = CurY = 0;
    ExtLead = 0.8;
    CurrentCell = -1;
    trans_ = nullptr;
    widths_.Clear();
    metrics_.Clear();
    ForgetShadowFont();
    Tab = nullptr;
    Table = std::make_shared<TTableObj>();
    MeasureTable.reset();
    TblHead = std::make_unique<TTblHeadObj>();
    Blocks = std::make_unique<TBlockStruct>(nullptr);
    savedTable_.reset();
    savedTblHead_.reset();
    recording_ = false;
    Engine().docuRecording = false;
    ForceCodes = false;
    NoPageBreak = false;
    // Fresh tells BeginDocument that nothing has been written since Init, so that it can skip the
    // Reset.
    Fresh = true;
    HasContent = true;
    FirstPage = true;
    OTblHeadCount = 0;
    Building = 0;
    LineState = 0;
    ODoubleCellLines = ONrOfLineTo = 0;
    if (resetPrintOptions) {
        PrintRange = 0;
        FromPage = ToPage = 0;
        Collate = false;
        Copies = 1;
    }
}

// Releases the pages and templates. HasContent ends up false, which makes a later BeginDocument
// call Reset before it touches any of the pointers cleared here. A non-zero OTblHeadCount means
// that a table heading was begun and not ended.
void TDocuObj::DestroyProc() {
    if (OTblHeadCount != 0) {
        ShowPrtWarning("DestroyProc: OTblHeadCount=" + std::to_string(OTblHeadCount));
    }
    // The Cur pointers look into Pages, so they are cleared together with it.
    Pages.clear();
    CurLine = nullptr;
    CurPage = nullptr;
    CurDocuPage = nullptr;
    CurHeader = CurFooter = nullptr;
    TblHead.reset();
    FormHeader.reset();
    NormHeader.reset();
    NormFooter.reset();
    FormFooter.reset();
    Blocks.reset();
    HasContent = false;
}

// Counts from 0 and gives null for an index outside the pages, so callers can probe for a page
// that may not exist.
TDocuPageObj* TDocuObj::Page(int index) const {
    return index >= 0 && index < PageCount() ? Pages[static_cast<std::size_t>(index)].get() : nullptr;
}

// Prepares the object in a fixed order: margins, recording, transform and fonts, the header and
// footer templates, then the first page. The templates need the transform for measuring, and the
// page needs the templates' heights.
void TDocuObj::BeginDocument(TTransObj* trans) {
    Engine().prevRowBottom = 0;
    Engine().lastBottomLine = BottomLine{};
    if (!Fresh || !HasContent) {
        Reset();
    }
    Fresh = false;
    if (TProgPrint* p = Engine().activePrint) {
        // ForceCodes carries the margin setters past their test for an unchanged value. The
        // caller's own value comes back afterwards.
        bool saved = ForceCodes;
        ForceCodes = true;
        SetTopMargin(p->ComponentTopMargin());
        SetBotMargin(p->ComponentBotMargin());
        SetLeftMargin(p->ComponentLeftMargin());
        SetRightMargin(p->ComponentRightMargin());
        ForceCodes = saved;
    }
    ODoubleCellLines = ONrOfLineTo = 0;
    // Recording has to be on before the templates are built, because the setters leave codes on a
    // line only while it is.
    SetRecording(true);
    // A new transform may measure on another printer (or a new one at the old address).
    widths_.Clear();
    metrics_.Clear();
    ForgetShadowFont();
    trans_ = trans;
    if (trans_ && !trans_->IsPrinting()) {
        trans_->ApplyMapping();
    }
    Blocks->SetTrans(trans_);
    // PrintHeight is the full paper height while the templates are built. The margins come off
    // further down.
    PrintHeight = PaperHeight();
    SetCanvasFont();
    LineMetrics = {};
    Table->SetTrans(trans_);
    CurHeader->Table->SetTrans(trans_);
    CurFooter->Table->SetTrans(trans_);
    FirstPage = true;
    BuildAreaTemplates();
    // Taking the margins off here lets margins set by the header and footer code count. With paper
    // of 29.7 and margins of 2 and 1.5, 26.2 remains, the figure that the page break tests compare
    // with.
    PrintHeight = PrintHeight - Settings.TopMargin - Settings.BotMargin;
    // The first page.
    Section = secHeader;
    // The first page gets its header now. Its footer gets only a height, which NewLine adds to the
    // used height; the footer's lines are filled in when the page ends.
    TakeArea(0);
    CurFooter->Page->Height_Page = FormFooter->Page->Height_Page;
    CurPage = CurDocuPage->Page.get();
    CurPage->Height_Page = PrintHeight - FormHeader->Page->Height_Page - NormFooter->Page->Height_Page;
    Section = secBody;
    PageNo = LineNo = CodeNo = 0;
    LineTop = LineDescent = CurY = 0;
    CurLine = CurPage->Line(0);
    // The first base line scales with the line spacing: a LineSpace of 1.5 puts it at 1.5 *
    // 0.42333333, about 0.635.
    CurLine->PosFromTop = Settings.LineSpace * kFirstBaseLine;
    CurLine->LineSpace = Settings.LineSpace;
    // The value 5 marks the start of the body. The first NewLine then stores the settings in the
    // first page and sets Building back to 0.
    Building = 5;
}

// Builds one template by pointing CurPage, CurLine and Table at a new area and calling GetHeader
// or GetFooter, so that the usual writing methods fill it. Only Table is put back at the end; the
// caller must set CurPage, CurLine and Section again, as BeginDocument does. Settings stay as the
// area left them.
std::unique_ptr<TSingDocuObj> TDocuObj::BuildArea(bool header, bool form, std::uint8_t building) {
    std::unique_ptr<TSingDocuObj> area;
    if (header) {
        area = std::make_unique<THeaderObj>();
    } else {
        area = std::make_unique<TFooterObj>();
    }
    area->Table->SetTrans(trans_);
    Section = header ? secHeader : secFooter;
    PageNo = LineNo = CodeNo = 0;
    LineTop = LineDescent = CurY = 0;
    // This extra owner keeps the document's table alive while Table refers to the area's copy.
    std::shared_ptr<TTableObj> aside = Table;
    Table = std::shared_ptr<TTableObj>(area->Table->CloneTable());
    Table->SetTrans(trans_);
    CurPage = area->Page.get();
    CurLine = CurPage->Line(0);
    CurLine->PosFromTop = Settings.LineSpace * kFirstBaseLine;
    CurLine->LineSpace = Settings.LineSpace;
    Building = building;
    buildingArea_ = area.get();
    if (header) {
        GetHeader(form);
    } else {
        GetFooter(form);
    }
    // NewLine stores the settings in the area and clears Building at the first line end. If it is
    // still set, the area was written without a line end, and the settings are taken here instead.
    if (Building != 0) {
        area->Settings = Settings;
        Building = 0;
    }
    buildingArea_ = nullptr;
    // A header's height is the sum of its closed lines. A last line without text, such as the one
    // NewLine opens, is left out: lines of 0.7 and 0.7 and an empty third give 1.4. A footer is
    // measured from its font codes by MeasureArea.
    if (header) {
        double h = 0;
        for (int i = 0; i < CurPage->LineCount(); ++i) {
            TLineObj* l = CurPage->Line(i);
            if (i == CurPage->LineCount() - 1 && TDivCalcObj::LineHasNoText(*l)) {
                break;
            }
            h += l->Height_Line;
        }
        area->Page->Height_Page = h;
    } else {
        area->Page->Height_Page = MeasureArea(*area->Page);
    }
    Table = aside;
    return area;
}

// The numbers passed end up in Building, where any value but 0 and 5 sends the settings stored by
// NewLine to the area under construction.
void TDocuObj::BuildAreaTemplates() {
    FormHeader = BuildArea(true, true, 1);
    NormHeader = BuildArea(true, false, 2);
    FormFooter = BuildArea(false, true, 3);
    NormFooter = BuildArea(false, false, 4);
    Building = 5;
}

// Gives the current page its own copy of a template: 0 is the first header, 1 the later header, 2
// the normal footer, and anything else the form footer. USERCODE1 codes are resolved in the copy,
// so the template can serve the next page with its keys intact. USERCODE2 codes wait for
// FinishPageCodes, when the page total is known.
void TDocuObj::TakeArea(int kind) {
    const TSingDocuObj* tmpl = kind == 0   ? FormHeader.get()
                               : kind == 1 ? NormHeader.get()
                               : kind == 2 ? NormFooter.get()
                                           : FormFooter.get();
    if (!tmpl || !CurDocuPage) {
        return;
    }
    auto area = tmpl->CloneArea();
    area->Table->SetTrans(trans_);
    area->Page->Height_Page = tmpl->Page->Height_Page;
    for (auto& line : area->Page->Lines) {
        for (auto& code : line->Codes) {
            const auto* t = CodeAs<TCodeTxtObj>(code.get());
            if (t && t->TxtKind == USERCODE1) {
                // The key is copied first, because assigning to the code destroys the object it is
                // read from.
                std::string s = t->Text;
                GetUserCode1(static_cast<std::uint8_t>(kind), s);
                code = std::make_unique<TCodeStrObj>(0, s);
            }
        }
    }
    if (kind <= 1) {
        CurDocuPage->Header = std::move(area);
        CurHeader = CurDocuPage->Header.get();
    } else {
        CurDocuPage->Footer = std::move(area);
        CurFooter = CurDocuPage->Footer.get();
    }
}

// Leaves CurLine on an existing line even when the page was empty.
void TDocuObj::TakeLastLine() {
    if (CurPage->LineCount() == 0) {
        CurPage->AddNewLine();
    }
    CurLine = CurPage->LastLine();
}

void TDocuObj::AddText(std::string text) {
    AddCode(std::make_unique<TCodeStrObj>(0, std::move(text)));
}

namespace {
// Packs the style flags into one bit set, which SetFontFace takes apart again.
int StyleOf(const TSettingsRec& s) {
    return (s.FontBold ? fsBold : 0) | (s.FontItalic ? fsItalic : 0) | (s.FontUnderline ? fsUnderline : 0) |
           (s.FontStrikeOut ? fsStrikeOut : 0);
}

/// Whether a font made earlier still has the settings' name, style and colour.
bool HasSettingsFace(const FontSpec& font, const TSettingsRec& s) {
    // Size is not compared here: the callers test it themselves, one in points and the other as a
    // device height.
    return font.Style == StyleOf(s) && font.Color == s.FontColor && font.Name == s.FontName;
}
} // namespace

// The height is the caller's business. SelectShadowFont passes 0 and sets the size in points
// afterwards, while SetCanvasFont passes a height already converted by the transform.
FontSpec TDocuObj::FontAt(int height) const {
    FontSpec f;
    f.Name = Settings.FontName;
    f.Height = height;
    f.Style = StyleOf(Settings);
    f.Color = Settings.FontColor;
    return f;
}

bool TDocuObj::ShadowFontCurrent() const {
    return shadowFontValid_ && shadowFontSize_ == Settings.FontSize && HasSettingsFace(shadowFont_, Settings);
}

// Needs a transform. If the settings changed, the font is made anew; if only the shadow DC holds
// something else by now, the remembered font is selected again. Either way the DC is ready for
// measuring on return.
const FontSpec& TDocuObj::SelectShadowFont() {
    TShadowDC& shadow = trans_->ShadowDC();
    if (!ShadowFontCurrent()) {
        shadow.SetFont(FontAt(0));
        shadow.SetFontPoints(Settings.FontSize);
        // The font is read back from the DC, because SetFontPoints settled its height after
        // FontAt(0). That complete font is the key for the width and metrics caches.
        shadowFont_ = shadow.Font();
        shadowFontSize_ = Settings.FontSize;
        shadowFontValid_ = true;
        // The remembered metrics belong to the previous font.
        shadowMetricsValid_ = false;
    } else if (!(shadow.Font() == shadowFont_)) {
        shadow.SetFont(shadowFont_);
    }
    return shadowFont_;
}

// Two levels spare the device: shadowMetrics_ serves the font in force, and metrics_ is asked by
// font when that has changed.
TextMetrics TDocuObj::ShadowFontMetrics() {
    const FontSpec& font = SelectShadowFont();
    if (!shadowMetricsValid_) {
        TShadowDC& shadow = trans_->ShadowDC();
        shadowMetrics_ = metrics_.Get(font, {}, [&] { return shadow.GetTextMetrics(); });
        shadowMetricsValid_ = true;
    }
    return shadowMetrics_;
}

// While the remembered metrics fit the settings, the shadow DC is not touched, so it may hold
// another font on return. Code that measures text must go through SelectShadowFont instead.
const TextMetrics& TDocuObj::LineFontMetrics() {
    if (!shadowMetricsValid_ || !ShadowFontCurrent()) {
        ShadowFontMetrics();
    }
    return shadowMetrics_;
}

// Clearing the flags is enough, since the next SelectShadowFont or ShadowFontMetrics then fetches
// the values anew.
void TDocuObj::ForgetShadowFont() {
    shadowFontValid_ = false;
    shadowMetricsValid_ = false;
}

// Does nothing without a transform. The height is worked out on each call, because the same point
// size can give another height under another transform.
void TDocuObj::SetCanvasFont() {
    if (!trans_) {
        return;
    }
    const int height = trans_->PointsToHeight(Settings.FontSize);
    if (!canvasFontValid_ || canvasFont_.Height != height || !HasSettingsFace(canvasFont_, Settings)) {
        canvasFont_ = FontAt(height);
        canvasFontValid_ = true;
    }
    trans_->GetCanvas().SetFont(canvasFont_);
}

// The new spacing applies to lines opened from now on, which take it from Settings. The current
// line takes it too if the code is the first on that line.
void TDocuObj::SetLineSpace(double v) {
    if (v == Settings.LineSpace && !ForceCodes) {
        return;
    }
    if (recording_) {
        int idx = AddCode(std::make_unique<TCodeDoubleObj>(LINESPACE, v));
        // Nothing stands before the code, so the base line is rescaled: from 0.4 at a spacing of
        // 1, a spacing of 1.5 moves it to 0.6. A spacing of 0 would divide by zero and leaves the
        // position alone.
        if (idx == 0 && v != CurLine->LineSpace) {
            if (CurLine->LineSpace > 0) {
                CurLine->PosFromTop = CurLine->PosFromTop * v / CurLine->LineSpace;
            }
            CurLine->LineSpace = v;
            CurLine->HasLineSpaceCode = true;
        }
    }
    Settings.LineSpace = v;
}

// An unchanged margin leaves no code unless ForceCodes is set. The setting itself changes whether
// or not recording is on.
#define KURSVANG_MARGIN_SETTER(Name, Field, Kind)                                                            \
    void TDocuObj::Name(double v) {                                                                          \
        if (v == Settings.Field && !ForceCodes) {                                                            \
            return;                                                                                          \
        }                                                                                                    \
        if (recording_) {                                                                                    \
            AddCode(std::make_unique<TCodeDoubleObj>(Kind, v));                                              \
        }                                                                                                    \
        Settings.Field = v;                                                                                  \
    }
KURSVANG_MARGIN_SETTER(SetLeftMargin, LeftMargin, LMARGIN)
KURSVANG_MARGIN_SETTER(SetRightMargin, RightMargin, RMARGIN)
KURSVANG_MARGIN_SETTER(SetTopMargin, TopMargin, TMARGIN)
KURSVANG_MARGIN_SETTER(SetBotMargin, BotMargin, BMARGIN)
#undef KURSVANG_MARGIN_SETTER

void TDocuObj::SetFontName(const std::string& v) {
    // Unlike a margin, a font name is recorded even when it equals the current one.
    if (recording_) {
        AddCode(std::make_unique<TCodeTxtObj>(FONTNAME, v));
    }
    Settings.FontName = v;
    if (trans_) {
        SetCanvasFont();
        UpdateLineMetrics();
    }
}

void TDocuObj::SetFontSize(int v) {
    if (recording_) {
        AddCode(std::make_unique<TCodeIntegerObj>(FONTSIZE, v));
    }
    Settings.FontSize = v;
    if (trans_) {
        SetCanvasFont();
        UpdateLineMetrics();
    }
}

// The switch is recorded even if the style already has that value. With a transform, the canvas
// follows at once and the line's metrics take in the changed font.
#define KURSVANG_STYLE_SETTER(Name, Field, Kind)                                                             \
    void TDocuObj::Name(bool v) {                                                                            \
        if (recording_) {                                                                                    \
            AddCode(std::make_unique<TCodeBooleanObj>(Kind, v));                                             \
        }                                                                                                    \
        Settings.Field = v;                                                                                  \
        if (trans_) {                                                                                        \
            SetCanvasFont();                                                                                 \
            UpdateLineMetrics();                                                                             \
        }                                                                                                    \
    }
KURSVANG_STYLE_SETTER(SetFontBold, FontBold, BOLD)
KURSVANG_STYLE_SETTER(SetFontItalic, FontItalic, ITALIC)
KURSVANG_STYLE_SETTER(SetFontUnderline, FontUnderline, UNDERLINE)
KURSVANG_STYLE_SETTER(SetFontStrikeOut, FontStrikeOut, STRIKEOUT)
#undef KURSVANG_STYLE_SETTER

void TDocuObj::SetFontFace(const std::string& name, int size, int style) {
    const bool bold = (style & fsBold) != 0;
    const bool italic = (style & fsItalic) != 0;
    const bool underline = (style & fsUnderline) != 0;
    const bool strikeOut = (style & fsStrikeOut) != 0;
    // The codes go in before any setting changes and without a test for equal values, so the line
    // states the whole font.
    if (recording_) {
        AddCode(std::make_unique<TCodeTxtObj>(FONTNAME, name));
        AddCode(std::make_unique<TCodeIntegerObj>(FONTSIZE, size));
        AddCode(std::make_unique<TCodeBooleanObj>(BOLD, bold));
        AddCode(std::make_unique<TCodeBooleanObj>(ITALIC, italic));
        AddCode(std::make_unique<TCodeBooleanObj>(UNDERLINE, underline));
        AddCode(std::make_unique<TCodeBooleanObj>(STRIKEOUT, strikeOut));
    }
    Settings.FontName = name;
    // Nothing can be measured without a transform, so the values are just stored.
    if (!trans_) {
        Settings.FontSize = size;
        Settings.FontBold = bold;
        Settings.FontItalic = italic;
        Settings.FontUnderline = underline;
        Settings.FontStrikeOut = strikeOut;
        return;
    }
    // The line's metrics take the font after each setting, as one setter after the other merges them; merging
    // the same font twice in a row changes nothing, so only a setting that changes the font merges again.
    UpdateLineMetrics();
    auto step = [this](auto& field, auto value) {
        if (field != value) {
            field = value;
            UpdateLineMetrics();
        }
    };
    step(Settings.FontSize, size);
    step(Settings.FontBold, bold);
    step(Settings.FontItalic, italic);
    step(Settings.FontUnderline, underline);
    step(Settings.FontStrikeOut, strikeOut);
    // The canvas needs only the finished font, so it is set once after the steps.
    SetCanvasFont();
}

// The canvas font is left as it is. The next SetCanvasFont notices the other colour through
// HasSettingsFace and rebuilds it.
void TDocuObj::SetFontColor(TColor v) {
    if (recording_) {
        AddCode(std::make_unique<TCodeLongIntObj>(FONTCOLOR, static_cast<std::int32_t>(v)));
    }
    Settings.FontColor = v;
}

void TDocuObj::SetPrintOrient(TPrinterOrientation v) {
    if (v == Settings.Orient && !ForceCodes) {
        return;
    }
    if (recording_) {
        AddCode(std::make_unique<TCodeBooleanObj>(PORTRAIT, v == TPrinterOrientation::poPortrait));
    }
    // The transform's printer comes first, then the one given to the document, then the shared
    // one. Its orientation is left alone during a print job, though the setting still changes.
    TQwPrinter& printer = trans_ ? trans_->Printer() : printer_ ? *printer_ : QwPrinter();
    if (!printer.Printing()) {
        printer.SetOrientation(v);
    }
    Settings.Orient = v;
}

// Goes through the setters so that the settings become codes on the current line. ApplySettings is
// the counterpart that leaves no codes.
void TDocuObj::SetAllSettings(const TSettingsRec& s) {
    SetLineSpace(s.LineSpace);
    SetLeftMargin(s.LeftMargin);
    SetRightMargin(s.RightMargin);
    SetTopMargin(s.TopMargin);
    SetBotMargin(s.BotMargin);
    // The indents have no setter here and are assigned without a code.
    Settings.LeftIndent = s.LeftIndent;
    Settings.RightIndent = s.RightIndent;
    SetFontFace(s.FontName, s.FontSize, StyleOf(s));
    SetFontColor(s.FontColor);
    TQwPrinter& printer = trans_ ? trans_->Printer() : printer_ ? *printer_ : QwPrinter();
    if (!printer.Printing()) {
        SetPrintOrient(s.Orient);
    }
}

void TDocuObj::ApplySettings(const TSettingsRec& s) {
    Settings = s;
    SetCanvasFont();
}

// Takes a snapshot for a detour such as a table heading. CurLine and CurPage are stored as plain
// pointers, so both must still exist when SetStatus puts them back. Table, TblHead and LineMetrics
// are not part of it.
TStatusRec TDocuObj::GetStatus() const {
    TStatusRec s;
    s.Settings = Settings;
    s.PageNo = PageNo;
    s.LineNo = LineNo;
    s.CodeNo = CodeNo;
    s.Section = Section;
    s.LastLineTop = LastLineTop;
    s.CurrentCell = CurrentCell;
    s.ExtLead = ExtLead;
    s.CurLine = CurLine;
    s.CurPage = CurPage;
    s.LineTop = LineTop;
    s.LineDescent = LineDescent;
    s.CurY = CurY;
    return s;
}

// Restores the snapshot without recording codes. The canvas font is set last because it is derived
// from the restored settings.
void TDocuObj::SetStatus(const TStatusRec& s) {
    Settings = s.Settings;
    PageNo = s.PageNo;
    LineNo = s.LineNo;
    CodeNo = s.CodeNo;
    Section = s.Section;
    LastLineTop = s.LastLineTop;
    CurrentCell = s.CurrentCell;
    ExtLead = s.ExtLead;
    CurLine = s.CurLine;
    CurPage = s.CurPage;
    LineTop = s.LineTop;
    LineDescent = s.LineDescent;
    CurY = s.CurY;
    SetCanvasFont();
}

void TDocuObj::SetRecording(bool on) {
    recording_ = on;
    Engine().docuRecording = on;
}

// The cache holds widths in printer units, and the conversion to a length happens after the
// lookup. Empty text and a missing transform give 0.
double TDocuObj::TextWidth(std::string_view text) {
    if (!trans_ || text.empty()) {
        return 0;
    }
    const FontSpec& font = SelectShadowFont();
    TShadowDC& shadow = trans_->ShadowDC();
    return trans_->PrnDevToLenX(widths_.Get(font, text, [&] { return shadow.TextWidth(text); }));
}

double TDocuObj::PaperWidth() const {
    return trans_ ? trans_->GetPrinterPage().WidthCm : 0;
}

double TDocuObj::PaperHeight() const {
    return trans_ ? trans_->GetPrinterPage().HeightCm : 0;
}

// Splits text at its inline codes, a "#" and one more character. "a#Bb" gives the text "a", bold
// on, then the text "b". After a code at the very end an empty text is still added, so a call
// leaves at least one text code.
void TDocuObj::Write(const std::string& text) {
    std::string_view rest = text;
    while (true) {
        // A text of no more bytes than that has no more characters either (most cell texts).
        std::size_t limit =
            rest.size() <= kCodeScanChars ? rest.size() : FirstChars(rest, kCodeScanChars).size();
        // A "#" beyond the scanned stretch is not found, and the whole remainder then becomes
        // plain text. The stretch starts anew after each code. A "#" as the last character is
        // printed as it stands.
        std::size_t p = rest.substr(0, limit).find('#');
        if (p == std::string_view::npos || p + 1 >= rest.size()) {
            AddText(std::string(rest));
            break;
        }
        AddText(std::string(rest.substr(0, p)));
        // The character after "#" may take several bytes. Its full length is skipped, so that an
        // unknown code is written back whole by the default case and not cut inside a character.
        std::size_t codeLen = CharLen(rest, p + 1);
        char c = rest[p + 1];
        std::string_view whole = rest.substr(p, 1 + codeLen);
        rest = rest.substr(p + 1 + codeLen);
        switch (c) {
        case '#':
            AddText("#");
            break;
        case 'B':
            SetFontBold(true);
            break;
        case 'b':
            SetFontBold(false);
            break;
        case 'I':
            SetFontItalic(true);
            break;
        case 'i':
            SetFontItalic(false);
            break;
        case 'U':
            SetFontUnderline(true);
            break;
        case 'u':
            SetFontUnderline(false);
            break;
        case 'O':
            SetFontStrikeOut(true);
            break;
        case 'o':
            SetFontStrikeOut(false);
            break;
        case 'T':
            WriteTab();
            break;
        // These two codes are dropped without a trace: "a#(b" gives the texts "a" and "b".
        case '(':
        case '[':
            break;
        default:
            AddText(std::string(whole));
            break;
        }
    }
    // From here on UpdateLineMetrics keeps the larger values on this line, where after NewLine it
    // replaces them.
    LineState = 2;
}

void TDocuObj::WriteTab() {
    AddCode(std::make_unique<TCodeSingObj>(TAB));
}

// Keeps the caller's pointer, so the object must outlive its use as Tab, while the line gets its
// own clone. Null just clears Tab.
void TDocuObj::SetTabulator(TCodeTabObj* tab) {
    Tab = tab;
    if (tab) {
        AddCode(tab->Clone());
        CurLine->HasTabCode = true;
    }
}

// The document shares the table with the caller, and the line records a clone of it. A null table
// is ignored and the current one stays.
void TDocuObj::SetTableObj(const std::shared_ptr<TTableObj>& table) {
    if (!table) {
        return;
    }
    Table = table;
    Table->SetTrans(trans_);
    AddCode(table->Clone());
    CurLine->HasTableCode = true;
}

// The first kind is resolved by TakeArea when a page gets its header or footer, the second by
// FinishLineCodes at the end of the document.
void TDocuObj::WriteUserCode(bool areaCode, const std::string& key) {
    AddCode(std::make_unique<TCodeTxtObj>(areaCode ? USERCODE1 : USERCODE2, key));
}

// The first kind is resolved when BreakPage repeats the heading on a new page, the second by
// FinishLineCodes.
void TDocuObj::WriteTableCode(bool headCode, const std::string& key) {
    AddCode(std::make_unique<TCodeTxtObj>(headCode ? TBLUSERCODE1 : TBLUSERCODE2, key));
}

// The column is remembered so that EndCell can name it in the closing code. The no-wrap code
// follows at once, ahead of the cell's text.
void TDocuObj::BeginCell(int column) {
    CurrentCell = column;
    AddCode(std::make_unique<TCodeIntegerObj>(BEGINCELL, column));
    if (TCellObj* cell = Table->CellAt(column); cell && !cell->Rec.CellWrapOn) {
        AddCode(std::make_unique<TCodeSingObj>(CELLNOWRAP));
    }
}

void TDocuObj::EndCell() {
    AddCode(std::make_unique<TCodeIntegerObj>(ENDCELL, CurrentCell));
    CurrentCell = -1;
}

// TableState becomes 3 for on and 0 for off. tableMode_, which line ends and page breaks ask for,
// changes only while recording.
void TDocuObj::SetTableMode(bool on) {
    if (on == tableMode_ && !ForceCodes) {
        return;
    }
    if (recording_) {
        AddCode(std::make_unique<TCodeBooleanObj>(TABLEON, on));
        CurLine->IsTableOn = on;
        TableState = on ? 3 : 0;
        tableMode_ = on;
    } else {
        TableState = on ? 3 : 0;
    }
}

// Redirects writing to a new heading page until EndTableHeadDef. TableState 1 marks this, and
// NewLine then adds rows without testing for a page break. In a state other than 0 or 3 only the
// counter changes.
void TDocuObj::BeginTableHeadDef() {
    if (OTblHeadCount != 0) {
        ShowPrtWarning("BeginTableHeadDef: OTblHeadCount=" + std::to_string(OTblHeadCount));
    }
    OTblHeadCount = 1;
    if (TableState != 0 && TableState != 3) {
        return;
    }
    savedTable_ = Table;
    Table = std::make_shared<TTableObj>();
    Table->SetTrans(trans_);
    SavedTableState = TableState;
    TableState = 1;
    savedTblHead_ = std::move(TblHead);
    TblHead = std::make_unique<TTblHeadObj>();
    // The snapshot must come before CurPage and CurLine move to the heading. Table is kept in
    // savedTable_ because the snapshot does not hold it.
    Status = GetStatus();
    PageNo = LineNo = CodeNo = 0;
    LastLineTop = 0;
    CurPage = TblHead->Page.get();
    CurLine = CurPage->Line(0);
    LineTop = LineDescent = CurY = 0;
}

void TDocuObj::EndTableHeadDef() {
    if (OTblHeadCount != 1) {
        ShowPrtWarning("EndTableHeadDef: OTblHeadCount=" + std::to_string(OTblHeadCount));
    }
    OTblHeadCount = 0;
    if (TableState != 1) {
        return;
    }
    TBlockObj& block = Blocks->Current();
    block.TableHead = TblHead->CloneHead();
    TPageObj& hp = *TblHead->Page;
    // The first heading line gets its starting font as codes, so the heading keeps its look on
    // whatever page it is repeated.
    if (hp.LineCount() > 0) {
        InsertLeadFontCodes(*hp.Line(0));
    }
    // A last line with codes is still open and gets its height here. An empty one, left by the
    // last NewLine, is removed so that it adds nothing to the heading.
    TLineObj* last = hp.LastLine();
    if (last && last->CodeCount() > 0) {
        CurLine = last;
        MeasureTable = Table;
        RowMetricsResult rm = Table->RowMetrics(LineMetrics.Ascent, LineMetrics.Descent);
        CloseLine(rm.Height, rm.BaseLine);
    } else if (last) {
        hp.DeleteLineBeyondEnd(hp.LineCount() - 1);
    }
    double h = 0;
    for (auto& l : hp.Lines) {
        h += l->Height_Line;
        // The marker lets PageHoldsPrintableText tell a heading row from the page's real content.
        l->InsertCode(0, std::make_unique<TCodeSingObj>(TBLHEAD), true);
    }
    hp.Height_Page = h;
    // SetStatus restores the settings silently, then SetAllSettings writes the font as codes on
    // the resumed line. Margins and line space already equal leave no code unless ForceCodes is
    // set.
    TSettingsRec saved = Status.Settings;
    SetStatus(Status);
    SetAllSettings(saved);
    savedTblHead_.reset();
    AddCode(TblHead->CloneHead());
    TableState = SavedTableState;
    Table = savedTable_;
    savedTable_.reset();
    MeasureTable = Table;
}

// Puts the font that held at the start of the line in front of its codes, in their order, so the
// line no longer depends on what stands before it. A line without lead settings stays unchanged.
void TDocuObj::InsertLeadFontCodes(TLineObj& line) {
    int idx = line.LeadSettingsIndex();
    if (idx < 0) {
        return;
    }
    const auto* lead = static_cast<const TSettingsLeadObj*>(line.SpecObj(idx));
    // The codes themselves go in, numbered as the clones of them that used to go in.
    CodeList codes = lead->AllCodes(true);
    for (const CodePtr& c : codes) {
        c->TakeIdentitiesOfClone();
    }
    line.Codes.insert(line.Codes.begin(), std::make_move_iterator(codes.begin()),
                      std::make_move_iterator(codes.end()));
}

} // namespace kursvang::print
