#pragma once
// Internals of the crash hook shared by the throw wrapper, the signal path and
// the last-resort handler. Nothing here allocates or raises, so the throw
// wrapper and the signal handler may call it.

#include <cstddef>
#include <cstdint>

namespace kursvang::crash::detail {

using Destructor = void (*)(void*);

// Finds the program file's code segments and its load bias. False when the
// program's own module cannot be found.
bool InitCodeRanges();
// True when the address lies in the program file's code.
bool InProgramCode(std::uintptr_t address);
std::uintptr_t LoadBias();

// Copies the frames that lie in the program's code, from index `skip` on, as
// link-time addresses into `out` after the `count` entries already there;
// equal neighbours are kept once and at most `max` entries are kept. The new
// count.
std::size_t KeepProgramFrames(void* const* frames, int frameCount, int skip, std::uint64_t* out,
                              std::size_t count, std::size_t max);

// Whether throws are captured (the hook is installed and no debugger watches).
bool Capturing();
void SetCapturing(bool on);

// The index of the first frame of a stack taken inside the hook that is not
// the hook's own: the frame of the throw site (the wrapper's return address),
// else the one after the capture's return into the wrapper, else 0. How many
// frames the hook itself has depends on the build (an interceptor of the
// stack walk, inlining), so they are recognised by their addresses.
int FirstFrameAfterHook(void* const* frames, int frameCount, const void* throwSite,
                        const void* returnIntoWrapper);

// Called by the throw wrapper with the object being thrown, its destructor
// and the wrapper's return address (the throw site): takes the stack from the
// throw site on and keeps it beside the object. Returns the destructor to
// hand on to the runtime (one that also forgets the stack when the object
// dies).
Destructor CaptureOnThrow(void* thrownObject, Destructor destructor, const void* throwSite);

// The entries kept for a live thrown object; their number (0 when none).
std::size_t StackOf(const void* thrownObject, std::uint64_t* out, std::size_t max);

} // namespace kursvang::crash::detail
