// Every stored record's field table, walked generically: with every field set
// away from its initial value a record survives save, load and copy equal;
// a change of any one compared field makes compare report a difference; and
// the XML names the table writes are those of the customer-file golden.
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/xml_transformer.h"
#include "model_stream_helper.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

using namespace kursvang;
using kursvang::testing::RoundTrip;

namespace {

// A value of the field's type other than `v` (and other than every value the
// loaders would round away: amounts keep two decimals).
template <class T>
T otherThan(const T& v, int salt) {
    if constexpr (std::is_same_v<T, std::string>) {
        return v + "x" + std::to_string(salt);
    } else if constexpr (std::is_same_v<T, double>) {
        return v + 1.25 + salt;
    } else if constexpr (std::is_same_v<T, bool>) {
        return !v;
    } else {
        return static_cast<T>(static_cast<int>(v) ^ 1);
    }
}

template <class Table, class F>
void eachEntry(const Table& table, F&& f) {
    std::apply([&](const auto&... e) { (f(e), ...); }, table);
}

template <class E>
constexpr bool isField = felt::detail::Kind<std::decay_t<E>>::field;

// Sets every field of every table in `tables` away from its value.
template <class R, class Tables>
void setEveryField(R& r, const Tables& tables) {
    int salt = 0;
    std::apply(
        [&](const auto&... table) {
            (eachEntry(table,
                       [&](const auto& e) {
                           if constexpr (isField<decltype(e)>) {
                               r.*e.member = otherThan(r.*e.member, ++salt);
                           }
                       }),
             ...);
        },
        tables);
}

// Calls f(name, change) for each compared field, `change` altering only it.
template <class R, class Tables, class F>
void eachComparedField(const Tables& tables, F&& f) {
    std::apply(
        [&](const auto&... table) {
            (eachEntry(table,
                       [&](const auto& e) {
                           if constexpr (isField<decltype(e)>) {
                               if (e.compare != felt::Compare::None) {
                                   f(e.name, [&e](R& r) { r.*e.member = otherThan(r.*e.member, 1); });
                               }
                           }
                       }),
             ...);
        },
        tables);
}

// The Felt ids of the first section named `section` that holds `marker`, in
// the customer-file golden.
std::vector<std::string> goldenIds(const std::string& section, const std::string& marker) {
    std::ifstream in(std::string(KURSVANG_FIXTURES_DIR) + "/datafiles/kundefil/12345.6D1.xml",
                     std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const std::string open = "<Section id=\"" + section + "\"";
    for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        const std::string body = text.substr(at, text.find("</Section>", at) - at);
        std::vector<std::string> ids;
        const std::regex felt("<Felt id=\"([^\"]+)\"");
        for (auto it = std::sregex_iterator(body.begin(), body.end(), felt); it != std::sregex_iterator();
             ++it) {
            ids.push_back((*it)[1]);
        }
        if (std::find(ids.begin(), ids.end(), marker) != ids.end()) {
            return ids;
        }
    }
    return {};
}

std::vector<std::string> writtenIds(const std::string& xmlText) {
    std::vector<std::string> ids;
    const std::regex felt("<Felt id=\"([^\"]+)\"");
    for (auto it = std::sregex_iterator(xmlText.begin(), xmlText.end(), felt); it != std::sregex_iterator();
         ++it) {
        ids.push_back((*it)[1]);
    }
    return ids;
}

bool isSubsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    std::size_t i = 0;
    for (const std::string& w : whole) {
        if (i < part.size() && part[i] == w) {
            ++i;
        }
    }
    return i == part.size();
}

// One stored record: how to make it, its tables from the base down, and
// where the golden shows it.
struct AktieBevaegelse {
    using Record = TBevagelseAktie;
    static std::unique_ptr<Record> Make() { return MakeBusinessObj<Record>(nullptr); }
    static constexpr auto Tables() { return std::tuple{TBevagelse::Felter(), TBevagelseAktie::Felter()}; }
    static constexpr const char* kSection = "Bevagelse";
    static constexpr const char* kMarker = "AktieType";
};

template <class C>
class FieldTable : public ::testing::Test {};

using Records = ::testing::Types<AktieBevaegelse>;
TYPED_TEST_SUITE(FieldTable, Records);

} // namespace

TYPED_TEST(FieldTable, EveryFieldSurvivesSaveLoadAndCopy) {
    using R = typename TypeParam::Record;
    auto original = TypeParam::Make();
    auto initial = TypeParam::Make();
    setEveryField(*original, TypeParam::Tables());
    ASSERT_FALSE(original->IsEqual(initial.get(), 1, 0, 0)) << "no field moved away from its initial value";

    auto loaded = RoundTrip<R>(*original);
    EXPECT_TRUE(loaded->IsEqual(original.get(), 1, 0, 0));
    EXPECT_TRUE(original->IsEqual(loaded.get(), 1, 0, 0));

    auto copy = TypeParam::Make();
    copy->Assign(*original, 1, 0, 0);
    EXPECT_TRUE(copy->IsEqual(original.get(), 1, 0, 0));
    EXPECT_EQ(kursvang::testing::SavedBytes(*copy), kursvang::testing::SavedBytes(*original));
}

TYPED_TEST(FieldTable, ChangingAnyComparedFieldIsADifference) {
    using R = typename TypeParam::Record;
    auto base = TypeParam::Make();
    setEveryField(*base, TypeParam::Tables());
    int cases = 0;
    eachComparedField<R>(TypeParam::Tables(), [&](const char* name, auto change) {
        auto changed = TypeParam::Make();
        changed->Assign(*base, 1, 0, 0);
        ASSERT_TRUE(changed->IsEqual(base.get(), 1, 0, 0)) << name;
        change(*changed);
        EXPECT_FALSE(changed->IsEqual(base.get(), 1, 0, 0)) << name << " changed but compared equal";
        EXPECT_FALSE(base->IsEqual(changed.get(), 1, 0, 0)) << name << " changed but compared equal";
        ++cases;
    });
    EXPECT_GT(cases, 0);
}

TYPED_TEST(FieldTable, XmlNamesAreThoseOfTheGolden) {
    auto r = TypeParam::Make();
    setEveryField(*r, TypeParam::Tables());
    TXmlTransformer xml("", "", false);
    r->WriteXml(xml, nullptr);
    const std::vector<std::string> written = writtenIds(xml.Text());
    const std::vector<std::string> golden = goldenIds(TypeParam::kSection, TypeParam::kMarker);
    ASSERT_FALSE(golden.empty());
    // The golden leaves out empty values; what it shows comes in the same order.
    EXPECT_TRUE(isSubsequence(golden, written)) << xml.Text();
}

// Share movements: the kind is copied and compared like any field (a copy
// that left it out turned purchases into sales), and the corrected number of
// units compares to two decimals.
TEST(FieldTableRules, ShareMovementKindAndRoundedUnits) {
    auto a = MakeBusinessObj<TBevagelseAktie>(nullptr);
    a->PostType = ptKob;
    a->AntalKorr = 7.12;
    auto b = MakeBusinessObj<TBevagelseAktie>(nullptr);
    b->PostType = ptSalg;
    b->Assign(*a, 0, 0, 0);
    EXPECT_EQ(b->PostType, ptKob);
    b->AntalKorr = 7.1201;
    EXPECT_TRUE(b->IsEqual(a.get(), 0, 0, 0));
    b->PostType = ptSalg;
    EXPECT_FALSE(b->IsEqual(a.get(), 0, 0, 0));
}
