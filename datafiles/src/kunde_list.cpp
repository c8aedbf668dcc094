#include "kursvang/datafiles/kunde_list.h"

#include "kursvang/datafiles/kunde_list_checks.h"
#include "kursvang/datafiles/prvd_header.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"
#include "prvd_file_ops.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <mutex>
#include <set>
#include <vector>

namespace kursvang {
namespace {

std::string Pad15(std::int64_t value) {
    return LeftPadZero(std::to_string(value), 15);
}

// A stream header that is not valid reads as an empty user text.
std::string ReadUserText(TStrmDskObj& strm) {
    try {
        return strm.ReadHeaderStr();
    } catch (const ESDInvalidHeader&) {
        return {};
    }
}

// The fields of one record, read no further than its end: a text that would
// pass it is cut there, and from then on every field gives its default.
class RecordFields {
public:
    RecordFields(TStrmDskObj& strm, std::int64_t end)
        : strm_(strm)
        , end_(end) {}
    std::string Text() {
        if (!fits(1)) {
            return {};
        }
        std::int64_t length = strm_.ReadU8();
        const std::int64_t left = end_ - strm_.GetStrmPos();
        if (length > left) {
            length = left;
            ended_ = true;
        }
        return Cp1252ToUtf8(strm_.ReadBytes(static_cast<std::int32_t>(length)));
    }
    std::int16_t I16(std::int16_t otherwise) { return fits(2) ? strm_.ReadI16() : otherwise; }
    double Double(double otherwise) { return fits(8) ? strm_.ReadDouble() : otherwise; }

private:
    bool fits(std::int64_t bytes) {
        ended_ = ended_ || end_ - strm_.GetStrmPos() < bytes;
        return !ended_;
    }
    TStrmDskObj& strm_;
    std::int64_t end_;
    bool ended_ = false;
};

constexpr std::uint16_t kEntryClassId = 8060;

// Where each section of an open list ends: at the next section or where the
// index begins.
class ListSections {
public:
    explicit ListSections(TStrmDskObj& strm) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(strm.FileName(), ec);
        const std::int64_t fileSize = ec ? 0 : static_cast<std::int64_t>(size);
        bool hasTail = false;
        dataEnd_ = std::min(prvd_detail::DataEnd(strm, fileSize, hasTail), fileSize);
        for (std::int32_t i = 0; i < strm.BookMarks().Count(); ++i) {
            starts_.push_back(strm.BookMarks().GetBookMark(i)->Position);
        }
        std::sort(starts_.begin(), starts_.end());
    }
    std::int64_t EndOf(std::int64_t start) const {
        const auto next = std::upper_bound(starts_.begin(), starts_.end(), start);
        return next == starts_.end() ? dataEnd_ : std::min<std::int64_t>(*next, dataEnd_);
    }

private:
    std::vector<std::int64_t> starts_;
    std::int64_t dataEnd_ = 0;
};

// Positions the stream after the class id of the bookmark's section when that
// section holds a customer entry, and answers where its record must end (0
// when it holds none).
std::int64_t EntryRecordEnd(TStrmDskObj& strm, const ListSections& sections, std::int32_t index) {
    const std::int32_t start = strm.BookMarks().GetBookMark(index)->Position;
    const std::int64_t end = sections.EndOf(start);
    if (start >= TStrmDskObj::kHeaderSize && end - start >= 2) {
        strm.SetStrmPos(start);
        if (strm.ReadU16() == kEntryClassId) {
            return end;
        }
    }
    return 0;
}

// The object of the bookmark's section. A customer entry is read within its own record.
std::unique_ptr<TObjStrmBase> ReadListSection(TStrmDskObj& strm, const ListSections& sections,
                                              std::int32_t index) {
    if (const std::int64_t end = EntryRecordEnd(strm, sections, index); end > 0) {
        auto entry = std::make_unique<TPrvdKundeBlockObj>();
        entry->LoadWithin(strm, end);
        return entry;
    }
    strm.SetStrmPos(strm.BookMarks().GetBookMark(index)->Position);
    strm.SetSectionVersion(0);
    return strm.ReadNext();
}

// The sections whose record holds the customer's number, in the index's order.
std::vector<std::int32_t> SectionsHoldingKunde(TStrmDskObj& strm, const std::string& kundeId) {
    const ListSections sections(strm);
    std::vector<std::int32_t> found;
    for (std::int32_t i = 0; i < strm.BookMarks().Count(); ++i) {
        if (const std::int64_t end = EntryRecordEnd(strm, sections, i); end > 0) {
            if (RecordFields(strm, end).Text() == kundeId) {
                found.push_back(i);
            }
        }
    }
    return found;
}

// The section of one customer: the first, in the index's order, whose record
// holds the number, as the whole list's read finds it. The name in the index
// does not decide: in a damaged list it may name another customer's section.
std::int32_t SectionOfKunde(TStrmDskObj& strm, const std::string& kundeId) {
    const std::vector<std::int32_t> found = SectionsHoldingKunde(strm, kundeId);
    return found.empty() ? TStrmDskObj::kNoSection : found.front();
}

bool HeaderAccepted(const std::string& headerText, int blockType) {
    return AcceptPrvdVersion(ParsePrvdHeader(headerText, blockType).version, blockType);
}

// What an existing list file holds before an entry is written into it.
enum class ListFileState { Empty, Stream, Damaged };

ListFileState InspectListFile(const std::string& fileName) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(fileName, ec);
    if (!ec && size == 0) {
        return ListFileState::Empty;
    }
    try {
        TPrvdStrmObj strm;
        strm.OpenReadStrm(fileName);
        try {
            strm.ReadHeaderStr();
        } catch (const ESDInvalidHeader&) {
            strm.CloseStrm();
            return ListFileState::Damaged;
        }
        // An index naming one customer twice cannot be updated safely: the
        // update would replace one of them while a read finds the other.
        std::set<std::string> names;
        for (std::int32_t i = 0; i < strm.BookMarks().Count(); ++i) {
            if (!names.insert(strm.BookMarks().GetBookMark(i)->GetName()).second) {
                strm.CloseStrm();
                return ListFileState::Damaged;
            }
        }
        strm.CloseStrm();
    } catch (...) {
        // Opening failed (in use, gone): the update itself reports it.
    }
    return ListFileState::Stream;
}

