// Tavlund: copies every setting below an older registry key (current user) to
// a newer key, keeping sub-keys. Kursvang starts it once after an upgrade:
//   Tavlund "<older key>" "<newer key>"
// Exit status 0 when copied, 1 when the older key does not exist, 2 on a bad
// call or a store that cannot be written.

#include "kursvang/platform/registry.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    using kursvang::platform::Registry;
    using kursvang::platform::RegRoot;
    if (argc != 3) {
        std::fprintf(stderr, "usage: Tavlund \"<older key>\" \"<newer key>\"\n");
        return 2;
    }
    try {
        return Registry::copyTree(RegRoot::CurrentUser, argv[1], argv[2]) ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tavlund: %s\n", e.what());
        return 2;
    }
}
