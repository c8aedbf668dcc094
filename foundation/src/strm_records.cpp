/*
 * Copies, compares, saves and loads the bookmark records of a stream: a bookmark, the list that
 * owns bookmarks, the tail that holds such a list, and a header with version, text and time
 * fields. Each Load reads in exactly the order its Save wrote, starting with the base part, so the
 * two have to change together. The list keeps a name index that is built at the first lookup.
 * Bookmarks point back to their list through owner_, and a rename uses that pointer to drop the
 * index.
 */
#include "kursvang/foundation/civil_days.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace kursvang {

// ---- TStrmBookMark ---------------------------------------------------------------------

void TStrmBookMark::SetName(const std::string& name) {
    // The limit is counted in cp1252, where a character is one byte, so the cut cannot split a
    // UTF-8 sequence: 300 times "æ" is 600 bytes in UTF-8 but 300 here, and 255 whole letters
    // remain. A name within the limit is kept as given.
    const std::string cp = Utf8ToCp1252(name);
    name_ = cp.size() <= 255 ? name : Cp1252ToUtf8(cp.substr(0, 255));
    // The list's index is keyed by name, so a rename makes it stale.
    if (owner_ != nullptr) {
        owner_->Unindex();
    }
}

void TStrmBookMark::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TStrmBookMark>(dest);
    d.Position = Position;
    d.Value = Value;
    // The target keeps its own owner_, since it stays in whatever list it was in. That list loses
    // its index only when the name really changes.
    if (d.name_ != name_) {
        d.name_ = name_;
        if (d.owner_ != nullptr) {
            d.owner_->Unindex();
        }
    }
}

std::unique_ptr<TObjBase> TStrmBookMark::Clone() const {
    auto copy = std::make_unique<TStrmBookMark>();
    AssignTo(*copy);
    return copy;
}

bool TStrmBookMark::IsEqual(const TObjBase* other) const {
    // Has to succeed before the cast below, which makes no null or type test of its own.
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TStrmBookMark&>(*other);
    if (o.Position != Position || o.Value != Value || o.name_ != name_) {
        NotEqual();
        return false;
    }
    return true;
}

void TStrmBookMark::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    strm.WriteI32(Position);
    strm.WriteU16(Value);
    strm.WriteShortStr(name_);
}

void TStrmBookMark::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Position = strm.ReadI32();
    Value = strm.ReadU16();
    // Set directly and not through SetName, so no index is dropped here; the list's Load does that
    // through Adopt once the elements are in place.
    name_ = strm.ReadShortStr();
}

// ---- TStrmBookMarks ----------------------------------------------------------------------

void TStrmBookMarks::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TStrmBookMarks>(dest);
    list_.AssignTo(d.list_);
    // The copied elements do not get an owner from AssignTo, so the target list has to claim them
    // and drop the index of its former contents.
    d.Adopt();
}

std::unique_ptr<TObjBase> TStrmBookMarks::Clone() const {
    auto copy = std::make_unique<TStrmBookMarks>();
    AssignTo(*copy);
    return copy;
}

void TStrmBookMarks::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    list_.Save(strm);
    // A closing zero byte belongs to the format; Load reads it and ignores its value.
    strm.WriteU8(0);
}

void TStrmBookMarks::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    // Read into a local list and checked element by element before the swap, so a foreign object
    // raises the error while the present bookmarks are still in place. The check is also what
    // permits the unchecked cast in GetBookMark.
    std::unique_ptr<TObjList> list = strm.ReadObj<TObjList>(105);
    for (std::int32_t i = 0; i < list->Count(); ++i) {
        if (list->ItemAs<TStrmBookMark>(i) == nullptr) {
            throw ESDLoadError("TStrmBookMarks.Load: Not a bookmark", 0);
        }
    }
    list_.Swap(*list);
    Adopt();
    strm.ReadU8();
}

TStrmBookMark* TStrmBookMarks::GetBookMark(std::int32_t index) const {
    // Only bookmarks enter the list (AddNew, and Load checks every element).
    return index >= 0 && index < Count() ? static_cast<TStrmBookMark*>(list_.Items(index)) : nullptr;
}

TStrmBookMark& TStrmBookMarks::AddNew(const std::string& name) {
    auto bm = std::make_unique<TStrmBookMark>();
    // Named before owner_ is set, so that SetName does not throw away an index that the lines
    // below can simply extend.
    bm->SetName(name);
    bm->owner_ = this;
    TStrmBookMark& ref = *bm;
    const std::int32_t index = list_.Add(std::move(bm));
    if (indexed_) {
        // try_emplace leaves an existing entry alone: with duplicate names the lowest index keeps
        // the name, just as when IndexOfName builds the index.
        byName_.try_emplace(ref.GetName(), index);
    }
    return ref;
}

