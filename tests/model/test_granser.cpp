// Limits: stored layouts of every version band, the repair on loading, the
// operations that keep them in step with the shares, and the roll-over.
#include "fixture_builder.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/strm_errors.h"
#include "kursvang/model/granser.h"
#include "model_stream_helper.h"

#include <gtest/gtest.h>

using namespace kursvang;
using kursvang::testing::FixtureBytes;
using kursvang::testing::LoadFixture;
using kursvang::testing::SavedBytes;

namespace {

// The limits' lists are stored with their first flag byte set.
constexpr std::uint8_t kLimitList = 1;

// Builds the stored bytes of one limit value. The second number is ten times the price, so
// value(150) holds 150 and 1500, and from version 200 a third number, 100, follows. Tests that
// compare saved bytes must set their fields to these same figures.
FixtureBytes value(double kurs, int v = 716) {
    FixtureBytes f;
    f.bo(14700, "Kurser pr. grænsedato ").f64(kurs).f64(kurs * 10);
    if (v >= 200) {
        f.f64(100);
    }
    return f;
}

FixtureBytes date(double d) {
    return FixtureBytes().bo(16100, "THeaderDatoObj").f64(d);
}

// Builds one share's row in the layout of version v: below 200 the code is an integer, from 200 it
// is text, and from 660 a flag byte follows. Below 200 the code must be numeric, since std::stoi
// throws otherwise.
FixtureBytes row(const std::string& code, const std::vector<double>& kurser, int v = 716) {
    FixtureBytes f;
    f.bo(14800, "");
    if (v < 200) {
        f.i32(std::stoi(code));
    } else {
        f.text(code);
        if (v >= 660) {
            f.u8(1);
        }
    }
    f.listBegin(static_cast<std::uint16_t>(kurser.size()), kLimitList);
    for (double k : kurser) {
        // The version is passed on so that row and values belong to the same band; a mix would
        // misalign the bytes that follow.
        f.append(value(k, v));
    }
    return f.listEnd();
}

// Rows come first and dates second, in two separate lists. Their lengths are not tied together
// here, which lets tests build persons whose rows hold more or fewer values than there are dates.
FixtureBytes person(const std::vector<FixtureBytes>& rows, const std::vector<double>& dates) {
    FixtureBytes f;
    f.bo(14600, "TAktieGranserAll").i32(0).listBegin(static_cast<std::uint16_t>(rows.size()), kLimitList);
    for (const auto& r : rows) {
        f.append(r);
    }
    f.listEnd().listBegin(static_cast<std::uint16_t>(dates.size()), kLimitList);
    for (double d : dates) {
        f.append(date(d));
    }
    return f.listEnd();
}

// Wraps the persons in the outermost record, giving the bytes a whole TAktieGranserPerson saves.
FixtureBytes container(const std::vector<FixtureBytes>& persons) {
    FixtureBytes f;
    f.bo(16800, "").listBegin(static_cast<std::uint16_t>(persons.size()), kLimitList);
    for (const auto& p : persons) {
        f.append(p);
    }
    return f.listEnd();
}

// The three year ends lie around the loader's boundary: 31-12-2005 is kept on loading, while a
// trailing 31-12-2006 is dropped.
const double d2004 = EncodeDate(2004, 12, 31);
const double d2005 = EncodeDate(2005, 12, 31);
const double d2006 = EncodeDate(2006, 12, 31);

// Gives two identical persons with two dates and three shares, where value k of a row goes with
// date k. The prices are 100 and 101, so a test can tell from the price which value it has.
std::unique_ptr<TAktieGranserPerson> twoPersons() {
    auto g = MakeBusinessObj<TAktieGranserPerson>(nullptr);
    for (int p = 0; p < 2; ++p) {
        auto& all = g->AddAktieGraenseAll(g->CreateAktieGraenseAll());
        for (double d : {d2004, d2005}) {
            all.AddGranseDato(all.CreateGranseDato()).GraenseDato = d;
        }
        // The codes are added in exactly the reverse of their sorted order, so a sort that does
        // nothing is noticed.
        for (const char* code : {"DK0060000001", "124", "123"}) {
            auto& r = all.AddAktieGranser(all.CreateAktieGranser());
            r.Fondskode = code;
            for (int k = 0; k < 2; ++k) {
                r.AddGranseObj(r.CreateGranseObj()).GraenseKurs = 100 + k;
            }
        }
    }
    return g;
}

} // namespace

