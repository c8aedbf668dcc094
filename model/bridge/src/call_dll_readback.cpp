// The bridge's read-backs: each collects what the library gives as values; the customer applies them (its
// Anvend... steps) only after every read-back of the operation succeeded and the session was freed.

#include "call_dll_detail.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/record_convert.h"
#include "kursvang/model/xml_log_records.h"
#include "text_bridge.h"

#include <cstring>

namespace kursvang {

namespace {

// An empty parent yields an empty child, so the read-backs below make the same library calls
// whether or not they log. The unnamed namespace keeps this copy separate from the helper of the
// same name beside the operations.
pugi::xml_node child(pugi::xml_node parent, const char* name) {
    return parent ? parent.append_child(name) : pugi::xml_node();
}

template <class V>
void attr(pugi::xml_node n, const char* name, V value) {
    if (n)
        n.append_attribute(name) = value;
}

} // namespace

// ---- Sales lines ----

SalgsLinier TCallDll::modtagSalgsLinier(int kind, std::uint8_t person, bool logIt, pugi::xml_node element) {
    // Asks for the lines of every security in the list for both persons, then for the sums of the
    // one person given. The lines come back whatever person is; it only selects the sums.
    TKunde& k = kunde();
    // Kind 0 reads the share list and any other value the bond list. The same number goes to the
    // library as SalgType, so it must match what the session calculated.
    const TBusinessObjList& list = kind == 0 ? k.Aktier() : k.Obligationer();
    const bool s = log_.Sammenligning;
    pugi::xml_node parent = logIt ? element : pugi::xml_node();
    SalgsLinier res;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const auto* papir = static_cast<const TVaerdiPapir*>(list.GetItem(i));
        // One pair per security is stored even when it has no lines, so perPapir[i] keeps matching
        // list item i, and the inner position is the person.
        std::array<std::vector<TDekSalgLinie>, 2> perPerson;
        for (int p = 0; p < 2; ++p) {
            TDekCountSalgsLinier q{};
            q.Person = p;
            q.SalgType = kind;
            detail::putRecText(papir->Fondskode, q.ISINKode, sizeof q.ISINKode);
            const std::int32_t n = call(DllCall::CountSalgsLinier, [&] { return lib_.CountSalgsLinier(q); });
            pugi::xml_node cn = child(parent, "Count_SalgLinier");
            attr(cn, "Person", p);
            attr(cn, "SalgType", kind);
            attr(cn, "ISINKode", papir->Fondskode.c_str());
            attr(cn, "Result", n);
            for (std::int32_t l = 0; l < n; ++l) {
                TDekModtagSalgsLinier mq{};
                mq.Person = p;
                mq.LinieNr = l;
                mq.SalgType = kind;
                // Reuses the code already put in record form by putRecText, so the count and the
                // fetch ask about the same security. The copy takes the target field's size, which
                // the source field must at least match.
                std::memcpy(mq.ISINKode, q.ISINKode, sizeof mq.ISINKode);
                TDekSalgLinie line{};
                call(DllCall::ModtagSalgsLinier, [&] { lib_.ModtagSalgsLinier(line, mq); });
                pugi::xml_node ln = child(cn, "ModtagSalgsLinier");
                attr(ln, "SalgLinie", l);
                xmllog::writeRecord(ln, line, s);
                perPerson[static_cast<std::size_t>(p)].push_back(line);
            }
        }
        res.perPapir.push_back(std::move(perPerson));
    }
    // Asked once after all the securities, since the sums cover the person and not a single
    // security.
    call(DllCall::ModtagTDekSalgsLinieSummer, [&] { lib_.ModtagTDekSalgsLinieSummer(res.summer, person); });
    xmllog::writeRecord(child(parent, "Modtag_SalgsLinieSummer"), res.summer, s);
    if (parent) {
        // The other person's sums are fetched for the log only.
        const int anden = 1 - person;
        const TPersonNavn andenNavn = anden == 0 ? pPerson1 : pPerson2;
        const bool harPapirer =
            kind == 0 ? k.CountAktierForPerson(andenNavn) > 0 : k.CountObligationerForPerson(andenNavn) > 0;
        // Skips the extra call when the other person holds nothing of this kind.
        if (harPapirer) {
            // A separate record, so the extra fetch cannot overwrite the sums being returned.
            TDekSalgsLinieSummer andre{};
            call(DllCall::ModtagTDekSalgsLinieSummer, [&] { lib_.ModtagTDekSalgsLinieSummer(andre, anden); });
            pugi::xml_node n = child(parent, "Modtag_SalgsLinieSummer");
            // Both sums elements have the same name; only the other person's carries this
            // attribute.
            attr(n, "Person", anden);
            xmllog::writeRecord(n, andre, s);
        }
    }
    return res;
}

