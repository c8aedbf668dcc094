// The common skeleton of the mark-to-market objects (shares and bonds): the
// movement order of their movement list, its stable sort, and the walk that
// feeds purchases into the holdings and hands every sale or valuation point to
// the family's sale step, copying the lines of the sales in the asked-for income
// years into the person's sales record.
#pragma once

#include "session_state.h"

#include <algorithm>
#include <vector>

namespace kalkyle {

// Sorts a movement list by the movement order (date, Kl, signed nominal). The
// sort is stable: movements that compare equal keep the order in which they were
// collected, real movements in table order first and valuation points after them.
template <class Movement>
void SorterBevaegelsesliste(std::vector<Movement>& list) {
    // A stable sort leaves a list already in order as it is.
    if (std::is_sorted(list.begin(), list.end(),
                       [](const Movement& a, const Movement& b) { return BevagelseFoer(a, b); }))
        return;
    std::stable_sort(list.begin(), list.end(),
                     [](const Movement& a, const Movement& b) { return BevagelseFoer(a, b); });
}

// The same order by a merge sort over a reusable buffer, for callers that sort
// many short lists: equal movements keep their order as above.
template <class Movement>
void SorterBevaegelsesliste(std::vector<Movement>& list, std::vector<Movement>& buffer) {
    const size_t n = list.size();
    // A list already in order stays as it is, as the merge would leave it.
    bool ordnet = true;
    for (size_t i = 1; i < n && ordnet; ++i)
        ordnet = !BevagelseFoer(list[i], list[i - 1]);
    if (ordnet)
        return;
    buffer.resize(n);
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = std::min(lo + width, n), hi = std::min(lo + 2 * width, n);
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = BevagelseFoer(list[j], list[i]) ? list[j++] : list[i++];
            while (i < mid)
                buffer[k++] = list[i++];
            while (j < hi)
                buffer[k++] = list[j++];
        }
        list.swap(buffer);
    }
}

// Walks a sorted movement list. Purchases (NomVaerdi above 0) join the holdings;
// any other movement is processed only while holdings exist: saleStep(m, holdings,
// lines) fills the lines of that sale or valuation point, and when inPeriod(m) the
// lines become the next entry of the sales record. Returns true when at least one
// sale or valuation point was processed.
template <class Movement, class SaleStep, class InPeriod>
bool GennemgaaBevaegelser(const std::vector<Movement>& list, std::vector<Movement>& holdings, TSalgRec& rec,
                          SaleStep saleStep, InPeriod inPeriod) {
    bool processed = false;
    std::vector<TSalgLinie> lines;
    rec.Datoer.reserve(rec.Datoer.size() + list.size());
    for (const Movement& movement : list) {
        if (movement.NomVaerdi > 0) {
            holdings.push_back(movement);
            continue;
        }
        if (holdings.empty())
            continue;
        Movement m = movement;
        lines.clear();
        saleStep(m, holdings, lines);
        processed = true;
        if (inPeriod(m)) {
            rec.TilfoejDato(lines);
        }
    }
    return processed;
}

} // namespace kalkyle