void Indent(std::ostream& out, int indent) {
    out << std::string(static_cast<std::size_t>(indent < 0 ? 0 : indent), ' ');
}

} // namespace

bool IsPossibleOptDato(double optDato) {
    // 1-1-0100 and the day after 31-12-9999, counted from 30-12-1899.
    constexpr double kFirst = -657434.0;
    constexpr double kPastLast = 2958466.0;
    return std::isfinite(optDato) && optDato >= kFirst && optDato < kPastLast;
}

std::string DamagedListText(const std::string& fileName) {
    return "Kundelisten " + FileNameOnly(fileName) +
           " er beskadiget og blev ikke opdateret. Filen er uændret; vælg \"Genopbyg kundeliste\".";
}

// ---- Entry ---------------------------------------------------------------------------------------

void TPrvdKundeBlockObj::NumberChanged() const {
    if (list_ != nullptr) {
        list_->Unindex();
    }
}

void TPrvdKundeBlockObj::SetKundeId(const std::string& s) {
    if (s != kundeId_) {
        kundeId_ = s;
        NumberChanged();
    }
}
void TPrvdKundeBlockObj::SetNavn(const std::string& s) {
    navn_ = s;
}
void TPrvdKundeBlockObj::SetOprOpr(const std::string& s) {
    oprOpr_ = s;
}
void TPrvdKundeBlockObj::SetRetOpr(const std::string& s) {
    retOpr_ = s;
}
void TPrvdKundeBlockObj::SetOptOpr(const std::string& s) {
    optOpr_ = s;
}

void TPrvdKundeBlockObj::AssignTo(TObjBase& dest) const {
    auto& d = AssignTarget<TPrvdKundeBlockObj>(dest);
    d.SetKundeId(kundeId_);
    d.LoebeNr = LoebeNr;
    d.navn_ = navn_;
    d.oprOpr_ = oprOpr_;
    d.OprDato = OprDato;
    d.retOpr_ = retOpr_;
    d.RetDato = RetDato;
    d.optOpr_ = optOpr_;
    d.OptDato = OptDato;
    d.Year = Year;
}

