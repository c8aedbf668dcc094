#pragma once
// The general stored classes: the owning object list and its sorted variant,
// texts, a list of texts with attached objects, number lists, a set of
// numbers, a byte buffer and a font description.
//
// Texts are UTF-8 in memory and Windows-1252 in the file; a short text holds
// at most 255 Windows-1252 characters.

#include "kursvang/foundation/obj_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kursvang {

/// Owning list of objects (identifier 105). Stored with a signed 16-bit count,
/// so it holds at most 32767 elements when saved; Save refuses more.
class TObjList : public TObjStrmBase {
public:
    static constexpr std::int32_t kMaxStoredCount = 32767;
    using Compare = std::function<int(const TObjBase*, const TObjBase*)>;

    TObjList() = default;
    const char* ClassName() const override { return "TObjList"; }
    std::uint16_t RegId() const override { return 105; }
    std::string GetDescription() const override;
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool HasText(const std::string& text, bool caseSensitive) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    /// The element at `index` (nil elements are possible); EListError outside the list.
    TObjBase* Items(std::int32_t index) const;
    TObjBase* ObjAt(std::int32_t index) const { return Items(index); }
    /// The element cast to T, or nullptr when it is of another class.
    template <class T>
    T* ItemAs(std::int32_t index) const {
        return dynamic_cast<T*>(Items(index));
    }
    /// Replaces the element and hands the old one back.
    std::unique_ptr<TObjBase> SetItem(std::int32_t index, std::unique_ptr<TObjBase> obj);
    /// Appends; the list owns `obj` from then on. Answers the new index.
    std::int32_t Add(std::unique_ptr<TObjBase> obj);
    void Insert(std::int32_t index, std::unique_ptr<TObjBase> obj);
    /// Removes the element without freeing it: it is handed back.
    std::unique_ptr<TObjBase> Delete(std::int32_t index);
    std::int32_t IndexOf(const TObjBase* obj) const;
    void Move(std::int32_t curIndex, std::int32_t newIndex);
    /// Frees every element and empties the list.
    void Clear();
    /// Empties the list, handing every element to the caller (to move them elsewhere).
    std::vector<std::unique_ptr<TObjBase>> TakeAll();
    /// Sorts by a comparison answering <0, 0 or >0 (stable).
    void Sort(const Compare& compare);
    void SetCapacity(std::int32_t n) { items_.reserve(static_cast<std::size_t>(n < 0 ? 0 : n)); }
    /// Exchanges the elements of two lists.
    void Swap(TObjList& other) noexcept { items_.swap(other.items_); }

protected:
    std::vector<std::unique_ptr<TObjBase>> items_;
};

/// Base of objects kept in a TSortedObjList; every operation must be overridden.
class TSortedObjBase : public TObjStrmBase {
public:
    virtual bool Equals(const TSortedObjBase& other) const;
    /// True when this object sorts before `other`.
    virtual bool Less(const TSortedObjBase& other) const;
    virtual std::unique_ptr<TSortedObjBase> MakeCopy() const;
    virtual std::string ObjToStr() const;
};

/// A TObjList kept in ascending order without two equal elements; stored as 105.
class TSortedObjList : public TObjList {
public:
    const char* ClassName() const override { return "TSortedObjList"; }
    /// Binary search: the index of the equal element (found) or where it belongs.
    std::int32_t FindSorted(const TSortedObjBase& obj, bool& found) const;
    /// Inserts in order; an equal element already there leaves the list unchanged
    /// and `obj` is handed back (nullptr when it was added).
    std::unique_ptr<TSortedObjBase> AddSorted(std::unique_ptr<TSortedObjBase> obj);
    std::int32_t IndexOfObj(const TSortedObjBase& obj) const;
    std::unique_ptr<TSortedObjList> MakeListCopy() const;
};

/// The common body of the stored texts: the value, its copy, comparison,
/// description and views. `Derived` gives the class its name, identifier,
/// length rule, text search and stored form.
template <class Derived>
class TObjTextValue : public TObjStrmBase {
public:
    std::string GetDescription() const override;
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    const std::string& GetValue() const { return value_; }

protected:
    std::string value_;
};

