#include "sales_lines.h"

#include "bond_gains.h"
#include "handover.h"

#include <cstring>

namespace kalkyle {

namespace {

struct SalesSide {
    std::array<TPersonSalg, 2>* salg = nullptr;
    int32_t* fraAar = nullptr;
    int32_t* tilAar = nullptr;
};

SalesSide side(int salgType) {
    SalesSide s;
    if (salgType == 0) {
        if (TAktieAll* a = shareState())
            s = SalesSide{&a->Salg, &a->FraAar, &a->TilAar};
    } else if (TObligationAll* o = bondState()) {
        s = SalesSide{&o->Salg, &o->FraAar, &o->TilAar};
    }
    return s;
}

bool sameIsin(const char* a, const char* isin) {
    char key[13];
    kopierTekst(key, isin);
    return std::strncmp(a, key, 13) == 0;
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
    int count = 0;
    for (const TSalgRec& rec : (*s.salg)[static_cast<size_t>(p)].Rec)
        if (sameIsin(rec.Isin, query.ISINKode))
            for (const TSalgDato& d : rec.Datoer)
                count += static_cast<int>(d.Linier.size());
    if (query.SalgType != 0)
        AnvendBagatelgraense(*bondState(), p);
    return count;
}

void ModtagSalgsLinie(TDekSalgLinie& out, const TDekModtagSalgsLinier& query) {
    const int p = query.Person;
    SalesSide s = side(query.SalgType);
    if (s.salg == nullptr || (p != 0 && p != 1) || query.LinieNr < 0)
        return;
    int n = 0;
    for (const TSalgRec& rec : (*s.salg)[static_cast<size_t>(p)].Rec) {
        if (!sameIsin(rec.Isin, query.ISINKode))
            continue;
        for (const TSalgDato& d : rec.Datoer) {
            for (const TSalgLinie& l : d.Linier) {
                if (n == query.LinieNr) {
                    out = toRecord(l);
                    return;
                }
                ++n;
            }
        }
    }
}

void ModtagSalgsLinieSummer(TDekSalgsLinieSummer& out, int person) {
    if (currentSession() == nullptr || (person != 0 && person != 1))
        return;
    std::memset(&out, 0, sizeof out);
    if (const TAktieAll* a = shareState()) {
        const bool company = a->Beskatning == 2;
        for (const TSalgRec& rec : a->Salg[static_cast<size_t>(person)].Rec) {
            for (const TSalgDato& d : rec.Datoer) {
                for (size_t i = 0; i < d.Linier.size(); ++i) {
                    const TSalgLinie& l = d.Linier[i];
                    if (l.Beskatning == 10)
                        out.SumAvanceSkatfriIndk += l.Avance;
                    if (i != 0 || l.Beskatning != 20)
                        continue;
                    const int kind = d.Art();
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
    if (const TObligationAll* o = bondState()) {
        const bool company = o->Beskatning == 2;
        for (const TSalgRec& rec : o->Salg[static_cast<size_t>(person)].Rec) {
            for (const TSalgDato& d : rec.Datoer) {
                for (const TSalgLinie& l : d.Linier) {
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
