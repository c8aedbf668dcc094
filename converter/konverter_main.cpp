// KursvangKonverter: converts the customer file the sibling tax program hands
// over into XML, without a window and without an event loop.

#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/update/http_fetch.h"
#include "kursvang/ui/main/main_block.h"

int main(int argc, char** argv) {
    kursvang::crash::InstallCrashHook("Ostrim:Kursvang 2016");
    // Before any thread starts.
    kursvang::InitHttp();
    try {
        kursvang::MainBlockOptions options;
        options.converter = true;
        return kursvang::RunMainBlock(argc, argv, options);
    } catch (...) {
        kursvang::crash::HandleCurrentException();
        return kursvang::kExitFailed;
    }
}