// ---- Statements ----

std::vector<AarligOplAktieRaekke> TCallDll::modtagAarligOplAktier(const std::string& isin, bool logIt,
                                                                  pugi::xml_node element) {
    // Each result row pairs the share's position in the customer's list with its records, so the
    // customer can apply them later without the session.
    TKunde& k = kunde();
    std::vector<AarligOplAktieRaekke> res;
    pugi::xml_node parent = logIt ? element : pugi::xml_node();
    // Takes two positions because they can differ: papirIndex is the customer's, row the library's
    // within the open session.
    auto readRow = [&](const TAktie* a, std::int32_t papirIndex, std::int32_t row) {
        const std::int32_t n = call(DllCall::CountAarligOplAkt, [&] { return lib_.CountAarligOplAkt(row); });
        pugi::xml_node cn = child(parent, "Count_AarligOplAkt");
        attr(cn, "Index", row);
        attr(cn, "Aktie", a->GetNavn().c_str());
        attr(cn, "Result", n);
        std::vector<TDekAarligOplAktieRec> recs;
        for (std::int32_t j = 0; j < n; ++j) {
            TDekAarligOplAktieRec r{};
            call(DllCall::ModtagTAarligOplAktieRec, [&] { lib_.ModtagTAarligOplAktieRec(r, row, j); });
            pugi::xml_node rn = child(cn, "Modtag_TAarligOplAktieRec");
            attr(rn, "Index", j);
            xmllog::writeRecord(rn, r, log_.Sammenligning);
            recs.push_back(r);
        }
        // A share without records still gets an entry, with an empty list.
        res.push_back({papirIndex, std::move(recs)});
    };
    if (isin.empty()) {
        for (std::int32_t i = 0; i < k.CountAktier(true); ++i)
            readRow(k.GetAktie(i), i, i);
    } else if (const std::int32_t i = TKunde::IndexOfFondskode(k.Aktier(), isin); i >= 0) {
        // With one share transferred it is the library's row 0, wherever the customer keeps it: a
        // share at position 3 is read as row 0 and stored with papirIndex 3. An unknown isin gives
        // an empty result.
        readRow(k.GetAktie(i), i, 0);
    }
    return res;
}

AarligeOplObligationer TCallDll::modtagAarligOplObligationer(const std::string& isin,
                                                             pugi::xml_node element) {
    TKunde& k = kunde();
    AarligeOplObligationer res;
    auto readRow = [&](const TObligation* o, std::int32_t papirIndex, std::int32_t row) {
        const std::int32_t n =
            call(DllCall::CountAarligOplObligation, [&] { return lib_.CountAarligOplObligation(row); });
        pugi::xml_node cn = child(element, "Count_AarligOplObligation");
        attr(cn, "Index", row);
        attr(cn, "Obligation", o->GetNavn().c_str());
        attr(cn, "Result", n);
        std::vector<TDekAarligOplOblRec> recs;
        for (std::int32_t j = 0; j < n; ++j) {
            TDekAarligOplOblRec r{};
            call(DllCall::ModtagTAarligOplObligationRec,
                 [&] { lib_.ModtagTAarligOplObligationRec(r, row, j); });
            pugi::xml_node rn = child(cn, "Modtag_TAarligOplOblRec");
            attr(rn, "Index", j);
            xmllog::writeRecord(rn, r, log_.Sammenligning);
            recs.push_back(r);
        }
        // The empty third member is filled in later by prisForNyeAarligOpl.
        res.raekker.push_back({papirIndex, std::move(recs), {}});
    };
    if (!isin.empty()) {
        if (const std::int32_t i = TKunde::IndexOfFondskode(k.Obligationer(), isin); i >= 0)
            readRow(k.GetObligation(i), i, 0);
        return res;
    }
    // Rows are counted apart from positions, because bonds without a movement for
    // obligationPerson_ take no row. With movements on bonds 0 and 2 only, bond 2 is read as row
    // 1. The test must select the same bonds as the transfer did, or records land on the wrong
    // bond.
    std::int32_t row = 0;
    for (std::int32_t i = 0; i < k.CountObligationer(2, true); ++i) {
        const TObligation* o = k.GetObligation(i);
        bool harBevaegelse = false;
        for (std::int32_t j = 0; j < o->CountBevaegelser(2) && !harBevaegelse; ++j)
            harBevaegelse = o->GetBevaegelse(j)->IsForPerson(obligationPerson_);
        if (harBevaegelse)
            readRow(o, i, row++);
    }
    return res;
}

