/*
 * Takes the stack of a throw before it unwinds and keeps it until the thrown object dies.
 * InitCodeRanges has to come before the first capture: until then no address counts as program
 * code and the stacks stay empty. CaptureOnThrow walks the stack, drops the hook's own frames,
 * files the rest in a slot and hands back a destructor that frees the slot; StackOf finds the slot
 * by the object's address. One spin lock guards the slot table.
 */
#include "stack_capture.h"

#include "kursvang/services/crash/crash_record.h"

#include <atomic>
#include <execinfo.h>
#include <link.h>

namespace kursvang::crash::detail {
namespace {

struct CodeRange {
    std::uintptr_t start = 0;
    std::uintptr_t end = 0;
};

constexpr std::size_t kMaxRanges = 8;
CodeRange g_ranges[kMaxRanges];
std::atomic<std::size_t> g_rangeCount{0};
std::uintptr_t g_loadBias = 0;

int collectMainProgram(dl_phdr_info* info, std::size_t, void* data) {
    // The first module reported is the program itself.
    auto* count = static_cast<std::size_t*>(data);
    for (int i = 0; i < info->dlpi_phnum && *count < kMaxRanges; ++i) {
        const auto& ph = info->dlpi_phdr[i];
        if (ph.p_type == PT_LOAD && (ph.p_flags & PF_X)) {
            std::uintptr_t start = info->dlpi_addr + ph.p_vaddr;
            g_ranges[(*count)++] = {start, start + ph.p_memsz};
        }
    }
    g_loadBias = info->dlpi_addr;
    // A nonzero answer ends dl_iterate_phdr, so the shared libraries are not visited and cannot
    // overwrite the bias.
    return 1;
}

// The live thrown objects and their stacks. A fixed table, so the throw path
// never allocates; when it is full, a throw is simply not captured.
struct Slot {
    // Null marks a free slot.
    const void* object = nullptr;
    Destructor destructor = nullptr;
    std::size_t count = 0;
    std::uint64_t entries[kMaxStackEntries] = {};
};
constexpr std::size_t kSlots = 64;
Slot g_slots[kSlots];
std::atomic_flag g_slotLock = ATOMIC_FLAG_INIT;

// Waits busily and is not reentrant: a throw while the lock is held would come back through
// CaptureOnThrow and wait forever on its own thread.
class SpinGuard {
public:
    SpinGuard() {
        while (g_slotLock.test_and_set(std::memory_order_acquire)) {
        }
    }
    ~SpinGuard() { g_slotLock.clear(std::memory_order_release); }
    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;
};

// The runtime calls this in place of the object's own destructor. The slot is emptied first, since
// a later exception may get the same address. The lock is released before the original runs,
// because that destructor may itself throw and catch, which needs the lock again.
void destroyAndForget(void* object) {
    Destructor original = nullptr;
    {
        SpinGuard guard;
        for (auto& slot : g_slots) {
            if (slot.object == object) {
                original = slot.destructor;
                slot = Slot{};
                break;
            }
        }
    }
    // A trivially destructible object, such as a thrown int, comes without a destructor.
    if (original)
        original(object);
}

std::atomic<bool> g_capturing{false};

} // namespace

bool InitCodeRanges() {
    std::size_t count = 0;
    dl_iterate_phdr(collectMainProgram, &count);
    g_rangeCount.store(count);
    return count > 0;
}

bool InProgramCode(std::uintptr_t address) {
    std::size_t count = g_rangeCount.load(std::memory_order_relaxed);
    for (std::size_t i = 0; i < count; ++i) {
        if (address >= g_ranges[i].start && address < g_ranges[i].end)
            return true;
    }
    return false;
}

std::uintptr_t LoadBias() {
    return g_loadBias;
}

std::size_t KeepProgramFrames(void* const* frames, int frameCount, int skip, std::uint64_t* out,
                              std::size_t count, std::size_t max) {
    for (int i = skip; i < frameCount && count < max; ++i) {
        auto address = reinterpret_cast<std::uintptr_t>(frames[i]);
        if (!InProgramCode(address))
            continue;
        std::uint64_t entry = address - g_loadBias;
        // Frames outside the program are already dropped here, so A, library, A leaves one A,
        // while A, B, A stays whole. The comparison also reaches the last entry present before the
        // call.
        if (count > 0 && out[count - 1] == entry)
            continue;
        out[count++] = entry;
    }
    return count;
}

bool Capturing() {
    return g_capturing.load(std::memory_order_relaxed);
}

void SetCapturing(bool on) {
    g_capturing.store(on);
}

int FirstFrameAfterHook(void* const* frames, int frameCount, const void* throwSite,
                        const void* returnIntoWrapper) {
    for (int i = 0; i < frameCount; ++i) {
        if (throwSite != nullptr && frames[i] == throwSite)
            return i;
    }
    for (int i = 0; i < frameCount; ++i) {
        // This frame is the wrapper's own, hence i + 1, whereas the throw site's frame above is
        // kept. In capture, wrapper, site, both ways give index 2.
        if (returnIntoWrapper != nullptr && frames[i] == returnIntoWrapper)
            return i + 1;
    }
    return 0;
}

// Being noinline keeps the return address read below inside the wrapper. Once a slot is filled,
// only the returned destructor frees it, so the caller must pass that one on.
__attribute__((noinline)) Destructor CaptureOnThrow(void* thrownObject, Destructor destructor,
                                                    const void* throwSite) {
    if (!Capturing())
        return destructor;
    void* frames[64];
    int frameCount = backtrace(frames, 64);
    // Neither the capture's frames nor the wrapper's are recorded.
    const int first = FirstFrameAfterHook(frames, frameCount, throwSite, __builtin_return_address(0));
    // Filtering into a local array first keeps the time under the lock short.
    std::uint64_t entries[kMaxStackEntries];
    std::size_t count = KeepProgramFrames(frames, frameCount, first, entries, 0, kMaxStackEntries);
    SpinGuard guard;
    for (auto& slot : g_slots) {
        if (slot.object == nullptr) {
            slot.object = thrownObject;
            slot.destructor = destructor;
            slot.count = count;
            for (std::size_t i = 0; i < count; ++i)
                slot.entries[i] = entries[i];
            return destroyAndForget;
        }
    }
    return destructor;
}

std::size_t StackOf(const void* thrownObject, std::uint64_t* out, std::size_t max) {
    if (thrownObject == nullptr)
        return 0;
    SpinGuard guard;
    for (const auto& slot : g_slots) {
        if (slot.object == thrownObject) {
            // The innermost frames come first, so a small max loses the outermost ones.
            std::size_t count = slot.count < max ? slot.count : max;
            for (std::size_t i = 0; i < count; ++i)
                out[i] = slot.entries[i];
            return count;
        }
    }
    return 0;
}

} // namespace kursvang::crash::detail