/// A short text of at most 255 characters (identifier 107).
class TObjShortString : public TObjTextValue<TObjShortString> {
public:
    TObjShortString() = default;
    explicit TObjShortString(const std::string& value) { SetValue(value); }
    const char* ClassName() const override { return "TObjShortString"; }
    std::uint16_t RegId() const override { return 107; }
    bool HasText(const std::string& text, bool caseSensitive) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    /// Keeps at most 255 Windows-1252 characters.
    void SetValue(const std::string& value);
};

/// A text of any length (identifier 112).
class TObjString : public TObjTextValue<TObjString> {
public:
    TObjString() = default;
    explicit TObjString(std::string value) { value_ = std::move(value); }
    const char* ClassName() const override { return "TObjString"; }
    std::uint16_t RegId() const override { return 112; }
    bool HasText(const std::string& text, bool caseSensitive) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    void SetValue(std::string value) { value_ = std::move(value); }
};

extern template class TObjTextValue<TObjShortString>;
extern template class TObjTextValue<TObjString>;

/// A text with an attached object (identifier 113). The item owns its text.
/// An object attached with SetObject is not owned; an object the item read
/// from a file or copied from another item is owned by the item.
class TObjStringListItem : public TObjStrmBase {
public:
    TObjStringListItem() = default;
    explicit TObjStringListItem(std::string text)
        : theString_(std::move(text)) {}
    const char* ClassName() const override { return "TObjStringListItem"; }
    std::uint16_t RegId() const override { return 113; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    bool HasText(const std::string& text, bool caseSensitive) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    const TObjString& TheString() const { return theString_; }
    TObjString& TheString() { return theString_; }
    TObjBase* TheObject() const { return object_; }
    void SetObject(TObjBase* obj);
    void SetOwnedObject(std::unique_ptr<TObjBase> obj);

private:
    TObjString theString_;
    TObjBase* object_ = nullptr;
    std::unique_ptr<TObjBase> owned_;
};

/// A list of texts with attached objects (identifier 111).
class TObjStringList : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TObjStringList"; }
    std::uint16_t RegId() const override { return 111; }
    std::string GetDescription() const override { return "<" + GetClassNameStr() + ">"; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool HasText(const std::string& text, bool caseSensitive) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t Count() const { return list_.Count(); }
    /// The text at `index`; empty text when `index` is outside the list.
    std::string GetString(std::int32_t index) const;
    TObjStringListItem* GetItem(std::int32_t index) const;
    std::int32_t Add(const std::string& text);
    /// Moves an item; does nothing unless both indexes lie in the list.
    void Move(std::int32_t curIndex, std::int32_t newIndex);
    const TObjList& TheList() const { return list_; }

private:
    TObjList list_;
};

/// The common body of the number lists: the values, their copy, comparison,
/// description and stored form. A list is stored as its count (of type
/// `StoredCount`) followed by the values; `Derived` gives the class its name,
/// identifier and the index rules of its element access.
template <class Derived, class V, class StoredCount>
class TObjValueList : public TObjStrmBase {
public:
    TObjValueList() = default;
    explicit TObjValueList(std::int32_t n)
        : values_(static_cast<std::size_t>(n < 0 ? 0 : n), V{}) {}
    std::string GetDescription() const override;
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t Count() const { return static_cast<std::int32_t>(values_.size()); }
    /// Grows with zeros or shrinks; a negative count empties the list.
    std::int32_t SetCount(std::int32_t n);
    std::int32_t IndexOf(V value) const;
    const std::vector<V>& Values() const { return values_; }

protected:
    std::vector<V> values_;
};

/// Unsigned 16-bit values (identifier 106), stored with a 16-bit count.
class TObjWordList : public TObjValueList<TObjWordList, std::uint16_t, std::uint16_t> {
public:
    using TObjValueList::TObjValueList;
    const char* ClassName() const override { return "TObjWordList"; }
    std::uint16_t RegId() const override { return 106; }

