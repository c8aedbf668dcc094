#pragma once
// The dialog that shows a calculated result in an embedded panel: the gains
// on the shares, on the bonds, a gain simulation (the results panel), or the
// entry values that the limit control needs before shares can be
// calculated (the yearly-information panel's entry-value layout). The
// dialog computes nothing.

#include "kursvang/ui/forms/frr_dlg.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace kursvang {

class TAktieGranserAll;
class TfTabRes;

// What the dialog needs of the panel that edits the entry values. Left
// empty, it is the yearly-information table in its entry-value layout.
struct IndgangsvaerdiPanel {
    // Makes the panel for the income year, ready for Edit and activation.
    std::function<std::unique_ptr<TfTreePnl>(int indkomstAar)> Lav;
    // The part of the panel the dialog docks. Default: the yearly-information table's pPanel.
    std::function<QWidget*(TfTreePnl&)> Flade;
    // Copies the values typed in the panel into the limits (after CommitPanel).
    // A panel of its own without it is refused: nothing typed could be stored.
    std::function<void(TfTreePnl&, TAktieGranserAll&)> Gem;
};

class TfResult : public TfFrrDlg {
    Q_OBJECT
public:
    enum : std::uint8_t { AktieAvance = 0, ObligationAvance = 1, Simulation = 2, Indgangsvaerdier = 3 };

    explicit TfResult(QWidget* parent = nullptr);
    ~TfResult() override;

    // Called after Edit with the business object (the customer's share list,
    // bond list, simulation result or one person's limits) and before the
    // caption is set and the dialog shown. False when the embedded panel
    // could not be built: the failure has been shown and the dialog must not
    // be shown.
    bool Setup(std::uint8_t kind);

    std::uint8_t Kind() const { return kind_; }
    // The income year handed to the entry-value panel.
    int IndkomstAar = 2016;
    // Set by "&Genberegn": the opener shows the simulation dialog again.
    bool Genberegn = false;
    // The panel of the entry values (set before Setup).
    IndgangsvaerdiPanel Indgang;
    // A line above a simulation's rows (the nominal step it took); none when empty. Set before Setup.
    std::string Note;

    TfTabRes* ResultPanel() const { return tabRes_.get(); }
    TfTreePnl* IndgangsPanel() const { return indgang_.get(); }

    // The results are shown as they were given, and the entry values are written by OK alone (no close
    // question can put them back): nothing to return to.
    bool KeepsWorkCopy() const override { return false; }

protected:
    bool OkAllowed() override;
    void CancelClicked() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void dock(QWidget* flade);
    // Gives the docked part back to its panel and frees the panel.
    void givePanelsBack();

    std::uint8_t kind_ = AktieAvance;
    std::unique_ptr<TfTabRes> tabRes_;
    std::unique_ptr<TfTreePnl> indgang_;
    QLabel* note_ = nullptr;
    QWidget* docked_ = nullptr;
    QWidget* dockedHome_ = nullptr;
    IndgangsvaerdiPanel indgangsPanel_;
};

// Opens the result dialog for a main-window command: Edit with the object
// and mode, Setup with the kind, the caption, modal show. A panel that fails
// to build is reported and the dialog is not shown (the answer is Cancel).
// `genberegn` receives the simulation's request to recalculate; `indgang` is
// the entry-value panel (the yearly-information table when empty); `note` a
// simulation's line above its rows.
int RunResult(QWidget* owner, TBusinessObj& object, std::uint8_t mode, std::uint8_t kind,
              const std::string& caption, int indkomstAar, bool* genberegn = nullptr,
              IndgangsvaerdiPanel indgang = {}, const std::string& note = {});

} // namespace kursvang
