// What the customer keeps of the records the calculation library gives back, against a golden file: every
// field of every record read back holds a value of its own, the records land on statements and sales lines
// that already hold other values (and on new ones), and every stored field of the customer's records is
// shown afterwards. A field read into the wrong member, one left out, or one of the customer's own values
// overwritten shows as a changed line. A second record of each kind takes the other branch of the worked-out
// fields (person, reporting flag, the low byte the customer keeps). KURSVANG_UPDATE_GOLDEN=1 rewrites the
// file after a deliberate change.

#include "filled_record.h"
#include "kursvang/test_support/text_golden.h"
#include "model2_fixtures.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>
#include <type_traits>

using namespace kursvang;
using namespace kursvang::testing;

namespace {

template <class T>
std::string shown(const T& v) {
    if constexpr (std::is_same_v<T, std::string>) {
        return '"' + v + '"';
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", v);
        return text;
    } else {
        return std::to_string(static_cast<long long>(v));
    }
}

template <class R, class Owner, class T>
void shownEntry(std::ostringstream& out, const R& r, const felt::Field<Owner, T>& f) {
    out << "  " << f.name << " = " << shown(r.*f.member) << '\n';
}

template <class R, class Owner>
void shownEntry(std::ostringstream& out, const R& r, const felt::Child<Owner, TValuta>& c) {
    const TValuta& v = *(r.*c.member);
    out << "  " << c.name << " = " << shown(v.GetValutaKode()) << ' ' << shown(v.GetValutaKurs()) << '\n';
}

template <class R, class Entry>
void shownEntry(std::ostringstream&, const R&, const Entry&) {}

// Every stored field of the record's table (a derived record shows its base's table first).
template <class R, class... Tables>
void shownFields(std::ostringstream& out, const char* what, const R& r, const Tables&... tables) {
    out << "# " << what << '\n';
    (std::apply([&](const auto&... e) { (shownEntry(out, r, e), ...); }, tables), ...);
}

template <class P>
void shownAarlige(std::ostringstream& out, const char* papir, const P& p) {
    for (std::int32_t i = 0; i < p.CountAarligOpl(); ++i) {
        const auto& y = *p.GetAarligOpl(i);
        shownFields(out, (std::string(papir) + " yearly record " + std::to_string(i)).c_str(), y,
                    TAarligOpl::Felter(), std::remove_cvref_t<decltype(y)>::Felter());
    }
}

template <class P>
void shownSalgsLinier(std::ostringstream& out, const char* papir, const P& p) {
    for (int person = 0; person < 2; ++person) {
        const TNySalgPerson* ns = p.GetNySalgPerson(person);
        for (std::int32_t l = 0; ns != nullptr && l < ns->CountAvanceObj(); ++l)
            shownFields(out,
                        (std::string(papir) + " sales line, person " + std::to_string(person + 1) +
                         ", line " + std::to_string(l))
                            .c_str(),
                        ns->GetAvanceObj(l), TAvanceObj::Felter());
    }
}

void shownGraenser(std::ostringstream& out, const TAktieGranserPerson& g) {
    for (std::int32_t p = 0; p < g.CountAktieGraenseAll(); ++p) {
        const TAktieGranserAll& all = g.GetAktieGraenseAll(p);
        const std::string person = "limits, person " + std::to_string(p + 1);
        for (std::int32_t d = 0; d < all.CountGranseDatoer(); ++d)
            shownFields(out, (person + ", date " + std::to_string(d)).c_str(), all.GetGranseDatoer(d),
                        THeaderDatoObj::Felter());
        for (std::int32_t q = 0; q < all.CountAktieGranser(); ++q) {
            const TGransePrAktieObj& aktie = all.GetAktieGranser(q);
            const std::string share = person + ", share " + std::to_string(q);
            shownFields(out, share.c_str(), aktie, TGransePrAktieObj::Felter());
            for (std::int32_t v = 0; v < aktie.CountGranseObj(); ++v)
                shownFields(out, (share + ", value " + std::to_string(v)).c_str(), aktie.GetGranseObj(v),
                            TGranseObj::Felter());
        }
    }
}

// A statement already held, with values of its own in every field, some of which the library's record
// does not carry.
template <class A>
void egneVaerdier(A& y, double base) {
    y.Aar = 1999;
    y.Person = pPerson2;
    y.KursDato = D(1999, 12, 31);
    y.Kurs = base + 0.5;
    y.Valuta().SetValutaKode("SEK");
    y.Valuta().SetValutaKurs(base + 1.5);
    y.UdbytteUdlodningAI = base + 2.5;
    y.UdbytteUdlodningKI = base + 3.5;
    y.UdbytteUdlodningSkat = base + 4.5;
    y.UdbytteUdlodningEjSkat = base + 5.5;
    y.UsedAutoKurs = true;
    y.UseMinusAngivelse = true;
    y.IndberettetTilSkat = 7;
}

void egneVaerdier(TAvanceObj& line, double base) {
    line.Beskatning = 9;
    line.BevDato = D(1998, 1, 2);
    line.NomSalg = base + 0.5;
    line.KursDato = D(1998, 3, 4);
    line.Kurs = base + 1.5;
    line.SalgsSum = base + 2.5;
    line.AnskfSum = base + 3.5;
    line.SkattefriUdbytte = base + 4.5;
    line.Nedslag = base + 5.5;
    line.Avance = base + 6.5;
    line.FaktiskKurs = 3;
    line.NomBeholdning31122005 = base + 7.5;
}

// A yearly record of the library with its own value in every field and a valid date.
template <class R>
R aarlig(std::uint32_t seed, const char* kursDato) {
    auto r = filled<R>(seed);
    dato(r.Dato, kursDato);
    return r;
}

TDekSalgLinie salgLinie(std::uint32_t seed, const char* bevDato, const char* kursDato) {
    auto r = filled<TDekSalgLinie>(seed);
    dato(r.BevDato, bevDato);
    dato(r.KursDato, kursDato);
    return r;
}

std::string everyRecordReadBack() {
    World world;
    auto kunde = nyKunde();
    TKunde& k = *kunde;
    std::ostringstream out;
    std::uint32_t seed = 1;

    TAktie& a = *nyAktie(k, "DK0010244508");
    {
        TAarligOplAktie& y = *aktieAarlig(a, 1999);
        egneVaerdier(y, 100);
        y.UdbytteAI25 = 106.5;
        y.UdbytteEjSkat25 = 107.5;
        y.UdbytteKI25 = 108.5;
        y.UdbytteSkat25 = 109.5;
    }
    egneVaerdier(a.GetNySalgPerson(0)->AddAvanceObj(a.GetNySalgPerson(0)->CreateAvanceObj()), 300);
    TObligation& o = *nyObligation(k, "DK0009922320");
    {
        auto ny = o.CreateAarligOpl();
        auto& y = static_cast<TAarligOplObligation&>(*ny);
        egneVaerdier(y, 200);
        y.Rente = 206.5;
        y.Indeks = 207.5;
        o.AddAarligOpl(std::move(ny));
    }
    egneVaerdier(o.GetNySalgPerson(1)->AddAvanceObj(o.GetNySalgPerson(1)->CreateAvanceObj()), 400);

    // The share: limits, a simulation, two yearly records (the first lands on the one held) and the sales
    // lines of both persons (person 1's first lands on the line held).
    SimAvanceResultat sim;
    Graenser& g = sim.graenser.emplace();
    g.personer.resize(2);
    for (std::size_t p = 0; p < 2; ++p) {
        for (int q = 0; q < (p == 0 ? 2 : 1); ++q) {
            Graenser::Aktie aktie;
            aktie.rec = filled<TDekGraenseRec>(seed++);
            if (q == 1)
                aktie.rec.AvanceIndgangsvrdiFaktisk = 0x100; // nothing in the low byte
            for (int v = 0; v < (p == 0 ? 2 : 1); ++v) {
                auto vaerdi = filled<TDekGranseVardiRec>(seed++);
                dato(vaerdi.GraenseDato, v == 0 ? "31122015" : "30062016");
                aktie.vaerdier.push_back(vaerdi);
            }
            g.personer[p].push_back(aktie);
        }
    }
    sim.sim = filled<TDekSimAvanceOutput>(seed++);
    {
        const auto r0 = aarlig<TDekAarligOplAktieRec>(seed++, "31122015");
        auto r1 = aarlig<TDekAarligOplAktieRec>(seed++, "31122016");
        r1.Ejer = 0;
        r1.EjerskabOver5Pct = 1;
        sim.aarlige.push_back({0, {r0, r1}});
    }
    {
        auto p2 = salgLinie(seed++, "03032016", "04042016");
        p2.FaktiskKurs = 0x100;
        sim.salgsLinier.perPapir.push_back(
            {{{salgLinie(seed, "01012016", "02022016"), salgLinie(seed + 1, "05052016", "06062016")}, {p2}}});
        seed += 2;
    }
    k.AnvendSimAvance(sim);

    // The bond: two yearly records (the second new, with the price worked out for it) and person 2's sales
    // line on the line held.
    {
        const auto r0 = aarlig<TDekAarligOplOblRec>(seed++, "31122015");
        auto r1 = aarlig<TDekAarligOplOblRec>(seed++, "31122016");
        r1.Person = 0;
        r1.IndbTilSkat = 0x0102;
        AarligeOplObligationer aarlige;
        aarlige.raekker.push_back({0, {r0, r1}, {std::nullopt, NyAarligOplPris{501.5, true, true}}});
        k.AnvendAarligOplObligationer(aarlige);
    }
    {
        AvanceObligationerResultat avance;
        avance.salgsLinier.emplace().perPapir.push_back({{{}, {salgLinie(seed++, "07072016", "08082016")}}});
        k.AnvendAvanceObligationer(avance);
    }

    shownAarlige(out, "share", a);
    shownSalgsLinier(out, "share", a);
    for (std::int32_t i = 0; i < k.SimAvance().CountSingSimAvance(); ++i)
        shownFields(out, ("simulation row " + std::to_string(i)).c_str(), k.SimAvance().GetSingSimAvance(i),
                    TSingSimAvance::Felter());
    shownGraenser(out, k.AktieGranserPerson());
    shownAarlige(out, "bond", o);
    shownSalgsLinier(out, "bond", o);
    return out.str();
}

} // namespace

TEST(KalkyleReadback, EveryRecordReadBackAsTheGoldenShowsIt) {
    // A golden line beginning with '#' names the record whose fields the lines below it show.
    const auto result = test_support::CompareWithTextGolden(
        std::string(KURSVANG_FIXTURES_DIR) + "/model/kalkyle_readback.txt", everyRecordReadBack(), '#');
    if (result.rewritten)
        GTEST_SKIP() << "golden rewritten";
    EXPECT_EQ(result.difference, "");
}