TEST(Granser, NewestLayoutByteForByte) {
    auto g = MakeBusinessObj<TAktieGranserPerson>(nullptr);
    auto& all = g->AddAktieGraenseAll(g->CreateAktieGraenseAll());
    all.AddGranseDato(all.CreateGranseDato()).GraenseDato = d2004;
    auto& r = all.AddAktieGranser(all.CreateAktieGranser());
    r.Fondskode = "DK0010244508";
    r.AvanceIndgangsvrdiFaktisk = true;
    auto& v = r.AddGranseObj(r.CreateGranseObj());
    v.GraenseKurs = 150;
    v.GraenseNom = 1500;
    v.GraenseStkStr = 100;
    // Comparing with hand-built bytes catches a layout change that save and load share, which the
    // round trip below would let through.
    EXPECT_EQ(SavedBytes(*g), container({person({row("DK0010244508", {150})}, {d2004})}).bytes);
    auto back = kursvang::testing::RoundTrip(*g);
    EXPECT_TRUE(back->IsEqual(g.get(), 1, 0, 0));
    // The loaded value must point to the row loaded with it, not be left without an owner.
    EXPECT_EQ(back->GetAktieGraenseAll(0).GetAktieGranser(0).GetGranseObj(0).Owner(),
              &back->GetAktieGraenseAll(0).GetAktieGranser(0));
}

TEST(Granser, OlderBandsOfRowsAndValues) {
    // Version 660 and later: code, flag, values of three numbers.
    auto r716 = LoadFixture<TGransePrAktieObj>(row("DK0010244508", {1, 2}), 716, 14800);
    EXPECT_TRUE(r716->AvanceIndgangsvrdiFaktisk);
    EXPECT_EQ(r716->GetGranseObj(1).GraenseStkStr, 100);
    // 200 to 659: no flag.
    auto r500 = LoadFixture<TGransePrAktieObj>(row("DK0010244508", {1, 2}, 500), 500, 14800);
    // The band has no flag byte, so the field must stay false, and the count below shows that the
    // list is still read from the right position.
    EXPECT_FALSE(r500->AvanceIndgangsvrdiFaktisk);
    EXPECT_EQ(r500->CountGranseObj(), 2);
    // Below 200: an old number and values without unit size. The code is
    // built as the security's code of the same file is built, so the row
    // still belongs to its share after loading (it used to get another check
    // digit and every limit of such a file was dropped).
    auto r150 = LoadFixture<TGransePrAktieObj>(row("10123", {7}, 150), 150, 14800);
    // The check digit is worked out with a 0 in its own place: "DK0010123" plus "0" goes in, and
    // the result replaces that last 0.
    EXPECT_EQ(r150->Fondskode, "DK0010123" + std::to_string(CalcIsinCheckDigit("DK00101230")));
    EXPECT_EQ(r150->Fondskode, GammelIsinKode(10123));
    EXPECT_EQ(r150->GetGranseObj(0).GraenseKurs, 7);
    // This layout stores no unit size, so the field is left at 0.
    EXPECT_EQ(r150->GetGranseObj(0).GraenseStkStr, 0);
}

TEST(Granser, LoadingDropsDatesAfter2005AndSurplusValues) {
    auto g = LoadFixture<TAktieGranserPerson>(
        container(
            {person({row("DK0010244508", {1, 2, 3}), row("DK0060000001", {4})}, {d2004, d2005, d2006})}),
        716, 16800);
    const auto& all = g->GetAktieGraenseAll(0);
    // The 2006 date goes, leaving two. The first row is cut from three values to two to match,
    // while the second keeps its single value and is not padded.
    EXPECT_EQ(all.CountGranseDatoer(), 2);
    EXPECT_EQ(all.GetAktieGranser(0).CountGranseObj(), 2);
    EXPECT_EQ(all.GetAktieGranser(1).CountGranseObj(), 1);

    // The walk stops at the first date that is not later than 31-12-2005.
    auto h = LoadFixture<TAktieGranserPerson>(
        container({person({row("DK0010244508", {1, 2, 3})}, {d2004, d2006, d2005})}), 716, 16800);
    // The walk starts from the last date. Here that is 2005, so it stops at once and the 2006 date
    // in the middle stays. The repair therefore relies on dates being stored in ascending order.
    EXPECT_EQ(h->GetAktieGraenseAll(0).CountGranseDatoer(), 3);
    EXPECT_TRUE(h->HarUligeGranser(0) == false);
}