std::unique_ptr<TObjBase> TPrvdKundeBlockObj::Clone() const {
    auto c = std::make_unique<TPrvdKundeBlockObj>();
    AssignTo(*c);
    return c;
}

bool TPrvdKundeBlockObj::IsEqual(const TObjBase* other) const {
    if (!IsExactClass<TPrvdKundeBlockObj>(other)) {
        NotEqual();
        return false;
    }
    const auto& o = static_cast<const TPrvdKundeBlockObj&>(*other);
    const bool equal = kundeId_ == o.kundeId_ && LoebeNr == o.LoebeNr && navn_ == o.navn_ &&
                       oprOpr_ == o.oprOpr_ && OprDato == o.OprDato && retOpr_ == o.retOpr_ &&
                       RetDato == o.RetDato && optOpr_ == o.optOpr_ && OptDato == o.OptDato && Year == o.Year;
    if (!equal) {
        NotEqual();
    }
    return equal;
}

void TPrvdKundeBlockObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdBaseObj::WriteDump(out, indent);
    auto line = [&](const char* label, const std::string& value) {
        Indent(out, indent + 3);
        out << label << value << '\n';
    };
    auto day = [](std::int16_t d) { return DayNoToDateStr(static_cast<std::uint16_t>(d), ".", true); };
    line("KundeId     =", kundeId_);
    line("LoebeNr     =", std::to_string(LoebeNr));
    line("Navn        =", navn_);
    line("OprOpr      =", oprOpr_);
    line("OprDato     =", day(OprDato));
    line("RetOpr      =", retOpr_);
    line("RetDato     =", day(RetDato));
    line("OptOpr      =", optOpr_);
    line("OptDato     =", FormatDateTimeStr("dd-mm-yyyy hh:nn:ss", OptDato));
    line("Year        =", std::to_string(Year));
}

void TPrvdKundeBlockObj::Save(TStrmDskObj& strm) const {
    TPrvdBaseObj::Save(strm);
    strm.WriteShortStr(kundeId_);
    strm.WriteI16(LoebeNr);
    strm.WriteShortStr(navn_);
    strm.WriteShortStr(oprOpr_);
    strm.WriteI16(OprDato);
    strm.WriteShortStr(retOpr_);
    strm.WriteI16(RetDato);
    strm.WriteShortStr(optOpr_);
    strm.WriteDouble(OptDato != 0.0 ? OptDato + kOptDatoShift : 0.0);
    strm.WriteI16(Year);
}

void TPrvdKundeBlockObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    LoadWithin(strm, std::numeric_limits<std::int64_t>::max());
}

void TPrvdKundeBlockObj::LoadWithin(TStrmDskObj& strm, std::int64_t end) {
    RecordFields in(strm, end);
    const TPrvdKundeBlockObj fresh;
    SetKundeId(in.Text());
    LoebeNr = in.I16(fresh.LoebeNr);
    navn_ = in.Text();
    oprOpr_ = in.Text();
    OprDato = in.I16(fresh.OprDato);
    retOpr_ = in.Text();
    RetDato = in.I16(fresh.RetDato);
    optOpr_ = in.Text();
    const double stored = in.Double(fresh.OptDato + kOptDatoShift);
    const double optDato = stored != 0.0 ? stored - kOptDatoShift : 0.0;
    OptDato = IsPossibleOptDato(optDato) ? optDato : 0.0;
    Year = in.I16(fresh.Year);
}

std::string TPrvdKundeBlockObj::GetSortKey(int key) const {
    // The days are unsigned: as signed numbers every date after 18-09-1989
    // would be negative and sort before the older ones.
    auto day = [](std::int16_t d) -> std::string {
        const auto u = static_cast<std::uint16_t>(d);
        return u == kNoDayNo ? std::string() : Pad15(u);
    };
    switch (key) {
    case 0:
    case 9:
        return kundeId_;
    case 1:
        return LeftPadZero(std::to_string(LoebeNr), 2);
    case 2:
        return navn_;
    case 3:
        return oprOpr_;
    case 4:
        return day(OprDato);
    case 5:
        return retOpr_;
    case 6:
        return day(RetDato);
    case 7:
        return optOpr_;
    case 8:
        return IsPossibleOptDato(OptDato) ? Pad15(static_cast<std::int64_t>(std::trunc(OptDato)))
                                          : std::string();
    case 10:
        return std::to_string(Year);
    case 11:
        return GetSortKey(0) + GetSortKey(1) + GetSortKey(10);
    default:
        return {};
    }
}

