#pragma once
// The rule that enables and shows the main window's commands, as one pure
// function from the window's facts to the state of every action, menu item,
// tool button and pop-up item; and every item's help context.

#include <map>
#include <set>
#include <string>

namespace kursvang {

/// The tree node the commands are enabled for.
enum class MenuNode { None, Kunde, Aktie, AktieKS, AktieAarlig, Obligation, OblKS, OblAarlig };

struct MenuFacts {
    bool KundeOpen = false;
    /// 0 married, 1 unmarried, 2 cohabiting.
    int CivilTilstand = 1;
    /// The open customer has a file name (a new customer has none until saved).
    bool HasKundeFilNavn = false;
    MenuNode Node = MenuNode::None;
    bool TestMode = false;
    bool LogFileMode = false;
    bool StandAlone = true;
    bool KundelisteUsed = false;
    bool PriceUpdateRunning = false;
    bool ExcelInstalled = false;
    /// The customer has shares, bonds.
    bool HasAktier = false;
    bool HasObligationer = false;
    /// The selected person has shares, bonds with movements.
    bool PersonHasAktier = false;
    bool PersonHasObligationer = false;
    /// The share and bond table panels offer their edit actions.
    bool AktiePanelActions = false;
    bool OblPanelActions = false;
    /// The dialogs and services that exist (see the names in main_command_seams.h).
    std::set<std::string> Targets;
};

struct ItemState {
    bool Enabled = true;
    bool Visible = true;
    bool operator==(const ItemState&) const = default;
};

/// The state of every item, by its object name. Menus are named by their
/// menu's object name.
std::map<std::string, ItemState> MenuStates(const MenuFacts& facts);

/// The help context of an item or menu by its object name; 0 when it has none.
int MenuHelpContext(const std::string& name);

/// The caption of the two hidden items that carry the sibling program's name
/// (as this program's texts give it) and year.
std::string HlpSkatCaption(const std::string& skatName);
std::string SkatBemCaption(const std::string& skatName);

} // namespace kursvang
