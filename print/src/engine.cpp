/*
 * Keeps one process-wide print context and hands it out by reference, so the switches, the object
 * counter and the scoped reset all act on the same state. A ScopedEngineContext puts a fresh
 * context in place and brings the old one back when it is destroyed. The other functions are small
 * stateless helpers.
 */
#include "kursvang/print/engine.h"

#include "kursvang/foundation/user_interface.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

namespace kursvang::print {

namespace {
EngineContext& ContextStorage() {
    static EngineContext context;
    return context;
}
} // namespace

EngineContext& Engine() {
    return ContextStorage();
}

void SwitchOnSkipEmptyPageBreak() {
    Engine().skipEmptyPageBreak = true;
}

void SwitchOnEqualCellLines() {
    Engine().equalCellLines = true;
}

ScopedEngineContext::ScopedEngineContext()
    : saved_(ContextStorage()) {
    ContextStorage() = EngineContext{};
}

ScopedEngineContext::~ScopedEngineContext() {
    // The object counter goes back with the rest, so numbers handed out inside the scope can come
    // up again after it.
    ContextStorage() = saved_;
}

std::uint32_t NewObjectNumber() {
    // The storage itself, not Engine(): every code object made asks this.
    return ++ContextStorage().nextObjectId;
}

std::string ObjectIdentityText(std::uint32_t id) {
    // ":%08X", written by hand: dumps write one per code object.
    static constexpr char kHex[] = "0123456789ABCDEF";
    // Nine colons, of which the loop overwrites the last eight from the right: 0x1A2B gives
    // ":00001A2B".
    std::string out(9, ':');
    for (int i = 8; i >= 1; --i, id >>= 4)
        out[static_cast<std::size_t>(i)] = kHex[id & 0xF];
    return out;
}

std::string NewObjectIdentity() {
    return ObjectIdentityText(NewObjectNumber());
}

void SkipObjectIdentities(std::uint32_t count) {
    Engine().nextObjectId += count;
}

bool IsZero(double x) {
    return std::fabs(x) < 0.001;
}

bool IsNumberText(std::string_view text) {
    for (char c : text) {
        bool ok = (c >= '0' && c <= '9') || c == '%' || c == '+' || c == ',' || c == '-' || c == '.';
        if (!ok) {
            return false;
        }
    }
    // Only the characters are tested, not their order, so "" and "--" pass as well.
    return true;
}

void ShowPrtWarning(const std::string& text) {
    ShowMessage(text, MsgDlgType::Warning, mbOK);
}

int RoundEven(double value) {
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(value));
}

} // namespace kursvang::print
