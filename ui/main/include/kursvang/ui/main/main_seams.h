#pragma once
// Where the main window reaches windows and services that are built
// elsewhere: the four tree panels, the start panel, the customer-file open
// and save dialogs, the price update, the program-update check and the
// help-link download. Each has a small stand-in here that the program
// replaces when the real one joins.

#include "kursvang/foundation/product_names.h"
#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/ui/commands/main_command_seams.h"
#include "kursvang/ui/session/customer_session.h"

#include <QEvent>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QLabel;
class QObject;

namespace kursvang {

/// Message 1025 (price update, update check) and 1324 (after the first
/// show), posted to the main window.
inline constexpr int kMsgUpdate = QEvent::User + 1;
inline constexpr int kMsgAfterShow = QEvent::User + 300;

class TPostedMessage : public QEvent {
public:
    TPostedMessage(int type, long wParam, long lParam)
        : QEvent(static_cast<QEvent::Type>(type))
        , WParam(wParam)
        , LParam(lParam) {}
    long WParam;
    long LParam;
};

/// Posts message 1025 (thread-safe).
void PostUpdateMessage(QObject* receiver, long wParam, long lParam);

/// A tree panel that stands in until its real panel joins: it shows its
/// title and accepts every commit.
class TStandInPanel : public TfTreePnl {
    Q_OBJECT
public:
    TStandInPanel(const QString& title, QWidget* parent = nullptr);
    bool CommitPanel(bool silent, bool focusOnError) override;
    void ActivatePanel() override {}
    void RefreshPanel() override {}
    QLabel* Title;
};

/// Registers the dialogs the main window brings itself (the input query and
/// the opening of an address) unless some are registered already.
void RegisterMainWindowDialogs(MainDialogs& dialogs);

struct MainWindowServices {
    /// The four tree panels (customer, share table, yearly information, bond
    /// table); stand-ins by default.
    std::function<TfTreePnl*(QWidget* owner)> makeKundePanel;
    std::function<TfTreePnl*(QWidget* owner)> makeAktieTabel;
    std::function<TfTreePnl*(QWidget* owner)> makeAarligOpl;
    std::function<TfTreePnl*(QWidget* owner)> makeOblTabel;
    /// Starts a price update in place of the window's own; it reports to the
    /// receiver with message 1025 (2 status, 3 progress, 4 done). Empty: the
    /// window runs the download and reload itself.
    std::function<void(QObject* receiver)> startPriceUpdate;
    /// The program-update check (forced when the user asked). Default: the
    /// check against the update server.
    std::function<void(bool forced, QWidget* owner)> runUpdateCheck;
    /// The help link of the update server; empty when none. Runs on a worker
    /// thread and should end soon once `stopRequested` answers true. Default:
    /// fetched from the server (no server host configured means no download
    /// at all).
    std::function<std::string(const std::function<bool()>& stopRequested)> getFaqLink;
    /// The customer-file open dialog (empty when cancelled).
    std::function<std::string(const std::string& folder)> openFile;
    /// A save dialog (empty when cancelled).
    std::function<std::string(const std::string& folder, const std::string& proposed,
                              const std::string& filter)>
        saveFile;
    /// The number dialog of the open: a file name, "cancel" or "nil".
    std::function<std::string(const std::string& yearDigit)> askKundeNr;
    /// The new-number dialog of a save: a file name, empty when cancelled.
    std::function<std::string(const std::string& yearDigit, const std::string& folder)> askNytKundeNr;
    /// The initials dialog: a modal result.
    std::function<int(QWidget* owner)> askInitials;
    /// The principle-change dialog with its lines.
    std::function<void(const std::vector<std::string>& lines)> showPrincipSkift;
    /// The transfer-remarks dialog of a close started by the sibling program,
    /// with the program's names.
    std::function<void(const ProductNames& names)> showSkatBem;
    /// The dialogs the menu commands reach.
    MainCommandSeams commands;
    /// The calculations the gains, simulation and entry-value commands run on
    /// the working customer: the window hands them to its customer session.
    SessionCalculations calculations;

    /// Fills every empty entry with its default.
    void FillDefaults();
};

} // namespace kursvang
