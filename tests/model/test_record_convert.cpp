// The bridge's record conversion against a golden file of the library records' bytes: every field the
// conversion reads is set to a value of its own (no two numbers alike, no flag at its default), so a field
// copied from the wrong member, into the wrong place or in the wrong width shows as a changed byte. Flags
// cannot all differ, so the share and the bond are also converted with their flags set by the bits of
// each flag's number: any two flags differ in one of those records. KURSVANG_UPDATE_GOLDEN=1 rewrites
// the file after a deliberate change.

#include "kursvang/model/record_convert.h"
#include "kursvang/test_support/text_golden.h"
#include "model2_fixtures.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

template <class R>
void dump(std::ostringstream& out, const char* what, const R& r) {
    unsigned char bytes[sizeof(R)];
    std::memcpy(bytes, &r, sizeof r);
    out << what << " (" << sizeof(R) << " bytes)\n";
    for (std::size_t at = 0; at < sizeof(R); at += 32) {
        char line[8];
        std::snprintf(line, sizeof line, "%04zx ", at);
        out << line;
        for (std::size_t i = at; i < at + 32 && i < sizeof(R); ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, " %02x", bytes[i]);
            out << hex;
        }
        out << '\n';
    }
}

// The share's and the bond's flags that the conversion reads, each at its default in a new record.
constexpr std::array kAktieFlag = {
    &TAktie::HovedAkt010781, &TAktie::HovedEftAkt010781,
    &TAktie::HovedAkt010787, &TAktie::HovedAktSalg93,
    &TAktie::HovedAkt180593, &TAktie::HovedAkt190593,
    &TAktie::HovedAkt8387,   &TAktie::HovedAkt8893,
    &TAktie::MedarbAkt,      &TAktie::BandlagtAkt,
    &TAktie::OmdSFVSO,       &TAktie::OprIndfrFord,
    &TAktie::Overkurs,       &TAktie::DodsBo,
    &TAktie::DanskDepot,     &TAktie::InvBevis,
    &TAktie::Pgf19Aktie,
};
constexpr std::array kObligationFlag = {
    &TObligation::OpfMinRente,
    &TObligation::ErhvFLaan,
    &TObligation::BorsNot,
    &TObligation::InvBevis,
    &TObligation::BenytKurs160692,
    &TObligation::VPRegistreret,
    &TObligation::TidligereRealitationP1,
    &TObligation::TidligereRealitationP2,
};
constexpr std::array kPapirFlag = {
    &TVaerdiPapir::Noteret,   &TVaerdiPapir::IndbTilSkatP1, &TVaerdiPapir::IndbTilSkatP2,
    &TVaerdiPapir::NaeringP1, &TVaerdiPapir::NaeringP2,
};

// Flag i (counted from 1, the common flags after the security's own) is set away from its default when
// `bit` of i is set; bit -1 sets every flag away from its default.
template <class P, std::size_t N>
void setFlags(P& papir, const std::array<bool P::*, N>& own, int bit) {
    auto flip = [&](bool& flag, std::size_t i) {
        if (bit < 0 || ((i >> bit) & 1U) != 0)
            flag = !flag;
    };
    std::size_t i = 1;
    for (bool P::*f : own)
        flip(papir.*f, i++);
    for (bool TVaerdiPapir::*f : kPapirFlag)
        flip(papir.*f, i++);
}

void setOSkat(TOSkatObj& skat, double base) {
    ASSERT_EQ(skat.Count(), 2);
    for (std::int32_t p = 0; p < 2; ++p) {
        ASSERT_EQ(skat.GetOvfSkatObj(p).Count(), 2);
        for (std::int32_t l = 0; l < 2; ++l) {
            TSkatLinieObj& line = skat.GetOvfSkatObj(p).GetSkatLinieObj(l);
            const double at = base + 10 * p + 3 * l;
            line.AI = at + 0.125;
            line.KI = at + 1.125;
            line.PI = at + 2.125;
        }
    }
}

