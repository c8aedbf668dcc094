/*
 * Lets the user choose whether all subgroups are printed or just the ticked ones, and stores the
 * choice in the subgroups' Udskriv flags. No flag set at all stands for printing everything, so
 * "all" is saved by clearing every flag. ObjToForm turns the flags into radio buttons and check
 * boxes, and ChosenAfter turns them back for both FormToObj and IsModified. RunUndergruppeValg
 * edits a copy and moves the flags over by position once the dialog is accepted.
 */
#include "kursvang/ui/dialogs/ugrp_vlg.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <algorithm>

namespace kursvang {

namespace {
constexpr int kRowHeight = 28;
// Box i stands at 73 + 28 * i, so the third is at 129; the first clears the group frame, which
// ends at 68.
constexpr int kFirstTop = 73;

// The subgroups' print flags in the list's order.
std::vector<bool> valgte(const TBusinessObjList& list) {
    std::vector<bool> flags;
    for (int i = 0; i < list.Count(); ++i) {
        const auto* u = list.ItemAs<TUndergruppeObj>(i);
        // An item of another type counts as not chosen but still takes a place, so that flags and
        // list items keep the same index.
        flags.push_back(u && u->Udskriv);
    }
    return flags;
}

// Stops at the shorter of the two, leaving later subgroups as they are. The list is const, but the
// objects in it are changed.
void saetValgte(const TBusinessObjList& list, const std::vector<bool>& flags) {
    for (int i = 0; i < list.Count() && static_cast<std::size_t>(i) < flags.size(); ++i)
        if (auto* u = list.ItemAs<TUndergruppeObj>(i))
            u->Udskriv = flags[static_cast<std::size_t>(i)];
}

} // namespace

TfUGrpVlg::TfUGrpVlg(QWidget* parent)
    : TfFrrDlg(parent) {
    HelpContext = 1483;
    pnNy->hide();
    gbValg = new QGroupBox(QStringLiteral(" Valg af undergrupper der skal udskrives "), pnlClient);
    gbValg->setGeometry(8, 8, 310, 60);
    // The two choices stand in the group's frame, so they belong to it.
    rbAlle = new QRadioButton(QStringLiteral("Alle skal udskrives"), gbValg);
    rbAlle->setGeometry(16, 16, 280, 20);
    rbDelgrupper = new QRadioButton(QStringLiteral("Følgende undergrupper skal udskrives"), gbValg);
    rbDelgrupper->setGeometry(16, 38, 280, 20);
    for (int i = 0; i < kMaxBoxes; ++i) {
        auto* box = new QCheckBox(pnlClient);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        box->hide();
        CheckBoxes[static_cast<std::size_t>(i)] = box;
    }
    connect(rbAlle, &QRadioButton::clicked, this, [this] { rbAlleClick(); });
    connect(rbDelgrupper, &QRadioButton::clicked, this, [this] { rbAlleClick(); });
    connect(btnOK, &QAbstractButton::clicked, this, [this] { Cancelled = false; });
    resize(std::max(350, width()), std::max(340, height()));
}

void TfUGrpVlg::ObjToForm(TBusinessObj* obj) {
    auto* list = static_cast<TBusinessObjList*>(obj);
    const int count = list->Count();
    // The height grows from its present value, by 84 for three subgroups, so a second call would
    // add to it again.
    resize(width(), height() + kRowHeight * count);
    if (count == 0) {
        CenteredMessage(this,
                        "Der er ingen undergrupper oprettet, så alle oplysninger udskrives automatisk. "
                        "Der kan oprettes undergrupper under System-menuen.",
                        MsgDlgType::Information, mbOK);
        rbDelgrupper->setEnabled(false);
    }
    bool anyChosen = false;
    // There are kMaxBoxes boxes at most; subgroups beyond them get none, and ChosenAfter keeps
    // their flags unless "all" is chosen.
    shown_ = std::min(count, kMaxBoxes);
    for (int i = 0; i < shown_; ++i) {
        const auto* u = list->ItemAs<TUndergruppeObj>(i);
        QCheckBox* box = CheckBoxes[static_cast<std::size_t>(i)];
        box->move(24, kFirstTop + kRowHeight * i);
        box->setText(QString::fromStdString(u ? u->Tekst : std::string()));
        SetCBCheckedWithoutEvent(box, u && u->Udskriv);
        box->adjustSize();
        box->show();
        anyChosen = anyChosen || (u && u->Udskriv);
    }
    // Set without an event, so rbAlleClick does not run and the boxes have to be enabled or
    // disabled by hand below.
    SetRBCheckedWithoutEvent(anyChosen ? rbDelgrupper : rbAlle, true);
    for (QCheckBox* box : CheckBoxes)
        box->setEnabled(anyChosen);
}

// With before = {1, 0, 1} and boxes = {0, 1} the result is {0, 1, 1}, as the third has no box;
// with alle it is {0, 0, 0}.
std::vector<bool> TfUGrpVlg::ChosenAfter(const std::vector<bool>& before, bool alle,
                                         const std::vector<bool>& boxes) {
    std::vector<bool> after = before;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (alle)
            after[i] = false;
        else if (i < boxes.size())
            after[i] = boxes[i];
    }
    return after;
}

