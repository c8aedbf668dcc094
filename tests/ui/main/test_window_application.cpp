// The window program's application object and its inputs' waits for other programs' locks on the settings
// files: each event an event loop hands over waits with a bound of its own, an event sent while another is
// handled is part of that one, a modal window's loop hands over events with bounds of their own, and the
// input that opened it goes on with what it had left; a bound is its thread's. The program's own class runs
// the test, so every event below goes through it.

#include "kursvang/platform/atomic_file.h"
#include "kursvang/platform/shared_file_waits.h"
#include "kursvang/test_support/files.h"
#include "kursvang/ui/main/window_application.h"

#include <QEventLoop>
#include <QtTest>
#include <chrono>
#include <functional>
#include <thread>

namespace kursvang {

namespace {

using namespace std::chrono;
using platform::CurrentSharedFileWaits;
using platform::SharedFileWaits;

const QEvent::Type kRun = static_cast<QEvent::Type>(QEvent::registerEventType());

// An event that runs a function where it is handled.
class RunEvent : public QEvent {
public:
    explicit RunEvent(std::function<void()> f)
        : QEvent(kRun)
        , fn(std::move(f)) {}
    std::function<void()> fn;
};

class Receiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kRun)
            return QObject::event(e);
        static_cast<RunEvent*>(e)->fn();
        return true;
    }
};

// Hands `f` to the event loop that runs next on this thread, as an input of its own.
void post(Receiver& r, std::function<void()> f) {
    QCoreApplication::postEvent(&r, new RunEvent(std::move(f)));
}

// `f` as one input: handed over by an event loop of its own, which ends with it (a modal window's loop when
// another input is being handled).
void asInput(Receiver& r, const std::function<void()>& f) {
    QEventLoop loop;
    post(r, [&] {
        f();
        loop.quit();
    });
    loop.exec();
}

// A settings write as the store makes it; true when it was made.
bool write(const std::string& file) {
    try {
        platform::UpdateFileLocked(file, [](std::string& text, bool) {
            text = "x";
            return true;
        });
        return true;
    } catch (const platform::SharedFileHeld&) {
        return false;
    }
}

milliseconds since(steady_clock::time_point start) {
    return duration_cast<milliseconds>(steady_clock::now() - start);
}

} // namespace

class WindowApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void eachInputHasABoundOfItsOwnAndAModalWindowsInputsTheirs() {
        Receiver r;
        QVERIFY(CurrentSharedFileWaits() == nullptr);
        asInput(r, [&] {
            SharedFileWaits* input = CurrentSharedFileWaits();
            QVERIFY(input);
            QCOMPARE(input->Next(seconds(10)), platform::kWindowSettingsWait);
            // Sent while the input is handled: part of it.
            SharedFileWaits* sent = nullptr;
            RunEvent e([&] { sent = CurrentSharedFileWaits(); });
            QCoreApplication::sendEvent(&r, &e);
            QCOMPARE(sent, input);
            // A modal window's inputs have their own, whatever the one that opened it spent.
            input->Spent(milliseconds(400), false, {});
            SharedFileWaits* modal = nullptr;
            asInput(r, [&] {
                modal = CurrentSharedFileWaits();
                QVERIFY(modal && modal != input);
                QCOMPARE(modal->Next(seconds(10)), platform::kWindowSettingsWait);
                modal->Spent(seconds(1), true, "registry.ini");
            });
            // Back in the input that opened the window: what it had left.
            QCOMPARE(CurrentSharedFileWaits(), input);
            QCOMPARE(input->Next(seconds(10)), milliseconds(600));
            QVERIFY(input->GivenUpOn().empty());
            // Another thread's writes count against none of the window's inputs.
            SharedFileWaits* other = input;
            std::thread([&] { other = CurrentSharedFileWaits(); }).join();
            QVERIFY(other == nullptr);
        });
        QVERIFY(CurrentSharedFileWaits() == nullptr);
    }

    // Another program holds a settings file longer than an input may wait: the input that met it waits its
    // second once and saves nothing more; an input inside a modal window it opens meets the lock with a
    // second of its own; the next input writes the other files at once, and once the lock is let go, that
    // file too.
    void aLockHeldLongCostsTheInputThatMetItItsSettingsOnly() {
        test_support::TempDir dir("kv-input-waits");
        const std::string held = dir.File("registry.ini");
        const std::string other = dir.File("Ostrim.ini");
        test_support::HeldFileLock lock(held);
        QVERIFY(lock.Held());
        Receiver r;
        asInput(r, [&] {
            auto start = steady_clock::now();
            QVERIFY(!write(held));
            QVERIFY(since(start) >= platform::kWindowSettingsWait);
            start = steady_clock::now();
            QVERIFY(!write(other));
            asInput(r, [&] {
                const auto inner = steady_clock::now();
                QVERIFY(!write(held));
                QVERIFY(since(inner) >= platform::kWindowSettingsWait);
            });
            QVERIFY(!write(other));
            QVERIFY(since(start) >= platform::kWindowSettingsWait);
            QVERIFY(since(start) < platform::kWindowSettingsWait + milliseconds(800));
        });
        asInput(r, [&] {
            const auto start = steady_clock::now();
            QVERIFY(write(other));
            QVERIFY(since(start) < milliseconds(500));
        });
        lock.Release();
        asInput(r, [&] { QVERIFY(write(held)); });
        QCOMPARE(test_support::ReadWholeFile(held), std::string("x"));
    }
};

} // namespace kursvang

int main(int argc, char** argv) {
    kursvang::WindowApplication app(argc, argv);
    kursvang::WindowApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_window_application.moc"