// A share with every field the conversion reads away from its default, with one status change, two
// movements, three statements and four modified prices.
TAktie& fuldAktie(TKunde& k) {
    TAktie& a = *nyAktie(k, "DK0010244508", "  Æble Holding A/S  ");
    a.OvergangDato = D(2001, 2, 3);
    a.OvergangKurs = 101.25;
    a.OvGraense = 7;
    a.Kurs190593 = 11.5;
    a.Kurs060495 = 12.5;
    a.Kurs160692 = 13.5;
    a.Kurs271185 = 14.5;
    a.Kurs180287 = 15.5;
    a.Kurs010186 = 16.5;
    a.KUrs010162 = 17.5;
    a.AktieType180593 = aktNaering;
    a.AktieKap = 18.5;
    a.BandlagtKurs = 19.5;
    a.KursSalg = 20.5;
    a.Avance = 21.5;
    a.SimDato = D(2016, 6, 7);
    a.KursInterval = 22.5;
    a.NominelInterval = 23.5;
    a.BeregningsPrincipP1 = 0;
    a.BeregningsPrincipP2 = 2;
    a.IndkomstAarP1 = 2013;
    a.IndkomstAarP2 = 2014;
    a.FraDato = D(2015, 1, 2);
    a.TilDato = D(2016, 11, 30);
    a.SelskabAktieType = satDatterKoncern;
    setFlags(a, kAktieFlag, -1);
    setOSkat(a.OSkat(), 100);
    a.AddStatusSkift(a.CreateStatusSkift());
    for (int i = 0; i < 2; ++i)
        aktieBev(a, D(2015, 3, 2 + i), 10 + i);
    for (int i = 0; i < 3; ++i)
        aktieAarlig(a, 2013 + i);
    for (int i = 0; i < 4; ++i)
        a.AddModificeretKurs(a.CreateModificeretKurs());
    return a;
}

TObligation& fuldObligation(TKunde& k) {
    TObligation& o = *nyObligation(k, "DK0009922320", "4% Realkredit 2030");
    o.RenteSats = 4.25;
    o.Tilskriv = tsKvartal;
    o.Termin = D(1900, 4, 1);
    o.Kurs311297 = 31.5;
    o.Kurs160692 = 32.5;
    o.Kurs311290 = 33.5;
    o.BeregningsPrincipP1 = 1;
    o.BeregningsPrincipP2 = 2;
    o.IndkomstAarP1 = 2011;
    o.IndkomstAarP2 = 2012;
    o.FraDato = D(2014, 5, 6);
    o.TilDato = D(2016, 10, 9);
    setFlags(o, kObligationFlag, -1);
    setOSkat(o.OSkat(), 500);
    // Person 2's movements only are counted: two of three.
    oblBev(o, D(2015, 1, 5), 1000, pPerson2);
    oblBev(o, D(2015, 2, 5), 2000, pPerson1);
    oblBev(o, D(2015, 3, 5), -500, pPerson2);
    auto a = o.CreateAarligOpl();
    a->Aar = 2015;
    o.AddAarligOpl(std::move(a));
    o.AddModificeretKurs(o.CreateModificeretKurs());
    return o;
}

