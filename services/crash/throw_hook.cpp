// The wrapper of the C++ runtime's throw routine. It lives in an object
// library linked into each program, so that the program's own throws and
// those of the shared libraries it loads (the standard library's included)
// pass here first: the stack is taken before it unwinds, then the runtime's
// routine takes over. This file must not throw itself.

#include "stack_capture.h"

#include <atomic>
#include <cstdlib>
#include <dlfcn.h>

namespace {
using ThrowRoutine = void (*)(void*, void*, void (*)(void*));
std::atomic<ThrowRoutine> g_runtimeThrow{nullptr};
} // namespace

extern "C" [[noreturn]] void __cxa_throw(void* thrownObject, void* typeInfo, void (*destructor)(void*)) {
    ThrowRoutine runtimeThrow = g_runtimeThrow.load(std::memory_order_acquire);
    if (runtimeThrow == nullptr) {
        runtimeThrow = reinterpret_cast<ThrowRoutine>(dlsym(RTLD_NEXT, "__cxa_throw"));
        if (runtimeThrow == nullptr)
            std::abort();
        g_runtimeThrow.store(runtimeThrow, std::memory_order_release);
    }
    destructor =
        kursvang::crash::detail::CaptureOnThrow(thrownObject, destructor, __builtin_return_address(0));
    runtimeThrow(thrownObject, typeInfo, destructor);
    __builtin_unreachable();
}
