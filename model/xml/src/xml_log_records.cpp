#include "kursvang/model/xml_log_records.h"

#include "kursvang/model/xml_log.h"

namespace kursvang::xmllog {

namespace {

template <std::size_t N>
void txt(pugi::xml_node p, const char* name, const char (&field)[N]) {
    addText(p, name, text(field, N));
}
void dat(pugi::xml_node p, const char* name, const char* field) {
    addText(p, name, recDate(field));
}
void num(pugi::xml_node p, const char* name, double v) {
    addAmount(p, name, v);
}
void integer(pugi::xml_node p, const char* name, long long v) {
    addInt(p, name, v);
}
void pair(pugi::xml_node p, const char* name, const TPersonDouble& v) {
    addPair(p, name, v.P1, v.P2);
}

} // namespace

namespace fields {

void write(pugi::xml_node p, const TDekAktieRec& r, bool s) {
    txt(p, "AktFond", r.AktFond);
    txt(p, "Navn", r.Navn);
    integer(p, "BorsNot", r.BorsNot);
    integer(p, "HovedAkt", r.HovedAkt);
    if (s)
        dat(p, "OvDato", r.OvDato);
    num(p, "OvKurs", r.OvKurs);
    integer(p, "OvGraense", r.OvGraense);
    integer(p, "NBev", r.NBev);
    integer(p, "NAarl", r.NAarl);
    integer(p, "Princip", r.Princip);
    integer(p, "IndkAar", r.IndkAar);
    integer(p, "FraAar", r.FraAar);
    integer(p, "TilAar", r.TilAar);
    integer(p, "DanskDepot", r.DanskDepot);
    integer(p, "InvBevis", r.InvBevis);
}

void write(pugi::xml_node p, const TDekAktieStatusSkiftRec& r, bool) {
    dat(p, "Dato", r.Dato);
    num(p, "Kurs", r.Kurs);
    num(p, "Valutakurs", r.Valutakurs);
    integer(p, "SkiftType", r.SkiftType);
}

void write(pugi::xml_node p, const TDekBevagelseAktieRec& r, bool s) {
    num(p, "AntStyk", r.AntStyk);
    txt(p, "Valuta", r.Valuta);
    num(p, "AktValKurs", r.AktValKurs);
    num(p, "AktStkStr", r.AktStkStr);
    if (s)
        dat(p, "AktDato", r.AktDato);
    num(p, "AktKurs", r.AktKurs);
    num(p, "AktOmk", r.AktOmk);
    integer(p, "AktType", r.AktType);
    integer(p, "AktHoved", r.AktHoved);
    integer(p, "Person", r.Person);
}

void write(pugi::xml_node p, const TDekAarligOplAktieRec& r, bool s) {
    if (s)
        dat(p, "Dato", r.Dato);
    num(p, "Kurs", r.Kurs);
    txt(p, "Valuta", r.Valuta);
    num(p, "ValKursUdb", r.ValKursUdb);
    num(p, "UdbytteKI", r.UdbytteKI);
    num(p, "UdbytteAI", r.UdbytteAI);
    num(p, "UdbytteEjSkat", r.UdbytteEjSkat);
    num(p, "UdbytteSkat", r.UdbytteSkat);
    integer(p, "Ejer", r.Ejer);
    num(p, "UdbytteKI25", r.UdbytteKI25);
    num(p, "UdbytteAI25", r.UdbytteAI25);
    num(p, "Udbytteskat25", r.Udbytteskat25);
    num(p, "UdbytteEjSkat25", r.UdbytteEjSkat25);
    integer(p, "Aar", r.Aar);
    integer(p, "EjerskabOver5Pct", r.EjerskabOver5Pct);
}

void write(pugi::xml_node p, const TDekLagerprincipKursRec& r, bool) {
    dat(p, "Dato", r.Dato);
    num(p, "Kurs", r.Kurs);
    num(p, "ValKurs", r.ValKurs);
}

void write(pugi::xml_node p, const TDekObligationRec& r, bool s) {
    txt(p, "FondsKode", r.FondsKode);
    txt(p, "Navn", r.Navn);
    num(p, "RenteSats", r.RenteSats);
    integer(p, "Tilskriv", r.Tilskriv);
    if (s)
        dat(p, "Termin", r.Termin);
    integer(p, "NBev", r.NBev);
    integer(p, "NAarl", r.NAarl);
    integer(p, "Noteret", r.Noteret);
    integer(p, "MindstRente", r.MindstRente);
    integer(p, "IndbTilSkatP1", r.IndbTilSkatP1);
    integer(p, "IndbTilSkatP2", r.IndbTilSkatP2);
    integer(p, "LaanMidler", r.LaanMidler);
    integer(p, "VedlNaeringP1", r.VedlNaeringP1);
    integer(p, "VedlNaeringP2", r.VedlNaeringP2);
    integer(p, "BorsNoteret", r.BorsNoteret);
    integer(p, "InvBevis", r.InvBevis);
    num(p, "K311297", r.K311297);
    integer(p, "BenytKurs", r.BenytKurs);
    num(p, "K160692", r.K160692);
    num(p, "K311290", r.K311290);
    integer(p, "FraAar", r.FraAar);
    integer(p, "TilAar", r.TilAar);
    integer(p, "IndkAar", r.IndkAar);
    integer(p, "Princip", r.Princip);
    for (const TDekSkat& skat : r.OSkat) {
        pugi::xml_node o = p.append_child("OSkat");
        for (const TDekSkatLinie& l : skat.Linie) {
            pugi::xml_node n = o.append_child("Linie");
            num(n, "AI", l.AI);
            num(n, "KI", l.KI);
            num(n, "PI", l.PI);
        }
    }
    integer(p, "VPRegistreret", r.VPRegistreret);
}

void write(pugi::xml_node p, const TDekBevagelseOblRec& r, bool s) {
    txt(p, "Valuta", r.Valuta);
    num(p, "ValKurs", r.ValKurs);
    num(p, "NomBelob", r.NomBelob);
    if (s) {
        dat(p, "Dato", r.Dato);
        integer(p, "Kl", r.Kl);
    }
    num(p, "Kurs", r.Kurs);
    num(p, "Indeks", r.Indeks);
    num(p, "TransOmk", r.TransOmk);
    num(p, "HandelsRt", r.HandelsRt);
    if (s)
        dat(p, "ValoerDato", r.ValoerDato);
    integer(p, "Person", r.Person);
}

void write(pugi::xml_node p, const TDekAarligOplOblRec& r, bool s) {
    if (s)
        dat(p, "Dato", r.Dato);
    integer(p, "Aar", r.Aar);
    num(p, "Kurs", r.Kurs);
    num(p, "Rente", r.Rente);
    integer(p, "Person", r.Person);
    txt(p, "Valuta", r.Valuta);
    num(p, "ValKursUdb", r.ValKursUdb);
    num(p, "UdbytteKI", r.UdbytteKI);
    integer(p, "IndbTilSkat", r.IndbTilSkat);
    num(p, "UdbytteAI", r.UdbytteAI);
    num(p, "UdbytteEjSkat", r.UdbytteEjSkat);
    num(p, "UdbytteSkat", r.UdbytteSkat);
    num(p, "Indeks", r.Indeks);
}

void write(pugi::xml_node p, const TDekGraenseRec& r, bool) {
    txt(p, "AktFond", r.AktFond);
    integer(p, "NGrDato", r.NGrDato);
    integer(p, "AvanceIndgangsvrdiFaktisk", r.AvanceIndgangsvrdiFaktisk);
}

void write(pugi::xml_node p, const TDekGranseVardiRec& r, bool s) {
    if (s) // the record's own eight-digit text
        addText(p, "GraenseDato", text(r.GraenseDato, sizeof r.GraenseDato));
    num(p, "GraenseKurs", r.GraenseKurs);
    num(p, "GraenseNom", r.GraenseNom);
    num(p, "GraenseStkStr", r.GraenseStkStr);
}

void write(pugi::xml_node p, const TDekSalgLinie& r, bool s) {
    integer(p, "Beskatning", r.Beskatning);
    if (s)
        dat(p, "BevDato", r.BevDato);
    num(p, "NomSalg", r.NomSalg);
    if (s)
        dat(p, "KursDato", r.KursDato);
    num(p, "Kurs", r.Kurs);
    integer(p, "FaktiskKurs", r.FaktiskKurs);
    num(p, "SalgsSum", r.SalgsSum);
    num(p, "AnskfSum", r.AnskfSum);
    num(p, "SkattefriUdbytte", r.SkattefriUdbytte);
    num(p, "Nedslag", r.Nedslag);
    num(p, "Avance", r.Avance);
}

void write(pugi::xml_node p, const TDekSalgsLinieSummer& r, bool) {
    num(p, "SumAvanceSelskabLager", r.SumAvanceSelskabLager);
    num(p, "SumAvanceSelskabRealisation", r.SumAvanceSelskabRealisation);
    num(p, "SumAvancePersIndk", r.SumAvancePersIndk);
    num(p, "SumAvanceSkatfriIndk", r.SumAvanceSkatfriIndk);
}

void write(pugi::xml_node p, const TDekSimAvanceOutput& r, bool) {
    if (!p)
        return;
    for (int i = 0; i < 20; ++i) {
        pugi::xml_node k = p.append_child("Kurs");
        k.append_attribute("Index") = i;
        num(k, "Interval", r.Linie[i].Interval);
        num(k, "Kurs", r.Linie[i].Kurs);
        num(k, "Avance", r.Linie[i].Avance);
    }
}

void write(pugi::xml_node p, const TDekStatusAktieOutput& r, bool) {
    num(p, "Nominel", r.Nominel);
    num(p, "KursVaerdi", r.KursVaerdi);
    num(p, "AnskSum", r.AnskSum);
}

void write(pugi::xml_node p, const TDekStatusOblOutput& r, bool) {
    num(p, "Nominel", r.Nominel);
    num(p, "KursVaerdi", r.KursVaerdi);
    num(p, "AnskSum", r.AnskSum);
}

void write(pugi::xml_node p, const TDekOvsKursOvsNomNoteOutput& r, bool) {
    num(p, "OvsNomPrimo", r.OvsNomPrimo);
    num(p, "OvsNomTilgang", r.OvsNomTilgang);
    num(p, "OvsNomAfgang", r.OvsNomAfgang);
    num(p, "OvsNomUltimo", r.OvsNomUltimo);
    num(p, "OvsKursPrimo", r.OvsKursPrimo);
    num(p, "OvsKursTilgang", r.OvsKursTilgang);
    num(p, "OvsKursAfgang", r.OvsKursAfgang);
    num(p, "OvsKursUltimo", r.OvsKursUltimo);
    num(p, "OvsKursKursReg", r.OvsKursKursReg);
    num(p, "NotePrimo", r.NotePrimo);
    num(p, "NoteTilgang", r.NoteTilgang);
    num(p, "NoteAfgang", r.NoteAfgang);
    num(p, "NoteUltimo", r.NoteUltimo);
    num(p, "NoteKursReg", r.NoteKursReg);
}

void write(pugi::xml_node p, const TDekRegnskabNoteVPOutput& r, bool s) {
    num(p, "AnsPrimo", r.AnsPrimo);
    num(p, "AnsTilgang", r.AnsTilgang);
    num(p, "AnsAfgang", r.AnsAfgang);
    num(p, "AnsUltimo", r.AnsUltimo);
    if (s)
        dat(p, "AnskDato", r.AnskDato);
    num(p, "VaerdiUnder3Aar", r.VaerdiUnder3Aar);
    num(p, "VaerdiOver3Aar", r.VaerdiOver3Aar);
    num(p, "OpsPrimo", r.OpsPrimo);
    num(p, "OpsTilgang", r.OpsTilgang);
    num(p, "OpsAfgang", r.OpsAfgang);
    num(p, "OpsUltimo", r.OpsUltimo);
    num(p, "NedsPrimo", r.NedsPrimo);
    num(p, "NedsTilgang", r.NedsTilgang);
    num(p, "NedsAfgang", r.NedsAfgang);
    num(p, "NedsUltimo", r.NedsUltimo);
    num(p, "VaerdiUltimo", r.VaerdiUltimo);
    num(p, "VaerdiPrimo", r.VaerdiPrimo);
}

void write(pugi::xml_node p, const TDekTotalOvsOutput& r, bool) {
    num(p, "NominelPrimo", r.NominelPrimo);
    num(p, "NominelTilgang", r.NominelTilgang);
    num(p, "NominelAfgang", r.NominelAfgang);
    num(p, "NominelUltimo", r.NominelUltimo);
    num(p, "KursPrimo", r.KursPrimo);
    num(p, "KursTilgang", r.KursTilgang);
    num(p, "KursAfgang", r.KursAfgang);
    num(p, "KursUltimo", r.KursUltimo);
    num(p, "KursRegPrimo", r.KursRegPrimo);
    num(p, "KursRegTilgang", r.KursRegTilgang);
    num(p, "KursRegAfgang", r.KursRegAfgang);
    num(p, "KursKursGns", r.KursKursGns);
    num(p, "KursRealiseret", r.KursRealiseret);
    num(p, "KursUrealiseret", r.KursUrealiseret);
    num(p, "AnskGnsPrimo", r.AnskGnsPrimo);
    num(p, "AnskGnsTilgang", r.AnskGnsTilgang);
    num(p, "AnskGnsAfgang", r.AnskGnsAfgang);
    num(p, "AnskGnsUltimo", r.AnskGnsUltimo);
    num(p, "AnskGnsGns", r.AnskGnsGns);
    num(p, "AnskGnsRealiseret", r.AnskGnsRealiseret);
    num(p, "AnskGnsUrealiseret", r.AnskGnsUrealiseret);
    num(p, "AnskLifoPrimo", r.AnskLifoPrimo);
    num(p, "AnskLifoTilgang", r.AnskLifoTilgang);
    num(p, "AnskLifoAfgang", r.AnskLifoAfgang);
    num(p, "AnskLifoUltimo", r.AnskLifoUltimo);
    num(p, "AnskLifoGnsKurs", r.AnskLifoGnsKurs);
    num(p, "AnskLifoRealiseret", r.AnskLifoRealiseret);
    num(p, "AnskLifoUrealiseret", r.AnskLifoUrealiseret);
    num(p, "AnskSum20090525Ultimo2009", r.AnskSum20090525Ultimo2009);
}

// The log shows the share tax fields in the order of the tax return, not the record's.
void write(pugi::xml_node p, const TDekAktieAvanceUdskrift& r, bool) {
    pair(p, "Felt502Udskrift", r.Felt502Udskrift);
    pair(p, "Felt504Udskrift", r.Felt504Udskrift);
    pair(p, "Felt239Udskrift", r.Felt239Udskrift);
    pair(p, "Felt312Udskrift", r.Felt312Udskrift);
    pair(p, "Felt314Udskrift", r.Felt314Udskrift);
    pair(p, "Felt434Udskrift", r.Felt434Udskrift);
    pair(p, "FeltTabUdskrift", r.FeltTabUdskrift);
}

void write(pugi::xml_node p, const TDekObligationAvanceUdskrift& r, bool) {
    pair(p, "Felt214Udskrift", r.Felt214Udskrift);
    pair(p, "Felt239Udskrift", r.Felt239Udskrift);
    pair(p, "Felt327Udskrift", r.Felt327Udskrift);
    pair(p, "Felt328Udskrift", r.Felt328Udskrift);
    pair(p, "Felt330Udskrift", r.Felt330Udskrift);
    pair(p, "Felt434Udskrift", r.Felt434Udskrift);
    pair(p, "FeltTabUdskrift", r.FeltTabUdskrift);
}

void write(pugi::xml_node p, const TDekGenerelSkat& r, bool) {
    pair(p, "Felt214", r.Felt214);
    pair(p, "Felt233", r.Felt233);
    pair(p, "Felt239", r.Felt239);
    pair(p, "Felt247", r.Felt247);
    pair(p, "Felt310", r.Felt310);
    pair(p, "Felt312", r.Felt312);
    pair(p, "Felt316", r.Felt316);
    pair(p, "Felt327", r.Felt327);
    pair(p, "Felt328", r.Felt328);
    pair(p, "Felt330", r.Felt330);
    pair(p, "Felt501", r.Felt501);
    pair(p, "Felt502", r.Felt502);
    pair(p, "Felt505", r.Felt505);
    pair(p, "Felt532", r.Felt532);
    pair(p, "Felt624", r.Felt624);
}

// The transfer rows of shares, certificates and bonds share their head, and
// their realised gains and movements of the year; shares and certificates also
// their share-income and capital-income gains and losses.
template <class Row>
void writeTransferHead(pugi::xml_node p, const Row& r) {
    txt(p, "Tekst", r.Tekst);
    num(p, "AndelPerson1", r.AndelPerson1);
    txt(p, "SeNrRegNr", r.SeNrRegNr);
    txt(p, "KontoNrDepotNr", r.KontoNrDepotNr);
    txt(p, "FondsKode", r.FondsKode);
}

template <class Row>
void writeTransferAiKi(pugi::xml_node p, const Row& r) {
    num(p, "SkatPlKursAvanceAIPrimo", r.SkatPlKursAvanceAIPrimo);
    num(p, "SkatPlKursAvanceAIUltimo", r.SkatPlKursAvanceAIUltimo);
    num(p, "FradBeretTabAIPrimo", r.FradBeretTabAIPrimo);
    num(p, "FradBeretTabAIUltimo", r.FradBeretTabAIUltimo);
    num(p, "SkatPlKursAvanceKIPrimo", r.SkatPlKursAvanceKIPrimo);
    num(p, "SkatPlKursAvanceKIUltimo", r.SkatPlKursAvanceKIUltimo);
    num(p, "FradBeretTabKIPrimo", r.FradBeretTabKIPrimo);
    num(p, "FradBeretTabKIUltimo", r.FradBeretTabKIUltimo);
}

template <class Row>
void writeTransferMoves(pugi::xml_node p, const Row& r) {
    num(p, "RealGevinstTabPrimo", r.RealGevinstTabPrimo);
    num(p, "RealGevinstTabUltimo", r.RealGevinstTabUltimo);
    num(p, "TilgangNomVaerdiPrimo", r.TilgangNomVaerdiPrimo);
    num(p, "TilgangNomVaerdiUltimo", r.TilgangNomVaerdiUltimo);
    num(p, "TilgangKoebsPrisPrimo", r.TilgangKoebsPrisPrimo);
    num(p, "TilgangKoebsPrisUltimo", r.TilgangKoebsPrisUltimo);
    num(p, "AfgangNomVaerdiPrimo", r.AfgangNomVaerdiPrimo);
    num(p, "AfgangNomVaerdiUltimo", r.AfgangNomVaerdiUltimo);
    num(p, "AfgangSalgsprisPrimo", r.AfgangSalgsprisPrimo);
    num(p, "AfgangSalgsprisUltimo", r.AfgangSalgsprisUltimo);
    num(p, "KursReguVedrAfgangPrimo", r.KursReguVedrAfgangPrimo);
    num(p, "KursReguVedrAfgangUltimo", r.KursReguVedrAfgangUltimo);
    num(p, "KursReguVedrPrimoBehold", r.KursReguVedrPrimoBehold);
    num(p, "KursReguVedrUltimoBehold", r.KursReguVedrUltimoBehold);
}

void write(pugi::xml_node p, const TDekAktRec& r, bool) {
    writeTransferHead(p, r);
    integer(p, "AktieType", r.AktieType);
    num(p, "NomVaerdiPrimo", r.NomVaerdiPrimo);
    num(p, "NomVaerdiUltimo", r.NomVaerdiUltimo);
    num(p, "KursUltimo", r.KursUltimo);
    num(p, "KursVaerdiPrimo", r.KursVaerdiPrimo);
    num(p, "KursVaerdiUltimo", r.KursVaerdiUltimo);
    num(p, "AnskafSumPrimo", r.AnskafSumPrimo);
    num(p, "AnskafSumUltimo", r.AnskafSumUltimo);
    num(p, "UdbytteUIndeholdtSkatPrimo", r.UdbytteUIndeholdtSkatPrimo + r.UdbytteUIndeholdtSkatPrimoNoteret);
    num(p, "UdbytteUIndeholdtSkatUltimo",
        r.UdbytteUIndeholdtSkatUltimo + r.UdbytteUIndeholdtSkatUltimoNoteret);
    num(p, "UdbytteMIndeholdtSkatPrimo", r.UdbytteMIndeholdtSkatPrimo);
    num(p, "UdbytteMIndeholdtSkatUltimo", r.UdbytteMIndeholdtSkatUltimo);
    writeTransferAiKi(p, r);
    writeTransferMoves(p, r);
    integer(p, "EjerOver5Pct", r.EjerOver5Pct);
}

void write(pugi::xml_node p, const TDekInvRec& r, bool) {
    writeTransferHead(p, r);
    integer(p, "InvType", r.InvType);
    num(p, "NomVaerdiPrimo", r.NomVaerdiPrimo);
    num(p, "NomVaerdiUltimo", r.NomVaerdiUltimo);
    num(p, "KursUltimo", r.KursUltimo);
    num(p, "KursVaerdiPrimo", r.KursVaerdiPrimo);
    num(p, "KursVaerdiUltimo", r.KursVaerdiUltimo);
    num(p, "AnskafSumPrimo", r.AnskafSumPrimo);
    num(p, "AnskafSumUltimo", r.AnskafSumUltimo);
    num(p, "UdlodningAIPrimoIndbTilSk", r.UdlodningAIPrimoIndbTilSk + r.UdlodningAIPrimoIndbTilSkNoteret);
    num(p, "UdlodningAIUltimoIndbTilSk", r.UdlodningAIUltimoIndbTilSk + r.UdlodningAIUltimoIndbTilSkNoteret);
    num(p, "UdlodningAIPrimoEjIndbTilSk",
        r.UdlodningAIPrimoEjIndbTilSk + r.UdlodningAIPrimoEjIndbTilSkNoteret);
    num(p, "UdlodningAIUltimoEjIndbTilSk",
        r.UdlodningAIUltimoEjIndbTilSk + r.UdlodningAIUltimoEjIndbTilSkNoteret);
    num(p, "UdlodningAIudenSkatPrimo", r.UdlodningAIudenSkatPrimo + r.UdlodningAIudenSkatPrimoNoteret);
    num(p, "UdlodningAIudenSkatUltimo", r.UdlodningAIudenSkatUltimo + r.UdlodningAIudenSkatUltimoNoteret);
    num(p, "UdlodningKIPrimo", r.UdlodningKIPrimo);
    num(p, "UdlodningKIUltimo", r.UdlodningKIUltimo);
    num(p, "UdlodningKIudenSkatPrimo", r.UdlodningKIudenSkatPrimo);
    num(p, "UdlodningKIudenSkatUltimo", r.UdlodningKIudenSkatUltimo);
    num(p, "UdlodningEjBeskatPrimo", r.UdlodningEjBeskatPrimo);
    num(p, "UdlodningEjBeskatUltimo", r.UdlodningEjBeskatUltimo);
    num(p, "UdlodningMIndeholdtSkatPrimo", r.UdlodningMIndeholdtSkatPrimo);
    num(p, "UdlodningMIndeholdtSkatUltimo", r.UdlodningMIndeholdtSkatUltimo);
    writeTransferAiKi(p, r);
    writeTransferMoves(p, r);
    integer(p, "InvesteringsType", r.InvesteringsType);
    integer(p, "IndberettetTilSKAT", r.IndberettetTilSKAT);
    num(p, "SkatPlKursAvanceKIPrimoPgf19", r.SkatPlKursAvanceKIPrimoPgf19);
    num(p, "SkatPlKursAvanceKIUltimoPgf19", r.SkatPlKursAvanceKIUltimoPgf19);
}

void write(pugi::xml_node p, const TDekOblRec& r, bool) {
    writeTransferHead(p, r);
    num(p, "NomVaerdiPrimo", r.NomVaerdiPrimo);
    num(p, "NomVaerdiUltimo", r.NomVaerdiUltimo);
    num(p, "KursUltimo", r.KursUltimo);
    num(p, "IndeksFaktorUltimo", r.IndeksFaktorUltimo);
    num(p, "KursIndeksFaktorUltimo", r.KursIndeksFaktorUltimo);
    num(p, "KursVaerdiPrimo", r.KursVaerdiPrimo);
    num(p, "KursVaerdiUltimo", r.KursVaerdiUltimo);
    num(p, "AnskafSumPrimo", r.AnskafSumPrimo);
    num(p, "AnskafSumUltimo", r.AnskafSumUltimo);
    num(p, "RenteIndtaegtPrimo", r.RenteIndtaegtPrimo);
    num(p, "RenteIndtaegtUltimo", r.RenteIndtaegtUltimo);
    num(p, "HandelsRenterPrimo", r.HandelsRenterPrimo);
    num(p, "HandelsRenterUltimo", r.HandelsRenterUltimo);
    num(p, "SkatPlKursAvancePrimo", r.SkatPlKursAvancePrimo);
    num(p, "SkatPlKursAvanceUltimo",
        r.SkatPlKursAvanceUltimoSelskab + r.SkatPlKursAvanceUltimoNoteret + r.SkatPlKursAvanceUltimoUnoteret);
    writeTransferMoves(p, r);
}

} // namespace fields

} // namespace kursvang::xmllog
