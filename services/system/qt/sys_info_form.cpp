/*
 * Shows program and system facts in one grid and the mounted volumes in another.
 * TSystemInfo::Execute gathers the data under a wait cursor, has Fill write it into the grids,
 * then places and runs the dialog. CollectVolumes turns what Qt reports about each mount into
 * plain VolumeFact values, and ProgramSystemRows and VolumeRows make the text rows from such data,
 * so the form itself only copies strings into cells.
 */
#include "kursvang/services/system/sys_info_form.h"

#include "form_placement.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScreen>
#include <QStorageInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>

namespace kursvang::services {

namespace {

// Makes a display-only grid: no editing, no selection and no row numbers. The parent owns it.
QTableWidget* MakeGrid(QWidget* parent, int columns) {
    auto* grid = new QTableWidget(parent);
    // Tab leaves the grid; the arrow keys move in it.
    grid->setTabKeyNavigation(false);
    grid->setColumnCount(columns);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 4);
    return grid;
}

void SetCell(QTableWidget* grid, int row, int column, const std::string& text) {
    // The grid takes over the new item. The row must exist already, which is why Fill sets the row
    // count first.
    grid->setItem(row, column, new QTableWidgetItem(QString::fromStdString(text)));
}

// Hourglass for the lifetime of the object, restored in every case.
struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, so each set needs exactly one restore; a copy would restore
    // twice for one set.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

TfSysInfo::TfSysInfo(QWidget* parent)
    : TfOxBaseDialog(parent) {
    setObjectName(QStringLiteral("fSysInfo"));
    setWindowTitle(QStringLiteral("Systeminformation"));
    DialogPos->SavePosition = false;
    auto* layout = new QVBoxLayout(this);
    Notebook = new QTabWidget(this);
    ProgramGrid = MakeGrid(Notebook, 2);
    ProgramGrid->horizontalHeader()->hide();
    DiskGrid = MakeGrid(Notebook, 5);
    DiskGrid->setHorizontalHeaderLabels({QStringLiteral("Vol."), QStringLiteral("Filsystem"),
                                         QStringLiteral("Fri plads"), QStringLiteral("Net"),
                                         QStringLiteral("Alias")});
    DiskGrid->horizontalHeader()->setStretchLastSection(true);
    Notebook->addTab(ProgramGrid, QStringLiteral("&Program/system"));
    Notebook->addTab(DiskGrid, QStringLiteral("&Disk status"));
    layout->addWidget(Notebook);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CloseButton = new TQwBmpBtn(this, TBitBtnKind::bkClose);
    CloseButton->setText(QStringLiteral("&Luk"));
    CloseButton->setDefault(true);
    HelpButton = new TQwBmpBtn(this, TBitBtnKind::bkHelp);
    HelpButton->setText(QStringLiteral("&Hjælp"));
    buttons->addWidget(CloseButton);
    buttons->addWidget(HelpButton);
    layout->addLayout(buttons);
    connect(CloseButton, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { ShowHelpContext(HelpContext); });
    // The height is fixed while the width can grow from 578 upwards, and resizeEvent shares out
    // the extra width.
    setMinimumWidth(578);
    setFixedHeight(365);
    setMaximumWidth(QWIDGETSIZE_MAX);
    resize(578, 365);
}

void TfSysInfo::Fill(const SysInfoFacts& facts, const std::vector<VolumeFact>& volumes) {
    const auto rows = ProgramSystemRows(facts);
    ProgramGrid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        SetCell(ProgramGrid, r, 0, rows[static_cast<std::size_t>(r)].label);
        SetCell(ProgramGrid, r, 1, rows[static_cast<std::size_t>(r)].value);
    }
    const auto disks = VolumeRows(volumes);
    DiskGrid->setRowCount(static_cast<int>(disks.size()));
    for (int r = 0; r < static_cast<int>(disks.size()); ++r) {
        const auto& d = disks[static_cast<std::size_t>(r)];
        SetCell(DiskGrid, r, 0, d.vol);
        SetCell(DiskGrid, r, 1, d.filsystem);
        SetCell(DiskGrid, r, 2, d.friPlads);
        SetCell(DiskGrid, r, 3, d.net);
        SetCell(DiskGrid, r, 4, d.alias);
    }
    // Done last, because the widths are measured from the filled cells.
    DiskGrid->resizeColumnsToContents();
}

void TfSysInfo::resizeEvent(QResizeEvent* e) {
    TfOxBaseDialog::resizeEvent(e);
    const int w = e->size().width();
    // A width of 578 gives columns of 179 and 372, together 27 less than the window.
    ProgramGrid->setColumnWidth(0, w / 3 - 13);
    ProgramGrid->setColumnWidth(1, w * 2 / 3 - 13);
}

std::vector<VolumeFact> CollectVolumes() {
    std::vector<VolumeFact> volumes;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        VolumeFact v;
        v.mountPoint = s.rootPath().toStdString();
        v.fsType = QString::fromLatin1(s.fileSystemType()).toStdString();
        v.device = QString::fromLocal8Bit(s.device()).toStdString();
        // A volume that is not ready stays in the list, but no free space is filled in for it.
        v.ready = s.isValid() && s.isReady();
        // Qt reports -1 when the space is unknown, and the cast would turn that into a huge
        // unsigned number.
        if (v.ready && s.bytesAvailable() >= 0)
            v.freeBytes = static_cast<std::uint64_t>(s.bytesAvailable());
        volumes.push_back(std::move(v));
    }
    return volumes;
}

void TSystemInfo::Execute(QWidget* owner) {
    auto form = std::make_unique<TfSysInfo>(owner);
    form->HelpContext = HelpContext;
    {
        // Its block ends before exec, so the wait cursor is gone once the dialog is in use.
        BusyCursor busy;
        QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        // Adding 0.5 rounds to the nearest whole number: 95.6 gives 96 and 143.4 gives 143.
        // Without a screen 96 is assumed.
        const int dpi = screen ? static_cast<int>(screen->logicalDotsPerInch() + 0.5) : 96;
        form->Fill(CollectSysInfoFacts(SystemFolder, dpi), CollectVolumes());
    }
    PlaceForm(form.get(), Position, owner);
    form->exec();
}

} // namespace kursvang::services
