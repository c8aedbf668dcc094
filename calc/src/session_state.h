// The state of one calculation session: the general record, the share state and
// the bond state with their rows, sub-tables, limit tables, sales tables and
// transfer rows. Everything lives from _CreateGlobals to _FreeGlobals; nothing
// survives into the next session. Boundary records are copied into these rows on
// hand-over and out of them on read-back (handover.h).
#pragma once

#include "dates.h"
#include "kalkyle/kalkyle.h"
#include "principle.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace kalkyle {

// ---------------------------------------------------------------- general record
struct TGenerelAll {
    Dato StartDato; // first day of the customer's accounting period
    Dato SlutDato;  // last day of it
    int32_t AntalDecimaler = 0;
    Periode periode() const { return Periode{StartDato, SlutDato}; }
};

// ---------------------------------------------------------------- security rows
// Totals of a person in a security row. Totaler holds two blocks of six doubles:
// block 0 the income year before IndkAar, block 1 IndkAar; within a block gain AI,
// gain KI, gain PI, loss AI, loss KI, loss PI (losses negative). Seen as the
// bonds' four tax lines of (AI, KI, PI): line 0 gains and line 1 losses of the
// year before, line 2 gains and line 3 losses of IndkAar.
struct TPersonTotaler {
    uint8_t IndbTilSkat = 0; // the person's reported-to-the-tax-authority flag (bonds)
    double Totaler[12]{};
};

enum SkatKolonne { kAI = 0, kKI = 1, kPI = 2 };

// The part common to a share row and a bond row.
struct TPapirBaseRec {
    char AktFond[13]{}; // ISIN code (FondsKode of a bond)
    char Navn[31]{};
    int16_t BorsNot = 0; // listed (shares)
    int32_t Princip = 0; // the customer's accounting principle
    int32_t IndkAar = 0; // income year (2016)
    int32_t FraAar = 0;
    int32_t TilAar = 0;
    int16_t InvBevis = 0; // investment certificate
    TPersonTotaler Person[2];
    TBeregningsprincip Beregningsprincip;

    // Tax line `line` (0..3) column `col` (kAI, kKI, kPI) of a person.
    double& SkatLinie(int person, int line, int col) { return Person[person & 1].Totaler[line * 3 + col]; }
    void NulstilTotaler(int person) {
        for (double& t : Person[person & 1].Totaler)
            t = 0;
    }
};

// Common part of a share movement row and a bond movement row, through which the
// mark-to-market objects copy and sort them.
struct TBevagelseRec {
    int32_t Person = 0;
    char Dato[9]{};     // movement date (AktDato of a share)
    char EjerDato[9]{}; // date from which a parcel's holding period runs
    int32_t Kl = 0;     // sequence number within the day (hhmm)
    char Valuta[4]{};
    double ValKurs = 0;   // currency rate in percent (AktValKurs of a share)
    double Kurs = 0;      // price in percent of nominal (KursDKK of a share after the new unit values)
    double KursOmk = 0;   // price in percent of nominal in DKK including costs
    double NomVaerdi = 0; // signed nominal: + purchase, - sale, 0 valuation point
    double RestNom = 0;   // part of the nominal not yet matched
};

// The fields that the walks over every movement of a share read (day number,
// kind, units, unit size, the nominal's working copies) come first, so that with
// the common part's person, date and remaining nominal they lie in a row's first
// two cache lines: those walks read a session's movements from memory, not cache.
// A row is three whole cache lines, each row starting on one.
struct alignas(64) TBevagelseAktieRec : TBevagelseRec {
    // Day number of Dato, kept with it: the share walks compare movement dates
    // far more often than they change them. Dato is written through SaetDato.
    int32_t DagNr = 0;
    int16_t AktType = 0;    // 1..8, the model's share type of the movement
    int16_t AktHoved = 0;   // 1 principal shareholder, 2 not
    double AntStyk = 0;     // units, signed
    double AntalNy = 0;     // units restated in the newest unit size
    double AktStkStr = 0;   // unit size
    double NomKopi = 0;     // second working copy of the nominal
    double AktOmk = 0;      // costs
    double AktKursKopi = 0; // the handed-in price, kept
    double AntStykKopi = 0; // working copy of AntStyk
    int16_t AutoSkift = 0;  // generated for a change of principle
    int16_t Simuleret = 0;  // the sale simulation's sale, counted whatever its year
    // Working fields of the share gains engine and its mark-to-market pass
    // (the short ones together: a session holds many rows).
    int16_t Kurs1993Sat = 0;
    int16_t GnsPulje = 0;
    int16_t AfgangSat = 0;
    char ArvDato[9]{};
    char StatusSkiftDato[9]{};
    double KursGns = 0;
    double StatusSkiftKurs = 0;
    double StatusSkiftValKurs = 0;

