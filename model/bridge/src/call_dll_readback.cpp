// The bridge's read-backs: each collects what the library gives; the results are written into the model
// only after every read-back of the operation succeeded and the session was freed.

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

pugi::xml_node child(pugi::xml_node parent, const char* name) {
    return parent ? parent.append_child(name) : pugi::xml_node();
}

template <class V>
void attr(pugi::xml_node n, const char* name, V value) {
    if (n)
        n.append_attribute(name) = value;
}

TNySalgPerson* nySalg(TVaerdiPapir* p, int person) {
    if (auto* a = dynamic_cast<TAktie*>(p))
        return a->GetNySalgPerson(person);
    if (auto* o = dynamic_cast<TObligation*>(p))
        return o->GetNySalgPerson(person);
    return nullptr;
}

} // namespace

// ---- Sales lines ----

TCallDll::SalgsLinier TCallDll::modtagSalgsLinier(int kind, bool logIt, pugi::xml_node element) {
    TKunde& k = kunde();
    const TBusinessObjList& list = kind == 0 ? k.Aktier() : k.Obligationer();
    const bool s = log_.Sammenligning;
    pugi::xml_node parent = logIt ? element : pugi::xml_node();
    SalgsLinier res;
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const auto* papir = static_cast<const TVaerdiPapir*>(list.GetItem(i));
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
    call(DllCall::ModtagTDekSalgsLinieSummer,
         [&] { lib_.ModtagTDekSalgsLinieSummer(res.summer, k.PersonValgt); });
    xmllog::writeRecord(child(parent, "Modtag_SalgsLinieSummer"), res.summer, s);
    if (parent) {
        // The other person's sums are fetched for the log only.
        const int anden = 1 - k.PersonValgt;
        const TPersonNavn andenNavn = anden == 0 ? pPerson1 : pPerson2;
        const bool harPapirer =
            kind == 0 ? k.CountAktierForPerson(andenNavn) > 0 : k.CountObligationerForPerson(andenNavn) > 0;
        if (harPapirer) {
            TDekSalgsLinieSummer andre{};
            call(DllCall::ModtagTDekSalgsLinieSummer, [&] { lib_.ModtagTDekSalgsLinieSummer(andre, anden); });
            pugi::xml_node n = child(parent, "Modtag_SalgsLinieSummer");
            attr(n, "Person", anden);
            xmllog::writeRecord(n, andre, s);
        }
    }
    return res;
}

void TCallDll::anvendSalgsLinier(int kind, const SalgsLinier& res) {
    TKunde& k = kunde();
    const TBusinessObjList& list = kind == 0 ? k.Aktier() : k.Obligationer();
    for (std::size_t i = 0; i < res.perPapir.size() && i < static_cast<std::size_t>(list.Count()); ++i) {
        auto* papir = static_cast<TVaerdiPapir*>(list.GetItem(static_cast<std::int32_t>(i)));
        for (int p = 0; p < 2; ++p) {
            TNySalgPerson* ns = nySalg(papir, p);
            if (!ns)
                continue;
            const auto& lines = res.perPapir[i][static_cast<std::size_t>(p)];
            if (lines.empty()) {
                ns->Clear();
                continue;
            }
            const double beholdning2005 =
                papir->NomBeholdningPaaDato(p == 0 ? pPerson1 : pPerson2, EncodeDate(2005, 12, 31));
            for (std::size_t l = 0; l < lines.size(); ++l) {
                if (static_cast<std::int32_t>(l) < ns->CountAvanceObj()) {
                    TAvanceObj& line = ns->GetAvanceObj(static_cast<std::int32_t>(l));
                    convert::ReadSalgLinie(lines[l], line);
                    line.NomBeholdning31122005 = beholdning2005;
                } else {
                    auto line = ns->CreateAvanceObj();
                    convert::ReadSalgLinie(lines[l], *line);
                    line->NomBeholdning31122005 = beholdning2005;
                    ns->AddAvanceObj(std::move(line));
                }
            }
            while (ns->CountAvanceObj() > static_cast<std::int32_t>(lines.size()))
                ns->DeleteAvanceObj(ns->GetAvanceObj(ns->CountAvanceObj() - 1));
        }
    }
    k.SalgsLinieSummer = res.summer;
}

// ---- Statements ----

TCallDll::AarligeAktie TCallDll::modtagAarligOplAktier(const std::string& isin, bool logIt,
                                                       pugi::xml_node element) {
    TKunde& k = kunde();
    AarligeAktie res;
    pugi::xml_node parent = logIt ? element : pugi::xml_node();
    auto readRow = [&](TAktie* a, std::int32_t row) {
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
        res.rows.emplace_back(a, std::move(recs));
    };
    if (isin.empty()) {
        for (std::int32_t i = 0; i < k.CountAktier(true); ++i)
            readRow(k.GetAktie(i), i);
    } else if (TAktie* a = k.FindAktie(isin)) {
        readRow(a, 0);
    }
    return res;
}

