// The bridge's hand-in steps: shares, bonds and limits as library records.

#include "call_dll_detail.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/record_convert.h"
#include "kursvang/model/xml_log_records.h"
#include "text_bridge.h"

namespace kursvang {

namespace {

// A null parent gives a null node, so with the log off the null node from handInParent passes down
// through every level and the hand-in code needs no log tests of its own.
pugi::xml_node child(pugi::xml_node parent, const char* name) {
    return parent ? parent.append_child(name) : pugi::xml_node();
}

template <class V>
void attr(pugi::xml_node n, const char* name, V value) {
    if (n)
        n.append_attribute(name) = value;
}

// The test comes before the formatting, so no date text is built when there is no element to hold
// it.
void attrDate(pugi::xml_node n, const char* name, double date) {
    if (n)
        n.append_attribute(name) = xmllog::date(date).c_str();
}

} // namespace

// An empty isin hands in every share of the customer, any other only the share it names, at row 0.
// The library is told the count and the period before the first record arrives. Throws when the
// bridge has no customer.
void TCallDll::overfoerAktier(const std::string& isin, std::int16_t mode) {
    const TKunde& k = kunde();
    const std::int32_t antal = isin.empty() ? k.CountAktier(true) : 1;
    char start[9], slut[9];
    GetStartDato(start);
    GetSlutDato(slut);
    const std::int32_t dec = GetAntalDecimaler();
    // The wrapper writes its text line only after the library has returned, and the XML element is
    // added after that, so a call that fails leaves neither behind.
    call(DllCall::PrepareOverFoerselTAktier,
         [&] { lib_.PrepareOverFoerselTAktier(antal, k.Beskatning, k.GiftHeleAaret, start, slut, dec); });
    pugi::xml_node prep = child(handInParent(), "PrepareOverfoersel_TAktier");
    attr(prep, "NumberOfAktier", antal);
    attr(prep, "Beskatning", static_cast<int>(k.Beskatning));
    attr(prep, "GiftHeleAaret", static_cast<int>(k.GiftHeleAaret));
    if (log_.Sammenligning) {
        attrDate(prep, "StartDato", k.StartDato);
        attrDate(prep, "SlutDato", k.SlutDato);
    }
    attr(prep, "AntalDec", dec);
    if (!isin.empty()) {
        if (const TAktie* a = k.FindAktie(isin))
            overfoerAktie(*a, 0, mode, prep);
        return;
    }
    // Rows are the customer's own share indexes and fill the announced count exactly: three shares
    // give antal 3 and rows 0, 1 and 2.
    for (std::int32_t i = 0; i < k.CountAktier(true); ++i)
        overfoerAktie(*k.GetAktie(i), i, mode, prep);
}

// Hands in one share as a master record followed by its status changes, movements, yearly
// statements and modified prices. Every sub record repeats row, which ties it to the master, and
// the log elements nest the same way.
void TCallDll::overfoerAktie(const TAktie& aktie, std::int32_t row, std::int16_t mode,
                             pugi::xml_node parent) {
    const bool s = log_.Sammenligning;

    TDekAktieRec rec{};
    convert::FillAktieRec(aktie, kunde(), GetFraAar(), GetTilAar(), mode, rec);
    // Set after the filler so that this value is the one that counts: the principle of the running
    // PeriodeScope if it has one, otherwise the customer's. A calculation can thus ask under
    // another principle without changing the customer.
    rec.Princip = princip();
    call(DllCall::OverFoerTAktieRec, [&] { lib_.OverFoerTAktieRec(row, rec); });
    pugi::xml_node an = child(parent, "Overfoer_TAktieRec");
    attr(an, "MasterIdx", row);
    xmllog::writeRecord(an, rec, s);

    for (std::int32_t j = 0; j < aktie.CountStatusSkift(); ++j) {
        TDekAktieStatusSkiftRec r{};
        convert::FillStatusSkiftRec(*aktie.GetStatusSkift(j), r);
        call(DllCall::OverFoerTAktieStatusSkiftRec, [&] { lib_.OverFoerTAktieStatusSkiftRec(j, row, r); });
        pugi::xml_node n = child(an, "OverFoer_TAktStatusSkiftRec");
        attr(n, "SubIdx", j);
        attr(n, "MasterIdx", row);
        xmllog::writeRecord(n, r, s);
    }
    // The reference may point at the bridge's single buffer, which the next call of
    // fyldteBevaegelser refills, so it must not be kept beyond this share.
    const FyldteBevaegelser& fyldte = fyldteBevaegelser(aktie);
    for (std::int32_t j = 0; j < static_cast<std::int32_t>(fyldte.records.size()); ++j) {
        const TDekBevagelseAktieRec& r = fyldte.records[static_cast<std::size_t>(j)];
        call(DllCall::OverFoerTBevagelseAktRec, [&] { lib_.OverFoerTBevagelseAktRec(j, row, r); });
        pugi::xml_node n = child(an, "OverFoer_TBevagelseAktRec");
        attr(n, "SubIdx", j);
        attr(n, "MasterIdx", row);
        xmllog::writeRecord(n, r, s);
    }
    // Statements before the income year of the first movement are not handed in; the rest are numbered
    // without gaps.
    const std::int32_t fra = fyldte.foersteIndkomstAar;
    // k is the index the library sees, j the place in the share's own list. With fra 2015 and
    // statements for 2013, 2014, 2015 and 2016, the last two have j 2 and 3 but go in as k 0 and
    // 1.
    std::int32_t k = 0;
    for (std::int32_t j = 0; j < aktie.CountAarligOpl(); ++j) {
        const TAarligOplAktie* a = aktie.GetAarligOpl(j);
        if (a->Aar < fra)
            continue;
        TDekAarligOplAktieRec r{};
        convert::FillAarligOplAktieRec(*a, r);
        call(DllCall::OverFoerTAarligOplAktRec, [&] { lib_.OverFoerTAarligOplAktRec(k, row, r); });
        pugi::xml_node n = child(an, "OverFoer_TAarligOplAktRec");
        // The log shows the place in the share's list, which is higher than the library's index k
        // when earlier statements were skipped.
        attr(n, "SubIdx", j);
        attr(n, "MasterIdx", row);
        xmllog::writeRecord(n, r, s);
        ++k;
    }
    for (std::int32_t j = 0; j < aktie.CountModificeredeKurser(); ++j) {
        TDekLagerprincipKursRec r{};
        convert::FillLagerprincipKursRec(*aktie.GetModificeretKurs(j), r);
        call(DllCall::OverFoerTAktieModificeretLagerprincipKurser,
             [&] { lib_.OverFoerTAktieModificeretLagerprincipKurser(j, row, r); });
        pugi::xml_node n = child(an, "Overfoer_TModificeretLagerprincipKurser");
        attr(n, "Idx", j);
        xmllog::writeRecord(n, r, s);
    }
}

// Gives the share's movement records together with the first income year, which overfoerAktie uses
// to leave out older statements. Both are filled in one go, so they always describe the same state
// of the share.
const TCallDll::FyldteBevaegelser& TCallDll::fyldteBevaegelser(const TAktie& aktie) {
    auto fyld = [&](FyldteBevaegelser& fyldte) {
        fyldte.foersteIndkomstAar = aktie.GetIndkomstAar(0);
        fyldte.records.resize(static_cast<std::size_t>(aktie.CountBevaegelser(2)));
        for (std::size_t j = 0; j < fyldte.records.size(); ++j) {
            // The buffer outside a run is reused, and resize keeps the elements already there.
            // After a share with five movements, a share with three would otherwise start from the
            // old contents, and fields the filler does not name would carry over.
            fyldte.records[j] = TDekBevagelseAktieRec{};
            convert::FillBevaegelseAktieRec(*aktie.GetBevaegelse(static_cast<std::int32_t>(j)),
                                            fyldte.records[j]);
        }
    };
    // Within a report run nothing changes the customer: a share's records filled once stand for every
    // hand-in of the run, and go with it. Outside one, and while a log records every call, they are filled
    // for each hand-in.
    if (!udskriftsLager_ || !Genbrugelig()) {
        // This overwrites what the previous call returned from the same buffer.
        fyld(enkeltFyldte_);
        return enkeltFyldte_;
    }
    // The key is the share's address, so the share object must stay in place for as long as the
    // run's store is in use. Only the first request in the run inserts an entry and fills it;
    // later ones return it unchanged.
    const auto [it, ny] = udskriftsLager_->fyldteBevaegelser.try_emplace(&aktie);
    if (ny)
        fyld(it->second);
    return it->second;
}

// Hands in the bonds that have movements for personValg, or the single bond isin names, at row 0.
// The choice of person and the announced count stay in the bridge after the method returns.
void TCallDll::overfoerObligationer(const std::string& isin, std::int32_t personValg) {
    const TKunde& k = kunde();
    obligationPerson_ = personValg;
    const std::int32_t antal = isin.empty() ? k.CountObligationer(personValg, false) : 1;
    antalObligationer_ = antal;
    char start[9], slut[9];
    GetStartDato(start);
    GetSlutDato(slut);
    const std::int32_t dec = GetAntalDecimaler();
    call(DllCall::PrepareOverFoerselTObligation,
         [&] { lib_.PrepareOverFoerselTObligation(antal, k.Beskatning, start, slut, dec); });
    pugi::xml_node prep = child(handInParent(), "PrepareOverfoersel_TObligation");
    attr(prep, "NumberOfObl", antal);
    attr(prep, "Beskatning", static_cast<int>(k.Beskatning));
    if (log_.Sammenligning) {
        attrDate(prep, "StartDato", k.StartDato);
        attrDate(prep, "SlutDato", k.SlutDato);
    }
    attr(prep, "AntalDec", dec);
    if (!isin.empty()) {
        if (const TObligation* o = k.FindObligation(isin))
            overfoerObligation(*o, 0, personValg, prep);
        return;
    }
    // Rows count only the bonds handed in: if the first and third of three bonds have movements
    // for the person, they get rows 0 and 1. The filter here must pick the same bonds as the count
    // announced above, or the rows no longer match it.
    std::int32_t row = 0;
    for (std::int32_t i = 0; i < k.CountObligationer(2, true); ++i) {
        const TObligation* o = k.GetObligation(i);
        if (o->HarBevaegelseFor(personValg))
            overfoerObligation(*o, row++, personValg, prep);
    }
}

// Works as overfoerAktie does for a share, but the movements are filled anew each time and
// filtered by personValg. Statements and modified prices are handed in whichever person is chosen.
void TCallDll::overfoerObligation(const TObligation& o, std::int32_t row, std::int32_t personValg,
                                  pugi::xml_node parent) {
    const bool s = log_.Sammenligning;
    TDekObligationRec rec{};
    convert::FillObligationRec(o, kunde(), GetFraAar(), GetTilAar(), personValg, rec);
    rec.Princip = princip();
    call(DllCall::OverFoerTObligationRec, [&] { lib_.OverFoerTObligationRec(row, rec); });
    pugi::xml_node on = child(parent, "OverFoer_TObligationRec");
    attr(on, "MasterIdx", row);
    xmllog::writeRecord(on, rec, s);

    // Movements of the other person are skipped without leaving a gap: if movements 0 and 2 of
    // three belong to the choice, the library gets them as 0 and 1.
    std::int32_t k = 0;
    for (std::int32_t j = 0; j < o.CountBevaegelser(2); ++j) {
        const TBevagelseObligation* m = o.GetBevaegelse(j);
        if (!m->IsForPerson(personValg))
            continue;
        TDekBevagelseOblRec r{};
        convert::FillBevaegelseOblRec(*m, r);
        call(DllCall::OverFoerTBevagelseObligationRec,
             [&] { lib_.OverFoerTBevagelseObligationRec(k, row, r); });
        pugi::xml_node n = child(on, "Overfoer_TBevagelseObligationRec");
        attr(n, "SubIdx", k);
        attr(n, "MasterIdx", row);
        xmllog::writeRecord(n, r, s);
        ++k;
    }
    const std::int32_t fra = o.GetIndkomstAar(0);
    // Statements have their own numbering, so the counter starts again. A statement from the year
    // fra itself is included; only earlier years are dropped.
    k = 0;
    for (std::int32_t j = 0; j < o.CountAarligOpl(); ++j) {
        const TAarligOplObligation* a = o.GetAarligOpl(j);
        if (a->Aar < fra)
            continue;
        TDekAarligOplOblRec r{};
        convert::FillAarligOplOblRec(*a, r);
        call(DllCall::OverFoerTAarligOplObligationRec,
             [&] { lib_.OverFoerTAarligOplObligationRec(k, row, r); });
        pugi::xml_node n = child(on, "OverFoer_TAarligOpligationAktRec");
        attr(n, "SubIdx", j);
        attr(n, "MasterIdx", row);
        xmllog::writeRecord(n, r, s);
        ++k;
    }
    for (std::int32_t j = 0; j < o.CountModificeredeKurser(); ++j) {
        TDekLagerprincipKursRec r{};
        convert::FillLagerprincipKursRec(*o.GetModificeretKurs(j), r);
        call(DllCall::OverFoerTOblModificeretLagerprincipKurser,
             [&] { lib_.OverFoerTOblModificeretLagerprincipKurser(j, row, r); });
        pugi::xml_node n = child(on, "Overfoer_TModificeretLagerprincipKurser");
        attr(n, "Idx", j);
        xmllog::writeRecord(n, r, s);
    }
}

bool TCallDll::overfoerGraenser(const std::optional<Graenser>& nye) {
    if (!nye)
        return overfoerGraenser(kunde().AktieGranserPerson());
    // The customer keeps its limits until the caller applies the new ones; the hand-in reads them as the
    // customer will hold them.
    auto granser = MakeBusinessObj<TAktieGranserPerson>(nullptr);
    granser->Anvend(*nye);
    // The temporary container has to live until this call returns, since the hand-in reads the
    // limits straight from it.
    return overfoerGraenser(*granser);
}

// Returns false, with nothing handed in, when the customer has no shares. Otherwise each person's
// limits go in from the outside in: the person with a share count, each share, then one value
// record per date.
bool TCallDll::overfoerGraenser(const TAktieGranserPerson& container) {
    const TKunde& k = kunde();
    if (k.CountAktier(true) == 0)
        return false;
    const bool s = log_.Sammenligning;
    // Both bounds are needed: a customer with CivilTilstand 2 counts two persons, but the
    // container may hold limits for only one, and then only person 0 is handed in.
    for (std::int32_t p = 0; p < GetAntalPersoner() && p < container.CountAktieGraenseAll(); ++p) {
        TAktieGranserAll* all = nullptr;
        try {
            all = &container.GetAktieGraenseAll(p);
        } catch (const std::exception& e) {
            // The lookup lies outside the call wrapper, so its error is turned into the bridge's
            // own here. This must not return, because all is still null and is used right after.
            raiseGraenserKontraAktieGraenser(e.what());
        }
        const std::int32_t antal = all->CountAktieGranser();
        call(DllCall::OverFoerTGraensePerson, [&] { lib_.OverFoerTGraensePerson(p, antal); });
        pugi::xml_node pn = child(handInParent(), "Overfoer_TGraensePerson");
        attr(pn, "Person", p);
        attr(pn, "NGraense", antal);
        for (std::int32_t q = 0; q < antal; ++q) {
            const TGransePrAktieObj& aktie = all->GetAktieGranser(q);
            TDekGraenseRec g{};
            detail::putRecText(aktie.Fondskode, g.AktFond, sizeof g.AktFond);
            // The count is the person's number of dates, not the share's number of values, and the
            // loop below sends exactly that many records. With three dates and two values, the
            // third record carries its date and zero limits.
            g.NGrDato = all->CountGranseDatoer();
            g.AvanceIndgangsvrdiFaktisk = aktie.AvanceIndgangsvrdiFaktisk ? 1 : 0;
            call(DllCall::OverFoerTGraenseRec, [&] { lib_.OverFoerTGraenseRec(p, q, g); });
            pugi::xml_node gn = child(pn, "OverFoer_TGraenseRec");
            attr(gn, "Person", p);
            attr(gn, "Granse", q);
            xmllog::writeRecord(gn, g, s);
            for (std::int32_t r = 0; r < all->CountGranseDatoer(); ++r) {
                TDekGranseVardiRec v{};
                DateToRecDate(all->GetGranseDatoer(r).GraenseDato, v.GraenseDato);
                // A share with fewer values than the person has dates hands in zeros for the missing ones.
                if (r < aktie.CountGranseObj()) {
                    const TGranseObj& g2 = aktie.GetGranseObj(r);
                    v.GraenseKurs = g2.GraenseKurs;
                    v.GraenseNom = g2.GraenseNom;
                    v.GraenseStkStr = g2.GraenseStkStr;
                }
                // The date index comes before the share index here, whereas the share's own record
                // above is addressed by person and share.
                call(DllCall::OverFoerTGranseVardiRec, [&] { lib_.OverFoerTGranseVardiRec(p, r, q, v); });
                pugi::xml_node vn = child(gn, "OverFoer_TGranseVardiRec");
                attr(vn, "Person", p);
                attr(vn, "DatoNr", r);
                xmllog::writeRecord(vn, v, s);
            }
        }
    }
    return true;
}

} // namespace kursvang
