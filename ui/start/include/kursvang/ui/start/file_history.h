#pragma once
// The recent-files items of a menu: numbered items in front of a given item
// (or at the end). The list is kept in the registry or an INI file, or, in
// the mirroring mode the main window uses, read from the start page's list.

#include "kursvang/ui/start/file_history_list.h"

#include <QList>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

class QAction;

namespace kursvang {

class TFileHistory : public QObject {
    Q_OBJECT
public:
    /// `ownerName` names the owner in the own-storage registry key.
    explicit TFileHistory(QObject* owner = nullptr, std::string ownerName = "fTreeMain");
    ~TFileHistory() override;

    FileHistoryList& List() { return list_; }
    TCharCase CharCase() const { return list_.CharCase; }
    void SetCharCase(TCharCase value);
    int HistoryCount() const { return list_.HistoryCount; }
    void SetHistoryCount(int value) { list_.HistoryCount = value; }
    std::string IniFileName() const { return iniFileName_; }
    void SetIniFileName(const std::string& value);
    std::string IniSectionName() const { return iniSectionName_; }
    void SetIniSectionName(const std::string& value);
    THistoryPersistens Persistens() const { return list_.Persistens; }
    void SetPersistens(THistoryPersistens value) { list_.Persistens = value; }
    bool SavePath() const { return list_.SavePath; }
    void SetSavePath(bool value) { list_.SavePath = value; }
    QMenu* Menu() const { return menu_; }
    void SetMenu(QMenu* menu);
    std::string BeforeMenu() const { return beforeMenu_; }
    /// Stored only when the menu has an item of that caption (ignoring the
    /// accelerator mark and case).
    void SetBeforeMenu(const std::string& caption);
    /// Called with the 1-based list position of the clicked item's file.
    std::function<void(int menuIndex)> OnMenuClick;
    /// Turns a stored entry into the text of its item.
    std::function<std::string(const std::string& entry)> OnGetMenuText;
    /// Replaces the store (tests); empty returns to the settings.
    void SetStore(std::unique_ptr<ListStore> store) { testStore_ = std::move(store); }

    void LoadHistory();
    void SaveHistory();
    void AddFile(const std::string& file);
    int RemoveFile(const std::string& file);
    std::string Items(int index) const { return list_.Item(index); }
    void SetFolderFilter(const std::string& folder);
    /// The items this component put into the menu, separators included.
    const QList<QAction*>& AddedItems() const { return added_; }
    void BuildMenu();

private:
    ListStore& store();
    QAction* beforeAction() const;

    std::string ownerName_;
    std::string iniFileName_;
    std::string iniSectionName_;
    std::string beforeMenu_;
    std::string folderFilter_;
    QPointer<QMenu> menu_;
    QList<QAction*> added_;
    FileHistoryList list_;
    std::unique_ptr<ListStore> store_;
    std::unique_ptr<ListStore> testStore_;
};

} // namespace kursvang
