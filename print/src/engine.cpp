#include "kursvang/print/engine.h"

#include "kursvang/foundation/user_interface.h"

#include <cmath>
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
    ContextStorage() = saved_;
}

std::string NewObjectIdentity() {
    char buf[16];
    std::snprintf(buf, sizeof buf, ":%08X", static_cast<unsigned>(++Engine().nextObjectId));
    return buf;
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
    return true;
}

void ShowPrtWarning(const std::string& text) {
    ShowMessage(text, MsgDlgType::Warning, mbOK);
}

int RoundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

} // namespace kursvang::print
