#pragma once
// The customer-list windows joined to the set-up object and the main window:
// the list loop that chooses a customer file, the list's rebuild, the entry a
// save writes, the customer-file open dialog, and the running-number and
// earlier-years commands of the data menu.

#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/ui/session/setup_obj.h"

#include <QPointer>
#include <QWidget>
#include <string>

namespace kursvang {

class TfTreeMain;

/// The folders and texts the customer list of the run works with.
KundelisteFolders KundeListeFolders(const TAnSetupObj& setup);

/// The customer list of the program, shown in the customer-list window.
class TKundeValgListe : public KundeListeService {
public:
    explicit TKundeValgListe(TAnSetupObj& setup, QWidget* owner = nullptr);
    void SetOwner(QWidget* owner) { owner_ = owner; }
    /// Shows the list window of the mode; the chosen customer's file lies in
    /// the data folder of the income year.
    int ShowKundeListe(int mode, std::string& chosen, bool& empty) override;
    bool RebuildKundeListe(int mode) override;
    /// Writes the saved file's entry into the local list.
    bool UpdateKundeListe(const std::string& file, std::string& error) override;

private:
    TAnSetupObj& setup_;
    QPointer<QWidget> owner_;
};

/// The customer-file open dialog with its preview, starting in `folder`, as
/// the caller initialised it (InitVelkarPreview: the product name); the chosen
/// file, empty when cancelled.
std::string ChooseKundeFilWithPreview(const std::string& folder, QWidget* owner);

/// Connects "&Løbenummer" and "Placering af tidligere års filer..." of the
/// main window.
void WireKundeListeCommands(TfTreeMain& window, TAnSetupObj& setup);

} // namespace kursvang
