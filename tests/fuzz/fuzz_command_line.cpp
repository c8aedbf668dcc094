// The command line (the arguments are the input's lines). Rules: the codes
// keep to their lengths, and a customer file handed over ("/K=") is split
// into a folder and a file name that make it up again.

#include "fuzz_support.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/text_utils.h"

#include <sstream>

using namespace kursvang;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    std::istringstream lines(std::string(Text(data, size)));
    std::string line;
    while (std::getline(lines, line) && args.size() < 32) {
        args.push_back(line);
    }
    RTParamRec rec;
    ReadCommandLine(rec, args);
    Require(Utf8Length(rec.OCode) <= 3 && Utf8Length(rec.NCode) <= 1 && Utf8Length(rec.StartKode) <= 1 &&
                Utf8Length(rec.VCode) <= 10,
            "a code is longer than its field");
    std::string handed;
    for (const std::string& arg : args) {
        if (arg.size() >= 3 && (arg[0] == '/') && (arg[1] == 'K' || arg[1] == 'k') && arg[2] == '=') {
            handed = arg.substr(3);
        }
    }
    // A relative name whose last step is "." or ".." names a folder: no file name is taken from it.
    const bool relative = !handed.empty() && handed.front() != '/' && handed.front() != '\\' &&
                          !(handed.size() >= 2 && handed[1] == ':');
    const auto endsInStep = [&](const std::string& step) {
        const std::size_t n = step.size();
        return handed.size() >= n && handed.compare(handed.size() - n, n, step) == 0 &&
               (handed.size() == n || handed[handed.size() - n - 1] == '/' ||
                handed[handed.size() - n - 1] == '\\');
    };
    const bool endsInDot = endsInStep(".") || endsInStep("..");
    if (relative && endsInDot) {
        Require(rec.KundeFilNavn.empty(), "a folder handed over gave a file name");
    } else if (!handed.empty()) {
        Require(rec.KundeFilNavn == FileNameOnly(handed),
                "the customer file's name is not the one handed over");
        Require(handed.size() >= rec.KundeFilNavn.size() &&
                    handed.compare(handed.size() - rec.KundeFilNavn.size(), std::string::npos,
                                   rec.KundeFilNavn) == 0,
                "the customer file's name is not the end of the one handed over");
    }
    (void)IsRuntimeVersionInRange("1.20", MinRuntimeVersion, MaxRuntimeVersion);
    return 0;
}
