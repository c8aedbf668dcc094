/*
 * Holds the working copy behind a yearly statement of shares and bonds, and moves values between
 * that copy and the customer's papers. The Indlaes methods calculate and then copy papers and year
 * rows into aktier_ or obligationer_. The Plan methods turn the copy into a list of lines with
 * locked cells, dashes and hidden columns for the selected person. Edits and clicks on the
 * automatic price or rate change the copy through EfterRedigering and AutoKlik, and the Skriv
 * methods put it back. Writing back pairs papers and year rows by position, so the model lists
 * must keep their order from load to write.
 */
#include "kursvang/ui/views/aarlig_opl_kerne.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/obligation.h"

#include <algorithm>
#include <cstdio>

namespace kursvang {

namespace {

// Kopier methods read the unfolded state from this slot and Skriv methods write it there, so both
// sides must use the same number.
constexpr int kUdfoldetSlot = 1;

// Picks the flag that belongs to the given person; a value other than pPerson1 is treated as
// person 2.
bool ErPersonens(bool erPerson1, bool erPerson2, TPersonNavn person) {
    return person == pPerson1 ? erPerson1 : erPerson2;
}

bool SpoergJaNej(const std::string& text) {
    return ShowMessage(text, MsgDlgType::Confirmation, mbYes | mbNo) == mrYes;
}

// The month of a year row's year-end price and whether an automatic value is
// possible for it within an interval of months.
bool AutoMulig(int forste, int sidste, int maanedId) {
    // Zero at either end means there is no interval. The last month is not an upper limit here:
    // with the interval 10 to 20, month 9 gives false, while month 25 gives true and the plan then
    // shows a dash for an automatic value.
    return forste != 0 && sidste != 0 && maanedId >= forste;
}

// Makes a line without a year row; the caller attaches the paper when the line belongs to one.
AarligOplLinje Linje(const char* def, int niveau) {
    AarligOplLinje l;
    l.LinjeDef = def;
    l.Niveau = niveau;
    return l;
}

// First and last month with a known price and rate. The zeros must stay as defaults, because the
// plans leave them untouched when automatic values are not offered, and AutoMulig then answers
// false.
struct Intervaller {
    int kursForste = 0, kursSidste = 0, valutaForste = 0, valutaSidste = 0;
};

} // namespace

// ---------------------------------------------------------------- shares

const KursOpslag& AarligOplKerne::opslag(const TKunde& kunde) const {
    // A lookup set on this object takes precedence over the customer's own prices, so all price
    // and rate queries here go through this method.
    return opslag_ != nullptr ? *opslag_ : kunde.Kurser();
}

// The calculation must come before the copy, since the copy is a snapshot and does not follow
// later changes in the model.
void AarligOplKerne::IndlaesAktier(TKunde& kunde, TBusinessObjList& aktier) {
    kunde.BeregnAarligOplAktierPerson();
    KopierAktier(kunde, aktier);
}

// Rebuilds aktier_ from nothing, which invalidates the row pointers held by an earlier plan.
// Papers without movements and the year rows of both persons are copied too, because SkrivAktier
// relies on equal positions; choosing what to show is left to PlanAktier.
void AarligOplKerne::KopierAktier(const TKunde& kunde, const TBusinessObjList& aktier) {
    aktier_.clear();
    const TPersonNavn person = kunde.PersonValgtNavn();
    for (std::int32_t i = 0; i < aktier.Count(); ++i) {
        const auto& a = *static_cast<const TAktie*>(aktier.GetItem(i));
        auto row = std::make_unique<TTabDatAktieAarOpl>();
        row->Fondskode = a.Fondskode;
        row->Navn = a.GetNavn();
        row->HarBevP1 = a.CountBevaegelserPerson(pPerson1) > 0;
        row->HarBevP2 = a.CountBevaegelserPerson(pPerson2) > 0;
        row->ErDKK = a.IsDKK();
        row->ValutaKode = a.GetValutaKode();
        // Stays false for a DKK share, for which no lookup is made. The plan therefore locks cell
        // 5 for DKK shares as well as for unknown currencies.
        row->ValutaIDatabase = !row->ErDKK && opslag(kunde).ValutaKendt(row->ValutaKode);
        row->Udfoldet = a.GetPersonFlag(person, kUdfoldetSlot);
        row->InvBevis = a.InvBevis;
        row->Noteret = a.Noteret;
        row->Pgf19Aktie = a.Pgf19Aktie;
        for (std::int32_t j = 0; j < a.CountAarligOpl(); ++j) {
            const auto& r = *static_cast<const TAarligOplAktie*>(a.GetAarligOpl(j));
            auto y = std::make_unique<TAktieListOpl>();
            // The back pointer remains valid when aktier_ grows, because the row lives on the heap
            // and only its unique_ptr is moved.
            y->Ejer = row.get();
            y->Aar = r.Aar;
            y->KursDato = r.KursDato;
            y->Kurs = r.Kurs;
            y->UdbytteUdlodningKI = r.UdbytteUdlodningKI;
            y->UdbytteUdlodningAI = r.UdbytteUdlodningAI;
            y->UdbytteUdlodningEjSkat = r.UdbytteUdlodningEjSkat;
            y->UdbytteUdlodningSkat = r.UdbytteUdlodningSkat;
            y->ValutaKurs = r.Valuta().GetValutaKurs();
            y->UsedAutoValutaKurs = r.Valuta().UsedAutoValutaKurs;
            y->ErPerson1 = r.Person == pPerson1;
            y->ErPerson2 = r.Person == pPerson2;
            y->UdbytteKI25 = r.UdbytteKI25;
            y->UdbytteAI25 = r.UdbytteAI25;
            y->UdbytteSkat25 = r.UdbytteSkat25;
            y->UdbytteEjSkat25 = r.UdbytteEjSkat25;
            // Unpacks the stored byte into the view object; SkrivAktier packs it again with
            // Byte().
            y->Indberettet.Hent(r.IndberettetTilSkat);
            y->UsedAutoKurs = r.UsedAutoKurs;
            y->UseMinusAngivelse = r.UseMinusAngivelse;
            row->Aarslinjer.push_back(std::move(y));
        }
        aktier_.push_back(std::move(row));
    }
}

// Builds the lines in display order: the LINE_A heading, then for each share with movements for
// the selected person a paper line, a LINE_B heading if it has year rows, and that person's year
// lines. The lines point into aktier_, so the plan must not outlive the next KopierAktier.
// Planning is not a pure read, since it can set prices and rates in the copy to zero.
AarligOplPlan AarligOplKerne::PlanAktier(const TKunde& kunde, std::uint8_t beskatning) {
    AarligOplPlan plan;
    plan.Linjer.push_back(Linje("LINE_A", 0));
    const TPersonNavn person = kunde.PersonValgtNavn();
    // Automatic values are offered only when the customer's start date is the first of a month;
    // otherwise the intervals stay at zero and no line gets them.
    const bool autoTilbudt = IsFirstOfMonth(kunde.StartDato);
    bool udenlandsk = false;
    for (auto& rowPtr : aktier_) {
        TTabDatAktieAarOpl& row = *rowPtr;
        // A share left out here still keeps its place in aktier_, and it has no influence on
        // whether the currency columns are shown.
        if (!(person == pPerson1 ? row.HarBevP1 : row.HarBevP2))
            continue;
        udenlandsk = udenlandsk || !row.ErDKK;
        AarligOplLinje papir = Linje("LINE_D", 0);
        papir.Aktie = &row;
        plan.Linjer.push_back(papir);
        if (!row.Aarslinjer.empty()) {
            AarligOplLinje b = Linje("LINE_B", 1);
            b.Aktie = &row;
            plan.Linjer.push_back(b);
        }
        Intervaller iv;
        if (autoTilbudt) {
            opslag(kunde).AktieInterval(row.Fondskode, iv.kursForste, iv.kursSidste);
            opslag(kunde).ValutaInterval(row.ValutaKode, iv.valutaForste, iv.valutaSidste);
        }
        for (auto& yPtr : row.Aarslinjer) {
            TAktieListOpl& y = *yPtr;
            if (!ErPersonens(y.ErPerson1, y.ErPerson2, person))
                continue;
            AarligOplLinje l;
            l.Niveau = 1;
            l.AktieAar = &y;
            // The month number is on the same scale as the interval ends, so the two can be
            // compared directly.
            l.MaanedId = GetPeriodNumber(y.Aar, kunde.SlutDato);
            l.AutoKursMulig = AutoMulig(iv.kursForste, iv.kursSidste, l.MaanedId);
            l.AutoValutaMulig = AutoMulig(iv.valutaForste, iv.valutaSidste, l.MaanedId);
            // An available automatic price decides first, then the year, then the rate. For 2001
            // with a price interval that has begun, the line is LINE_E2 or LINE_E22; without one
            // it is LINE_F2 whether or not a rate is possible.
            if (l.AutoKursMulig)
                l.LinjeDef = l.AutoValutaMulig ? "LINE_E2" : "LINE_E22";
            else if (y.Aar == 2000 || y.Aar == 2001)
                l.LinjeDef = "LINE_F2";
            else
                l.LinjeDef = l.AutoValutaMulig ? "LINE_E3" : "LINE_E32";
            // An automatic price locks its cell only while it is possible for this month; if it is
            // not, the cell stays open even though the flag is set.
            if (l.AutoKursMulig && y.UsedAutoKurs)
                l.Laaste.insert(4);
            // The locks below are independent and add up. A listed DKK share with neither InvBevis
            // nor Pgf19Aktie, under beskatning 1, gets cells 5, 6, 7, 8 and 10 locked, while 9
            // stays open.
            if (!row.ValutaIDatabase)
                l.Laaste.insert(5);
            if (row.ErDKK)
                l.Laaste.insert(6);
            if (!(row.InvBevis || row.Pgf19Aktie))
                l.Laaste.insert(7);
            if (row.Noteret && !row.InvBevis)
                l.Laaste.insert(8);
            if (row.Pgf19Aktie)
                l.Laaste.insert(9);
            if (!(beskatning == 2 || row.InvBevis))
                l.Laaste.insert(10);
            // The price is set to automatic, but the known prices end before this month. With
            // prices for months 100 to 110 and a row in month 112, the cell gets a dash and the
            // price becomes 0. SkrivAktier later carries that zero into the share.
            if (y.UsedAutoKurs && l.AutoKursMulig && iv.kursSidste < l.MaanedId) {
                l.Streg.insert(4);
                y.Kurs = 0;
            }
            // Same rule for the rate, tested against its own interval, so one of the two cells can
            // have a dash while the other keeps its value.
            if (y.UsedAutoValutaKurs && l.AutoValutaMulig && iv.valutaSidste < l.MaanedId) {
                l.Streg.insert(6);
                y.ValutaKurs = 0;
            }
            plan.Linjer.push_back(std::move(l));
        }
    }
    // Only the LINE_A heading is present, so no share was shown and LINE_C takes the place of the
    // list.
    if (plan.Linjer.size() == 1)
        plan.Linjer.push_back(Linje("LINE_C", 0));
    // The currency columns disappear when all the shares shown are in DKK; one foreign share keeps
    // them for the whole list.
    if (!udenlandsk) {
        plan.SkjulteKolonner.insert(5);
        plan.SkjulteKolonner.insert(6);
    }
    // Column 1 is shown only for customers whose first status year is 2001 or earlier.
    if (kunde.GetFoersteStatusAar() > 2001)
        plan.SkjulteKolonner.insert(1);
    return plan;
}

// Copies the edited values back by position. The smaller of the two counts keeps the indexes
// within both lists, but it does not detect a changed order. Year, person, KursDato and
// UseMinusAngivelse are not written, so changing them in the copy has no effect on the model.
void AarligOplKerne::SkrivAktier(TKunde& kunde, TBusinessObjList& aktier) const {
    const TPersonNavn person = kunde.PersonValgtNavn();
    const std::int32_t n = std::min<std::int32_t>(aktier.Count(), static_cast<std::int32_t>(aktier_.size()));
    for (std::int32_t i = 0; i < n; ++i) {
        auto& a = *static_cast<TAktie*>(aktier.GetItem(i));
        const TTabDatAktieAarOpl& row = *aktier_[static_cast<std::size_t>(i)];
        // The flag is stored for the person selected now, so the selection must be the same as
        // when KopierAktier read it.
        a.SetPersonFlag(person, kUdfoldetSlot, row.Udfoldet);
        const std::int32_t m =
            std::min<std::int32_t>(a.CountAarligOpl(), static_cast<std::int32_t>(row.Aarslinjer.size()));
        for (std::int32_t j = 0; j < m; ++j) {
            auto& r = *static_cast<TAarligOplAktie*>(a.GetAarligOpl(j));
            const TAktieListOpl& y = *row.Aarslinjer[static_cast<std::size_t>(j)];
            r.SetKurs(y.Kurs);
            r.Valuta().SetValutaKurs(y.ValutaKurs);
            r.Valuta().UsedAutoValutaKurs = y.UsedAutoValutaKurs;
            r.UdbytteUdlodningKI = y.UdbytteUdlodningKI;
            r.UdbytteUdlodningAI = y.UdbytteUdlodningAI;
            r.UdbytteUdlodningEjSkat = y.UdbytteUdlodningEjSkat;
            r.UdbytteUdlodningSkat = y.UdbytteUdlodningSkat;
            r.UdbytteKI25 = y.UdbytteKI25;
            r.UdbytteAI25 = y.UdbytteAI25;
            r.UdbytteSkat25 = y.UdbytteSkat25;
            r.UdbytteEjSkat25 = y.UdbytteEjSkat25;
            r.IndberettetTilSkat = y.Indberettet.Byte();
            r.UsedAutoKurs = y.UsedAutoKurs;
        }
    }
}

// Offers to carry an edited price and rate over to the other rows of the same share and year. It
// changes only the copy, so the model sees the result after SkrivAktier. A row without an owner
// has no siblings to compare with and is left alone.
void AarligOplKerne::EfterRedigering(TAktieListOpl& raekke) {
    if (!raekke.Ejer)
        return;
    // Rows that differ are gathered first, so the user gets one question, and none when everything
    // already agrees.
    std::vector<TAktieListOpl*> andre;
    for (auto& y : raekke.Ejer->Aarslinjer) {
        if (y.get() == &raekke || y->Aar != raekke.Aar)
            continue;
        if (y->ValutaKurs != raekke.ValutaKurs || y->UsedAutoKurs != raekke.UsedAutoKurs ||
            y->Kurs != raekke.Kurs)
            andre.push_back(y.get());
    }
    if (andre.empty() ||
        !SpoergJaNej("Skal ultimokurser og valuta på aktien også opdateres for den anden person?"))
        return;
    for (TAktieListOpl* y : andre) {
        y->ValutaKurs = raekke.ValutaKurs;
        y->UsedAutoKurs = raekke.UsedAutoKurs;
        y->Kurs = raekke.Kurs;
    }
}

// Handles a click that turns the automatic price or rate of a row on or off. The references flag
// and vaerdi select the column once, so the rest of the method is the same for both. The answer
// tells the caller what happened, whether the cell is now locked and whether it must show a dash.
AutoKlikSvar AarligOplKerne::AutoKlik(const TKunde& kunde, TAktieListOpl& raekke, bool prisKolonne, bool ny,
                                      bool erStreg) {
    bool& flag = prisKolonne ? raekke.UsedAutoKurs : raekke.UsedAutoValutaKurs;
    double& vaerdi = prisKolonne ? raekke.Kurs : raekke.ValutaKurs;
    // Set before the lookup and taken back further down if the user declines the fetched value.
    flag = ny;
    AutoKlikSvar svar;
    // A cell that shows a dash is only reported back for redrawing: no lookup, no question and no
    // change to the value, though the flag has already been set.
    if (erStreg) {
        svar.Resultat = AutoKlikResultat::CelleIgen;
    } else if (ny) {
        const int m = GetPeriodNumber(raekke.Aar, kunde.SlutDato);
        double fundet = 0;
        // The conditional expression yields a temporary copy of the code, and the const reference
        // keeps it alive until the block ends.
        const std::string& kode =
            raekke.Ejer ? (prisKolonne ? raekke.Ejer->Fondskode : raekke.Ejer->ValutaKode) : std::string();
        const bool ok = prisKolonne ? opslag(kunde).AktieKurs(kode, m, fundet)
                                    : opslag(kunde).ValutaKurs(kode, m, fundet);
        svar.Resultat = AutoKlikResultat::Hentet;
        // Nothing was found for the month. The flag stays on and the value is left as it was, but
        // the answer asks for a dash.
        if (!ok) {
            if (raekke.Ejer)
                raekke.Ejer->StregTekst = "-";
            svar.Resultat = AutoKlikResultat::Mangler;
            svar.Streg = true;
        } else if (fundet != vaerdi) {
            std::string q;
            if (prisKolonne)
                q = "Skal den allerede registrerede kurs for år " + std::to_string(raekke.Aar) +
                    " overskrives med den automatisk hentede kurs?";
            else
                q = "Skal den allerede registrerede valutakurs (" + FormatReal(0, 2, false, vaerdi) +
                    ") for år " + std::to_string(raekke.Aar) +
                    " overskrives med den automatisk hentede valutakurs (" + FormatReal(0, 2, false, fundet) +
                    ")?";
            // An equal value needs no question. Any difference does, also when the stored value is
            // 0, so a typed figure is not replaced without consent.
            if (SpoergJaNej(q)) {
                vaerdi = fundet;
            } else {
                // Both must be reset: flag so the row counts as manually entered, and ny so that
                // the cell is reported as unlocked below.
                flag = false;
                ny = false;
                svar.Resultat = AutoKlikResultat::Afvist;
            }
        }
    } else {
        svar.Resultat = AutoKlikResultat::Fri;
    }
    // True after Hentet and Mangler, false after Afvist and Fri; for CelleIgen it simply follows
    // the click.
    svar.LaastNu = ny;
    return svar;
}

// ---------------------------------------------------------------- bonds

void AarligOplKerne::IndlaesObligationer(TKunde& kunde, TBusinessObjList& obligationer) {
    // As for shares, the calculation has to precede the snapshot.
    kunde.BeregnAarligOplObligationerPerson();
    KopierObligationer(kunde, obligationer);
}

// Rebuilds obligationer_ with all bonds and the year rows of both persons, in model order, for the
// same reason as KopierAktier: SkrivObligationer pairs by position. Pointers in an earlier bond
// plan become invalid.
void AarligOplKerne::KopierObligationer(const TKunde& kunde, const TBusinessObjList& obligationer) {
    obligationer_.clear();
    const TPersonNavn person = kunde.PersonValgtNavn();
    for (std::int32_t i = 0; i < obligationer.Count(); ++i) {
        const auto& o = *static_cast<const TObligation*>(obligationer.GetItem(i));
        auto row = std::make_unique<TTabDatOblAarOpl>();
        row->Fondskode = o.Fondskode;
        row->Navn = o.GetNavn();
        row->HarBevP1 = o.CountBevaegelserPerson(pPerson1) > 0;
        row->HarBevP2 = o.CountBevaegelserPerson(pPerson2) > 0;
        row->ErDKK = o.IsDKK();
        row->ValutaKode = o.GetValutaKode();
        row->ValutaIDatabase = !row->ErDKK && opslag(kunde).ValutaKendt(row->ValutaKode);
        row->Udfoldet = o.GetPersonFlag(person, kUdfoldetSlot);
        row->InvBevis = o.InvBevis;
        // A date of 0 counts as no date. The plan uses this to decide whether cell 9 may be
        // edited.
        row->HarFraDato = o.FraDato > 0;
        for (std::int32_t j = 0; j < o.CountAarligOpl(); ++j) {
            const auto& r = *static_cast<const TAarligOplObligation*>(o.GetAarligOpl(j));
            auto y = std::make_unique<TOblListOpl>();
            y->Ejer = row.get();
            y->Kurs = r.Kurs;
            y->ValutaKurs = r.Valuta().GetValutaKurs();
            y->UsedAutoValutaKurs = r.Valuta().UsedAutoValutaKurs;
            y->Indeks = r.Indeks;
            y->UdbytteUdlodningKI = r.UdbytteUdlodningKI;
            y->Rente = r.Rente;
            y->Aar = r.Aar;
            y->ErPerson1 = r.Person == pPerson1;
            y->ErPerson2 = r.Person == pPerson2;
            y->UdbytteUdlodningEjSkat = r.UdbytteUdlodningEjSkat;
            // Interest in the bond's currency, derived from the stored interest: 1500 at a rate of
            // 7.5 gives 200. A rate of 0 gives 0 instead of a division by zero. It must be set
            // after ValutaKurs and Rente, which it reads.
            y->RenteValuta = y->ValutaKurs != 0 ? y->Rente / y->ValutaKurs : 0;
            y->UsedAutoKurs = r.UsedAutoKurs;
            y->UseMinusAngivelse = r.UseMinusAngivelse;
            y->UdbytteUdlodningAI = r.UdbytteUdlodningAI;
            y->UdbytteUdlodningSkat = r.UdbytteUdlodningSkat;
            y->Indberettet.Hent(r.IndberettetTilSkat);
            row->Aarslinjer.push_back(std::move(y));
        }
        obligationer_.push_back(std::move(row));
    }
}

// Follows the same steps as PlanAktier with the bond line types, and can likewise zero prices and
// rates in the copy. The price sits in column 3 here, not 4, and no year has a line type of its
// own.
AarligOplPlan AarligOplKerne::PlanObligationer(const TKunde& kunde) {
    AarligOplPlan plan;
    plan.Linjer.push_back(Linje("LINE_A", 0));
    const TPersonNavn person = kunde.PersonValgtNavn();
    const bool autoTilbudt = IsFirstOfMonth(kunde.StartDato);
    bool udenlandsk = false;
    bool invBevis = false;
    for (auto& rowPtr : obligationer_) {
        TTabDatOblAarOpl& row = *rowPtr;
        // Noted before the movement test, so a bond that is not shown for this person still keeps
        // columns 7 to 11 visible.
        invBevis = invBevis || row.InvBevis;
        if (!(person == pPerson1 ? row.HarBevP1 : row.HarBevP2))
            continue;
        udenlandsk = udenlandsk || !row.ErDKK;
        AarligOplLinje papir = Linje("LINE_J", 0);
        papir.Obligation = &row;
        plan.Linjer.push_back(papir);
        if (!row.Aarslinjer.empty()) {
            AarligOplLinje b = Linje("LINE_B", 1);
            b.Obligation = &row;
            plan.Linjer.push_back(b);
        }
        Intervaller iv;
        if (autoTilbudt) {
            opslag(kunde).ObligationInterval(row.Fondskode, iv.kursForste, iv.kursSidste);
            opslag(kunde).ValutaInterval(row.ValutaKode, iv.valutaForste, iv.valutaSidste);
        }
        for (auto& yPtr : row.Aarslinjer) {
            TOblListOpl& y = *yPtr;
            if (!ErPersonens(y.ErPerson1, y.ErPerson2, person))
                continue;
            AarligOplLinje l;
            l.Niveau = 1;
            l.OblAar = &y;
            l.MaanedId = GetPeriodNumber(y.Aar, kunde.SlutDato);
            l.AutoKursMulig = AutoMulig(iv.kursForste, iv.kursSidste, l.MaanedId);
            l.AutoValutaMulig = AutoMulig(iv.valutaForste, iv.valutaSidste, l.MaanedId);
            if (l.AutoKursMulig)
                l.LinjeDef = l.AutoValutaMulig ? "LINE_K2" : "LINE_K22";
            else
                l.LinjeDef = l.AutoValutaMulig ? "LINE_K3" : "LINE_K32";
            if (l.AutoKursMulig && y.UsedAutoKurs)
                l.Laaste.insert(3);
            if (!row.ValutaIDatabase)
                l.Laaste.insert(5);
            if (row.ErDKK)
                l.Laaste.insert(6);
            // Cells 7, 8, 10 and 11 open only with InvBevis, and cell 9 also requires that the
            // bond has no from date. With InvBevis and a from date, 9 and 12 are locked; without
            // InvBevis all of 7 to 12 are.
            if (!row.InvBevis)
                l.Laaste.insert({7, 8, 10, 11});
            if (!(row.InvBevis && !row.HarFraDato))
                l.Laaste.insert(9);
            l.Laaste.insert(12);
            // Prices that end in month 80 leave a row in month 92 without one: the cell gets a
            // dash and a zero, which SkrivObligationer will store.
            if (y.UsedAutoKurs && l.AutoKursMulig && iv.kursSidste < l.MaanedId) {
                l.Streg.insert(3);
                y.Kurs = 0;
            }
            if (y.UsedAutoValutaKurs && l.AutoValutaMulig && iv.valutaSidste < l.MaanedId) {
                l.Streg.insert(6);
                y.ValutaKurs = 0;
            }
            plan.Linjer.push_back(std::move(l));
        }
    }
    if (plan.Linjer.size() == 1)
        plan.Linjer.push_back(Linje("LINE_C", 0));
    if (!udenlandsk) {
        plan.SkjulteKolonner.insert(5);
        plan.SkjulteKolonner.insert(6);
    }
    // Column 12 is not part of this range, so it stays visible but locked.
    if (!invBevis)
        for (int c = 7; c <= 11; ++c)
            plan.SkjulteKolonner.insert(c);
    return plan;
}

// Pairs bonds and year rows by position like SkrivAktier, with the same demand for unchanged order
// and selected person. RenteValuta is not stored because it is derived on load, so Rente must
// already be up to date when this runs.
void AarligOplKerne::SkrivObligationer(TKunde& kunde, TBusinessObjList& obligationer) const {
    const TPersonNavn person = kunde.PersonValgtNavn();
    const std::int32_t n =
        std::min<std::int32_t>(obligationer.Count(), static_cast<std::int32_t>(obligationer_.size()));
    for (std::int32_t i = 0; i < n; ++i) {
        auto& o = *static_cast<TObligation*>(obligationer.GetItem(i));
        const TTabDatOblAarOpl& row = *obligationer_[static_cast<std::size_t>(i)];
        o.SetPersonFlag(person, kUdfoldetSlot, row.Udfoldet);
        const std::int32_t m =
            std::min<std::int32_t>(o.CountAarligOpl(), static_cast<std::int32_t>(row.Aarslinjer.size()));
        for (std::int32_t j = 0; j < m; ++j) {
            auto& r = *static_cast<TAarligOplObligation*>(o.GetAarligOpl(j));
            const TOblListOpl& y = *row.Aarslinjer[static_cast<std::size_t>(j)];
            r.SetKurs(y.Kurs);
            r.Valuta().SetValutaKurs(y.ValutaKurs);
            r.Valuta().UsedAutoValutaKurs = y.UsedAutoValutaKurs;
            r.Indeks = y.Indeks;
            r.UdbytteUdlodningKI = y.UdbytteUdlodningKI;
            r.UdbytteUdlodningEjSkat = y.UdbytteUdlodningEjSkat;
            r.Rente = y.Rente;
            r.UsedAutoKurs = y.UsedAutoKurs;
            r.UdbytteUdlodningAI = y.UdbytteUdlodningAI;
            r.UdbytteUdlodningSkat = y.UdbytteUdlodningSkat;
            r.IndberettetTilSkat = y.Indberettet.Byte();
        }
    }
}

// Does two things in order: brings the row's interest in line with a changed rate, then offers to
// copy price, index and rate to the other rows of the same year. Unlike the version for shares, it
// also writes to the model, namely the rate of the edited year row.
void AarligOplKerne::EfterRedigering(TKunde& /*kunde*/, TBusinessObjList& obligationer, TOblListOpl& raekke) {
    if (!raekke.Ejer)
        return;
    // The bond and year row are found by code, year and person rather than by position; if either
    // is missing, the interest is left alone and the method goes on to the other rows.
    const std::int32_t idx = TKunde::IndexOfFondskode(obligationer, raekke.Ejer->Fondskode);
    if (idx >= 0) {
        auto& o = *static_cast<TObligation*>(obligationer.GetItem(idx));
        const std::int32_t ri = o.IndexOfAarligOpl(raekke.Aar, raekke.ErPerson1 ? pPerson1 : pPerson2);
        if (ri >= 0) {
            TAarligOpl& r = *o.GetAarligOpl(ri);
            // The rate in the model serves as the old rate. A change from 7.5 to 7.6 with 200 in
            // foreign interest gives 1520. Storing the new rate at once means a later call with
            // the same rate leaves a manually entered interest untouched.
            if (raekke.ValutaKurs != r.Valuta().GetValutaKurs()) {
                raekke.Rente = raekke.ValutaKurs * raekke.RenteValuta;
                r.Valuta().SetValutaKurs(raekke.ValutaKurs);
            }
        }
    }
    std::vector<TOblListOpl*> andre;
    for (auto& y : raekke.Ejer->Aarslinjer) {
        if (y.get() == &raekke || y->Aar != raekke.Aar)
            continue;
        if (y->Indeks != raekke.Indeks || y->ValutaKurs != raekke.ValutaKurs ||
            y->UsedAutoKurs != raekke.UsedAutoKurs || y->Kurs != raekke.Kurs)
            andre.push_back(y.get());
    }
    if (andre.empty() ||
        !SpoergJaNej(
            "Skal ultimokurser, indeks og valuta på obligationen også opdateres for den anden person?"))
        return;
    for (TOblListOpl* y : andre) {
        y->Indeks = raekke.Indeks;
        // The interest follows the new rate; with no old rate there is nothing to scale from.
        if (y->ValutaKurs != raekke.ValutaKurs && y->ValutaKurs != 0)
            y->Rente = y->Rente * raekke.ValutaKurs / y->ValutaKurs;
        // Must come after the interest, which divides by the old rate: 1500 * 7.6 / 7.5 gives
        // 1520. The other way round, the comparison above would find no difference and the
        // interest would stay at 1500.
        y->ValutaKurs = raekke.ValutaKurs;
        y->UsedAutoKurs = raekke.UsedAutoKurs;
        y->Kurs = raekke.Kurs;
    }
}

// Works like the version for shares, but takes prices from the bond lookup. A fetched rate changes
// only ValutaKurs here; Rente is recalculated in EfterRedigering, which detects the difference
// from the rate in the model.
AutoKlikSvar AarligOplKerne::AutoKlik(const TKunde& kunde, TOblListOpl& raekke, bool prisKolonne, bool ny,
                                      bool erStreg) {
    bool& flag = prisKolonne ? raekke.UsedAutoKurs : raekke.UsedAutoValutaKurs;
    double& vaerdi = prisKolonne ? raekke.Kurs : raekke.ValutaKurs;
    flag = ny;
    AutoKlikSvar svar;
    if (erStreg) {
        svar.Resultat = AutoKlikResultat::CelleIgen;
    } else if (ny) {
        const int m = GetPeriodNumber(raekke.Aar, kunde.SlutDato);
        double fundet = 0;
        const std::string kode =
            raekke.Ejer ? (prisKolonne ? raekke.Ejer->Fondskode : raekke.Ejer->ValutaKode) : std::string();
        const bool ok = prisKolonne ? opslag(kunde).ObligationKurs(kode, m, fundet)
                                    : opslag(kunde).ValutaKurs(kode, m, fundet);
        svar.Resultat = AutoKlikResultat::Hentet;
        // The row keeps its automatic flag and its old figure, and the cell is locked with a dash.
        if (!ok) {
            if (raekke.Ejer)
                raekke.Ejer->StregTekst = "-";
            svar.Resultat = AutoKlikResultat::Mangler;
            svar.Streg = true;
        } else if (fundet != vaerdi) {
            std::string q;
            if (prisKolonne)
                q = "Skal den allerede registrerede kurs for år " + std::to_string(raekke.Aar) +
                    " overskrives med den automatisk hentede kurs?";
            else
                q = "Skal den allerede registrerede valutakurs (" + FormatReal(0, 2, false, vaerdi) +
                    ") for år " + std::to_string(raekke.Aar) +
                    " overskrives med den automatisk hentede valutakurs (" + FormatReal(0, 2, false, fundet) +
                    ")?";
            if (SpoergJaNej(q)) {
                vaerdi = fundet;
            } else {
                // A refusal leaves the typed value in place and the cell open for editing.
                flag = false;
                ny = false;
                svar.Resultat = AutoKlikResultat::Afvist;
            }
        }
    } else {
        svar.Resultat = AutoKlikResultat::Fri;
    }
    svar.LaastNu = ny;
    return svar;
}

// ---------------------------------------------------------------- 25 % split

Udbytte25Beloeb HentUdbytte25(const TAktieListOpl& r) {
    // Each amount is followed by its 25 counterpart, in the order KI, AI, Skat, EjSkat.
    // SaetUdbytte25 depends on exactly these positions, so the two must be changed together.
    return {r.UdbytteUdlodningKI,   r.UdbytteKI25,   r.UdbytteUdlodningAI,     r.UdbytteAI25,
            r.UdbytteUdlodningSkat, r.UdbytteSkat25, r.UdbytteUdlodningEjSkat, r.UdbytteEjSkat25};
}

// The inverse of HentUdbytte25: even positions go to the UdbytteUdlodning fields and odd ones to
// the 25 fields. Only the view row changes until SkrivAktier runs.
void SaetUdbytte25(TAktieListOpl& r, const Udbytte25Beloeb& b) {
    r.UdbytteUdlodningKI = b[0];
    r.UdbytteKI25 = b[1];
    r.UdbytteUdlodningAI = b[2];
    r.UdbytteAI25 = b[3];
    r.UdbytteUdlodningSkat = b[4];
    r.UdbytteSkat25 = b[5];
    r.UdbytteUdlodningEjSkat = b[6];
    r.UdbytteEjSkat25 = b[7];
}

} // namespace kursvang
