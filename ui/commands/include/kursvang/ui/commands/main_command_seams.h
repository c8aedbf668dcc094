#pragma once
// Where the main window's commands reach dialogs and services that are built
// elsewhere. A command describes the dialog it wants (which one, on which
// object, in which mode, with which caption) and gets back how it ended; the
// program registers each dialog's entry function under its name, tests
// register scripted ones. A command whose dialog is not registered stays
// disabled.

#include "kursvang/foundation/user_interface.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

class QWidget;

namespace kursvang {

class TBusinessObj;
class TKunde;

/// The names under which the dialogs and services are registered.
namespace dlg {
inline constexpr const char* Print = "Print";               // report choice; Person
inline constexpr const char* ExcelExport = "ExcelExport";   // Object = list, Mode 0 movements, 1 yearly
inline constexpr const char* PrintHeader = "PrintHeader";   // Text = file, Caption, HelpContext
inline constexpr const char* PrintFooter = "PrintFooter";   // Text = file, Caption, HelpContext
inline constexpr const char* PrinterSetup = "PrinterSetup"; //
inline constexpr const char* Result = "Result";             // Object, Mode, Setup, Caption, Year
inline constexpr const char* Simulation = "Simulation";     // Object = share list; answers Isin, Text
inline constexpr const char* IndVrdi = "IndVrdi";           // entry-value explanation; Kunde
inline constexpr const char* Vurderingsprincip = "Vurderingsprincip"; // Kunde, Mode 1, Caption
inline constexpr const char* Undergrupper = "Undergrupper";           // Object = subgroup list, Caption
inline constexpr const char* Kursdata = "Kursdata";                   // price data viewer
inline constexpr const char* SkatBem = "SkatBem";                     // transfer remarks
inline constexpr const char* AktietypeNotice = "AktietypeNotice";     // share-type notice, forced
inline constexpr const char* SystemSetup = "SystemSetup";             //
inline constexpr const char* DataFolders = "DataFolders";             // the set-up object's data folders
inline constexpr const char* RegistryViewer = "RegistryViewer";       // Text = key list, one per line
inline constexpr const char* PortalSearch = "PortalSearch";           // Mode 1 with "/test"
inline constexpr const char* SystemInfo = "SystemInfo";               // HelpContext 1047
inline constexpr const char* About = "About";                         //
inline constexpr const char* DllMemo = "DllMemo";                     // Text = file or text, Mode 0 file,
                                                                      // 1 text, 2 record sizes; Caption
inline constexpr const char* XmlMemo = "XmlMemo";                     // Text = file
inline constexpr const char* DllTest = "DllTest";                     // Kunde; Mode 0 all tests window,
                                                                      // 1 comparison log into Text
inline constexpr const char* Diagnostics = "Diagnostics";             // Mode 1 transfer fields, 2 limits,
                                                                      // 3 gains, into the diagnostic tree
inline constexpr const char* InputQuery = "InputQuery";               // Caption, Text = prompt; answers Text
inline constexpr const char* OpenUrl = "OpenUrl";                     // Text = address
inline constexpr const char* Overfoer = "Overfoer";                   // transfer from an earlier year; Kunde
} // namespace dlg

/// What a command asks of a dialog.
struct DialogCall {
    std::string Dialog;
    TKunde* Kunde = nullptr;
    TBusinessObj* Object = nullptr;
    int Mode = 0;
    int Setup = -1;
    int Person = 0;
    int Year = 0;
    int HelpContext = 0;
    std::string Caption;
    std::string Text;
};

/// How a dialog ended.
struct DialogAnswer {
    int ModalResult = mrCancel;
    /// The result dialog's request to show the simulation again.
    bool Genberegn = false;
    /// The chosen share's ISIN code and its text ("ISIN: name").
    std::string Isin;
    std::string Text;
};

/// A dialog that a command may show several times before it is freed.
class SeamDialog {
public:
    virtual ~SeamDialog() = default;
    virtual DialogAnswer Show() = 0;
};

/// Wraps a function as a dialog shown by calling it.
class FunctionDialog : public SeamDialog {
public:
    explicit FunctionDialog(std::function<DialogAnswer()> show)
        : show_(std::move(show)) {}
    DialogAnswer Show() override { return show_ ? show_() : DialogAnswer{}; }

private:
    std::function<DialogAnswer()> show_;
};

using DialogFactory = std::function<std::unique_ptr<SeamDialog>(QWidget* owner, const DialogCall& call)>;

/// The registered dialogs.
class MainDialogs {
public:
    void Register(const std::string& name, DialogFactory factory) { factories_[name] = std::move(factory); }
    /// Registers a dialog that is shown once per call.
    void RegisterSimple(const std::string& name,
                        std::function<DialogAnswer(QWidget* owner, const DialogCall& call)> run);
    bool Has(const std::string& name) const { return factories_.count(name) != 0; }
    void Remove(const std::string& name) { factories_.erase(name); }
    std::set<std::string> Names() const;
    /// Creates the dialog; nullptr when none is registered.
    std::unique_ptr<SeamDialog> Create(QWidget* owner, const DialogCall& call) const;
    /// Creates, shows once and frees; a missing dialog ends with Cancel.
    DialogAnswer Run(QWidget* owner, const DialogCall& call) const;

private:
    std::map<std::string, DialogFactory> factories_;
};

/// What a table panel (shares or bonds) offers the edit menu.
class TablePanelActions {
public:
    virtual ~TablePanelActions() = default;
    virtual void NewPaper() = 0;
    virtual void InsertMovement() = 0;
    virtual void EditSelected() = 0;
    virtual void DeleteSelected() = 0;
};

/// Everything the commands reach outside the main window.
struct MainCommandSeams {
    MainDialogs Dialogs;
};

} // namespace kursvang
