#pragma once
// The start page the main window shows while no customer is open (a new
// customer, the open dialog, the customers last used) and the File menu's
// recent files: one list of recent files and one folder filter serve both.

#include "kursvang/ui/start/app_start_dialog.h"
#include "kursvang/ui/start/file_history.h"

#include <functional>
#include <string>

class QMenu;
class QWidget;

namespace kursvang {

class StartPage {
public:
    struct Actions {
        /// "Opret kunde".
        std::function<void()> createNew;
        /// Opens a customer file: the one named, or the one the open dialog gives for an empty name.
        std::function<void(const std::string& file)> open;
    };

    /// The page is placed inside `holder`; the recent files go into `fileMenu`, before "&Afslut".
    /// `title` is the program's, drawn as the page's picture. Both belong to `window`.
    StartPage(QWidget* window, QWidget* holder, QMenu* fileMenu, const std::string& title, Actions actions);

    TAppStartDialog* Dialog() const { return dialog_; }
    TFileHistory* History() const { return history_; }
    QWidget* Page() const { return dialog_->Page(); }
    /// Shows the page's content again and answers the page.
    QWidget* Show() const;
    void Hide() const { dialog_->HideDialog(); }

    /// Only the files of `folder` are listed (all files for an empty one).
    void SetFolder(const std::string& folder) const;
    /// The file goes first in both lists.
    void AddRecent(const std::string& file) const;
    /// The list's customer `fileName` leaves the File menu (the menu's entries carry their folders).
    void RemoveFromHistory(const std::string& fileName) const;
    /// The page's entry goes; false when there was none.
    bool RemoveLastUsed(const std::string& path, const std::string& description) const {
        return dialog_->RemoveLastUsed(path, description);
    }

private:
    void act() const;

    Actions actions_;
    TAppStartDialog* dialog_ = nullptr;
    TFileHistory* history_ = nullptr;
};

} // namespace kursvang