// Prices only the records that are new to the customer and changes nothing on the bond itself.
void TCallDll::prisForNyeAarligOpl(AarligeOplObligationer& res) const {
    const TKunde& k = kunde();
    for (AarligOplObligationRaekke& raekke : res.raekker) {
        const TObligation* o = k.GetObligation(raekke.papirIndex);
        // Sized to the records before anything is skipped, so nyePriser[j] can be read for every
        // recs[j]; an empty entry means no new price.
        raekke.nyePriser.assign(raekke.recs.size(), std::nullopt);
        if (!o)
            continue;
        for (std::size_t j = 0; j < raekke.recs.size(); ++j) {
            // A record the bond already has at this position is left unpriced. With three records
            // read and two held, only the third gets a price.
            if (o->GetAarligOpl(static_cast<std::int32_t>(j)) != nullptr)
                continue;
            // A temporary object that serves only to run the price conversion; its three results
            // are copied out and it is then dropped.
            TAarligOplObligation ny;
            ny.Aar = raekke.recs[j].Aar;
            convert::PrisForNyAarligOplObl(ny, o->Fondskode, k);
            raekke.nyePriser[j] = NyAarligOplPris{ny.Kurs, ny.UsedAutoKurs, ny.UseMinusAngivelse};
        }
    }
}

// ---- New unit values ----

std::vector<double> TCallDll::modtagNyeStykvaerdier(const TAktie& aktie, pugi::xml_node element) {
    // The library call takes only a movement number, so the share must be the one transferred to
    // the open session.
    std::vector<double> values;
    for (std::int32_t j = 0; j < aktie.CountBevaegelser(2); ++j) {
        // Rounded before use, so the log and the returned value agree.
        const double v =
            RoundDec(2, call(DllCall::ModtagNyeStykvaerdier, [&] { return lib_.ModtagNyeStykvaerdier(j); }));
        pugi::xml_node n = child(element, "Modtag_NyeStykvaerdier");
        attr(n, "Bev", j);
        // Tested here as well, to avoid formatting the amount when nothing is logged.
        if (n)
            attr(n, "Result", xmllog::amount(v).c_str());
        values.push_back(v);
    }
    return values;
}

// ---- Limits ----

Graenser TCallDll::modtagGraenser() {
    // Reads three levels, each sized by the one above: persons, each person's limits, and each
    // limit's dated values.
    Graenser g;
    // Logs under the current element, so it relies on GranseKontrol having opened its own before
    // the call.
    pugi::xml_node parent = logOn(swBeregnGranseKontrol) ? logNode_ : pugi::xml_node();
    const bool s = log_.Sammenligning;
    for (std::int32_t p = 0; p < GetAntalPersoner(); ++p) {
        const std::int32_t n =
            call(DllCall::ModtagTGraensePerson, [&] { return lib_.ModtagTGraensePerson(p); });
        pugi::xml_node pn = child(parent, "Modtag_TGraensePerson");
        attr(pn, "Person", p);
        attr(pn, "GraenseAntal", n);
        std::vector<Graenser::Aktie> aktier;
        for (std::int32_t q = 0; q < n; ++q) {
            Graenser::Aktie a;
            // Must come before the inner loop, because the record just read tells in NGrDato how
            // many values to fetch.
            call(DllCall::ModtagTGraenseRec, [&] { lib_.ModtagTGraenseRec(a.rec, p, q); });
            pugi::xml_node qn = child(pn, "Modtag_TGraenseRec");
            attr(qn, "Graense", q);
            pugi::xml_node rn = child(qn, "GranseRec");
            if (rn)
                attr(rn, "AktFond", xmllog::text(a.rec.AktFond, sizeof a.rec.AktFond).c_str());
            attr(rn, "NGrDato", a.rec.NGrDato);
            attr(rn, "AvanceIndgangsvrdiFaktisk", static_cast<int>(a.rec.AvanceIndgangsvrdiFaktisk));
            for (std::int32_t r = 0; r < a.rec.NGrDato; ++r) {
                TDekGranseVardiRec v{};
                call(DllCall::ModtagTGranseVardiRec, [&] { lib_.ModtagTGranseVardiRec(v, p, q, r); });
                pugi::xml_node vn = child(rn, "Modtag_TGranseVardiRec");
                attr(vn, "GrDato", r);
                xmllog::writeRecord(child(vn, "GranseVardiRec"), v, s);
                a.vaerdier.push_back(v);
            }
            aktier.push_back(std::move(a));
        }
        // Added even when the person has no limits, so the position in personer stays the person
        // number.
        g.personer.push_back(std::move(aktier));
    }
    return g;
}

} // namespace kursvang
