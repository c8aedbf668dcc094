/*
 * Gives the object classes their default behaviour for describing, copying, comparing, dumping and
 * storing. An override calls its parent's method first and then handles its own fields, so a
 * binary record starts with the class identifier and continues with fields in class order. Text
 * output runs through SaveTxt, which frames the element and leaves the contents to SaveTxtValues.
 * TObjInteger shows the whole pattern with a single field.
 */
#include "kursvang/foundation/obj_base.h"

#include "kursvang/foundation/strm_dsk_obj.h"

#include <cstring>

namespace kursvang {

std::string TObjBase::GetDescription() const {
    return "<" + GetClassNameStr() + ">";
}

void TObjBase::AssignTo(TObjBase& /*dest*/) const {}

std::unique_ptr<TObjBase> TObjBase::Clone() const {
    auto copy = std::make_unique<TObjBase>();
    AssignTo(*copy);
    return copy;
}

void TObjBase::WriteDump(std::ostream& out, int indent) const {
    out << std::string(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ') << GetDescription() << "\n";
}

void TObjBase::ShowInView(ObjView& view, int level) const {
    if (view.ShowObjects) {
        view.AddLine(level, GetDescription());
    }
}

bool TObjBase::HasText(const std::string& /*text*/, bool /*caseSensitive*/) const {
    return false;
}

// Overrides call this first and then static_cast `other` to their own class; the null and class
// checks here are what make that cast valid.
bool TObjBase::IsEqual(const TObjBase* other) const {
    return other != nullptr && SameClass(*this, *other);
}

std::string TObjStrmBase::GetDescription() const {
    return "<" + GetClassNameStr() + ":" + std::to_string(RegId()) + ">";
}

std::unique_ptr<TObjBase> TObjStrmBase::Clone() const {
    return std::make_unique<TObjStrmBase>();
}

// The identifier goes out before any field. Load does not read it back, so it must already be
// consumed when Load is called.
void TObjStrmBase::Save(TStrmDskObj& strm) const {
    if (strm.SaveTraceOn()) {
        strm.WrSaveTxt(*this);
    }
    strm.WriteU16(RegId());
}

void TObjStrmBase::Load(TStrmDskObj& strm) {
    if (strm.LoadTraceOn() && strm.TraceClassNames) {
        strm.EndLoadTxt(*this);
    }
}

// Depth is raised only while the values are written, so the begin and end of an element are
// reported at the same depth. An inactive sink receives nothing and its Count stays unchanged.
void TObjStrmBase::SaveTxt(const std::string& name, ObjTxtSink& sink) const {
    if (!sink.Active) {
        return;
    }
    const std::string text = GetValueText();
    sink.BeginElement(name, text);
    ++sink.Depth;
    ++sink.Count;
    SaveTxtValues(sink);
    --sink.Depth;
    if (sink.CloseElements) {
        sink.EndElement(name, text);
    }
}

void TObjInteger::ShowInView(ObjView& view, int level) const {
    TObjStrmBase::ShowInView(view, level);
    view.AddValue(level + 1, 20, std::to_string(Value), "Value");
}

void TObjInteger::SaveTxtValues(ObjTxtSink& sink) const {
    TObjStrmBase::SaveTxtValues(sink);
    sink.AddText("VALUE", std::to_string(Value));
}

void TObjInteger::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    AssignTarget<TObjInteger>(dest).Value = Value;
}

bool TObjInteger::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    if (static_cast<const TObjInteger*>(other)->Value != Value) {
        NotEqual();
        return false;
    }
    return true;
}

void TObjInteger::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    strm.WriteI32(Value);
}

void TObjInteger::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Value = strm.ReadI32();
}

// A zero length counts as equal without memcmp being called, so the pointers are not looked at in
// that case.
bool SameBytes(const void* a, const void* b, std::uint16_t len) {
    return len == 0 || std::memcmp(a, b, len) == 0;
}

} // namespace kursvang
