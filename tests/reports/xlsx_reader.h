#pragma once
// Reads a saved workbook back through openpyxl, so the tests see the cells
// as another spreadsheet reader sees them.

#include <array>
#include <cstdio>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <utility>

namespace kursvang::reports::testing {

struct ReadCell {
    char kind = 0; // 's' text, 'n' number, 'd' date or date and time
    std::string format;
    std::string value;
};
using ReadSheet = std::map<std::pair<int, int>, ReadCell>;

inline ReadSheet ReadXlsx(const std::string& path) {
    // The system's interpreter, where the distribution's openpyxl lives.
    const char* python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
    const std::string command = std::string(python) + " \"" +
                                KURSVANG_SOURCE_DIR "/tests/reports/read_xlsx.py\" \"" + path + "\" 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        throw std::runtime_error("python3 could not be started");
    std::string out;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe))
        out.append(buffer.data(), n);
    if (pclose(pipe) != 0)
        throw std::runtime_error("reading the workbook failed: " + out);
    ReadSheet sheet;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string row, col, kind, format, value;
        std::getline(fields, row, '\t');
        std::getline(fields, col, '\t');
        std::getline(fields, kind, '\t');
        std::getline(fields, format, '\t');
        std::getline(fields, value);
        sheet[{std::stoi(row), std::stoi(col)}] = ReadCell{kind.empty() ? '?' : kind[0], format, value};
    }
    return sheet;
}

} // namespace kursvang::reports::testing
