#pragma once
// Measurements of texts kept per measuring context (a font, with the width
// and flags a measure depends on). Layouts ask the same question of the same
// text in row after row (dates, amounts, codes, headings), and laying a text
// out again gives the same answer, so each answer is worked out once.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kursvang {

/// `Context` needs only `==`: a layout measures in a handful of contexts, the
/// one asked last is tried first.
template <class Context, class Value = int>
class KeptMeasures {
public:
    /// Answers kept per context before that context starts afresh.
    static constexpr std::size_t kMaxPerContext = 1 << 16;

    /// The kept answer for `text` in `context`, or `measure()` (then kept).
    template <class Measure>
    Value Get(const Context& context, std::string_view text, Measure&& measure) {
        Kept& kept = keptFor(context);
        if (const auto it = kept.find(text); it != kept.end())
            return it->second;
        const Value value = std::forward<Measure>(measure)();
        if (kept.size() >= kMaxPerContext)
            kept.clear();
        kept.emplace(std::string(text), value);
        return value;
    }

    void Clear() {
        contexts_.clear();
        last_ = kNone;
    }

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using Kept = std::unordered_map<std::string, Value, Hash, std::equal_to<>>;
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    Kept& keptFor(const Context& context) {
        if (last_ != kNone && contexts_[last_].first == context)
            return contexts_[last_].second;
        for (std::size_t i = 0; i < contexts_.size(); ++i)
            if (contexts_[i].first == context) {
                last_ = i;
                return contexts_[i].second;
            }
        contexts_.emplace_back(context, Kept{});
        last_ = contexts_.size() - 1;
        return contexts_.back().second;
    }

    std::vector<std::pair<Context, Kept>> contexts_;
    std::size_t last_ = kNone;
};

} // namespace kursvang
