// The test-mode views of the transfer blocks, the share limits and the share gains.

#include "kursvang/ui/diagnostics/diag_views.h"

#include "kursvang/datafiles/transfer_pr.h"
#include "kursvang/datafiles/transfer_sk.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/exception.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/kunde_tal.h"

#include <QTreeWidget>
#include <cmath>
#include <exception>

namespace kursvang {

namespace {

// Widths count characters, as the sibling program's fixed columns do (æøå are one).
std::string padRight(const std::string& text, std::size_t width) {
    const std::size_t length = Utf8Length(text);
    // A text at or over the width is returned uncut, which moves the columns after it to the
    // right; the test also keeps the unsigned subtraction from wrapping.
    return length >= width ? text : text + std::string(width - length, ' ');
}

std::string dec2(double v) {
    return FormatFloat2Dec(v);
}

// The lines of one row: name ": " value.
struct RowLines {
    std::vector<DiagNode> lines;
    void text(const char* name, const std::string& value) {
        lines.push_back({std::string(name) + ": " + value, {}});
    }
    void num(const char* name, double value) { text(name, dec2(value)); }
    void whole(const char* name, long long value) { text(name, std::to_string(value)); }
    // Writes two lines from one stem: "NomVaerdi" gives "NomVaerdiPrimo" and "NomVaerdiUltimo", so
    // callers pass the name without its ending.
    void pu(const char* name, double primo, double ultimo) {
        text((std::string(name) + "Primo").c_str(), dec2(primo));
        text((std::string(name) + "Ultimo").c_str(), dec2(ultimo));
    }
};

void head(RowLines& r, const TAPRowBase& row) {
    r.text("Tekst", row.GetTekst());
    r.num("AndelPerson1", row.AndelPerson1);
}

void accounts(RowLines& r, const TAPRowBase& row) {
    r.text("SeNrRegNr", row.GetSeNrRegNr());
    r.text("KontoNrDepotNr", row.GetKontoNrDepotNr());
    r.text("FondsKode", row.GetFondsKode());
}

// Takes the TAPAfslutning part that share and certificate rows have; bond rows do not pass through
// here and write a single SkatPlKursAvance pair instead.
void afslutningAIKI(RowLines& r, const TAPAfslutning& a) {
    r.pu("SkatPlKursAvanceAI", a.SkatPlKursAvanceAIPrimo, a.SkatPlKursAvanceAIUltimo);
    r.pu("FradBeretTabAI", a.FradBeretTabAIPrimo, a.FradBeretTabAIUltimo);
    r.pu("SkatPlKursAvanceKI", a.SkatPlKursAvanceKIPrimo, a.SkatPlKursAvanceKIUltimo);
    r.pu("FradBeretTabKI", a.FradBeretTabKIPrimo, a.FradBeretTabKIUltimo);
}

// The closing amounts, which the bond row holds under the same names.
template <class Row>
void tail(RowLines& r, const Row& a) {
    // A template because the rows need only have members of these names, not a common base that
    // holds them; a row type lacking one fails to compile.
    r.pu("RealGevinstTab", a.RealGevinstTabPrimo, a.RealGevinstTabUltimo);
    r.pu("TilgangNomVaerdi", a.TilgangNomVaerdiPrimo, a.TilgangNomVaerdiUltimo);
    r.pu("TilgangKoebsPris", a.TilgangKoebsPrisPrimo, a.TilgangKoebsPrisUltimo);
    r.pu("AfgangNomVaerdi", a.AfgangNomVaerdiPrimo, a.AfgangNomVaerdiUltimo);
    r.pu("AfgangSalgspris", a.AfgangSalgsprisPrimo, a.AfgangSalgsprisUltimo);
    r.pu("KursReguVedrAfgang", a.KursReguVedrAfgangPrimo, a.KursReguVedrAfgangUltimo);
    r.num("KursReguVedrPrimoBehold", a.KursReguVedrPrimoBehold);
    r.num("KursReguVedrUltimoBehold", a.KursReguVedrUltimoBehold);
}

std::string itemTitle(const char* word, int number, const TAPRowBase& row) {
    // The two percentages are rounded separately, and rounding halves to even keeps the pair at
    // 100: 50.5 gives 50 and 49.5 gives 50, where rounding halves up would give 51 and 50.
    const long long p1 = RoundToEven(row.AndelPerson1);
    const long long p2 = RoundToEven(100 - row.AndelPerson1);
    return std::string(word) + std::to_string(number) + ": " + row.GetTekst() + " (P1:" + std::to_string(p1) +
           ", P2:" + std::to_string(p2) + ")";
}

} // namespace

// Splits the value into its floor and a remainder from 0 up to 1, so negative values need no case
// of their own: -2.5 has the floor -3 and the remainder 0.5, -3 is odd, and the result is -2. A
// tie goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
long long RoundToEven(double value) {
    const double lower = std::floor(value);
    const double diff = value - lower;
    if (diff > 0.5)
        return static_cast<long long>(lower) + 1;
    if (diff < 0.5)
        return static_cast<long long>(lower);
    const long long l = static_cast<long long>(lower);
    return l % 2 == 0 ? l : l + 1;
}

DiagNode OverfoerselSkNode(const TASData2SkObj& block) {
    struct Field {
        const char* number;
        // A pointer to member lets one table entry read the same field from both P1 and P2, so the
        // two amount columns cannot come from different fields.
        double TASFelter::*amount;
        const char* description;
    };
    static const Field fields[] = {
        {"214", &TASFelter::Felt214, "KapIndkUdenIndeholdtSkat"},
        {"233", &TASFelter::Felt233, "KapIndkUdbytteObl"},
        {"239", &TASFelter::Felt239, "KapIndkBlandedeOgOblInvesterende"},
        {"247", &TASFelter::Felt247, "KapIndkUdlodningMedIndeholdtSkat"},
        {"310", &TASFelter::Felt310, "UdbytteAfDkUNoteredeAktierIDkDepotMedIndeholdtSkat"},
        {"312", &TASFelter::Felt312, "AndenAktieIndkUNoteredeAktierUdenIndeholdtSkat"},
        {"316", &TASFelter::Felt316, "UdbytteAfDkUNoteredeAktierEjIDepotMedIndeholdtSkat"},
        {"327", &TASFelter::Felt327, "KapIndkUdenIndeholdtSkatNoteret"},
        {"328", &TASFelter::Felt328, "KapIndkUdenIndeholdtSkatUnoteret"},
        {"330", &TASFelter::Felt330, "KapIndkOblInvesteringsforeningsbevis"},
        {"501", &TASFelter::Felt501, "UdbytteAfDkNoteredeAktierIDkDepotMedIndeholdtSkat"},
        {"502", &TASFelter::Felt502, "AndenAktieIndkNoteredeAktierUdenIndeholdtSkat"},
        {"505", &TASFelter::Felt505, "UdbytteAfDkNoteredeAktierEjIDepotMedIndeholdtSkat"},
        {"532", &TASFelter::Felt532, "???til skat???"},
        {"624", &TASFelter::Felt624, "Felt 624"},
    };
    DiagNode top{"Felter til Velkar:Skat (dll: _BeregnOverfoerPRSkat)", {}};
    top.children.push_back({"DLL:  Person1:     Person2:     Beskrivelse:", {}});
    // The widths 6, 13 and 13 match the heading line above: "DLL:" starts at column 0, "Person1:"
    // at 6 and "Person2:" at 19. Changing a width means changing the spaces in the heading too.
    for (const Field& f : fields)
        top.children.push_back({padRight(std::string(f.number) + ":", 6) +
                                    padRight(dec2(block.P1.*f.amount), 13) +
                                    padRight(dec2(block.P2.*f.amount), 13) + f.description,
                                {}});
    return top;
}

// Returns the three groups in a fixed order, also when a group has no rows. A row's lines are
// collected in a fresh RowLines, in the order they are to be shown, and then moved under a title
// that counts from 1 while the block is indexed from 0.
std::vector<DiagNode> OverfoerselPrNodes(const TAPData2PrObj& block) {
    DiagNode aktier{"Aktier", {}}, obligationer{"Obligationer", {}}, beviser{"Investeringsbeviser", {}};
    for (int i = 0; i < block.AktieCount(); ++i) {
        const TAPAktieObj& a = block.GetAktieObj(i);
        RowLines r;
        head(r, a);
        accounts(r, a);
        r.whole("AktieType", a.AktieType);
        r.pu("NomVaerdi", a.NomVaerdiPrimo, a.NomVaerdiUltimo);
        r.num("KursUltimo", a.KursUltimo);
        r.pu("KursVaerdi", a.KursVaerdiPrimo, a.KursVaerdiUltimo);
        r.pu("AnskafSum", a.AnskafSumPrimo, a.AnskafSumUltimo);
        r.pu("UdbytteUIndeholdtSkat", a.UdbytteUIndeholdtSkatPrimo, a.UdbytteUIndeholdtSkatUltimo);
        r.pu("UdbytteMIndeholdtSkat", a.UdbytteMIndeholdtSkatPrimo, a.UdbytteMIndeholdtSkatUltimo);
        afslutningAIKI(r, a);
        tail(r, a);
        r.num("EjerOver5Pct", a.IndbTilSkat);
        aktier.children.push_back({itemTitle("Aktie ", i + 1, a), std::move(r.lines)});
    }
    for (int i = 0; i < block.ObligationCount(); ++i) {
        const TAPObligationObj& o = block.GetObligationObj(i);
        RowLines r;
        head(r, o);
        r.whole("ObligationType", o.ObligationType);
        accounts(r, o);
        r.pu("NomVaerdi", o.NomVaerdiPrimo, o.NomVaerdiUltimo);
        r.num("KursUltimo", o.KursUltimo);
        r.num("IndeksFaktorUltimo", o.IndeksFaktorUltimo);
        r.num("KursIndeksFaktorUltimo", o.KursIndeksFaktorUltimo);
        r.pu("KursVaerdi", o.KursVaerdiPrimo, o.KursVaerdiUltimo);
        r.pu("AnskafSum", o.AnskafSumPrimo, o.AnskafSumUltimo);
        r.pu("RenteIndtaegt", o.RenteIndtaegtPrimo, o.RenteIndtaegtUltimo);
        r.pu("HandelsRenter", o.HandelsRenterPrimo, o.HandelsRenterUltimo);
        r.pu("SkatPlKursAvance", o.SkatPlKursAvancePrimo, o.SkatPlKursAvanceUltimo);
        tail(r, o);
        obligationer.children.push_back({itemTitle("Obligation ", i + 1, o), std::move(r.lines)});
    }
    for (int i = 0; i < block.InvBevisCount(); ++i) {
        const TAPInvBevisObj& v = block.GetInvBevisObj(i);
        RowLines r;
        head(r, v);
        accounts(r, v);
        r.whole("InvType", v.InvType);
        r.pu("NomVaerdi", v.NomVaerdiPrimo, v.NomVaerdiUltimo);
        r.num("KursUltimo", v.KursUltimo);
        r.pu("KursVaerdi", v.KursVaerdiPrimo, v.KursVaerdiUltimo);
        r.pu("AnskafSum", v.AnskafSumPrimo, v.AnskafSumUltimo);
        r.pu("UdlodningAI", v.UdlodningAIPrimo, v.UdlodningAIUltimo);
        r.pu("UdlodningAIudenSkat", v.UdlodningAIudenSkatPrimo, v.UdlodningAIudenSkatUltimo);
        r.pu("UdlodningKI", v.UdlodningKIPrimo, v.UdlodningKIUltimo);
        r.pu("UdlodningMIndeholdtSkat", v.UdlodningMIndeholdtSkatPrimo, v.UdlodningMIndeholdtSkatUltimo);
        r.pu("UdlodningKIudenSkat", v.UdlodningKIudenSkatPrimo, v.UdlodningKIudenSkatUltimo);
        r.pu("UdlodningEjBeskat", v.UdlodningEjBeskatPrimo, v.UdlodningEjBeskatUltimo);
        afslutningAIKI(r, v);
        tail(r, v);
        r.whole("InvesteringsType", v.InvesteringsType);
        r.lines.push_back({"Indberettet til SKAT / (u)noteret: " + std::to_string(v.IndbTilSkat), {}});
        beviser.children.push_back({itemTitle("Investeringsbevis ", i + 1, v), std::move(r.lines)});
    }
    return {aktier, obligationer, beviser};
}

// The two blocks are loaded from the customer file independently: one that does not load adds
// nothing and does not stop the other. The result holds from none to four top nodes, one for the
// Sk block and three for the Pr block.
std::vector<DiagNode> OverfoerselNodes(const std::string& kundeFil) {
    std::vector<DiagNode> nodes;
    TASData2SkValidatorObj skValidator;
    if (auto sk = LoadASData2Sk(kundeFil, skValidator))
        nodes.push_back(OverfoerselSkNode(*sk));
    TAPData2PrValidatorObj prValidator;
    if (auto pr = LoadAPData2Pr(kundeFil, prValidator))
        for (DiagNode& n : OverfoerselPrNodes(*pr))
            nodes.push_back(std::move(n));
    return nodes;
}

// Builds one node that starts expanded. The person count decides the summary: none gives the count
// line alone, one gives the figures for p1, two or more give p1 and p2 side by side.
std::vector<DiagNode> AktieGraenserNodes(const TAktieGranserPerson& granser) {
    const int persons = granser.CountAktieGraenseAll();
    DiagNode top{"Indholdet af Kunde.AktieGranserPerson", {}, true};
    top.children.push_back({"Antal personer: " + std::to_string(persons), {}});
    if (persons == 1) {
        const TAktieGranserAll& p1 = granser.GetAktieGraenseAll(0);
        top.children.push_back({"Antal datoer p1: " + std::to_string(p1.CountGranseDatoer()), {}});
        top.children.push_back({"Antal aktier p1: " + std::to_string(p1.CountAktieGranser()), {}});
        if (p1.CountAktieGranser() > 0)
            top.children.push_back(
                {"Antal grænser på 1. aktie: " + std::to_string(p1.GetAktieGranser(0).CountGranseObj()), {}});
    } else if (persons >= 2) {
        const TAktieGranserAll& p1 = granser.GetAktieGraenseAll(0);
        const TAktieGranserAll& p2 = granser.GetAktieGraenseAll(1);
        top.children.push_back({"Antal datoer (p1/p2): " + std::to_string(p1.CountGranseDatoer()) + "/" +
                                    std::to_string(p2.CountGranseDatoer()),
                                {}});
        top.children.push_back({"Antal aktier(p1/p2): " + std::to_string(p1.CountAktieGranser()) + "/" +
                                    std::to_string(p2.CountAktieGranser()),
                                {}});
    }
    if (persons >= 1) {
        // The price limits are listed for the first person alone, also when there are two. Share
        // titles count from 1, while the price lines show the index k from 0.
        const TAktieGranserAll& p1 = granser.GetAktieGraenseAll(0);
        for (int i = 0; i < p1.CountAktieGranser(); ++i) {
            DiagNode aktie{"Aktie " + std::to_string(i + 1) + ": ", {}};
            const TGransePrAktieObj& a = p1.GetAktieGranser(i);
            for (int k = 0; k < a.CountGranseObj(); ++k)
                aktie.children.push_back(
                    {"Kurs index " + std::to_string(k) + ": " + dec2(a.GetGranseObj(k).GraenseKurs), {}});
            top.children.push_back(std::move(aktie));
        }
    }
    return {top};
}

namespace {

// Amounts with thousands points and the two decimals of the mask "99,999,999.99", right-aligned in 11.
std::string avanceBeloeb(double value) {
    // The text is padded but not cut: one of eight characters gets three leading spaces, and one
    // of 11 or more is kept whole.
    std::string text = FormatReal(0, CountDecimals("99,999,999.99"), true, value);
    return text.size() >= 11 ? text : std::string(11 - text.size(), ' ') + text;
}

std::string avanceDato(double date) {
    return FormatDateTimeStr("dd-mm-yyyy", date);
}

std::string beskatningTekst(std::int32_t beskatning) {
    // The value 20 gets its text here and does not reach SalgSkatToStr; other values go through
    // the lookup, whose exception is turned into an empty text.
    if (beskatning == 20)
        return "(tom/sum, gråtonet)";
    try {
        return SalgSkatToStr(static_cast<TSalgSkat>(beskatning));
    } catch (const std::exception&) {
        // A class without a text shows its number alone: the view lists what the shares hold.
        return {};
    }
}

} // namespace

// The class text is padded to 20 characters so that the amounts after it line up. "(tom/sum,
// gråtonet)" has 19 characters and gets one space; counted in bytes it would be 20 and get none.
// The number before it is not padded, so lines with one and two digits differ by one column.
std::string AktieAvanceLinje(const TAvanceObj& line) {
    return "Beskatning: " + std::to_string(line.Beskatning) + ", " +
           padRight(beskatningTekst(line.Beskatning), 20) + "," + "NomSalg: " + avanceBeloeb(line.NomSalg) +
           ", BevDato: " + avanceDato(line.BevDato) + ", KursDato: " + avanceDato(line.KursDato) +
           ", Kurs: " + avanceBeloeb(line.Kurs) + ", SalgsSum: " + avanceBeloeb(line.SalgsSum) +
           ", AnskfSum: " + avanceBeloeb(line.AnskfSum) +
           ", SkattefriUdbytte: " + avanceBeloeb(line.SkattefriUdbytte) +
           ", Nedslag: " + avanceBeloeb(line.Nedslag) + ", Avance: " + avanceBeloeb(line.Avance) +
           ", NomBeholdning31122005: " + avanceBeloeb(line.NomBeholdning31122005);
}

// Reads the sales lines as they lie on the customer and calculates nothing, so the calculation
// must have run first, as ShowAktieAvance does. A share and person with a TNySalgPerson get a node
// even when it holds no lines.
std::vector<DiagNode> AktieAvanceNodes(const TKunde& kunde) {
    std::vector<DiagNode> nodes;
    for (std::int32_t i = 0; i < kunde.CountAktier(true); ++i) {
        const TAktie* aktie = kunde.GetAktie(i);
        // A missing share is skipped but the titles still use the index, so without the second
        // share they go from 1 to 3.
        if (!aktie)
            continue;
        for (std::int32_t p = 0; p < 2; ++p) {
            const TNySalgPerson* salg = aktie->GetNySalgPerson(p);
            if (!salg)
                continue;
            DiagNode node{"AktieAvance aktie " + std::to_string(i + 1) + " (person " + std::to_string(p + 1) +
                              ")",
                          {},
                          true};
            for (std::int32_t l = 0; l < salg->CountAvanceObj(); ++l)
                node.children.push_back({AktieAvanceLinje(salg->GetAvanceObj(l)), {}});
            nodes.push_back(std::move(node));
        }
    }
    return nodes;
}

namespace {

// Walks the node and its children depth first. A null parent puts the item at the top level of the
// tree. The constructor hands ownership to the tree or the parent item, so clear() deletes the
// items and no pointer to them may be kept past it.
void addNode(QTreeWidgetItem* parent, QTreeWidget* tree, const DiagNode& node) {
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, QString::fromStdString(node.text));
    for (const DiagNode& child : node.children)
        addNode(item, tree, child);
    // Expansion is a state of the view, so it is set after the item has joined the tree.
    if (node.expanded)
        item->setExpanded(true);
}

} // namespace