std::string everyRecordConverted() {
    World world;
    auto kunde = nyKunde();
    TKunde& k = *kunde;
    k.RgnSkPrincip = 3;
    std::ostringstream out;

    TAktie& a = fuldAktie(k);
    {
        TDekAktieRec r{};
        convert::FillAktieRec(a, k, 2015, 2016, 7, r);
        dump(out, "FillAktieRec", r);
    }
    for (int bit = 0; bit < 5; ++bit) {
        TAktie& b = *nyAktie(k, "DK0000000001");
        setFlags(b, kAktieFlag, bit);
        b.IndkomstAarP1 = 2013;
        b.IndkomstAarP2 = 2014;
        TDekAktieRec r{};
        convert::FillAktieRec(b, k, 2015, 2016, 1, r);
        dump(out, ("FillAktieRec flags bit " + std::to_string(bit)).c_str(), r);
    }
    {
        TStatusSkifte& s = *a.GetStatusSkift(0);
        s.Dato = D(2016, 7, 1);
        s.Kurs = 41.5;
        s.ValKurs = 42.5;
        s.SkiftType = stskDatterKoncernTilPortefoelje;
        TDekAktieStatusSkiftRec r{};
        convert::FillStatusSkiftRec(s, r);
        dump(out, "FillStatusSkiftRec", r);
    }
    {
        TBevagelseAktie& m = *a.GetBevaegelse(1);
        m.Antal = -43.5;
        m.Valuta().SetValutaKode("SEK");
        m.Valuta().SetValutaKurs(71.25);
        m.StykStr = 44.5;
        m.Dato = D(2016, 2, 2) + 0.5;
        m.Kurs = 45.5;
        m.TransOmk = 46.5;
        m.AktieType = aktFondsTilkoebt;
        m.HovedAktienar = asHovedAktienar;
        m.Person = pPerson2;
        m.AutoSkift = true;
        TDekBevagelseAktieRec r{};
        convert::FillBevaegelseAktieRec(m, r);
        dump(out, "FillBevaegelseAktieRec", r);
    }
    {
        TAarligOplAktie& y = *a.GetAarligOpl(2);
        y.KursDato = D(2015, 12, 30);
        y.Kurs = 51.5;
        y.Valuta().SetValutaKode("NOK");
        y.Valuta().SetValutaKurs(72.25);
        y.UdbytteUdlodningKI = 52.5;
        y.UdbytteUdlodningAI = 53.5;
        y.UdbytteUdlodningEjSkat = 54.5;
        y.UdbytteUdlodningSkat = 55.5;
        y.Person = pPerson2;
        y.UdbytteKI25 = 56.5;
        y.UdbytteAI25 = 57.5;
        y.UdbytteSkat25 = 58.5;
        y.UdbytteEjSkat25 = 59.5;
        y.Aar = 2017;
        y.IndberettetTilSkat = 2;
        TDekAarligOplAktieRec r{};
        convert::FillAarligOplAktieRec(y, r);
        dump(out, "FillAarligOplAktieRec", r);
    }
    {
        TModificeretLagerprincipKurser& m = *a.GetModificeretKurs(3);
        m.Dato = D(2014, 12, 31);
        m.Kurs = 61.5;
        m.ValKurs = 62.5;
        TDekLagerprincipKursRec r{};
        convert::FillLagerprincipKursRec(m, r);
        dump(out, "FillLagerprincipKursRec", r);
    }

    TObligation& o = fuldObligation(k);
    {
        TDekObligationRec r{};
        convert::FillObligationRec(o, k, 2014, 2016, 1, r);
        dump(out, "FillObligationRec", r);
    }
    for (int bit = 0; bit < 4; ++bit) {
        TObligation& b = *nyObligation(k, "DK0000000002");
        setFlags(b, kObligationFlag, bit);
        TDekObligationRec r{};
        convert::FillObligationRec(b, k, 2014, 2016, 2, r);
        dump(out, ("FillObligationRec flags bit " + std::to_string(bit)).c_str(), r);
    }
    {
        TBevagelseObligation& m = *o.GetBevaegelse(2);
        m.Valuta().SetValutaKode("EUR");
        m.Valuta().SetValutaKurs(745.5);
        m.NomBelob = -81.5;
        m.Dato = D(2016, 3, 3) + 0.75;
        m.Kurs = 82.5;
        m.Indeks = 83.5;
        m.TransOmk = 84.5;
        m.HandelsRente = 85.5;
        m.ValoerDato = D(2016, 3, 7);
        m.Person = pPerson2;
        TDekBevagelseOblRec r{};
        convert::FillBevaegelseOblRec(m, r);
        dump(out, "FillBevaegelseOblRec", r);
    }
    {
        TAarligOplObligation& y = *o.GetAarligOpl(0);
        y.Aar = 2016;
        y.KursDato = D(2016, 12, 30);
        y.Kurs = 91.5;
        y.Rente = 92.5;
        y.Person = pPerson2;
        y.Valuta().SetValutaKode("USD");
        y.Valuta().SetValutaKurs(673.5);
        y.UdbytteUdlodningKI = 93.5;
        y.IndberettetTilSkat = 2;
        y.UdbytteUdlodningAI = 94.5;
        y.UdbytteUdlodningEjSkat = 95.5;
        y.UdbytteUdlodningSkat = 96.5;
        y.Indeks = 97.5;
        TDekAarligOplOblRec r{};
        convert::FillAarligOplOblRec(y, r);
        dump(out, "FillAarligOplOblRec", r);
    }
    {
        TDekSkat skat[2]{};
        convert::FillOSkat(a.OSkat(), skat);
        dump(out, "FillOSkat", skat);
    }
    return out.str();
}

} // namespace

TEST(RecordConvert, EveryFillerAsTheGoldenShowsIt) {
    // A golden line beginning with 'F' names the filler whose record the lines below it show.
    const auto result = test_support::CompareWithTextGolden(
        std::string(KURSVANG_FIXTURES_DIR) + "/model/record_convert.txt", everyRecordConverted(), 'F');
    if (result.rewritten)
        GTEST_SKIP() << "golden rewritten";
    EXPECT_EQ(result.difference, "");
}