void RegisterKundeListClasses() {
    static std::once_flag once;
    std::call_once(once, [] { RegisterPrvdClass(kEntryClassId, LoadObject<TPrvdKundeBlockObj>); });
}

// ---- List ----------------------------------------------------------------------------------------

TPrvdKundeListObj::TPrvdKundeListObj() {
    RegisterKundeListClasses();
}

void TPrvdKundeListObj::AssignTo(TObjBase& dest) const {
    auto& d = AssignTarget<TPrvdKundeListObj>(dest);
    d.list_.Clear();
    for (std::int32_t i = 0; i < list_.Count(); ++i) {
        d.list_.Add(list_.Items(i) != nullptr ? list_.Items(i)->Clone() : nullptr);
    }
    d.Adopt();
    d.StrmLoadFile = StrmLoadFile;
    d.StrmSaveFile = StrmSaveFile;
    d.FreeText = FreeText;
    d.RetrySeconds = RetrySeconds;
}

std::unique_ptr<TObjBase> TPrvdKundeListObj::Clone() const {
    auto c = std::make_unique<TPrvdKundeListObj>();
    AssignTo(*c);
    return c;
}

void TPrvdKundeListObj::WriteDump(std::ostream& out, int indent) const {
    TObjStrmBase::WriteDump(out, indent);
    Indent(out, indent);
    out << "StrmLoadFile =" << StrmLoadFile << '\n';
    Indent(out, indent);
    out << "StrmSaveFile =" << StrmSaveFile << '\n';
    list_.WriteDump(out, indent + 3);
}

TPrvdKundeBlockObj* TPrvdKundeListObj::EntryAt(std::int32_t index) const {
    if (index < 0 || index >= list_.Count()) {
        return nullptr;
    }
    return list_.ItemAs<TPrvdKundeBlockObj>(index);
}

void TPrvdKundeListObj::Adopt() {
    Unindex();
    for (std::int32_t i = 0; i < list_.Count(); ++i) {
        if (TPrvdKundeBlockObj* e = EntryAt(i)) {
            e->list_ = this;
        }
    }
}

void TPrvdKundeListObj::Add(std::unique_ptr<TPrvdKundeBlockObj> entry) {
    TPrvdKundeBlockObj* added = entry.get();
    const std::int32_t index = list_.Add(std::move(entry));
    if (added == nullptr) {
        return;
    }
    added->list_ = this;
    if (indexed_) {
        byNumber_.try_emplace(added->GetKundeId(), index);
    }
}

std::unique_ptr<TPrvdKundeBlockObj> TPrvdKundeListObj::Extract(std::int32_t index) {
    if (index < 0 || index >= list_.Count()) {
        return nullptr;
    }
    std::unique_ptr<TObjBase> obj = list_.Delete(index);
    Unindex();
    auto* typed = dynamic_cast<TPrvdKundeBlockObj*>(obj.get());
    if (typed == nullptr) {
        return nullptr;
    }
    typed->list_ = nullptr;
    obj.release();
    return std::unique_ptr<TPrvdKundeBlockObj>(typed);
}

std::int32_t TPrvdKundeListObj::IndexOf(const TPrvdKundeBlockObj* entry) const {
    return list_.IndexOf(entry);
}

std::int32_t TPrvdKundeListObj::IndexOfKundeId(const std::string& id) const {
    if (!indexed_) {
        byNumber_.clear();
        byNumber_.reserve(static_cast<std::size_t>(list_.Count()));
        for (std::int32_t i = 0; i < list_.Count(); ++i) {
            if (const TPrvdKundeBlockObj* e = EntryAt(i)) {
                byNumber_.try_emplace(e->GetKundeId(), i);
            }
        }
        indexed_ = true;
    }
    const auto hit = byNumber_.find(id);
    return hit != byNumber_.end() ? hit->second : -1;
}

