#pragma once
// The post-number and municipality lists behind the linked post-number, town,
// municipality-name and municipality-number boxes: read once from the XML
// file, kept sorted, and asked for the items of each box and for the entry
// that matches another box's text. Plain C++; the boxes live in
// post_by_kom_link.h.

#include "kursvang/foundation/exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

enum class TXMLParseType { xmlptAll, xmlptPostCity, xmlptMunicipality };

/// A missing post-number file, or one the XML parser cannot read.
class EPostByKom : public Exception {
public:
    using Exception::Exception;
};

struct TPostNrByNavnObj {
    std::uint16_t PostNr = 0;
    std::string ByNavn;                  ///< trimmed
    std::vector<std::uint16_t> KomNumre; ///< sorted, no repeats
};

struct TSatserObj {
    std::uint16_t KomNr = 0;
    std::uint16_t Aar = 0;
    double AmtPct = 0, KommunePct = 0, KirkePct = 0, GrundskyldPr = 0, AmtGrundskyldPr = 0;
};

struct TKomObj {
    std::string Navn; ///< trimmed
    std::uint16_t Nr = 0;
    std::uint16_t NytNr = 0;
    std::uint16_t FoersteAar = 0;
    std::uint16_t SidsteAar = 0;
    std::uint16_t StartAar = 0;
    std::vector<TSatserObj> Satser; ///< by municipality number, then year
};

struct TKomSkiftObj {
    std::uint16_t KomNr = 0;
    std::uint16_t NytNr = 0;
    std::uint16_t FoersteAar = 0;
};

/// Town names in the program's own Danish order: case-insensitive through
/// our own table, Æ, Ø and Å after Z in that order, "Aa" read as two letters.
bool DanishLess(const std::string& a, const std::string& b);
bool DanishEqual(const std::string& a, const std::string& b);

class TPostByKomLists {
public:
    TPostByKomLists();

    /// Reads the file once; later calls do nothing. A missing file raises
    /// "<routine>: XML file not found. Filename = '<file>'.", an unreadable
    /// one the parser's error (both EPostByKom).
    void Load(const std::string& file, TXMLParseType type,
              const std::string& routine = "TPostByKomLink.ActivateLink");
    bool Loaded() const { return loaded_; }

    std::uint16_t AppYear() const { return appYear_; }
    /// Taken only above 2000.
    void SetAppYear(int year);
    std::string Version() const { return version_; }

    /// The year rule of the municipality boxes.
    bool KommuneVises(const TKomObj& kom) const;

    // The sorted lists.
    const std::vector<TPostNrByNavnObj>& PostNumre() const { return postByNr_; }
    const std::vector<TPostNrByNavnObj>& Byer() const { return postByBy_; }
    const std::vector<TKomObj>& KommunerByNavn() const { return komByNavn_; }
    const std::vector<TKomObj>& KommunerByNr() const { return komByNr_; }
    const std::vector<TKomSkiftObj>& KomSkift() const { return komSkift_; }

    // Look-ups.
    /// Empty when the number is not in the list.
    std::string ByOfPostNr(int postNr) const;
    /// -1 when the town is not in the list.
    int PostNrOfBy(const std::string& by) const;
    /// -1 when the name (or its successor) is not in the list.
    int KomNrOfNavn(const std::string& navn) const;
    /// Empty when the number (or its successor) is not in the list.
    std::string KomNavnOfNr(int nr) const;
    const TPostNrByNavnObj* FindPostNr(int postNr) const;
    const TPostNrByNavnObj* FindBy(const std::string& by) const;
    const TKomObj* FindKomNr(int nr) const;

    // The items of the four boxes.
    std::vector<std::string> PostNrItems() const;
    std::vector<std::string> ByItems() const;
    std::vector<std::string> KomNavnItems() const;
    std::vector<std::string> KomNrItems() const;

    /// The municipalities of one post-number entry that the boxes offer:
    /// names sorted, numbers in the entry's order, and the name to select
    /// (the first with which `byText` begins, ignoring case, else the first).
    struct KomValg {
        std::vector<std::string> Navne;
        std::vector<std::string> Numre;
        std::string Valgt;
    };
    KomValg KommunerAf(const TPostNrByNavnObj* post, const std::string& byText) const;

    /// "0800" for 800.
    static std::string PostNrText(int postNr);
    /// The number of a post-box text; 65535 when it is not one.
    static int PostNrOfText(const std::string& text);

private:
    bool loaded_ = false;
    std::uint16_t appYear_;
    std::string version_;
    std::vector<TPostNrByNavnObj> postByNr_;
    std::vector<TPostNrByNavnObj> postByBy_;
    std::vector<TKomObj> komByNavn_;
    std::vector<TKomObj> komByNr_;
    std::vector<TKomSkiftObj> komSkift_;
};

} // namespace kursvang
