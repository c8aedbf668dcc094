#include "sales_lines.h"

#include "bond_gains.h"
#include "handover.h"

#include <cstring>
#include <string>
#include <unordered_map>

namespace kalkyle {

namespace {

struct SalesSide {
    std::array<TPersonSalg, 2>* salg = nullptr;
    int32_t* fraAar = nullptr;
    int32_t* tilAar = nullptr;
};

SalesSide side(int salgType) {
    SalesSide s;
    Session* session = sessionForReadBack();
    if (session == nullptr)
        return s;
    if (salgType == 0) {
        if (TAktieAll* a = session->Aktier.get())
            s = SalesSide{&a->Salg, &a->FraAar, &a->TilAar};
    } else if (TObligationAll* o = session->Obligationer.get()) {
        s = SalesSide{&o->Salg, &o->FraAar, &o->TilAar};
    }
    return s;
}

// The read-back walks the lines of one security in order, and the caller reads
// them one after another. The cursor remembers the security's entries and the
// position of the last line read, so reading every line costs no more than
// walking them once. It holds positions only (the lines are copied fresh), and it
// is valid while no other access to the state has happened since it was made.
struct Cursor {
    uint64_t epoch = 0;
    int salgType = -1;
    int person = -1;
    char isin[13]{};
    char raw[12]{};           // the caller's first 12 bytes the code was cut from
    std::vector<size_t> recs; // the person's records with the ISIN, in table order
    int lineNr = -1;          // line at the position below; -1 before the first
    // The person's records of the side, where recs points.
    const std::vector<TSalgRec>* records = nullptr;
    size_t r = 0, d = 0, l = 0;
    // The lines after the cursor's in its date, for the caller that reads line
    // after line; next == dateEnd when none is known.
    const TSalgLinie* next = nullptr;
    const TSalgLinie* dateEnd = nullptr;
};

Cursor g_cursor;

// The records of each ISIN of one side and person, in table order, made in one
// pass and valid under the same rule as the cursor, so that counting and reading
// every security's lines does not scan the whole table once per security.
struct IsinIndeks {
    uint64_t epoch = 0;
    const std::vector<TSalgRec>* records = nullptr;
    std::unordered_map<std::string, std::vector<size_t>> recs;
    uint64_t scanEpoch = 0; // the state of the last single look-up; a second one builds the index
    std::vector<size_t> scan;
};

// The code up to its first NUL, at most 13 bytes, as the read-back compares it.
std::string isinNoegle(const char* isin) {
    return std::string(isin, strnlen(isin, 13));
}

const std::vector<size_t>& recordsOf(const std::vector<TSalgRec>& records, int salgType, int person,
                                     const char* key) {
    static IsinIndeks indeks[2][2];
    IsinIndeks& x = indeks[salgType == 0 ? 0 : 1][person & 1];
    if (x.epoch != stateEpoch() || x.records != &records) {
        if (x.scanEpoch != stateEpoch() || x.records != &records) {
            // A single look-up in this state: one scan is cheaper than the index.
            x.epoch = 0;
            x.scanEpoch = stateEpoch();
            x.records = &records;
            x.scan.clear();
            for (size_t i = 0; i < records.size(); ++i)
                if (SammeIsin(records[i].Isin, key))
                    x.scan.push_back(i);
            return x.scan;
        }
        x.epoch = stateEpoch();
        x.recs.clear();
        for (size_t i = 0; i < records.size(); ++i)
            x.recs[isinNoegle(records[i].Isin)].push_back(i);
    }
    static const std::vector<size_t> none;
    const auto it = x.recs.find(isinNoegle(key));
    return it == x.recs.end() ? none : it->second;
}

// The cursor's code (a key: at most 12 bytes and a NUL) against the caller's
// code as it would be cut into a key, without copying it.
bool sameKey(const char* key, const char* isin) {
    for (int i = 0; i < 12; ++i) {
        if (key[i] != isin[i])
            return false;
        if (key[i] == '\0')
            return true;
    }
    return key[12] == '\0';
}

// The caller passes the same code field line after line: the same 12 bytes
// give the same key without cutting it again.
bool sameSide(const Cursor& c, int salgType, int person, const char* isin) {
    return c.epoch == stateEpoch() && (c.salgType == 0) == (salgType == 0) && c.person == person &&
           (std::memcmp(c.raw, isin, sizeof c.raw) == 0 || sameKey(c.isin, isin));
}

Cursor& cursorFor(const SalesSide& s, int salgType, int person, const char* isin) {
    if (!sameSide(g_cursor, salgType, person, isin)) {
        char key[13];
        kopierTekst(key, isin);
        g_cursor = Cursor{};
        g_cursor.epoch = stateEpoch();
        g_cursor.salgType = salgType;
        g_cursor.person = person;
        std::memcpy(g_cursor.isin, key, 13);
        std::memcpy(g_cursor.raw, isin, sizeof g_cursor.raw);
        g_cursor.records = &(*s.salg)[static_cast<size_t>(person)].Rec;
        g_cursor.recs = recordsOf(*g_cursor.records, salgType, person, key);
    }
    return g_cursor;
}

// Moves the cursor to the next existing line at or after (r, d, l).
bool settle(Cursor& c, const std::vector<TSalgRec>& records) {
    while (c.r < c.recs.size()) {
        const auto& dates = records[c.recs[c.r]].Datoer;
        while (c.d < dates.size()) {
            if (c.l < dates[c.d].Antal)
                return true;
            ++c.d;
            c.l = 0;
        }
        ++c.r;
        c.d = 0;
        c.l = 0;
    }
    return false;
}

// Points the cursor's next lines at those after line l of its date d of rec.
void keepDateRest(Cursor& c, const TSalgRec& rec) {
    const TSalgDato& date = rec.Datoer[c.d];
    c.next = rec.Linier.data() + date.Start + c.l + 1;
    c.dateEnd = rec.Linier.data() + date.Start + date.Antal;
}

// The line after the cursor's when it lies in the cursor's date or opens the
// record's next date, the cursor moved onto it; null otherwise (or when the
// cursor stands on no line). The cursor stands on line lineNr while its record
// is one of its records (a failed step leaves it past them).
const TSalgLinie* stepForward(Cursor& c, const std::vector<TSalgRec>& records) {
    c.next = c.dateEnd = nullptr;
    if (c.lineNr < 0 || c.r >= c.recs.size())
        return nullptr;
    const TSalgRec& rec = records[c.recs[c.r]];
    const size_t dates = rec.Datoer.size();
    if (c.d < dates && c.l + 1 < rec.Datoer[c.d].Antal) {
        ++c.l;
    } else if (c.d + 1 < dates && rec.Datoer[c.d + 1].Antal > 0) {
        ++c.d;
        c.l = 0;
    } else {
        return nullptr;
    }
    ++c.lineNr;
    keepDateRest(c, rec);
    return &rec.Linier[rec.Datoer[c.d].Start + c.l];
}

const TSalgLinie* seek(Cursor& c, const std::vector<TSalgRec>& records, int target) {
    // The caller reads line after line: the next line lies in the cursor's date
    // or opens the record's next one.
    if (target == c.lineNr + 1)
        if (const TSalgLinie* l = stepForward(c, records))
            return l;
    c.next = c.dateEnd = nullptr;
    if (c.lineNr < 0 || target < c.lineNr) {
        c.r = c.d = c.l = 0;
        c.lineNr = 0;
        if (!settle(c, records)) {
            c.lineNr = -1;
            return nullptr;
        }
    }
    while (c.lineNr < target) {
        ++c.l;
        if (!settle(c, records))
            return nullptr;
        ++c.lineNr;
    }
    if (!settle(c, records))
        return nullptr;
    const TSalgRec& rec = records[c.recs[c.r]];
    keepDateRest(c, rec);
    return &rec.LinierAf(rec.Datoer[c.d])[c.l];
}

} // namespace

int TaelSalgsLinier(const TDekCountSalgsLinier& query) {
    const int p = query.Person;
    SalesSide s = side(query.SalgType);
    if (s.salg == nullptr || (p != 0 && p != 1))
        return 0;
    if (*s.fraAar == 0)
        *s.fraAar = 1900;
    if (*s.tilAar == 0)
        *s.tilAar = 2016;
    if (query.SalgType != 0)
        AnvendBagatelgraense(*sessionForReadBack()->Obligationer, p);
    const Cursor& c = cursorFor(s, query.SalgType, p, query.ISINKode);
    const auto& records = (*s.salg)[static_cast<size_t>(p)].Rec;
    int count = 0;
    for (size_t i : c.recs)
        for (const TSalgDato& d : records[i].Datoer)
            count += static_cast<int>(d.Antal);
    return count;
}

namespace {

// Any line but the next one of the cursor's side: the side looked up and the line sought.
[[gnu::noinline]] void ModtagSoegtSalgsLinie(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) {
    const int p = query.Person;
    SalesSide s = side(query.SalgType);
    if (s.salg == nullptr || (p != 0 && p != 1) || query.LinieNr < 0)
        return;
    Cursor& c = cursorFor(s, query.SalgType, p, query.ISINKode);
    if (const TSalgLinie* l = seek(c, (*s.salg)[static_cast<size_t>(p)].Rec, query.LinieNr))
        copyToRecord(out, *l);
}

} // namespace

void ModtagSalgsLinie(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) {
    // The next line, for the caller that reads line after line: while the cursor is valid its side and
    // records are the ones it was made for, so they are not looked up again.
    if (g_cursor.records != nullptr && query.LinieNr == g_cursor.lineNr + 1 &&
        sameSide(g_cursor, query.SalgType, query.Person, query.ISINKode)) {
        // The next line of the cursor's date: no step through the records.
        if (g_cursor.next != g_cursor.dateEnd) {
            ++g_cursor.l;
            ++g_cursor.lineNr;
            copyToRecord(out, *g_cursor.next++);
            return;
        }
        if (const TSalgLinie* l = stepForward(g_cursor, *g_cursor.records)) {
            copyToRecord(out, *l);
            return;
        }
    }
    ModtagSoegtSalgsLinie(out, query);
}

void ModtagSalgsLinieSummer(TDekSalgsLinieSummer& out, int person) {
    const Session* session = sessionForReadBack();
    if (session == nullptr || (person != 0 && person != 1))
        return;
    std::memset(&out, 0, sizeof out);
    if (const TAktieAll* a = session->Aktier.get()) {
        const bool company = a->Beskatning == 2;
        for (const TSalgRec& rec : a->Salg[static_cast<size_t>(person)].Rec) {
            for (const TSalgDato& d : rec.Datoer) {
                const auto linier = rec.LinierAf(d);
                for (size_t i = 0; i < linier.size(); ++i) {
                    const TSalgLinie& l = linier[i];
                    if (l.Beskatning == 10)
                        out.SumAvanceSkatfriIndk += l.Avance;
                    if (i != 0 || l.Beskatning != 20)
                        continue;
                    const int kind = ArtAf(linier);
                    if (company && kind != 10) {
                        if (rec.State == 1)
                            out.SumAvanceSelskabLager += l.Avance;
                        else if (rec.State == 0)
                            out.SumAvanceSelskabRealisation += l.Avance;
                    } else if (!company && kind == 4) {
                        out.SumAvancePersIndk += l.Avance;
                    }
                }
            }
        }
    }
    if (const TObligationAll* o = session->Obligationer.get()) {
        const bool company = o->Beskatning == 2;
        for (const TSalgRec& rec : o->Salg[static_cast<size_t>(person)].Rec) {
            for (const TSalgDato& d : rec.Datoer) {
                for (const TSalgLinie& l : rec.LinierAf(d)) {
                    if (l.Beskatning == kSkattefrit || l.Beskatning == kUnderBagatelgraense) {
                        out.SumAvanceSkatfriIndk += l.Avance;
                    } else if (company) {
                        // A company's sale is counted once, by its parcel lines: its
                        // sum line repeats their total.
                        if (l.Beskatning == kSumLinie)
                            continue;
                        if (rec.State == 1)
                            out.SumAvanceSelskabLager += l.Avance;
                        else if (rec.State == 0)
                            out.SumAvanceSelskabRealisation += l.Avance;
                    } else if (l.Beskatning == kPersonligIndkomst) {
                        out.SumAvancePersIndk += l.Avance;
                    }
                }
            }
        }
    }
}

} // namespace kalkyle
