// The enable rule of the main window's commands and their help contexts.

#include "kursvang/ui/main/menu_state.h"

#include "kursvang/ui/commands/main_command_seams.h"

namespace kursvang {

namespace {

// The yearly node counts as a share node here. The movement commands must therefore also ask
// isTableNode, which leaves it out.
bool isAktieNode(MenuNode n) {
    return n == MenuNode::Aktie || n == MenuNode::AktieKS || n == MenuNode::AktieAarlig;
}
bool isOblNode(MenuNode n) {
    return n == MenuNode::Obligation || n == MenuNode::OblKS || n == MenuNode::OblAarlig;
}
// The four nodes with a table of movements. A new node of this kind has to be added both here and
// in isAktieNode or isOblNode, since MenuStates requires both answers before it enables the
// movement items.
bool isTableNode(MenuNode n) {
    return n == MenuNode::Aktie || n == MenuNode::AktieKS || n == MenuNode::Obligation ||
           n == MenuNode::OblKS;
}

} // namespace

// Works out the whole table anew from the facts and keeps nothing between calls, so the caller
// needs a new call whenever a fact changes. Enabled and visible are independent:
// ActionKursDownload is enabled but hidden, while ActionPrint without a customer is visible but
// disabled. Most conditions join up to three questions: is a customer open, which node is chosen,
// and is the dialog behind the command among the targets.
std::map<std::string, ItemState> MenuStates(const MenuFacts& f) {
    std::map<std::string, ItemState> s;
    // A command whose dialog is not in f.Targets is disabled instead of being left to open
    // nothing. mmiAvanceSimulering needs two targets, Simulation and Result, and stays disabled if
    // either is absent.
    auto has = [&f](const char* target) { return f.Targets.count(target) != 0; };
    // Visible is the default, so a call with two arguments describes an item that is always shown
    // and at most disabled. Setting the same name twice would keep only the later state.
    auto set = [&s](const char* name, bool enabled, bool visible = true) {
        s[name] = ItemState{enabled, visible};
    };
    const bool k = f.KundeOpen;
    // Without an open customer the node counts as None, whatever f.Node still says. With KundeOpen
    // false and Node at Aktie, ActionPlus, ActionExcel and the movement items are all disabled, so
    // the conditions on n below need no test of k of their own.
    const MenuNode n = k ? f.Node : MenuNode::None;

    // ---- actions (tool bar and the menu items bound to them) ----
    set("ActionNew", true, f.StandAlone);
    set("ActionOpen", true, f.StandAlone);
    set("ActionClose", k, f.StandAlone);
    set("ActionSave", k, f.StandAlone);
    set("ActionPrint", k && has(dlg::Print));
    set("ActionPerson1", k);
    set("ActionPerson2", k && f.CivilTilstand != 1);
    set("ActionCalculate", n == MenuNode::AktieAarlig || n == MenuNode::OblAarlig);
    set("ActionExcel",
        n != MenuNode::None && n != MenuNode::Kunde && f.ExcelInstalled && has(dlg::ExcelExport));
    set("ActionPlus", n != MenuNode::None && n != MenuNode::Kunde);
    set("ActionMinus", n != MenuNode::None && n != MenuNode::Kunde);
    set("ActionHelp", true);
    set("ActionExit", true);
    set("ActionKursDownload", true, false);
    set("ActionKursOpdaterFraDB", false, false);
    set("ActionOstrimSoeg", has(dlg::PortalSearch));

    // ---- "&Fil" ----
    set("mmiFile", true);
    set("mmiSave", k, false);
    set("mmiSaveAs", k, f.StandAlone);
    set("Definerprinthoved1", has(dlg::PrintHeader));
    set("Definerprintfod1", has(dlg::PrintFooter));
    set("mmiPrinterSetup", has(dlg::PrinterSetup));
    set("mmiPrintPreview", false, false);

    // ---- "&Redigér" ----
    set("mmiRediger", k);
    // The movement items act on the share and bond tables only, not on the
    // yearly information of the same securities.
    const bool aktiePanel = isTableNode(n) && isAktieNode(n) && f.AktiePanelActions;
    // A node belongs to shares or to bonds, so at most one of aktiePanel and oblPanel is true and
    // the pairs joined by "or" below never mix the two. Take Node at Aktie with AktiePanelActions
    // and PersonHasAktier true but HasAktier false: mmiNytPapir and mmiNyBevaegelse are enabled,
    // mmiBevRediger and mmiBevSlet are not. At AktieAarlig all four are disabled, while
    // ActionCalculate is enabled.
    const bool oblPanel = isTableNode(n) && isOblNode(n) && f.OblPanelActions;
    set("mmiNytPapir", aktiePanel || oblPanel);
    set("mmiNyBevaegelse", (aktiePanel && f.PersonHasAktier) || (oblPanel && f.PersonHasObligationer));
    set("mmiBevRediger", (aktiePanel && f.HasAktier) || (oblPanel && f.HasObligationer));
    set("mmiBevSlet", (aktiePanel && f.HasAktier) || (oblPanel && f.HasObligationer));
    set("mmiRetKunde1", k, f.StandAlone);
    set("mmiVurderingsprincip", k && has(dlg::Vurderingsprincip));
    set("mmiDownloadKursAarlig", true, false);
    set("mmiKursOpdatFraDB", false, false);
    set("mmiAutokurser", true, false);
    set("mmiAktier", k);
    set("mmiAktierKS", k);
    set("mmiAktierAaropl", k);
    set("mmiAktieEkstrakurser", k && has(dlg::Result));
    set("mmiObligationer", k);
    set("mmiOblKS", k);
    set("mmiOblAaropl", k);

    // ---- "&Vis" ----
    set("mmiVis", true);
    set("mmiStamogkursdata", has(dlg::Kursdata));

    // ---- "&Beregning" ----
    set("mmiBeregning", k);
    set("mmiAvanceAktier", k);
    set("mmiIndgangsvrdierkurser1", k && has(dlg::IndVrdi));
    set("mmiAvanceaktier1", k && has(dlg::Result));
    set("mmiAvanceObl", k && has(dlg::Result));
    set("mmiAvanceSimulering", k && has(dlg::Simulation) && has(dlg::Result));

    // ---- "&System" ----
    set("mmiSystem", true);
    set("mmiSystemopstning", has(dlg::SystemSetup), f.StandAlone);
    set("mmiStihenvisninger", has(dlg::DataFolders), f.KundelisteUsed);
    set("mmiProgramplacering", false, false);
    set("mmiFirmaoplysninger", false, false);
    set("Brugerhndtering1", true);
    set("mmiUnderGrp", k && has(dlg::Undergrupper));
    set("mmiOpdaterstamdatamfl", !f.PriceUpdateRunning);
    set("mmiOpdaterSeparator", true);
    set("mmiFejllogvedimportafkurser", true, false);
    set("mmiSupportmenu", true);
    set("mmiResetStorrelser", true);
    set("mmiVisregistreringsdatabase", has(dlg::RegistryViewer));
    set("mmiFejlrapportMenu", true);

    // ---- "&Datahåndtering" ----
    set("mmiDatahndtering", k);
    set("mmiLoebeNr", f.HasKundeFilNavn, f.StandAlone);
    set("mmiOverfoer", k && has(dlg::Overfoer));
    set("mmiTidligere", true, false);

    // ---- the hidden web menu ----
    set("mmiWeb", true, false);
    set("mmiWebSite", has(dlg::OpenUrl), false);

    // ---- "&Hjælp" ----
    set("mmiHelp", true);
    set("mmiHelpContents", true, false);
    set("mmiSupport", true);
    set("mmiHlpSkat", true, false);
    set("mmiSidstenyt", true);
    set("mmiSkatBem", has(dlg::SkatBem), false);
    set("mmiAutomatiskprincipskifte", k);
    set("Hjlptilaktietyper1", has(dlg::AktietypeNotice));
    set("mmiHelpFAQ", has(dlg::OpenUrl));
    set("Kontaktsupport1", has(dlg::OpenUrl));
    set("mmiSysteminformation", has(dlg::SystemInfo));
    set("Tjekversion1", true);
    set("Versionstjekopstning1", true);
    set("mmiAbout", has(dlg::About));

    // ---- test menu "&Ostrim" ----
    set("mmiOstrimInternMenu", true, f.TestMode);
    set("mmiResetFil", true, f.TestMode && f.LogFileMode);
    set("mmiVisFil", has(dlg::DllMemo), f.TestMode && f.LogFileMode);
    set("mmiSkatPrTest", k && has(dlg::Diagnostics));
    set("mmiTestAlle", k && has(dlg::DllTest));
    set("mmiSeAktieGraenser", k && has(dlg::Diagnostics));
    set("mmiSeAktieAvance", k && has(dlg::Diagnostics));
    set("mmiKunde2Xml", k);
    set("mmiAarsrulning", k);
    set("mmiRecordsize", has(dlg::DllMemo));
    set("mmiFilversioner", has(dlg::DllMemo));
    set("mmiDllLogGem", k);
    set("mmiDllLogVis", k && has(dlg::XmlMemo));
    set("mmiKunde2SammenligningsXml", k && has(dlg::DllTest));
    set("mmiSletAktierPaanaerEn", has(dlg::InputQuery));
    set("mmiDllFreeGlobals", true);
    set("mmiTest", k);

    // ---- pop-up menus ----
    set("miUdfoldAlle", true);
    set("miSammenfoldAlle", true);
    set("SaveToFile1", true);
    // Only names set above are in the map. A new menu item needs a line of its own here, or a
    // lookup of its name finds no state.
    return s;
}

// Gives 0 for a name without a help context of its own, such as ActionPlus. The names are those
// used as keys in MenuStates, so an item that is renamed must be renamed in both places; a
// misspelt name is not reported but simply gives 0.
int MenuHelpContext(const std::string& name) {
    // Built once, at the first call, and only read after that. Several names may share a number:
    // mmiNytPapir and mmiNyBevaegelse both lead to 1352, ActionHelp and mmiHelpContents both to
    // 5000.
    static const std::map<std::string, int> contexts{
        {"mmiFile", 1027},
        {"ActionOpen", 1058},
        {"ActionClose", 1369},
        {"ActionNew", 1381},
        {"ActionSave", 1343},
        {"mmiSaveAs", 1344},
        {"mmiOverfoer", 10100},
        {"ActionPrint", 1024},
        {"Definerprinthoved1", 4500},
        {"Definerprintfod1", 4550},
        {"mmiPrinterSetup", 1025},
        {"ActionExit", 1311},
        {"mmiRediger", 1030},
        {"mmiNytPapir", 1352},
        {"mmiNyBevaegelse", 1352},
        {"mmiBevRediger", 1386},
        {"mmiBevSlet", 1393},
        {"mmiRetKunde1", 1011},
        {"mmiAktier", 1014},
        {"mmiAktierKS", 1362},
        {"mmiAktierAaropl", 1413},
        {"mmiAktieEkstrakurser", 1459},
        {"mmiObligationer", 1015},
        {"mmiOblKS", 1365},
        {"mmiOblAaropl", 1416},
        {"mmiVis", 1055},
        {"mmiBeregning", 1017},
        {"mmiAvanceAktier", 1018},
        {"mmiIndgangsvrdierkurser1", 1459},
        {"mmiAvanceObl", 1019},
        {"mmiAvanceSimulering", 1022},
        {"mmiSystem", 1039},
        {"mmiSystemopstning", 51300},
        {"mmiStihenvisninger", 1040},
        {"mmiFejlrapportMenu", 1340},
        {"mmiDatahndtering", 1053},
        {"mmiLoebeNr", 1062},
        {"mmiHelp", 1029},
        {"ActionHelp", 5000},
        {"mmiHelpContents", 5000},
        {"mmiHelpFAQ", 1001},
        {"mmiSupport", 1397},
        {"mmiHlpSkat", 53210},
        {"mmiSysteminformation", 1047},
        {"mmiSidstenyt", 1450},
        {"mmiAbout", 1059},
    };
    const auto it = contexts.find(name);
    return it == contexts.end() ? 0 : it->second;
}

std::string HlpSkatCaption(const std::string& skatName) {
    // In a Qt menu text the ampersand marks the next letter as the access key, here the d of
    // "data". An ampersand inside skatName would be read the same way. The year is fixed text and
    // does not follow any setting.
    return "Overførsel af &data til " + skatName + " 2016";
}

std::string SkatBemCaption(const std::string& skatName) {
    // The access key is the B at the start. The year is written out here as well, so it has to be
    // changed together with the one in HlpSkatCaption.
    return "&Begrænsninger vedr. overførsler til " + skatName + " 2016";
}

} // namespace kursvang
