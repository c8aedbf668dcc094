/*
 * Takes a portfolio record by record from packed structs into the session state, and reads annual
 * statements and limits back out. Opening a part replaces it with empty rows; a share or bond
 * record then sizes its row's lists, which movements, status changes and prices fill by index. The
 * last movement of a row sets off the building of one annual row per person and year, and the
 * annual statements are merged into those rows afterwards. Limits follow the same pattern of
 * sizing first and filling later. First years and acceptance flags are shared by all rows of a
 * part, so the order of calls matters.
 */
#include "handover.h"

#include "quicksort.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

namespace kalkyle {

namespace {

// Valid indexes run from 0 to n - 1, so an empty list accepts none.
bool inRange(int i, size_t n) {
    return i >= 0 && static_cast<size_t>(i) < n;
}

// Takes its argument by value: the packed records' fields must not be bound to
// references (they may lie unaligned).
int ikkeNegativ(int v) {
    // The counts that pass through here size vectors; a negative one cast to size_t would ask for
    // a huge allocation.
    return v < 0 ? 0 : v;
}

// Copies nine bytes whatever they hold, so src must have nine readable bytes even when its text is
// shorter. The last byte is then forced to zero, which leaves room for eight characters.
void copyDate(char (&dst)[9], const char* src) {
    std::memcpy(dst, src, 9);
    dst[8] = '\0';
}

// Stores the period both as text and as numbers, the numbers in the order day, month, year that
// the callers unpack.
void readPeriod(const char* startDato, const char* slutDato, Dato& start, Dato& slut, int32_t (&s)[3],
                int32_t (&e)[3]) {
    start = Dato(startDato);
    slut = Dato(slutDato);
    // The numbers are parsed from the stored copies and not from the arguments, so they agree with
    // the text kept beside them.
    const DateParts ps = LaesDato(start.c_str()), pe = LaesDato(slut.c_str());
    s[0] = ps.d, s[1] = ps.m, s[2] = ps.y;
    e[0] = pe.d, e[1] = pe.m, e[2] = pe.y;
}

// Rows beyond Antal are refused, which keeps the spare row of the share part out of reach of the
// hand-over. This form serves a caller that has already fetched the state and needs it for more
// than the row.
TAktieRec* shareRow(TAktieAll* a, int row) {
    if (a == nullptr || row < 0 || row >= a->Antal)
        return nullptr;
    return &a->Rows[static_cast<size_t>(row)];
}

TAktieRec* shareRow(int row) {
    return shareRow(shareState(), row);
}

// The pointer is good until prepareBonds replaces the bond part, so it must not be kept between
// calls.
TObligationRec* bondRow(int row) {
    TObligationAll* o = bondState();
    if (o == nullptr || row < 0 || row >= o->Antal)
        return nullptr;
    return &o->Rows[static_cast<size_t>(row)];
}

// The same rows for the read-backs, which only read: they leave the state epoch
// as it is, so the sales-line read-back between them keeps its cursor.
const TAktieRec* shareRowForReadBack(int row) {
    const Session* s = sessionForReadBack();
    const TAktieAll* a = s ? s->Aktier.get() : nullptr;
    if (a == nullptr || row < 0 || row >= a->Antal)
        return nullptr;
    return &a->Rows[static_cast<size_t>(row)];
}

const TObligationRec* bondRowForReadBack(int row) {
    const Session* s = sessionForReadBack();
    const TObligationAll* o = s ? s->Obligationer.get() : nullptr;
    if (o == nullptr || row < 0 || row >= o->Antal)
        return nullptr;
    return &o->Rows[static_cast<size_t>(row)];
}

// Shared by shares and bonds. It reads the period start from the general state, so the part must
// have been opened with its dates before a row is handed over.
void setPrinciple(TBeregningsprincip& bp, int bp1, int bp2, int aar1, int aar2, const char* fraDato,
                  const char* tilDato, int nKurser) {
    // Every earlier setting is wiped here, prices included, so callers have to set their own flags
    // after this call and not before it.
    bp = TBeregningsprincip{};
    bp.BeregningsPrincip[0] = static_cast<uint8_t>(bp1);
    bp.BeregningsPrincip[1] = static_cast<uint8_t>(bp2);
    const TGenerelAll* g = generalState();
    const char* start = g ? g->StartDato.c_str() : "";
    // A year of zero or less means that no change of principle is registered for that person.
    if (aar1 > 0)
        bp.SetPrincipSkift(0, aar1, start);
    if (aar2 > 0)
        bp.SetPrincipSkift(1, aar2, start);
    bp.FraDato = Dato(fraDato);
    bp.TilDato = Dato(tilDato);
    bp.SetAntalKurser(nKurser);
}

// The income year of a date is at least its year + 2016 less the later of the
// period's two years: a date whose bound does not lie below the earliest year
// so far cannot lower it, and is not read further.
int foersteAarShift(const PeriodeTal& periode) {
    // A period within 2016 gives 0, so a date in 2014 has the bound 2014. A period that ends in
    // 2017 gives -1, and a date in 2015 then has the bound 2014.
    return 2016 - std::max(periode.s.y, periode.e.y);
}

// A movement of person p dated `dato` in the persons' first income years.
void noterFoersteAar(int p, const DateParts& dato, int shift, bool (&has)[2], int (&first)[2]) {
    // The shift must come from the same period that periodeTal returns, or the shortcut below
    // could pass over an earlier year.
    if (p != 0 && p != 1)
        return;
    // Set before the shortcut, because a movement too late to lower the year still shows that the
    // person has movements.
    has[p] = true;
    // With shift 0 and an earliest year of 2012, a date in 2013 is left at once, while one in 2011
    // has its income year worked out.
    if (dato.y + shift >= first[p])
        return;
    first[p] = std::min(first[p], IndkomstAarAfDato(periodeTal(), dato));
}

// Whether each person has a movement among the first n, and the income year of
// the person's earliest one (first[p] is left as it is when none is earlier).
template <class Bevaegelse>
void foersteIndkomstAar(const std::vector<Bevaegelse>& bev, size_t n, bool (&has)[2], int (&first)[2]) {
    // The caller's count is cut to the rows that exist. For shares it is NBev, which leaves the
    // spare row at the end of Bev unread.
    n = std::min(n, bev.size());
    const int shift = foersteAarShift(periodeTal());
    for (size_t i = 0; i < n; ++i) {
        const TBevagelseRec& m = bev[i];
        noterFoersteAar(m.Person, LaesDatoFelt(m.Dato), shift, has, first);
    }
}

// Accepts or refuses an annual statement of person p for year aar; true when it
// is to be merged.
bool acceptStatement(int32_t (&accepted)[2], int32_t (&offset)[2], const int32_t (&firstYear)[2], int p,
                     int aar) {
    // Works as a latch per person. With a first year of 2012, a statement for 2010 is refused; one
    // for 2014 opens the latch and sets the offset to 2; one for 2013 after that is accepted and
    // the offset stays 2. The callers have already checked that p is 0 or 1, as it indexes all
    // three arrays.
    if (aar >= firstYear[p] && accepted[p] == 0) {
        accepted[p] = 1;
        offset[p] = std::max(0, aar - firstYear[p]);
    }
    return accepted[p] == 1;
}

} // namespace

// ---------------------------------------------------------------- opening
void prepareShares(int antal, int beskatning, int giftHeleAaret, const char* startDato, const char* slutDato,
                   int antalDecimaler) {
    // The checks come before any change, so a refused call leaves the session as it was. A session
    // without a share part is also refused: this replaces a part but does not create the first
    // one.
    Session* s = currentSession();
    if (s == nullptr || s->Aktier == nullptr || antal < 0 || startDato == nullptr || slutDato == nullptr)
        return;
    // Opening the share part starts it afresh: no row, cached answer or first
    // year of an earlier hand-over is left (only the rows' storage, cleared
    // before use).
    if (s->Aktier)
        keepMovementStorage(*s->Aktier);
    auto a = std::make_unique<TAktieAll>();
    // The general state is common to shares and bonds, and setPrinciple and the annual rows read
    // the period from it, not from the part.
    s->Generel.StartDato = Dato(startDato);
    s->Generel.SlutDato = Dato(slutDato);
    s->Generel.AntalDecimaler = antalDecimaler;
    a->Antal = antal;
    a->Beskatning = beskatning;
    a->GiftHeleAaret = giftHeleAaret;
    // One row more than the number of shares: with antal 3 there are rows 0 to 3, and the
    // hand-over reaches 0 to 2. The check in haveShares fails without the spare row.
    a->Rows.resize(static_cast<size_t>(antal) + 1);
    int32_t st[3], en[3];
    readPeriod(startDato, slutDato, a->StartDato, a->SlutDato, st, en);
    a->StartDag = st[0], a->StartMaaned = st[1], a->StartAar = st[2];
    a->SlutDag = en[0], a->SlutMaaned = en[1], a->SlutAar = en[2];
    // The old part is destroyed here, so pointers to its rows are dead from this point on.
    s->Aktier = std::move(a);
}

void prepareBonds(int antal, int beskatning, const char* startDato, const char* slutDato,
                  int antalDecimaler) {
    // Follows prepareShares, but keeps no movement storage from the old part.
    Session* s = currentSession();
    if (s == nullptr || s->Obligationer == nullptr || antal < 0 || startDato == nullptr ||
        slutDato == nullptr)
        return;
    auto o = std::make_unique<TObligationAll>();
    s->Generel.StartDato = Dato(startDato);
    s->Generel.SlutDato = Dato(slutDato);
    s->Generel.AntalDecimaler = antalDecimaler;
    o->Antal = antal;
    o->Beskatning = beskatning;
    // Exactly one row per bond; there is no spare row as for shares.
    o->Rows.resize(static_cast<size_t>(antal));
    int32_t st[3], en[3];
    readPeriod(startDato, slutDato, o->StartDato, o->SlutDato, st, en);
    o->StartDag = st[0], o->StartMaaned = st[1], o->StartAar = st[2];
    o->SlutDag = en[0], o->SlutMaaned = en[1], o->SlutAar = en[2];
    s->Obligationer = std::move(o);
}

// ---------------------------------------------------------------- shares
void handOverShare(int row, const TDekAktieRec& rec) {
    // The row is reset to defaults further down, so status changes, movements and prices handed
    // over earlier for this share are lost. The movement vector is moved out before that, since
    // the reset would otherwise free its storage.
    TAktieRec* r = shareRow(row);
    if (r == nullptr)
        return;
    // The row's movement storage is used again, cleared.
    std::vector<TBevagelseAktieRec> bev = std::move(r->Bev);
    *r = TAktieRec{};
    kopierTekst(r->AktFond, rec.AktFond);
    kopierTekst(r->Navn, rec.Navn);
    r->BorsNot = rec.BorsNot;
    r->HovedAkt = rec.HovedAkt;
    copyDate(r->OvDato, rec.OvDato);
    r->OvKurs = rec.OvKurs;
    r->OvGraense = rec.OvGraense;
    // This count is the upper bound for later movement indexes and decides which movement is the
    // last one, so it is made non-negative before it is stored.
    r->NBev = ikkeNegativ(rec.NBev);
    r->InvBevis = rec.InvBevis;
    r->Extra = rec.Extra;
    r->Princip = rec.Princip;
    r->IndkAar = rec.IndkAar;
    r->FraAar = rec.FraAar;
    r->TilAar = rec.TilAar;
    r->Simulation = rec.Simulation;
    r->DanskDepot = rec.DanskDepot;
    r->SimuleretBev = 0;
    TBeregningsprincip& bp = r->Beregningsprincip;
    // Has to come before the flags below, because it starts by resetting the whole object.
    setPrinciple(bp, rec.BeregningsPrincipP1, rec.BeregningsPrincipP2, rec.IndkomstAarP1, rec.IndkomstAarP2,
                 rec.FraDato, rec.TilDato, rec.NModKurser);
    bp.SelskabAktieTypeArbejde = rec.SelskabAktieType;
    bp.SelskabAktieTypeIndlaestVaerdi = rec.SelskabAktieType;
    bp.NaeringFlag[0] = rec.NaeringP1 != 0;
    bp.NaeringFlag[1] = rec.NaeringP2 != 0;
    bp.Modificeret = rec.Pgf19Aktie != 0;
    bp.IndbTilSkatFlag[0] = rec.IndbTilSkatP1 != 0;
    bp.IndbTilSkatFlag[1] = rec.IndbTilSkatP2 != 0;
    // With a count of zero or less the list stays empty, and handOverShareStatus then ignores what
    // is sent to it.
    if (rec.NStatusSkift > 0)
        r->Status.resize(static_cast<size_t>(rec.NStatusSkift));
    // One row more than there are movements: NBev 4 gives rows 0 to 4, of which the hand-over
    // fills 0 to 3.
    r->Bev = zeroMovementRows(std::move(bev), static_cast<size_t>(r->NBev) + 1);
    // These rows are placeholders: the last movement clears them and builds its own. A share with
    // no movements keeps them, since no index then equals NBev - 1.
    r->Aarl.resize(static_cast<size_t>(ikkeNegativ(rec.NAarl)));
    // Marks all movement rows as still zero, so that movements arriving in order need not clear
    // them again.
    r->untouchedFrom = 0;
    // Stays the last statement: the work above goes through the session too, and the next movement
    // compares the epoch with the value noted here.
    r->handInEpoch = stateEpoch();
}

void handOverShareStatus(int i, int row, const TDekAktieStatusSkiftRec& rec) {
    TAktieRec* r = shareRow(row);
    // Besides the share itself, the list must have been sized by NStatusSkift in the share's
    // record; an index outside it is ignored.
    if (r == nullptr || !inRange(i, r->Status.size()))
        return;
    TStatusSkift& s = r->Status[static_cast<size_t>(i)];
    copyDate(s.Dato, rec.Dato);
    s.Kurs = rec.Kurs;
    s.Valutakurs = rec.Valutakurs;
    s.SkiftType = rec.SkiftType;
}

void handOverShareMovement(int i, int row, const TDekBevagelseAktieRec& rec) {
    // Read before the state is fetched, so that this call's own access is not taken for one that
    // came in between.
    const uint64_t before = stateEpoch();
    TAktieAll* a = shareState();
    TAktieRec* r = shareRow(a, row);
    if (r == nullptr || i < 0 || i >= r->NBev)
        return;
    TBevagelseAktieRec& m = r->Bev[static_cast<size_t>(i)];
    // The movements are mostly handed in one after another straight after their
    // share: a row the share's hand-in made and nothing has reached since is
    // zero already, and is not cleared again.
    const bool straightAfter = before == r->handInEpoch;
    // With the mark at the largest int, every index lies below it, so from here on each row is
    // cleared before it is filled.
    if (!straightAfter)
        r->untouchedFrom = std::numeric_limits<int32_t>::max();
    // Movements 0, 1 and 2 in order move the mark to 1, 2 and 3 without clearing. Sending movement
    // 1 again finds it below the mark and clears it first, so nothing of the first version
    // remains. A row that was skipped is cleared as well, which costs time but changes nothing.
    if (i < r->untouchedFrom)
        m = TBevagelseAktieRec{};
    else
        r->untouchedFrom = i + 1;
    m.Person = rec.Person;
    copyDate(m.Dato, rec.AktDato);
    const DateParts dato = LaesDatoFelt(m.Dato);
    // An empty date gets day number 0 directly instead of a number worked out from missing parts.
    m.DagNr = m.Dato[0] == '\0' ? 0 : DagNummer(dato.d, dato.m, dato.y);
    // The annual rows read the first years of the movements as they arrive in
    // order; any other order leaves the rows to read them when they are built.
    if (straightAfter && i == r->movementsInOrder) {
        // The shift is worked out for the first movement and kept in the row for those that follow
        // in the same unbroken run.
        if (i == 0)
            r->foersteAar.shift = foersteAarShift(periodeTal());
        noterFoersteAar(rec.Person, dato, r->foersteAar.shift, r->foersteAar.has, r->foersteAar.first);
        ++r->movementsInOrder;
    } else {
        // No index and no NBev equals -1, so the count cannot resume and buildShareAnnualRows
        // reads all the movements itself, until the share is handed over again.
        r->movementsInOrder = -1;
    }
    copyDate(m.EjerDato, rec.AktDato);
    m.Kl = rec.Kl;
    kopierTekst(m.Valuta, rec.Valuta);
    m.ValKurs = rec.AktValKurs;
    m.Kurs = rec.AktKurs;
    // Starts as the plain price: the costs in AktOmk are stored beside it and not added here,
    // unlike the KursOmk of a bond movement.
    m.KursOmk = rec.AktKurs;
    m.AktKursKopi = rec.AktKurs;
    m.AntStyk = rec.AntStyk;
    m.AntStykKopi = rec.AntStyk;
    m.AktStkStr = rec.AktStkStr;
    m.AktOmk = rec.AktOmk;
    m.AktType = rec.AktType;
    m.AktHoved = rec.AktHoved;
    m.AutoSkift = rec.AutoSkift;
    // The share's movements have changed, so new unit values worked out earlier no longer count as
    // done.
    r->NyeStykvaerdierKoert = false;
    // The index decides this, not a count of arrivals: if NBev - 1 comes early, the annual rows
    // are built from movements that are still missing. Sending it again rebuilds the rows and
    // drops the statements merged into them.
    if (i == r->NBev - 1) {
        buildShareAnnualRows(*a, *r);
        // Offsets and acceptance flags belong to the whole share part. A share's statements should
        // therefore follow its own last movement before the next share's last movement resets them
        // and replaces the first years.
        a->AarForskydning[0] = a->AarForskydning[1] = 0;
        a->OplAccepteret[0] = a->OplAccepteret[1] = 0;
    }
    // Noted after the last access to the state, so that the next movement in the run still counts
    // as following straight after.
    r->handInEpoch = stateEpoch();
}

// Replaces the share's annual rows with one for each income year from a person's first up to
// IndkAar, for persons who have movements. It also leaves the first years in the state, where
// acceptStatement looks them up.
void buildShareAnnualRows(TAktieAll& state, TAktieRec& row) {
    bool has[2] = {false, false};
    // The search starts at 2016 and can only go down, so a person whose movements all fall later
    // still gets 2016 as first year.
    int first[2] = {2016, 2016};
    // The years gathered on arrival are used when the unbroken run covered all NBev movements;
    // otherwise they may miss some, and the movements are read again.
    if (row.movementsInOrder == row.NBev && static_cast<size_t>(row.NBev) <= row.Bev.size()) {
        std::copy_n(row.foersteAar.has, 2, has);
        std::copy_n(row.foersteAar.first, 2, first);
    } else {
        foersteIndkomstAar(row.Bev, static_cast<size_t>(row.NBev), has, first);
    }
    state.ForsteIndkAar[0] = first[0];
    state.ForsteIndkAar[1] = first[1];
    row.Aarl.clear();
    // Counts the years of both persons: IndkAar 2016 with first years 2014 and 2016 gives 4032 -
    // 4030 + 2 = 4, three rows and one. It may exceed the real number when a person has no
    // movements, and it can be zero or negative when IndkAar is early, hence the test before the
    // cast.
    const int room = row.IndkAar * 2 - state.ForsteIndkAar[0] - state.ForsteIndkAar[1] + 2;
    if (room > 0)
        row.Aarl.reserve(static_cast<size_t>(room));
    const TGenerelAll* g = generalState();
    // A year's date is the same for both persons' rows.
    auto addRow = [&](int p, int y, const Dato& dato) {
        // Price and exchange rate start at 100 and stand until a statement is merged. The currency
        // is that of the share's first movement, which exists because rows are added just for
        // persons with movements.
        TAarligOplAktie a;
        dato.copyTo(a.Dato);
        a.Kurs = 100;
        kopierTekst(a.Valuta, row.Bev[0].Valuta);
        a.ValKursUdb = 100;
        a.Ejer = p;
        a.Aar = y;
        row.Aarl.push_back(a);
    };
    // The rows are ordered by date, rows of equal date person 0's first. A
    // year's date written with four digits lies later than the year before's,
    // and only the two persons' rows of one year share a date, so walking the
    // years and within each the persons gives that order without a sort.
    const DateParts slut = LaesDato(g->SlutDato.c_str());
    // If the day or month does not fit two digits, or a year below does not have four, date order
    // is not taken for granted and the sorting path is used.
    bool inYearOrder = slut.d >= 0 && slut.d <= 99 && slut.m >= 0 && slut.m <= 99;
    // Starts one year past the end, so the loop over the years does not run when neither person
    // has a year to show.
    int from = row.IndkAar + 1;
    for (int p = 0; p < 2; ++p) {
        if (!has[p] || state.ForsteIndkAar[p] > row.IndkAar)
            continue;
        from = std::min(from, state.ForsteIndkAar[p]);
        // A row's calendar year is its income year plus slut.y - 2016: with a period ending in
        // 2017, income year 2014 is dated 2015. Both the first and the last such year must lie
        // within 1000 to 9999.
        inYearOrder = inYearOrder && state.ForsteIndkAar[p] + slut.y - 2016 >= 1000 &&
                      row.IndkAar + slut.y - 2016 <= 9999;
    }
    if (inYearOrder) {
        // With first years 2014 and 2015 and IndkAar 2016 the rows come out as 2014 for person 0,
        // then 2015 for persons 0 and 1, then 2016 for persons 0 and 1.
        for (int y = from; y <= row.IndkAar; ++y) {
            const Dato dato = FlytTilAar(y, g->SlutDato.c_str());
            for (int p = 0; p < 2; ++p)
                if (has[p] && y >= state.ForsteIndkAar[p])
                    addRow(p, y, dato);
        }
        return;
    }
    for (int p = 0; p < 2; ++p) {
        if (!has[p])
            continue;
        // Here the rows are added person by person, so their dates run through the years twice and
        // need the sort that follows.
        for (int y = state.ForsteIndkAar[p]; y <= row.IndkAar; ++y)
            addRow(p, y, FlytTilAar(y, g->SlutDato.c_str()));
    }
    // Rows of equal date have no defined order here; a stable sort keeps person 0's first.
    std::stable_sort(row.Aarl.begin(), row.Aarl.end(),
                     [](const TAarligOplAktie& x, const TAarligOplAktie& y) {
                         // Compares day numbers, so the order follows the calendar and not the
                         // characters of the date text.
                         return DagNummer(x.Dato) < DagNummer(y.Dato);
                     });
}

void handOverShareStatement(int row, const TDekAarligOplAktieRec& rec) {
    TAktieAll* a = shareState();
    TAktieRec* r = shareRow(row);
    if (r == nullptr)
        return;
    // The person is used as an array index below, so other values have to be turned away first.
    const int p = rec.Ejer;
    if (p != 0 && p != 1)
        return;
    // Runs before the row is looked up, so a statement that is then dropped for want of a row can
    // still open the acceptance and fix the offset.
    if (!acceptStatement(a->OplAccepteret, a->AarForskydning, a->ForsteIndkAar, p, rec.Aar))
        return;
    // A statement for which the share has no row of that person and year is
    // dropped: putting it into row 0 would overwrite another year's figures.
    const int i = AarligRaekkeAktieFrem(*r, rec.Aar, p);
    if (i < 0)
        return;
    TAarligOplAktie& t = r->Aarl[static_cast<size_t>(i)];
    // The record's date is not copied: the row keeps the period end moved to its own year, on
    // which the order of the rows rests.
    t.Kurs = rec.Kurs;
    kopierTekst(t.Valuta, rec.Valuta);
    // A zero rate is taken as not given and becomes 100, the value the row was built with.
    t.ValKursUdb = rec.ValKursUdb == 0 ? 100 : rec.ValKursUdb;
    t.UdbytteKI = rec.UdbytteKI;
    t.UdbytteAI = rec.UdbytteAI;
    t.UdbytteEjSkat = rec.UdbytteEjSkat;
    t.UdbytteSkat = rec.UdbytteSkat;
    t.Ejer = rec.Ejer;
    t.UdbytteKI25 = rec.UdbytteKI25;
    t.UdbytteAI25 = rec.UdbytteAI25;
    t.Udbytteskat25 = rec.Udbytteskat25;
    t.UdbytteEjSkat25 = rec.UdbytteEjSkat25;
    t.EjerskabOver5Pct = rec.EjerskabOver5Pct;
    // Rows built from the movements have their year already; a row that still has none takes it
    // from the date in the record.
    if (t.Aar == 0)
        t.Aar = AarAfDato(rec.Dato);
}

void handOverShareModifiedPrice(int i, int row, const TDekLagerprincipKursRec& rec) {
    TAktieRec* r = shareRow(row);
    if (r == nullptr)
        return;
    // The prices live in the object that setPrinciple resets, so they have to be sent again
    // whenever the share is.
    r->Beregningsprincip.SetKurs(i, rec);
}

// ---------------------------------------------------------------- limits
void handOverLimitPerson(int person, int n) {
    TAktieAll* a = shareState();
    if (a == nullptr || (person != 0 && person != 1))
        return;
    // Old limits of the person are discarded with their values, and a negative n counts as 0.
    // Sending 0 is thus a way to empty the list.
    a->Graenser[static_cast<size_t>(person)].assign(static_cast<size_t>(std::max(0, n)), TGraenseRec{});
}

void handOverLimit(int person, int r, const TDekGraenseRec& rec) {
    TAktieAll* a = shareState();
    if (a == nullptr || (person != 0 && person != 1))
        return;
    auto& rows = a->Graenser[static_cast<size_t>(person)];
    if (!inRange(r, rows.size()))
        return;
    TGraenseRec& g = rows[static_cast<size_t>(r)];
    // Clears the limit before it is filled, so values handed over for it earlier are gone and must
    // follow again.
    g = TGraenseRec{};
    kopierTekst(g.AktFond, rec.AktFond);
    g.AvanceIndgangsvrdiFaktisk = rec.AvanceIndgangsvrdiFaktisk;
    // Sizes the value list that handOverLimitValue fills; with zero or less the list stays empty
    // and its values are ignored.
    if (rec.NGrDato > 0)
        g.Vaerdier.resize(static_cast<size_t>(rec.NGrDato));
}

void handOverLimitValue(int person, int v, int r, const TDekGranseVardiRec& rec) {
    TAktieAll* a = shareState();
    if (a == nullptr || (person != 0 && person != 1))
        return;
    auto& rows = a->Graenser[static_cast<size_t>(person)];
    // The limit index is checked first, because the value list can be looked at only once the
    // limit is known to exist.
    if (!inRange(r, rows.size()) || !inRange(v, rows[static_cast<size_t>(r)].Vaerdier.size()))
        return;
    TGranseVaerdi& t = rows[static_cast<size_t>(r)].Vaerdier[static_cast<size_t>(v)];
    copyDate(t.GraenseDato, rec.GraenseDato);
    t.GraenseKurs = rec.GraenseKurs;
    t.GraenseNom = rec.GraenseNom;
    t.GraenseStkStr = rec.GraenseStkStr;
}

// ---------------------------------------------------------------- bonds
void handOverBond(int row, const TDekObligationRec& rec) {
    // As with shares, the bond's row starts afresh, so the bond goes before its movements, prices
    // and statements.
    TObligationRec* b = bondRow(row);
    if (b == nullptr)
        return;
    *b = TObligationRec{};
    kopierTekst(b->AktFond, rec.FondsKode);
    kopierTekst(b->Navn, rec.Navn);
    b->RenteSats = rec.RenteSats;
    b->Tilskriv = rec.Tilskriv;
    copyDate(b->Termin, rec.Termin);
    b->NBev = ikkeNegativ(rec.NBev);
    b->Noteret = rec.Noteret;
    b->MindstRente = rec.MindstRente;
    b->LaanMidler = rec.LaanMidler;
    b->VedlNaering[0] = rec.VedlNaeringP1 != 0;
    b->VedlNaering[1] = rec.VedlNaeringP2 != 0;
    b->BorsNoteret = rec.BorsNoteret;
    b->InvBevis = rec.InvBevis;
    b->K311297 = rec.K311297;
    // The record has one value for this choice, and both persons get it.
    b->BenytKurs[0] = b->BenytKurs[1] = rec.BenytKurs;
    b->K160692 = rec.K160692;
    b->K311290 = rec.K311290;
    b->FraAar = rec.FraAar;
    b->TilAar = rec.TilAar;
    b->IndkAar = rec.IndkAar;
    b->Princip = rec.Princip;
    b->VPRegistreret = rec.VPRegistreret;
    b->TidligereRealitation[0] = rec.TidligereRealitationP1;
    b->TidligereRealitation[1] = rec.TidligereRealitationP2;
    setPrinciple(b->Beregningsprincip, rec.BeregningsPrincipP1, rec.BeregningsPrincipP2, rec.IndkomstAarP1,
                 rec.IndkomstAarP2, rec.FraDato, rec.TilDato, rec.NModKurser);
    // For a bond this follows from whether a start date was given, while a share has a field of
    // its own for it. It must come after setPrinciple, which would clear it.
    b->Beregningsprincip.Modificeret = rec.FraDato[0] != '\0' ? 1 : 0;
    b->Person[0].IndbTilSkat = rec.IndbTilSkatP1 != 0;
    b->Person[1].IndbTilSkat = rec.IndbTilSkatP2 != 0;
    // Exactly NBev rows, so the whole list can be read when the first years are sought.
    b->Bev.resize(static_cast<size_t>(b->NBev));
    b->Aarl.resize(static_cast<size_t>(ikkeNegativ(rec.NAarl)));
}

void handOverBondMovement(int i, int row, const TDekBevagelseOblRec& rec) {
    TObligationAll* o = bondState();
    TObligationRec* b = bondRow(row);
    // A bond movement is cleared before it is filled whatever the order of arrival; there is no
    // shortcut by epoch as for shares.
    if (b == nullptr || i < 0 || i >= b->NBev)
        return;
    TBevagelseOblRec& m = b->Bev[static_cast<size_t>(i)];
    m = TBevagelseOblRec{};
    m.Person = rec.Person;
    copyDate(m.Dato, rec.Dato);
    copyDate(m.EjerDato, rec.Dato);
    m.Kl = rec.Kl;
    // The currency code as kopierTekst copies it, without the library calls that
    // cost more than the rest of a hand-in.
    for (size_t k = 0, slut = 0; k < sizeof m.Valuta; ++k) {
        // Once a terminator or the last position is met, slut stays set and the remaining bytes
        // become zero. In a four-byte field the three letters of DKK are copied and the fourth
        // byte is forced to zero.
        slut = slut || k + 1 == sizeof m.Valuta || rec.Valuta[k] == '\0';
        m.Valuta[k] = slut ? '\0' : rec.Valuta[k];
    }
    m.ValKurs = rec.ValKurs;
    m.Kurs = rec.Kurs;
    m.NomBelob = rec.NomBelob;
    m.NomVaerdi = rec.NomBelob;
    // The remaining nominal starts as the whole amount, the same figure as NomBelob and NomVaerdi.
    m.RestNom = rec.NomBelob;
    m.Indeks = rec.Indeks;
    m.TransOmk = rec.TransOmk;
    m.HandelsRt = rec.HandelsRt;
    copyDate(m.ValoerDato, rec.ValoerDato);
    m.DatoNr = DagNummer(m.Dato);
    // The value date is most often the trade date.
    m.ValoerNr = std::memcmp(m.ValoerDato, m.Dato, 9) == 0 ? m.DatoNr : DagNummer(m.ValoerDato);
    // The price per 100 nominal with index, exchange rate and costs worked in. A nominal of 1000
    // at price 98 with index and rate 100 is worth 980; costs of 10 make it 990, and the result is
    // 99. A zero nominal gives 0, as it would otherwise be a divisor.
    m.KursOmk = rec.NomBelob == 0
                    ? 0
                    : (rec.NomBelob * rec.Kurs / 100 * rec.Indeks / 100 * rec.ValKurs / 100 + rec.TransOmk) /
                          rec.NomBelob * 100;
    // The last index sets off the annual rows, so it has to arrive after the bond's other
    // movements. The flags reset here are common to all bonds, so statements should follow before
    // the next bond's last movement.
    if (i == b->NBev - 1) {
        buildBondAnnualRows(*o, *b);
        o->AarForskydning[0] = o->AarForskydning[1] = 0;
        o->OplAccepteret[0] = o->OplAccepteret[1] = 0;
    }
}

void buildBondAnnualRows(TObligationAll& state, TObligationRec& row) {
    // Zero means that no bond has been seen yet; left in place it would win the comparison below
    // and stay the lowest year.
    if (state.ForsteAarAlle == 0)
        state.ForsteAarAlle = 2016;
    bool has[2] = {false, false};
    int first[2] = {2016, 2016};
    foersteIndkomstAar(row.Bev, row.Bev.size(), has, first);
    for (int p = 0; p < 2; ++p) {
        // The lowest year runs across all bonds, while ForsteIndkAar is that of the bond built
        // last: first years 2013 and then 2015 for a person leave 2013 and 2015. A person without
        // movements adds 2016, which cannot lower it.
        state.ForsteAarAlle = std::min(state.ForsteAarAlle, first[p]);
        state.ForsteIndkAar[p] = first[p];
    }
    row.Aarl.clear();
    const int room = 2 * row.IndkAar - first[0] - first[1] + 2;
    if (room > 0)
        row.Aarl.reserve(static_cast<size_t>(room));
    // Every row is the same but for its person, year and date: the period's end
    // moved to the year (as FlytTilAar moves it), read once.
    const DateParts slut = LaesDato(generalState()->SlutDato.c_str());
    // One row serves as the pattern: person, date and year are changed in it, and push_back stores
    // a copy.
    TAarligOplObl a;
    a.Kurs = 100;
    a.ValKursUdb = 100;
    a.Indeks = 100;
    // Without movements the currency is left empty, which does no harm because no person then gets
    // a row.
    kopierTekst(a.Valuta, row.Bev.empty() ? "" : row.Bev[0].Valuta);
    for (int p = 0; p < 2; ++p) {
        if (!has[p])
            continue;
        a.Person = p;
        for (int y = first[p]; y <= row.IndkAar; ++y) {
            // Moves the period end by the distance from 2016: with an end in March 2017, income
            // year 2015 gets a date in March 2016.
            LavDato(slut.d, slut.m, y + slut.y - 2016).copyTo(a.Dato);
            a.Aar = y;
            row.Aarl.push_back(a);
        }
    }
    // The rows were added person by person, so they are put in date order here. No rule is set for
    // two rows of equal date, unlike on the share side.
    midtQuicksortEfterNoegle(row.Aarl, [](const TAarligOplObl& x) { return DagNummer(x.Dato); });
}

void handOverBondStatement(int row, const TDekAarligOplOblRec& rec) {
    TObligationAll* o = bondState();
    TObligationRec* b = bondRow(row);
    if (b == nullptr)
        return;
    const int p = rec.Person;
    if (p != 0 && p != 1)
        return;
    // The same latch as for shares, with the bond part's own flags and first years; it too is
    // applied before the row is looked up.
    if (!acceptStatement(o->OplAccepteret, o->AarForskydning, o->ForsteIndkAar, p, rec.Aar))
        return;
    // A statement without a row of that person and year is dropped (see shares).
    const int i = FindAarligRaekke(*b, p, rec.Aar);
    if (i < 0)
        return;
    TAarligOplObl& t = b->Aarl[static_cast<size_t>(i)];
    // Apart from a missing year, nothing is taken from the record's date; the row keeps the date
    // it was built with.
    if (t.Aar == 0)
        t.Aar = AarAfDato(rec.Dato);
    t.Kurs = rec.Kurs;
    t.Rente = rec.Rente;
    t.Person = rec.Person;
    kopierTekst(t.Valuta, rec.Valuta);
    t.ValKursUdb = rec.ValKursUdb == 0 ? 100 : rec.ValKursUdb;
    t.UdbytteKI = rec.UdbytteKI;
    t.IndbTilSkat = rec.IndbTilSkat;
    t.UdbytteAI = rec.UdbytteAI;
    t.UdbytteEjSkat = rec.UdbytteEjSkat;
    t.UdbytteSkat = rec.UdbytteSkat;
    // A zero index, like a zero exchange rate, is taken as not given and becomes 100.
    t.Indeks = rec.Indeks == 0 ? 100 : rec.Indeks;
}

void handOverBondModifiedPrice(int i, int row, const TDekLagerprincipKursRec& rec) {
    TObligationRec* b = bondRow(row);
    if (b == nullptr)
        return;
    b->Beregningsprincip.SetKurs(i, rec);
}

// ---------------------------------------------------------------- read-back
int countShareStatements(int row) {
    // Before the last movement has arrived this counts the placeholder rows, so the answer is
    // useful once the movements are complete.
    const TAktieRec* r = shareRowForReadBack(row);
    return r ? static_cast<int>(r->Aarl.size()) : 0;
}

void readShareStatement(TDekAarligOplAktieRec& out, int row, int i) {
    const TAktieRec* r = shareRowForReadBack(row);
    if (r == nullptr || !inRange(i, r->Aarl.size()))
        return;
    // The whole record is overwritten, while a bad row or index returns earlier and leaves the
    // caller's data alone.
    out = toRecord(r->Aarl[static_cast<size_t>(i)]);
}

int countBondStatements(int row) {
    const TObligationRec* b = bondRowForReadBack(row);
    return b ? static_cast<int>(b->Aarl.size()) : 0;
}

void readBondStatement(TDekAarligOplOblRec& out, int row, int i) {
    const TObligationRec* b = bondRowForReadBack(row);
    if (b == nullptr || !inRange(i, b->Aarl.size()))
        return;
    out = toRecord(b->Aarl[static_cast<size_t>(i)]);
}

int countLimits(int person) {
    const TAktieAll* a = shareState();
    if (a == nullptr || (person != 0 && person != 1))
        return 0;
    return static_cast<int>(a->Graenser[static_cast<size_t>(person)].size());
}

void readLimit(TDekGraenseRec& out, int person, int r) {
    const TAktieAll* a = shareState();
    if (a == nullptr || (person != 0 && person != 1))
        return;
    const auto& rows = a->Graenser[static_cast<size_t>(person)];
    if (!inRange(r, rows.size()))
        return;
    const TGraenseRec& g = rows[static_cast<size_t>(r)];
    // Clearing first makes the bytes that the text copy may leave untouched zero, and not whatever
    // the caller had there.
    std::memset(&out, 0, sizeof out);
    kopierTekst(out.AktFond, g.AktFond);
    // Tells the caller how many values can be fetched with readLimitValue for this limit.
    out.NGrDato = static_cast<int32_t>(g.Vaerdier.size());
    out.AvanceIndgangsvrdiFaktisk = g.AvanceIndgangsvrdiFaktisk;
}

void readLimitValue(TDekGranseVardiRec& out, int person, int r, int v) {
    const TAktieAll* a = shareState();
    if (a == nullptr || (person != 0 && person != 1))
        return;
    const auto& rows = a->Graenser[static_cast<size_t>(person)];
    // Checks the limit before its value list, and does so before out is cleared, so a bad index
    // leaves the record unchanged.
    if (!inRange(r, rows.size()) || !inRange(v, rows[static_cast<size_t>(r)].Vaerdier.size()))
        return;
    const TGranseVaerdi& t = rows[static_cast<size_t>(r)].Vaerdier[static_cast<size_t>(v)];
    std::memset(&out, 0, sizeof out);
    std::memcpy(out.GraenseDato, t.GraenseDato, 9);
    out.GraenseKurs = t.GraenseKurs;
    out.GraenseNom = t.GraenseNom;
    out.GraenseStkStr = t.GraenseStkStr;
}

// ---------------------------------------------------------------- conversions
TAarligOplAktie fromRecord(const TDekAarligOplAktieRec& rec) {
    // A plain field by field copy without defaults: an exchange rate of 0 stays 0 here, whereas
    // merging a statement turns it into 100.
    TAarligOplAktie t;
    copyDate(t.Dato, rec.Dato);
    t.Kurs = rec.Kurs;
    kopierTekst(t.Valuta, rec.Valuta);
    t.ValKursUdb = rec.ValKursUdb;
    t.UdbytteKI = rec.UdbytteKI;
    t.UdbytteAI = rec.UdbytteAI;
    t.UdbytteEjSkat = rec.UdbytteEjSkat;
    t.UdbytteSkat = rec.UdbytteSkat;
    t.Ejer = rec.Ejer;
    t.UdbytteKI25 = rec.UdbytteKI25;
    t.UdbytteAI25 = rec.UdbytteAI25;
    t.Udbytteskat25 = rec.Udbytteskat25;
    t.UdbytteEjSkat25 = rec.UdbytteEjSkat25;
    t.Aar = rec.Aar;
    t.EjerskabOver5Pct = rec.EjerskabOver5Pct;
    return t;
}

TDekAarligOplAktieRec toRecord(const TAarligOplAktie& t) {
    TDekAarligOplAktieRec rec;
    // The record goes back to the caller as raw bytes, so it is cleared before the fields are set.
    std::memset(&rec, 0, sizeof rec);
    std::memcpy(rec.Dato, t.Dato, 9);
    rec.Kurs = t.Kurs;
    std::memcpy(rec.Valuta, t.Valuta, 4);
    rec.ValKursUdb = t.ValKursUdb;
    rec.UdbytteKI = t.UdbytteKI;
    rec.UdbytteAI = t.UdbytteAI;
    rec.UdbytteEjSkat = t.UdbytteEjSkat;
    rec.UdbytteSkat = t.UdbytteSkat;
    rec.Ejer = t.Ejer;
    rec.UdbytteKI25 = t.UdbytteKI25;
    rec.UdbytteAI25 = t.UdbytteAI25;
    rec.Udbytteskat25 = t.Udbytteskat25;
    rec.UdbytteEjSkat25 = t.UdbytteEjSkat25;
    rec.Aar = t.Aar;
    rec.EjerskabOver5Pct = t.EjerskabOver5Pct;
    return rec;
}

TDekAarligOplOblRec toRecord(const TAarligOplObl& t) {
    TDekAarligOplOblRec rec;
    // Cleared first as in the share version; date and currency are then copied at full width,
    // terminator included.
    std::memset(&rec, 0, sizeof rec);
    rec.Aar = t.Aar;
    std::memcpy(rec.Dato, t.Dato, 9);
    rec.Kurs = t.Kurs;
    rec.Rente = t.Rente;
    rec.Person = t.Person;
    std::memcpy(rec.Valuta, t.Valuta, 4);
    rec.ValKursUdb = t.ValKursUdb;
    rec.UdbytteKI = t.UdbytteKI;
    rec.IndbTilSkat = t.IndbTilSkat;
    rec.UdbytteAI = t.UdbytteAI;
    rec.UdbytteEjSkat = t.UdbytteEjSkat;
    rec.UdbytteSkat = t.UdbytteSkat;
    rec.Indeks = t.Indeks;
    return rec;
}

// The record is packed: its fields are every byte of it.
static_assert(sizeof(TDekSalgLinie) == 2 * sizeof(int32_t) + 7 * sizeof(double) + 2 * sizeof(TDato));

// The two dates lie side by side in both, and so do the five amounts from
// SalgsSum to Avance: each run is copied whole.
static_assert(offsetof(TSalgLinie, KursDato) == offsetof(TSalgLinie, BevDato) + 9);
// Both layouts must keep the dates nine bytes apart, because copyToRecord moves them as one block
// of 18 bytes.
static_assert(offsetof(TDekSalgLinie, KursDato) == offsetof(TDekSalgLinie, BevDato) + 9);
static_assert(offsetof(TSalgLinie, Avance) == offsetof(TSalgLinie, SalgsSum) + 4 * sizeof(double));
// The first and last amounts alone would not reveal two middle ones changing places, which would
// put figures in the wrong fields without any error. A new order of the fields therefore stops the
// build here.
static_assert(offsetof(TSalgLinie, AnskfSum) == offsetof(TSalgLinie, SalgsSum) + sizeof(double) &&
              offsetof(TSalgLinie, SkattefriUdbytte) == offsetof(TSalgLinie, SalgsSum) + 2 * sizeof(double) &&
              offsetof(TSalgLinie, Nedslag) == offsetof(TSalgLinie, SalgsSum) + 3 * sizeof(double));
static_assert(offsetof(TDekSalgLinie, AnskfSum) == offsetof(TDekSalgLinie, SalgsSum) + sizeof(double) &&
              offsetof(TDekSalgLinie, SkattefriUdbytte) ==
                  offsetof(TDekSalgLinie, SalgsSum) + 2 * sizeof(double) &&
              offsetof(TDekSalgLinie, Nedslag) == offsetof(TDekSalgLinie, SalgsSum) + 3 * sizeof(double) &&
              offsetof(TDekSalgLinie, Avance) == offsetof(TDekSalgLinie, SalgsSum) + 4 * sizeof(double));

// The record is not cleared first: the fields set here cover all of its bytes, as the size
// assertion above shows. A field added to the record must be added here too.
void copyToRecord(TDekSalgLinie& rec, const TSalgLinie& l) {
    rec.Beskatning = l.Beskatning;
    rec.NomSalg = l.NomSalg;
    // Byte pointers allow the runs to be copied by offset without binding a double to an address
    // in the packed record that may be unaligned.
    auto* to = reinterpret_cast<char*>(&rec);
    const auto* from = reinterpret_cast<const char*>(&l);
    std::memcpy(to + offsetof(TDekSalgLinie, BevDato), from + offsetof(TSalgLinie, BevDato), 18);
    rec.Kurs = l.Kurs;
    rec.FaktiskKurs = l.FaktiskKurs;
    std::memcpy(to + offsetof(TDekSalgLinie, SalgsSum), from + offsetof(TSalgLinie, SalgsSum),
                5 * sizeof(double));
}

void fillRecordSizes(TDekCheckSizeof& out) {
    std::memset(&out, 0, sizeof out);
    // The position in this list is what identifies a size to the reader of the record, so the
    // order must match what the caller expects. Too many entries fail to compile, but too few
    // would leave zeros at the end.
    const int32_t sizes[KALKYLE_SIZE_COUNT] = {
        sizeof(TDekCheckSizeof),
        sizeof(SmallIntShort),
        sizeof(DoubleDouble),
        sizeof(IntegerInt),
        sizeof(TDato),
        sizeof(TPersonDouble),
        sizeof(TIsin),
        sizeof(TValutaAr),
        sizeof(TNavn),
        sizeof(TTekst),
        sizeof(TSeNrRegNr),
        sizeof(TKontoNrDepotNr),
        sizeof(TDekGenerelSkat),
        sizeof(TDekRegnskabNoteVPOutput),
        sizeof(TDekInvRec),
        sizeof(TDekAktRec),
        sizeof(TDekOblRec),
        sizeof(TDekCountSalgsLinier),
        sizeof(TDekSalgsLinieSummer),
        sizeof(TDekOvsKursOvsNomNoteOutput),
        sizeof(TDekSimAvanceLinie),
        sizeof(TDekSimAvanceOutput),
        sizeof(TDekStatusAktieOutput),
        sizeof(TDekTotalOvsOutput),
        sizeof(TDekGraenseRec),
        sizeof(TDekGranseVardiRec),
        sizeof(TDekAarligOplAktieRec),
        sizeof(TDekBevagelseAktieRec),
        sizeof(TDekExtraOplysningRec),
        sizeof(TDekSimulation),
        sizeof(TDekSkatLinie),
        sizeof(TDekSkat),
        sizeof(TDekAktieRec),
        sizeof(TDekAktieAvanceUdskrift),
        sizeof(TDekAktieStatusSkiftRec),
        sizeof(TDekStatusOblOutput),
        sizeof(TDekModtagSalgsLinier),
        sizeof(TDekSalgLinie),
        sizeof(TDekAarligOplOblRec),
        sizeof(TDekBevagelseOblRec),
        sizeof(TDekObligationRec),
        sizeof(TDekObligationAvanceUdskrift),
    };
    // Copies by KALKYLE_SIZE_COUNT, the same bound that sizes the list above, so the two cannot
    // drift apart.
    for (int i = 0; i < KALKYLE_SIZE_COUNT; ++i)
        out.Size[i] = sizes[i];
}

} // namespace kalkyle
