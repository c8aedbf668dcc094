#pragma once
// The start page shown while no customer file is open: the application
// picture, the panels of start actions (create, open, customer list, the
// last-used files, a free action) and a date and clock bar. The component
// `TAppStartDialog` owns the list and drives the page `TfAppStartDialog`; a
// click on an action label stores the action and calls `ActionEvent`.

#include "kursvang/foundation/exception.h"
#include "kursvang/ui/start/last_used.h"

#include <QLabel>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

class QFrame;
class QTimer;

namespace kursvang {

class EAppStartDialogException : public Exception {
public:
    using Exception::Exception;
};

class EActionLabelException : public Exception {
public:
    using Exception::Exception;
};

/// A label that behaves like a link and carries its action (owned).
class TActionLabel : public QLabel {
    Q_OBJECT
public:
    explicit TActionLabel(QWidget* parent = nullptr);
    ~TActionLabel() override;
    /// Raises EActionLabelException for a last-used action without an existing file; nullptr is accepted.
    void SetActionObj(std::unique_ptr<TActionObj> value);
    TActionObj* ActionObj() const { return actionObj_.get(); }
    /// The labels the page generates for the last-used files carry tag 1.
    int Tag = 0;

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::unique_ptr<TActionObj> actionObj_;
};

enum class TDisplayStyle { dstPlaceInsideControl, dstDockOnControlBorder };
enum class TDialogStyle { dsOldStyle, dsNewStyle };

/// The nine texts of the page; setting one trims it and shows it at once when it changed.
class TCaptionsObj {
public:
    enum Which {
        CreateNew,
        CreateNewAction,
        Open,
        OpenAction,
        CustomerList,
        CustomerListAction,
        LastUsed,
        Custom,
        CustomAction,
        kCount
    };
    TCaptionsObj();
    std::string Get(Which which) const { return texts_[which]; }
    void Set(Which which, const std::string& value);
    /// Called with the caption that changed.
    std::function<void(Which)> OnChange;

private:
    std::string texts_[kCount];
};

class TfAppStartDialog;

class TAppStartDialog : public QObject {
    Q_OBJECT
public:
    /// `owner` must be a window. `store` holds the last-used list; empty
    /// means the registry section "AppStartDialog" of this program.
    explicit TAppStartDialog(QWidget* owner, std::unique_ptr<ListStore> store = {});
    ~TAppStartDialog() override;

    QWidget* OwnerControl() const { return ownerControl_; }
    void SetOwnerControl(QWidget* control) { ownerControl_ = control; }
    TVisibleObjects VisibleObjects() const { return visible_; }
    void SetVisibleObjects(const TVisibleObjects& objects);
    TDisplayStyle DisplayStyle() const { return displayStyle_; }
    void SetDisplayStyle(TDisplayStyle style);
    TCaptionsObj& CaptionsObj() { return captions_; }
    TLastUsedObj& LastUsedObj() { return lastUsed_; }
    /// Outside 0..5 shows the error box and changes nothing.
    void SetFileCount(int value);
    void SetApplicationPicture(const QPixmap& picture);
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context);
    int DialogHeight() const { return dialogHeight_; }
    void SetDialogHeight(int value);
    TDialogStyle DialogStyle() const { return dialogStyle_; }
    void SetDialogStyle(TDialogStyle style);
    std::string Year;
    /// Called after every click on an action label, with the label.
    std::function<void(QObject* sender)> ActionEvent;
    /// The action of the last clicked label (not owned).
    TActionObj* SelectedAction() const { return selected_; }

    void ShowDialog();
    void HideDialog();
    bool Showing() const { return showing_; }
    void AddLastUsed(const std::string& file, const std::string& description);
    bool RemoveLastUsed(const std::string& file, const std::string& description);
    void SetFolderFilter(const std::string& folder);
    const std::string& FolderFilter() const { return folderFilter_; }
    bool BelongsToYear(const std::string& file) const { return kursvang::BelongsToYear(Year, file); }
    /// Hides and shows the page again when it is showing.
    void Refresh();
    void RefreshLastUsed();
    void ActionClick(QObject* sender);

    TfAppStartDialog* Page() const { return page_; }
    /// The height the docked page uses now.
    int HeightInUse() const;
    /// Moves the docked page below its owner (docked style only).
    void UpdatePosition();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepare();
    void saveList();
    int largestHeight() const;
    QWidget* trackedOwner() const;

    QWidget* owner_;
    QPointer<QWidget> ownerControl_;
    std::unique_ptr<ListStore> store_;
    TVisibleObjects visible_;
    TDisplayStyle displayStyle_ = TDisplayStyle::dstPlaceInsideControl;
    TCaptionsObj captions_;
    TLastUsedObj lastUsed_;
    QPixmap picture_;
    int helpContext_ = 0;
    int dialogHeight_ = 529;
    TDialogStyle dialogStyle_ = TDialogStyle::dsOldStyle;
    TActionObj* selected_ = nullptr;
    std::string folderFilter_;
    bool showing_ = false;
    bool ownerMaximized_ = false;
    QPointer<TfAppStartDialog> page_;
};

/// The page itself: a white form with the pictures, the panels and the date bar.
class TfAppStartDialog : public QWidget {
    Q_OBJECT
public:
    explicit TfAppStartDialog(QWidget* parent = nullptr);
    void ApplyStyle(TDialogStyle style);
    void ShowFrame(bool visible);
    /// Writes the date and clock bar from the program's clock.
    void UpdateClock();

    QFrame* ShpLeft;
    QFrame* ShpRight;
    QFrame* ShpTop;
    QFrame* ShpBottom;
    QWidget* PnlMain;
    QWidget* PnlImages;
    QLabel* ImgAppPicture;
    QLabel* ImgCompanyPicture;
    QLabel* PnlDate;
    QLabel* PnlTime;
    QWidget* PnlPanelsLabels;
    QLabel* ImgWatermark;
    QWidget* PnlCreateNew;
    QWidget* PnlOpen;
    QWidget* PnlCustomerList;
    QWidget* PnlLastUsed;
    QWidget* PnlCustom;
    QLabel* PnlCaption_CreateNew;
    QLabel* PnlCaption_Open;
    QLabel* PnlCaption_CustomerList;
    QLabel* PnlCaption_LastUsed;
    QLabel* PnlCaption_Custom;
    TActionLabel* LblCaption_CreateNewAction;
    TActionLabel* LblCaption_OpenAction;
    TActionLabel* LblCaption_CustomerListAction;
    TActionLabel* LblCaption_CustomAction;
    QTimer* Timer;

private:
    QWidget* makePanel(const QString& name, QLabel*& heading, TActionLabel** action, int height);
};

} // namespace kursvang
