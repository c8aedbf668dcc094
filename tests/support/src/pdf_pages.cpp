/*
 * Runs the poppler tools through CommandOutput and parses what they produce: pdftotext's markup
 * becomes words with boxes, pdftoppm's files become grey pixels. A tool that fails yields no
 * matches or no files, and so an empty result.
 */
#include "kursvang/test_support/pdf_pages.h"

#include "kursvang/test_support/c_numbers.h"
#include "kursvang/test_support/processes.h"

#include <cstdio>
#include <fstream>
#include <regex>
#include <utility>

namespace kursvang::test_support {

namespace {

std::string Unescaped(std::string text) {
    // "&amp;" comes last, so that "&amp;lt;" becomes the text "&lt;" and is not unescaped twice to
    // "<".
    static const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    return text;
}

} // namespace

std::vector<PdfPage> PdfWords(const std::string& pdf) {
    // Groups 1 and 2 are a page's size, 3 to 7 a word's box and text; which group matched tells
    // the two apart.
    static const std::regex item(
        R"re(<page width="([0-9.]+)" height="([0-9.]+)">|<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    const std::string html = CommandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
    std::vector<PdfPage> pages;
    for (std::sregex_iterator it(html.begin(), html.end(), item), end; it != end; ++it) {
        const std::smatch& m = *it;
        if (m[1].matched) {
            pages.push_back({CNumber(m[1].str()), CNumber(m[2].str()), {}});
        } else if (!pages.empty()) {
            // Words follow their page's tag in the output, so each belongs to the last page added.
            pages.back().words.push_back({Unescaped(m[7].str()), CNumber(m[3].str()), CNumber(m[4].str()),
                                          CNumber(m[5].str()), CNumber(m[6].str())});
        }
    }
    return pages;
}

PdfPage ReadPdfPage(const std::string& pdf, int page) {
    std::vector<PdfPage> pages = PdfWords(pdf);
    if (page < 1 || page > static_cast<int>(pages.size()))
        return {};
    return std::move(pages[static_cast<std::size_t>(page) - 1]);
}

std::vector<PdfPicture> PdfPictures(const std::string& pdf, const std::string& folder, int dpi, bool smooth) {
    const std::string prefix = folder + "/side";
    // CommandOutput returns after the command has ended, so the files are complete when the loop
    // looks for them.
    CommandOutput("pdftoppm -gray " + std::string(smooth ? "" : "-aa no -aaVector no ") + "-r " +
                  std::to_string(dpi) + " '" + pdf + "' '" + prefix + "' 2>&1");
    std::vector<PdfPicture> pictures;
    for (int n = 1;; ++n) {
        std::string file;
        // pdftoppm pads the number to the width of the last page's: page 1 is side-1 among 9
        // pages, side-01 among 12 and side-001 among 120.
        for (const char* format : {"%s-%d.pgm", "%s-%02d.pgm", "%s-%03d.pgm"}) {
            char name[512];
            std::snprintf(name, sizeof name, format, prefix.c_str(), n);
            if (std::ifstream(name).good())
                file = name;
        }
        if (file.empty())
            break;
        std::ifstream in(file, std::ios::binary);
        std::string magic;
        int maxValue = 0;
        PdfPicture picture;
        in >> magic >> picture.width >> picture.height >> maxValue;
        // Takes just the one whitespace byte after the header; skipping more could swallow pixels
        // that look like blanks.
        in.get();
        picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
        in.read(reinterpret_cast<char*>(picture.pixels.data()),
                static_cast<std::streamsize>(picture.pixels.size()));
        pictures.push_back(std::move(picture));
        // A file left here would be taken for a page by a later call with the same folder.
        std::remove(file.c_str());
    }
    return pictures;
}

} // namespace kursvang::test_support
