// Writes the sample object-stream file:  make-stream-fixture <file>
#include "stream_sample.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make-stream-fixture <file>\n";
        return 2;
    }
    try {
        kursvang::fixtures::WriteStreamSample(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
