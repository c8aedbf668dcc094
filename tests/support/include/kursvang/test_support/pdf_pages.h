#pragma once
// A PDF's pages read back as a reader sees them: the words with their boxes
// (pdftotext) and the pages drawn as grey pixels (pdftoppm).

#include <string>
#include <vector>

namespace kursvang::test_support {

/// A word of a page and its box, in points from the page's top left corner.
struct PdfWord {
    std::string text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

struct PdfPage {
    double width = 0, height = 0;
    std::vector<PdfWord> words;
};

/// Every page of the PDF with its words in reading order; empty when the file cannot be read.
std::vector<PdfPage> PdfWords(const std::string& pdf);
/// Page `page` (from 1) of the PDF; no words when it cannot be read.
PdfPage ReadPdfPage(const std::string& pdf, int page = 1);

/// A page drawn as grey pixels, 0 black to 255 white.
struct PdfPicture {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    unsigned char at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

/// Every page drawn at `dpi`, smoothed or (`smooth` false) with hard edges, so
/// that a thin line is a row of black pixels. The picture files go into
/// `folder` and are removed again.
std::vector<PdfPicture> PdfPictures(const std::string& pdf, const std::string& folder, int dpi,
                                    bool smooth = true);

} // namespace kursvang::test_support
