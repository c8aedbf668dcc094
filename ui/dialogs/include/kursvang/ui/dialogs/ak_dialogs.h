#pragma once
// Two small share dialogs: the change from listed to unlisted (date and last
// listed price) and the price on 19 May 1993 asked at a sale.

#include "kursvang/ui/forms/frr_dlg.h"

#include <QString>

class QCheckBox;
class QFontMetrics;
class QLabel;

namespace kursvang {

class TAktie;
class TDateEd;
class TPBNumEdit;

class TfAkNoter : public TfFrrDlg {
    Q_OBJECT
public:
    TfAkNoter(const QString& isin, const QString& navn, QWidget* parent = nullptr);
    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;

    QLabel* labNr;
    QLabel* labNavn;
    TDateEd* deDato;
    TPBNumEdit* pbKurs;

protected:
    bool OkAllowed() override;

private:
    QString loaded_;
};

class TfAkYdObl : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfAkYdObl(QWidget* parent = nullptr);
    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;

    // The earliest relevant date and the main-shareholder flag, set by the opener.
    double ReferenceDate = 0;
    bool HovedAktionaer = false;

    QLabel* labFondskode;
    QLabel* labNavn;
    QCheckBox* cbNoteret;
    QCheckBox* cbHovedaktionaer;
    TPBNumEdit* pbDato190593;

private:
    QString loaded_;
};

// The text cut to `width` pixels with "..." when it does not fit.
QString ShortenTextToWidth(const QString& text, const QFontMetrics& metrics, int width);

// The openers: the listing change from the master-data dialog, the sale
// information from the movement dialog. Both answer the dialog's result.
int RunAkNoter(QWidget* owner, TAktie& share, const QString& isin, const QString& navn);
int RunAkYdObl(QWidget* owner, TAktie& share, double referenceDate, bool hovedAktionaer);

} // namespace kursvang
