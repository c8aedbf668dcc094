/*
 * Implements the fields every private-data block carries and turns the class ids met in a stream
 * into objects. TPrvdStrmObj asks its base stream first, then CreatePrvdObjById with its fixed ids
 * and registered factories, then the loaders in the process-wide list, and the first object that
 * is not null wins. The factory table is guarded by a mutex. The loader list takes no lock, so
 * loaders belong in it before other threads start reading.
 */
#include "kursvang/datafiles/prvd_blocks.h"

#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/foundation/cp1252.h"

#include <map>
#include <mutex>

namespace kursvang {
namespace {

// Short strings hold at most 255 Windows-1252 characters.
std::string CutShort(const std::string& utf8) {
    // The cut is made on the Windows-1252 form, where a character is one byte, so it cannot split
    // a UTF-8 sequence. A text of 300 times "ø" is 600 bytes on entry and 300 after conversion;
    // 255 characters are kept, which is 510 bytes of UTF-8 again.
    return Cp1252ToUtf8(Utf8ToCp1252(utf8).substr(0, 255));
}

std::unique_ptr<TPrvdLoadListObj>& LoadListSlot() {
    // A static inside the function is built at the first call, so a registration made during
    // static initialization of another file already finds it.
    static std::unique_ptr<TPrvdLoadListObj> list;
    return list;
}

std::mutex& ClassTableMutex() {
    static std::mutex m;
    return m;
}

// The identifiers of the private-data classes.
bool IsPrvdClassId(std::uint16_t id) {
    return id >= 8010 && id <= 8100;
}

std::map<std::uint16_t, PrvdClassFactory>& ClassTable() {
    static std::map<std::uint16_t, PrvdClassFactory> table;
    return table;
}

} // namespace

// ---- TPrvdDataBlockObj ---------------------------------------------------------

void TPrvdDataBlockObj::SetDescStr(const std::string& s) {
    descStr_ = CutShort(s);
}

void TPrvdDataBlockObj::SetBookMarkStr(const std::string& s) {
    bookMarkStr_ = CutShort(s);
}

void TPrvdDataBlockObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = AssignTarget<TPrvdDataBlockObj>(dest);
    d.descStr_ = descStr_;
    d.bookMarkStr_ = bookMarkStr_;
    d.Version = Version;
}

std::unique_ptr<TObjBase> TPrvdDataBlockObj::Clone() const {
    auto c = std::make_unique<TPrvdDataBlockObj>();
    AssignTo(*c);
    return c;
}

void TPrvdDataBlockObj::WriteDump(std::ostream& out, int indent) const {
    TPrvdBaseObj::WriteDump(out, indent);
    const std::string pad(static_cast<std::size_t>(indent + 3), ' ');
    out << pad << "DescStr     =" << descStr_ << '\n';
    out << pad << "BookMarkStr =" << bookMarkStr_ << '\n';
    out << pad << "Version     =" << Version << '\n';
}

bool TPrvdDataBlockObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdBaseObj::IsEqual(other)) {
        return false;
    }
    // This cast checks nothing and dereferences the pointer, so the base comparison has to come
    // first and turn away null and objects of another class.
    const auto& o = static_cast<const TPrvdDataBlockObj&>(*other);
    if (descStr_ != o.descStr_ || bookMarkStr_ != o.bookMarkStr_ || Version != o.Version) {
        NotEqual();
        return false;
    }
    return true;
}

void TPrvdDataBlockObj::Save(TStrmDskObj& strm) const {
    TPrvdBaseObj::Save(strm);
    // The order of these three writes is the file layout. Load must read them in the same
    // sequence, after the base part.
    strm.WriteShortStr(descStr_);
    strm.WriteShortStr(bookMarkStr_);
    strm.WriteI32(Version);
}

void TPrvdDataBlockObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    descStr_ = strm.ReadShortStr();
    bookMarkStr_ = strm.ReadShortStr();
    Version = strm.ReadI32();
}

// ---- Validators and loaders -----------------------------------------------------

bool TPrvdBlockHeaderValidatorObj::Accept(const std::string&, const TStrmBookMarkHeader&) {
    return true;
}