    // Copies the 9 bytes of a date text into Dato and reads its day number.
    void SaetDato(const char* dato) {
        std::memcpy(Dato, dato, 9);
        DagNr = DagNummer(Dato);
    }
};
static_assert(sizeof(TBevagelseAktieRec) == 192);

struct TBevagelseOblRec : TBevagelseRec {
    double NomBelob = 0;  // signed nominal as handed in
    double Indeks = 0;    // index factor in percent
    double TransOmk = 0;  // costs in DKK
    double HandelsRt = 0; // accrued interest of the trade in DKK (negative when paid)
    char ValoerDato[9]{}; // value date
    // Day numbers of Dato and ValoerDato, set wherever the texts are: the bond
    // computations compare and count these dates in nearly every loop, and
    // reading the texts there again and again cost more than the loops' own work.
    int32_t DatoNr = 0;
    int32_t ValoerNr = 0;

    // Sets Dato and its day number together.
    void SetDato(const char* dato) {
        std::memcpy(Dato, dato, 9);
        DatoNr = DagNummer(Dato);
    }
};

// The movement order of BevagelseFoer for bond movements, on their kept day numbers.
inline bool BevagelseFoer(const TBevagelseOblRec& a, const TBevagelseOblRec& b) {
    if (a.DatoNr != b.DatoNr)
        return a.DatoNr < b.DatoNr;
    if (a.Kl != b.Kl)
        return a.Kl < b.Kl;
    return a.NomVaerdi < b.NomVaerdi;
}

// A share's annual statement (layout of TDekAarligOplAktieRec, unpacked).
struct TAarligOplAktie {
    char Dato[9]{};
    double Kurs = 0;
    char Valuta[4]{};
    double ValKursUdb = 0;
    double UdbytteKI = 0;
    double UdbytteAI = 0;
    double UdbytteEjSkat = 0;
    double UdbytteSkat = 0;
    int32_t Ejer = 0;
    double UdbytteKI25 = 0;
    double UdbytteAI25 = 0;
    double Udbytteskat25 = 0;
    double UdbytteEjSkat25 = 0;
    int32_t Aar = 0;
    int16_t EjerskabOver5Pct = 0;
};

// A bond's annual statement (fields of TDekAarligOplOblRec, unpacked).
struct TAarligOplObl {
    char Dato[9]{};
    double Kurs = 0;
    double Rente = 0;
    int32_t Person = 0;
    char Valuta[4]{};
    double ValKursUdb = 0;
    double UdbytteKI = 0;
    int16_t IndbTilSkat = 0;
    double UdbytteAI = 0;
    double UdbytteEjSkat = 0;
    double UdbytteSkat = 0;
    double Indeks = 0;
    int32_t Aar = 0;
};

struct TStatusSkift {
    char Dato[9]{};
    double Kurs = 0;
    double Valutakurs = 0;
    int32_t SkiftType = 0;
};

struct TAktieRec : TPapirBaseRec {
    int16_t HovedAkt = 0;
    char OvDato[9]{};
    double OvKurs = 0;
    int32_t OvGraense = 0;
    int32_t ArbejdsAntal = 0; // working count of the gains engine
    int32_t NBev = 0;
    std::vector<TBevagelseAktieRec> Bev; // NBev + 1 rows; the last one is room for a simulated sale
    std::vector<TAarligOplAktie> Aarl;   // annual rows
    TDekExtraOplysningRec Extra{};
    TDekSimulation Simulation{};
    int16_t DanskDepot = 0;
    int16_t SimuleretBev = 0; // 1 while the last movement row is a simulated sale
    std::vector<TStatusSkift> Status;
    bool NyeStykvaerdierKoert = false; // the in-place price conversion has run for this row
    // The movement hand-in's bookkeeping: the rows from untouchedFrom on are as
    // the share's hand-in made them (all zero) while the state epoch is still
    // handInEpoch, the epoch after the share's last hand-in (every other access
    // to the state moves it on).
    int32_t untouchedFrom = 0;
    uint64_t handInEpoch = 0;
    // The first movements handed in one after another from the first, each
    // straight after the one before (as untouchedFrom counts them), and what
    // the annual rows read of them: whether each person has one and the income
    // year of the person's earliest (FoersteAar.shift: the period's, read with
    // the first of them).
    int32_t movementsInOrder = 0;
    struct FoersteAar {
        bool has[2] = {false, false};
        int first[2] = {2016, 2016};
        int shift = 0;
    } foersteAar;
};

