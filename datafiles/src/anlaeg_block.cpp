/*
 * Wraps one customer object as a data block, supplies the header stored with it, and turns class
 * identifiers back into objects when a stream is read. The block refers to its customer through
 * one pointer, whether the customer is owned or only borrowed, and copying, comparing and saving
 * go through that pointer. Loading hands the stream the customer's identifier, and the loader
 * below picks the creator for an identifier. Header texts and class factories are process-wide
 * state, each group behind its own mutex, so overrides must be set before a header is made or a
 * stream read.
 */
#include "kursvang/datafiles/anlaeg_block.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_factory.h"

#include <algorithm>
#include <array>
#include <map>
#include <mutex>
#include <optional>

namespace kursvang {
namespace {

constexpr std::array<std::uint16_t, 44> kAnlaegClassIds = {
    9001,  12520, 12600, 12700, 12800, 12900, 13000, 13100, 13200, 13300, 13400, 13500, 13800, 13900, 14000,
    14100, 14600, 14700, 14800, 14900, 15000, 15200, 15300, 15400, 15500, 15600, 15800, 16100, 16200, 16300,
    16400, 16600, 16700, 16800, 16900, 17000, 17100, 17200, 17300, 17500, 17700, 17900, 18000, 18100};

// An unset optional means that the getter works out a default at each call; a text set to empty
// still counts as set and is returned.
struct Texts {
    std::mutex mutex;
    std::optional<std::string> programId;
    std::optional<std::string> versionStr;
};

Texts& HeaderTexts() {
    static Texts texts;
    return texts;
}

struct ClassTable {
    std::mutex mutex;
    std::map<std::uint16_t, PrvdClassFactory> factories;
};

ClassTable& Classes() {
    static ClassTable table;
    return table;
}

} // namespace

std::string KundeFilProgramId() {
    Texts& t = HeaderTexts();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.programId) {
        return *t.programId;
    }
    return TextBefore(InitialApplicationTitle(), ".");
}

void SetKundeFilProgramId(const std::string& id) {
    Texts& t = HeaderTexts();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.programId = id;
}

std::string KundeFilVersionStr() {
    Texts& t = HeaderTexts();
    std::lock_guard<std::mutex> lock(t.mutex);
    if (t.versionStr) {
        return *t.versionStr;
    }
    return GetVersionNumber();
}

void SetKundeFilVersionStr(const std::string& text) {
    Texts& t = HeaderTexts();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.versionStr = text;
}

// ---- Block ---------------------------------------------------------------------------------------

TAnlaegDataBlockObj::TAnlaegDataBlockObj() {
    SetBookMarkStr(kAnlaegBlockName);
}

// Borrows the customer: the caller keeps ownership and must keep it alive while the block uses it.
// Any owned customer is deleted first, so the one the block owns must not be passed in.
void TAnlaegDataBlockObj::SetKunde(TObjStrmBase* kunde) {
    owned_.reset();
    kunde_ = kunde;
}

void TAnlaegDataBlockObj::SetOwnedKunde(std::unique_ptr<TObjStrmBase> kunde) {
    // The pointer is taken from owned_ because the parameter is empty after the move.
    owned_ = std::move(kunde);
    kunde_ = owned_.get();
}

// Leaves the block without a customer in either case, but a borrowed one is not handed out: the
// result is then nullptr.
std::unique_ptr<TObjStrmBase> TAnlaegDataBlockObj::TakeKunde() {
    kunde_ = nullptr;
    return std::move(owned_);
}

// The destination gets its own clone even when this block only borrows its customer, so the two
// share nothing.
void TAnlaegDataBlockObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    auto& d = AssignTarget<TAnlaegDataBlockObj>(dest);
    if (kunde_ == nullptr) {
        d.SetOwnedKunde(nullptr);
        return;
    }
    std::unique_ptr<TObjBase> copy = kunde_->Clone();
    auto* typed = dynamic_cast<TObjStrmBase*>(copy.get());
    if (typed == nullptr) {
        throw EInvalidCast();
    }
    // Released only after the cast has succeeded; until then copy still owns the clone and frees
    // it if the exception is thrown.
    copy.release();
    d.SetOwnedKunde(std::unique_ptr<TObjStrmBase>(typed));
}

