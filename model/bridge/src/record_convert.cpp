/*
 * Fills the library's flat records from the model's shares, bonds, movements and yearly
 * statements, and adds up amounts that the result records keep in parts. A filler first copies the
 * fields that map one to one, driven by a table of member pairs, and then writes those that need
 * work: texts, dates, currencies, persons and counts. The fillers only read the model and write
 * into a record owned by the caller. PrisForNyAarligOplObl differs in that it changes a model
 * object, giving a new bond statement its price.
 */
#include "kursvang/model/record_convert.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kalkyle_felter.h"
#include "kursvang/model/kunde.h"
#include "record_copy.h"
#include "text_bridge.h"

#include <cstddef>
#include <tuple>

namespace kursvang::convert {

namespace {

using fields::copy;
using fields::CopyFields;

// The field size is deduced from the array itself, so the length given to putRecText cannot get
// out of step with the record. A plain pointer does not compile here.
template <std::size_t N>
void text(const std::string& value, char (&field)[N]) {
    detail::putRecText(value, field, N);
}

// Unlike text, this takes a bare pointer and knows no size, so the field must have room for all
// that DateToRecDate writes.
void date(double d, char* field) {
    DateToRecDate(d, field);
}

// ---- the plain copies of each record ------------------------------------------------------------------

constexpr auto kSkatLinie = std::tuple{
    copy(&TDekSkatLinie::AI, &TSkatLinieObj::AI),
    copy(&TDekSkatLinie::KI, &TSkatLinieObj::KI),
    copy(&TDekSkatLinie::PI, &TSkatLinieObj::PI),
};

// Each entry names the record member first and the model member second, while CopyFields takes the
// source first and the record last. The lambda is there to keep the short aliases local.
// IndkomstAarP1 and IndkomstAarP2 are left out because FillAktieRec sets them by a condition.
constexpr auto kAktie = [] {
    using R = TDekAktieRec;
    using A = TAktie;
    return std::tuple{
        copy(&R::AktFond, &A::Fondskode),
        copy(&R::BorsNot, &A::Noteret),
        copy(&R::OvKurs, &A::OvergangKurs),
        copy(&R::OvGraense, &A::OvGraense),
        copy(&R::DanskDepot, &A::DanskDepot),
        copy(&R::InvBevis, &A::InvBevis),
        copy(&R::BeregningsPrincipP1, &A::BeregningsPrincipP1),
        copy(&R::BeregningsPrincipP2, &A::BeregningsPrincipP2),
        copy(&R::SelskabAktieType, &A::SelskabAktieType),
        copy(&R::NaeringP1, &A::NaeringP1),
        copy(&R::NaeringP2, &A::NaeringP2),
        copy(&R::Pgf19Aktie, &A::Pgf19Aktie),
        copy(&R::IndbTilSkatP1, &A::IndbTilSkatP1),
        copy(&R::IndbTilSkatP2, &A::IndbTilSkatP2),
    };
}();

// Reads from the same TAktie as kAktie but fills the nested Extra record, so a field must be
// listed in the table of the record that holds it.
constexpr auto kAktieExtra = [] {
    using R = TDekExtraOplysningRec;
    using A = TAktie;
    return std::tuple{
        copy(&R::Kurs190593, &A::Kurs190593),
        copy(&R::Kurs060495, &A::Kurs060495),
        copy(&R::Kurs160692, &A::Kurs160692),
        copy(&R::Kurs271185, &A::Kurs271185),
        copy(&R::Kurs180287, &A::Kurs180287),
        copy(&R::Kurs010186, &A::Kurs010186),
        copy(&R::KUrs010162, &A::KUrs010162),
        copy(&R::HovedAkt010781, &A::HovedAkt010781),
        copy(&R::HovedEftAkt010781, &A::HovedEftAkt010781),
        copy(&R::HovedAkt010787, &A::HovedAkt010787),
        copy(&R::HovedAktSalg93, &A::HovedAktSalg93),
        copy(&R::HovedAkt180593, &A::HovedAkt180593),
        copy(&R::HovedAkt190593, &A::HovedAkt190593),
        copy(&R::HovedAkt8387, &A::HovedAkt8387),
        copy(&R::HovedAkt8893, &A::HovedAkt8893),
        copy(&R::AktieType180593, &A::AktieType180593),
        copy(&R::AktieKap, &A::AktieKap),
        copy(&R::MedarbAkt, &A::MedarbAkt),
        copy(&R::BandlagtAkt, &A::BandlagtAkt),
        copy(&R::BandlagtKurs, &A::BandlagtKurs),
        copy(&R::OmdSFVSO, &A::OmdSFVSO),
        copy(&R::OprIndfrFord, &A::OprIndfrFord),
        copy(&R::Overkurs, &A::Overkurs),
        copy(&R::DodsBo, &A::DodsBo),
    };
}();

// SimDato is not listed, since it needs the date conversion that FillAktieRec does separately.
constexpr auto kAktieSimulation = [] {
    using R = TDekSimulation;
    using A = TAktie;
    return std::tuple{
        copy(&R::KursSalg, &A::KursSalg),
        copy(&R::Avance, &A::Avance),
        copy(&R::KursInterval, &A::KursInterval),
        copy(&R::NominelInterval, &A::NominelInterval),
    };
}();

constexpr auto kStatusSkift = [] {
    using R = TDekAktieStatusSkiftRec;
    using S = TStatusSkifte;
    return std::tuple{
        copy(&R::Kurs, &S::Kurs),
        copy(&R::Valutakurs, &S::ValKurs),
        copy(&R::SkiftType, &S::SkiftType),
    };
}();

// Currency, date, costs and person are missing here because they come from calls or conversions in
// FillBevaegelseAktieRec.
constexpr auto kBevaegelseAktie = [] {
    using R = TDekBevagelseAktieRec;
    using B = TBevagelseAktie;
    return std::tuple{
        copy(&R::AntStyk, &B::Antal),          copy(&R::AktStkStr, &B::StykStr),
        copy(&R::AktKurs, &B::Kurs),           copy(&R::AktType, &B::AktieType),
        copy(&R::AktHoved, &B::HovedAktienar), copy(&R::AutoSkift, &B::AutoSkift),
    };
}();

constexpr auto kLagerprincipKurs = [] {
    using R = TDekLagerprincipKursRec;
    using K = TModificeretLagerprincipKurser;
    return std::tuple{
        copy(&R::Kurs, &K::Kurs),
        copy(&R::ValKurs, &K::ValKurs),
    };
}();

// Noteret and BorsNoteret are separate fields here, filled from Noteret and BorsNot. In the share
// table the record's BorsNot is filled from Noteret, so entries cannot be carried over from one
// table to the other by name.
constexpr auto kObligation = [] {
    using R = TDekObligationRec;
    using O = TObligation;
    return std::tuple{
        copy(&R::FondsKode, &O::Fondskode),
        copy(&R::RenteSats, &O::RenteSats),
        copy(&R::Tilskriv, &O::Tilskriv),
        copy(&R::Noteret, &O::Noteret),
        copy(&R::MindstRente, &O::OpfMinRente),
        copy(&R::IndbTilSkatP1, &O::IndbTilSkatP1),
        copy(&R::IndbTilSkatP2, &O::IndbTilSkatP2),
        copy(&R::LaanMidler, &O::ErhvFLaan),
        copy(&R::VedlNaeringP1, &O::NaeringP1),
        copy(&R::VedlNaeringP2, &O::NaeringP2),
        copy(&R::BorsNoteret, &O::BorsNot),
        copy(&R::InvBevis, &O::InvBevis),
        copy(&R::K311297, &O::Kurs311297),
        copy(&R::BenytKurs, &O::BenytKurs160692),
        copy(&R::K160692, &O::Kurs160692),
        copy(&R::K311290, &O::Kurs311290),
        copy(&R::VPRegistreret, &O::VPRegistreret),
        copy(&R::BeregningsPrincipP1, &O::BeregningsPrincipP1),
        copy(&R::BeregningsPrincipP2, &O::BeregningsPrincipP2),
        copy(&R::IndkomstAarP1, &O::IndkomstAarP1),
        copy(&R::IndkomstAarP2, &O::IndkomstAarP2),
        copy(&R::TidligereRealitationP1, &O::TidligereRealitationP1),
        copy(&R::TidligereRealitationP2, &O::TidligereRealitationP2),
    };
}();

constexpr auto kBevaegelseObl = [] {
    using R = TDekBevagelseOblRec;
    using B = TBevagelseObligation;
    return std::tuple{
        copy(&R::Kurs, &B::Kurs),
        copy(&R::Indeks, &B::Indeks),
        copy(&R::HandelsRt, &B::HandelsRente),
    };
}();

// The library numbers the persons 0 and 1.
std::int32_t personNr(TPersonNavn person) {
    // Any value other than pPerson1 becomes 1, not just the second person.
    return person != pPerson1 ? 1 : 0;
}

} // namespace

// ---- the fillers: the plain copies, then the fields worked out ------------------------------------------

void FillOSkat(const TOSkatObj& skat, TDekSkat (&out)[2]) {
    // Stops at two persons and two lines, the size of the record, or earlier if the model holds
    // fewer. Entries that are not reached keep what they had: with one person, out[1] is
    // untouched, so the caller must have given it a value beforehand.
    for (std::int32_t p = 0; p < 2 && p < skat.Count(); ++p) {
        const TOvfSkatObj& ovf = skat.GetOvfSkatObj(p);
        for (std::int32_t l = 0; l < 2 && l < ovf.Count(); ++l)
            CopyFields(ovf.GetSkatLinieObj(l), kSkatLinie, out[p].Linie[l]);
    }
}

// Fills the main record and its nested Extra, Simulation and OSkat parts in one go. The movements,
// statements, prices and status changes themselves are not copied, only their numbers; they have
// records and fillers of their own.
void FillAktieRec(const TAktie& a, const TKunde& k, std::int32_t fraAar, std::int32_t tilAar,
                  std::int16_t kaldType, TDekAktieRec& r) {
    CopyFields(a, kAktie, r);
    CopyFields(a, kAktieExtra, r.Extra);
    CopyFields(a, kAktieSimulation, r.Simulation);
    r.KaldType = kaldType;
    text(a.GetNavn(), r.Navn);
    r.HovedAkt = 0;
    date(a.OvergangDato, r.OvDato);
    r.NBev = a.CountBevaegelser(2);
    // Every statement is counted, also those that are not handed in.
    r.NAarl = a.CountAarligOpl();
    r.Princip = k.RgnSkPrincip;
    // A fixed value that does not follow fraAar or tilAar. FillObligationRec writes the same one,
    // so the two must be changed together.
    r.IndkAar = 2016;
    r.FraAar = fraAar;
    r.TilAar = tilAar;
    date(a.SimDato, r.Simulation.SimDato);
    FillOSkat(a.OSkat(), r.OSkat);
    // The year is passed on only when the person's NaeringP1 is set and the principle is 0;
    // otherwise the record gets 0. A year of 2010 stays 2010 with principle 0 and becomes 0 with
    // principle 1. Bonds copy the year without this condition.
    r.IndkomstAarP1 = (a.NaeringP1 && a.BeregningsPrincipP1 == 0) ? a.IndkomstAarP1 : 0;
    r.IndkomstAarP2 = (a.NaeringP2 && a.BeregningsPrincipP2 == 0) ? a.IndkomstAarP2 : 0;
    date(a.FraDato, r.FraDato);
    date(a.TilDato, r.TilDato);
    r.NModKurser = a.CountModificeredeKurser();
    r.NStatusSkift = a.CountStatusSkift();
}

void FillStatusSkiftRec(const TStatusSkifte& s, TDekAktieStatusSkiftRec& r) {
    CopyFields(s, kStatusSkift, r);
    date(s.Dato, r.Dato);
}

void FillBevaegelseAktieRec(const TBevagelseAktie& m, TDekBevagelseAktieRec& r) {
    CopyFields(m, kBevaegelseAktie, r);
    text(m.Valuta().GetValutaKode(), r.Valuta);
    r.AktValKurs = m.Valuta().GetValutaKurs();
    date(m.Dato, r.AktDato);
    // Share movements carry no time of day, while FillBevaegelseOblRec takes it from the
    // movement's date.
    r.Kl = 0;
    r.AktOmk = m.GetTransOmk();
    r.Person = personNr(m.Person);
}

void FillAarligOplAktieRec(const TAarligOplAktie& a, TDekAarligOplAktieRec& r) {
    CopyFields(a, felter::kAarligOplAktie, r);
    date(a.KursDato, r.Dato);
    text(a.Valuta().GetValutaKode(), r.Valuta);
    r.ValKursUdb = a.Valuta().GetValutaKurs();
    r.Ejer = personNr(a.Person);
    // The flag is reduced to 0 or 1, so a value of 2 becomes 1 here. The bond filler keeps the 2.
    r.EjerskabOver5Pct = a.IndberettetTilSkat ? 1 : 0;
}

void FillLagerprincipKursRec(const TModificeretLagerprincipKurser& k, TDekLagerprincipKursRec& r) {
    CopyFields(k, kLagerprincipKurs, r);
    date(k.Dato, r.Dato);
}

void FillObligationRec(const TObligation& o, const TKunde& k, std::int32_t fraAar, std::int32_t tilAar,
                       std::int32_t personValg, TDekObligationRec& r) {
    CopyFields(o, kObligation, r);
    text(o.GetNavn(), r.Navn);
    date(o.Termin, r.Termin);
    // Counts only the movements that concern personValg, where the share record takes the whole
    // count. With five movements of which three match, NBev is 3. The qualified name selects the
    // base class's GetBevaegelse.
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < o.CountBevaegelser(2); ++i)
        if (o.TVaerdiPapir::GetBevaegelse(i)->IsForPerson(personValg))
            ++n;
    r.NBev = n;
    r.NAarl = o.CountAarligOpl();
    r.FraAar = fraAar;
    r.TilAar = tilAar;
    r.IndkAar = 2016;
    r.Princip = k.RgnSkPrincip;
    FillOSkat(o.OSkat(), r.OSkat);
    date(o.FraDato, r.FraDato);
    date(o.TilDato, r.TilDato);
    r.NModKurser = o.CountModificeredeKurser();
}