std::unique_ptr<TObjStrmBase> TPrvdObjLoad::CreateObj(std::uint16_t, TStrmDskObj&) {
    // Null means that this loader does not know the id, and TPrvdStrmObj goes on to the next
    // loader.
    return nullptr;
}

void TPrvdObjLoad::Register(std::unique_ptr<TPrvdObjLoad> loader) {
    // The list comes into being with the first registration. After FreePrvdLoadList a further call
    // starts a new list without the earlier loaders.
    if (!LoadListSlot()) {
        CreatePrvdLoadList();
    }
    LoadListSlot()->Add(std::move(loader));
}

void TPrvdLoadListObj::Add(std::unique_ptr<TPrvdObjLoad> loader) {
    list_.push_back(std::move(loader));
}

TPrvdLoadListObj* PrvdLoadList() {
    return LoadListSlot().get();
}

void CreatePrvdLoadList() {
    // An existing list is replaced, and the loaders registered in it are dropped.
    LoadListSlot() = std::make_unique<TPrvdLoadListObj>();
}

void FreePrvdLoadList() {
    LoadListSlot().reset();
}

// ---- Factory ----------------------------------------------------------------------

void RegisterPrvdClass(std::uint16_t id, PrvdClassFactory factory) {
    if (!IsPrvdClassId(id)) {
        throw Exception("RegisterPrvdClass: id outside the private-data range: " + std::to_string(id));
    }
    std::lock_guard<std::mutex> lock(ClassTableMutex());
    // A second registration of an id replaces the first. For an id with its own case in
    // CreatePrvdObjById, such as 8020, the entry is stored but not consulted, because the switch
    // answers first.
    ClassTable()[id] = std::move(factory);
}

std::unique_ptr<TObjStrmBase> CreatePrvdObjById(std::uint16_t id, TStrmDskObj& strm) {
    switch (id) {
    case 8010:
        return LoadObject<TPrvdBaseObj>(strm);
    case 8020:
        return LoadObject<TPrvdDataBlockObj>(strm);
    case 8030:
        return LoadObject<TPrvdStamdataObj>(strm);
    case 8040:
        return LoadObject<TPrvdOprObj>(strm);
    case 8050:
        return LoadObject<TPrvdOprListObj>(strm);
    case 8070:
        return LoadObject<TPrvdLandeObj>(strm);
    case 8080:
        return LoadObject<TPrvdLandeListObj>(strm);
    case 8090:
        return LoadObject<TPrvdLbnrKommentarObj>(strm);
    case 8100:
        return LoadObject<TPrvdOverfoerselObj>(strm);
    default:
        break;
    }
    // Only ids of the range are ever registered; the customer block's records
    // (most of what a file holds) pass here without a look at the table.
    if (!IsPrvdClassId(id)) {
        return nullptr;
    }
    PrvdClassFactory factory;
    {
        // The factory is copied under the lock and called after its release. A factory that reads
        // nested objects comes back through this function, and a std::mutex cannot be taken twice
        // by one thread.
        std::lock_guard<std::mutex> lock(ClassTableMutex());
        auto it = ClassTable().find(id);
        if (it != ClassTable().end()) {
            factory = it->second;
        }
    }
    // An id in the range that has neither a case nor a registration, such as 8060 by default, ends
    // here with null, and the search goes on in the loader list.
    return factory ? factory(strm) : nullptr;
}

TPrvdStrmObj::TPrvdStrmObj() {
    BufferSize = 4096;
}

std::unique_ptr<TObjStrmBase> TPrvdStrmObj::CreateObjById(std::uint16_t id) {
    if (auto obj = TStrmDskObj::CreateObjById(id)) {
        return obj;
    }
    if (auto obj = CreatePrvdObjById(id, *this)) {
        return obj;
    }
    if (TPrvdLoadListObj* loaders = PrvdLoadList()) {
        for (std::int32_t i = 0; i < loaders->Count(); ++i) {
            if (TPrvdObjLoad* loader = loaders->Items(i)) {
                if (auto obj = loader->CreateObj(id, *this)) {
                    return obj;
                }
            }
        }
    }
    return nullptr;
}

} // namespace kursvang