// Must run whenever the contents of list_ have been replaced as a whole. It sets the back pointers
// that renaming relies on, and drops an index that describes the old contents.
void TStrmBookMarks::Adopt() noexcept {
    Unindex();
    for (std::int32_t i = 0; i < Count(); ++i) {
        GetBookMark(i)->owner_ = this;
    }
}

// Gives the lowest index with this name, or -1. The first call fills byName_ even though the
// method is const, so simultaneous lookups from several threads need a lock outside.
std::int32_t TStrmBookMarks::IndexOfName(const std::string& name) const {
    if (!indexed_) {
        byName_.reserve(static_cast<std::size_t>(Count()));
        for (std::int32_t i = 0; i < Count(); ++i) {
            byName_.try_emplace(GetBookMark(i)->GetName(), i);
        }
        indexed_ = true;
    }
    const std::string cp = Utf8ToCp1252(name);
    // Cut the same way as in SetName; otherwise a name longer than 255 characters would never
    // match its stored, shortened form.
    const auto hit = byName_.find(cp.size() <= 255 ? name : Cp1252ToUtf8(cp.substr(0, 255)));
    return hit != byName_.end() ? hit->second : -1;
}

// Removes one bookmark and, with shift, closes the gap up to the next higher Position. From
// positions 100, 250 and 400, deleting the first gives len 150 and leaves 100 and 250. An invalid
// index returns false and leaves len alone, as does a call without shift.
bool TStrmBookMarks::DeleteAt(std::int32_t index, std::int32_t& len, bool shift,
                              std::unique_ptr<TStrmBookMark>* removed) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    std::unique_ptr<TObjBase> obj = list_.Delete(index);
    // Later bookmarks have moved down one place, so the indexes stored in byName_ no longer hold.
    Unindex();
    auto* bm = static_cast<TStrmBookMark*>(obj.get());
    bm->owner_ = nullptr;
    const std::int32_t p = bm->Position;
    if (shift) {
        bool any = false;
        std::int32_t e = 0;
        // Searches the whole list for the smallest Position above p, since the list need not be
        // sorted. Bookmarks at p itself neither end the gap nor move.
        for (std::int32_t i = 0; i < Count(); ++i) {
            const std::int32_t q = GetBookMark(i)->Position;
            if (q > p && (!any || q < e)) {
                e = q;
                any = true;
            }
        }
        if (any) {
            len = e - p;
            for (std::int32_t i = 0; i < Count(); ++i) {
                TStrmBookMark* other = GetBookMark(i);
                if (other->Position > p) {
                    other->Position -= len;
                }
            }
        } else {
            // No bookmark lies after p, so there is no distance to report and nothing is moved.
            len = -1;
        }
    }
    if (removed != nullptr) {
        // Gives up ownership before removed takes it, so the object has one owner. When removed is
        // null, obj destroys the bookmark on return.
        obj.release();
        removed->reset(bm);
    }
    return true;
}

// ---- TStrmTail -----------------------------------------------------------------------------

namespace {
// A length byte of 9 followed by nine letters. The literal is split because D is a hex digit and
// would otherwise be read as part of the \x escape.
constexpr char kTailMagic[] = "\x09"
                              "DSTRMTAIL";
}

void TStrmTail::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    BookMarks.Save(strm);
    // Ten bytes, without the terminating zero of the literal.
    strm.Write(kTailMagic, 10);
    strm.WriteU8(0);
    strm.WriteI32(TailPos);
}

void TStrmTail::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    std::unique_ptr<TStrmBookMarks> marks = strm.ReadObj<TStrmBookMarks>(115);
    BookMarks.Swap(*marks);
    char magic[10];
    strm.Read(magic, 10);
    // Compared with memcmp because the buffer has no terminating zero. A mismatch stops the load
    // before TailPos is read.
    if (std::memcmp(magic, kTailMagic, 10) != 0) {
        throw ESDLoadError("TStrmTail.Load: No trailer", 120);
    }
    strm.ReadU8();
    TailPos = strm.ReadI32();
}

// ---- TStrmBookMarkHeader -------------------------------------------------------------------