void FillBevaegelseOblRec(const TBevagelseObligation& m, TDekBevagelseOblRec& r) {
    CopyFields(m, kBevaegelseObl, r);
    text(m.Valuta().GetValutaKode(), r.Valuta);
    r.ValKurs = m.Valuta().GetValutaKurs();
    r.NomBelob = m.GetNomBelob();
    date(m.Dato, r.Dato);
    // Date and time are both taken from m.Dato: the line above writes the date field and this one
    // the time field.
    r.Kl = TimeToRecTime(m.Dato);
    r.TransOmk = m.GetTransOmk();
    date(m.ValoerDato, r.ValoerDato);
    r.Person = personNr(m.Person);
}

void FillAarligOplOblRec(const TAarligOplObligation& a, TDekAarligOplOblRec& r) {
    CopyFields(a, felter::kAarligOplObl, r);
    // Assigned after the table copy, so this value stands whatever the table has written.
    r.IndbTilSkat = a.IndberettetTilSkat; // the byte as it is: 2 stays 2
    date(a.KursDato, r.Dato);
    r.Person = personNr(a.Person);
    text(a.Valuta().GetValutaKode(), r.Valuta);
    r.ValKursUdb = a.Valuta().GetValutaKurs();
}

// Looks up a price for a new statement and records in its flags how the price came about. A price
// that is found is stored with UsedAutoKurs set. Without one the price becomes 0, and only a
// statement from the customer's calculation year or later gets both UsedAutoKurs and
// UseMinusAngivelse. The other paths leave UseMinusAngivelse as it was.
void PrisForNyAarligOplObl(TAarligOplObligation& a, const std::string& fondskode, const TKunde& kunde) {
    const int aar = IsAfterProgramYear(kunde.SlutDato) ? a.Aar + 1 : a.Aar;
    int y, m, d;
    DecodeDate(kunde.SlutDato, y, m, d);
    double kurs = 0;
    // The key is year times 100 plus month, with the month taken from SlutDato and the year from
    // the statement. Year 2016 and month 12 give 201612, or 201712 when SlutDato lies after the
    // program year.
    if (kunde.Kurser().ObligationKurs(fondskode, aar * 100 + m, kurs)) {
        a.SetKurs(kurs);
        a.UsedAutoKurs = true;
    } else {
        a.SetKurs(0);
        a.UsedAutoKurs = false;
        // Compares the statement's own year, not the year that may have been raised by one for the
        // lookup.
        if (a.Aar >= kunde.GetAktieAarForBeregning()) {
            a.UsedAutoKurs = true;
            a.UseMinusAngivelse = true;
        }
    }
}

