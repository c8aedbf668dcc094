#pragma once
// A panel that keeps its children in proportion to its width (and/or height).
// It measures its children once, at its first resize, against the size its
// form had when the panel was created.

#include <QFrame>
#include <vector>

namespace kursvang {

enum class AlignProType { pmNone, pmHorizontal, pmVertical, pmBoth };

class TProPanel : public QFrame {
    Q_OBJECT
public:
    explicit TProPanel(QWidget* parent = nullptr, AlignProType mode = AlignProType::pmHorizontal);
    AlignProType PropMode;
    // The size the proportions refer to (the form's size at creation).
    QSize ReferenceSize;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    struct Axis {
        std::vector<QWidget*> order;
        std::vector<double> fraction;
        std::vector<int> gap;
        std::vector<int> recordedStart;
        int first = 0;
        int margin = 0;
        int count = 1;
    };
    void measure(Axis& axis, bool horizontal);
    void place(Axis& axis, bool horizontal, int panelExtent);
    bool measured_ = false;
    Axis h_, v_;
};

} // namespace kursvang
