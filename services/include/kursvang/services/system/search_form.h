#pragma once
// The dialog of the portal search: subject area, search word and whether to
// leave out external sources.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/services/system/portal_search.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kursvang::services {

class TfSearchOstrim : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfSearchOstrim(QWidget* parent = nullptr);
    QComboBox* Perspective;
    QLineEdit* Soegeord;
    QCheckBox* EkskluderEksterne;
    TQwBmpBtn* OkButton;
    TQwBmpBtn* CancelButton;
    TQwBmpBtn* HelpButton;
    // Stores the choice in the search on OK.
    void StoreChoice(TSearchOstrim& search) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog as the search asks it: shown at the search's position, modal.
bool AskPortalSearch(TSearchOstrim& search, QWidget* owner);

} // namespace kursvang::services
