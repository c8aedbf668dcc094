/*
 * Moves print settings between a record, the code objects that change it and a text dump, and
 * builds, copies and dumps the objects that hold pages. DiffCodes turns the difference between two
 * records into codes, and the two switch functions apply the on/off kinds to a record. Document
 * areas are copied through CopyAreaTo, so a CloneArea override only has to choose the class to
 * create. Dumps nest by passing a larger indent down from page to area to settings.
 */
#include "kursvang/print/settings.h"

#include "kursvang/foundation/text_utils.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/prog_print.h"

namespace kursvang::print {

// The result tells whether kind is one of the four font switches, not whether the value changed.
// Any other kind leaves s untouched.
bool ApplyFontStyleSwitch(TSettingsRec& s, std::uint8_t kind, bool value) {
    switch (kind) {
    case BOLD:
        s.FontBold = value;
        return true;
    case ITALIC:
        s.FontItalic = value;
        return true;
    case UNDERLINE:
        s.FontUnderline = value;
        return true;
    case STRIKEOUT:
        s.FontStrikeOut = value;
        return true;
    default:
        return false;
    }
}

// Here false is a choice of its own: it selects landscape, it does not leave the orientation
// alone. Other kinds are passed on, so the result is false only for a kind that neither function
// handles.
bool ApplySettingsSwitch(TSettingsRec& s, std::uint8_t kind, bool value) {
    if (kind == PORTRAIT) {
        s.Orient = value ? TPrinterOrientation::poPortrait : TPrinterOrientation::poLandscape;
        return true;
    }
    return ApplyFontStyleSwitch(s, kind, value);
}

// Only the side margins and the orientation come from the active print. The other fields, and all
// of them when no print is active, keep what default construction gives the record.
TSettingsRec InitSettings() {
    TSettingsRec s;
    if (TProgPrint* p = Engine().activePrint) {
        s.LeftMargin = p->ComponentLeftMargin();
        s.RightMargin = p->ComponentRightMargin();
        s.Orient = p->ComponentPrintOrient();
    }
    return s;
}

// The indent must not be negative: it is cast to an unsigned size, so -1 would ask for an
// impossibly long string.
void WriteSettingsDump(std::ostream& out, const TSettingsRec& s, int indent) {
    std::string pad(static_cast<std::size_t>(indent), ' ');
    auto line = [&](const char* name, const std::string& value) {
        out << pad << Column(std::string("  ") + name, value) << "\n";
    };
    auto real = [](double v) { return TrimBoth(FormatLen(v, 10, 3)); };
    line("LINESPACE", real(s.LineSpace));
    line("OLMARGIN", real(s.LeftMargin));
    line("ORMARGIN", real(s.RightMargin));
    line("OTMARGIN", real(s.TopMargin));
    line("OBMARGIN", real(s.BotMargin));
    line("FONTNAME", s.FontName);
    line("FONTSIZE", std::to_string(s.FontSize));
    line("BOLD", BoolToText(s.FontBold));
    line("ITALIC", BoolToText(s.FontItalic));
    line("UNDERLINE", BoolToText(s.FontUnderline));
    line("STRIKEOUT", BoolToText(s.FontStrikeOut));
    line("FONTCOLOR", std::to_string(s.FontColor));
    line("ORIENT", s.Orient != TPrinterOrientation::poPortrait ? "LandScape" : "Portrait");
}

std::unique_ptr<TCodeBaseObj> TSettingsObj::Clone() const {
    return std::make_unique<TSettingsObj>(Settings);
}

std::unique_ptr<TCodeBaseObj> TSettingsLeadObj::Clone() const {
    return std::make_unique<TSettingsLeadObj>(Settings);
}

void TSettingsObj::WriteDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent), ' ') << "****" << ClassName() << "****\n";
    WriteSettingsDump(out, Settings, indent + 5);
}

// Returns the codes that lead from o to these settings, so each code carries this object's value.
// FontSize 12 here and 10 in o gives one FONTSIZE code with 12. With all set, equal fields get a
// code too; fontOnly leaves out spacing, margins, indents and orientation, even together with all.
CodeList TSettingsObj::DiffCodes(const TSettingsRec& o, bool all, bool fontOnly) const {
    CodeList codes;
    const TSettingsRec& s = Settings;
    // The comparison is exact, without a tolerance, so a length that differs only by rounding
    // still produces a code.
    auto dbl = [&](std::uint8_t kind, double mine, double theirs) {
        if (all || mine != theirs) {
            codes.push_back(std::make_unique<TCodeDoubleObj>(kind, mine));
        }
    };
    if (!fontOnly) {
        dbl(LINESPACE, s.LineSpace, o.LineSpace);
        dbl(LMARGIN, s.LeftMargin, o.LeftMargin);
        dbl(RMARGIN, s.RightMargin, o.RightMargin);
        dbl(TMARGIN, s.TopMargin, o.TopMargin);
        dbl(BMARGIN, s.BotMargin, o.BotMargin);
        dbl(LINDENT, s.LeftIndent, o.LeftIndent);
        dbl(RINDENT, s.RightIndent, o.RightIndent);
    }
    if (all || s.FontName != o.FontName) {
        codes.push_back(std::make_unique<TCodeTxtObj>(FONTNAME, s.FontName));
    }
    if (all || s.FontSize != o.FontSize) {
        codes.push_back(std::make_unique<TCodeIntegerObj>(FONTSIZE, s.FontSize));
    }
    auto flag = [&](std::uint8_t kind, bool mine, bool theirs) {
        if (all || mine != theirs) {
            codes.push_back(std::make_unique<TCodeBooleanObj>(kind, mine));
        }
    };
    flag(BOLD, s.FontBold, o.FontBold);
    flag(ITALIC, s.FontItalic, o.FontItalic);
    flag(UNDERLINE, s.FontUnderline, o.FontUnderline);
    flag(STRIKEOUT, s.FontStrikeOut, o.FontStrikeOut);
    if (all || s.FontColor != o.FontColor) {
        codes.push_back(std::make_unique<TCodeLongIntObj>(FONTCOLOR, static_cast<std::int32_t>(s.FontColor)));
    }
    if (!fontOnly) {
        // Orientation travels as the PORTRAIT switch, true for portrait and false for landscape,
        // which is the form ApplySettingsSwitch takes.
        flag(PORTRAIT, s.Orient == TPrinterOrientation::poPortrait,
             o.Orient == TPrinterOrientation::poPortrait);
    }
    return codes;
}