// The record splits this amount in two, and the Noteret part is not contained in the other, so
// both must be added. The sums below follow the same pattern.
double AktUdbytteUIndeholdtSkatPrimo(const TDekAktRec& r) {
    return r.UdbytteUIndeholdtSkatPrimo + r.UdbytteUIndeholdtSkatPrimoNoteret;
}
double AktUdbytteUIndeholdtSkatUltimo(const TDekAktRec& r) {
    return r.UdbytteUIndeholdtSkatUltimo + r.UdbytteUIndeholdtSkatUltimoNoteret;
}
// Four parts, from two splits: IndbTilSk or EjIndbTilSk, each with and without Noteret. Parts of
// 100, 50, 20 and 0 give 170.
double InvUdlodningAIPrimo(const TDekInvRec& r) {
    return r.UdlodningAIPrimoIndbTilSk + r.UdlodningAIPrimoIndbTilSkNoteret + r.UdlodningAIPrimoEjIndbTilSk +
           r.UdlodningAIPrimoEjIndbTilSkNoteret;
}
double InvUdlodningAIUltimo(const TDekInvRec& r) {
    return r.UdlodningAIUltimoIndbTilSk + r.UdlodningAIUltimoIndbTilSkNoteret +
           r.UdlodningAIUltimoEjIndbTilSk + r.UdlodningAIUltimoEjIndbTilSkNoteret;
}
double InvUdlodningAIudenSkatPrimo(const TDekInvRec& r) {
    return r.UdlodningAIudenSkatPrimo + r.UdlodningAIudenSkatPrimoNoteret;
}
double InvUdlodningAIudenSkatUltimo(const TDekInvRec& r) {
    return r.UdlodningAIudenSkatUltimo + r.UdlodningAIudenSkatUltimoNoteret;
}
// The second part here is the Pgf19 share of the amount, not a Noteret one.
double InvSkatPlKursAvanceKIPrimo(const TDekInvRec& r) {
    return r.SkatPlKursAvanceKIPrimo + r.SkatPlKursAvanceKIPrimoPgf19;
}
double InvSkatPlKursAvanceKIUltimo(const TDekInvRec& r) {
    return r.SkatPlKursAvanceKIUltimo + r.SkatPlKursAvanceKIUltimoPgf19;
}
// Packs two flags into one code: 1 and 2 for listed, 3 and 4 for unlisted, with the odd code
// meaning reported. Flags 0 and 1 give 3. The flags must be exactly 0 or 1; any other value, such
// as 2, gives 0.
std::uint8_t InvIndbTilSkat(std::int32_t noteret, std::int32_t indberettet) {
    if (noteret == 1 && indberettet == 1)
        return 1;
    if (noteret == 1 && indberettet == 0)
        return 2;
    if (noteret == 0 && indberettet == 1)
        return 3;
    if (noteret == 0 && indberettet == 0)
        return 4;
    return 0;
}
// Three parts instead of two: Selskab stands beside Noteret and Unoteret and has to be added as
// well.
double OblSkatPlKursAvanceUltimo(const TDekOblRec& r) {
    return r.SkatPlKursAvanceUltimoSelskab + r.SkatPlKursAvanceUltimoNoteret +
           r.SkatPlKursAvanceUltimoUnoteret;
}

} // namespace kursvang::convert
