// The post-number list "pbk2011.xml". Rules: the lists come back sorted
// without repeats, every town's entry is found by its number and its name,
// and each entry's municipality numbers are sorted without repeats.

#include "fuzz_support.h"
#include "kursvang/ui/panels/post_by_kom_lists.h"

#include <algorithm>

using namespace kursvang;
using namespace kursvang::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file = WriteInput(Text(data, size), "pbk2011.xml");
    TPostByKomLists lists;
    lists.SetAppYear(2016);
    try {
        // Only EPostByKom counts as a refusal; an exception of another type leaves the function
        // uncaught and ends the run as a crash.
        lists.Load(file, TXMLParseType::xmlptAll);
    } catch (const EPostByKom&) {
        Require(!lists.Loaded(), "a refused file counts as loaded");
        return 0;
    }
    Require(lists.Loaded(), "a file read does not count as loaded");
    const auto& numre = lists.PostNumre();
    // The predicate looks for a neighbouring pair that does not rise, so reaching the end proves
    // strict order: 1000, 1000 fails just as 2000, 1000 does, while an empty list passes.
    Require(std::adjacent_find(numre.begin(), numre.end(),
                               [](const auto& a, const auto& b) { return a.PostNr >= b.PostNr; }) ==
                numre.end(),
            "the post numbers are not sorted without repeats");
    for (const TPostNrByNavnObj& post : numre) {
        // Addresses are compared, so the lookup must give this very element of the list; a copy or
        // another entry with the same number fails. The loop variable must therefore stay a
        // reference.
        Require(lists.FindPostNr(post.PostNr) == &post, "a post number is not found");
        Require(std::adjacent_find(post.KomNumre.begin(), post.KomNumre.end(), std::greater_equal<>()) ==
                    post.KomNumre.end(),
                "a town's municipality numbers are not sorted without repeats");
        (void)lists.KommunerAf(&post, post.ByNavn);
    }
    const auto& byer = lists.Byer();
    // Starting at 1 gives each entry a predecessor and lets a list of none or one pass without an
    // index below zero.
    for (std::size_t i = 1; i < byer.size(); ++i) {
        Require(DanishLess(byer[i - 1].ByNavn, byer[i].ByNavn), "the towns are not sorted without repeats");
    }
    for (const TPostNrByNavnObj& by : byer) {
        Require(lists.FindBy(by.ByNavn) == &by, "a town is not found by its name");
    }
    const auto& kommuner = lists.KommunerByNr();
    for (std::size_t i = 1; i < kommuner.size(); ++i) {
        Require(kommuner[i - 1].Nr < kommuner[i].Nr, "the municipalities are not sorted without repeats");
    }
    // Only the counts are compared, not the items' texts or order.
    Require(lists.PostNrItems().size() == numre.size() && lists.ByItems().size() == byer.size(),
            "the boxes offer other entries than the lists hold");
    (void)lists.KomNavnItems();
    (void)lists.KomNrItems();
    return 0;
}
