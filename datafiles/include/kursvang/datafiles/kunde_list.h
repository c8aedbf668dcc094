#pragma once
// The customer-list files "KUNDELST.LST" (local area) and "ARKIVLST.LST"
// (shared archive): private-data files with one plain section per customer,
// named by the customer number. The format is shared with the sibling
// programs, and several users may update an archive list at once, so an entry
// is replaced on its own, waiting up to 5 seconds for a file another user holds.

#include "kursvang/datafiles/prvd_blocks.h"
#include "kursvang/foundation/obj_lists.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

namespace kursvang {

class TPrvdKundeListObj;

/// One customer of a list (identifier 8060). Stored after the identifier:
/// KundeId, LoebeNr (int16), Navn, OprOpr, OprDato (int16), RetOpr, RetDato
/// (int16), OptOpr, OptDato (double), Year (int16); texts are short strings.
class TPrvdKundeBlockObj : public TPrvdBaseObj {
public:
    /// OptDato is stored plus this many days (1 January of the year 1 is day 1); 0 stays 0.
    static constexpr double kOptDatoShift = 693594.0;
    /// The creation and change days of a new entry: no day.
    static constexpr std::int16_t kNoDay = -1;

    const char* ClassName() const override { return "TPrvdKundeBlockObj"; }
    std::uint16_t RegId() const override { return 8060; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;
    bool IsEqual(const TObjBase* other) const override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    /// Reads the fields of an entry whose record ends at the stream position
    /// `end`: a text that would run past it is cut there, and every field
    /// after it keeps the value of a new entry. An entry of a damaged list so
    /// never takes the bytes that follow its record (another section, the
    /// index), which change whenever another entry is saved.
    void LoadWithin(TStrmDskObj& strm, std::int64_t end);

    const std::string& GetKundeId() const { return kundeId_; }
    void SetKundeId(const std::string& s);
    const std::string& GetNavn() const { return navn_; }
    void SetNavn(const std::string& s);
    const std::string& GetOprOpr() const { return oprOpr_; }
    void SetOprOpr(const std::string& s);
    const std::string& GetRetOpr() const { return retOpr_; }
    void SetRetOpr(const std::string& s);
    const std::string& GetOptOpr() const { return optOpr_; }
    void SetOptOpr(const std::string& s);

    /// The text this entry sorts by for a sort key 0 to 11. The creation and
    /// change days (keys 4 and 6) are unsigned 16-bit day numbers, so dates
    /// after 1989 sort in date order; "no day" gives an empty text, which
    /// sorts before every date. Other keys give an empty text.
    std::string GetSortKey(int key) const;

    std::int16_t LoebeNr = 0;
    /// 16-bit day numbers counted from 1-1-1900, read unsigned; -1 (65535) is no day.
    std::int16_t OprDato = kNoDay;
    std::int16_t RetDato = kNoDay;
    /// Date and time of the fetch from the archive, days since 30-12-1899.
    double OptDato = 65535.0;
    std::int16_t Year = 0;
    /// Not stored: the list's error text, copied here when writing the entry failed.
    std::string ErrorText;

private:
    friend class TPrvdKundeListObj;
    // A change of the number tells the list that holds the entry, whose index it moves.
    void NumberChanged() const;

    // The list that holds this entry (not owned; none when it is in no list).
    TPrvdKundeListObj* list_ = nullptr;
    std::string kundeId_;
    std::string navn_;
    std::string oprOpr_;
    std::string retOpr_;
    std::string optOpr_;
};

/// Makes the private-data stream know the list entry (identifier 8060).
/// Every operation of TPrvdKundeListObj does it; other readers call it first.
void RegisterKundeListClasses();

/// The entries of one list file and the operations on the file.
class TPrvdKundeListObj : public TObjStrmBase {
public:
    using Filter = std::function<bool(const TObjStrmBase&)>;

