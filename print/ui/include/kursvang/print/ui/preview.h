#pragma once
// The print preview: a modal window that shows the pages of a print
// component's document, one or two at a time, with zoom by buttons and by
// mouse, keyboard scrolling and a print button that closes it with 2.

#include "kursvang/foundation_qt/base_forms.h"
#include "kursvang/print/preview_state.h"
#include "kursvang/print/prog_print.h"

#include <QWidget>
#include <memory>
#include <string>

class QLabel;
class QPushButton;

namespace kursvang {
class TProPanel;
class TScrlBx;
class TQwBmpBtn;
} // namespace kursvang

namespace kursvang::print {

class QtCanvas;
class TViewForm;

/// The viewer a print component links: shows one TViewForm per showing.
class TViewPrint : public TViewPrint0 {
public:
    TViewPrint();
    ~TViewPrint() override;
    int Execute(TProgPrint& print) override;
    Canvas* PreviewCanvas() override;
    DevRect PreviewRect() override;

    /// Kept within the document (0 .. page count - 1).
    void SetPage(int index);
    int PageIndex() const { return pageIndex_; }
    bool DebugOn = false;
    const std::string& DebugFile() const { return debugFile_; }
    void SetDebugFile(const std::string& name) {
        debugFile_ = name.substr(0, std::min<std::size_t>(name.size(), 80));
    }
    TViewForm* Form() const { return form_; }

private:
    friend class TViewForm;
    TViewForm* form_ = nullptr;
    int pageIndex_ = 0;
    std::string debugFile_;
};

/// The paint box: draws through the form.
class PreviewPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit PreviewPaintBox(TViewForm& form, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    TViewForm& form_;
};

class TViewForm : public TfOxBaseDialog {
    Q_OBJECT
public:
    TViewForm(TViewPrint& viewer, TProgPrint& print, QWidget* parent = nullptr);
    ~TViewForm() override;

    /// Builds the document the first time; a failure is shown in the window,
    /// which stays open and empty.
    void Layout();
    bool LaidOut() const { return laidOut_; }
    const std::string& LayoutError() const { return layoutError_; }
    const PreviewState& State() const { return state_; }
    void SetPage(int index);

    // The buttons' actions.
    void PrevPage();
    void NextPage();
    void ToggleTwoPages();
    void ZoomIn();
    void ZoomOut();
    void PrintAndClose();
    /// A click on the paint box at (x, y); left zooms in around the point, right zooms out.
    void Click(int x, int y, bool leftButton);
    /// Draws the current page(s) with the painter (the paint box's paint event).
    void Draw(QPainter& painter);

    int Result = 1;
    TQwBmpBtn* PrevBtn;
    TQwBmpBtn* NextBtn;
    TQwBmpBtn* TwoPagesBtn;
    TQwBmpBtn* ZoomInBtn;
    TQwBmpBtn* ZoomOutBtn;
    TQwBmpBtn* PrintBtn;
    TQwBmpBtn* QwClose1;
    QLabel* Panel1;
    QLabel* Panel2;
    QPushButton* TxtButton;
    TScrlBx* ScrollBox1;
    PreviewPaintBox* PaintBox1;

    /// Page Up/Down and the arrow keys scroll the page; answers whether the key was one of them.
    bool ScrollKey(int key);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    /// The form sees the scrolling keys before its buttons do.
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class TViewPrint;
    void UpdateButtons();
    void SyncTransform();
    void FitPaintBox();
    void Recentre();
    void ShowFailure(const std::exception_ptr& error);
    TTransObj* Trans() const;

    TViewPrint& viewer_;
    TProgPrint& print_;
    PreviewState state_;
    std::unique_ptr<QtCanvas> canvas_;
    bool laidOut_ = false;
    bool drawing_ = false;
    bool recentre_ = false;
    int clickX_ = 0;
    int clickY_ = 0;
    std::string layoutError_;
    QLabel* errorLabel_;
};

} // namespace kursvang::print
