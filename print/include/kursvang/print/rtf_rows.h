#pragma once
// Sections of the report builder as rows of Rich Text Format. The writers
// give fragments only: the document frame (header, font table, page set-up,
// header and footer groups) is the caller's.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace kursvang::print {

class TSectionDef;

/// What the row writers share over one RTF document.
struct RtfRowContext {
    /// Font name to its number in the document's font table.
    std::map<std::string, int> FontTable;
    std::int32_t PageWidthTw = 0;
    std::int32_t LeftMarginTw = 0;
    std::int32_t RightMarginTw = 0;
    /// The row stays on the page of the next row; carried from row to row.
    bool KeepNext = false;
    /// False after a row of a layout whose name begins with "STDSPECLINE1".
    bool OrdinaryRow = true;
    std::string PendingFontSize;
    std::int32_t UsableWidthTw() const { return PageWidthTw - LeftMarginTw - RightMarginTw; }
};

/// Centimetres to twips, halves to even.
std::int32_t CmToTwips(double cm);
/// A cell text as RTF: inline bold/italic/underline codes become control
/// words, the cell line break a paragraph mark, "\", "{" and "}" of the text
/// are escaped and bytes from 128 up are written as \'XX (Windows-1252).
std::string RtfText(std::string_view utf8Text);
/// The paragraph properties of cell `j` of the layout.
std::string RtfCellProps(RtfRowContext& context, const TSectionDef& def, int j);
/// "\trowd", the row height and every visible cell's shading, borders and right edge.
std::string RtfRowDef(const RtfRowContext& context, const TSectionDef& def);

} // namespace kursvang::print
