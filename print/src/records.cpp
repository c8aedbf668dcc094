// The stored records of the engine's objects.
#include "kursvang/print/lines.h"
#include "kursvang/print/placed.h"
#include "kursvang/print/record_writer.h"
#include "kursvang/print/settings.h"
#include "kursvang/print/table.h"

namespace kursvang::print {

namespace {
// The 16-bit count comes first, then each element writes a complete record of its own. The loop
// runs over the whole list whatever the count says, so a list must hold at most 65535 elements,
// and none of its pointers may be null.
void SaveList(RecordWriter& out, const CodeList& list) {
    out.U16(static_cast<std::uint16_t>(list.size()));
    for (const auto& c : list) {
        c->Save(out);
    }
}
} // namespace

// Writes the 16-bit identifier that opens a record. Derived Save methods call this before writing
// their own fields, while TSingDocuObj writes the same value itself.
void TCodeBaseObj::Save(RecordWriter& out) const {
    out.U16(static_cast<std::uint16_t>(RegId()));
}

void TCodeSingObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U8(Kind);
}

void TCodeIntegerObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U8(Kind);
    out.I32(Value);
}

void TCodeLongIntObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U8(Kind);
    out.I32(Value);
}

void TCodeDoubleObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U8(Kind);
    out.F64(Value);
}

void TCodeBooleanObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U8(Kind);
    out.Bool(Value);
}

void TCodeTxtObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U8(TxtKind);
}

void TCodeWrapObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U8(static_cast<std::uint8_t>(Separator));
    // The count byte holds at most 255; the widths follow in full.
    out.U8(static_cast<std::uint8_t>(PartWidths.size() > 255 ? 255 : PartWidths.size()));
    // The loop stops at the same 255 as the count byte: 300 widths give a count of 255 and 255
    // values, so Descent begins where the count says it does.
    for (std::size_t i = 0; i < PartWidths.size() && i < 255; ++i) {
        out.F32(PartWidths[i]);
    }
    out.F32(Descent);
    out.F32(Ascent);
}

void TCodeWrap0Obj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.F32(LineHeight);
    out.F32(BaseLinePos);
    out.F32(MaxDescent);
    out.F32(MaxAscent);
}

void TLineObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.U16(System);
    out.F64(PosFromTop);
    out.F64(Height_Line);
    out.F64(MaxDescent);
    out.F64(LineSpace);
    out.Bool(HasLineSpaceCode);
    out.Bool(HasTabCode);
    out.Bool(HasTableCode);
    out.Bool(IsTableOn);
    out.F64(LineTop);
    // The codes vary in number and size, so the fields after this list have no fixed offset within
    // the line's record.
    SaveList(out, Codes);
    out.Bool(false); // no further object is ever attached
    SaveList(out, SpecObjList);
}

// The page's lines are nested in full, each with its own lists of codes, so one call writes
// everything below the page. The line count must fit 16 bits.
void TPageObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.F64(Height_Page);
    out.U16(static_cast<std::uint16_t>(Lines.size()));
    for (const auto& l : Lines) {
        l->Save(out);
    }
}

void TCodeTabObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.I32(LastId);
    // A count, then each stop's position, alignment and identifier.
    out.U16(static_cast<std::uint16_t>(Stops.size()));
    for (const auto& s : Stops) {
        out.F64(s.Pos);
        out.U8(s.Align);
        out.I32(s.Id);
    }
}

// TTableObj, TStregObj, TBoxObj, TPicObj and TFontExtObj call this first, so their records share
// the identifier and the two coordinates as a common start. A field added here moves the fields of
// all five.
void TPosCodeObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.F64(CoorX);
    out.F64(CoorY);
}

void TCellObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    const CellRec& r = Rec;
    out.U8(r.CellTyp);
    out.F32(r.Height);
    out.F32(r.Width);
    out.U16(r.HeightPix);
    out.U16(r.WidthPix);
    out.F32(r.LMargin);
    out.F32(r.RMargin);
    out.F32(r.DecimalOffset);
    // This zero fills a slot that no member of Rec supplies. It keeps XPos and the later fields in
    // their places.
    out.F32(0);
    out.F32(r.XPos);
    out.U16(r.XPosPix);
    out.I32(r.TopLinW);
    out.I32(r.BotLinW);
    out.I32(r.LeftLinW);
    out.I32(r.RightLinW);
    out.F64(r.DoubleGap);
    // Another slot without a member, 64 bits wide, ahead of the colours.
    out.F64(0);
    out.I32(static_cast<std::int32_t>(r.FrameColor));
    out.I32(static_cast<std::int32_t>(r.ShadeColor));
    out.Bool(r.Autowidth);
    // No count is written ahead of these bytes, so the record does not tell how many there are. A
    // change to the length of CellLines shifts the fields after it.
    for (std::uint8_t k : r.CellLines) {
        out.U8(k);
    }
    out.Bool(r.CellClipOn);
    out.Bool(r.CellWrapOn);
    out.U8(r.FixFlags);
    out.U8(static_cast<std::uint8_t>(r.FillChar));
    out.U8(r.FillSpace);
    out.Bool(r.FillOn);
}

