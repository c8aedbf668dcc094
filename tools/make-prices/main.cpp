// make-prices: writes a small synthetic price database in the program's file
// format into a folder (default "demo/XMLStamdata").
//   make-prices [folder] [--shares N] [--bonds N] [--seed N]
// Exit status 0 when written, 1 when writing failed, 2 on a bad call (with the
// usage line; nothing is written then).
#include "kursvang/tools/price_files.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = "usage: make-prices [folder] [--shares N] [--bonds N] [--seed N]\n";

int badCall(const std::string& why) {
    std::cerr << "make-prices: " << why << "\n" << kUsage;
    return 2;
}

// A whole decimal number from `min` to `max`, nothing else.
std::optional<long> parseCount(std::string_view text, long min, long max) {
    long value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < min || value > max) {
        return std::nullopt;
    }
    return value;
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::string> folder;
    long shares = 40;
    long bonds = 12;
    long seed = 2016;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--shares" || arg == "--bonds" || arg == "--seed") {
            if (i + 1 >= argc) {
                return badCall("missing value after " + arg);
            }
            const std::string text = argv[++i];
            const long max = arg == "--seed" ? 4294967295L : 100000L;
            const auto value = parseCount(text, 0, max);
            if (!value) {
                return badCall(arg + " needs a whole number from 0 to " + std::to_string(max) + ", not \"" +
                               text + "\"");
            }
            (arg == "--shares" ? shares : arg == "--bonds" ? bonds : seed) = *value;
        } else if (!arg.empty() && arg[0] == '-') {
            return badCall("unknown option " + arg);
        } else if (folder) {
            return badCall("only one folder, not \"" + *folder + "\" and \"" + arg + "\"");
        } else if (arg.empty()) {
            return badCall("the folder name is empty");
        } else {
            folder = arg;
        }
    }
    const std::string target = folder.value_or("demo/XMLStamdata");
    try {
        kursvang::tools::WritePriceDatabase(kursvang::tools::MakeSyntheticPrices(static_cast<int>(shares),
                                                                                 static_cast<int>(bonds),
                                                                                 static_cast<unsigned>(seed)),
                                            target);
    } catch (const std::exception& e) {
        std::cerr << "make-prices: " << e.what() << "\n";
        return 1;
    }
    std::cout << "price database written to " << target << "\n";
    return 0;
}
