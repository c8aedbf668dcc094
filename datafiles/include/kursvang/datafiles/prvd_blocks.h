#pragma once
// The block base classes of private-data files, the block-header validators,
// the registered loaders and the private-data stream with its class factory.

#include "kursvang/foundation/obj_lists.h"
#include "kursvang/foundation/strm_dsk_obj.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kursvang {

/// Base of the blocks and block items of private-data files (identifier 8010).
class TPrvdBaseObj : public TObjStrmBase {
public:
    const char* ClassName() const override { return "TPrvdBaseObj"; }
    std::uint16_t RegId() const override { return 8010; }
    std::unique_ptr<TObjBase> Clone() const override { return std::make_unique<TPrvdBaseObj>(); }
};

/// A named block: the section of one bookmark (identifier 8020). Stored as
/// DescStr and BookMarkStr (short strings) and Version (int32).
class TPrvdDataBlockObj : public TPrvdBaseObj {
public:
    const char* ClassName() const override { return "TPrvdDataBlockObj"; }
    std::uint16_t RegId() const override { return 8020; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    const std::string& GetDescStr() const { return descStr_; }
    void SetDescStr(const std::string& s);
    /// The block's name, which is also the name of its bookmark.
    const std::string& GetBookMarkStr() const { return bookMarkStr_; }
    void SetBookMarkStr(const std::string& s);

    std::int32_t Version = 0;

private:
    std::string descStr_;
    std::string bookMarkStr_;
};

/// Decides whether a block stored behind a bookmark header may be read or
/// replaced. The base accepts everything.
class TPrvdBlockHeaderValidatorObj : public TObjBase {
public:
    const char* ClassName() const override { return "TPrvdBlockHeaderValidatorObj"; }
    virtual bool Accept(const std::string& headerText, const TStrmBookMarkHeader& header);
};

/// Creates the objects of further class identifiers while a private-data file
/// is read. The base creates nothing.
class TPrvdObjLoad : public TObjBase {
public:
    const char* ClassName() const override { return "TPrvdObjLoad"; }
    /// The object of class `id` loaded from `strm`, or nullptr when the id is not this loader's.
    virtual std::unique_ptr<TObjStrmBase> CreateObj(std::uint16_t id, TStrmDskObj& strm);
    /// Appends the loader to the registered loaders (created when missing), which own it.
    static void Register(std::unique_ptr<TPrvdObjLoad> loader);
};

/// The registered loaders, asked in the order of registration.
class TPrvdLoadListObj : public TObjBase {
public:
    const char* ClassName() const override { return "TPrvdLoadListObj"; }
    void Add(std::unique_ptr<TPrvdObjLoad> loader);
    std::int32_t Count() const { return static_cast<std::int32_t>(list_.size()); }
    TPrvdObjLoad* Items(std::int32_t index) const { return list_[static_cast<std::size_t>(index)].get(); }

private:
    // Asked for every record a file holds: kept by their own type, so that
    // asking costs no look at each loader's class.
    std::vector<std::unique_ptr<TPrvdObjLoad>> list_;
};

/// The program-wide loader list; nullptr until CreatePrvdLoadList. Set up and
/// freed by the start-up code on the main thread.
TPrvdLoadListObj* PrvdLoadList();
void CreatePrvdLoadList();
void FreePrvdLoadList();

/// The private-data classes 8010 to 8100 by identifier; nullptr for other ids.
std::unique_ptr<TObjStrmBase> CreatePrvdObjById(std::uint16_t id, TStrmDskObj& strm);

/// Lets a block class of the 8010..8100 range that lives elsewhere (the
/// customer-list entry, 8060) join CreatePrvdObjById. Only ids in that range.
using PrvdClassFactory = std::function<std::unique_ptr<TObjStrmBase>(TStrmDskObj&)>;
void RegisterPrvdClass(std::uint16_t id, PrvdClassFactory factory);

/// The stream of private-data files: 4096-byte buffer, and a class factory
/// that asks the stream file, then the private-data classes, then each
/// registered loader in order.
class TPrvdStrmObj : public TStrmDskObj {
public:
    TPrvdStrmObj();
    std::unique_ptr<TObjStrmBase> CreateObjById(std::uint16_t id) override;
};

} // namespace kursvang
