// The first business-object flag byte of every list the model stores: the
// limits write their lists with it set, every other list keeps it clear. The
// byte is part of the file, so each list holder is saved new and the head of
// each list record it writes is read back in file order.

#include "kursvang/model/avance.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/skat_linier.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

// The first flag byte of each TBusinessObjList record (9001) in the bytes, in
// file order. A list record's head is its id, the two flag bytes and its class
// text "TBusinessObjList" as a text record (112).
std::vector<int> listFlags(const std::vector<std::uint8_t>& bytes) {
    const std::string text = "TBusinessObjList";
    std::vector<std::uint8_t> tail = {0x70, 0x00, static_cast<std::uint8_t>(text.size()), 0, 0, 0};
    tail.insert(tail.end(), text.begin(), text.end());
    std::vector<int> flags;
    for (std::size_t i = 0; i + 4 + tail.size() <= bytes.size(); ++i) {
        if (bytes[i] == 0x29 && bytes[i + 1] == 0x23 &&
            std::equal(tail.begin(), tail.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i + 4))) {
            flags.push_back(bytes[i + 2]);
        }
    }
    return flags;
}

std::vector<std::uint8_t> saved(const TObjStrmBase& obj) {
    return bytesWritten([&](TStrmDskObj& s) { obj.Save(s); });
}

std::unique_ptr<TAktieGranserAll> limitPerson(TBusinessObj* owner) {
    auto person = MakeBusinessObj<TAktieGranserAll>(owner);
    auto row = person->CreateAktieGranser();
    row->Fondskode = "DK0010244508";
    row->AddGranseObj(row->CreateGranseObj());
    person->AddAktieGranser(std::move(row));
    person->AddGranseDato(person->CreateGranseDato());
    return person;
}

struct ListFlagCase {
    const char* holder;
    std::function<std::vector<std::uint8_t>()> save;
    std::vector<int> flags; // per stored list, in file order
};

class ListFlags : public ::testing::TestWithParam<ListFlagCase> {
protected:
    World world;
};

TEST_P(ListFlags, EachStoredListWritesItsFirstFlagByte) {
    EXPECT_EQ(listFlags(GetParam().save()), GetParam().flags) << GetParam().holder;
}

const ListFlagCase kCases[] = {
    // Shares, bonds, subgroups, then the limit container.
    {"TKunde", [] { return saved(*nyKunde()); }, {0, 0, 0, 1}},
    // Movements, yearly records, modified prices, the tax table (three lists), status changes.
    {"TAktie",
     [] {
         auto k = nyKunde();
         return saved(*nyAktie(*k, "DK0010244508"));
     },
     {0, 0, 0, 0, 0, 0, 0}},
    // Movements, yearly records, modified prices, the tax table.
    {"TObligation",
     [] {
         auto k = nyKunde();
         return saved(*nyObligation(*k, "DK0009000001"));
     },
     {0, 0, 0, 0, 0, 0}},
    {"TOSkatObj", [] { return saved(*MakeBusinessObj<TOSkatObj>(nullptr)); }, {0, 0, 0}},
    {"TOvfSkatObj", [] { return saved(*MakeBusinessObj<TOvfSkatObj>(nullptr)); }, {0}},
    {"TFremFortUndSkudObj", [] { return saved(*MakeBusinessObj<TFremFortUndSkudObj>(nullptr)); }, {0}},
    {"TUUdnytUndSkudObj", [] { return saved(*MakeBusinessObj<TUUdnytUndSkudObj>(nullptr)); }, {0}},
    // The container, the person's shares, the share's values, the person's dates.
    {"TAktieGranserPerson",
     [] {
         auto c = MakeBusinessObj<TAktieGranserPerson>(nullptr);
         c->AddAktieGraenseAll(limitPerson(c.get()));
         return saved(*c);
     },
     {1, 1, 1, 1}},
    {"TAktieGranserAll", [] { return saved(*MakeBusinessObj<TAktieGranserAll>(nullptr)); }, {1, 1}},
    {"TGransePrAktieObj", [] { return saved(*MakeBusinessObj<TGransePrAktieObj>(nullptr)); }, {1}},
    // Sales lines and simulations are never stored.
    {"TNySalgPerson", [] { return saved(*MakeBusinessObj<TNySalgPerson>(nullptr)); }, {}},
    {"TSimAvance", [] { return saved(*MakeBusinessObj<TSimAvance>(nullptr)); }, {}},
};

INSTANTIATE_TEST_SUITE_P(ModelLists, ListFlags, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ListFlagCase>& info) {
                             return std::string(info.param.holder);
                         });

} // namespace