void TStrmBookMarkHeader::AssignTo(TObjBase& dest) const {
    TObjStrmBase::AssignTo(dest);
    auto& d = AssignTarget<TStrmBookMarkHeader>(dest);
    d.Version = Version;
    d.BookMarkStr.SetValue(BookMarkStr.GetValue());
    d.WrProgId.SetValue(WrProgId.GetValue());
    d.DescStr.SetValue(DescStr.GetValue());
    d.VersionStr.SetValue(VersionStr.GetValue());
    d.WrProgVersion = WrProgVersion;
    d.wrDateTime_ = wrDateTime_;
}

std::unique_ptr<TObjBase> TStrmBookMarkHeader::Clone() const {
    auto copy = std::make_unique<TStrmBookMarkHeader>();
    AssignTo(*copy);
    return copy;
}

bool TStrmBookMarkHeader::IsEqual(const TObjBase* other) const {
    if (!TObjStrmBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TStrmBookMarkHeader&>(*other);
    // The write time counts too: two headers with the same fields but saved at different moments
    // are unequal.
    if (o.Version != Version || o.BookMarkStr.GetValue() != BookMarkStr.GetValue() ||
        o.WrProgId.GetValue() != WrProgId.GetValue() || o.DescStr.GetValue() != DescStr.GetValue() ||
        o.VersionStr.GetValue() != VersionStr.GetValue() || o.WrProgVersion != WrProgVersion ||
        o.wrDateTime_ != wrDateTime_) {
        NotEqual();
        return false;
    }
    return true;
}

namespace {
constexpr double kFirstDateTime = -693593.0; // 1-1-0001
constexpr double kLastDateTime = 2958465.0;  // 31-12-9999

std::string DateTimeText(double dt) {
    // A stored value comes from the file: one that is no number or lies
    // outside 1-1-0001 .. 31-12-9999 is shown as such, never converted.
    if (!std::isfinite(dt) || dt < kFirstDateTime || dt >= kLastDateTime + 1.0) {
        return "(ugyldig dato)";
    }
    // Days since 30-12-1899 to a civil date, then the time of day.
    const double day = std::floor(dt);
    const CivilDate c = kursvang::CivilFromDays(static_cast<long long>(day) - kDateOf1970);
    // Rounded to the nearest second. The fraction counts forward from the floored day also before
    // 1899: -0.25 is day -1 plus 0.75, giving 29-12-1899 18:00:00.
    long long secs = static_cast<long long>(std::floor((dt - day) * 86400.0 + 0.5));
    // Rounding can reach a full day: 0.999999 gives 86400, which would print as 24:00:00. It is
    // held at 23:59:59 so the date stays right.
    if (secs >= 86400) {
        secs = 86399;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04lld %02lld:%02lld:%02lld", c.day, c.month, c.year,
                  secs / 3600, secs / 60 % 60, secs % 60);
    return buf;
}
} // namespace

void TStrmBookMarkHeader::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    const std::string pad(static_cast<std::size_t>(indent + 3), ' ');
    out << pad << "Version        =" << Version << "\n"
        << pad << "VersionStr     =" << VersionStr.GetValue() << "\n"
        << pad << "BookMarkStr    =" << BookMarkStr.GetValue() << "\n"
        << pad << "WrProgId       =" << WrProgId.GetValue() << "\n"
        << pad << "DescStr        =" << DescStr.GetValue() << "\n"
        << pad << "WrProgVersion  =" << WrProgVersion << "\n"
        << pad << "WrDateTime     =" << DateTimeText(wrDateTime_) << "\n";
}

void TStrmBookMarkHeader::Save(TStrmDskObj& strm) const {
    TObjStrmBase::Save(strm);
    strm.WriteI32(Version);
    BookMarkStr.Save(strm);
    WrProgId.Save(strm);
    DescStr.Save(strm);
    VersionStr.Save(strm);
    strm.WriteI32(WrProgVersion);
    // Stamped in a const method, so the object in memory afterwards carries the same time as the
    // file.
    wrDateTime_ = strm.Now();
    strm.WriteDouble(wrDateTime_);
    // Set only after the header's own fields, at the same point as in Load.
    strm.SetSectionVersion(Version);
}

void TStrmBookMarkHeader::Load(TStrmDskObj& strm) {
    TObjStrmBase::Load(strm);
    Version = strm.ReadI32();
    // The four strings are told apart by order alone, and VersionStr comes last here although
    // WriteDump shows it first.
    BookMarkStr.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    WrProgId.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    DescStr.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    VersionStr.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    WrProgVersion = strm.ReadI32();
    wrDateTime_ = strm.ReadDouble();
    strm.SetSectionVersion(Version);
}

} // namespace kursvang
