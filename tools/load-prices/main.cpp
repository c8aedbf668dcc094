// load-prices: loads the price files of a folder as the program does at
// start-up and says what the database then holds, or why it refused them.
//   load-prices <folder>
// Exit status 0 when loaded, 1 when refused, 2 on a bad call.
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/auto_kurser.h"

#include <filesystem>
#include <iostream>
#include <string>

namespace {

int usage() {
    std::cerr << "usage: load-prices <folder>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        return usage();
    }
    const std::string folder = argv[1];
    if (folder.empty() || folder[0] == '-') {
        return usage();
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "load-prices: mappen " << folder << " findes ikke\n";
        return 2;
    }
    try {
        kursvang::TAutoKurser db(folder);
        if (!db.LoadPrices()) {
            std::cerr << "load-prices: " << db.LastLoadError() << "\n";
            return 1;
        }
        std::cout << "aktier: " << db.AktieIndex().size() << "\n"
                  << "obligationer: " << db.ObligationIndex().size() << "\n"
                  << "valutaer: " << db.ValutaIndex().size() << "\n";
        for (const auto& e : db.AktieIndex()) {
            double kurs = 0;
            std::cout << "  " << e.Code << "  " << e.Navn;
            if (db.GetAktieKurs(e.Code, 201612, kurs)) {
                std::cout << "  (december 2016: " << kursvang::FloatToGeneralText(kurs) << ")";
            }
            std::cout << "\n";
        }
    } catch (const std::exception& e) {
        std::cerr << "load-prices: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
