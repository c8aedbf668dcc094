// Reading the post-number file and the look-ups of the linked boxes.

#include "kursvang/ui/panels/post_by_kom_lists.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <pugixml.hpp>

namespace kursvang {

namespace {

// The sort key of a town name: upper case by our table, then Æ, Ø and Å moved
// past every other letter in the Danish order.
std::string danishKey(const std::string& text) {
    // In the code page Å comes before Æ and Ø. The new values 0xFD, 0xFE and 0xFF put them in the
    // order Æ, Ø, Å, and since strings compare their bytes as unsigned, all three follow A to Z.
    // The key serves comparison only and is not for display.
    std::string key = Utf8ToCp1252(text);
    for (char& c : key) {
        unsigned char b = Cp1252Upper(static_cast<unsigned char>(c));
        switch (b) {
        case 0xC6:
            b = 0xFD;
            break; // Æ
        case 0xD8:
            b = 0xFE;
            break; // Ø
        case 0xC5:
            b = 0xFF;
            break; // Å
        default:
            break;
        }
        c = static_cast<char>(b);
    }
    return key;
}

// Whole numbers that cannot be read count as 0.
std::uint16_t wholeNumber(const char* text) {
    const std::string t = TrimBoth(text ? text : "");
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be used up: "12a" gives 0, not 12.
    if (ec != std::errc() || end != t.data() + t.size())
        return 0;
    return static_cast<std::uint16_t>(value);
}

// Rates carry the full stop as decimal separator, whatever the locale.
double rate(const char* text) {
    const std::string t = TrimBoth(text ? text : "");
    double value = 0;
    // from_chars ignores the locale. A comma stops the reading early, so "25,1" counts as 0 and
    // not as 25.
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size())
        return 0;
    return value;
}

// The element descendants of `node` named `name`, in document order. The walk
// keeps no stack of its own: a file nested as deep as it likes cannot
// overflow the program's.
void descendants(const pugi::xml_node& node, const char* name, std::vector<pugi::xml_node>& out) {
    // A match does not end the descent, so a wanted element inside another one is found too. For a
    // first child a with child b and sibling c, the order is a, b, c. Climbing stops when it
    // reaches `node`, so that node's own siblings are never visited.
    pugi::xml_node at = node.first_child();
    while (at) {
        pugi::xml_node next;
        if (at.type() == pugi::node_element) {
            if (std::string_view(at.name()) == name)
                out.push_back(at);
            next = at.first_child();
        }
        // Past the last child: up to the nearest ancestor below `node` with a next sibling.
        while (!next && at && at != node) {
            next = at.next_sibling();
            if (!next) {
                at = at.parent();
            }
        }
        at = next;
    }
}

std::vector<pugi::xml_node> findAll(const pugi::xml_node& node, const char* name) {
    std::vector<pugi::xml_node> out;
    descendants(node, name, out);
    return out;
}

// Adds to a sorted list unless an equal element is there.
template <class T, class Less>
void addSorted(std::vector<T>& list, T item, Less less) {
    // lower_bound gives the first element not less than the item. If the item is not less than
    // that one either, they are equal and the new one is dropped: the first in the file wins.
    auto it = std::lower_bound(list.begin(), list.end(), item, less);
    if (it != list.end() && !less(item, *it))
        return;
    list.insert(it, std::move(item));
}

bool postLess(const TPostNrByNavnObj& a, const TPostNrByNavnObj& b) {
    return a.PostNr < b.PostNr;
}
bool byLess(const TPostNrByNavnObj& a, const TPostNrByNavnObj& b) {
    return DanishLess(a.ByNavn, b.ByNavn);
}
bool komNavnLess(const TKomObj& a, const TKomObj& b) {
    return DanishLess(a.Navn, b.Navn);
}
bool komNrLess(const TKomObj& a, const TKomObj& b) {
    return a.Nr < b.Nr;
}
// Old and new number form the key together, so one municipality can have several successors.
bool skiftLess(const TKomSkiftObj& a, const TKomSkiftObj& b) {
    return a.KomNr != b.KomNr ? a.KomNr < b.KomNr : a.NytNr < b.NytNr;
}
bool satsLess(const TSatserObj& a, const TSatserObj& b) {
    return a.KomNr != b.KomNr ? a.KomNr < b.KomNr : a.Aar < b.Aar;
}

} // namespace

