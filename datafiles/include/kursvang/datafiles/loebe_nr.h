#pragma once
// The running numbers of one customer: up to nine customer files per income
// year, told apart by the last character of the name, each with a comment in
// its LBNRKOMMENTAR block. Number 1 always exists; new ones are copies.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kursvang {

struct TLbNrRec {
    /// The running number; -1 when it has no file.
    std::int32_t LoebeNr = -1;
    std::string Kommentar;
};

/// Records for the running numbers 1 to 9.
using TLbNrList = std::array<TLbNrRec, 9>;

inline constexpr const char* kLbNrWriteFailed = "Fejl ved skrivning af data. Genstart programmet.";

class LoebeNrModel {
public:
    virtual ~LoebeNrModel() = default;
    /// `folder` holds the files; `kundeFilNavn` is a name without folder
    /// whose last character is a running number.
    void Setup(const std::string& folder, const std::string& kundeFilNavn);

    /// "Løbenummer for kundenr. " and the name without its extension.
    std::string Caption() const;
    /// The path of running number n (1 to 9).
    std::string PathOf(int n) const;
    /// The name of running number n (KundeFilNavn); PathOf finds its file.
    std::string NameWith(int n) const;
    /// The running number of the name given to Setup.
    int CurrentNumber() const;

    /// Reads every record: the comment of an existing file (its block, else
    /// DefaultComment); -1 for a number without a file.
    void LoadAll();
    void LoadOne(int n);
    /// (number, text " n comment") of every existing number, in order.
    std::vector<std::pair<int, std::string>> Items() const;
    /// The numbers 2 to 9 without a file.
    std::vector<int> FreeNumbers() const;
    /// The number the new-number dialog proposes: one above the highest
    /// existing, or the first free one when that is above 9; 0 when none is free.
    int ProposedNumber() const;

    /// Writes the comment of n into its file. On failure the backup of the
    /// customer file named in the common settings is put back, but only when
    /// that setting names this very file; the message is shown and n is no
    /// longer listed.
    bool SaveComment(int n, const std::string& kommentar);
    /// Makes running number `to` as a copy of `from` with a comment. Refused
    /// for a number that is not free.
    bool Create(int from, int to, const std::string& kommentar);
    /// Deletes the file of n under its lock (refused for a customer open in
    /// this program or held by another user; the lock says so).
    bool Delete(int n);

    /// The comment of a file without a comment block.
    virtual std::string DefaultComment() const { return {}; }
    /// Called after a comment was written.
    virtual void AfterWrite() {}

    TLbNrList List{};

private:
    std::string folder_;
    std::string name_;
};

} // namespace kursvang
