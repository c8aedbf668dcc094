// The recent-files items of a menu.

#include "kursvang/ui/start/file_history.h"

#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/text_utils.h"

#include <QAction>
#include <QMenu>

namespace kursvang {

namespace {

// Shows a recent-files list as actions in a menu and keeps it in an ini file or the registry. The
// list itself is list_; changes to it are followed by BuildMenu, which replaces the actions and
// then saves. added_ holds exactly the actions and separators made here, so the menu's other items
// are never removed. When SavePath is set the stored list is only read: saving does nothing, and
// AddFile reloads instead.
QString withoutAccelerator(QString text) {
    return text.remove(QLatin1Char('&'));
}

} // namespace

TFileHistory::TFileHistory(QObject* owner, std::string ownerName)
    : QObject(owner)
    , ownerName_(std::move(ownerName)) {}

TFileHistory::~TFileHistory() {
    // The list is written when its owner goes, when it changed.
    if (list_.Changed) {
        // An exception leaving a destructor would end the program, so a failed write is dropped.
        try {
            SaveHistory();
        } catch (const std::exception&) {
        }
    }
}

// Builds a new store on each call, from the names as they are now, unless a test store is set. The
// new object replaces the old one, so a reference from an earlier call must not be kept. With
// SavePath the registry key leaves out the owner's name.
ListStore& TFileHistory::store() {
    if (testStore_)
        return *testStore_;
    if (list_.Persistens == THistoryPersistens::ptIniFile)
        store_ = std::make_unique<IniListStore>(iniFileName_.empty() ? DefaultIniName() : iniFileName_,
                                                iniSectionName_);
    else if (list_.SavePath)
        store_ = std::make_unique<RegistryListStore>(ProgramSectionKey(iniSectionName_));
    else
        store_ = std::make_unique<RegistryListStore>(ProgramSectionKey(ownerName_ + "\\" + iniSectionName_));
    return *store_;
}

void TFileHistory::SetCharCase(TCharCase value) {
    if (value == list_.CharCase)
        return;
    list_.CharCase = value;
    BuildMenu();
}

void TFileHistory::SetIniFileName(const std::string& value) {
    if (value == iniFileName_)
        return;
    iniFileName_ = value;
    // Loading waits until both the file name and the section are known. The two setters may be
    // called in either order, and the second one loads.
    if (!iniSectionName_.empty())
        LoadHistory();
}

void TFileHistory::SetIniSectionName(const std::string& value) {
    if (value == iniSectionName_)
        return;
    iniSectionName_ = value;
    if (!iniFileName_.empty())
        LoadHistory();
}

void TFileHistory::SetMenu(QMenu* menu) {
    if (menu == menu_)
        return;
    // The actions belong to the old menu, so they must leave it before menu_ changes.
    if (menu_)
        for (QAction* a : added_)
            menu_->removeAction(a);
    qDeleteAll(added_);
    added_.clear();
    menu_ = menu;
    BuildMenu();
}

QAction* TFileHistory::beforeAction() const {
    if (!menu_ || beforeMenu_.empty())
        return nullptr;
    const QString wanted = withoutAccelerator(QString::fromStdString(beforeMenu_));
    // Ampersands and case are ignored, so "afslut" finds "&Afslut". Actions made here are skipped,
    // or a recent file with the same caption could become the anchor.
    for (QAction* a : menu_->actions())
        if (!added_.contains(a) && withoutAccelerator(a->text()).compare(wanted, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

void TFileHistory::SetBeforeMenu(const std::string& caption) {
    if (!menu_)
        return;
    const std::string old = beforeMenu_;
    beforeMenu_ = caption;
    // The new caption is tried by searching for it. If no item matches, or the caption is empty,
    // the old anchor stays.
    if (!beforeAction()) {
        beforeMenu_ = old;
        return;
    }
    BuildMenu();
}

void TFileHistory::LoadHistory() {
    list_.Load(store());
    BuildMenu();
}

void TFileHistory::SaveHistory() {
    if (list_.SavePath)
        return;
    list_.Save(store());
}

void TFileHistory::AddFile(const std::string& file) {
    list_.Add(file);
    // Add refuses in this mode, so the list is read again to pick up what the store holds now.
    if (list_.SavePath)
        LoadHistory();
    else
        BuildMenu();
}

int TFileHistory::RemoveFile(const std::string& file) {
    const int index = list_.Remove(file, list_.SavePath ? nullptr : &store());
    if (index >= 0)
        BuildMenu();
    return index;
}

void TFileHistory::SetFolderFilter(const std::string& folder) {
    folderFilter_ = folder;
    LoadHistory();
}

void TFileHistory::BuildMenu() {
    if (menu_) {
        for (QAction* a : added_)
            if (menu_->actions().contains(a))
                menu_->removeAction(a);
        qDeleteAll(added_);
        added_.clear();
        if (!list_.Entries().empty()) {
            QAction* before = beforeAction();
            // Without an anchor caption the files go to the end, parted from the items above. With
            // an anchor found, the separator follows the files instead and stands just before that
            // item.
            if (!menu_->actions().isEmpty() && beforeMenu_.empty())
                added_.append(menu_->addSeparator());
            for (const FileHistoryItem& item : list_.MenuItems(folderFilter_, OnGetMenuText)) {
                auto* a = new QAction(QString::fromStdString(item.caption), menu_);
                // Captured by value, because item lives only for this turn of the loop. The number
                // is the place in the list, starting at 1.
                const int position = item.listPosition;
                connect(a, &QAction::triggered, this, [this, position] {
                    if (OnMenuClick)
                        OnMenuClick(position);
                });
                // A null anchor makes insertAction append at the end of the menu.
                menu_->insertAction(before, a);
                added_.append(a);
            }
            if (before) {
                auto* sep = new QAction(menu_);
                sep->setSeparator(true);
                menu_->insertAction(before, sep);
                added_.append(sep);
            }
        }
    }
    // Stands outside the menu test, so the list is stored even when no menu is set.
    SaveHistory();
}

} // namespace kursvang
