#pragma once
// Choosing, creating, commenting and deleting the running numbers of one
// customer: "Vælg løbenummer" with its two small dialogs.

#include "kursvang/datafiles/loebe_nr.h"

#include <QDialog>
#include <QPoint>
#include <string>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kursvang {

/// "Opret løbenummer": a free number and a comment.
class TfLbNrNew : public QDialog {
    Q_OBJECT
public:
    explicit TfLbNrNew(QWidget* parent = nullptr);
    /// Offers the free numbers and preselects `proposed`.
    void Setup(const std::vector<int>& free, int proposed);
    int Chosen() const;
    QComboBox* cbxLbNr;
    QLineEdit* edKommentar;
    QPushButton* btnOK;
};

/// "Rediger kommentar til løbenummer".
class TfLbNrEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfLbNrEdit(QWidget* parent = nullptr);
    QLineEdit* edLbNr;
    QLineEdit* edKommentar;
    QPushButton* btnOK;
};

/// "Vælg løbenummer": the running numbers of a customer.
class TfLbNrValg : public QDialog {
    Q_OBJECT
public:
    TfLbNrValg(LoebeNrModel& model, QWidget* parent = nullptr);
    /// Refills the list and selects running number n (the first item when n is not listed).
    void FillList(int select);
    /// The running number of the selected item; 0 when none.
    int Selected() const;
    /// The selection rule: "&Slet" only for a number other than 1.
    void UpdateButtons();
    /// The actions of the three buttons, with their dialogs answered by the callers.
    bool NewNumber(int number, const std::string& kommentar);
    bool EditComment(const std::string& kommentar);
    bool DeleteSelected();

    QListWidget* lbLbNr;
    QPushButton* btnNew;
    QPushButton* btnEdit;
    QPushButton* btnDelete;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* QwHelp1;

private:
    void NewClick();
    void EditClick();
    void DeleteClick();
    LoebeNrModel& model_;
};

/// Runs the running-number choice for a customer file in a folder.
class TLbNrDlg : public LoebeNrModel {
public:
    TLbNrDlg();
    /// The folder of the customer files.
    void SetSti(const std::string& folder);
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& name) { fileName_ = name; }
    /// True on OK; the file name then names the chosen running number.
    bool Execute(QWidget* owner = nullptr);
    /// The dialog's position (the screen centre when none was given).
    QPoint Position;

private:
    std::string folder_;
    std::string fileName_;
};

} // namespace kursvang