TEST(Granser, IndexErrors) {
    auto g = twoPersons();
    // With two persons, three rows and two values per row, indexes 2, 3 and 2 are the first ones
    // past the end, and -1 covers the lower bound. The messages name the class and method that
    // refused the index.
    const struct {
        std::function<void()> call;
        const char* text;
    } cases[] = {
        {[&] { g->GetAktieGraenseAll(2); }, "TAktieGranserPerson.GetAktieGraenseAll: Index error: 2"},
        {[&] { g->GetAktieGraenseAll(0).GetAktieGranser(3); },
         "TAktieGranser.GetAktieGranser: Index error: 3"},
        {[&] { g->GetAktieGraenseAll(0).GetGranseDatoer(-1); },
         "TAktieGranser.GetGranseDatoer: Index error: -1"},
        {[&] { g->GetAktieGraenseAll(0).GetAktieGranser(0).GetGranseObj(2); },
         "TGransePrAktieObj.GetGranseObj: Index error: 2"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Unlike FAIL, this does not leave the test, so the remaining cases still run.
            ADD_FAILURE() << c.text;
        } catch (const Exception& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
}

TEST(Granser, SortScaleRemoveRename) {
    auto g = twoPersons();
    g->SortByFondskode();
    auto& p0 = g->GetAktieGraenseAll(0);
    // Codes sort as text, so those starting with a digit come before "DK". The row positions used
    // further down depend on this order.
    EXPECT_EQ(p0.GetAktieGranser(0).Fondskode, "123");
    EXPECT_EQ(p0.GetAktieGranser(1).Fondskode, "124");
    EXPECT_EQ(p0.GetAktieGranser(2).Fondskode, "DK0060000001");

    // A holding of 100 units converted into 200 halves every limit price, for both persons.
    g->SkalerGranser("124", 100, 200);
    // The price is scaled by old over new units: 100 * 100 / 200 = 50, and 101 * 100 / 200 = 50.5.
    // Both are exact in binary, so plain equality works. The row for "123" must stay at 100.
    EXPECT_EQ(p0.GetAktieGranser(1).GetGranseObj(0).GraenseKurs, 50);
    EXPECT_EQ(g->GetAktieGraenseAll(1).GetAktieGranser(1).GetGranseObj(1).GraenseKurs, 50.5);
    EXPECT_EQ(p0.GetAktieGranser(0).GetGranseObj(0).GraenseKurs, 100);

    g->RenameFondskode("123", "DK0000000123");
    EXPECT_EQ(p0.GetAktieGranser(0).Fondskode, "DK0000000123");
    // A share held only by person 2: person 1's rows stay.
    g->GetAktieGraenseAll(1).AddAktieGranser(g->GetAktieGraenseAll(1).CreateAktieGranser()).Fondskode =
        "P2ONLY";
    g->RemoveFondskode("P2ONLY");
    // Person 2 went from three rows to four and is back at three, while person 1, who never held
    // the code, still has three.
    EXPECT_EQ(p0.CountAktieGranser(), 3);
    EXPECT_EQ(g->GetAktieGraenseAll(1).CountAktieGranser(), 3);
    g->RemoveFondskode("124");
    EXPECT_EQ(p0.CountAktieGranser(), 2);
    EXPECT_EQ(g->GetAktieGraenseAll(1).CountAktieGranser(), 2);
}

TEST(Granser, DropDatesBeforeAYear) {
    auto g = twoPersons();
    auto& p0 = g->GetAktieGraenseAll(0);
    p0.AddGranseDato(p0.CreateGranseDato()).GraenseDato = d2006;
    auto& r = p0.GetAktieGranser(0);
    r.AddGranseObj(r.CreateGranseObj()).GraenseKurs = 300;
    // Dates before 2006 go, and with them the values at the same positions. The first row held
    // 100, 101 and 300, so 300 remains; the second had just two values and ends up empty.
    g->DropDatoerFoer(2006);
    EXPECT_EQ(p0.CountGranseDatoer(), 1);
    EXPECT_EQ(r.CountGranseObj(), 1);
    EXPECT_EQ(r.GetGranseObj(0).GraenseKurs, 300);
    EXPECT_EQ(p0.GetAktieGranser(1).CountGranseObj(), 0);
    // A row with fewer values than dates dropped loses what it has, and the
    // operation completes (it used to stop halfway with an index error).
    auto h = twoPersons();
    // Leaves this row with one value against two dates. Dropping before 2010 removes both dates,
    // so the row runs out of values first.
    h->GetAktieGraenseAll(1).GetAktieGranser(2).Clear();
    h->GetAktieGraenseAll(1).GetAktieGranser(2).AddGranseObj(
        h->GetAktieGraenseAll(1).GetAktieGranser(2).CreateGranseObj());
    EXPECT_NO_THROW(h->DropDatoerFoer(2010));
    EXPECT_EQ(h->GetAktieGraenseAll(1).CountGranseDatoer(), 0);
    EXPECT_EQ(h->GetAktieGraenseAll(1).GetAktieGranser(2).CountGranseObj(), 0);
}

TEST(Granser, UnevenRowsAndRollover) {
    auto g = twoPersons();
    EXPECT_FALSE(g->HarUligeGranser(0));
    // There is no person at index 5; the question is answered with false instead of an index
    // error.
    EXPECT_FALSE(g->HarUligeGranser(5));
    auto& r = g->GetAktieGraenseAll(1).GetAktieGranser(1);
    // One value is left against two dates, which makes person 2's rows uneven.
    r.DeleteGranseObj(r.GetGranseObj(0));
    EXPECT_TRUE(g->HarUligeGranser(1));

    g->Aarsrulning(AabenKundeFil("/kunder/P-A-2-4/1.6D1"));
    // The first customer file leaves the dates where they were. The second moves them on by one
    // year, 2004 to 2005 and 2005 to 2006, for both persons. The later expectations rest on the
    // first call having changed nothing.
    EXPECT_EQ(g->GetAktieGraenseAll(0).GetGranseDatoer(0).GraenseDato, d2004);
    g->Aarsrulning(AabenKundeFil("/kunder/P-A-2-1-1/1.6D1"));
    EXPECT_EQ(g->GetAktieGraenseAll(0).GetGranseDatoer(0).GraenseDato, d2005);
    EXPECT_EQ(g->GetAktieGraenseAll(1).GetGranseDatoer(1).GraenseDato, d2006);

    g->Clear();
    EXPECT_EQ(g->CountAktieGraenseAll(), 0);
}

TEST(Granser, DeepCopyAndComparison) {
    auto a = twoPersons();
    auto b = MakeBusinessObj<TAktieGranserPerson>(nullptr);
    b->Assign(*a, 1, 0, 0);
    EXPECT_TRUE(a->IsEqual(b.get(), 1, 0, 0));
    // Changes a single value at the deepest level of the copy. The comparison must find it through
    // person, row and value, and the original must keep its 101, which shows that the two trees
    // share no values.
    b->GetAktieGraenseAll(1).GetAktieGranser(2).GetGranseObj(1).SetVaerdi(1);
    EXPECT_FALSE(a->IsEqual(b.get(), 1, 0, 0));
    EXPECT_EQ(a->GetAktieGraenseAll(1).GetAktieGranser(2).GetGranseObj(1).GraenseKurs, 101);
}

// A damaged file can put any record where a limit record belongs; each list
// refuses it while the file is read instead of handing it out as the wrong kind.
TEST(Granser, RecordOfAnotherKindInAListIsRefused) {
    // Both records are well formed in themselves, so a refusal comes from where they are placed
    // and not from broken bytes.
    const FixtureBytes aRow = row("DK0010244508", {150});
    const FixtureBytes aDate = date(d2004);
    auto limitList = [](const FixtureBytes& item) {
        return FixtureBytes().listBegin(1, kLimitList).append(item).listEnd();
    };
    // Does the work of person() but takes finished lists, so a record of the wrong kind can be put
    // in either one. rowWith does the same for a row's values.
    auto personWith = [&](const FixtureBytes& rows, const FixtureBytes& dates) {
        return FixtureBytes().bo(14600, "TAktieGranserAll").i32(0).append(rows).append(dates);
    };
    auto rowWith = [&](const FixtureBytes& values) {
        return FixtureBytes().bo(14800, "").text("DK0010244508").u8(1).append(values);
    };
    struct Case {
        const char* what;
        FixtureBytes bytes;
        bool refused;
    };
    // The first case is a control: the same builders in their proper places must load, or the
    // refusals below would prove nothing. In the two cases with misplaced rows or dates, the other
    // list is correct.
    const std::vector<Case> cases = {
        {"as written", container({person({aRow}, {d2004})}), false},
        {"a date among the rows", container({personWith(limitList(aDate), limitList(aDate))}), true},
        {"a row among the dates", container({personWith(limitList(aRow), limitList(aRow))}), true},
        {"a row where a person belongs", container({aRow}), true},
        {"a date among a row's values",
         container({personWith(limitList(rowWith(limitList(aDate))), limitList(aDate))}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.refused) {
            // ESDLoadError is asked for by name, so a failure of an unrelated type does not count
            // as a refusal. The bytes use the builders' default layout, which must therefore keep
            // matching kNyesteFilVersion.
            EXPECT_THROW(LoadFixture<TAktieGranserPerson>(c.bytes, kNyesteFilVersion, 16800), ESDLoadError);
        } else {
            EXPECT_NO_THROW(LoadFixture<TAktieGranserPerson>(c.bytes, kNyesteFilVersion, 16800));
        }
    }
}

// The tree holds one person with one date, one row and one value, so the saved bytes contain all
// four kinds of record and a cut can fall inside any of them.
TEST(Granser, EveryPrefixOfARecordIsRefused) {
    auto g = MakeBusinessObj<TAktieGranserPerson>(nullptr);
    auto& all = g->AddAktieGraenseAll(g->CreateAktieGraenseAll());
    all.AddGranseDato(all.CreateGranseDato());
    auto& r = all.AddAktieGranser(all.CreateAktieGranser());
    r.AddGranseObj(r.CreateGranseObj());
    kursvang::testing::ExpectEveryPrefixRefused(*g);
}
