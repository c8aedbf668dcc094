#pragma once
// The status changes of a company's share between portfolio share and
// subsidiary or group share: dated rows whose types alternate from the
// share's current type; a last row without a date stands for the change the
// share-type choice will create.

#include "kursvang/ui/forms/frr_dlg.h"

#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPushButton;

namespace kursvang {

class TAktie;
class TOvcTableEx;
class TTableManager;

struct TStatusSkiftRaekke {
    double Dato = 0;
    double Kurs = 0;
    double ValKurs = 100;
    int Type = -1; // 0, 1, or -1 for a change not yet decided
};

// Sorts the rows by date (undated last) and gives them alternating types,
// starting from the first row's type, or from the share's current type
// (0 portfolio, 1 subsidiary or group) when the only row is empty. With two
// or more rows an undated last row gets -1.
void NormaliserStatusSkiftRaekker(std::vector<TStatusSkiftRaekke>& rows, int currentType);
// Every row has a date, a price above 0 and a currency price above 0.
bool StatusSkiftRaekkerUdfyldte(const std::vector<TStatusSkiftRaekke>& rows);
// The text of a row's type.
std::string StatusSkiftTypeTekst(int type);

class TfTabStatusSkift : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfTabStatusSkift(QWidget* parent = nullptr);
    ~TfTabStatusSkift() override;

    // The share's current company share type, set before InitDialog.
    int CurrentType = 0;
    // Loads the rows from the status changes of the share given to Edit and shows them.
    void InitDialog();
    void AddRow();
    void DeleteRow();
    const std::vector<TStatusSkiftRaekke>& Rows() const { return rows_; }

    TOvcTableEx* Table;
    std::unique_ptr<TTableManager> Manager;
    QPushButton* bnOpretNy;
    QPushButton* bnDelete;
    QMenu* pmOvcTable;

protected:
    bool OkAllowed() override;
    void CancelClicked() override;

private:
    void showRows();
    std::vector<TStatusSkiftRaekke> rows_;
    bool loaded_ = false;
};

// Opens the dialog on a share's status changes; answers the result.
int RunTabStatusSkift(QWidget* owner, TAktie& share, int currentType);

} // namespace kursvang
