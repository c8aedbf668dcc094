// Writes the sample object-stream file:  make-stream-fixture <file>
// Exit status 0 when written, 1 when writing failed, 2 on a bad call.
#include "stream_sample.h"

#include <exception>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage = "usage: make-stream-fixture <file>\n";

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    // A file name that looks like an option is refused rather than written.
    if (argc != 2 || argv[1][0] == '\0' || argv[1][0] == '-') {
        std::cerr << kUsage;
        return 2;
    }
    try {
        kursvang::fixtures::WriteStreamSample(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "make-stream-fixture: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
