// A small program that meets the crash hook's cases, started by the tests:
//   crash_probe qt-throw | at | recurse | deep | worker | segv | terminate
// Every message shown is printed as "SHOWN:<text>" on standard output.

#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/crash/guarded_application.h"

#include <QTimer>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <vector>

namespace {

class PrintingUserInterface : public kursvang::UserInterface {
public:
    int MessageBox(const std::string& text, kursvang::MsgDlgType, kursvang::MsgDlgButtons, int) override {
        std::fwrite("SHOWN:", 1, 6, stdout);
        std::fwrite(text.data(), 1, text.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        return kursvang::mrOk;
    }
};

__attribute__((noinline)) void throwFromKnownFunction() {
    throw kursvang::Exception("Probe fault");
}

__attribute__((noinline)) int readBeyondTheEnd(const std::vector<int>& values) {
    return values.at(values.size() + 3);
}

int recurseAndThrow(int depth);
// Called through a pointer the compiler cannot see through, so the recursion
// stays a recursion.
int (*volatile g_recurse)(int) = recurseAndThrow;
__attribute__((noinline)) int recurseAndThrow(int depth) {
    if (depth == 0)
        throw kursvang::Exception("Deep fault");
    return g_recurse(depth - 1) + 1;
}

// Two functions calling each other: their return addresses alternate, so
// none is dropped as an equal neighbour.
int pong(int depth);
int (*volatile g_pong)(int) = pong;
__attribute__((noinline)) int ping(int depth) {
    if (depth == 0)
        throw kursvang::Exception("Deep fault");
    return g_pong(depth - 1) + 1;
}
__attribute__((noinline)) int pong(int depth) {
    return ping(depth - 1) + 2;
}

__attribute__((noinline)) void throwFromWorker() {
    throw kursvang::Exception("Worker fault");
}

int* volatile g_nowhere = nullptr;
__attribute__((noinline)) void segvInKnownFunction() {
    *g_nowhere = 1;
}

} // namespace

int main(int argc, char** argv) {
    kursvang::crash::InstallCrashHook("Probe 2016");
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "terminate")
        throwFromKnownFunction();

    kursvang::crash::GuardedApplication app(argc, argv);
    kursvang::MarkMainThread();
    PrintingUserInterface ui;
    kursvang::SetUserInterface(&ui);

    std::exception_ptr fromWorker;
    if (mode == "worker") {
        std::thread worker([&fromWorker] {
            try {
                throwFromWorker();
            } catch (...) {
                fromWorker = std::current_exception();
            }
        });
        worker.join();
    }
    QTimer::singleShot(0, &app, [&] {
        std::vector<int> values(2);
        if (mode == "qt-throw")
            throwFromKnownFunction();
        else if (mode == "at")
            std::printf("%d\n", readBeyondTheEnd(values));
        else if (mode == "recurse")
            std::printf("%d\n", recurseAndThrow(40));
        else if (mode == "deep")
            std::printf("%d\n", ping(40));
        else if (mode == "worker" && fromWorker)
            std::rethrow_exception(fromWorker);
        else if (mode == "segv")
            segvInKnownFunction();
    });
    QTimer::singleShot(100, &app, &QCoreApplication::quit);
    int result = app.exec();
    kursvang::SetUserInterface(nullptr);
    return result;
}
