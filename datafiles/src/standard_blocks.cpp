/*
 * Implements the stored blocks for master data, operators, countries, a running-number comment and
 * the places of last transfers, giving them a common set of operations: copy, clone, dump,
 * compare, save and load. Each override apart from Clone runs its base class first and then
 * handles its own fields. Clone fills a fresh object through AssignTo, so a field forgotten in
 * AssignTo is also lost in clones. Save and Load form a pair with no field tags between them, so
 * both must take the fields in the same order. The list blocks own their rows and read them back
 * through one shared helper, while the master data block keeps a raw byte record and reaches its
 * texts by offset and width.
 */
#include "kursvang/datafiles/standard_blocks.h"

#include "kursvang/foundation/cp1252.h"

#include <algorithm>

namespace kursvang {
namespace {

using namespace stamdata;

// Gives three spaces more than the indent, so indent 0 yields 3 spaces and indent 3 yields 6. The
// indent must not be below -3, since the sum is cast to an unsigned size.
std::string Pad(int indent) {
    return std::string(static_cast<std::size_t>(indent + 3), ' ');
}

// Reads a TObjList record into an owning list member.
void LoadList(TStrmDskObj& strm, TObjList& into) {
    // The whole list is read before the target is cleared, so an exception while reading leaves
    // the old rows in place.
    std::unique_ptr<TObjList> loaded = strm.ReadObj<TObjList>(105);
    into.Clear();
    // TakeAll hands over ownership, and each row moves into the member list without being copied.
    for (auto& item : loaded->TakeAll()) {
        into.Add(std::move(item));
    }
}

// Counterpart of TObjShortString::Save: the stream yields a new object, and its value alone is
// taken over, because the member is held by value and cannot be replaced by the loaded object.
void LoadShortString(TStrmDskObj& strm, TObjShortString& into) {
    into.SetValue(strm.ReadObj<TObjShortString>(107)->GetValue());
}

// Works as LoadShortString does, but for TObjString, which is stored under another class id (112
// instead of 107). Mixing up the two helpers would ask the stream for the wrong class.
void LoadString(TStrmDskObj& strm, TObjString& into) {
    into.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
}

std::size_t AddressOffset(int group, int line) {
    const std::size_t base = group == 1 ? kAdresse1 : kAdresse2;
    return base + static_cast<std::size_t>(line - 1) * kAddressLineSize;
}

bool ValidAddress(int group, int line) {
    return (group == 1 || group == 2) && line >= 1 && line <= 4;
}

} // namespace

// ---- TPrvdStamdataObj ------------------------------------------------------------

TPrvdStamdataObj::TPrvdStamdataObj() {
    // The bookmark names this block's section.
    SetBookMarkStr("STAMDATA");
}

void TPrvdStamdataObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    AssignTarget<TPrvdStamdataObj>(dest).Record = Record;
}

std::unique_ptr<TObjBase> TPrvdStamdataObj::Clone() const {
    auto c = std::make_unique<TPrvdStamdataObj>();
    AssignTo(*c);
    return c;
}

void TPrvdStamdataObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdDataBlockObj::WriteDump(out, indent);
    // Prints a label for the record and leaves its bytes out of the dump.
    out << Pad(indent) << "STAMDATA-REC:" << '\n';
}

bool TPrvdStamdataObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdDataBlockObj::IsEqual(other)) {
        return false;
    }
    // Compares the complete record, including bytes that no getter here reads. The cast relies on
    // the base comparison having returned true.
    if (Record != static_cast<const TPrvdStamdataObj&>(*other).Record) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdStamdataObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    // The record goes out as raw bytes with no length in front, so Load must expect exactly the
    // same size.
    strm.Write(Record.data(), static_cast<std::int32_t>(Record.size()));
}

void TPrvdStamdataObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    // The space check comes before the read, so a stream that is too short is caught before Record
    // is overwritten.
    strm.CheckAvailable(static_cast<std::int64_t>(Record.size()));
    strm.Read(Record.data(), static_cast<std::int32_t>(Record.size()));
    // The repair works on the bytes just read, so it has to stay last. A loaded record can
    // therefore differ from what is on disk.
    RepairStamdataOnLoad(Record);
}

