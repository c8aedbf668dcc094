/*
 * Runs a program-driven document from recording to printed pages or preview. Print and
 * LayoutForPreview call BeginPrint, let OnCreatePrint write the content through the TProgPrint
 * methods, and close the layout with EndPrint; Print then outputs the pages inside a printer job.
 * While this goes on, TShellDocuObj passes the document's questions to the handlers of the
 * TProgPrint in Engine().eventPrint. A finished layout can be kept for the next Print, so calls
 * that write to the document drop it first. An error in a run goes through AbandonRun, which
 * resets printer, engine and document.
 */
#include "kursvang/print/prog_print.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/transform.h"

namespace kursvang::print {

namespace {
// Ties the busy cursor to a scope, so an exception in a run still removes it.
class BusyCursor {
public:
    BusyCursor() { CurrentUserInterface().SetBusyCursor(true); }
    ~BusyCursor() { CurrentUserInterface().SetBusyCursor(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Longer trace file names are cut to this many bytes.
constexpr std::size_t kDebugFileLength = 80;
} // namespace

// Looks up eventPrint at the time of the call, as the other events do, so the TProgPrint that last
// started a run answers. With no handler, nothing happens.
void TShellDocuObj::GetHeader(bool isFormHeader) {
    if (TProgPrint* p = Engine().eventPrint; p && p->OnGetHeader) {
        p->OnGetHeader(*p, isFormHeader);
    }
}

void TShellDocuObj::GetFooter(bool isFormFooter) {
    if (TProgPrint* p = Engine().eventPrint; p && p->OnGetFooter) {
        p->OnGetFooter(*p, isFormFooter);
    }
}

void TShellDocuObj::GetUserCode1(std::uint8_t mode, std::string& codeStr) {
    if (TProgPrint* p = Engine().eventPrint; p && p->OnGetUserCode1) {
        p->OnGetUserCode1(*p, mode, codeStr);
    }
}

void TShellDocuObj::GetUserCode2(std::uint8_t mode, int page, int totPages, std::string& codeStr) {
    if (TProgPrint* p = Engine().eventPrint; p && p->OnGetUserCode2) {
        p->OnGetUserCode2(*p, mode, page, totPages, codeStr);
    }
}

void TShellDocuObj::GetTableCode1(std::uint8_t mode, std::string& codeStr) {
    if (TProgPrint* p = Engine().eventPrint; p && p->Table() && p->Table()->OnGetTableCode1) {
        p->Table()->OnGetTableCode1(*p, mode, codeStr);
    }
}

// A handler replaces the built-in test altogether; TDocuObj decides only without one.
void TShellDocuObj::IsStringANumber(const std::string& s, bool& isNumber) {
    if (TProgPrint* p = Engine().eventPrint; p && p->OnIsStringANumber) {
        p->OnIsStringANumber(*p, s, isNumber);
        return;
    }
    TDocuObj::IsStringANumber(s, isNumber);
}

bool TShellDocuObj::FormFooterFirst() const {
    TProgPrint* p = Engine().eventPrint;
    return p && p->FormFooterFirst();
}

TProgPrint::TProgPrint(TQwPrinter* printer)
    : printer_(printer ? printer : &QwPrinter()) {
    doc_.UsePrinter(printer_);
}

// The engine and the table hold plain pointers to this object, which would otherwise outlive it.
TProgPrint::~TProgPrint() {
    EngineContext& e = Engine();
    if (e.activePrint == this) {
        e.activePrint = nullptr;
    }
    if (e.eventPrint == this) {
        e.eventPrint = nullptr;
    }
    if (table_) {
        table_->SetOwner(nullptr);
    }
}

// The table is not owned: only its link back to this object is set, and the old table loses its
// link first.
void TProgPrint::SetTable(TTablePrint* table) {
    if (table_) {
        table_->SetOwner(nullptr);
    }
    table_ = table;
    if (table_) {
        table_->SetOwner(this);
    }
}

// An unchanged value returns before FlushLinks, which would discard a kept layout.
void TProgPrint::SetLineSpace(double v) {
    if (v == doc_.LineSpace()) {
        return;
    }
    FlushLinks();
    doc_.SetLineSpace(v);
}

// During a run the document holds the value in force; between runs the stored field does.
double TProgPrint::TopMargin() const {
    return InRun() ? doc_.Settings.TopMargin : topMargin_;
}
double TProgPrint::BotMargin() const {
    return InRun() ? doc_.Settings.BotMargin : botMargin_;
}
double TProgPrint::LeftMargin() const {
    return InRun() ? doc_.Settings.LeftMargin : leftMargin_;
}
double TProgPrint::RightMargin() const {
    return InRun() ? doc_.Settings.RightMargin : rightMargin_;
}

// Outside a run only the stored margin changes, and a kept layout is not dropped here: the margins
// are part of LayoutKey, so Print finds the difference. In a run the document takes the value at
// once.
#define KURSVANG_MARGIN(Name, Field, DocSetter)                                                              \
    void TProgPrint::Name(double v) {                                                                        \
        if (!InRun()) {                                                                                      \
            Field = v;                                                                                       \
            return;                                                                                          \
        }                                                                                                    \
        doc_.DocSetter(v);                                                                                   \
        if (printing_) {                                                                                     \
            FlushLinks();                                                                                    \
        }                                                                                                    \
    }
KURSVANG_MARGIN(SetTopMargin, topMargin_, SetTopMargin)
KURSVANG_MARGIN(SetBotMargin, botMargin_, SetBotMargin)
KURSVANG_MARGIN(SetLeftMargin, leftMargin_, SetLeftMargin)
KURSVANG_MARGIN(SetRightMargin, rightMargin_, SetRightMargin)
#undef KURSVANG_MARGIN

void TProgPrint::SetLeftIndent(double v) {
    // FlushLinks comes before the change, here and in the font setters below, so a pending table
    // reaches the document ahead of the new setting.
    FlushLinks();
    doc_.Settings.LeftIndent = v;
}
void TProgPrint::SetRightIndent(double v) {
    FlushLinks();
    doc_.Settings.RightIndent = v;
}
void TProgPrint::SetFontName(const std::string& v) {
    FlushLinks();
    doc_.SetFontName(v);
}
void TProgPrint::SetFontSize(int v) {
    FlushLinks();
    doc_.SetFontSize(v);
}
void TProgPrint::SetFontBold(bool v) {
    FlushLinks();
    doc_.SetFontBold(v);
}
void TProgPrint::SetFontItalic(bool v) {
    FlushLinks();
    doc_.SetFontItalic(v);
}
void TProgPrint::SetFontUnderline(bool v) {
    FlushLinks();
    doc_.SetFontUnderline(v);
}
void TProgPrint::SetFontStrikeOut(bool v) {
    FlushLinks();
    doc_.SetFontStrikeOut(v);
}
void TProgPrint::SetFontFace(const std::string& name, int size, int style) {
    FlushLinks();
    doc_.SetFontFace(name, size, style);
}
void TProgPrint::SetFontColor(TColor v) {
    FlushLinks();
    doc_.SetFontColor(v);
}

TPrinterOrientation TProgPrint::PrintOrient() const {
    return InRun() ? doc_.Settings.Orient : printOrient_;
}

void TProgPrint::SetPrintOrient(TPrinterOrientation v) {
    if (!InRun()) {
        printOrient_ = v;
        return;
    }
    doc_.SetPrintOrient(v);
    if (printing_) {
        FlushLinks();
    }
}

void TProgPrint::SetPrtDebugFile(const std::string& v) {
    prtDebugFile_ = v.substr(0, std::min(v.size(), kDebugFileLength));
}

void TProgPrint::Write(const std::string& text) {
    FlushLinks();
    doc_.Write(text);
}

void TProgPrint::WriteUserCode(bool first, const std::string& text) {
    FlushLinks();
    doc_.WriteUserCode(first, text);
}

void TProgPrint::NewLine() {
    FlushLinks();
    doc_.NewLine();
}

void TProgPrint::NewPage() {
    FlushLinks();
    doc_.NewPage();
}

void TProgPrint::BeginBlock(const std::string& name, std::uint8_t blockType) {
    // Only the kept layout is dropped: a pending table waits for the next call to FlushLinks.
    DropKeptLayout();
    doc_.BeginBlock(name, blockType);
}

void TProgPrint::EndBlock(std::uint8_t action) {
    DropKeptLayout();
    doc_.EndBlock(action);
}

void TProgPrint::SetTableMode(bool on) {
    if (on != doc_.TableMode()) {
        FlushLinks();
        doc_.SetTableMode(on);
    }
}

double TProgPrint::PageWidth() const {
    return doc_.PaperWidth();
}

void TProgPrint::FlushLinks() {
    // Every write into the document passes here: a kept layout no longer shows it.
    DropKeptLayout();
    // tableChanged_ stays set until there is a bound table, so the change is not lost.
    if (tableChanged_ && table_ && table_->BoundTable()) {
        tableChanged_ = false;
        doc_.SetTableObj(table_->BoundTable());
    }
}

void TProgPrint::WriteTrace(const std::string& fileName) {
    doc_.WriteTraceFile(fileName.substr(0, std::min(fileName.size(), kDebugFileLength)));
}

void TProgPrint::ShowPage(int index) {
    doc_.PrintPage(index);
}

// push copies the stored values into the document, otherwise they are read back from it;
// orientationOnly picks the orientation instead of the four margins. So (true, true) before a
// layout sends the orientation, and (false, false) after it fetches margins the run may have
// changed.
void TProgPrint::SyncPageSetup(bool push, bool orientationOnly) {
    if (push && orientationOnly) {
        doc_.SetPrintOrient(printOrient_);
    } else if (push) {
        bool saved = doc_.ForceCodes;
        // ForceCodes is on for these four setters only; the earlier value is put back.
        doc_.ForceCodes = true;
        doc_.SetTopMargin(topMargin_);
        doc_.SetBotMargin(botMargin_);
        doc_.SetLeftMargin(leftMargin_);
        doc_.SetRightMargin(rightMargin_);
        doc_.ForceCodes = saved;
    } else if (orientationOnly) {
        printOrient_ = doc_.Settings.Orient;
    } else {
        topMargin_ = doc_.Settings.TopMargin;
        botMargin_ = doc_.Settings.BotMargin;
        leftMargin_ = doc_.Settings.LeftMargin;
        rightMargin_ = doc_.Settings.RightMargin;
    }
}

void TProgPrint::BeginPrint(bool forPreview) {
    Engine().activePrint = this;
    Engine().eventPrint = this;
    printing_ = true;
    trans_.reset();
    // A preview is laid out for the viewer's canvas; without one it uses the printer alone, as a
    // print does.
    if (forPreview && viewer_ && viewer_->PreviewCanvas()) {
        trans_ = std::make_unique<TTransObj>(*printer_, viewer_->PreviewCanvas());
        DevRect r = viewer_->PreviewRect();
        // The order is top, left, width, height: left 10 and right 110 give width 100.
        trans_->SetViewport(r.Top, r.Left, r.Right - r.Left, r.Bottom - r.Top);
        trans_->Refresh();
    } else {
        trans_ = std::make_unique<TTransObj>(*printer_);
    }
    doc_.BeginDocument(trans_.get());
    if (table_) {
        table_->Rebind(doc_.CurrentTable());
    }
}

void TProgPrint::EndPrint() {
    doc_.EndDocument();
    // eventPrint stays set, so an event raised while Print outputs the pages still reaches this
    // object.
    Engine().activePrint = nullptr;
    printing_ = false;
}

void TProgPrint::SetKeepLayout(bool on) {
    keepLayout_ = on;
    if (!on) {
        DropKeptLayout();
    }
}

// Holds what a kept layout is tested against. PrinterIndex selects the default printer if none is
// chosen yet, and throws if there is none.
TProgPrint::LayoutKey TProgPrint::CurrentLayoutKey() {
    const EngineContext& e = Engine();
    return {printer_->PrinterIndex(),
            printer_->Caps(),
            printOrient_,
            {topMargin_, botMargin_, leftMargin_, rightMargin_},
            e.skipEmptyPageBreak,
            e.equalCellLines};
}

void TProgPrint::DropKeptLayout() {
    if (kept_) {
        kept_.reset();
        doc_.DestroyProc();
        doc_.Init(false);
    }
}

// Brings printer, engine and document back to idle after an error. The callers then rethrow, so an
// error from Abort is dropped here to keep the first one.
void TProgPrint::AbandonRun() {
    kept_.reset();
    try {
        printer_->Abort();
    } catch (...) {
    }
    if (Engine().activePrint == this) {
        Engine().activePrint = nullptr;
    }
    printing_ = false;
    outputting_ = false;
    created_ = false;
    previewLayout_ = false;
    tableChanged_ = false;
    doc_.SetRecording(false);
    doc_.DestroyProc();
    doc_.Init(false);
}

void TProgPrint::Print() {
    BusyCursor busy;
    try {
        // Must come before the keys are compared, since the key holds the printer's caps, which
        // can change with the orientation.
        printer_->SetOrientation(printOrient_);
        if (kept_ && !(*kept_ == CurrentLayoutKey())) {
            DropKeptLayout();
        }
        const bool reuse = kept_.has_value();
        if (!reuse) {
            SyncPageSetup(true, true);
        }
        printer_->BeginDoc(JobTitle);
        if (reuse) {
            Engine().eventPrint = this;
        } else {
            // created_ keeps BeginPrint and OnCreatePrint from running twice for one layout;
            // EndPrint follows in either case.
            if (!created_) {
                BeginPrint(false);
                created_ = true;
                if (OnCreatePrint) {
                    OnCreatePrint(*this);
                }
            }
            EndPrint();
        }
        if (doc_.PageCount() > 0) {
            outputting_ = true;
            doc_.PrintPages(false);
            outputting_ = false;
        }
        created_ = false;
        printer_->EndDoc();
        SyncPageSetup(false, false);
    } catch (...) {
        AbandonRun();
        throw;
    }
    try {
        // The job has already ended, so a failing trace only frees the layout and does not call
        // AbandonRun.
        if (PrtDebugOn && !prtDebugFile_.empty()) {
            WriteTrace(prtDebugFile_);
        }
    } catch (...) {
        kept_.reset();
        doc_.DestroyProc();
        doc_.Init(false);
        throw;
    }
    if (keepLayout_) {
        // Taken after SyncPageSetup, so margins set by OnCreatePrint are in the key and an
        // unchanged second Print can reuse the layout.
        kept_ = CurrentLayoutKey();
        return;
    }
    doc_.DestroyProc();
    doc_.Init(false);
}

// Returns 3 without a viewer, otherwise what Execute returns. The document is cleared afterwards,
// so no layout is kept from a preview.
int TProgPrint::Preview() {
    DropKeptLayout();
    created_ = false;
    if (!viewer_) {
        return 3;
    }
    int result = 1;
    try {
        result = viewer_->Execute(*this);
    } catch (...) {
        AbandonRun();
        throw;
    }
    created_ = false;
    doc_.DestroyProc();
    doc_.Init(false);
    return result;
}

// Builds the pages without a printer job: BeginDocNoSpool puts the printer in its printing state,
// but nothing is spooled. The pages stay in the document on return, where ShowPage can print them
// one by one.
void TProgPrint::LayoutForPreview() {
    DropKeptLayout();
    BusyCursor busy;
    try {
        printer_->SetOrientation(printOrient_);
        SyncPageSetup(true, true);
        printer_->BeginDocNoSpool();
        previewLayout_ = true;
        if (!created_) {
            BeginPrint(true);
            created_ = true;
            if (OnCreatePrint) {
                OnCreatePrint(*this);
            }
        }
        EndPrint();
        printer_->EndDocNoSpool();
        SyncPageSetup(false, false);
        previewLayout_ = false;
    } catch (...) {
        AbandonRun();
        throw;
    }
}

} // namespace kursvang::print
