// Kursvang: the desktop program.

#include "kursvang/ui/main/main_block.h"

int main(int argc, char** argv) {
    return kursvang::RunMainBlock(argc, argv, {});
}