    std::uint16_t GetArr(std::int32_t index) const;
    void SetArr(std::int32_t index, std::uint16_t value);
    std::int32_t Add(std::uint16_t value);
    /// Inserts before `index`; beyond the count appends.
    void InsertAt(std::int32_t index, std::uint16_t value);
};

/// Signed 32-bit values (identifier 108).
class TObjLongList : public TObjValueList<TObjLongList, std::int32_t, std::int32_t> {
public:
    using TObjValueList::TObjValueList;
    const char* ClassName() const override { return "TObjLongList"; }
    std::uint16_t RegId() const override { return 108; }

    std::int32_t GetArr(std::int32_t index) const;
    void SetArr(std::int32_t index, std::int32_t value);
};

/// 64-bit real values (identifier 116). Reads outside the list answer 0.
class TObjDoubleList : public TObjValueList<TObjDoubleList, double, std::int32_t> {
public:
    using TObjValueList::TObjValueList;
    const char* ClassName() const override { return "TObjDoubleList"; }
    std::uint16_t RegId() const override { return 116; }

    double GetItem(std::int32_t index) const;
    void SetItem(std::int32_t index, double value);
};

extern template class TObjValueList<TObjWordList, std::uint16_t, std::uint16_t>;
extern template class TObjValueList<TObjLongList, std::int32_t, std::int32_t>;
extern template class TObjValueList<TObjDoubleList, double, std::int32_t>;

/// A set of 32-bit values kept in a TObjLongList (identifier 109).
class TObjLongSet : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TObjLongSet"; }
    std::uint16_t RegId() const override { return 109; }
    std::string GetDescription() const override;
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t Count() const { return list_.Count(); }
    std::int32_t GetArr(std::int32_t index) const;
    bool Contains(std::int32_t value) const { return list_.IndexOf(value) >= 0; }
    TObjLongList& TheList() { return list_; }
    const TObjLongList& TheList() const { return list_; }

private:
    TObjLongList list_;
};

/// A block of `ElementCount` x `ElementSize` bytes kept as a text (identifier 130).
class TObjBuffer : public TObjStrmBase {
public:
    TObjBuffer() = default;
    TObjBuffer(std::int32_t elementSize, std::int32_t elementCount);
    const char* ClassName() const override { return "TObjBuffer"; }
    std::uint16_t RegId() const override { return 130; }
    std::string GetDescription() const override;
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t ElementCount = 0;
    std::int32_t ElementSize = 0;
    /// The bytes, as Windows-1252 bytes (one per character of the stored text).
    std::string GetBytes() const;
    void SetBytes(const std::string& bytes);
    TObjString BuffString;
};

/// A font description (identifier 114). Plain data here; the Qt layer turns it
/// into a real font. Setting the size sets the height and the other way round
/// (at 96 pixels per inch); on loading, the size decides.
class TObjFont : public TObjStrmBase {
public:
    enum Pitch : std::uint8_t { fpDefault = 0, fpVariable = 1, fpFixed = 2 };
    enum Style : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    TObjFont() = default;
    const char* ClassName() const override { return "TObjFont"; }
    std::uint16_t RegId() const override { return 114; }
    std::string GetDescription() const override { return "<" + GetClassNameStr() + ":" + Name + ">"; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    /// Compares every property.
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void ShowInView(ObjView& view, int level) const override;
    void SaveTxtValues(ObjTxtSink& sink) const override;
    std::string GetValueText() const override { return ClassName(); }

    std::int32_t Height() const { return height_; }
    std::int32_t Size() const { return size_; }
    void SetHeight(std::int32_t height);
    void SetSize(std::int32_t size);

    /// The platform's default font.
    std::string Name = "MS Sans Serif";
    std::uint8_t PitchValue = fpDefault;
    std::uint8_t StyleBits = 0;
    /// Colour as the platform stores it (0x00BBGGRR, or 0x800000nn for a system colour).
    std::int32_t Color = static_cast<std::int32_t>(0x80000008u);

private:
    std::int32_t height_ = -11;
    std::int32_t size_ = 8;
};

} // namespace kursvang
