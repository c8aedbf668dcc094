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
        if (!Registry::copyTree(RegRoot::CurrentUser, argv[1], argv[2])) {
            std::fprintf(stderr,
                         "Tavlund: nøglen \"%s\" findes ikke under den aktuelle bruger; intet er kopieret\n",
                         argv[1]);
            return 1;
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tavlund: indstillingerne kunne ikke kopieres til \"%s\": %s\n", argv[2],
                     e.what());
        return 2;
    }
}
