#pragma once
// A share of a version-250 file whose unit size changes with no share split
// between (files of versions 200 to 299 are asked about such a split while
// they load), and its read as that version reads it.

#include "fixture_builder.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "model2_stream_helpers.h"

#include <memory>
#include <vector>

namespace kursvang::testing {

// "Alfa" (DK0010244508): person 1 buys 10 of unit size 100 on 5-1-2014 and
// 50 of unit size 20 on 10-3-2014 (the later one a main shareholder's);
// person 2 buys 4 of unit size 100 on 1-2-2014.
inline std::vector<std::uint8_t> Aktie250UdenSplit() {
    auto bev = [](FixtureBytes& f, double dato, std::uint8_t person, std::int32_t antal, double stykStr,
                  std::uint8_t hoved) {
        f.bo(13300, "TBevagelseAktie");
        f.f64(antal * stykStr).f64(dato).f64(0).f64(100).u8(person);
        f.u8(aktAktie).f64(0).f64(0).f64(0).u8(hoved);
        f.i32(antal);
        f.bo(16700, "TValuta").text("DKK").f64(100);
        f.f64(stykStr);
    };
    FixtureBytes f;
    f.bo(12900, "Aktie ").text("Alfa").u8(1).text("DK0010244508");
    f.listBegin(3);
    bev(f, EncodeDate(2014, 1, 5), 0, 10, 100, asEjHovedAktionar);
    bev(f, EncodeDate(2014, 2, 1), 1, 4, 100, asEjHovedAktionar);
    bev(f, EncodeDate(2014, 3, 10), 0, 50, 20, asHovedAktienar);
    f.listEnd();
    f.emptyList(); // yearly information
    f.u8(0);       // not listed
    f.u8(asEjHovedAktionar);
    for (int i = 0; i < 9; ++i)
        f.f64(0);
    for (int i = 0; i < 8; ++i)
        f.u8(0);
    f.u8(aktAktie).f64(0).u8(0).u8(0);
    f.u8(0).u8(0).u8(0).u8(0).i32(0).f64(0).f64(0);
    f.u8(0); // InvBevis
    auto oskat = MakeBusinessObj<TOSkatObj>(nullptr);
    const auto oskatBytes = bytesWritten([&](TStrmDskObj& s) { oskat->Save(s); });
    f.bytes.insert(f.bytes.end(), oskatBytes.begin(), oskatBytes.end());
    return f.bytes;
}

// The share read from `bytes` as a file of version 250 reads it.
inline std::unique_ptr<TAktie> LaesAktie250(const std::vector<std::uint8_t>& bytes) {
    return readAtVersion<TAktie>(bytes, 250, 12900);
}

} // namespace kursvang::testing
