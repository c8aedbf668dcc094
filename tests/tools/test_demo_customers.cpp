// The demo customers pass the program's own checks as a user meets them:
// valid at every level with no warning, valid ISIN codes, a complete limit
// table once the limit control has run, and the prices of the demo's price
// database equal to the year-end prices of their statements.

#include "kursvang/foundation/app_utils.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/price_files.h"

#include <gtest/gtest.h>

namespace kursvang::tools {
namespace {

class DemoCustomers : public ::testing::TestWithParam<DemoKunde> {};

TEST_P(DemoCustomers, AreValidWithoutWarningsAndHaveEveryEntryPrice) {
    auto kunde = MakeDemoCustomer(GetParam());
    for (std::int32_t level : {0, 1, 2}) {
        std::string message;
        std::int32_t field = -1;
        EXPECT_TRUE(kunde->Validate(nullptr, level, 1, 0, message, field)) << level << ": " << message;
        std::vector<std::string> warnings;
        kunde->GetWarnings(nullptr, level, 1, 0, warnings);
        EXPECT_TRUE(warnings.empty()) << warnings.front();
    }
    auto papirer = [&](auto each) {
        for (std::int32_t i = 0; i < kunde->CountAktier(true); ++i)
            each(*kunde->GetAktie(i));
        for (std::int32_t i = 0; i < kunde->CountObligationer(2, true); ++i)
            each(*kunde->GetObligation(i));
    };
    papirer([](const TVaerdiPapir& p) {
        EXPECT_EQ(p.Fondskode.back() - '0', CalcIsinCheckDigit(p.Fondskode)) << p.Fondskode;
    });
    // The limit control finds nothing to add: no entry price is asked for.
    const auto beregning = DemoBeregning(*kunde);
    EXPECT_EQ(RunGranseKontrol(kunde.get()), 0);
    const TAktieGranserPerson& granser = kunde->AktieGranserPerson();
    for (std::int32_t p = 0; p < granser.CountAktieGraenseAll(); ++p) {
        const TAktieGranserAll& all = granser.GetAktieGraenseAll(p);
        for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r)
            for (std::int32_t v = 0; v < all.GetAktieGranser(r).CountGranseObj(); ++v)
                EXPECT_NE(all.GetAktieGranser(r).GetGranseObj(v).GraenseKurs, 0)
                    << all.GetAktieGranser(r).Fondskode << " value " << v;
    }
}

INSTANTIATE_TEST_SUITE_P(Alle, DemoCustomers,
                         ::testing::Values(DemoKunde::Person, DemoKunde::Par, DemoKunde::Selskab));

TEST(DemoPrices, TheDatabaseHoldsTheStatementsYearEndPrices) {
    PriceDatabase prices;
    prices.Valutaer.push_back({"SEK", "Svenske kroner", {}});
    AddDemoPrices(prices);
    auto find = [&](const std::string& isin) -> const PriceSecurity* {
        for (const auto* list : {&prices.Aktier, &prices.Obligationer})
            for (const PriceSecurity& s : *list)
                if (s.Isin == isin)
                    return &s;
        return nullptr;
    };
    // December 2015 and 2016 are the price slots 72 and 84 (December 2009 is 0).
    struct Case {
        const char* isin;
        double ultimo2015, ultimo2016;
    } cases[] = {{demo::kKattegat, 220, 240}, {demo::kHedebo, 140, 160},     {demo::kNorrland, 220, 260},
                 {demo::kMols, 420, 95},      {demo::kVestkredit, 100, 101}, {demo::kOestkredit, 101, 102}};
    for (const Case& c : cases) {
        const PriceSecurity* s = find(c.isin);
        ASSERT_TRUE(s) << c.isin;
        EXPECT_EQ(s->Kurser[72], c.ultimo2015) << c.isin;
        EXPECT_EQ(s->Kurser[84], c.ultimo2016) << c.isin;
    }
    EXPECT_EQ(find(demo::kFjordhus), nullptr) << "an unlisted share has no listed prices";
    // The Swedish krone at 80 in December 2015 and 2016 (slots 37 and 49 from November 2012).
    EXPECT_EQ(prices.Valutaer[0].Kurser[37], 80);
    EXPECT_EQ(prices.Valutaer[0].Kurser[49], 80);
}

} // namespace
} // namespace kursvang::tools