void TPrvdKundeListObj::Clear(bool /*free*/) {
    list_.Clear();
    Unindex();
}

void TPrvdKundeListObj::Sort(int key, bool descending) {
    Unindex();
    // Each entry's texts are made once, in upper case as the comparison takes
    // them, not twice per comparison: a list holds thousands of entries. Equal
    // keys order by descending customer number (key 0 itself keeps the order).
    struct Keyed {
        std::string key;
        std::string number;
        std::unique_ptr<TObjBase> item;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(static_cast<std::size_t>(list_.Count()));
    for (auto& item : list_.TakeAll()) {
        const auto* e = dynamic_cast<const TPrvdKundeBlockObj*>(item.get());
        std::string text = e != nullptr ? UpperStr(e->GetSortKey(key)) : std::string();
        std::string number = e != nullptr && key != 0 ? UpperStr(e->GetSortKey(0)) : std::string();
        keyed.push_back({std::move(text), std::move(number), std::move(item)});
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        const int c = CompareCp1252(a.key, b.key);
        return c != 0 ? c < 0 : CompareCp1252(b.number, a.number) < 0;
    });
    if (descending) {
        std::reverse(keyed.begin(), keyed.end());
    }
    for (auto& k : keyed) {
        list_.Add(std::move(k.item));
    }
}

bool TPrvdKundeListObj::LoadFromFile(const std::string& fileName, const Filter& filter) {
    RegisterKundeListClasses();
    TPrvdStrmObj strm;
    strm.OpenReadStrmEx(fileName);
    try {
        const std::string header = ReadUserText(strm);
        if (!HeaderAccepted(header, 0)) {
            strm.CloseStrm();
            return false;
        }
        TObjList fresh;
        // Entries are found by their customer number, so a damaged list that
        // names a number twice keeps the first: the later one could never be
        // reached, and writing it back would store the number twice again.
        std::set<std::string> numbers;
        const ListSections sections(strm);
        const std::int32_t n = strm.BookMarks().Count();
        for (std::int32_t i = 0; i < n; ++i) {
            std::unique_ptr<TObjStrmBase> obj = ReadListSection(strm, sections, i);
            const auto* entry = dynamic_cast<const TPrvdKundeBlockObj*>(obj.get());
            if (entry != nullptr && !numbers.insert(entry->GetKundeId()).second) {
                continue;
            }
            if (obj && (!filter || filter(*obj))) {
                fresh.Add(std::move(obj));
            }
        }
        strm.CloseStrm();
        list_.Swap(fresh);
        Adopt();
        return true;
    } catch (...) {
        strm.AbortStrm();
        throw;
    }
}

bool TPrvdKundeListObj::SaveAllToFile(const std::string& fileName) {
    const std::string header = BuildPrvdHeader(FreeText);
    TPrvdStrmObj strm;
    strm.WriteRetries = RetrySeconds;
    strm.OpenWriteStrm(fileName);
    try {
        strm.WriteHeaderStr(header);
        for (std::int32_t i = 0; i < list_.Count(); ++i) {
            const TPrvdKundeBlockObj* e = EntryAt(i);
            if (e == nullptr) {
                continue;
            }
            strm.AddBookMark(0, e->GetKundeId());
            e->Save(strm);
        }
        strm.CloseStrm();
    } catch (...) {
        strm.AbortStrm();
        throw;
    }
    return true;
}

