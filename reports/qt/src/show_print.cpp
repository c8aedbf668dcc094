/*
 * Lists the chosen reports and runs one at a time through the host: either build, preview and
 * perhaps print, or build into a worksheet and save it. TilRegneark picks the path and has to be
 * set before the window is shown, because showing it fills the list and sets the captions. The
 * host must outlive the window, which keeps a reference to it. Only a completed print closes the
 * window by itself; after an export, a preview without printing or an error it stays open for
 * another choice.
 */
#include "kursvang/reports/qt/show_print.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/print/engine.h"
#include "kursvang/reports/report_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <exception>

namespace kursvang::reports {

TfShowPrint::TfShowPrint(ReportListHost& dialog, QWidget* parent)
    : TfOxBaseDialog(parent)
    , Dialog(dialog) {
    setWindowTitle(QStringLiteral("Vis udskrift"));
    HelpContext = 1063;
    auto* layout = new QVBoxLayout(this);
    Label = new QLabel(QStringLiteral("Vælg udskrift fra listen"), this);
    PrintListBox = new QListWidget(this);
    layout->addWidget(Label);
    layout->addWidget(PrintListBox);
    auto* buttons = new QHBoxLayout;
    ShowBtn = new QPushButton(QStringLiteral("&Vis"), this);
    CloseBtn = new QPushButton(QStringLiteral("&Luk"), this);
    HelpBtn = new QPushButton(QStringLiteral("&Hjælp"), this);
    ShowBtn->setDefault(true);
    buttons->addStretch();
    buttons->addWidget(ShowBtn);
    buttons->addWidget(CloseBtn);
    buttons->addWidget(HelpBtn);
    layout->addLayout(buttons);
    connect(ShowBtn, &QPushButton::clicked, this, [this] { ShowBtnClick(); });
    connect(PrintListBox, &QListWidget::itemDoubleClicked, this, [this] { ShowBtnClick(); });
    connect(CloseBtn, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(HelpBtn, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
}

void TfShowPrint::FillList() {
    PrintListBox->clear();
    for (int no : Dialog.Choices()) {
        auto* item = new QListWidgetItem(QString::fromStdString(GetReportTitle(no)), PrintListBox);
        // The row carries its report number, so a click needs no lookup by title and two reports
        // with equal titles stay apart.
        item->setData(Qt::UserRole, no);
    }
    // With a row selected from the start, the default button works at once; an empty list has no
    // current row, and ShowBtnClick then does nothing.
    if (PrintListBox->count() > 0)
        PrintListBox->setCurrentRow(0);
    if (TilRegneark) {
        setWindowTitle(QStringLiteral("Excel eksport"));
        ShowBtn->setText(QStringLiteral("&Eksporter"));
        HelpContext = 1064;
    } else {
        HelpContext = 1063;
    }
}

void TfShowPrint::showEvent(QShowEvent* e) {
    FillList();
    TfOxBaseDialog::showEvent(e);
}

void TfShowPrint::ShowBtnClick() {
    QListWidgetItem* item = PrintListBox->currentItem();
    if (!item)
        return;
    const int no = item->data(Qt::UserRole).toInt();
    try {
        if (TilRegneark) {
            // The worksheet belongs to this one click and is freed on leaving the block, also when
            // the build throws. FinishSpreadsheet tells the user the outcome itself, so its answer
            // is not used here.
            auto excel = OpenSpreadsheet();
            Dialog.BuildReport(no, excel.get());
            FinishSpreadsheet(*excel);
            return;
        }
        Dialog.BuildReport(no, nullptr);
        // Any answer but 2 means the user only looked, and the list remains.
        if (Dialog.PreviewReport(no) == 2) {
            Dialog.PrintReport(no);
            done(mrOk);
        }
    } catch (const print::EPrintCancelled&) {
        // The user said no to the PDF file: the list stays for another choice.
    } catch (const std::exception& ex) {
        ShowMessage(ex.what(), MsgDlgType::Error);
    }
}

} // namespace kursvang::reports