// Both comparisons go through danishKey, so upper and lower case count as equal. Searches in a
// sorted list depend on using the same key as the sorting.
bool DanishLess(const std::string& a, const std::string& b) {
    return danishKey(a) < danishKey(b);
}

bool DanishEqual(const std::string& a, const std::string& b) {
    return danishKey(a) == danishKey(b);
}

TPostByKomLists::TPostByKomLists()
    : appYear_(static_cast<std::uint16_t>(YearOfDate(Today()))) {}

// A year of 2000 or earlier is ignored and the current value stays.
void TPostByKomLists::SetAppYear(int year) {
    if (year > 2000)
        appYear_ = static_cast<std::uint16_t>(year);
}

// Reads the file once; later calls return without looking at their arguments, even if they name
// another file or type. The type limits reading to post numbers or municipalities, and the lists
// of the other part then stay empty.
void TPostByKomLists::Load(const std::string& file, TXMLParseType type, const std::string& routine) {
    if (loaded_)
        return;
    std::error_code ec;
    // With the error code, a file system error gives false instead of an exception of its own and
    // is reported here as a missing file.
    if (file.empty() || !std::filesystem::is_regular_file(file, ec))
        throw EPostByKom(routine + ": XML file not found. Filename = '" + file + "'.");
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed)
        throw EPostByKom(std::string(parsed.description()) + " (" + file + ")");
    const pugi::xml_node root = doc.document_element();

    // Only the first Version element in document order counts.
    for (const pugi::xml_node& v : findAll(root, "Version")) {
        version_ = v.attribute("versno").value();
        break;
    }
    if (type == TXMLParseType::xmlptAll || type == TXMLParseType::xmlptPostCity) {
        for (const pugi::xml_node& p : findAll(root, "Postnummer")) {
            TPostNrByNavnObj post;
            post.PostNr = wholeNumber(p.attribute("postnr").value());
            const std::vector<pugi::xml_node> by = findAll(p, "ByNavn");
            if (!by.empty())
                post.ByNavn = TrimBoth(by.front().child_value());
            for (const pugi::xml_node& k : findAll(p, "KommuneNr")) {
                const std::uint16_t nr = wholeNumber(k.attribute("komnr").value());
                // The numbers are kept rising and without repeats.
                auto it = std::lower_bound(post.KomNumre.begin(), post.KomNumre.end(), nr);
                if (it == post.KomNumre.end() || *it != nr)
                    post.KomNumre.insert(it, nr);
            }
            // The same record is stored twice, copied into the list by number and then moved into
            // the list by town. A town with several post numbers keeps only the first one read in
            // the town list, while the number list holds them all.
            addSorted(postByNr_, post, postLess);
            addSorted(postByBy_, std::move(post), byLess);
        }
    }
    if (type == TXMLParseType::xmlptAll || type == TXMLParseType::xmlptMunicipality) {
        for (const pugi::xml_node& k : findAll(root, "Kommune")) {
            TKomObj kom;
            kom.Nr = wholeNumber(k.attribute("komnr").value());
            kom.NytNr = wholeNumber(k.attribute("nytnr").value());
            kom.FoersteAar = wholeNumber(k.attribute("foersteAar").value());
            kom.SidsteAar = wholeNumber(k.attribute("sidsteAar").value());
            kom.StartAar = wholeNumber(k.attribute("startAar").value());
            const std::vector<pugi::xml_node> navn = findAll(k, "KommuneNavn");
            if (!navn.empty())
                kom.Navn = TrimBoth(navn.front().child_value());
            bool skift = false;
            // A municipality with a new number goes into komSkift_ only. It skips the lists by
            // name and number and its rates are not read, so the look-ups do not find it.
            if (kom.NytNr != 0) {
                addSorted(komSkift_, TKomSkiftObj{kom.Nr, kom.NytNr, kom.FoersteAar}, skiftLess);
                skift = true;
            }
            // Successors can also be given as child elements, each with its own first year.
            for (const pugi::xml_node& n : findAll(k, "NytNr")) {
                addSorted(komSkift_,
                          TKomSkiftObj{kom.Nr, wholeNumber(n.attribute("komnr").value()),
                                       wholeNumber(n.attribute("foersteAar").value())},
                          skiftLess);
                skift = true;
            }
            if (skift)
                continue;
            // A municipality without a successor is entered as its own, with the same number on
            // both sides.
            addSorted(komSkift_, TKomSkiftObj{kom.Nr, kom.Nr, kom.FoersteAar}, skiftLess);
            for (const pugi::xml_node& s : findAll(k, "KomPct")) {
                TSatserObj sats;
                sats.KomNr = kom.Nr;
                sats.Aar = wholeNumber(s.attribute("aarstal").value());
                sats.AmtPct = rate(s.attribute("amtPct").value());
                sats.KommunePct = rate(s.attribute("kommunePct").value());
                sats.KirkePct = rate(s.attribute("kirkePct").value());
                sats.GrundskyldPr = rate(s.attribute("grundskyldPr").value());
                sats.AmtGrundskyldPr = rate(s.attribute("amtGrundskyldPr").value());
                // One set of rates for each year, sorted by year; a repeated year is dropped.
                addSorted(kom.Satser, sats, satsLess);
            }
            // Both lists get their own copy of the record, so the rates must be complete before
            // this point.
            addSorted(komByNavn_, kom, komNavnLess);
            addSorted(komByNr_, std::move(kom), komNrLess);
        }
    }
    // Set last, so the lists do not count as loaded after a missing or unreadable file and Load
    // can be called again.
    loaded_ = true;
}

