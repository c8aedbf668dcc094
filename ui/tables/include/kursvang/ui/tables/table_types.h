#pragma once
// The value types of the table manager: cell kinds and data types, colours,
// fonts, the binding of a cell to the caller's data, the values a line is built
// from, and the manager's exception. Plain C++; the Qt layer maps colours and
// fonts onto its palette and QFont.

#include "kursvang/foundation/exception.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>

namespace kursvang {

/// Every misuse of the table manager raises this, with a Danish text.
class ETableManager : public Exception {
public:
    explicit ETableManager(const std::string& message)
        : Exception(message) {}
};

/// What kind of cell a definition makes.
enum TCellType : std::uint8_t {
    csPicture = 0,  ///< an edit field with a picture mask; editable unless read-only
    csSubSpec = 1,  ///< a read-only picture cell drawn with a dot button
    csCheckBox = 2, ///< a check box bound to a Boolean
    csComboBox = 3, ///< a drop-down list; writes the chosen entry's integer value
    csStatic = 4,   ///< a read-only text held by the line itself
};

/// The type of the data a cell is bound to.
enum TDataType : std::uint8_t {
    dtString = 0,
    dtLongInt = 1,
    dtDouble = 2,
    dtBoolean = 3,
    dtDate = 4, ///< a day number from 30-12-1899 (0 or less: no date)
    dtTime = 5, ///< a day fraction
};

/// Horizontal alignment of a cell's text; vertically it is always centred.
enum TCellAlignment : std::uint8_t { caLeft = 0, caCenter = 1, caRight = 2 };

/// The system colours the cell sets use. The Qt layer maps each onto one
/// palette role (one table, so every table looks the same).
enum class TSysColor : std::uint8_t {
    Window,
    WindowText,
    BtnFace,
    BtnText,
    BtnShadow,
    ActiveCaption,
    CaptionText,
    ActiveBorder,
    GrayText,
};

/// A colour: a system colour or a fixed RGB value.
struct TColor {
    bool System = true;
    TSysColor Sys = TSysColor::Window;
    std::uint8_t R = 0, G = 0, B = 0;

    static constexpr TColor Of(TSysColor c) { return TColor{true, c, 0, 0, 0}; }
    /// A colour literal written as $BBGGRR (blue in the high byte): $FFFF00 is aqua.
    static constexpr TColor FromBgr(std::uint32_t bgr) {
        return TColor{false, TSysColor::Window, static_cast<std::uint8_t>(bgr & 0xFF),
                      static_cast<std::uint8_t>((bgr >> 8) & 0xFF),
                      static_cast<std::uint8_t>((bgr >> 16) & 0xFF)};
    }
    friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clWindow = TColor::Of(TSysColor::Window);
inline constexpr TColor clWindowText = TColor::Of(TSysColor::WindowText);
inline constexpr TColor clBtnFace = TColor::Of(TSysColor::BtnFace);
inline constexpr TColor clBtnText = TColor::Of(TSysColor::BtnText);
inline constexpr TColor clBtnShadow = TColor::Of(TSysColor::BtnShadow);
inline constexpr TColor clActiveCaption = TColor::Of(TSysColor::ActiveCaption);
inline constexpr TColor clCaptionText = TColor::Of(TSysColor::CaptionText);
inline constexpr TColor clActiveBorder = TColor::Of(TSysColor::ActiveBorder);
inline constexpr TColor clGrayText = TColor::Of(TSysColor::GrayText);
inline constexpr TColor clAqua = TColor::FromBgr(0xFFFF00);
inline constexpr TColor clGrey = TColor::FromBgr(0xAAAAAA);

/// The font of a cell definition. An empty family is the program's default
/// font; a point size of 0 its default size. `Color` is the enabled text colour.
struct TCellFont {
    std::string Family;
    int PointSize = 0;
    bool Bold = false;
    TColor Color = clWindowText;
};

/// The value a cell shows and edits.
using TCellValue = std::variant<std::monostate, std::string, std::int32_t, double, bool>;

/// Binds a cell to the caller's data: a typed reference or a getter/setter pair.
/// The bound data must outlive the lines built on it (the forms rebuild their
/// lines after every change of their rows).
class TCellBinding {
public:
    /// No data: the cell shows an empty text.
    TCellBinding() = default;

    static TCellBinding Of(std::string& ref) { return TCellBinding(std::ref(ref)); }
    static TCellBinding Of(std::int32_t& ref) { return TCellBinding(std::ref(ref)); }
    static TCellBinding Of(double& ref) { return TCellBinding(std::ref(ref)); }
    static TCellBinding Of(bool& ref) { return TCellBinding(std::ref(ref)); }
    /// A value read and written through functions (an empty setter: read-only data).
    template <class T>
    static TCellBinding Accessors(std::function<T()> get, std::function<void(const T&)> set) {
        auto acc = std::make_shared<Accessor>();
        acc->get = [get] { return TCellValue(get()); };
        if (set)
            acc->set = [set](const TCellValue& v) {
                if (const T* p = std::get_if<T>(&v))
                    set(*p);
            };
        return TCellBinding(std::shared_ptr<const Accessor>(std::move(acc)));
    }

    bool HasData() const { return target_.index() != 0; }
    /// The bound value (monostate without data).
    TCellValue Get() const;
    /// Writes a value of the bound type; a value of another type is ignored.
    void Set(const TCellValue& value) const;

private:
    struct Accessor {
        std::function<TCellValue()> get;
        std::function<void(const TCellValue&)> set;
    };
    using Target = std::variant<std::monostate, std::reference_wrapper<std::string>,
                                std::reference_wrapper<std::int32_t>, std::reference_wrapper<double>,
                                std::reference_wrapper<bool>, std::shared_ptr<const Accessor>>;
    explicit TCellBinding(Target target)
        : target_(std::move(target)) {}
    Target target_; // a binding is cheap to copy: a reference or a shared pair of functions
};

/// One value of a line being built: a text or an integer for a static cell,
/// a binding for every other kind. Other alternatives exist so that a wrong
/// value is reported with its column instead of being converted silently.
using TLineValue = std::variant<std::monostate, std::string, std::int64_t, double, TCellBinding>;

/// Convenience: binds a value by reference.
template <class T>
TLineValue Bind(T& ref) {
    return TLineValue(TCellBinding::Of(ref));
}
inline TLineValue Text(std::string text) {
    return TLineValue(std::move(text));
}

/// An entry of a combo-box cell's list.
struct TDropDownValue {
    std::string Text;
    std::int32_t Value = 0;
};

} // namespace kursvang