struct TObligationRec : TPapirBaseRec {
    double RenteSats = 0;
    int32_t Tilskriv = 0; // 2 half-yearly, 3 quarterly, otherwise yearly
    char Termin[9]{};
    int32_t NBev = 0;
    int16_t Noteret = 0;
    int16_t MindstRente = 0;
    int16_t LaanMidler = 0;
    uint8_t VedlNaering[2]{};
    int16_t BorsNoteret = 0;
    double K311297 = 0;
    int16_t BenytKurs[2]{};
    double K160692 = 0;
    double K311290 = 0;
    std::vector<TBevagelseOblRec> Bev;
    std::vector<TAarligOplObl> Aarl;
    int32_t VPRegistreret = 0;
    int16_t TidligereRealitation[2]{};

    const char* FondsKode() const { return AktFond; }
};

// ---------------------------------------------------------------- limits
struct TGranseVaerdi {
    char GraenseDato[9]{};
    double GraenseKurs = 0; // price per unit
    double GraenseNom = 0;  // units
    double GraenseStkStr = 0;
};

struct TGraenseRec {
    char AktFond[13]{};
    int32_t Arbejdsvaerdi = 0; // working value of the limits control
    int16_t AvanceIndgangsvrdiFaktisk = 0;
    std::vector<TGranseVaerdi> Vaerdier;
};

// ---------------------------------------------------------------- sales tables
// One line of a sale computation (fields of TDekSalgLinie, unpacked; the short
// fields together, as a session holds many lines).
struct TSalgLinie {
    int32_t Beskatning = 0; // tax class; 20 marks the total line of a sale date
    int32_t FaktiskKurs = 0;
    double NomSalg = 0;
    char BevDato[9]{};
    char KursDato[9]{};
    double Kurs = 0;
    double SalgsSum = 0;
    double AnskfSum = 0;
    double SkattefriUdbytte = 0;
    double Nedslag = 0;
    double Avance = 0;
};

// One sale date (or valuation point): line 0 is the total line, lines 1.. the parcels.
// The lines live in the sales record's one list; a date holds its range there, so a
// session does not allocate one list per date.
struct TSalgDato {
    uint32_t Start = 0;
    uint32_t Antal = 0;
};

// The kind of a sale date is the tax class of its first parcel line.
inline int32_t ArtAf(std::span<const TSalgLinie> linier) {
    return linier.size() > 1 ? linier[1].Beskatning : 0;
}

// The sales of one security and one pass.
struct TSalgRec {
    char Isin[13]{};
    uint8_t Flag = 0; // shares: 1 when not reported; bonds: the reported flag
    std::vector<TSalgDato> Datoer;
    std::vector<TSalgLinie> Linier; // the lines of every date, date after date
    int32_t State = -1;             // -1 new, 0 realisation, 1 mark-to-market pass
    int16_t Modificeret = 0;

    std::span<TSalgLinie> LinierAf(const TSalgDato& d) { return {Linier.data() + d.Start, d.Antal}; }
    std::span<const TSalgLinie> LinierAf(const TSalgDato& d) const {
        return {Linier.data() + d.Start, d.Antal};
    }
    // Appends a date with the given lines.
    void TilfoejDato(std::span<const TSalgLinie> linier) {
        Datoer.push_back({static_cast<uint32_t>(Linier.size()), static_cast<uint32_t>(linier.size())});
        Linier.insert(Linier.end(), linier.begin(), linier.end());
    }
    void Ryd() {
        Datoer.clear();
        Linier.clear();
    }
};

struct TPersonSalg {
    std::vector<TSalgRec> Rec;
};

// ---------------------------------------------------------------- the two states
// Income year 2002 + r in row r; 20 doubles of person 0, then 20 of person 1.
using TAarTabel = std::array<std::array<double, 40>, 16>;

