#pragma once
// The customer record of an older program's file (version 680) holding a bond with two purchases, for the
// tests of what reading such a file and opening it do.

#include "fixture_builder.h"
#include "kursvang/model/kunde_stamdata.h"
#include "kursvang/model/skat_linier.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"

#include <cstdint>
#include <vector>

namespace kursvang::testing {

// The bond "4% Stat" (DK0009923138, yearly interest 4%) with two purchases on 5-1-2015, value date 7-1-2015:
// 1.000 with its accrued interest not locked, 2.000 with it locked. Both were stored with an accrued
// interest of -1.
inline std::vector<std::uint8_t> Kunde680MedObligation() {
    auto saved = [](const TObjStrmBase& obj) { return bytesWritten([&](TStrmDskObj& s) { obj.Save(s); }); };
    auto k = nyKunde();
    auto stamdata = bytesWritten([&](TStrmDskObj& s) { WriteKundeStamdata(s, *k); });
    stamdata.pop_back(); // 680 has items 2 to 17
    auto valuta = [](FixtureBytes& b) { b.bo(16700, "TValuta").text("DKK").f64(100); }; // no flag before 716
    auto bev = [&](FixtureBytes& b, double nom, bool laas) {
        b.bo(13400, "TBevagelseObligation").text("1");
        b.f64(nom).f64(D(2015, 1, 5)).f64(0).f64(100).u8(0).u8(ptKob);
        b.f64(-1).u8(laas ? 1 : 0).f64(D(2015, 1, 7)).f64(0).f64(0).f64(nom);
        valuta(b);
        b.f64(100);
    };
    FixtureBytes f;
    f.bo(12600, "TKunde");
    f.bytes.insert(f.bytes.end(), stamdata.begin(), stamdata.end());
    f.append(FixtureBytes{.bytes = saved(k->Person1())}).append(FixtureBytes{.bytes = saved(k->Person2())});
    f.emptyList();
    f.listBegin(1);
    f.bo(13000, "Obligation ").text("4% Stat").u8(2).text("DK0009923138");
    valuta(f);
    f.u8(1).i32(0).u8(0).u8(0).i32(0).i32(0).f64(0).f64(0); // 680-703: no listing byte
    f.listBegin(2);
    bev(f, 1000, false);
    bev(f, 2000, true);
    f.listEnd();
    f.emptyList().emptyList();
    f.f64(4).u8(tsAarlig).u8(0).u8(0).u8(0).u8(1).u8(0).f64(0).u8(0).u8(1).f64(0).f64(0).f64(D(1900, 6, 1));
    auto oskat = MakeBusinessObj<TOSkatObj>(nullptr);
    f.append(FixtureBytes{.bytes = saved(*oskat)});
    f.listEnd();
    f.emptyList();
    f.append(FixtureBytes{.bytes = saved(k->AktieGranserPerson())});
    return f.bytes;
}

} // namespace kursvang::testing