void TTableObj::Save(RecordWriter& out) const {
    TPosCodeObj::Save(out);
    out.F32(Rec.CellLineGap);
    out.F32(Rec.CellUpFact);
    out.F32(Rec.CellDownFact);
    // Each flag is followed by its value even when the flag is false, so the layout stays the same
    // whichever settings were called.
    out.Bool(Rec.TableHeightCalled);
    out.F32(Rec.TableHeight);
    out.Bool(Rec.TableLMarginCalled);
    out.F32(Rec.TableLMargin);
    out.Bool(Rec.TableRMarginCalled);
    out.F32(Rec.TableRMargin);
    // These 25 zero bytes hold a place between the margins and Region; dropping them would move
    // Region and the cells.
    for (int i = 0; i < 25; ++i) {
        out.U8(0);
    }
    out.U8(Rec.Region);
    out.U16(static_cast<std::uint16_t>(Cells.size()));
    for (const auto& c : Cells) {
        c->Save(out);
    }
}

void TCellLineObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    out.I32(FirstColl);
    out.I32(NrOfColls);
    // As with CellLines in a cell, the bytes go out without a count.
    for (std::uint8_t k : CellLineArr) {
        out.U8(k);
    }
}

void TStregObj::Save(RecordWriter& out) const {
    TPosCodeObj::Save(out);
    out.U8(StregType);
    out.F64(Len);
    out.U8(PenStyle);
    out.I32(static_cast<std::int32_t>(Color));
    out.I32(Width);
    out.U8(StregMode);
}

void TBoxObj::Save(RecordWriter& out) const {
    TPosCodeObj::Save(out);
    out.F64(XLen);
    out.F64(YLen);
    out.U8(PenStyle);
    out.I32(static_cast<std::int32_t>(Color));
    out.I32(Width);
    out.U16(0); // the list of further items is always empty
}

// The picture is stored by its file name, sizes and modes; no image data goes into the record.
void TPicObj::Save(RecordWriter& out) const {
    TPosCodeObj::Save(out);
    out.ShortString(FileName);
    out.F64(OXLen);
    out.F64(OYLen);
    out.I32(OXFilePix);
    out.I32(OYFilePix);
    out.U8(PosXMode);
    out.U8(PosYMode);
    out.U8(SizeXMode);
    out.U8(SizeYMode);
}

void TFontExtObj::Save(RecordWriter& out) const {
    TPosCodeObj::Save(out);
    // A fixed number precedes Text, and another precedes FontName below. Neither comes from a
    // member, but both are part of the layout.
    out.U16(112);
    out.LongString(Text);
    out.I32(Angle);
    out.U16(114);
    out.ShortString(FontName);
    out.I32(FontSize);
    out.U8(static_cast<std::uint8_t>(FontStyle));
    out.I32(static_cast<std::int32_t>(FontColor));
}

// Writes the bare settings without an identifier, so that TSettingsObj and TSingDocuObj can each
// embed them after their own. A change to the order here alters both records.
void SaveSettingsRec(RecordWriter& out, const TSettingsRec& s) {
    out.F64(s.LineSpace);
    out.F64(s.LeftMargin);
    out.F64(s.RightMargin);
    out.F64(s.TopMargin);
    out.F64(s.BotMargin);
    out.F64(s.LeftIndent);
    out.F64(s.RightIndent);
    out.ShortString(s.FontName);
    out.I32(s.FontSize);
    out.Bool(s.FontBold);
    out.Bool(s.FontItalic);
    out.Bool(s.FontUnderline);
    out.Bool(s.FontStrikeOut);
    out.I32(static_cast<std::int32_t>(s.FontColor));
    out.U8(static_cast<std::uint8_t>(s.Orient));
}

void TSettingsObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    SaveSettingsRec(out, Settings);
}

// Page must be set, since it is used without a check.
void TEmbedPageObj::Save(RecordWriter& out) const {
    TCodeBaseObj::Save(out);
    Page->Save(out);
}

void TSingDocuObj::Save(RecordWriter& out) const {
    out.U16(static_cast<std::uint16_t>(RegId()));
    SaveSettingsRec(out, Settings);
    Page->Save(out);
    // Tab may be absent, unlike Page and Table, which must be set. A default TCodeTabObj then
    // takes its place, so a tab record stands between page and table in either case.
    if (Tab) {
        Tab->Save(out);
    } else {
        TCodeTabObj().Save(out);
    }
    Table->Save(out);
}

void TDocuPageObj::Save(RecordWriter& out) const {
    TSingDocuObj::Save(out);
    out.U8(PageFlag);
    Header->Save(out);
    Footer->Save(out);
    // A fixed number, followed by two values of HorzPage written directly as the end of the
    // record.
    out.U16(2270);
    out.U16(HorzPage.Count);
    out.U16(HorzPage.HorzPageNr);
}

} // namespace kursvang::print
