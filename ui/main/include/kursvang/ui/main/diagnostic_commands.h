#pragma once
// The test menu's diagnostic commands (shown with "/test"): the log file, the
// test of the calculation and its comparison run, the views of transfer
// fields, limits and gains on the diagnostic tree, the customer as XML, the
// year roll-over, the record sizes and file versions, the calculation log and
// the deletion of all shares but one; with the dialogs they open. The
// diagnostic tree lies on the main window's empty panel.

#include "kursvang/ui/commands/main_command_seams.h"

#include <QString>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QTreeWidget;
class QWidget;

namespace kursvang {

class CustomerSession;
class KalkyleLibrary;
class TXMLLog;

class DiagnosticCommands {
public:
    struct Wiring {
        /// The main window: the owner of the dialogs.
        QWidget* window = nullptr;
        /// The panel the diagnostic tree fills.
        QWidget* emptyPanel = nullptr;
        CustomerSession* session = nullptr;
        MainDialogs* dialogs = nullptr;
        /// A save dialog (empty when cancelled).
        std::function<std::string(const std::string& folder, const std::string& proposed,
                                  const std::string& filter)>
            saveFile;
        /// Brings the empty panel with the diagnostic tree to the front.
        std::function<void()> showTree;
        /// Saves the open customer; false when it was not saved.
        std::function<bool()> saveKunde;
        /// Shows the customer again after shares were deleted.
        std::function<void()> afterDeletion;
    };

    /// Makes the diagnostic tree with its pop-up menu on the empty panel.
    explicit DiagnosticCommands(Wiring wiring);

    /// The test menu's items: object names and captions.
    static const std::vector<std::pair<QString, QString>>& Items();

    /// The calculation's log and library, once the window has made them.
    void SetCalculation(TXMLLog* log, KalkyleLibrary* library);
    /// Registers the dialogs of the commands unless some are registered already: the text windows, the
    /// calculation test and the diagnostic views.
    void RegisterDialogs() const;
    /// Runs the test menu's item `name`.
    void Run(const QString& name) const;

    QTreeWidget* Tree() const { return tree_; }
    /// The tree's pop-up item that saves it.
    QAction* SaveAction() const { return saveAction_; }
    /// Writes the diagnostic tree into "LOG2.TXT" in the per-user folder.
    void SaveTree() const;
    /// Asks for the ISIN code of the share to keep and deletes every other one.
    void KeepOneShare() const;

private:
    void runDialog(DialogCall call) const;
    void showView(int mode) const;
    void compareWithXml() const;

    Wiring wiring_;
    TXMLLog* log_ = nullptr;
    KalkyleLibrary* library_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QAction* saveAction_ = nullptr;
};

} // namespace kursvang