bool TPrvdKundeListObj::SaveEntry(const std::string& fileName, bool newFile, const TPrvdKundeBlockObj& entry,
                                  bool checkHeader) {
    errorText_.clear();
    TPrvdStrmObj strm;
    strm.ReadRetries = RetrySeconds;
    strm.WriteRetries = RetrySeconds;
    if (!newFile) {
        // A list of 0 bytes (left by a full disk or a crash) holds no entry to
        // keep: it is written anew. Bytes that are no list are not touched.
        switch (InspectListFile(fileName)) {
        case ListFileState::Empty:
            newFile = true;
            break;
        case ListFileState::Damaged:
            errorText_ = DamagedListText(fileName);
            return false;
        case ListFileState::Stream:
            break;
        }
    }
    if (newFile) {
        const std::string header = BuildPrvdHeader(FreeText);
        strm.OpenWriteStrm(fileName);
        try {
            strm.WriteHeaderStr(header);
            strm.AddBookMark(0, entry.GetKundeId());
            entry.Save(strm);
            strm.CloseStrm();
        } catch (...) {
            strm.AbortStrm();
            throw;
        }
        return true;
    }
    try {
        // The entry and the header's version go into the file in one
        // replacement: a program killed at any moment leaves the old list or
        // the new one, never the new entry under the old header.
        bool refused = false;
        bool foreign = false;
        bool ambiguous = false;
        // The section replaced is the one holding the customer's record. An
        // index that names another section by this number would, after the
        // write, name two sections alike: the list is left as it is.
        const std::string& kundeId = entry.GetKundeId();
        // Two records holding the number are no better: the replaced one goes
        // to the end of the list, and a read would then find the other first.
        const auto choose = [&](TStrmDskObj& s) {
            const std::vector<std::int32_t> holding = SectionsHoldingKunde(s, kundeId);
            const std::int32_t own = holding.empty() ? TStrmDskObj::kNoSection : holding.front();
            const std::int32_t named = s.BookMarks().IndexOfName(kundeId);
            if (holding.size() > 1 || (named >= 0 && named != own)) {
                ambiguous = true;
                return TStrmDskObj::kLeaveFileAlone;
            }
            return own;
        };
        const bool replaced = strm.UpdateBookMarkAndUserText(
            fileName, kundeId, nullptr, entry,
            [&](std::string& header) {
                if (checkHeader && !HeaderAccepted(header, 2)) {
                    refused = true;
                    return false;
                }
                // A list of another program keeps its header text; when the
                // list's own reads would then refuse the file, nothing is written.
                const std::string updated = UpdatePrvdHeaderVersion(header, 2);
                if (!prvd_detail::ReadableHeader(updated, 2)) {
                    foreign = true;
                    return false;
                }
                header = updated;
                return true;
            },
            choose);
        if (ambiguous) {
            errorText_ = DamagedListText(fileName);
            return false;
        }
        if (refused) {
            // Writing nothing is no success: the caller must be able to tell the user.
            errorText_ = kKundelisteVersionText;
            return false;
        }
        if (foreign) {
            errorText_ = prvd_detail::ForeignHeaderText(fileName, "Kundelisten");
            return false;
        }
        if (!replaced) {
            errorText_ = kKundelisteIoErrorText;
        }
        return replaced;
    } catch (const ESDFileInUse&) {
        errorText_ = kKundelisteInUseText;
    } catch (...) {
        errorText_ = kKundelisteIoErrorText;
    }
    return false;
}

std::unique_ptr<TPrvdKundeBlockObj> TPrvdKundeListObj::LoadEntry(const std::string& fileName,
                                                                 const std::string& kundeId) {
    RegisterKundeListClasses();
    TPrvdStrmObj strm;
    strm.OpenReadStrm(fileName);
    try {
        const std::string header = ReadUserText(strm);
        std::unique_ptr<TObjStrmBase> obj;
        if (HeaderAccepted(header, 2)) {
            const std::int32_t index = SectionOfKunde(strm, kundeId);
            if (index >= 0) {
                obj = ReadListSection(strm, ListSections(strm), index);
            }
        }
        strm.CloseStrm();
        auto* typed = dynamic_cast<TPrvdKundeBlockObj*>(obj.get());
        if (typed == nullptr) {
            return nullptr;
        }
        obj.release();
        return std::unique_ptr<TPrvdKundeBlockObj>(typed);
    } catch (...) {
        strm.AbortStrm();
        throw;
    }
}

bool TPrvdKundeListObj::DeleteEntry(const std::string& fileName, const std::string& kundeId) {
    try {
        TPrvdStrmObj strm;
        strm.ReadRetries = RetrySeconds;
        return strm.DeleteChosenSection(fileName,
                                        [&kundeId](TStrmDskObj& s) { return SectionOfKunde(s, kundeId); });
    } catch (...) {
        return false;
    }
}

} // namespace kursvang