void TCallDll::anvendAarligOplAktier(const AarligeAktie& res) {
    for (const auto& [a, recs] : res.rows) {
        if (recs.empty())
            continue;
        for (std::size_t j = 0; j < recs.size(); ++j) {
            if (TAarligOplAktie* eks = a->GetAarligOpl(static_cast<std::int32_t>(j))) {
                convert::ReadAarligOplAktieRec(recs[j], *eks);
            } else {
                auto ny = a->CreateAarligOpl();
                convert::ReadAarligOplAktieRec(recs[j], static_cast<TAarligOplAktie&>(*ny));
                a->AddAarligOpl(std::move(ny));
            }
        }
        while (a->CountAarligOpl() > static_cast<std::int32_t>(recs.size()))
            a->DeleteAarligOpl(a->TVaerdiPapir::GetAarligOpl(a->CountAarligOpl() - 1));
    }
}

TCallDll::AarligeObl TCallDll::modtagAarligOplObligationer(const std::string& isin, pugi::xml_node element) {
    TKunde& k = kunde();
    AarligeObl res;
    auto readRow = [&](TObligation* o, std::int32_t row) {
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
        res.rows.emplace_back(o, std::move(recs));
    };
    if (!isin.empty()) {
        if (TObligation* o = k.FindObligation(isin))
            readRow(o, 0);
        return res;
    }
    std::int32_t row = 0;
    for (std::int32_t i = 0; i < k.CountObligationer(2, true); ++i) {
        TObligation* o = k.GetObligation(i);
        bool harBevaegelse = false;
        for (std::int32_t j = 0; j < o->CountBevaegelser(2) && !harBevaegelse; ++j)
            harBevaegelse = o->GetBevaegelse(j)->IsForPerson(obligationPerson_);
        if (harBevaegelse)
            readRow(o, row++);
    }
    return res;
}

void TCallDll::anvendAarligOplObligationer(const AarligeObl& res) {
    const TKunde& k = kunde();
    for (const auto& [o, recs] : res.rows) {
        if (recs.empty())
            continue;
        for (std::size_t j = 0; j < recs.size(); ++j) {
            if (TAarligOplObligation* eks = o->GetAarligOpl(static_cast<std::int32_t>(j))) {
                convert::ReadAarligOplOblRec(recs[j], *eks);
            } else {
                auto ny = o->CreateAarligOpl();
                auto& a = static_cast<TAarligOplObligation&>(*ny);
                convert::ReadAarligOplOblRec(recs[j], a);
                convert::PrisForNyAarligOplObl(a, o->Fondskode, k);
                o->AddAarligOpl(std::move(ny));
            }
        }
        while (o->CountAarligOpl() > static_cast<std::int32_t>(recs.size()))
            o->DeleteAarligOpl(o->TVaerdiPapir::GetAarligOpl(o->CountAarligOpl() - 1));
    }
}

// ---- New unit values ----

std::vector<double> TCallDll::modtagNyeStykvaerdier(TAktie& aktie, pugi::xml_node element) {
    std::vector<double> values;
    for (std::int32_t j = 0; j < aktie.CountBevaegelser(2); ++j) {
        const double v =
            RoundDec(2, call(DllCall::ModtagNyeStykvaerdier, [&] { return lib_.ModtagNyeStykvaerdier(j); }));
        pugi::xml_node n = child(element, "Modtag_NyeStykvaerdier");
        attr(n, "Bev", j);
        if (n)
            attr(n, "Result", xmllog::amount(v).c_str());
        values.push_back(v);
    }
    return values;
}

// ---- Limits ----

TCallDll::Graenser TCallDll::modtagGraenser() {
    Graenser g;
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
        g.personer.push_back(std::move(aktier));
    }
    return g;
}

void TCallDll::anvendGraenser(const Graenser& g) {
    TAktieGranserPerson& container = kunde().AktieGranserPerson();
    container.Clear();
    for (const auto& aktier : g.personer) {
        auto person = container.CreateAktieGraenseAll();
        for (std::size_t q = 0; q < aktier.size(); ++q) {
            const Graenser::Aktie& a = aktier[q];
            auto aktie = person->CreateAktieGranser();
            aktie->Fondskode = xmllog::text(a.rec.AktFond, sizeof a.rec.AktFond);
            aktie->AvanceIndgangsvrdiFaktisk =
                (static_cast<std::uint16_t>(a.rec.AvanceIndgangsvrdiFaktisk) & 0xFF) != 0;
            for (const TDekGranseVardiRec& v : a.vaerdier) {
                auto value = aktie->CreateGranseObj();
                value->SetVaerdi(v.GraenseKurs);
                value->GraenseNom = v.GraenseNom;
                value->GraenseStkStr = v.GraenseStkStr;
                // The person's dates come from its first share.
                if (q == 0) {
                    auto dato = person->CreateGranseDato();
                    dato->GraenseDato = RecDateToDate(v.GraenseDato);
                    person->AddGranseDato(std::move(dato));
                }
                aktie->AddGranseObj(std::move(value));
            }
            person->AddAktieGranser(std::move(aktie));
        }
        container.AddAktieGraenseAll(std::move(person));
    }
}

} // namespace kursvang
