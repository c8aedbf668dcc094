#pragma once
// What a tree panel needs of the window it is docked in: the open customer,
// the person shown, the tree's captions, the commands the panel switches and
// the program's folder and mode. Panels ask this host and never the main
// window itself, so they build and test without it.

#include <string>

class QWidget;

namespace kursvang {

class TAutoKurser;
class TKunde;
class TfTreePnl;

/// The tree node whose panel is shown, as far as a panel tells them apart.
enum class PanelNodeKind { Andet, AktieAarlig, OblAarlig };

class PanelHost {
public:
    virtual ~PanelHost() = default;

    /// The open customer; null when none is open.
    virtual TKunde* WorkingKunde() const = 0;
    /// Selects person 2 (true) or person 1 in the window.
    virtual void SelectPerson(bool person2) = 0;
    /// Asks the window to write the tree's captions anew (counts, names).
    virtual void RefreshTreeCaptions() = 0;
    /// Enables or disables a command of the window by its name; an unknown name does nothing.
    virtual void EnableCommand(const std::string& name, bool enable) = 0;
    /// Runs a command of the window by its name, as the user would.
    virtual void RunCommand(const std::string& name) = 0;
    /// True when `panel` is the panel the window shows now.
    virtual bool IsShownPanel(const TfTreePnl* panel) const = 0;
    /// The node whose panel is shown.
    virtual PanelNodeKind ShownNode() const = 0;
    /// The program's system folder; empty when not set up.
    virtual std::string SystemFolder() const = 0;
    /// True when the program runs on its own (not started by the sibling program).
    virtual bool StandAlone() const = 0;
    /// The program's price database, which the master-data dialogs list and fill from; null when none.
    virtual const TAutoKurser* PrisDatabase() const { return nullptr; }

    /// The host of a panel: `widget` itself or the nearest parent that is one; null when none.
    static PanelHost* Of(const QWidget* widget);
};

} // namespace kursvang