std::vector<bool> TfUGrpVlg::boxStates() const {
    std::vector<bool> states;
    for (int i = 0; i < shown_; ++i)
        states.push_back(CheckBoxes[static_cast<std::size_t>(i)]->isChecked());
    return states;
}

void TfUGrpVlg::FormToObj(TBusinessObj* obj) {
    const auto& list = static_cast<const TBusinessObjList&>(*obj);
    saetValgte(list, ChosenAfter(valgte(list), rbAlle->isChecked(), boxStates()));
}

bool TfUGrpVlg::IsModified() {
    const auto* list = static_cast<const TBusinessObjList*>(BusinessObj);
    if (!list)
        return false;
    const std::vector<bool> before = valgte(*list);
    // Compares outcomes and not clicks: choosing "following subgroups" without ticking any box is
    // no change if no flag was set before.
    return ChosenAfter(before, rbAlle->isChecked(), boxStates()) != before;
}

// Serves both radio buttons. Choosing "all" also clears the ticks, so going back to the subgroups
// starts with none.
void TfUGrpVlg::rbAlleClick() {
    const bool delgrupper = rbDelgrupper->isChecked();
    for (QCheckBox* box : CheckBoxes) {
        box->setEnabled(delgrupper);
        if (!delgrupper)
            SetCBCheckedWithoutEvent(box, false);
    }
}

// Qt's accept, reject and window close all end in done, so this catches each way out. OK with the
// subgroup choice and no tick is refused, since storing no flags would mean "all".
void TfUGrpVlg::done(int result) {
    const bool cancelling = result != mrOk && result != QDialog::Accepted;
    if (cancelling)
        Cancelled = true;
    if (!cancelling && rbDelgrupper->isChecked()) {
        const std::vector<bool> states = boxStates();
        if (std::none_of(states.begin(), states.end(), [](bool b) { return b; })) {
            CenteredMessage(this, "Der er ikke valgt nogen undergrupper.", MsgDlgType::Error, mbOKCancel);
            // The dialog stays open as it was before OK: nothing is accepted yet.
            Accepted = false;
            return;
        }
    }
    TfFrrDlg::done(result);
}

bool RunUndergruppeValg(QWidget* owner, TBusinessObjList& undergrupper) {
    // The dialog chooses on a copy; the customer's subgroups take the choice
    // only when it is accepted, and stay the same objects.
    TfUGrpVlg dlg(owner);
    dlg.setWindowTitle(QStringLiteral("Undergrupper"));
    dlg.EditCopy(undergrupper, 1, 1, 0);
    const int result = RunModal(dlg);
    // "Annuller" answered with keeping the changes accepts them as well.
    if (result == mrOk)
        saetValgte(undergrupper, valgte(static_cast<const TBusinessObjList&>(*dlg.Edited())));
    // Cancelled stays set when a cancel was answered by keeping the changes, so false can be
    // returned although the flags above were stored.
    return result == mrOk && !dlg.Cancelled;
}

} // namespace kursvang
