// make-demo: writes the demo data into a folder (default "demo/out"):
//   program/XMLStamdata  the price database
//   data/2016            customer files of a single person, a married couple
//                        (running numbers 1 and 2) and a company
//   data/KUNDELST.LST    their local customer list
//   arkiv/2016, arkiv/ARKIVLST.LST   an archive with one customer
#include "demo_data.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "demo/out";
    if (out == "--help" || out == "-h") {
        std::cout << "make-demo [folder]\n";
        return 0;
    }
    try {
        kursvang::tools::WriteDemoData(out);
    } catch (const std::exception& e) {
        std::cerr << "make-demo: " << e.what() << "\n";
        return 1;
    }
    std::cout << "Demo-data skrevet i " << out << "\n";
    return 0;
}
