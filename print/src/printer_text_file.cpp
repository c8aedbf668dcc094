/*
 * Prints plain text as a stream on a TQwPrinter. Rewrite starts the job and measures the page,
 * Write gathers text in a buffer, and Flush hands it to PrintChars, which splits it at control
 * characters into runs that PrintRun wraps at the page width. x_ and y_ hold the position inside
 * the margins. Close must end the job; destroying an open file aborts it.
 */
#include "kursvang/print/printer_text_file.h"

#include "kursvang/print/printer.h"
#include "text_chars.h"

#include <algorithm>
#include <cmath>

namespace kursvang::print {

namespace {
// A threshold, not a limit: Write adds a longer text whole before it flushes.
constexpr std::size_t kBufferSize = 128;
}

PrinterTextFile::PrinterTextFile()
    : printer_(QwPrinter()) {}

PrinterTextFile::PrinterTextFile(TQwPrinter& printer)
    : printer_(printer) {}

PrinterTextFile::~PrinterTextFile() {
    if (open_) {
        try {
            printer_.Abort();
        } catch (...) {
        }
    }
}

// The new margins count from the next Rewrite.
void PrinterTextFile::SetMargins(double left, double top, double right, double bottom) {
    marginsCm_[0] = left;
    marginsCm_[1] = top;
    marginsCm_[2] = right;
    marginsCm_[3] = bottom;
}

void PrinterTextFile::Rewrite() {
    printer_.BeginDoc();
    open_ = true;
    buffer_.clear();
    x_ = 0;
    y_ = 0;
    // Centimetres to device units as the documents measure them: the printable area's pixels over its size.
    const DeviceCaps caps = printer_.Caps();
    // 2 cm on 4960 pixels over 210 mm gives 472 pixels; a size of 0 mm gives no margin.
    auto device = [](double cm, int pixels, int mm) {
        return mm > 0 ? static_cast<int>(std::lround(cm * pixels * 10.0 / mm)) : 0;
    };
    left_ = device(marginsCm_[0], caps.HorzRes, caps.HorzSize);
    top_ = device(marginsCm_[1], caps.VertRes, caps.VertSize);
    // A margin never leaves less than a quarter of the page to print on.
    pageWidth_ =
        std::max(caps.HorzRes / 4, caps.HorzRes - left_ - device(marginsCm_[2], caps.HorzRes, caps.HorzSize));
    pageHeight_ =
        std::max(caps.VertRes / 4, caps.VertRes - top_ - device(marginsCm_[3], caps.VertRes, caps.VertSize));
    lineHeight_ = 0;
}

void PrinterTextFile::Write(std::string_view text) {
    buffer_.append(text);
    if (buffer_.size() >= kBufferSize) {
        Flush();
    }
}

void PrinterTextFile::WriteLn(std::string_view text) {
    Write(text);
    Write("\n");
    // A line is printed at once, in the font the canvas has now.
    Flush();
}

void PrinterTextFile::Flush() {
    if (!open_ || buffer_.empty()) {
        return;
    }
    std::string chars;
    // The buffer is emptied first, so text that fails is not printed again.
    chars.swap(buffer_);
    try {
        PrintChars(chars);
    } catch (...) {
        open_ = false;
        printer_.Abort();
        throw;
    }
}

void PrinterTextFile::Close() {
    if (!open_) {
        return;
    }
    Flush();
    // Cleared before EndDoc, which aborts the job itself on failure.
    open_ = false;
    printer_.EndDoc();
}

void PrinterTextFile::PrintChars(std::string_view chars) {
    std::size_t runStart = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        char c = chars[i];
        if (c != '\t' && c != '\n' && c != '\f' && c != '\r') {
            continue;
        }
        PrintRun(chars.substr(runStart, i - runStart));
        runStart = i + 1;
        if (c == '\t') {
            int t = 8 * printer_.GetCanvas().GetTextMetrics().AveCharWidth;
            if (t > 0) {
                // Moves to the next stop: with t = 400, x 0 and 100 both go to 400, and 400 goes
                // to 800.
                x_ = x_ + t - ((x_ + t + 1) % t) + 1;
            }
            if (x_ > pageWidth_) {
                NewLine();
            }
        } else if (c == '\n') {
            NewLine();
        } else if (c == '\f') {
            x_ = 0;
            y_ = 0;
            printer_.NewPage();
        }
    }
    PrintRun(chars.substr(runStart));
}

void PrinterTextFile::PrintRun(std::string_view run) {
    Canvas& canvas = printer_.GetCanvas();
    while (!run.empty()) {
        std::size_t len = run.size();
        // Drops characters from the end until the rest fits, so lines break between characters,
        // not words.
        while (len > 0 && x_ + canvas.TextWidth(run.substr(0, len)) > pageWidth_) {
            // step back one whole character
            std::size_t back = len - 1;
            while (back > 0 && (static_cast<unsigned char>(run[back]) & 0xC0) == 0x80) {
                --back;
            }
            len = back;
        }
        // At x 0 one character must be taken, or the loop would never end.
        if (len == 0 && x_ == 0) {
            // A character wider than the whole page: print it alone, clipped.
            len = CharLen(run, 0);
        }
        int h = canvas.GetTextMetrics().Height;
        if (len > 0) {
            // Height 100 sets 102, so more runs in the same font leave it alone.
            if (h > lineHeight_) {
                lineHeight_ = h + 2;
            }
            canvas.TextOut(left_ + x_, top_ + y_ + canvas.GetTextMetrics().Ascent, run.substr(0, len));
        }
        if (len == run.size()) {
            x_ += canvas.TextWidth(run);
            return;
        }
        NewLine();
        run = run.substr(len);
    }
}

void PrinterTextFile::NewLine() {
    x_ = 0;
    int step = lineHeight_ > 0 ? lineHeight_ : printer_.GetCanvas().GetTextMetrics().Height;
    y_ += step;
    // The page ends while about two lines remain: with 1000 high and 102 a line, past 796. An
    // empty line has lineHeight_ 0 here, so it may go down to the page's end.
    if (y_ > pageHeight_ - 2 * lineHeight_) {
        x_ = 0;
        y_ = 0;
        printer_.NewPage();
    }
    lineHeight_ = 0;
}

} // namespace kursvang::print
