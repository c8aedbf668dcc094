#pragma once
// Engine-wide switches, state shared by all documents, the engine's
// exceptions and two small tests on numbers and texts.

#include "kursvang/foundation/exception.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kursvang::print {

class TProgPrint;

/// Failures of the printer object; the texts are shown to the user as they are.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};

/// The user cancelled a print before it began (the PDF printer's file
/// question): nothing was printed, and the print commands end quietly.
class EPrintCancelled : public EPrinter {
public:
    EPrintCancelled()
        : EPrinter("Udskrivningen er annulleret.") {}
};

class EPrtError : public Exception {
public:
    using Exception::Exception;
};
class EPrtTableError : public EPrtError {
public:
    using EPrtError::EPrtError;
};
class EPrtTableWidth : public EPrtTableError {
public:
    using EPrtTableError::EPrtTableError;
};

/// The row-wide bottom line drawn last by a table row.
struct BottomLine {
    bool valid = false;
    int left = 0;
    int y = 0;
    int length = 0;
    int width = 0;
};

/// Everything that is program-wide in the engine. The program uses one
/// context for its whole run; tests take a fresh one with `ScopedEngineContext`.
struct EngineContext {
    bool docuRecording = false;
    /// Once switched on these two stay on until the program ends: the switch
    /// routines below never clear them.
    bool skipEmptyPageBreak = false;
    bool equalCellLines = false;
    bool tableLinesOn = true;
    int prevRowBottom = 0;
    BottomLine lastBottomLine;
    TProgPrint* activePrint = nullptr;
    TProgPrint* eventPrint = nullptr;
    std::uint32_t nextObjectId = 0;
};

EngineContext& Engine();

/// Switches on the engine-wide options; nothing switches them off again.
void SwitchOnSkipEmptyPageBreak();
void SwitchOnEqualCellLines();

/// Replaces the engine context for the lifetime of the object (tests only).
class ScopedEngineContext {
public:
    ScopedEngineContext();
    ~ScopedEngineContext();
    ScopedEngineContext(const ScopedEngineContext&) = delete;
    ScopedEngineContext& operator=(const ScopedEngineContext&) = delete;

private:
    EngineContext saved_;
};

inline constexpr std::string_view SoftHyphenMark = "//";
inline constexpr std::string_view HyphenMark = "-";
inline constexpr char CellBreakChar = '_';

/// A stable identity for dumps: ":" and 8 hexadecimal digits of a creation counter.
std::string NewObjectIdentity();
/// The next number of the creation counter, as NewObjectIdentity takes it.
std::uint32_t NewObjectNumber();
/// ":" and the number's 8 hexadecimal digits.
std::string ObjectIdentityText(std::uint32_t number);
/// Passes over the identities `count` new objects would take, so that a layout that no longer makes a copy
/// numbers the objects after it as it did when it made one (traces stay comparable).
void SkipObjectIdentities(std::uint32_t count);

/// True when |x| < 0.001.
bool IsZero(double x);
/// True when every character is a digit or one of "%+,-."; the empty text counts as a number.
bool IsNumberText(std::string_view text);
/// Shows a warning through the program's message routine.
void ShowPrtWarning(const std::string& text);

/// Rounds halves to even (the engine's printer conversions).
int RoundEven(double value);

} // namespace kursvang::print