struct TAktieAll {
    int32_t Antal = 0;
    std::vector<TAktieRec> Rows; // Antal + 1 rows; the last is the gains engine's spare row
    std::array<std::vector<TGraenseRec>, 2> Graenser;
    std::array<TPersonSalg, 2> Salg;
    int32_t Beskatning = 0; // 1 person, 2 company
    int32_t GiftHeleAaret = 0;
    int32_t StartDag = 0, StartMaaned = 0, StartAar = 0;
    int32_t SlutDag = 0, SlutMaaned = 0, SlutAar = 0;
    Dato StartDato, SlutDato;
    int32_t TilAar = 0, FraAar = 0;
    int32_t AarForskydning[2]{}; // year of the first accepted statement minus the first income year
    int32_t ForsteIndkAar[2]{};  // income year of the person's first movement
    int32_t OplAccepteret[2]{};  // 1 once an annual statement has been accepted
    TAarTabel AarTabel{};
    // Per cell of the year table, the size of the amounts its postings were
    // worked out from (a sale's proceeds and acquisition sum): a gain is the
    // difference of two such amounts, and carries their binary noise.
    TAarTabel AarTabelSkala{};
    std::vector<TDekAktRec> AktRows;
    std::vector<TDekInvRec> InvRows;
    int32_t IngenBeholdning26052009 = 2; // 2 not yet known, 1 no holding, 0 holding
    // Share-side work area: members of the gains engine go below this line.
};

struct TObligationAll {
    int32_t Antal = 0;
    std::vector<TObligationRec> Rows;
    int32_t Beskatning = 0;
    std::array<TPersonSalg, 2> Salg;
    int32_t StartDag = 0, StartMaaned = 0, StartAar = 0;
    int32_t SlutDag = 0, SlutMaaned = 0, SlutAar = 0;
    Dato StartDato, SlutDato;
    int32_t TilAar = 0, FraAar = 0;
    int32_t AarForskydning[2]{};
    int32_t ForsteIndkAar[2]{};
    int32_t OplAccepteret[2]{};
    int32_t ForsteAarAlle = 0; // first income year over all bonds; 0 means 2016
    std::vector<TDekOblRec> OblRows;
    std::vector<TDekInvRec> InvRows;
    // The small-amount rule has been applied to the person's current sales lines.
    bool BagatelAnvendt[2]{};
};

struct Session {
    TGenerelAll Generel;
    std::unique_ptr<TAktieAll> Aktier;
    std::unique_ptr<TObligationAll> Obligationer;
};

// The current session, or nullptr when none exists. Every access through these
// accessors may change the state, so each one advances the state epoch, which ends
// the validity of the sales-line read-back cursor (sales_lines.cpp).
Session* currentSession();
// The parts of the current session, or nullptr when absent.
TGenerelAll* generalState();
TAktieAll* shareState();
TObligationAll* bondState();

// The session for the sales-line read-back, which only reads the tables'
// structure: it leaves the state epoch as it is.
Session* sessionForReadBack();
namespace detail {
extern uint64_t g_stateEpoch;
}
// Inline: the sales-line read-back asks it for every line.
inline uint64_t stateEpoch() {
    return detail::g_stateEpoch;
}

void createSession(int type);
void freeSession();

// The share rows' movement storage outlives its session: a session's rows are
// kept when it ends (only the last session's) and the next one's share
// hand-ins take them instead of allocating and building their rows one by one.
// Takes back every share row's movement storage of a share state about to go.
void keepMovementStorage(TAktieAll& state);
// n movement rows, all zero, in the given storage or, when it has none, in
// storage kept from an earlier session.
std::vector<TBevagelseAktieRec> zeroMovementRows(std::vector<TBevagelseAktieRec> storage, std::size_t n);

// The session's period read into numbers, kept while the general record's dates
// stay the same: the income year of a date is asked for very often.
struct PeriodeTal {
    char start[9]{};
    char slut[9]{};
    DateParts s, e;
    int startDagMaaned = 0; // day number of the start's day and month in 2016
};
const PeriodeTal& periodeTal();

