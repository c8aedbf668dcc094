#pragma once
// The prices and currency rates of a security for the modified
// mark-to-market principle, one line per date the model made.

#include "kursvang/ui/forms/frr_dlg.h"

#include <memory>
#include <vector>

namespace kursvang {

class TBusinessObjList;
class TOvcTableEx;
class TTableManager;

class TfTabModiLager : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfTabModiLager(QWidget* parent = nullptr);
    ~TfTabModiLager() override;

    // Loads the rows from the entry list given to Edit and builds the table.
    void Indlaes();

    struct Row {
        double Dato = 0;
        double Kurs = 0;
        double ValKurs = 0;
    };
    const std::vector<Row>& Rows() const { return rows_; }

    TOvcTableEx* Table;
    std::unique_ptr<TTableManager> Manager;

protected:
    bool OkAllowed() override;
    void CancelClicked() override;

private:
    TBusinessObjList* entries() const;
    std::vector<Row> rows_;
    bool built_ = false;
};

// Opens the table on a security's list of modified prices; answers the result.
int RunTabModiLager(QWidget* owner, TBusinessObjList& entries);

} // namespace kursvang