std::unique_ptr<TObjBase> TAnlaegDataBlockObj::Clone() const {
    auto c = std::make_unique<TAnlaegDataBlockObj>();
    AssignTo(*c);
    return c;
}

bool TAnlaegDataBlockObj::IsEqual(const TObjBase* other) const {
    if (!IsExactClass<TAnlaegDataBlockObj>(other)) {
        NotEqual();
        return false;
    }
    const auto& o = static_cast<const TAnlaegDataBlockObj&>(*other);
    if (kunde_ == nullptr || o.kunde_ == nullptr) {
        // At least one side is null here, so the pointers differ exactly when one block has a
        // customer and the other has none.
        if (kunde_ != o.kunde_) {
            NotEqual();
            return false;
        }
        return true;
    }
    if (!kunde_->IsEqual(o.kunde_)) {
        NotEqual();
        return false;
    }
    return true;
}

void TAnlaegDataBlockObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    if (kunde_ == nullptr) {
        throw Exception("TAnlaegDataBlockObj.Save: no customer");
    }
    // The customer follows the base part directly, the order in which Load reads them back.
    kunde_->Save(strm);
}

void TAnlaegDataBlockObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    SetOwnedKunde(strm.ReadNextID(kKundeClassId));
}

// ---- Validator and header ------------------------------------------------------------------------

bool TAnlaegValidatorObj::Accept(const std::string& headerText, const TStrmBookMarkHeader& header) {
    if (!TPrvdBlockHeaderValidatorObj::Accept(headerText, header) || header.Version > kAnlaegBlockVersion) {
        return false;
    }
    // Reached only for an accepted header, so a refused one leaves the recorded file version as it
    // was.
    SetAnlaegFilVersion(header.Version);
    return true;
}

std::unique_ptr<TStrmBookMarkHeader> MakeAnlaegBookMarkHeader() {
    auto h = std::make_unique<TStrmBookMarkHeader>();
    h->Version = kAnlaegBlockVersion;
    h->SetBookMarkStr(kAnlaegBlockName);
    h->SetWrProgId(KundeFilProgramId());
    h->SetDescStr(kKundeFilProgramTitle);
    h->SetVersionStr(KundeFilVersionStr());
    h->WrProgVersion = kKundeFilWrProgVersion;
    return h;
}

// ---- Loader --------------------------------------------------------------------------------------

bool IsAnlaegClassId(std::uint16_t id) {
    return std::find(kAnlaegClassIds.begin(), kAnlaegClassIds.end(), id) != kAnlaegClassIds.end();
}

void RegisterAnlaegClass(std::uint16_t id, PrvdClassFactory factory) {
    // CreateObj returns nullptr for identifiers outside the table before it looks at the
    // factories, so such a registration could never take effect.
    if (!IsAnlaegClassId(id)) {
        throw Exception("RegisterAnlaegClass: id not in the customer block's table: " + std::to_string(id));
    }
    ClassTable& t = Classes();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.factories[id] = std::move(factory);
}

void ClearAnlaegClasses() {
    ClassTable& t = Classes();
    std::lock_guard<std::mutex> lock(t.mutex);
    t.factories.clear();
}

std::unique_ptr<TObjStrmBase> TAnlaegObjLoad::CreateObj(std::uint16_t id, TStrmDskObj& strm) {
    if (auto inherited = TPrvdObjLoad::CreateObj(id, strm)) {
        return inherited;
    }
    if (id == 12520) {
        return LoadObject<TAnlaegDataBlockObj>(strm);
    }
    if (!IsAnlaegClassId(id)) {
        return nullptr;
    }
    // The factory is copied under the lock and called after its release. A factory may thus load
    // nested objects through this loader, or register classes, without locking the same mutex
    // twice.
    PrvdClassFactory factory;
    {
        ClassTable& t = Classes();
        std::lock_guard<std::mutex> lock(t.mutex);
        if (auto it = t.factories.find(id); it != t.factories.end()) {
            factory = it->second;
        }
    }
    if (factory) {
        return factory(strm);
    }
    RegisterKundeClasses();
    return CreateModelObjById(id, strm);
}

} // namespace kursvang
