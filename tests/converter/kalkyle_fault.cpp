// Put in front of the calculation library (LD_PRELOAD), this library makes
// the transfer calculation fail the way the library's own date check fails,
// so that the converter meets an export that lacks its transfer figures.

#include <cstdint>
#include <stdexcept>

extern "C" __attribute__((visibility("default"))) void
FailingTransfer(std::int32_t, std::int32_t, std::int32_t, void*) __asm__("_BeregnOverfoerPRSkat");

extern "C" void FailingTransfer(std::int32_t, std::int32_t, std::int32_t, void*) {
    throw std::invalid_argument("Invalid argument to date encode");
}
