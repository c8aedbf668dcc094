// Kursvang: the desktop program.

#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/update/http_fetch.h"
#include "kursvang/ui/main/main_block.h"

// Installs the crash hook first, then prepares HTTP and runs the program; an exception escaping
// the run goes to the crash handler and returns 1.
int main(int argc, char** argv) {
    kursvang::crash::InstallCrashHook("Kursvang 2016");
    // Before any thread starts.
    kursvang::InitHttp();
    try {
        return kursvang::RunMainBlock(argc, argv, {});
    } catch (...) {
        kursvang::crash::HandleCurrentException();
        return 1;
    }
}
