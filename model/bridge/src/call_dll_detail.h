#pragma once
// Private parts of the calculation bridge shared by its source files.

#include "kursvang/model/call_dll.h"
#include "kursvang/model/xml_log.h"

#include <array>
#include <type_traits>
#include <vector>

namespace kursvang {

// ---- Session ----

// Opens the library's state for one operation and frees it in every case: a failing operation must not
// leave the state behind.
class TCallDll::Session {
public:
    Session(TCallDll& bridge, std::int32_t type)
        : bridge_(bridge)
        , type_(type) {
        bridge_.createGlobals(type_);
    }
    ~Session() {
        if (!freed_) {
            try {
                bridge_.freeGlobals(type_, false);
            } catch (...) {
            }
        }
    }
    void free() {
        freed_ = true;
        bridge_.freeGlobals(type_, true);
    }

private:
    TCallDll& bridge_;
    std::int32_t type_;
    bool freed_ = false;
};

// The period an operation hands its securities in with, and the report run's store the question came with,
// for as long as it runs; a nested operation's end with it.
class TCallDll::PeriodeScope {
public:
    PeriodeScope(TCallDll& bridge, const BeregningsPeriode& periode,
                 UdskriftsKoerselsLager* koersel = nullptr)
        : PeriodeScope(bridge, BeregningsRamme{0, periode, std::nullopt, koersel}) {}
    // The frame's period, the principle it asks under and its run's store.
    PeriodeScope(TCallDll& bridge, const BeregningsRamme& ramme)
        : bridge_(bridge)
        , saved_(bridge.periode_)
        , savedPrincip_(bridge.princip_)
        , savedUdskriftsLager_(bridge.udskriftsLager_) {
        bridge_.periode_ = ramme.periode;
        bridge_.princip_ = ramme.princip;
        bridge_.udskriftsLager_ = ramme.udskriftsLager;
    }
    ~PeriodeScope() {
        bridge_.periode_ = saved_;
        bridge_.princip_ = savedPrincip_;
        bridge_.udskriftsLager_ = savedUdskriftsLager_;
    }
    PeriodeScope(const PeriodeScope&) = delete;
    PeriodeScope& operator=(const PeriodeScope&) = delete;

private:
    TCallDll& bridge_;
    BeregningsPeriode saved_;
    std::optional<std::uint8_t> savedPrincip_;
    UdskriftsKoerselsLager* savedUdskriftsLager_;
};

template <class F>
auto TCallDll::call(DllCall c, F&& f) -> decltype(f()) {
    try {
        if constexpr (std::is_void_v<decltype(f())>) {
            f();
            log_.WriteTextLog(dllCallInfo(c).textLogLine);
        } else {
            auto r = f();
            log_.WriteTextLog(dllCallInfo(c).textLogLine);
            return r;
        }
    } catch (const CalcDllException&) {
        throw;
    } catch (const std::exception& e) {
        raiseDllException(c, e.what());
    } catch (...) {
        raiseDllException(c, "ukendt fejl");
    }
}

} // namespace kursvang
