// KursvangKonverter: converts the customer file the sibling tax program hands
// over into XML, without a window and without an event loop.

#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/update/http_fetch.h"
#include "kursvang/ui/main/main_block.h"

#include <clocale>
#include <csignal>

namespace {

void noteBrokenPipe(int) {}

} // namespace

int main(int argc, char** argv) {
    // A caller that reads no standard error (a pipe whose reader is gone) must not end the run by a signal:
    // the line is lost, the exit code stays the run's. A handler rather than ignoring the signal, so that a
    // program the run starts gets the signal's usual action.
    struct sigaction brokenPipe {};
    brokenPipe.sa_handler = noteBrokenPipe;
    sigemptyset(&brokenPipe.sa_mask);
    ::sigaction(SIGPIPE, &brokenPipe, nullptr);
    // The system's words in a failure line (why a file could not be written) in the user's language and
    // letters, as the program's own; numbers keep C's form, as every file the converter writes must.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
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