// The text accessors below pass a field's offset and its width. A getter and its setter must use
// the same pair, or a write could spill into the next field or a read could cut the text short.
std::string TPrvdStamdataObj::GetKundeNr() const {
    return StamdataText(Record, kKundeNr, 20);
}
void TPrvdStamdataObj::SetKundeNr(const std::string& value) {
    SetStamdataText(Record, kKundeNr, 20, value);
}
std::string TPrvdStamdataObj::GetNavn() const {
    return StamdataText(Record, kNavn1, 80);
}
void TPrvdStamdataObj::SetNavn(const std::string& value) {
    SetStamdataText(Record, kNavn1, 80, value);
}
std::string TPrvdStamdataObj::GetNavn2() const {
    return StamdataText(Record, kNavn2, 80);
}
void TPrvdStamdataObj::SetNavn2(const std::string& value) {
    SetStamdataText(Record, kNavn2, 80, value);
}
std::string TPrvdStamdataObj::GetOprOpr() const {
    return StamdataText(Record, kOprOpr, 3);
}
std::string TPrvdStamdataObj::GetRetOpr() const {
    return StamdataText(Record, kRetOpr, 3);
}

// An address outside the two groups of four lines gives an empty text, which callers cannot tell
// from a blank line.
std::string TPrvdStamdataObj::GetAdresseLinie(int group, int line) const {
    return ValidAddress(group, line) ? StamdataText(Record, AddressOffset(group, line), 80) : std::string();
}

// An invalid group or line is ignored without any signal to the caller.
void TPrvdStamdataObj::SetAdresseLinie(int group, int line, const std::string& value) {
    if (ValidAddress(group, line)) {
        SetStamdataText(Record, AddressOffset(group, line), 80, value);
    }
}

// Lets callers change the year on the block, while the work itself is done on the raw record.
void SetStamdataAar(bool keepPeriods, const std::string& yearText, TPrvdStamdataObj& stamdata) {
    SetStamdataAarRecord(keepPeriods, yearText, stamdata.Record);
}

// ---- Operators ---------------------------------------------------------------------

void TPrvdOprObj::SetId(const std::string& initials) {
    // The cut is made in Windows-1252, where each character is one byte. "ÆØÅB" is 7 bytes in
    // UTF-8 but 4 in Windows-1252, so it is cut to "ÆØÅ"; cutting the UTF-8 text at 3 bytes would
    // split the second letter.
    id_ = Cp1252ToUtf8(Utf8ToCp1252(initials).substr(0, 3));
}

void TPrvdOprObj::SetName(const std::string& name) {
    // Cut as in SetId, here to 255 bytes, the most that a one-byte length can count.
    name_ = Cp1252ToUtf8(Utf8ToCp1252(name).substr(0, 255));
}

void TPrvdOprObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = AssignTarget<TPrvdOprObj>(dest);
    d.id_ = id_;
    d.name_ = name_;
}

std::unique_ptr<TObjBase> TPrvdOprObj::Clone() const {
    auto c = std::make_unique<TPrvdOprObj>();
    AssignTo(*c);
    return c;
}

void TPrvdOprObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdBaseObj::WriteDump(out, indent);
    out << Pad(indent) << "Name        =" << name_ << '\n';
    out << Pad(indent) << "Id          =" << id_ << '\n';
}

bool TPrvdOprObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdBaseObj::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TPrvdOprObj&>(*other);
    // Texts are compared exactly, so initials that differ in case make the operators unequal.
    if (id_ != o.id_ || name_ != o.name_) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdOprObj::Save(TStrmDskObj& strm) const {
    TPrvdBaseObj::Save(strm);
    // The name is stored before the initials, and the initials go into a field of width 3, the
    // same limit that SetId enforces.
    strm.WriteShortStr(name_);
    strm.WriteShortStrField(id_, 3);
}

void TPrvdOprObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    // The members are set directly and not through SetId and SetName, so the cuts made there are
    // not applied again on loading.
    name_ = strm.ReadShortStr();
    id_ = strm.ReadShortStrField(3);
}

void TPrvdOprListObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    // Copying is left to the list, which receives the other block's list as its target.
    list_.AssignTo(AssignTarget<TPrvdOprListObj>(dest).list_);
}

std::unique_ptr<TObjBase> TPrvdOprListObj::Clone() const {
    auto c = std::make_unique<TPrvdOprListObj>();
    AssignTo(*c);
    return c;
}

void TPrvdOprListObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdDataBlockObj::WriteDump(out, indent);
    // Rows are indented three further than the block, which lines them up with fields printed
    // through Pad.
    list_.WriteDump(out, indent + 3);
}

bool TPrvdOprListObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdDataBlockObj::IsEqual(other)) {
        return false;
    }
    // The comparison is passed to the lists themselves; a difference found there is also marked on
    // this block.
    if (!list_.IsEqual(&static_cast<const TPrvdOprListObj&>(*other).list_)) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdOprListObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    list_.Save(strm);
}

void TPrvdOprListObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    // Replaces the present rows, so loading twice does not double them.
    LoadList(strm, list_);
}

// An index out of range gives null and not an exception. The list keeps ownership, so the pointer
// must not be freed and is no longer valid once its row is deleted.
TPrvdOprObj* TPrvdOprListObj::GetOpr(std::int32_t index) const {
    if (index < 0 || index >= list_.Count()) {
        return nullptr;
    }
    return list_.ItemAs<TPrvdOprObj>(index);
}

void TPrvdOprListObj::Add(std::unique_ptr<TPrvdOprObj> opr) {
    list_.Add(std::move(opr));
}

// Removes a row and either destroys it or hands it to the caller. Null comes back for an index out
// of range, for free set to true, and for a row of another type, so with free set it says nothing
// about success.
std::unique_ptr<TPrvdOprObj> TPrvdOprListObj::Delete(std::int32_t index, bool free) {
    if (index < 0 || index >= list_.Count()) {
        return nullptr;
    }
    std::unique_ptr<TObjBase> removed = list_.Delete(index);
    if (free) {
        return nullptr;
    }
    // The type is tested while removed still owns the row, so a row of another type is destroyed
    // on return and not leaked.
    auto* opr = dynamic_cast<TPrvdOprObj*>(removed.get());
    if (opr == nullptr) {
        return nullptr;
    }
    // Ownership passes to the typed pointer below. Without this release both pointers would delete
    // the same object.
    removed.release();
    return std::unique_ptr<TPrvdOprObj>(opr);
}

std::int32_t TPrvdOprListObj::IndexOfId(const std::string& initials) const {
    // The search text is shortened in the same way as in SetId, so "ABCD" finds the operator
    // stored as "ABC".
    const std::string wanted = Cp1252ToUtf8(Utf8ToCp1252(initials).substr(0, 3));
    for (std::int32_t i = 0; i < list_.Count(); ++i) {
        const TPrvdOprObj* opr = GetOpr(i);
        if (opr != nullptr && opr->GetId() == wanted) {
            // The first match wins when two operators share the same initials.
            return i;
        }
    }
    return -1;
}

// ---- Countries ---------------------------------------------------------------------

void TPrvdLandeObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = AssignTarget<TPrvdLandeObj>(dest);
    // Values are copied from one string object to the other, so the two countries share nothing
    // afterwards.
    d.Id.SetValue(Id.GetValue());
    d.Name.SetValue(Name.GetValue());
}

std::unique_ptr<TObjBase> TPrvdLandeObj::Clone() const {
    auto c = std::make_unique<TPrvdLandeObj>();
    AssignTo(*c);
    return c;
}

void TPrvdLandeObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdBaseObj::WriteDump(out, indent);
    out << Pad(indent) << "Id          =" << Id.GetValue() << '\n';
    out << Pad(indent) << "Name        =" << Name.GetValue() << '\n';
}

bool TPrvdLandeObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdBaseObj::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TPrvdLandeObj&>(*other);
    if (Id.GetValue() != o.Id.GetValue() || Name.GetValue() != o.Name.GetValue()) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdLandeObj::Save(TStrmDskObj& strm) const {
    TPrvdBaseObj::Save(strm);
    // Id and Name are written as whole string objects, unlike the operator's bare short strings,
    // so Load reads them with LoadString.
    Id.Save(strm);
    Name.Save(strm);
}

void TPrvdLandeObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    LoadString(strm, Id);
    LoadString(strm, Name);
}

void TPrvdLandeListObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    list_.AssignTo(AssignTarget<TPrvdLandeListObj>(dest).list_);
}

std::unique_ptr<TObjBase> TPrvdLandeListObj::Clone() const {
    auto c = std::make_unique<TPrvdLandeListObj>();
    AssignTo(*c);
    return c;
}

void TPrvdLandeListObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdDataBlockObj::WriteDump(out, indent);
    list_.WriteDump(out, indent + 3);
}

bool TPrvdLandeListObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdDataBlockObj::IsEqual(other)) {
        return false;
    }
    if (!list_.IsEqual(&static_cast<const TPrvdLandeListObj&>(*other).list_)) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdLandeListObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    list_.Save(strm);
}

void TPrvdLandeListObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    LoadList(strm, list_);
}

// Follows the same rules as GetOpr: null when out of range, and the list remains the owner.
TPrvdLandeObj* TPrvdLandeListObj::GetLand(std::int32_t index) const {
    if (index < 0 || index >= list_.Count()) {
        return nullptr;
    }
    return list_.ItemAs<TPrvdLandeObj>(index);
}

