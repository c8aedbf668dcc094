// Shares and bonds of older file versions: each band reads exactly its bytes and fills what it lacks.

#include "fake_kurser.h"
#include "fixture_builder.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/model_factory.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"
#include "old_split_fixture.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

std::vector<std::uint8_t> oskatBytes() {
    auto o = MakeBusinessObj<TOSkatObj>(nullptr);
    return bytesWritten([&](TStrmDskObj& s) { o->Save(s); });
}

// Items 1 to 5 of the share part, with the share type byte given.
void shareItems(FixtureBytes& f, std::uint8_t typeByte) {
    f.u8(asHovedAktienar);
    for (int i = 0; i < 9; ++i)
        f.f64(i + 1.5);
    for (int i = 0; i < 8; ++i)
        f.u8(i % 2);
    f.u8(typeByte).f64(1000).u8(1).u8(0);
    f.u8(0).u8(1).u8(0).u8(1).i32(7).f64(11).f64(12);
}

template <class T>
std::unique_ptr<T> read(int version, const FixtureBytes& f, std::uint16_t id,
                        std::int32_t* consumed = nullptr) {
    return readAtVersion<T>(f.bytes, version, id, consumed);
}

class Versioner : public ::testing::Test {
protected:
    World w;
};

} // namespace

TEST_F(Versioner, ShareOfVersion500MapsTheOldShareType) {
    struct {
        std::uint8_t old;
        TAktieType ny;
    } rows[] = {
        {9, aktTegnTilkoebt}, {7, aktAktie}, {2, aktTegningsRetTildelt}, {5, aktNaering}, {11, aktTegnUdn}};
    for (const auto& row : rows) {
        FixtureBytes f;
        f.bo(12900, "Aktie ").text("Gammel").u8(1).text("DK0010244508").i32(3).emptyList().emptyList();
        f.u8(0); // listing byte: not listed
        shareItems(f, row.old);
        f.u8(1).u8(0); // InvBevis, DanskDepot
        f.append(FixtureBytes{.bytes = oskatBytes()});
        std::int32_t n = 0;
        auto a = read<TAktie>(500, f, 12900, &n);
        EXPECT_EQ(n, static_cast<std::int32_t>(f.size()));
        EXPECT_EQ(a->AktieType180593Old, row.old);
        EXPECT_EQ(a->AktieType180593, row.ny) << int(row.old);
        EXPECT_FALSE(a->Noteret);
        EXPECT_EQ(a->Undergruppe, 3);
        EXPECT_TRUE(a->InvBevis);
        EXPECT_FALSE(a->DanskDepot);
        EXPECT_EQ(a->OvGraense, 7);
        EXPECT_EQ(a->GetValutaKode(), "DKK"); // a currency of its own
        EXPECT_EQ(a->CountNySalgPerson(), 2);
        EXPECT_EQ(a->CountStatusSkift(), 0);
    }
}

TEST_F(Versioner, ShareOfVersion150BuildsItsIsinFromTheOldNumber) {
    FixtureBytes f;
    f.bo(12900, "Aktie ").text("Meget gammel").u8(1).i32(12345).emptyList().emptyList();
    f.u8(1); // person byte: person 2
    f.u8(1); // listed
    shareItems(f, 3);
    f.bo(15800, "TSalgsRecOld").emptyList();
    f.u8(0); // InvBevis
    f.append(FixtureBytes{.bytes = oskatBytes()});
    std::int32_t n = 0;
    auto a = read<TAktie>(150, f, 12900, &n);
    EXPECT_EQ(n, static_cast<std::int32_t>(f.size()));
    EXPECT_EQ(a->Fondskode, GammelIsinKode(12345));
    EXPECT_EQ(a->Fondskode.rfind("DK0012345", 0), 0u);
    EXPECT_TRUE(a->Noteret);
    EXPECT_EQ(a->Undergruppe, 0);
}

TEST_F(Versioner, ShareOfVersion704ReadsTradeStockBytesAndKeepsTheBaseListing) {
    FixtureBytes f;
    f.bo(12900, "Aktie ").text("A").u8(1).text("DK0010244508");
    f.bo(16700, "TValuta").text("EUR").f64(745); // no flag before 716
    f.u8(0);                                     // Noteret (704 has it in the base part)
    f.u8(1).i32(0).u8(0).u8(2).i32(2014).i32(0).f64(0).f64(0);
    f.emptyList().emptyList().emptyList();
    shareItems(f, 3);
    f.u8(0).u8(1).u8(satDatterKoncern).u8(0).u8(1).u8(0); // InvBevis, DanskDepot, type, NaeringP1/P2, Pgf19
    f.append(FixtureBytes{.bytes = oskatBytes()});
    f.emptyList(); // status changes
    std::int32_t n = 0;
    auto a = read<TAktie>(704, f, 12900, &n);
    EXPECT_EQ(n, static_cast<std::int32_t>(f.size()));
    EXPECT_FALSE(a->Noteret);
    EXPECT_FALSE(a->NaeringP1);
    EXPECT_TRUE(a->NaeringP2);
    EXPECT_EQ(a->SelskabAktieType, satDatterKoncern);
    EXPECT_EQ(a->GetValutaKode(), "EUR");
    // Versions before 700 turn a principle of 2 into a §19 share; 704 keeps the stored flag.
    EXPECT_EQ(a->BeregningsPrincipP2, 2);
    EXPECT_FALSE(a->Pgf19Aktie);
}

