#pragma once
// The frame of the main window: a tool area, the navigation tree on the left,
// the main area into which tree panels are docked, a status bar that can
// carry a progress bar; and the small busy window of long commands.

#include "kursvang/foundation_qt/base_forms.h"

#include <QMainWindow>

class QLabel;
class QMenu;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QStatusBar;
class QToolBar;

namespace kursvang {

class TTreeView;
class TfTreePnl;

class TfTreeAnc : public QMainWindow {
    Q_OBJECT
public:
    explicit TfTreeAnc(QWidget* parent = nullptr);

    /// Makes a tree panel a part of the main area.
    void DockPanel(TfTreePnl* panel);
    /// Brings a docked panel (or the empty panel) to the front.
    void BringToFront(QWidget* panel);
    QWidget* FrontPanel() const;

    TfTreePnl* CurrentPanel = nullptr;
    QToolBar* pnlTool;
    TTreeView* TreeView;
    QSplitter* Splitter;
    QStackedWidget* pnlMain;
    QWidget* pnlEmpty;
    QMenu* mmiFile;
    QMenu* mmiHelp;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool switchingPanels_ = false;
};

class TfMyTreeAnc : public TfTreeAnc {
    Q_OBJECT
public:
    explicit TfMyTreeAnc(QWidget* parent = nullptr);
    void ShowStatusBar();
    void HideStatusBar();
    void ShowProgress();
    void HideProgress();
    /// The nearest whole position (halves to even); lets events run.
    void SetProgress(double position);
    /// Sets the first panel's text only when it differs.
    void SetStatusText(const QString& text);
    QString StatusText() const;
    int FirstPanelWidth() const;
    /// How often the first panel's text was set (a repaint each time).
    int StatusTextChanges() const { return statusChanges_; }

    QLabel* StatusPanel1;
    QProgressBar* ProgressBar;

private:
    int statusChanges_ = 0;
};

/// The busy window: a centred text in a raised frame, with the hourglass.
class TfMessage : public TfOxBaseDialog {
    Q_OBJECT
public:
    explicit TfMessage(QWidget* parent = nullptr);
    void ShowBusy(const QString& text);
    void HideBusy();
    QLabel* lblMessage;

private:
    bool cursorSet_ = false;
};

} // namespace kursvang
