// make-prices: writes a small synthetic price database in the program's file
// format into a folder (default "demo/XMLStamdata").
//   make-prices [folder] [--shares N] [--bonds N] [--seed N]
#include "kursvang/tools/price_files.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    std::string folder = "demo/XMLStamdata";
    int shares = 40;
    int bonds = 12;
    unsigned seed = 2016;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> long {
            if (i + 1 >= argc) {
                std::cerr << "missing value after " << arg << "\n";
                std::exit(2);
            }
            return std::strtol(argv[++i], nullptr, 10);
        };
        if (arg == "--shares") {
            shares = static_cast<int>(value());
        } else if (arg == "--bonds") {
            bonds = static_cast<int>(value());
        } else if (arg == "--seed") {
            seed = static_cast<unsigned>(value());
        } else if (arg == "--help" || arg == "-h") {
            std::cout << "make-prices [folder] [--shares N] [--bonds N] [--seed N]\n";
            return 0;
        } else {
            folder = arg;
        }
    }
    try {
        kursvang::tools::WritePriceDatabase(kursvang::tools::MakeSyntheticPrices(shares, bonds, seed),
                                            folder);
    } catch (const std::exception& e) {
        std::cerr << "make-prices: " << e.what() << "\n";
        return 1;
    }
    std::cout << "price database written to " << folder << "\n";
    return 0;
}
