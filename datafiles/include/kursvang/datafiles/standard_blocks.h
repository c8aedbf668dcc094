#pragma once
// The blocks the maker's programs share in their private-data files: master
// data (STAMDATA), operators, countries, the running-number comment and the
// record of the last transfers.

#include "kursvang/datafiles/prvd_blocks.h"
#include "kursvang/datafiles/stamdata_record.h"

#include <string>

namespace kursvang {

/// Master data (identifier 8030): one raw 1715-byte record. A record read
/// from a stream is in file order and already repaired (municipality codes,
/// period bounds); LoadPrvdStamdata hands it out in memory order.
class TPrvdStamdataObj : public TPrvdDataBlockObj {
public:
    TPrvdStamdataObj();
    const char* ClassName() const override { return "TPrvdStamdataObj"; }
    std::uint16_t RegId() const override { return 8030; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    std::string GetKundeNr() const;
    void SetKundeNr(const std::string& value); // at most 20 characters
    std::string GetNavn() const;
    void SetNavn(const std::string& value); // person 1, at most 80
    std::string GetNavn2() const;
    void SetNavn2(const std::string& value); // person 2, at most 80
    std::string GetOprOpr() const;
    std::string GetRetOpr() const;
    /// Group 1 or 2, line 1 to 4; out-of-range arguments give an empty text.
    std::string GetAdresseLinie(int group, int line) const;
    /// Ignored for out-of-range arguments; at most 80 characters.
    void SetAdresseLinie(int group, int line, const std::string& value);
    /// All 1715 bytes to zero.
    void ClearRecord() { Record.fill(0); }

    StamdataBytes Record{};
};

/// Moves the master data's year-bound dates to the income year `yearText`
/// (see SetStamdataAarRecord). The block must be in memory order.
void SetStamdataAar(bool keepPeriods, const std::string& yearText, TPrvdStamdataObj& stamdata);

/// An operator (identifier 8040): initials and name. Stored as the name
/// (short string), then the initials as a 4-byte field (length + 3 places).
class TPrvdOprObj : public TPrvdBaseObj {
public:
    const char* ClassName() const override { return "TPrvdOprObj"; }
    std::uint16_t RegId() const override { return 8040; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    const std::string& GetId() const { return id_; }
    void SetId(const std::string& initials); // at most 3 characters
    const std::string& GetName() const { return name_; }
    void SetName(const std::string& name); // at most 255 characters

private:
    std::string id_;
    std::string name_;
};

/// The operator list (identifier 8050), block "OPERATOERLIST".
class TPrvdOprListObj : public TPrvdDataBlockObj {
public:
    const char* ClassName() const override { return "TPrvdOprListObj"; }
    std::uint16_t RegId() const override { return 8050; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    std::int32_t Count() const { return list_.Count(); }
    /// nullptr when `index` is not below Count (or the item is no operator).
    TPrvdOprObj* GetOpr(std::int32_t index) const;
    void Add(std::unique_ptr<TPrvdOprObj> opr);
    /// Removes the operator (ignored out of range); it is handed back unless freed.
    std::unique_ptr<TPrvdOprObj> Delete(std::int32_t index, bool free);
    /// The first operator whose initials equal the first three characters of
    /// `initials` exactly (case-sensitive), or -1.
    std::int32_t IndexOfId(const std::string& initials) const;

private:
    TObjList list_;
};

/// A country (identifier 8070): Id and Name as TObjString records. Only read.
class TPrvdLandeObj : public TPrvdBaseObj {
public:
    const char* ClassName() const override { return "TPrvdLandeObj"; }
    std::uint16_t RegId() const override { return 8070; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    TObjString Id;
    TObjString Name;
};

/// The country list (identifier 8080).
class TPrvdLandeListObj : public TPrvdDataBlockObj {
public:
    const char* ClassName() const override { return "TPrvdLandeListObj"; }
    std::uint16_t RegId() const override { return 8080; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    std::int32_t Count() const { return list_.Count(); }
    TPrvdLandeObj* GetLand(std::int32_t index) const;
    void Add(std::unique_ptr<TPrvdLandeObj> land);

private:
    TObjList list_;
};

/// The comment of a running number (identifier 8090), block "LBNRKOMMENTAR".
class TPrvdLbnrKommentarObj : public TPrvdDataBlockObj {
public:
    TPrvdLbnrKommentarObj();
    const char* ClassName() const override { return "TPrvdLbnrKommentarObj"; }
    std::uint16_t RegId() const override { return 8090; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    TObjShortString Kommentar;
};

/// The record of the last transfers (identifier 8100), block "OVERFOERSEL".
class TPrvdOverfoerselObj : public TPrvdDataBlockObj {
public:
    TPrvdOverfoerselObj();
    const char* ClassName() const override { return "TPrvdOverfoerselObj"; }
    std::uint16_t RegId() const override { return 8100; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;

    TObjShortString SidsteAar;
    TObjShortString ForrigeAar;
    TObjShortString SidsteSkat;
    TObjShortString SidsteVirk;
    TObjShortString SidstePR;
    TObjShortString SidsteVP;
};

} // namespace kursvang
