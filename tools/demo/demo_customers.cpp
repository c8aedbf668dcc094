// The demo customers and their prices; the header lists every figure.

#include "kursvang/tools/demo_customers.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/kunde_bygning.h"
#include "kursvang/tools/price_files.h"

#include <array>
#include <cmath>
#include <iterator>
#include <map>
#include <string>

namespace kursvang::tools {

namespace demo {
const char* const kKattegat = "DK0030000013";
const char* const kHedebo = "DK0030000021";
const char* const kNorrland = "SE0003000017";
const char* const kFjordhus = "DK0030000039";
const char* const kMols = "DK0030000047";
const char* const kEntreprise = "DK0030000054";
const char* const kVestkredit = "DK0009300014";
const char* const kOestkredit = "DK0009300022";
} // namespace demo

namespace {

using YearPrices = std::map<int, double>;

constexpr double kSekKurs = 80; // kroner per 100 Swedish kronor

struct DemoPapir {
    const char* isin;
    const char* navn;
    YearPrices ultimo;
    const char* valuta = "DKK";
    bool noteret = true;
};

const DemoPapir& Kattegat() {
    static const DemoPapir p{demo::kKattegat,
                             "Kattegat Vind A/S",
                             {{2012, 140}, {2013, 160}, {2014, 190}, {2015, 220}, {2016, 240}}};
    return p;
}
const DemoPapir& Hedebo() {
    static const DemoPapir p{demo::kHedebo,
                             "Hedebo Bank A/S",
                             {{2004, 110},
                              {2005, 120},
                              {2006, 130},
                              {2007, 140},
                              {2008, 100},
                              {2009, 110},
                              {2010, 120},
                              {2011, 120},
                              {2012, 125},
                              {2013, 130},
                              {2014, 135},
                              {2015, 140},
                              {2016, 160}}};
    return p;
}
const DemoPapir& Norrland() {
    static const DemoPapir p{
        demo::kNorrland, "Norrland Skog AB", {{2014, 190}, {2015, 220}, {2016, 260}}, "SEK"};
    return p;
}
const DemoPapir& Fjordhus() {
    static const DemoPapir p{
        demo::kFjordhus, "Fjordhus ApS", {{2014, 500}, {2015, 600}, {2016, 700}}, "DKK", false};
    return p;
}
const DemoPapir& Mols() {
    // The 2016 price is per new share of nominal 20, after the split of 1 March.
    static const DemoPapir p{demo::kMols, "Mols Biotek A/S", {{2014, 380}, {2015, 420}, {2016, 95}}};
    return p;
}
const DemoPapir& Entreprise() {
    static const DemoPapir p{demo::kEntreprise,
                             "Fjordbyg Entreprise ApS",
                             {{2014, 1000}, {2015, 1100}, {2016, 1200}},
                             "DKK",
                             false};
    return p;
}
const DemoPapir& Vestkredit() {
    static const DemoPapir p{
        demo::kVestkredit, "4% Vestkredit 2030", {{2013, 98}, {2014, 99}, {2015, 100}, {2016, 101}}};
    return p;
}
const DemoPapir& Oestkredit() {
    static const DemoPapir p{demo::kOestkredit, "2% Østkredit 2026", {{2014, 100}, {2015, 101}, {2016, 102}}};
    return p;
}

double Dato(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

double ValutaKurs(const DemoPapir& p) {
    return std::string(p.valuta) == "SEK" ? kSekKurs : 100;
}

TAktie* addAktie(TKunde& kunde, const DemoPapir& p, std::int32_t undergruppe,
                 TAktionarStat hovedAktionar = asEjHovedAktionar, TSelskabAktieType type = satPortefoelje) {
    return bygning::NyAktie(
        kunde, {p.isin, p.navn, undergruppe, hovedAktionar, false, type, p.valuta, ValutaKurs(p), p.noteret});
}

/// The person's statements from `fra` to 2016 with the year-end prices; the
/// listed ones are marked as taken from the price database, which holds them
/// for 2009 on.
void aktieOpl(TAktie& aktie, const DemoPapir& p, TPersonNavn person, int fra) {
    for (int aar = fra; aar <= 2016; ++aar) {
        const auto it = p.ultimo.find(aar);
        TAarligOpl& rec = bygning::AktieOpl(aktie, person, aar, it == p.ultimo.end() ? 0 : it->second);
        rec.UsedAutoKurs = p.noteret && aar >= 2009;
    }
}

/// The dividend of a year: taxed dividend with the tax withheld, or tax-free.
void udbytte(TAktie& aktie, TPersonNavn person, int aar, double beloeb, double skat, double skattefrit = 0) {
    const std::int32_t i = aktie.IndexOfAarligOpl(aar, person);
    if (i >= 0)
        bygning::Udbytte(*aktie.GetAarligOpl(i), beloeb, skat, skattefrit);
}

TObligation* addObligation(TKunde& kunde, const DemoPapir& p, double rente) {
    TObligation* o = bygning::NyObligation(kunde, p.isin, p.navn, rente, 0);
    o->Termin = Dato(1900, 1, 1); // the coupon falls on 1 January
    return o;
}

/// The person's statements from `fra` to 2016 with the year-end prices; the interest is the
/// program's to compute (MakeDemoCustomer).
void oblOpl(TObligation& o, const DemoPapir& p, TPersonNavn person, int fra) {
    for (int aar = fra; aar <= 2016; ++aar) {
        const auto kurs = p.ultimo.find(aar);
        bygning::ObligationOpl(o, person, aar, kurs == p.ultimo.end() ? 0 : kurs->second, 0, aar >= 2009);
    }
}

// ---- what the customers hold ----

void kattegat(TKunde& kunde, TPersonNavn p, std::int32_t undergruppe) {
    TAktie& a = *addAktie(kunde, Kattegat(), undergruppe);
    bygning::AktieBevaegelse(a, p, Dato(2013, 3, 1), 100, 150);
    bygning::AktieBevaegelse(a, p, Dato(2014, 6, 2), 50, 180);
    bygning::AktieBevaegelse(a, p, Dato(2016, 5, 17), -80, 250);
    aktieOpl(a, Kattegat(), p, 2013);
    udbytte(a, p, 2015, 900, 243);
    udbytte(a, p, 2016, 1000, 270);
}

void hedebo(TKunde& kunde, TPersonNavn p, std::int32_t undergruppe) {
    TAktie& a = *addAktie(kunde, Hedebo(), undergruppe);
    bygning::AktieBevaegelse(a, p, Dato(2004, 3, 1), 200, 100);
    bygning::AktieBevaegelse(a, p, Dato(2016, 9, 1), -100, 150);
    aktieOpl(a, Hedebo(), p, 2004);
    udbytte(a, p, 2016, 400, 108);
}

void norrland(TKunde& kunde, TPersonNavn p, std::int32_t undergruppe) {
    TAktie& a = *addAktie(kunde, Norrland(), undergruppe);
    bygning::AktieBevaegelse(a, p, Dato(2015, 2, 2), 100, 200);
    bygning::AktieBevaegelse(a, p, Dato(2016, 7, 1), -50, 250);
    aktieOpl(a, Norrland(), p, 2015);
}

void fjordhus(TKunde& kunde, TPersonNavn p, std::int32_t undergruppe) {
    TAktie& a = *addAktie(kunde, Fjordhus(), undergruppe);
    bygning::AktieBevaegelse(a, p, Dato(2014, 7, 1), 20, 500);
    bygning::AktieBevaegelse(a, p, Dato(2016, 11, 1), -10, 700);
    aktieOpl(a, Fjordhus(), p, 2014);
}

/// The numbers of shares counted in the unit size of the latest movements, as
/// the program keeps them after a split: every movement before a change of
/// unit size is multiplied by the old size over the new.
void OmregnAntal(TAktie& aktie) {
    for (std::int32_t j = 1; j < aktie.Bevaegelser().Count(); ++j) {
        const double foer = aktie.GetBevaegelse(j - 1)->StykStr, nu = aktie.GetBevaegelse(j)->StykStr;
        if (foer == nu || nu == 0)
            continue;
        for (std::int32_t k = 0; k < j; ++k)
            aktie.GetBevaegelse(k)->AntalKorr *= foer / nu;
    }
}

void mols(TKunde& kunde, TPersonNavn p, std::int32_t undergruppe) {
    TAktie& a = *addAktie(kunde, Mols(), undergruppe);
    bygning::AktieBevaegelse(a, p, Dato(2015, 4, 1), 100, 400);
    bygning::AktieBevaegelse(a, p, Dato(2016, 3, 1), 0, 0, 20);
    bygning::AktieBevaegelse(a, p, Dato(2016, 10, 3), -200, 90, 20);
    OmregnAntal(a);
    aktieOpl(a, Mols(), p, 2015);
    udbytte(a, p, 2016, 500, 135);
}

void vestkredit(TKunde& kunde, TPersonNavn p) {
    TObligation& o = *addObligation(kunde, Vestkredit(), 4);
    bygning::ObligationBevaegelse(o, p, Dato(2014, 4, 1), 100000, 98, 1000);
    bygning::ObligationBevaegelse(o, p, Dato(2016, 7, 1), -50000, 102, 1000);
    oblOpl(o, Vestkredit(), p, 2014);
}

void oestkredit(TKunde& kunde, TPersonNavn p) {
    TObligation& o = *addObligation(kunde, Oestkredit(), 2);
    bygning::ObligationBevaegelse(o, p, Dato(2015, 10, 1), 50000, 100, 750);
    bygning::ObligationBevaegelse(o, p, Dato(2016, 7, 1), -30000, 102, 300);
    oblOpl(o, Oestkredit(), p, 2015);
}

/// Karen Holm's securities, which Jens Lund holds as well.
void holmsPapirer(TKunde& kunde, TPersonNavn p) {
    kattegat(kunde, p, 1);
    hedebo(kunde, p, 1);
    norrland(kunde, p, 0);
    fjordhus(kunde, p, 1);
    vestkredit(kunde, p);
}

std::unique_ptr<TKunde> person() {
    auto kunde = bygning::NyKunde(bygning::KundeArt::Person, "10001");
    bygning::NyUndergruppe(*kunde, 1, "Danske aktier", false);
    holmsPapirer(*kunde, pPerson1);
    return kunde;
}

std::unique_ptr<TKunde> par() {
    auto kunde = bygning::NyKunde(bygning::KundeArt::Par, "10002");
    bygning::NyUndergruppe(*kunde, 1, "Danske aktier", false);
    holmsPapirer(*kunde, pPerson1);
    mols(*kunde, pPerson2, 1);
    oestkredit(*kunde, pPerson2);
    return kunde;
}

std::unique_ptr<TKunde> selskab() {
    auto kunde = bygning::NyKunde(bygning::KundeArt::Selskab, "10003");
    bygning::NyUndergruppe(*kunde, 1, "Børsnoterede", false);

    TAktie& kattegat = *addAktie(*kunde, Kattegat(), 1);
    kattegat.BeregningsPrincipP1 = 1; // mark-to-market
    bygning::AktieBevaegelse(kattegat, pPerson1, Dato(2013, 3, 1), 200, 150);
    bygning::AktieBevaegelse(kattegat, pPerson1, Dato(2016, 5, 17), -100, 250);
    aktieOpl(kattegat, Kattegat(), pPerson1, 2013);
    udbytte(kattegat, pPerson1, 2016, 2000, 0);

    TAktie& entreprise = *addAktie(*kunde, Entreprise(), 0, asHovedAktienar, satDatterKoncern);
    bygning::AktieBevaegelse(entreprise, pPerson1, Dato(2014, 1, 2), 100, 1000);
    bygning::AktieBevaegelse(entreprise, pPerson1, Dato(2016, 12, 1), -20, 1200);
    aktieOpl(entreprise, Entreprise(), pPerson1, 2014);
    udbytte(entreprise, pPerson1, 2016, 0, 0, 10000);

    norrland(*kunde, pPerson1, 1);
    vestkredit(*kunde, pPerson1);
    return kunde;
}

/// The price per unit a movement of the share on `dato` was made at; 0 when none.
double BevaegelsesKurs(const TAktie& aktie, double dato) {
    for (std::int32_t i = 0; i < aktie.Bevaegelser().Count(); ++i) {
        const TBevagelseAktie* b = aktie.GetBevaegelse(i);
        if (std::floor(b->Dato) == std::floor(dato) && b->Kurs > 0)
            return b->Kurs * b->Valuta().GetValutaKurs() / 100;
    }
    return 0;
}

/// Completes the limits with the limit control and gives every holding at a
/// movement's date the price of that movement, so that no entry price is missing.
void FuldstaendigeGraenser(TKunde& kunde) {
    const auto beregning = DemoBeregning(kunde);
    RunGranseKontrol(&kunde);
    TAktieGranserPerson& granser = kunde.AktieGranserPerson();
    for (std::int32_t p = 0; p < granser.CountAktieGraenseAll(); ++p) {
        TAktieGranserAll& all = granser.GetAktieGraenseAll(p);
        for (std::int32_t r = 0; r < all.CountAktieGranser(); ++r) {
            TGransePrAktieObj& row = all.GetAktieGranser(r);
            const TAktie* aktie = nullptr;
            for (std::int32_t i = 0; i < kunde.CountAktier(true) && !aktie; ++i)
                if (kunde.GetAktie(i)->Fondskode == row.Fondskode)
                    aktie = kunde.GetAktie(i);
            for (std::int32_t v = 0; aktie && v < row.CountGranseObj() && v < all.CountGranseDatoer(); ++v) {
                TGranseObj& value = row.GetGranseObj(v);
                if (value.GraenseKurs == 0 && value.GraenseNom > 0)
                    value.SetVaerdi(BevaegelsesKurs(*aktie, all.GetGranseDatoer(v).GraenseDato));
            }
        }
    }
    RunGranseKontrol(&kunde);
}

/// The monthly prices of a security from its year-end prices: straight lines
/// between them to one decimal, the first price
/// before the first year end. A split share's prices follow its new unit size
/// from the month of the split.
void Maanedskurser(const DemoPapir& p, std::array<double, 86>& kurser, int splitMaaned = 0,
                   double splitFaktor = 1) {
    const auto first = p.ultimo.begin();
    for (int k = 0; k < 86; ++k) {
        const int aar = 2009 + (k + 11) / 12; // slot 0 is December 2009
        const int maaned = (k + 11) % 12 + 1;
        auto prisUltimo = [&](int y) {
            if (y < first->first)
                return first->second;
            auto it = p.ultimo.upper_bound(y);
            return std::prev(it)->second;
        };
        double fra = prisUltimo(aar - 1), til = prisUltimo(aar);
        if (splitMaaned > 0 && aar == 2016) {
            fra /= splitFaktor;
            if (maaned < splitMaaned) {
                fra *= splitFaktor;
                til = fra;
            }
        }
        const double pris = fra + (til - fra) * maaned / 12.0;
        kurser[static_cast<std::size_t>(k)] = std::round(pris * 10) / 10;
    }
}

PriceSecurity Papir(const DemoPapir& p, int splitMaaned = 0, double splitFaktor = 1) {
    PriceSecurity s;
    s.Isin = p.isin;
    s.Navn = p.navn;
    s.ValutaKode = p.valuta;
    Maanedskurser(p, s.Kurser, splitMaaned, splitFaktor);
    return s;
}

} // namespace

std::unique_ptr<KundensBeregning> DemoBeregning(TKunde& kunde) {
    static KalkyleLibrary library;
    static TXMLLog log;
    return NyBeregning(kunde, library, log);
}

std::unique_ptr<TKunde> MakeDemoCustomer(DemoKunde kind) {
    std::unique_ptr<TKunde> kunde;
    switch (kind) {
    case DemoKunde::Person:
        kunde = person();
        break;
    case DemoKunde::Par:
        kunde = par();
        break;
    case DemoKunde::Selskab:
        kunde = selskab();
        break;
    }
    FuldstaendigeGraenser(*kunde);
    // The bonds' yearly interest is computed as the program computes it once the movements are typed in
    // (the coupons and the year's accrued interest), so that the reports show what the export hands over.
    if (kunde->CountObligationer(2, true) > 0) {
        const auto beregning = DemoBeregning(*kunde);
        kunde->BeregnAarligOplObligationer();
    }
    return kunde;
}

void AddDemoPrices(PriceDatabase& prices) {
    // The unlisted shares have no prices there; their statements hold the prices given by hand.
    for (const DemoPapir* p : {&Kattegat(), &Hedebo(), &Norrland()})
        prices.Aktier.push_back(Papir(*p));
    prices.Aktier.push_back(Papir(Mols(), 3, 5));
    for (const DemoPapir* p : {&Vestkredit(), &Oestkredit()}) {
        PriceSecurity b = Papir(*p);
        b.Termin = "01/01";
        b.Tilskriv = tsAarlig;
        b.RenteSats = p == &Vestkredit() ? 4 : 2;
        prices.Obligationer.push_back(std::move(b));
    }
    // The Swedish krone at 80 from January 2015 (slot 26) on, so that the demo's
    // Swedish share is worth round amounts in kroner.
    for (PriceCurrency& v : prices.Valutaer)
        if (v.Kode == "SEK")
            for (std::size_t k = 26; k < v.Kurser.size(); ++k)
                v.Kurser[k] = kSekKurs;
}

} // namespace kursvang::tools
