// The customer in the customer file: save and load equal, the golden current record, refusing a truncated
// record, and the steps after loading with scripted answers.

#include "fixture_builder.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/model/model_factory.h"
#include "model2_fixtures.h"
#include "model2_stream_helpers.h"
#include "old_kunde_fixture.h"

#include <gtest/gtest.h>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

// A stream file holding `bytes` after its header, opened with the model's class factory.
// With `cutTail` the file ends right after the bytes, as a file cut off in the middle of the record.
class ModelStream {
public:
    // Writes the header and the bytes with a plain stream, notes where they end, closes the file
    // and opens it again with the model stream. Reading the header here leaves the stream at the
    // first byte of the record, so kunde() can be called at once.
    explicit ModelStream(const std::vector<std::uint8_t>& bytes, bool cutTail = false) {
        path_ = tempStreamPath("kunde");
        std::int32_t end = 0;
        {
            TStrmDskObj w;
            w.OpenWriteStrm(path_.string());
            w.WriteHeaderStr("model test");
            if (!bytes.empty())
                w.Write(bytes.data(), static_cast<std::int32_t>(bytes.size()));
            // Taken before CloseStrm: cutting the file to this length later drops whatever closing
            // adds and keeps the header and the given bytes whole.
            end = w.GetStrmPos();
            w.CloseStrm();
        }
        if (cutTail)
            std::filesystem::resize_file(path_, static_cast<std::uintmax_t>(end));
        strm.OpenReadStrm(path_.string());
        strm.ReadHeaderStr();
    }
    // AbortStrm comes before remove because some platforms refuse to delete an open file. The
    // error code form of remove keeps a failed deletion from throwing out of the destructor.
    ~ModelStream() {
        strm.AbortStrm();
        std::error_code ec;
        std::filesystem::remove(path_, ec);
    }
    // 12600 is the class number that stands before the name TKunde in the record, as the golden
    // test spells out. The steps after loading have run when this returns: the tests see their
    // effects with no further call.
    std::unique_ptr<TKunde> kunde() { return strm.ReadObj<TKunde>(12600); }

    TModelStrmDskObj strm;

private:
    std::filesystem::path path_;
};

// The bytes are the object's record alone, without the file header, so they can be compared with
// bytes built by hand, placed inside a larger record or given to ModelStream, which writes its own
// header.
std::vector<std::uint8_t> saved(const TObjStrmBase& obj) {
    return bytesWritten([&](TStrmDskObj& s) { obj.Save(s); });
}

// The version is set from outside the bytes, which lets one record be read as 706, 707 or 716. It
// must be in place before the read begins. The customer returned outlives both the stream and its
// temporary file.
std::unique_ptr<TKunde> loadAt(int version, const std::vector<std::uint8_t>& bytes, bool cutTail = false) {
    ScopedAnlaegFilVersion v(version);
    ModelStream s(bytes, cutTail);
    return s.kunde();
}

// A customer with two persons, shares, bonds, movements, yearly information, subgroups and limits.
std::unique_ptr<TKunde> fuldKunde() {
    auto k = nyKunde();
    k->CivilTilstand = 0;
    k->Person2().CprNr = "0202721234";
    k->Person2().Navn = "Bo Hansen";
    k->Adr1 = "Østergade 12";
    k->Email = "anne@example.dk";
    k->StatusSkiftTjekket = 1;
    k->EjenPeriodisering = 3;
    k->DrftPeriodisering = 7;
    auto u = k->CreateUndergruppe();
    u->Tekst = "Pension";
    k->AddUndergruppe(std::move(u));
    // Added before the share 123, which sorts ahead of it, so the order of insertion differs from
    // the order the load test expects.
    TAktie* a = nyAktie(*k, "DK0010244508", "Novo Nordisk B");
    a->Undergruppe = 1;
    a->Kurs190593 = 12.5;
    a->SelskabAktieType = satDatterKoncern;
    aktieBev(*a, D(2015, 3, 1), 100);
    // This movement of 2016 goes in before the one of June 2015. Sorted, the order is March 2015,
    // June 2015, May 2016, which puts person 2's movement at index 1.
    aktieBev(*a, D(2016, 5, 1), -40, pPerson1, 350.25);
    aktieBev(*a, D(2015, 6, 1), 10, pPerson2);
    aktieAarlig(*a, 2015);
    aktieAarlig(*a, 2016)->UdbytteUdlodningAI = 400;
    auto st = a->CreateStatusSkift();
    st->Dato = D(2016, 2, 1);
    st->Kurs = 300;
    a->AddStatusSkift(std::move(st));
    TAktie* b = nyAktie(*k, "123", "Lokal");
    aktieBev(*b, D(2014, 1, 1), 5);
    TObligation* o = nyObligation(*k, "DK0009923138", "4% Stat 2019");
    o->OldName = "Gammelt navn";
    o->Tilskriv = tsHalvAar;
    oblBev(*o, D(2015, 1, 5), 10000);
    auto mk = o->CreateModificeretKurs();
    mk->Dato = D(2015, 12, 31);
    mk->Kurs = 101;
    o->AddModificeretKurs(std::move(mk));
    // The limits name only the first share and hold one value. Tests below add a second row to
    // this entry, with an unknown code or without values, to set off the cleaning done while
    // loading.
    auto& c = k->AktieGranserPerson();
    auto all = c.CreateAktieGraenseAll();
    auto dato = all->CreateGranseDato();
    dato->GraenseDato = D(2005, 12, 31);
    all->AddGranseDato(std::move(dato));
    auto row = all->CreateAktieGranser();
    row->Fondskode = "DK0010244508";
    auto v = row->CreateGranseObj();
    v->SetVaerdi(250);
    row->AddGranseObj(std::move(v));
    all->AddAktieGranser(std::move(row));
    c.AddAktieGraenseAll(std::move(all));
    return k;
}