// Decides which municipalities are offered for the program's year. With the year 2010, StartAar
// 2007 and FoersteAar 0 the municipality is shown. With FoersteAar 2010 it is hidden, because 2010
// is not after 2010, and with StartAar 0 it is hidden as well.
bool TPostByKomLists::KommuneVises(const TKomObj& kom) const {
    return (kom.FoersteAar == 0 || kom.FoersteAar > appYear_) && kom.StartAar > 2000 &&
           kom.StartAar <= appYear_;
}

const TPostNrByNavnObj* TPostByKomLists::FindPostNr(int postNr) const {
    // Numbers outside 16 bits must be turned away before the cast, which would otherwise wrap:
    // 66336 would be found as 800. The pointer returned below points into the list and belongs to
    // it.
    if (postNr < 0 || postNr > 65535)
        return nullptr;
    TPostNrByNavnObj key;
    key.PostNr = static_cast<std::uint16_t>(postNr);
    auto it = std::lower_bound(postByNr_.begin(), postByNr_.end(), key, postLess);
    return it != postByNr_.end() && it->PostNr == key.PostNr ? &*it : nullptr;
}

// Outer spaces and letter case are ignored. The result is an element of the town list, so for a
// town with several post numbers it carries only the one kept there.
const TPostNrByNavnObj* TPostByKomLists::FindBy(const std::string& by) const {
    TPostNrByNavnObj key;
    key.ByNavn = TrimBoth(by);
    auto it = std::lower_bound(postByBy_.begin(), postByBy_.end(), key, byLess);
    return it != postByBy_.end() && DanishEqual(it->ByNavn, key.ByNavn) ? &*it : nullptr;
}

const TKomObj* TPostByKomLists::FindKomNr(int nr) const {
    if (nr < 0 || nr > 65535)
        return nullptr;
    TKomObj key;
    key.Nr = static_cast<std::uint16_t>(nr);
    auto it = std::lower_bound(komByNr_.begin(), komByNr_.end(), key, komNrLess);
    return it != komByNr_.end() && it->Nr == key.Nr ? &*it : nullptr;
}

std::string TPostByKomLists::ByOfPostNr(int postNr) const {
    const TPostNrByNavnObj* p = FindPostNr(postNr);
    return p ? p->ByNavn : std::string();
}

int TPostByKomLists::PostNrOfBy(const std::string& by) const {
    const TPostNrByNavnObj* p = FindBy(by);
    return p ? p->PostNr : -1;
}

