#include "kursvang/model/kunde_xml.h"

#include "kursvang/model/enums.h"

namespace kursvang {

void WriteKundeStamdataXml(TXmlTransformer& t, const TKundeStamdata& d, const KundePersonerXml& p) {
    t.BeginSection("StamdataVaerdipapir");
    t.AddString("KundeNr", d.KundeNr);
    t.AddString("Adr1", d.Adr1);
    t.AddString("Adr2", d.Adr2);
    t.AddString("Adr3", d.Adr3);
    t.AddString("Adr4", d.Adr4);
    t.AddInteger("PostNr", d.PostNr, false);
    t.AddString("By", d.By);
    t.AddString("Tlf", d.Tlf);
    t.AddString("CVRNr", d.CVRNr);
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
    default:
        break;
    }
    t.AddBoolean("GiftHeleAaret", d.GiftHeleAaret);
    t.AddInteger("BeskatningId", d.Beskatning, false);
    t.AddString("Beskatning", BeskatningToStr(static_cast<TBeskatning>(d.Beskatning)));
    t.AddInteger("RgnSkPrincipId", d.RgnSkPrincip, false);
    t.AddString("RgnSkPrincip", KundeRegnskabPrincipToStr(static_cast<TKundeRgnSkPrincip>(d.RgnSkPrincip)));
    t.AddInteger("GrnsOverSkridId", d.GrnsOverSkrid, false);
    t.AddString("GrnsOverSkrid", std::to_string(d.GrnsOverSkrid));
    t.AddFloat("OnskAfskPct_P1", d.OnskAfskPct[0]);
    t.AddFloat("OnskAfskPct_P2", d.OnskAfskPct[1]);
    t.AddInteger("EjenPeriodisering", d.EjenPeriodisering, false);
    t.AddInteger("DrftPeriodisering", d.DrftPeriodisering, false);
    t.AddDate("StartDato", d.StartDato);
    t.AddDate("SlutDato", d.SlutDato);
    t.AddString("LastUsedDriftsFondskode", d.LastUsedDriftsFondskode);
    t.AddBoolean("VurderPrincip", d.VurderPrincip);
    t.AddBoolean("VrdiAnskafsum", d.VrdiAnskafsum);
    t.AddBoolean("AnskafsumPrincip", d.AnskafsumPrincip);
    t.AddString("Email", d.Email);
    t.AddString("CprNrP1", p.CprNrP1);
    t.AddString("NavnP1", p.NavnP1);
    t.AddString("CprNrP2", p.CprNrP2);
    t.AddString("NavnP2", p.NavnP2);
    t.EndSection();
}

} // namespace kursvang