    TPrvdKundeListObj();
    const char* ClassName() const override { return "TPrvdKundeListObj"; }
    void AssignTo(TObjBase& dest) const override;
    std::unique_ptr<TObjBase> Clone() const override;
    void WriteDump(std::ostream& out, int indent) const override;

    std::int32_t Count() const { return list_.Count(); }
    /// nullptr when `index` is not below Count.
    TPrvdKundeBlockObj* EntryAt(std::int32_t index) const;
    /// Appends; the list owns the entry.
    void Add(std::unique_ptr<TPrvdKundeBlockObj> entry);
    /// Removes the entry without freeing it; nullptr past the end.
    std::unique_ptr<TPrvdKundeBlockObj> Extract(std::int32_t index);
    /// The index of that very object, or -1.
    std::int32_t IndexOf(const TPrvdKundeBlockObj* entry) const;
    /// The first entry whose KundeId equals `id` exactly, or -1. The numbers
    /// are kept in an index (a list holds thousands of customers, and a
    /// rebuild looks up each file's number), which follows every change of
    /// the list and of an entry's number.
    std::int32_t IndexOfKundeId(const std::string& id) const;
    /// Removes every entry (frees them; with `free` false they are dropped just the same).
    void Clear(bool free = true);
    /// Sorts by a key of GetSortKey (without regard to case, by our Windows-1252
    /// table); for a key other than 0, entries of equal key texts keep the
    /// order of descending customer numbers. Descending reverses the result.
    void Sort(int key, bool descending);

    /// Reads every entry of the file (header checked as the file, version 100).
    /// Each object read is given to `filter` (nullptr keeps all); false keeps
    /// it out. False when the header is refused: the list is then unchanged.
    /// Stream errors (missing file, file in use) pass to the caller.
    bool LoadFromFile(const std::string& fileName, const Filter& filter = nullptr);
    /// Writes the file anew with every entry; stream errors pass to the caller.
    bool SaveAllToFile(const std::string& fileName);
    /// Writes one entry. A new file is created with it (stream errors pass);
    /// in an existing file only its section is replaced, waiting up to 5
    /// seconds for a file in use, and no error passes: the result is false
    /// with ErrorText set ("Kundelisten opdateres i øjeblikket af en anden
    /// bruger." when the file stayed in use). A header version this program
    /// may not write is refused: nothing is written and the result is false.
    bool SaveEntry(const std::string& fileName, bool newFile, const TPrvdKundeBlockObj& entry,
                   bool checkHeader = true);
    /// The entry of one customer, or nullptr when there is none or the header
    /// is refused; open errors pass to the caller.
    std::unique_ptr<TPrvdKundeBlockObj> LoadEntry(const std::string& fileName, const std::string& kundeId);
    /// Cuts the customer's section out of the file; false on every failure.
    bool DeleteEntry(const std::string& fileName, const std::string& kundeId);

    /// The error text of the last failed SaveEntry.
    const std::string& ErrorText() const { return errorText_; }

    /// How long opens of a list file held by another user are retried, in seconds.
    std::int32_t RetrySeconds = 5;
    std::string StrmLoadFile;
    std::string StrmSaveFile;
    /// Part 12 of the header of a file written from scratch.
    std::string FreeText;

private:
    friend class TPrvdKundeBlockObj;
    void Unindex() const noexcept {
        byNumber_.clear();
        indexed_ = false;
    }
    // Makes this list the holder of every entry it has.
    void Adopt();

    TObjList list_;
    std::string errorText_;
    // The first index of each number; built by the first look-up after a
    // change that moves entries or renames one, kept up to date by Add.
    mutable std::unordered_map<std::string, std::int32_t> byNumber_;
    mutable bool indexed_ = false;
};

inline constexpr const char* kKundelisteInUseText = "Kundelisten opdateres i øjeblikket af en anden bruger.";
inline constexpr const char* kKundelisteIoErrorText = "Der er opstået en læse/skrive fejl.";
inline constexpr const char* kKundelisteVersionText =
    "Kundelisten er skrevet af en anden programversion og kan ikke opdateres.";

} // namespace kursvang