std::unique_ptr<TCodeBaseObj> TEmbedPageObj::Clone() const {
    auto e = std::make_unique<TEmbedPageObj>();
    e->Page = Page->Copy();
    return e;
}

// Uses up numbers in the order in which Clone creates objects: this one, the page and line made by
// the constructor and then replaced, and last the copied page. Without the step of 2, the copied
// page would be numbered two too low.
void TEmbedPageObj::NumberAsClone(std::uint32_t& last) {
    TCodeBaseObj::NumberAsClone(last);
    last += 2; // the page the new object starts with, and its line
    Page->NumberAsCopy(last);
}

void TEmbedPageObj::WriteDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent), ' ') << "****TEmbedPageObj****" << Identity()
        << "\n";
    Page->WriteDump(out, indent + 5);
}

std::unique_ptr<TCodeBaseObj> TTblHeadObj::Clone() const {
    return CloneHead();
}

// Returns the exact type, so a caller needs no cast. Clone goes through here, which keeps the two
// copies alike.
std::unique_ptr<TTblHeadObj> TTblHeadObj::CloneHead() const {
    auto e = std::make_unique<TTblHeadObj>();
    e->Page = Page->Copy();
    return e;
}

// The base dump prints its own heading one level in, so the same identity appears twice for one
// object.
void TTblHeadObj::WriteDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent), ' ') << "****TTblHeadObj****" << Identity() << "\n";
    TEmbedPageObj::WriteDump(out, indent + 5);
}

void TTblFootObj::WriteDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent), ' ') << "****TTblFootObj****" << Identity() << "\n";
    TEmbedPageObj::WriteDump(out, indent + 5);
}

TSingDocuObj::TSingDocuObj()
    : Settings(InitSettings())
    , Page(std::make_unique<TPageObj>())
    , Tab(std::make_unique<TCodeTabObj>())
    , Table(std::make_unique<TTableObj>())
    , Identity(NewObjectIdentity()) {}

// Replaces the settings, page and tab of dest. Table and Identity are not carried over: dest keeps
// those from its own construction. Tab and Page must be set here, as both are dereferenced.
void TSingDocuObj::CopyAreaTo(TSingDocuObj& dest) const {
    dest.Settings = Settings;
    dest.Page = Page->Copy();
    auto tab = std::make_unique<TCodeTabObj>();
    Tab->CopyTo(*tab);
    dest.Tab = std::move(tab);
}

std::unique_ptr<TSingDocuObj> TSingDocuObj::CloneArea() const {
    auto a = std::make_unique<TSingDocuObj>();
    CopyAreaTo(*a);
    return a;
}

std::unique_ptr<TSingDocuObj> THeaderObj::CloneArea() const {
    auto a = std::make_unique<THeaderObj>();
    CopyAreaTo(*a);
    return a;
}

std::unique_ptr<TSingDocuObj> TFooterObj::CloneArea() const {
    auto a = std::make_unique<TFooterObj>();
    CopyAreaTo(*a);
    return a;
}

void TSingDocuObj::WriteDocDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent), ' ') << Heading() << "\n";
    WriteSettingsDump(out, Settings, indent + 5);
    if (Tab) {
        Tab->WriteDump(out, indent + 5);
    }
    Page->WriteDump(out, indent + 5);
}

TDocuPageObj::TDocuPageObj()
    : Header(std::make_unique<THeaderObj>())
    , Footer(std::make_unique<TFooterObj>()) {}

// Writes in page order: header, body, footer, then the horizontal page counters. The body is this
// object's own Settings, Tab and Page, while header and footer are separate areas that are left
// out when null.
void TDocuPageObj::WriteDocDump(std::ostream& out, int indent) const {
    std::string pad(static_cast<std::size_t>(indent + 5), ' ');
    if (Header) {
        Header->WriteDocDump(out, indent + 5);
    }
    out << pad << "**** BEGIN BODY **** -----------------------\n";
    WriteSettingsDump(out, Settings, indent + 5);
    if (Tab) {
        Tab->WriteDump(out, indent + 5);
    }
    Page->WriteDump(out, indent + 5);
    out << pad << "**** END BODY **** -------------------------\n";
    if (Footer) {
        Footer->WriteDocDump(out, indent + 5);
    }
    out << pad << "<THorzPageObj:2270>\n";
    out << pad << "     Count      =" << HorzPage.Count << "\n";
    out << pad << "     HorzPageNr =" << HorzPage.HorzPageNr << "\n";
}

} // namespace kursvang::print