// A file of versions 200 to 299 asks, while it loads, about a unit size that
// changes with no share split between. The question sees the share as read
// and answers a value; the load files the split the answer holds (with the
// later movement's person, main-shareholder status and unit size, at the
// answered moment, with the answered voucher, no units), and keeps
// "ignore all" in the settings. Without a question the need is logged.
TEST_F(Versioner, ShareOfVersion250FilesTheMissingSplitItIsAnsweredWith) {
    const double moment = EncodeDate(2014, 3, 1) + 0.5;
    struct Row {
        const char* navn;
        bool spoerg;
        AktieSplitSvar svar;
        bool splitArkiveret;
    } rows[] = {
        {"no question", false, {}, false},
        {"go on", true, {}, false},
        {"file the split", true, {ManglendeAktiesplit{moment, "B9"}, false}, true},
        {"ignore all", true, {std::nullopt, true}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.navn);
        WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "IgnoreAktieSplit", false);
        w.ui.logged.clear();
        std::vector<std::pair<TPersonNavn, std::int32_t>> spurgt;
        std::int32_t bevaegelserSpurgt = -1;
        if (row.spoerg)
            SetAktieSplitPrompt([&](const TAktie& aktie, TPersonNavn person, std::int32_t j) {
                spurgt.emplace_back(person, j);
                bevaegelserSpurgt = aktie.CountBevaegelser(2);
                return row.svar;
            });
        else
            SetAktieSplitPrompt(nullptr);
        auto a = LaesAktie250(Aktie250UdenSplit());
        SetAktieSplitPrompt(nullptr);
        EXPECT_EQ(spurgt.size(), row.spoerg ? 1u : 0u);
        if (row.spoerg) {
            EXPECT_EQ(spurgt[0], std::make_pair(pPerson1, std::int32_t(1)));
            EXPECT_EQ(bevaegelserSpurgt, 3);
        }
        EXPECT_EQ(w.ui.logged, row.spoerg
                                   ? std::vector<std::string>{}
                                   : std::vector<std::string>{"Aktiesplit ikke afklaret: DK0010244508"});
        EXPECT_EQ(ReadAppBool(0, "DefaultSetting", "IgnoreAktieSplit", false), row.svar.IgnorerAlle);
        ASSERT_EQ(a->CountBevaegelser(2), row.splitArkiveret ? 4 : 3);
        const TBevagelseAktie* split = nullptr;
        for (std::int32_t i = 0; i < a->CountBevaegelser(2); ++i)
            if (a->GetBevaegelse(i)->PostType == ptAktiesplit)
                split = static_cast<const TBevagelseAktie*>(a->GetBevaegelse(i));
        ASSERT_EQ(split != nullptr, row.splitArkiveret);
        if (split) {
            EXPECT_EQ(split->Dato, moment);
            EXPECT_EQ(split->BilagNr, "B9");
            EXPECT_EQ(split->Person, pPerson1);
            EXPECT_EQ(split->AktieType, aktFondsAktieTildelt);
            EXPECT_EQ(split->StykStr, 20);
            EXPECT_EQ(split->HovedAktienar, asHovedAktienar);
            EXPECT_EQ(split->Antal, 0);
            EXPECT_EQ(split->TransOmk, 0);
        }
    }
    WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "IgnoreAktieSplit", false);
}

TEST_F(Versioner, BondBandsOfRegistrationAndName) {
    auto bond = [&](int version) {
        FixtureBytes f;
        f.bo(13000, "Obligation ").text("Gammel obl").u8(2).text("DK0009923138");
        if (version >= 360 && version < 450) {
            f.i32(0); // Undergruppe; a currency of its own
        }
        f.emptyList().emptyList();
        f.f64(5).u8(tsHalvAar).u8(0).u8(1).u8(1).u8(0).u8(0).f64(0).u8(0);
        if (version >= 450)
            f.u8(0); // VPRegistreret
        f.f64(0).f64(0).f64(0);
        f.append(FixtureBytes{.bytes = oskatBytes()});
        return f;
    };
    std::int32_t n = 0;
    auto o300 = read<TObligation>(300, bond(300), 13000, &n);
    EXPECT_EQ(n, static_cast<std::int32_t>(bond(300).size()));
    EXPECT_TRUE(o300->VPRegistreret); // not stored before 450
    EXPECT_TRUE(o300->NaeringP1);
    EXPECT_TRUE(o300->NaeringP2);
    EXPECT_TRUE(o300->Noteret);
    EXPECT_EQ(o300->Tilskriv, tsHalvAar);
    EXPECT_EQ(o300->GetNavn(), "Gammel obl"); // the read itself reads no prices
    EXPECT_TRUE(o300->OldName.empty());

    // Applying the database gives the bond the database's name once and keeps its own as the earlier one;
    // a database that knows no name for the code leaves the name alone.
    FakeKurser db;
    auto unknown = read<TObligation>(300, bond(300), 13000);
    unknown->OvertagKursdataNavn(db);
    EXPECT_EQ(unknown->GetNavn(), "Gammel obl");
    db.obligationsnavne["DK0009923138"] = "4% Realkredit Øst 2035";
    o300->OvertagKursdataNavn(db);
    EXPECT_EQ(o300->GetNavn(), "4% Realkredit Øst 2035");
    EXPECT_EQ(o300->OldName, "Gammel obl");
    db.obligationsnavne["DK0009923138"] = "Et tredje navn";
    o300->OvertagKursdataNavn(db);
    EXPECT_EQ(o300->GetNavn(), "4% Realkredit Øst 2035");
}