// The income year of a date by the session's accounting period (2016 based): a
// lies before the period's start day and month when its own day number in 2016
// is smaller (as IndkomstAarAfDato of dates.h).
inline int IndkomstAarAfDato(const PeriodeTal& p, const DateParts& pa) {
    const bool startLater = DagNummer(pa.d, pa.m, 2016) < p.startDagMaaned;
    return pa.y - (startLater ? p.e.y : p.s.y) + 2016;
}
inline int IndkomstAarAfDato(const PeriodeTal& p, const char* a) {
    return IndkomstAarAfDato(p, LaesDato(a));
}
inline int IndkomstAarAfDato(const char* a) {
    return IndkomstAarAfDato(periodeTal(), a);
}
// End and start of income year Y by the session's period, as texts and as day numbers.
Dato SlutAar(int Y);
Dato StartAar(int Y);
int SlutAarDagNr(int Y);
int StartAarDagNr(int Y);
// True when a day number lies after the end of income year Y - 1 and before the
// start of income year Y + 1.
bool IIndkomstAar(int dagNr, int Y);

// ---------------------------------------------------------------- row queries
// Movement order: earlier date first; then smaller Kl; then smaller signed nominal
// (a disposal before an acquisition of the same day and time).
bool BevagelseFoer(const TBevagelseRec& a, const TBevagelseRec& b);

// Units of the person's movements dated on or before the date.
double AktieBeholdning(const TAktieRec& row, const char* dato, int person);
// Kurs of the first annual row of the year; 0 when none.
double AktieKursUltimo(const TAktieRec& row, int aar);
// Index of the last status row dated before the date; -1 when none.
int SenesteStatusSkiftFoer(const TAktieRec& row, const char* dato);
// Price and kind of the status after a date (see the query table of the state).
void StatusEfterDato(const TAktieRec& row, const char* dato, double& kurs, int& art);
// 1 when no share row had a positive holding for the person on 26-05-2009;
// computed once per session.
int IngenBeholdning26052009(int person);
// Annual-row look-ups of a share: forward (first row, -1 when none) and backward
// (last row, -1 when none).
int AarligRaekkeAktieFrem(const TAktieRec& row, int aar, int person);
int AarligRaekkeAktie(const TAktieRec& row, int aar, int person);

// Annual-row look-ups of a bond: forward (first, -1 when none) and backward.
int FindAarligRaekke(const TObligationRec& row, int person, int aar);
int FindAarligRaekkeBagfra(const TObligationRec& row, int person, int aar);
// 1 when person 0 is never under mark-to-market and the bond is not Danish.
bool UdenlandskUdenLager(const TObligationRec& row);
bool ErNaeringsObligation(const TObligationRec& row, int person);
bool TidligereRealisation(const TObligationRec& row, int person);
// The number of the last bond row with this ISIN; -1 when none.
int FindObligation(const char* isin);
// The same over the given rows, for callers that look up many codes.
int FindObligation(const std::vector<TObligationRec>& rows, const char* isin);
bool HarBevaegelse(const TObligationRec& row, int person);

// strncmp(a, b, 13) == 0 for two 13-byte ISIN fields, without the library call:
// the security look-ups compare one code against every row. Both must be
// readable for 13 bytes.
inline bool SammeIsin(const char* a, const char* b) {
    static_assert(std::endian::native == std::endian::little);
    uint64_t wa = 0, wb = 0;
    std::memcpy(&wa, a, 8);
    std::memcpy(&wb, b, 8);
    const uint64_t diff = wa ^ wb;
    // The lowest flagged byte of this mask is exactly a's first NUL.
    const uint64_t nul = (wa - 0x0101010101010101ULL) & ~wa & 0x8080808080808080ULL;
    if (diff != 0 || nul != 0) {
        // The first difference or a's first NUL within these 8 bytes decides.
        const int kd = diff != 0 ? std::countr_zero(diff) >> 3 : 8;
        const int kz = nul != 0 ? std::countr_zero(nul) >> 3 : 8;
        return kz < kd;
    }
    for (int i = 8; i < 13; ++i) {
        if (a[i] != b[i])
            return false;
        if (a[i] == '\0')
            return true;
    }
    return true;
}

// Copies a text into a fixed array, cutting it and ending it with a NUL.
void kopierTekst(char* dst, size_t size, const char* src);
template <size_t N>
void kopierTekst(char (&dst)[N], const char* src) {
    if constexpr (N <= 16) {
        // The short fields (currency, ISIN) are copied in place: a hand-in
        // copies one per movement.
        size_t n = 0;
        if (src != nullptr)
            while (n + 1 < N && src[n] != '\0')
                ++n;
        for (size_t i = 0; i < N; ++i)
            dst[i] = i < n ? src[i] : '\0';
    } else {
        kopierTekst(dst, N, src);
    }
}

} // namespace kalkyle
