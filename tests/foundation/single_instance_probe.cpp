// A tiny program for the single-instance test: "hold" says "held" on
// standard output once it is the running instance and keeps it until standard
// input closes; "check" ends at once. Exit status 3 means that another
// instance was running.
#include "kursvang/foundation/app_plumbing.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (kursvang::CheckSingleInstance())
        return 3;
    if (argc > 1 && std::strcmp(argv[1], "hold") == 0) {
        std::puts("held");
        std::fflush(stdout);
        while (std::getchar() != EOF) {
        }
    }
    return 0;
}
