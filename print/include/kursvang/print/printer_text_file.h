#pragma once
// Plain lines to the printer: open starts a job, each written character goes
// to the printer's canvas in its current font, close ends the job. Tab jumps
// to the next stop of 8 average character widths, LF starts a new line, FF a
// new page, CR returns nothing (the next text overprints); lines wider than
// the page continue on the next line. The lines fill the printable area, or
// the part of it inside the margins given before the job starts.

#include <string>
#include <string_view>

namespace kursvang::print {

class TQwPrinter;

class PrinterTextFile {
public:
    /// Binds to the program's printer (`AssignQwPrn`).
    PrinterTextFile();
    explicit PrinterTextFile(TQwPrinter& printer);
    /// Aborts a job that was opened and never closed.
    ~PrinterTextFile();
    PrinterTextFile(const PrinterTextFile&) = delete;
    PrinterTextFile& operator=(const PrinterTextFile&) = delete;

    /// Margins in centimetres from the edges of the printable area (none
    /// unless set); they take effect when the next job starts.
    void SetMargins(double left, double top, double right, double bottom);
    /// Opens for writing: starts the print job.
    void Rewrite();
    void Write(std::string_view text);
    void WriteLn(std::string_view text = {});
    void Flush();
    /// Prints what is buffered and ends the job.
    void Close();
    bool IsOpen() const { return open_; }

    /// The print position in device units, from the top left corner inside the margins.
    int X() const { return x_; }
    int Y() const { return y_; }

private:
    void PrintChars(std::string_view chars);
    void PrintRun(std::string_view run);
    void NewLine();

    TQwPrinter& printer_;
    bool open_ = false;
    std::string buffer_;
    double marginsCm_[4] = {0, 0, 0, 0}; // left, top, right, bottom
    int left_ = 0;
    int top_ = 0;
    int x_ = 0;
    int y_ = 0;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int lineHeight_ = 0;
};

/// Binds a line printer to the program's printer object: open it with
/// Rewrite (the job starts), write lines, Close (the job ends).
inline PrinterTextFile AssignQwPrn() {
    return PrinterTextFile();
}

} // namespace kursvang::print