void FillDiagTree(QTreeWidget* tree, const std::vector<DiagNode>& nodes) {
    tree->clear();
    for (const DiagNode& n : nodes)
        addNode(nullptr, tree, n);
}

// The fields are read back from the file, not from kunde, so the order matters: limit control,
// save, then load. Without the save the view would show the file's earlier content.
// RunGranseKontrol stands outside the try, so an exception from it goes to the caller and not to
// the message below.
void ShowOverfoerselFelter(QTreeWidget* tree, TKunde& kunde, const std::function<std::string()>& kundeFil,
                           const std::function<bool()>& save) {
    RunGranseKontrol(&kunde);
    try {
        // An empty save function skips the saving. A save that answers false throws to reach the
        // same message as a failed load; the tree is not yet cleared then and keeps its old nodes.
        if (save && !save())
            throw Exception("save");
        tree->clear();
        // The file name is asked for after the save, so a name chosen while saving is the one
        // read.
        for (const DiagNode& n : OverfoerselNodes(kundeFil ? kundeFil() : std::string()))
            addNode(nullptr, tree, n);
        // Without top-level items index(0, 0) would be invalid. The first top node alone is opened
        // with its descendants: the Sk node, or "Aktier" when there is no Sk block.
        if (tree->topLevelItemCount() > 0)
            tree->expandRecursively(tree->model()->index(0, 0));
    } catch (const std::exception&) {
        ShowMessage("Der er sket en fejl! Prøv at gemme filen før du ønsker at få vist Skat og PR felter.",
                    MsgDlgType::Error, mbOK);
    }
}

void ShowAktieGraenser(QTreeWidget* tree, const TKunde& kunde) {
    FillDiagTree(tree, AktieGraenserNodes(kunde.AktieGranserPerson()));
}

void ShowAktieAvance(QTreeWidget* tree, TKunde& kunde) {
    // The figures are not shown, but the calculation's log has them as it always had; the customer keeps
    // the gains' sales lines with their tax fields, which the view shows.
    (void)BeregnAktieTal(kunde, kunde.GetBeregningsRamme(), true);
    FillDiagTree(tree, AktieAvanceNodes(kunde));
}

} // namespace kursvang
