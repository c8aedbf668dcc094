#pragma once
// The formatting state of a document area and its code wrappers, embedded
// pages (the recorded table heading), single areas, headers, footers and pages.

#include "kursvang/print/canvas.h"
#include "kursvang/print/codes.h"
#include "kursvang/print/lines.h"
#include "kursvang/print/printer_device.h"
#include "kursvang/print/table.h"

#include <memory>
#include <string>

namespace kursvang::print {

/// The settings record. The font face is held by value (a short text).
struct TSettingsRec {
    double LineSpace = 1.0;
    double LeftMargin = 0;
    double RightMargin = 0;
    double TopMargin = 0;
    double BotMargin = 0;
    double LeftIndent = 0;
    double RightIndent = 0;
    std::string FontName = "Times New Roman";
    std::int32_t FontSize = 12;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool FontStrikeOut = false;
    TColor FontColor = clBlack;
    /// 0 portrait, 1 landscape (the record's default).
    TPrinterOrientation Orient = TPrinterOrientation::poLandscape;
    bool operator==(const TSettingsRec&) const = default;
};

/// The defaults; during a print run the left and right margins and the
/// orientation of the print component that builds the document.
TSettingsRec InitSettings();
/// Applies a switch code of the font's style (bold, italic, underline,
/// strike-out) to `s`; answers false, leaving `s` alone, for any other code.
bool ApplyFontStyleSwitch(TSettingsRec& s, std::uint8_t kind, bool value);
/// As ApplyFontStyleSwitch, and the orientation switch (true is portrait).
bool ApplySettingsSwitch(TSettingsRec& s, std::uint8_t kind, bool value);
void WriteSettingsDump(std::ostream& out, const TSettingsRec& s, int indent);
/// The settings record as stored: the font face as a short string.
void SaveSettingsRec(RecordWriter& out, const TSettingsRec& s);

class TSettingsObj : public TCodeBaseObj {
public:
    TSettingsObj()
        : Settings(InitSettings()) {}
    explicit TSettingsObj(const TSettingsRec& s)
        : Settings(s) {}
    const char* ClassName() const override { return "TSettingsObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2161;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    /// Codes that turn `other` into this object's state.
    CodeList DiffCodes(const TSettingsRec& other, bool all, bool fontOnly) const;
    CodeList AllCodes(bool fontOnly) const { return DiffCodes(Settings, true, fontOnly); }
    TSettingsRec Settings;
};

class TSettingsLeadObj : public TSettingsObj {
public:
    using TSettingsObj::TSettingsObj;
    const char* ClassName() const override { return "TSettingsLeadObj"; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
};

class TEmbedPageObj : public TCodeBaseObj {
public:
    TEmbedPageObj()
        : Page(std::make_unique<TPageObj>()) {}
    const char* ClassName() const override { return "TEmbedPageObj"; }
    void Save(RecordWriter& out) const override;
    static constexpr int kRegId = 2160;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    /// The new object, the page it starts with and the copy of this one's page.
    std::uint32_t ObjectsInClone() const override { return 3 + Page->ObjectsInCopy(); }
    void NumberAsClone(std::uint32_t& last) override;
    void WriteDump(std::ostream& out, int indent) const override;
    std::unique_ptr<TPageObj> Page;
};

class TTblHeadObj : public TEmbedPageObj {
public:
    const char* ClassName() const override { return "TTblHeadObj"; }
    static constexpr int kRegId = 2170;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TCodeBaseObj> Clone() const override;
    std::unique_ptr<TTblHeadObj> CloneHead() const;
    void WriteDump(std::ostream& out, int indent) const override;
};

class TTblFootObj : public TEmbedPageObj {
public:
    const char* ClassName() const override { return "TTblFootObj"; }
    static constexpr int kRegId = 2180;
    int RegId() const override { return kRegId; }
    void WriteDump(std::ostream& out, int indent) const override;
};

/// One area: settings, lines, tabulator and table.
class TSingDocuObj {
public:
    TSingDocuObj();
    virtual ~TSingDocuObj() = default;
    virtual const char* Heading() const { return "****TSingDocuObj****"; }
    virtual void WriteDocDump(std::ostream& out, int indent) const;
    /// Same class with a copy of the settings and clones of page and tabulator; a new empty table.
    virtual std::unique_ptr<TSingDocuObj> CloneArea() const;
    virtual int RegId() const { return 2190; }
    /// The class identifier, the settings, the page, the tabulator and the table.
    virtual void Save(RecordWriter& out) const;

    TSettingsRec Settings;
    std::unique_ptr<TPageObj> Page;
    std::unique_ptr<TCodeTabObj> Tab;
    std::unique_ptr<TTableObj> Table;
    std::string Identity;

protected:
    void CopyAreaTo(TSingDocuObj& dest) const;
};

class THeaderObj : public TSingDocuObj {
public:
    const char* Heading() const override { return "**** HEADER ****"; }
    static constexpr int kRegId = 2200;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TSingDocuObj> CloneArea() const override;
};

class TFooterObj : public TSingDocuObj {
public:
    const char* Heading() const override { return "**** FOOTER ****"; }
    static constexpr int kRegId = 2210;
    int RegId() const override { return kRegId; }
    std::unique_ptr<TSingDocuObj> CloneArea() const override;
};

struct THorzPageObj {
    std::uint16_t Count = 0;
    std::uint16_t HorzPageNr = 0;
};

/// A page: itself the body area, owning its header and footer.
class TDocuPageObj : public TSingDocuObj {
public:
    TDocuPageObj();
    void WriteDocDump(std::ostream& out, int indent) const override;
    static constexpr int kRegId = 2220;
    int RegId() const override { return kRegId; }
    void Save(RecordWriter& out) const override;
    TLineObj* Line(int index) const { return Page->Line(index); }

    std::unique_ptr<TSingDocuObj> Header;
    std::unique_ptr<TSingDocuObj> Footer;
    std::uint8_t PageFlag = 1;
    THorzPageObj HorzPage;
};

} // namespace kursvang::print
