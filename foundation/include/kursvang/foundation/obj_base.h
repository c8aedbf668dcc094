#pragma once
// Root classes of every stored object, the two smallest stored classes and
// the object helpers.
//
// Persistence protocol: `Save` writes the class identifier (RegId) and then,
// class by class from the root down, each class's fields; `Load` reads them in
// the same order (each override calls its base first). Objects are re-created
// by the stream's class factory (`TStrmDskObj::CreateObjById`), which builds
// the object with its default constructor, calls `InitForLoad` and then `Load`.
//
//     class TMyObj : public TObjStrmBase {
//     public:
//         const char* ClassName() const override { return "TMyObj"; }
//         std::uint16_t RegId() const override { return 12345; }
//         void Save(TStrmDskObj& s) const override { TObjStrmBase::Save(s); s.WriteI32(value); }
//         void Load(TStrmDskObj& s) override { TObjStrmBase::Load(s); value = s.ReadI32(); }
//         std::int32_t value = 0;
//     };

#include "kursvang/foundation/exception.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <typeinfo>

namespace kursvang {

class TStrmDskObj;

/// A developer's view of objects (ShowInView). Nothing in the program supplies one.
class ObjView {
public:
    virtual ~ObjView() = default;
    bool ShowObjects = true;
    virtual void AddLine(int level, const std::string& text) = 0;
    virtual void AddValue(int level, int keyWidth, const std::string& value, const std::string& key) = 0;
};

/// A developer's text sink for objects (SaveTxt). Nothing in the program supplies one.
class ObjTxtSink {
public:
    virtual ~ObjTxtSink() = default;
    bool Active = true;
    bool CloseElements = true;
    int Depth = 0;
    int Count = 0;
    virtual void BeginElement(const std::string& name, const std::string& text) = 0;
    virtual void EndElement(const std::string& name, const std::string& text) = 0;
    virtual void AddText(const std::string& key, const std::string& text) = 0;
    virtual void AddInteger(const std::string& key, std::int64_t value) = 0;
    virtual void AddReal(const std::string& key, const std::string& format, double value) = 0;
};

class TObjBase {
public:
    TObjBase() = default;
    virtual ~TObjBase() = default;
    TObjBase(const TObjBase&) = delete;
    TObjBase& operator=(const TObjBase&) = delete;

    /// The class name, a fixed literal per class (stored in files by some classes).
    virtual const char* ClassName() const { return "TObjBase"; }
    std::string GetClassNameStr() const { return ClassName(); }
    /// "<" + class name + ">".
    virtual std::string GetDescription() const;
    /// Copies this object's state into `dest`; raises EInvalidCast when `dest`
    /// is not of this object's class (or derived from it).
    virtual void AssignTo(TObjBase& dest) const;
    /// A new object of this class holding a copy of the state (never sharing owned objects).
    virtual std::unique_ptr<TObjBase> Clone() const;
    /// Writes `indent` blanks and the description on one line.
    virtual void WriteDump(std::ostream& out, int indent) const;
    /// Adds the description line at `level` when the view shows objects; classes add their values.
    virtual void ShowInView(ObjView& view, int level) const;
    virtual void Notify() {}
    /// Text search; false in the base.
    virtual bool HasText(const std::string& text, bool caseSensitive) const;
    /// True when `other` is an object of exactly this class (never for nil).
    virtual bool IsEqual(const TObjBase* other) const;
    /// Called by every IsEqual override at the difference it found (a place for a breakpoint).
    static void NotEqual() {}
};

class TObjStrmBase : public TObjBase {
public:
    const char* ClassName() const override { return "TObjStrmBase"; }
    /// "<" + class name + ":" + RegId + ">".
    std::string GetDescription() const override;
    std::unique_ptr<TObjBase> Clone() const override;
    /// Writes the class identifier; overrides write their fields after the base part.
    virtual void Save(TStrmDskObj& strm) const;
    /// Reads the fields after the identifier; overrides call the base first.
    virtual void Load(TStrmDskObj& strm);
    /// Runs before Load on an object the factory made (business objects initialise here).
    virtual void InitForLoad() {}
    virtual std::uint16_t RegId() const { return 100; }
    /// The class name for the classes of the library; empty in the base.
    virtual std::string GetValueText() const { return {}; }
    /// Writes the object as one element named `name` into an active sink: the
    /// element begins, each class adds its values (SaveTxtValues), the element ends.
    void SaveTxt(const std::string& name, ObjTxtSink& sink) const;
    /// Adds this class's values to the element; overrides call the base first.
    virtual void SaveTxtValues(ObjTxtSink& /*sink*/) const {}
};

/// The stored form of a nil reference (identifier 101).
class TObjNil : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TObjNil"; }
    std::uint16_t RegId() const override { return 101; }
    std::unique_ptr<TObjBase> Clone() const override { return std::make_unique<TObjNil>(); }
    std::string GetValueText() const override { return ClassName(); }
};

/// A stored signed 32-bit integer (identifier 102).
class TObjInteger : public TObjStrmBase {
public:
    TObjInteger() = default;
    explicit TObjInteger(std::int32_t value)
        : Value(value) {}
    const char* ClassName() const override { return "TObjInteger"; }
    std::uint16_t RegId() const override { return 102; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override { return std::make_unique<TObjInteger>(Value); }
    bool IsEqual(const TObjBase* other) const override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t Value = 0;
};

/// Casts `dest` to the class of the copying object, or raises EInvalidCast.
template <class T>
T& AssignTarget(TObjBase& dest) {
    auto* d = dynamic_cast<T*>(&dest);
    if (d == nullptr) {
        throw EInvalidCast();
    }
    return *d;
}

/// Clone with the static type kept.
template <class T>
std::unique_ptr<T> CloneAs(const T& source) {
    std::unique_ptr<TObjBase> c = source.Clone();
    auto* typed = dynamic_cast<T*>(c.get());
    if (typed == nullptr) {
        throw EInvalidCast();
    }
    c.release();
    return std::unique_ptr<T>(typed);
}

/// True when `a` and `b` are objects of exactly the same class.
inline bool SameClass(const TObjBase& a, const TObjBase& b) {
    return typeid(a) == typeid(b);
}

/// True when `obj` is exactly of class T (not derived); false for nil.
template <class T>
bool IsExactClass(const TObjBase* obj) {
    return obj != nullptr && typeid(*obj) == typeid(T);
}

/// Frees the object; never throws (destructors do not throw in C++).
template <class T>
void SafeFree(std::unique_ptr<T>& obj) noexcept {
    obj.reset();
}

/// True when the first `len` bytes are equal; true for 0.
bool SameBytes(const void* a, const void* b, std::uint16_t len);

/// Builds an object of class T for the factory: default construction,
/// InitForLoad, then Load from the stream.
template <class T>
std::unique_ptr<TObjStrmBase> LoadObject(TStrmDskObj& strm) {
    auto obj = std::make_unique<T>();
    obj->InitForLoad();
    obj->Load(strm);
    return obj;
}

} // namespace kursvang
