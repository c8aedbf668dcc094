// KursvangKonverter: converts the customer file the sibling tax program hands
// over into XML, without a window and without an event loop.

#include "kursvang/ui/main/main_block.h"

int main(int argc, char** argv) {
    kursvang::MainBlockOptions options;
    options.converter = true;
    return kursvang::RunMainBlock(argc, argv, options);
}