void TPrvdLandeListObj::Add(std::unique_ptr<TPrvdLandeObj> land) {
    list_.Add(std::move(land));
}

// ---- Running-number comment ------------------------------------------------------------

TPrvdLbnrKommentarObj::TPrvdLbnrKommentarObj() {
    SetBookMarkStr("LBNRKOMMENTAR");
}

void TPrvdLbnrKommentarObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    AssignTarget<TPrvdLbnrKommentarObj>(dest).Kommentar.SetValue(Kommentar.GetValue());
}

std::unique_ptr<TObjBase> TPrvdLbnrKommentarObj::Clone() const {
    auto c = std::make_unique<TPrvdLbnrKommentarObj>();
    AssignTo(*c);
    return c;
}

void TPrvdLbnrKommentarObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdDataBlockObj::WriteDump(out, indent);
    out << Pad(indent) << "Kommentar       =" << Kommentar.GetValue() << '\n';
}

bool TPrvdLbnrKommentarObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdDataBlockObj::IsEqual(other)) {
        return false;
    }
    if (Kommentar.GetValue() != static_cast<const TPrvdLbnrKommentarObj&>(*other).Kommentar.GetValue()) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdLbnrKommentarObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    Kommentar.Save(strm);
}

void TPrvdLbnrKommentarObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    // The comment is a short string object, so it is read under id 107 and not 112.
    LoadShortString(strm, Kommentar);
}

// ---- Last transfers ---------------------------------------------------------------------

TPrvdOverfoerselObj::TPrvdOverfoerselObj() {
    SetBookMarkStr("OVERFOERSEL");
}

void TPrvdOverfoerselObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    auto& d = AssignTarget<TPrvdOverfoerselObj>(dest);
    // Six short strings make up this block. A new one must be added to the copy, dump, comparison,
    // save and load alike, or it will be lost at one of these steps.
    d.SidsteAar.SetValue(SidsteAar.GetValue());
    d.ForrigeAar.SetValue(ForrigeAar.GetValue());
    d.SidsteSkat.SetValue(SidsteSkat.GetValue());
    d.SidsteVirk.SetValue(SidsteVirk.GetValue());
    d.SidstePR.SetValue(SidstePR.GetValue());
    d.SidsteVP.SetValue(SidsteVP.GetValue());
}

std::unique_ptr<TObjBase> TPrvdOverfoerselObj::Clone() const {
    auto c = std::make_unique<TPrvdOverfoerselObj>();
    AssignTo(*c);
    return c;
}

void TPrvdOverfoerselObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdDataBlockObj::WriteDump(out, indent);
    out << Pad(indent) << "SidsteAar       =" << SidsteAar.GetValue() << '\n';
    out << Pad(indent) << "ForrigeAar      =" << ForrigeAar.GetValue() << '\n';
    out << Pad(indent) << "SidsteSkat      =" << SidsteSkat.GetValue() << '\n';
    out << Pad(indent) << "SidsteVirk      =" << SidsteVirk.GetValue() << '\n';
    out << Pad(indent) << "SidstePR        =" << SidstePR.GetValue() << '\n';
    out << Pad(indent) << "SidsteVP        =" << SidsteVP.GetValue() << '\n';
}

bool TPrvdOverfoerselObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdDataBlockObj::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TPrvdOverfoerselObj&>(*other);
    if (SidsteAar.GetValue() != o.SidsteAar.GetValue() || ForrigeAar.GetValue() != o.ForrigeAar.GetValue() ||
        SidsteSkat.GetValue() != o.SidsteSkat.GetValue() ||
        SidsteVirk.GetValue() != o.SidsteVirk.GetValue() || SidstePR.GetValue() != o.SidstePR.GetValue() ||
        SidsteVP.GetValue() != o.SidsteVP.GetValue()) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdOverfoerselObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    // This order is the stored layout. The six values have the same type, so swapping two of them
    // here but not in Load would exchange their contents without raising an error.
    SidsteAar.Save(strm);
    ForrigeAar.Save(strm);
    SidsteSkat.Save(strm);
    SidsteVirk.Save(strm);
    SidstePR.Save(strm);
    SidsteVP.Save(strm);
}

void TPrvdOverfoerselObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    LoadShortString(strm, SidsteAar);
    LoadShortString(strm, ForrigeAar);
    LoadShortString(strm, SidsteSkat);
    LoadShortString(strm, SidsteVirk);
    LoadShortString(strm, SidstePR);
    LoadShortString(strm, SidsteVP);
}

} // namespace kursvang
