#pragma once
// The choice of which subgroups the reports cover: all securities, or only
// those of the chosen subgroups (at most ten can be shown and chosen). Edits
// a copy of the customer's subgroup list; the choice reaches the customer
// when it is accepted.

#include "kursvang/ui/forms/frr_dlg.h"

#include <array>
#include <vector>

class QGroupBox;

namespace kursvang {

class TBusinessObjList;

class TfUGrpVlg : public TfFrrDlg {
    Q_OBJECT
public:
    static constexpr int kMaxBoxes = 10;

    explicit TfUGrpVlg(QWidget* parent = nullptr);

    QGroupBox* gbValg;
    QRadioButton* rbAlle;
    QRadioButton* rbDelgrupper;
    std::array<QCheckBox*, kMaxBoxes> CheckBoxes{};
    bool Cancelled = false;

    void ObjToForm(TBusinessObj* obj) override;
    void FormToObj(TBusinessObj* obj) override;
    bool IsModified() override;
    void done(int result) override;

    /// The chosen flags after the form: all cleared with "Alle", else the
    /// shown boxes' states over the first ten, the others kept.
    static std::vector<bool> ChosenAfter(const std::vector<bool>& before, bool alle,
                                         const std::vector<bool>& boxes);

private:
    void rbAlleClick();
    std::vector<bool> boxStates() const;
    int shown_ = 0;
};

/// Runs the dialog on a copy of the customer's subgroup list and writes the
/// accepted choice into the list's subgroups; true when confirmed.
bool RunUndergruppeValg(QWidget* owner, TBusinessObjList& undergrupper);

} // namespace kursvang
