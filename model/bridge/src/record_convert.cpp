#include "kursvang/model/record_convert.h"

#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde.h"
#include "text_bridge.h"

#include <cstring>

namespace kursvang::convert {

namespace {

template <std::size_t N>
void text(const std::string& value, char (&field)[N]) {
    detail::putRecText(value, field, N);
}

void date(double d, char* field) {
    DateToRecDate(d, field);
}

} // namespace

void FillOSkat(const TOSkatObj& skat, TDekSkat (&out)[2]) {
    for (std::int32_t p = 0; p < 2 && p < skat.Count(); ++p) {
        const TOvfSkatObj& ovf = skat.GetOvfSkatObj(p);
        for (std::int32_t l = 0; l < 2 && l < ovf.Count(); ++l) {
            const TSkatLinieObj& line = ovf.GetSkatLinieObj(l);
            out[p].Linie[l].AI = line.AI;
            out[p].Linie[l].KI = line.KI;
            out[p].Linie[l].PI = line.PI;
        }
    }
}

void FillAktieRec(const TAktie& a, const TKunde& k, std::int32_t fraAar, std::int32_t tilAar,
                  std::int16_t kaldType, TDekAktieRec& r) {
    r.KaldType = kaldType;
    text(a.Fondskode, r.AktFond);
    text(a.GetNavn(), r.Navn);
    r.BorsNot = a.Noteret ? 1 : 0;
    r.HovedAkt = 0;
    date(a.OvergangDato, r.OvDato);
    r.OvKurs = a.OvergangKurs;
    r.OvGraense = a.OvGraense;
    r.NBev = a.CountBevaegelser(2);
    // Every statement is counted, also those that are not handed in.
    r.NAarl = a.CountAarligOpl();
    TDekExtraOplysningRec& e = r.Extra;
    e.Kurs190593 = a.Kurs190593;
    e.Kurs060495 = a.Kurs060495;
    e.Kurs160692 = a.Kurs160692;
    e.Kurs271185 = a.Kurs271185;
    e.Kurs180287 = a.Kurs180287;
    e.Kurs010186 = a.Kurs010186;
    e.KUrs010162 = a.KUrs010162;
    e.HovedAkt010781 = a.HovedAkt010781;
    e.HovedEftAkt010781 = a.HovedEftAkt010781;
    e.HovedAkt010787 = a.HovedAkt010787;
    e.HovedAktSalg93 = a.HovedAktSalg93;
    e.HovedAkt180593 = a.HovedAkt180593;
    e.HovedAkt190593 = a.HovedAkt190593;
    e.HovedAkt8387 = a.HovedAkt8387;
    e.HovedAkt8893 = a.HovedAkt8893;
    e.AktieType180593 = a.AktieType180593;
    e.AktieKap = a.AktieKap;
    e.MedarbAkt = a.MedarbAkt;
    e.BandlagtAkt = a.BandlagtAkt;
    e.BandlagtKurs = a.BandlagtKurs;
    e.OmdSFVSO = a.OmdSFVSO;
    e.OprIndfrFord = a.OprIndfrFord;
    e.Overkurs = a.Overkurs;
    e.DodsBo = a.DodsBo;
    r.Princip = k.RgnSkPrincip;
    r.IndkAar = 2016;
    r.FraAar = fraAar;
    r.TilAar = tilAar;
    r.Simulation.KursSalg = a.KursSalg;
    r.Simulation.Avance = a.Avance;
    date(a.SimDato, r.Simulation.SimDato);
    r.Simulation.KursInterval = a.KursInterval;
    r.Simulation.NominelInterval = a.NominelInterval;
    FillOSkat(a.OSkat(), r.OSkat);
    r.DanskDepot = a.DanskDepot;
    r.InvBevis = a.InvBevis;
    r.BeregningsPrincipP1 = a.BeregningsPrincipP1;
    r.BeregningsPrincipP2 = a.BeregningsPrincipP2;
    r.IndkomstAarP1 = (a.NaeringP1 && a.BeregningsPrincipP1 == 0) ? a.IndkomstAarP1 : 0;
    r.IndkomstAarP2 = (a.NaeringP2 && a.BeregningsPrincipP2 == 0) ? a.IndkomstAarP2 : 0;
    date(a.FraDato, r.FraDato);
    date(a.TilDato, r.TilDato);
    r.NModKurser = a.CountModificeredeKurser();
    r.SelskabAktieType = a.SelskabAktieType;
    r.NaeringP1 = a.NaeringP1;
    r.NaeringP2 = a.NaeringP2;
    r.Pgf19Aktie = a.Pgf19Aktie;
    r.NStatusSkift = a.CountStatusSkift();
    r.IndbTilSkatP1 = a.IndbTilSkatP1;
    r.IndbTilSkatP2 = a.IndbTilSkatP2;
}

void FillStatusSkiftRec(const TStatusSkifte& s, TDekAktieStatusSkiftRec& r) {
    date(s.Dato, r.Dato);
    r.Kurs = s.Kurs;
    r.Valutakurs = s.ValKurs;
    r.SkiftType = s.SkiftType;
}

void FillBevaegelseAktieRec(const TBevagelseAktie& m, TDekBevagelseAktieRec& r) {
    r.AntStyk = m.Antal;
    text(m.Valuta().GetValutaKode(), r.Valuta);
    r.AktValKurs = m.Valuta().GetValutaKurs();
    r.AktStkStr = m.StykStr;
    date(m.Dato, r.AktDato);
    r.Kl = 0;
    r.AktKurs = m.Kurs;
    r.AktOmk = m.GetTransOmk();
    r.AktType = m.AktieType;
    r.AktHoved = m.HovedAktienar;
    r.Person = m.Person != pPerson1 ? 1 : 0;
    r.AutoSkift = m.AutoSkift ? 1 : 0;
}

void FillAarligOplAktieRec(const TAarligOplAktie& a, TDekAarligOplAktieRec& r) {
    date(a.KursDato, r.Dato);
    r.Kurs = a.Kurs;
    text(a.Valuta().GetValutaKode(), r.Valuta);
    r.ValKursUdb = a.Valuta().GetValutaKurs();
    r.UdbytteKI = a.UdbytteUdlodningKI;
    r.UdbytteAI = a.UdbytteUdlodningAI;
    r.UdbytteEjSkat = a.UdbytteUdlodningEjSkat;
    r.UdbytteSkat = a.UdbytteUdlodningSkat;
    r.Ejer = a.Person != pPerson1 ? 1 : 0;
    r.UdbytteKI25 = a.UdbytteKI25;
    r.UdbytteAI25 = a.UdbytteAI25;
    r.Udbytteskat25 = a.UdbytteSkat25;
    r.UdbytteEjSkat25 = a.UdbytteEjSkat25;
    r.Aar = a.Aar;
    r.EjerskabOver5Pct = a.IndberettetTilSkat ? 1 : 0;
}

void FillLagerprincipKursRec(const TModificeretLagerprincipKurser& k, TDekLagerprincipKursRec& r) {
    date(k.Dato, r.Dato);
    r.Kurs = k.Kurs;
    r.ValKurs = k.ValKurs;
}

void FillObligationRec(const TObligation& o, const TKunde& k, std::int32_t fraAar, std::int32_t tilAar,
                       std::int32_t personValg, TDekObligationRec& r) {
    text(o.Fondskode, r.FondsKode);
    text(o.GetNavn(), r.Navn);
    r.RenteSats = o.RenteSats;
    r.Tilskriv = o.Tilskriv;
    date(o.Termin, r.Termin);
    std::int32_t n = 0;
    for (std::int32_t i = 0; i < o.CountBevaegelser(2); ++i)
        if (o.TVaerdiPapir::GetBevaegelse(i)->IsForPerson(personValg))
            ++n;
    r.NBev = n;
    r.NAarl = o.CountAarligOpl();
    r.Noteret = o.Noteret;
    r.MindstRente = o.OpfMinRente;
    r.IndbTilSkatP1 = o.IndbTilSkatP1;
    r.IndbTilSkatP2 = o.IndbTilSkatP2;
    r.LaanMidler = o.ErhvFLaan;
    r.VedlNaeringP1 = o.NaeringP1;
    r.VedlNaeringP2 = o.NaeringP2;
    r.BorsNoteret = o.BorsNot;
    r.InvBevis = o.InvBevis;
    r.K311297 = o.Kurs311297;
    r.BenytKurs = o.BenytKurs160692;
    r.K160692 = o.Kurs160692;
    r.K311290 = o.Kurs311290;
    r.FraAar = fraAar;
    r.TilAar = tilAar;
    r.IndkAar = 2016;
    r.Princip = k.RgnSkPrincip;
    FillOSkat(o.OSkat(), r.OSkat);
    r.VPRegistreret = o.VPRegistreret;
    r.BeregningsPrincipP1 = o.BeregningsPrincipP1;
    r.BeregningsPrincipP2 = o.BeregningsPrincipP2;
    r.IndkomstAarP1 = o.IndkomstAarP1;
    r.IndkomstAarP2 = o.IndkomstAarP2;
    date(o.FraDato, r.FraDato);
    date(o.TilDato, r.TilDato);
    r.NModKurser = o.CountModificeredeKurser();
    r.TidligereRealitationP1 = o.TidligereRealitationP1;
    r.TidligereRealitationP2 = o.TidligereRealitationP2;
}

void FillBevaegelseOblRec(const TBevagelseObligation& m, TDekBevagelseOblRec& r) {
    text(m.Valuta().GetValutaKode(), r.Valuta);
    r.ValKurs = m.Valuta().GetValutaKurs();
    r.NomBelob = m.GetNomBelob();
    date(m.Dato, r.Dato);
    r.Kl = TimeToRecTime(m.Dato);
    r.Kurs = m.Kurs;
    r.Indeks = m.Indeks;
    r.TransOmk = m.GetTransOmk();
    r.HandelsRt = m.HandelsRente;
    date(m.ValoerDato, r.ValoerDato);
    r.Person = m.Person != pPerson1 ? 1 : 0;
}

void FillAarligOplOblRec(const TAarligOplObligation& a, TDekAarligOplOblRec& r) {
    r.Aar = a.Aar;
    date(a.KursDato, r.Dato);
    r.Kurs = a.Kurs;
    r.Rente = a.Rente;
    r.Person = a.Person != pPerson1 ? 1 : 0;
    text(a.Valuta().GetValutaKode(), r.Valuta);
    r.ValKursUdb = a.Valuta().GetValutaKurs();
    r.UdbytteKI = a.UdbytteUdlodningKI;
    r.IndbTilSkat = a.IndberettetTilSkat; // the byte as it is: 2 stays 2
    r.UdbytteAI = a.UdbytteUdlodningAI;
    r.UdbytteEjSkat = a.UdbytteUdlodningEjSkat;
    r.UdbytteSkat = a.UdbytteUdlodningSkat;
    r.Indeks = a.Indeks;
}

void PrisForNyAarligOplObl(TAarligOplObligation& a, const std::string& fondskode, const TKunde& kunde) {
    const int aar = IsAfterProgramYear(kunde.SlutDato) ? a.Aar + 1 : a.Aar;
    int y, m, d;
    DecodeDate(kunde.SlutDato, y, m, d);
    double kurs = 0;
    if (kunde.Kurser().ObligationKurs(fondskode, aar * 100 + m, kurs)) {
        a.SetKurs(kurs);
        a.UsedAutoKurs = true;
    } else {
        a.SetKurs(0);
        a.UsedAutoKurs = false;
        if (a.Aar >= kunde.GetAktieAarForBeregning()) {
            a.UsedAutoKurs = true;
            a.UseMinusAngivelse = true;
        }
    }
}

double AktUdbytteUIndeholdtSkatPrimo(const TDekAktRec& r) {
    return r.UdbytteUIndeholdtSkatPrimo + r.UdbytteUIndeholdtSkatPrimoNoteret;
}
double AktUdbytteUIndeholdtSkatUltimo(const TDekAktRec& r) {
    return r.UdbytteUIndeholdtSkatUltimo + r.UdbytteUIndeholdtSkatUltimoNoteret;
}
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
double InvSkatPlKursAvanceKIPrimo(const TDekInvRec& r) {
    return r.SkatPlKursAvanceKIPrimo + r.SkatPlKursAvanceKIPrimoPgf19;
}
double InvSkatPlKursAvanceKIUltimo(const TDekInvRec& r) {
    return r.SkatPlKursAvanceKIUltimo + r.SkatPlKursAvanceKIUltimoPgf19;
}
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
double OblSkatPlKursAvanceUltimo(const TDekOblRec& r) {
    return r.SkatPlKursAvanceUltimoSelskab + r.SkatPlKursAvanceUltimoNoteret +
           r.SkatPlKursAvanceUltimoUnoteret;
}

} // namespace kursvang::convert