// Gives -1 for an unknown name. The municipality's own number holds while FoersteAar is 0 or still
// ahead: with 2012 in the program's year 2010 it is returned.
int TPostByKomLists::KomNrOfNavn(const std::string& navn) const {
    TKomObj key;
    key.Navn = TrimBoth(navn);
    auto it = std::lower_bound(komByNavn_.begin(), komByNavn_.end(), key, komNavnLess);
    if (it == komByNavn_.end() || !DanishEqual(it->Navn, key.Navn))
        return -1;
    if (it->FoersteAar == 0 || it->FoersteAar > appYear_)
        return it->Nr;
    const TKomObj* ny = FindKomNr(it->NytNr);
    return ny ? ny->Nr : -1;
}

// The same year test as in KomNrOfNavn, with an empty name in place of -1.
std::string TPostByKomLists::KomNavnOfNr(int nr) const {
    const TKomObj* kom = FindKomNr(nr);
    if (!kom)
        return {};
    if (kom->FoersteAar == 0 || kom->FoersteAar > appYear_)
        return kom->Navn;
    const TKomObj* ny = FindKomNr(kom->NytNr);
    return ny ? ny->Navn : std::string();
}

std::string TPostByKomLists::PostNrText(int postNr) {
    return LeftPadZero(std::to_string(postNr), 4);
}

// 65535 stands for text that is not a usable post number. Leading zeros are read as decimal, so
// "0800" gives 800, while "12a", empty text and negative numbers give 65535.
int TPostByKomLists::PostNrOfText(const std::string& text) {
    const std::string t = TrimBoth(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size() || value < 0 || value > 65535)
        return 65535;
    return value;
}

std::vector<std::string> TPostByKomLists::PostNrItems() const {
    std::vector<std::string> items;
    for (const TPostNrByNavnObj& p : postByNr_)
        items.push_back(PostNrText(p.PostNr));
    return items;
}

// The order is that of the sorted list, which is the Danish order with Æ, Ø and Å last.
std::vector<std::string> TPostByKomLists::ByItems() const {
    std::vector<std::string> items;
    for (const TPostNrByNavnObj& p : postByBy_)
        items.push_back(p.ByNavn);
    return items;
}

// Municipalities that KommuneVises hides are not offered, though KomNrOfNavn still searches among
// them.
std::vector<std::string> TPostByKomLists::KomNavnItems() const {
    std::vector<std::string> items;
    for (const TKomObj& k : komByNavn_)
        if (KommuneVises(k))
            items.push_back(k.Navn);
    return items;
}

// Written without leading zeros, the form the link uses when it selects a number in this list.
std::vector<std::string> TPostByKomLists::KomNrItems() const {
    std::vector<std::string> items;
    for (const TKomObj& k : komByNr_)
        if (KommuneVises(k))
            items.push_back(std::to_string(k.Nr));
    return items;
}

// Collects the municipalities of a post number and proposes one of them. Without a post number
// record the result is empty.
TPostByKomLists::KomValg TPostByKomLists::KommunerAf(const TPostNrByNavnObj* post,
                                                     const std::string& byText) const {
    KomValg valg;
    if (!post)
        return valg;
    for (std::uint16_t nr : post->KomNumre) {
        const TKomObj* kom = FindKomNr(nr);
        // A number may refer to a municipality that was replaced, is not in the file or is hidden
        // in this year.
        if (!kom || !KommuneVises(*kom))
            continue;
        valg.Navne.push_back(kom->Navn);
        valg.Numre.push_back(std::to_string(kom->Nr));
    }
    // Only the names are sorted; the numbers keep their rising order. The same position in Navne
    // and Numre therefore need not be the same municipality.
    std::sort(valg.Navne.begin(), valg.Navne.end(), DanishLess);
    const std::string by = danishKey(TrimBoth(byText));
    for (const std::string& navn : valg.Navne) {
        const std::string key = danishKey(navn);
        // A municipality is proposed when the town begins with its name, so the town "Aarhus C"
        // picks "Aarhus". The first match in Danish order wins, and an empty name is passed over
        // because it would match every town.
        if (!key.empty() && by.compare(0, key.size(), key) == 0) {
            valg.Valgt = navn;
            break;
        }
    }
    // Without a match the first name in Danish order is proposed. Valgt stays empty when there is
    // no municipality to show.
    if (valg.Valgt.empty() && !valg.Navne.empty())
        valg.Valgt = valg.Navne.front();
    return valg;
}

} // namespace kursvang
