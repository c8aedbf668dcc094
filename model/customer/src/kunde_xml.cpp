/*
 * Writes a customer's master data as one XML section. The elements come in a fixed order: the
 * first field list, the two percentages and two period fields written by hand, the second field
 * list, then the names and numbers of both persons. The small writers before it each turn one
 * coded field into its text.
 */
#include "kursvang/model/kunde_xml.h"

#include "kursvang/model/enums.h"
#include "kursvang/model/field_walk.h"

namespace kursvang {

void TKundeStamdata::CivilTilstandXml(TXmlTransformer& t, const TKundeStamdata& d) {
    switch (d.CivilTilstand) {
    case 0:
        t.AddString("CivilTilstand", "Gift");
        break;
    case 1:
        t.AddString("CivilTilstand", "Ugift");
        break;
    case 2:
        t.AddString("CivilTilstand", "Samboende");
        break;
    // A code outside 0 to 2 writes no element at all, rather than an empty one.
    default:
        break;
    }
}

void TKundeStamdata::BeskatningXml(TXmlTransformer& t, const TKundeStamdata& d) {
    t.AddString("Beskatning", BeskatningToStr(static_cast<TBeskatning>(d.Beskatning)));
}

void TKundeStamdata::RgnSkPrincipXml(TXmlTransformer& t, const TKundeStamdata& d) {
    t.AddString("RgnSkPrincip", KundeRegnskabPrincipToStr(static_cast<TKundeRgnSkPrincip>(d.RgnSkPrincip)));
}

void TKundeStamdata::GrnsOverSkridXml(TXmlTransformer& t, const TKundeStamdata& d) {
    t.AddString("GrnsOverSkrid", std::to_string(d.GrnsOverSkrid));
}

void WriteKundeStamdataXml(TXmlTransformer& t, const TKundeStamdata& d, const KundePersonerXml& p) {
    // Both field lists are built at the first call and reused by later ones, so they must not
    // depend on the customer being written.
    static const auto foer = TKundeStamdata::FelterFoer();
    static const auto efter = TKundeStamdata::FelterEfter();
    t.BeginSection("StamdataVaerdipapir");
    felt::WriteXmlFields(d, foer, t, nullptr);
    t.AddFloat("OnskAfskPct_P1", d.OnskAfskPct[0]);
    t.AddFloat("OnskAfskPct_P2", d.OnskAfskPct[1]);
    t.AddInteger("EjenPeriodisering", d.EjenPeriodisering, false);
    t.AddInteger("DrftPeriodisering", d.DrftPeriodisering, false);
    felt::WriteXmlFields(d, efter, t, nullptr);
    t.AddString("CprNrP1", p.CprNrP1);
    t.AddString("NavnP1", p.NavnP1);
    t.AddString("CprNrP2", p.CprNrP2);
    t.AddString("NavnP2", p.NavnP2);
    t.EndSection();
}

} // namespace kursvang
