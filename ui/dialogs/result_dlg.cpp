/*
 * Shows calculation results or entry values by borrowing the surface of a separate panel object
 * and docking it in a dialog. RunResult fills in the inputs, calls Edit and then Setup, which
 * creates the panel, and runs the dialog if that succeeded. The panel object stays owned by the
 * dialog, while its surface must return to its former parent before the panel is closed. Only the
 * entry-value kind stores anything, and it does so when OK is accepted.
 */
#include "kursvang/ui/dialogs/result_dlg.h"

#include "kursvang/foundation/exception.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/granser.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/views/tab_eao.h"
#include "kursvang/ui/views/tab_res.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace kursvang {

namespace {

constexpr const char* kUkendtFejl = "Der opstod en ukendt fejl";
constexpr std::uint8_t kIndgangsLayout = 2;

// The empty entries of `p` filled with the yearly-information table's; a
// panel of its own keeps its own way of storing (or none).
IndgangsvaerdiPanel medStandard(IndgangsvaerdiPanel p) {
    // The default Gem is tied to the default Lav because it expects a TfTabEAO. A caller's own
    // panel without a Gem keeps it empty, and Setup then refuses to open.
    if (!p.Lav) {
        p.Lav = [](int) -> std::unique_ptr<TfTreePnl> {
            auto eao = std::make_unique<TfTabEAO>();
            eao->Layout = kIndgangsLayout;
            return eao;
        };
        if (!p.Gem)
            p.Gem = [](TfTreePnl& panel, TAktieGranserAll& granser) {
                auto* eao = dynamic_cast<TfTabEAO*>(&panel);
                if (!eao)
                    throw Exception(kUkendtFejl);
                eao->GemIndgangsvaerdier(granser);
            };
    }
    // For a panel of another type this default yields null, which dock turns into an exception
    // instead of an empty dialog.
    if (!p.Flade)
        p.Flade = [](TfTreePnl& panel) -> QWidget* {
            auto* eao = dynamic_cast<TfTabEAO*>(&panel);
            return eao ? eao->pPanel : nullptr;
        };
    return p;
}

} // namespace

TfResult::TfResult(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fResult"));
    resize(775, 425);
    // The dialog shows results; only the entry values are written, by OK itself.
    CheckOnClose = false;
    auto* client = new QVBoxLayout(pnlClient);
    client->setContentsMargins(0, 0, 0, 0);
    note_ = new QLabel(pnlClient);
    note_->setObjectName(QStringLiteral("labNote"));
    note_->hide();
    client->addWidget(note_);
    // The surface goes home as soon as the dialog finishes, without waiting for the dialog object
    // to be destroyed.
    connect(this, &QDialog::finished, this, [this] { givePanelsBack(); });
}

// Qt deletes child widgets with their parent, so a surface still docked here would be destroyed
// with the dialog while its panel object still counts on it.
TfResult::~TfResult() {
    givePanelsBack();
}

void TfResult::dock(QWidget* flade) {
    if (!flade)
        throw Exception(kUkendtFejl);
    // The old parent must be noted before addWidget, which moves the surface under pnlClient.
    dockedHome_ = flade->parentWidget();
    docked_ = flade;
    pnlClient->layout()->addWidget(flade);
    flade->show();
    flade->raise();
}

// Runs from Setup, from the finished signal and from the destructor, so it must bear repetition:
// the pointers are cleared on the way, and a second call finds nothing to do. The surface is moved
// back first, then the panel that owns it is closed and released.
void TfResult::givePanelsBack() {
    if (docked_ && dockedHome_) {
        pnlClient->layout()->removeWidget(docked_);
        docked_->setParent(dockedHome_);
        if (dockedHome_->layout())
            dockedHome_->layout()->addWidget(docked_);
    }
    docked_ = nullptr;
    dockedHome_ = nullptr;
    if (tabRes_) {
        tabRes_->close();
        tabRes_.reset();
    }
    if (indgang_) {
        // A failure while closing the entry-value panel only forgets it.
        try {
            indgang_->close();
        } catch (...) {
        }
        indgang_.reset();
    }
}