class KundeFil : public ::testing::Test {
protected:
    World w;
};

} // namespace

TEST_F(KundeFil, AFullCustomerSurvivesSaveAndLoadEqual) {
    auto k = fuldKunde();
    const auto bytes = saved(*k);
    auto loaded = loadAt(716, bytes);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->IsEqual(k.get(), 1, 0, 0));
    EXPECT_EQ(loaded->EjenPeriodisering, 3);
    EXPECT_EQ(loaded->DrftPeriodisering, 7);
    // Shares are stored sorted by their padded ISIN code.
    EXPECT_EQ(loaded->GetAktie(0)->Fondskode, "123");
    const TAktie* novo = loaded->FindAktie("DK0010244508");
    ASSERT_TRUE(novo);
    EXPECT_EQ(novo->Kunde(), loaded.get()); // the owner chain reaches the customer
    EXPECT_EQ(FindKunde(novo->GetBevaegelse(0)), loaded.get());
    // The 2 takes both persons together: person 1's two movements and person 2's single one give
    // 3.
    EXPECT_EQ(novo->CountBevaegelser(2), 3);
    EXPECT_EQ(novo->GetBevaegelse(1)->Person, pPerson2); // sorted by date, then person
    EXPECT_EQ(novo->CountStatusSkift(), 1);
    EXPECT_EQ(loaded->GetObligation(0)->OldName, "Gammelt navn");
    EXPECT_EQ(
        loaded->AktieGranserPerson().GetAktieGraenseAll(0).GetAktieGranser(0).GetGranseObj(0).GraenseKurs,
        250);
    // Saving the loaded customer again gives the same bytes.
    EXPECT_EQ(saved(*loaded), bytes);

    // A difference deep down is seen by the deep comparison only.
    loaded->FindAktie("DK0010244508")->GetAarligOpl(1)->Kurs = 1;
    EXPECT_FALSE(loaded->IsEqual(k.get(), 1, 0, 0));
    EXPECT_TRUE(loaded->IsEqual(k.get(), 0, 0, 0));
}

