#pragma once
// What the main window calls for downloads and updates:
// - PriceUpdateController runs the start-up price update and hands its
//   messages (1025 with first parameter 2, 3 and 4) to the main thread;
// - RunUpdateCheck handles message 1025 with first parameter 1;
// - RunScheduleSettings is "&Indstillinger for programopdatering";
// - GetFaqLink fetches the help link at start.

#include "kursvang/services/update/price_update.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QDialog;
class QWidget;

namespace kursvang {

// Owns the price update thread. Message is emitted on the thread this object
// lives in (the main thread), one pair at a time in the worker's order; the
// last one of a run is (4, 0). Destroying the controller asks a running
// update to stop and waits for it; nothing is emitted after that.
class PriceUpdateController : public QObject, private PriceUpdateSink {
    Q_OBJECT
public:
    // database: where the prices are reloaded (the program hands in its own
    // price database); nullptr means a database of the controller's own.
    explicit PriceUpdateController(QObject* parent = nullptr, PriceDatabase* database = nullptr);
    ~PriceUpdateController() override;

    // Starts a run unless one is running (then false and nothing happens).
    // The caller sets the set-up object's price-update flag and disables the
    // menu item before, and clears both when Message(4, 0) arrives.
    bool Start(PriceUpdateSettings settings);
    bool Start() { return Start(PriceUpdateSettings::FromProgramSettings()); }
    bool Running() const;
    // Asks a running update to stop and waits for it.
    void StopAndWait();

signals:
    void Message(int kind, int value);

private:
    void Post(int kind, int value) override;

    std::unique_ptr<TAutoKurser> ownKurser_;
    std::unique_ptr<PriceDatabase> ownDatabase_;
    PriceDatabase* database_;
    std::unique_ptr<TOpstartThread> thread_;
};

// The program's help link ("" when none), fetched from the price server and
// read; waits at most about 15 seconds, less when `stopRequested` answers
// true (checked at least once a second). Meant for a worker thread.
std::string GetFaqLink(const std::function<bool()>& stopRequested = {});

// Message 1025 with first parameter 1: the update check on the main thread,
// forced when asked by the user. Shows "Opdateringskontrol..." meanwhile, then
// the newer-version window, the "latest version" message (forced checks
// only) or the failure message. Never throws.
void RunUpdateCheck(QWidget* mainWindow, bool forced);

// "&Indstillinger for programopdatering": lets the user choose the schedule
// and stores it. Never throws.
void RunScheduleSettings(QWidget* mainWindow);

// The schedule dialog as TAnlaegVers asks it: shown modally over parent,
// the chosen schedule or nothing when cancelled.
std::optional<int> ShowScheduleDialog(QWidget* parent, int current);

// The windows as a reviewer sees them (the snapshot tool's "update-settings"
// and "update-result"): the schedule dialog with "Hver uge" chosen and the
// notice of a newer version.
std::unique_ptr<QDialog> MakeScheduleDialogPreview();
std::unique_ptr<QDialog> MakeNewerVersionPreview();

// The texts of the main window's messages around the check.
std::string LatestVersionText(const std::string& programName, const std::string& versionNumber);
std::string CheckFailedText();
// The answer to the user's own check when no program-version server is set.
std::string NoVersionServerText(const std::string& programName);

} // namespace kursvang
