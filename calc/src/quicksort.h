// The recursive quicksort with which the bond rows are sorted. Its exact steps
// fix the order in which rows with equal keys end up, and that order is part of
// the results (which annual row or movement comes first), so it is kept as is
// rather than replaced by a library sort.
#pragma once

#include <utility>
#include <vector>

namespace kalkyle {

// Sorts v[lo..hi]: swap lo with the middle, partition by "strictly before the
// pivot", swap the pivot into place, recurse on both sides.
template <class T, class Before>
void midtQuicksort(std::vector<T>& v, int lo, int hi, Before before) {
    while (lo < hi) {
        std::swap(v[static_cast<size_t>(lo)], v[static_cast<size_t>((lo + hi) / 2)]);
        int last = lo;
        for (int i = lo + 1; i <= hi; ++i) {
            if (before(v[static_cast<size_t>(i)], v[static_cast<size_t>(lo)])) {
                ++last;
                std::swap(v[static_cast<size_t>(i)], v[static_cast<size_t>(last)]);
            }
        }
        std::swap(v[static_cast<size_t>(lo)], v[static_cast<size_t>(last)]);
        // Recurse on the smaller side and loop on the larger one; the result is the
        // same as recursing on both, with a bounded stack.
        if (last - lo < hi - last) {
            midtQuicksort(v, lo, last - 1, before);
            lo = last + 1;
        } else {
            midtQuicksort(v, last + 1, hi, before);
            hi = last - 1;
        }
    }
}

// Elements already in strictly ascending order are left as they are: with no two
// equal, every sort ends in that one order, so the steps need not be taken.
template <class T, class Before>
bool strengtStigende(const std::vector<T>& v, Before before) {
    for (size_t i = 1; i < v.size(); ++i)
        if (!before(v[i - 1], v[i]))
            return false;
    return true;
}

template <class T, class Before>
void midtQuicksort(std::vector<T>& v, Before before) {
    if (!v.empty() && !strengtStigende(v, before))
        midtQuicksort(v, 0, static_cast<int>(v.size()) - 1, before);
}

// The same sort on keys read once per element: the permutation the steps above
// make depends only on the comparisons, so sorting (key, index) pairs and then
// moving the elements gives exactly the order of sorting the elements themselves.
// The bonds are sorted one after another, each more than once per session, so
// the key list and the sorted copy are work areas kept between the calls (one
// per kind of sort and thread); the sorted copy is swapped in, which hands v's
// old buffer to the work area.
template <class T, class KeyOf>
void midtQuicksortEfterNoegle(std::vector<T>& v, KeyOf keyOf) {
    using Key = decltype(keyOf(v.front()));
    if (v.size() < 2)
        return;
    thread_local std::vector<std::pair<Key, size_t>> keys;
    thread_local std::vector<T> sorted;
    // The order depends on the keys alone: lists with the same keys as the last
    // one sorted here (the yearly rows of one bond after another) take its order.
    thread_local std::vector<Key> lastKeys;
    thread_local std::vector<size_t> lastOrder;
    keys.clear();
    keys.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        keys.emplace_back(keyOf(v[i]), i);
    bool same = lastKeys.size() == keys.size();
    for (size_t i = 0; i < keys.size() && same; ++i)
        same = lastKeys[i] == keys[i].first;
    if (same) {
        for (size_t k = 0; k < keys.size(); ++k)
            keys[k].second = lastOrder[k];
    } else {
        lastKeys.clear();
        for (const auto& k : keys)
            lastKeys.push_back(k.first);
        midtQuicksort(keys, [](const std::pair<Key, size_t>& a, const std::pair<Key, size_t>& b) {
            return a.first < b.first;
        });
        lastOrder.clear();
        for (const auto& k : keys)
            lastOrder.push_back(k.second);
    }
    sorted.clear();
    sorted.reserve(v.size());
    for (const auto& k : keys)
        sorted.push_back(std::move(v[k.second]));
    v.swap(sorted);
    sorted.clear();
}

// The order in which the sort above would leave n elements whose keys are
// keyOf(0) .. keyOf(n - 1): element order[k] comes k-th. Lets a caller read a
// list in sorted order, or sort it twice with one move, without moving it.
template <class KeyOf>
void midtQuicksortOrden(size_t n, KeyOf keyOf, std::vector<size_t>& order) {
    using Key = decltype(keyOf(size_t{0}));
    thread_local std::vector<std::pair<Key, size_t>> keys;
    keys.clear();
    keys.reserve(n);
    for (size_t i = 0; i < n; ++i)
        keys.emplace_back(keyOf(i), i);
    midtQuicksort(keys, [](const std::pair<Key, size_t>& a, const std::pair<Key, size_t>& b) {
        return a.first < b.first;
    });
    order.resize(n);
    for (size_t k = 0; k < n; ++k)
        order[k] = keys[k].second;
}

} // namespace kalkyle