// Returns false after the failure has been shown, and the dialog should then not be run. Panels
// from an earlier call are given back first, so no two are docked together.
bool TfResult::Setup(std::uint8_t kind) {
    givePanelsBack();
    btnOK->setText(QStringLiteral("&Luk"));
    pnNy->hide();
    kind_ = kind;
    switch (kind) {
    case AktieAvance:
        HelpContext = 1018;
        break;
    case ObligationAvance:
        HelpContext = 1019;
        break;
    case Simulation:
        HelpContext = 1022;
        break;
    default:
        HelpContext = 1459;
        break;
    }
    try {
        // The comparison relies on the order of the kinds: everything up to Simulation uses the
        // result table, and later values use the entry-value panel.
        if (kind <= Simulation) {
            auto* row = static_cast<QHBoxLayout*>(pnlBottom->layout());
            btnCancel->hide();
            if (kind == Simulation) {
                // "&Genberegn" takes the help button's place, after it.
                row->removeWidget(btnCancel);
                row->insertWidget(row->indexOf(btnHelp) + 1, btnCancel);
                btnCancel->setText(QStringLiteral("&Genberegn"));
                btnCancel->show();
            }
            note_->setText(QString::fromStdString(Note));
            note_->setVisible(kind == Simulation && !Note.empty());
            tabRes_ = std::make_unique<TfTabRes>();
            tabRes_->Edit(BusinessObj, 1, 0);
            tabRes_->Kind = kind;
            dock(tabRes_->pTab);
            tabRes_->ActivatePanel();
        } else {
            indgangsPanel_ = medStandard(Indgang);
            // Checked before the panel is created, so the user cannot fill in values that OK would
            // have no way to store.
            if (!indgangsPanel_.Gem)
                throw Exception(kUkendtFejl);
            indgang_ = indgangsPanel_.Lav(IndkomstAar);
            if (!indgang_)
                throw Exception(kUkendtFejl);
            indgang_->Edit(BusinessObj, 1, 0);
            dock(indgangsPanel_.Flade(*indgang_));
            indgang_->setWindowTitle(QStringLiteral("Aktier - indgangsværdier (kurser)"));
            indgang_->ActivatePanel();
            btnOK->setText(QStringLiteral("&Ok"));
        }
    } catch (const std::exception& e) {
        // A dialog without its table would show nothing, and the entry values
        // an OK that stores nothing: the failure is shown instead.
        givePanelsBack();
        ShowBeregningFejl(e);
        return false;
    }
    return true;
}

// Result kinds close without further checks. For entry values the panel must commit its pending
// edit before Gem copies the values to the business object, or the last typed value would be
// missed; a refused commit returns false and stores nothing.
bool TfResult::OkAllowed() {
    if (kind_ != Indgangsvaerdier || !indgang_)
        return true;
    if (!indgang_->CommitPanel(false, true))
        return false;
    auto* granser = dynamic_cast<TAktieGranserAll*>(BusinessObj);
    if (!granser)
        throw Exception(kUkendtFejl);
    indgangsPanel_.Gem(*indgang_, *granser);
    return true;
}

void TfResult::CancelClicked() {
    Genberegn = true;
}

// Escape ends the dialog through done() directly, bypassing CancelClicked, because the cancel
// button serves as "&Genberegn" here and closing with the key must not ask for a recalculation.
void TfResult::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        done(mrCancel);
        return;
    }
    TfFrrDlg::keyPressEvent(e);
}

int RunResult(QWidget* owner, TBusinessObj& object, std::uint8_t mode, std::uint8_t kind,
              const std::string& caption, int indkomstAar, bool* genberegn, IndgangsvaerdiPanel indgang,
              const std::string& note) {
    TfResult dlg(owner);
    dlg.IndkomstAar = indkomstAar;
    dlg.Indgang = std::move(indgang);
    dlg.Note = note;
    // Edit comes before Setup because Setup hands BusinessObj on to the panel; the year, panel and
    // note set above are read there too.
    dlg.Edit(&object, mode, 0);
    // On this path genberegn is not written, so the caller's variable keeps the value it had
    // before the call.
    if (!dlg.Setup(kind))
        return mrCancel;
    dlg.setWindowTitle(QString::fromStdString(caption));
    const int result = RunModal(dlg);
    if (genberegn)
        *genberegn = dlg.Genberegn;
    return result;
}

} // namespace kursvang