// The expected bytes are put together in the order Save writes them, so a field moved, added or
// changed in width fails here even where save and load still agree with each other. Loading the
// same bytes at the end checks the reading side against that layout too.
TEST_F(KundeFil, GoldenCurrentRecordOfASmallCustomer) {
    auto k = nyKunde();
    k->Person2().Navn = "B";
    FixtureBytes g;
    g.bo(12600, "TKunde");
    g.text("1001").text("").text("").text("").text("");
    g.i32(0);
    g.text("").text("").text("00000000");
    g.u8(0).u8(1).u8(1).u8(1);
    g.i32(0);
    g.f64(30).f64(30);       // block A
    g.f64(30).i32(0).i32(0); // block B
    g.i32(0).i32(0);         // EjenPeriodisering, DrftPeriodisering
    for (int i = 0; i < 16; ++i)
        g.u8(0);
    g.i32(0);
    g.f64(D(2016, 1, 1)).f64(D(2016, 12, 31));
    g.u8(0);
    g.text("");
    g.u8(1).u8(1).u8(0);
    g.text("");
    g.u8(0);
    // The persons and the limit container in their own records.
    g.append(FixtureBytes{.bytes = saved(k->Person1())}).append(FixtureBytes{.bytes = saved(k->Person2())});
    for (int i = 0; i < 3; ++i) // shares, bonds, subgroups: owning lists that copy no child references
        g.listBegin(0, 0).listEnd(1, 1);
    // The container's bytes, like those of the two persons, come from saving the object itself.
    // The test therefore fixes where these records stand in the customer's record, not how they
    // look inside.
    g.append(FixtureBytes{.bytes = saved(k->AktieGranserPerson())});
    const auto actual = saved(*k);
    // Equal lengths are required first, because the loop below indexes both vectors by the length
    // of one.
    ASSERT_EQ(actual.size(), g.bytes.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        ASSERT_EQ(actual[i], g.bytes[i]) << "byte " << i << " " << [&] {
            std::string t;
            for (std::size_t j = i - 12; j < i + 8; ++j)
                t += std::to_string(actual[j]) + "/" + std::to_string(g.bytes[j]) + " ";
            return t;
        }();
    auto loaded = loadAt(716, g.bytes);
    EXPECT_TRUE(loaded->IsEqual(k.get(), 1, 0, 0));
}

TEST_F(KundeFil, ATruncatedRecordIsRefusedAsADamagedFile) {
    const auto bytes = saved(*fuldKunde());
    // The cuts fall after 3 and 40 bytes, at a third and at half of the record, and one byte short
    // of its end, so even the loss of a single byte must be refused.
    for (std::size_t cut :
         {std::size_t{3}, std::size_t{40}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        // The tail is cut too, so that the read runs into the end of the file instead of taking
        // bytes written on closing for the rest of the record.
        EXPECT_THROW(loadAt(716, part, true), EKundeFilBeskadiget);
    }
    // The control case: the whole record with the same cut tail loads, so the exceptions above
    // come from the lost bytes and not from the lost tail.
    EXPECT_NO_THROW(loadAt(716, bytes, true));
}

TEST_F(KundeFil, LoadingWritesTheSettingsAndRepairsTheSelectedPerson) {
    WriteIntToRegDB(0, GetRegDBPath("Generel"), "LastOpendFileVer", 0);
    // Set to the opposite of what is expected, so that the false found below is the work of the
    // load.
    WriteBoolToRegDB(0, GetRegDBPath("DefaultSetting"), "IgnoreAktieSplit", true);
    auto k = nyKunde();
    // A value out of range does not make the file unreadable; loading puts it back to 0.
    k->PersonValgt = 5;
    auto loaded = loadAt(716, saved(*k));
    EXPECT_EQ(loaded->PersonValgt, 0);
    EXPECT_FALSE(ReadAppBool(0, "DefaultSetting", "IgnoreAktieSplit", true));
    EXPECT_EQ(ReadAppInt(0, "Generel", "LastOpendFileVer", 0), 716);
    // Written only while it is 0.
    auto again = loadAt(716, saved(*k));
    EXPECT_EQ(ReadAppInt(0, "Generel", "LastOpendFileVer", 0), 716);
}

TEST_F(KundeFil, LimitsOfSharesNoLongerHeldAreDropped) {
    auto k = fuldKunde();
    auto row = k->AktieGranserPerson().GetAktieGraenseAll(0).CreateAktieGranser();
    row->Fondskode = "XX0000000001";
    // With one value this row matches the first in number, so only its code, which no share of the
    // customer has, sets it apart.
    row->AddGranseObj(row->CreateGranseObj());
    k->AktieGranserPerson().GetAktieGraenseAll(0).AddAktieGranser(std::move(row));
    auto loaded = loadAt(716, saved(*k));
    const auto& all = loaded->AktieGranserPerson().GetAktieGraenseAll(0);
    ASSERT_EQ(all.CountAktieGranser(), 1);
    EXPECT_EQ(all.GetAktieGranser(0).Fondskode, "DK0010244508");
}

TEST_F(KundeFil, FaultyLimitPricesAreRefilledOnlyWhenTheUserSaysYes) {
    auto k = fuldKunde();
    // Two shares with a different number of limit values.
    auto row = k->AktieGranserPerson().GetAktieGraenseAll(0).CreateAktieGranser();
    // The code belongs to a share the customer holds, so the row is not dropped as in the test
    // above. It has no values while the other row has one, and that difference sets off the
    // question.
    row->Fondskode = "123";
    k->AktieGranserPerson().GetAktieGraenseAll(0).AddAktieGranser(std::move(row));
    const auto bytes = saved(*k);

    // The answer is laid ready before loading, because the question is put during the read.
    w.ui.Answer(mrNo);
    auto beholdt = loadAt(716, bytes);
    ASSERT_EQ(w.ui.shown.size(), 1u);
    // A search with rfind from position 0 can match only at the first character, so this tests how
    // the text begins.
    EXPECT_EQ(w.ui.shown[0].text.rfind("Kurserne vedr. aktieavanceberegningen er desværre fejlbehæftede", 0),
              0u);
    EXPECT_NE(w.ui.shown[0].text.find("?\r\n\r\nI så fald"), std::string::npos);
    EXPECT_NE(w.ui.shown[0].text.find("slettet.Så mange"), std::string::npos);
    EXPECT_EQ(beholdt->AktieGranserPerson().CountAktieGraenseAll(), 1);

    w.ui.Answer(mrYes);
    auto tom = loadAt(716, bytes);
    // A yes empties the whole container while loading, including the row of the share that had its
    // value.
    EXPECT_EQ(tom->AktieGranserPerson().CountAktieGraenseAll(), 0);
}

TEST_F(KundeFil, MovementsWithoutADateAreListedOncePerSecurity) {
    auto k = fuldKunde();
    TAktie* a = k->FindAktie("DK0010244508");
    // Date 0 is 30-12-1899, the day the date type counts from, which is why the message names that
    // date. Two such movements of one person on one share must give a single line.
    aktieBev(*a, 0, 1, pPerson2);
    aktieBev(*a, 0, 1, pPerson2);
    auto loaded = loadAt(716, saved(*k));
    ASSERT_EQ(w.ui.shown.size(), 1u);
    EXPECT_EQ(w.ui.shown[0].text, "Følgende værdipapirer er registreret med en ugyldig dato (30-12-1899),\r\n"
                                  "dette kan give beregningsfejl:\r\n\r\n"
                                  "Aktie med ISIN-koden: DK0010244508, bevægelse under person Person 2\r");
    // Emptied so that the check below sees only what the second load shows, where the movements
    // all have dates.
    w.ui.shown.clear();
    loadAt(716, saved(*fuldKunde()));
    EXPECT_TRUE(w.ui.shown.empty());
}

TEST_F(KundeFil, FilesUpTo706CheckTheTaxationPrincipleAgain) {
    auto k = nyKunde();
    k->StatusSkiftTjekket = 1;
    const auto bytes = saved(*k); // no securities: the 705-716 layouts are the same
    EXPECT_EQ(loadAt(716, bytes)->StatusSkiftTjekket, 1);
    // 707 and 706 are the two sides of the boundary: the same bytes keep the mark 1 in the first
    // and lose it in the second.
    EXPECT_EQ(loadAt(707, bytes)->StatusSkiftTjekket, 1);
    EXPECT_EQ(loadAt(706, bytes)->StatusSkiftTjekket, 0);
}

TEST_F(KundeFil, FilesUpTo680HaveTheAccruedInterestOfUnlockedMovementsComputedWhenOpened) {
    const std::vector<std::uint8_t> bytes = Kunde680MedObligation();
    // Counts by the start of the recorded call, so whatever is recorded after the function's name
    // does not matter.
    auto handelsrenteKald = [&] {
        return std::count_if(w.fake.calls.begin(), w.fake.calls.end(), [](const std::string& c) {
            return c.rfind("BeregnObligationBevHandelsrente", 0) == 0;
        });
    };
    // Given before loading on purpose: a read that asked the library would store -33.5, and the
    // check for -1 below would fail.
    w.fake.values["BeregnObligationBevHandelsrente"] = -33.5;
    auto loaded = loadAt(680, bytes);
    ASSERT_EQ(loaded->CountObligationer(2, true), 1);
    TObligation* o = loaded->GetObligation(0);
    EXPECT_TRUE(o->Noteret); // files before 704 are listed
    // Reading the file computes nothing and binds the customer to no calculation: the stored figures stand.
    EXPECT_EQ(handelsrenteKald(), 0);
    EXPECT_EQ(loaded->GetBeregning(), nullptr);
    EXPECT_EQ(o->GetBevaegelse(0)->HandelsRente, -1);
    // Opened, bound to the calculation, the unlocked movement gets the library's figure.
    ASSERT_TRUE(loaded->HandelsrenterBeregnesVedAabning());
    w.Bind(*loaded);
    loaded->BeregnHandelsrenterVedAabning();
    EXPECT_EQ(o->GetBevaegelse(0)->HandelsRente, -33.5);
    EXPECT_EQ(o->GetBevaegelse(1)->HandelsRente, -1); // locked
    // One call for two movements: the locked one is not sent to the library at all.
    EXPECT_EQ(handelsrenteKald(), 1);
    EXPECT_TRUE(w.ui.shown.empty());

    // A failure is shown and the stored figure stays.
    auto failing = loadAt(680, bytes);
    // A freshly loaded customer is needed, since the first no longer has the stored -1 that a
    // failure must leave in place.
    w.Bind(*failing);
    w.fake.failOn = "BeregnObligationBevHandelsrente";
    w.fake.failWithDateError = true;
    failing->BeregnHandelsrenterVedAabning();
    EXPECT_EQ(failing->GetObligation(0)->GetBevaegelse(0)->HandelsRente, -1);
    EXPECT_EQ(w.ui.shown.size(), 1u);

    // Version 690 (the same bytes for this customer) and a new customer compute nothing when opened.
    EXPECT_FALSE(loadAt(690, bytes)->HandelsrenterBeregnesVedAabning());
    EXPECT_FALSE(nyKunde()->HandelsrenterBeregnesVedAabning());
}
