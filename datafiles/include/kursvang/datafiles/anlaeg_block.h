#pragma once
// This program's customer block "ANLAEG" of a customer file: the block class
// that carries the customer object (class 12600) with everything it owns,
// the header validator of the block, and the loader that turns the class
// identifiers met inside a customer block into model objects.
//
// Stored form at the bookmark "ANLAEG": a bookmark header (version 716,
// WrProgId = the running program's name, DescStr = the program title,
// VersionStr = the short version, WrProgVersion 860, the time of writing),
// then the block record (12520 and the data-block fields, name "ANLAEG",
// version 0), then the customer record (12600 ...).

#include "kursvang/datafiles/prvd_blocks.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kursvang {

inline constexpr const char* kAnlaegBlockName = "ANLAEG";
inline constexpr const char* kAnlaeg2PrBlockName = "ANLAEG2PR";
inline constexpr const char* kAnlaeg2SkBlockName = "ANLAEG2SK";
inline constexpr std::int32_t kAnlaegBlockVersion = 716;
inline constexpr std::uint16_t kKundeClassId = 12600;
/// The title this program writes into the headers of its blocks.
inline constexpr const char* kKundeFilProgramTitle = "Kursvang 2016";
inline constexpr std::int32_t kKundeFilWrProgVersion = 860;

/// The running program's name as the block headers carry it: its file name
/// without folder, up to the first "." ("Kursvang"). Taken from the program's
/// file unless set (tests and the converter set it).
std::string KundeFilProgramId();
void SetKundeFilProgramId(const std::string& id);

/// The short version text written into the customer block's header ("1.20").
std::string KundeFilVersionStr();
void SetKundeFilVersionStr(const std::string& text);

/// The customer block (identifier 12520). It carries the customer object;
/// the block owns a customer it read or was given with SetOwnedKunde, and
/// only refers to one given with SetKunde.
class TAnlaegDataBlockObj : public TPrvdDataBlockObj {
public:
    TAnlaegDataBlockObj();
    const char* ClassName() const override { return "TAnlaegDataBlockObj"; }
    std::uint16_t RegId() const override { return 12520; }
    /// The data-block part, and a clone of this block's customer for the target.
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    /// Same class and equal customers (by the customer's own IsEqual).
    bool IsEqual(const TObjBase* other) const override;
    /// The data-block part, then the customer's own record.
    void Save(TStrmDskObj& strm) const override;
    /// The data-block part, then a record that must be of class 12600
    /// (another class raises the stream's wrong-identifier error).
    void Load(TStrmDskObj& strm) override;

    TObjStrmBase* GetKunde() const { return kunde_; }
    /// Refers to a customer the caller keeps owning.
    void SetKunde(TObjStrmBase* kunde);
    void SetOwnedKunde(std::unique_ptr<TObjStrmBase> kunde);
    /// Hands the owned customer to the caller (nullptr when the block owns none).
    std::unique_ptr<TObjStrmBase> TakeKunde();

private:
    TObjStrmBase* kunde_ = nullptr;
    std::unique_ptr<TObjStrmBase> owned_;
};

/// Accepts a customer block whose header version is at most 716 and makes
/// that version the file version the model's load constructors read by. A
/// block written by a later program (above 716) is refused.
class TAnlaegValidatorObj : public TPrvdBlockHeaderValidatorObj {
public:
    const char* ClassName() const override { return "TAnlaegValidatorObj"; }
    bool Accept(const std::string& headerText, const TStrmBookMarkHeader& header) override;
};

/// The bookmark header written ahead of the customer block.
std::unique_ptr<TStrmBookMarkHeader> MakeAnlaegBookMarkHeader();

/// The 44 class identifiers a customer block may hold (9001, 12520, 12600,
/// 12700 ... 18100; 15400 and 15800 both stand for the old sale record, and
/// 13600 is not among them).
bool IsAnlaegClassId(std::uint16_t id);

/// Makes the loader create `id` through `factory` instead of the model's
/// class. Only identifiers of the customer-block table are accepted (others
/// raise kursvang::Exception).
void RegisterAnlaegClass(std::uint16_t id, PrvdClassFactory factory);
/// Forgets every registration (tests).
void ClearAnlaegClasses();

/// The loader of the customer block's classes: creates 12520 itself and every
/// other identifier of the table through a registered factory or else the
/// model's class factory; any other identifier gives nothing, so the next
/// loader (or the stream's id-not-found error) takes over.
class TAnlaegObjLoad : public TPrvdObjLoad {
public:
    const char* ClassName() const override { return "TAnlaegObjLoad"; }
    std::unique_ptr<TObjStrmBase> CreateObj(std::uint16_t id, TStrmDskObj& strm) override;
};

} // namespace kursvang
