/*
 * Shows a modal dialog that asks how much of four amounts concerns 25% udbytteskat. Eight numbers
 * are handled as four pairs: an even index holds an amount and the following odd index its 25%
 * part. The caller's values and flag go into the dialog, Setup fills and locks the fields, and
 * focus events then drive change tracking and the unlocking of part fields. OK reads the fields
 * back into Beloeb, which RunUdbytte25 copies to the caller only when the dialog reports a change.
 */
#include "kursvang/ui/views/udbytte_dlg.h"

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/forms/dialog_runner.h"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kursvang {

// Rows 0 and 6 open only with invBevis; a closed row shows 0, which also locks its part. With
// invBevis false and amounts 500 at index 0 and 300 at index 2, field 0 shows 0 and fields 0 and 1
// are locked, while 2 and 3 are open.
Udbytte25Felter Udbytte25Opsaetning(const Udbytte25Beloeb& beloeb, bool invBevis) {
    Udbytte25Felter f;
    f.Vist = beloeb;
    for (int i = 0; i < 8; i += 2) {
        const bool kunInvBevis = i == 0 || i == 6;
        const bool aaben = invBevis || !kunInvBevis;
        if (!aaben)
            f.Vist[static_cast<std::size_t>(i)] = 0;
        f.Aktiv[static_cast<std::size_t>(i)] = aaben;
        f.Aktiv[static_cast<std::size_t>(i + 1)] = f.Vist[static_cast<std::size_t>(i)] > 0;
    }
    return f;
}

TfUdbytte::TfUdbytte(QWidget* parent)
    : TfQwDlg(parent) {
    setObjectName(QStringLiteral("fUdbytte"));
    resize(429, 184);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(panel);
    grid->addWidget(new QLabel(QStringLiteral("Hvor stor en del vedrører 25% udbytteskat?")), 0, 3, 1, 2);
    static const char* const raekker[] = {"Udbytte, KI", "Udbytte, AI", "Udbytteskat", "Ej udbytteskat"};
    static const char* const navne[] = {"pbUdbytteKI",     "pbUdbytteKI25",    "pbUdbytteAI",
                                        "pbUdbytteAI25",   "pbUdbytteskat",    "pbUdbytteskat25",
                                        "pbEjUdbytteskat", "pbEjUdbytteskat25"};
    for (int i = 0; i < 8; ++i) {
        auto* e = new TPBNumEdit(panel);
        e->setObjectName(QString::fromLatin1(navne[i]));
        e->setAlignment(Qt::AlignRight);
        e->installEventFilter(this);
        e->setMinimumWidth(120);
        Felter[static_cast<std::size_t>(i)] = e;
        // Both halves of a pair share a grid row below the heading: i = 4 and i = 5 both give row
        // 3.
        const int r = i / 2 + 1;
        if (ErBeloebsFelt(i)) {
            grid->addWidget(new QLabel(QString::fromUtf8(raekker[i / 2])), r, 0);
            grid->addWidget(e, r, 1);
            grid->addWidget(new QLabel(QStringLiteral("kr.")), r, 2);
        } else {
            grid->addWidget(e, r, 3);
            grid->addWidget(new QLabel(QStringLiteral("kr.")), r, 4);
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The cast is unchecked, so the base class must already have installed a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, panel);
    // The fields are walked as a table, row by row; a locked field is skipped.
    QWidget* forrige = Felter[0];
    for (std::size_t i = 1; i < Felter.size(); ++i) {
        setTabOrder(forrige, Felter[i]);
        forrige = Felter[i];
    }
    for (QWidget* b :
         {static_cast<QWidget*>(bnxOK), static_cast<QWidget*>(bnxCancel), static_cast<QWidget*>(bnxHelp)}) {
        setTabOrder(forrige, b);
        forrige = b;
    }
    // Drops click handlers already bound to this dialog, so that the lambda below alone decides
    // how OK closes it.
    disconnect(bnxOK, &QPushButton::clicked, this, nullptr);
    connect(bnxOK, &QPushButton::clicked, this, [this] {
        try {
            // A value typed and confirmed with Enter counts as left.
            if (const int i = indexOf(QApplication::focusWidget()); i >= 0)
                forlad(i, bnxOK);
            // Locked fields are read too, so a closed row's amount comes back as the 0 it
            // displayed.
            for (std::size_t k = 0; k < Felter.size(); ++k)
                Beloeb[k] = Felter[k]->Value();
            Accepted = true;
            done(mrOk);
        } catch (...) {
            crash::HandleCurrentException();
        }
    });
}

// Beloeb and InvBevis must be set before this call, since the field contents and locks are
// computed from them here.
void TfUdbytte::Setup() {
    HelpContext = 1440;
    bnxOK->setText(QStringLiteral("&OK"));
    bnxCancel->setText(QStringLiteral("&Annuller"));
    bnxHelp->setText(QStringLiteral("&Hjælp"));
    const Udbytte25Felter f = Udbytte25Opsaetning(Beloeb, InvBevis);
    for (std::size_t i = 0; i < Felter.size(); ++i) {
        SetPBNumEditType(Felter[i], 35);
        Felter[i]->SetValue(f.Vist[i]);
        Felter[i]->setEnabled(f.Aktiv[i]);
    }
    resize(437, 218);
}

void TfUdbytte::showEvent(QShowEvent* e) {
    TfQwDlg::showEvent(e);
    changed_ = false;
    // Field 0 may be locked, but field 2 is opened by Setup whatever InvBevis says, so it serves
    // as the fallback.
    for (int i : {0, 2})
        if (Felter[static_cast<std::size_t>(i)]->isEnabled()) {
            Felter[static_cast<std::size_t>(i)]->setFocus();
            break;
        }
}

int TfUdbytte::indexOf(QObject* w) const {
    for (std::size_t i = 0; i < Felter.size(); ++i)
        if (Felter[i] == w)
            return static_cast<int>(i);
    return -1;
}

bool TfUdbytte::eventFilter(QObject* watched, QEvent* event) {
    const int i = indexOf(watched);
    if (i >= 0) {
        if (event->type() == QEvent::FocusIn) {
            // The text on entry is the baseline that forlad compares with when the field is left.
            indgangsTekst_ = Felter[static_cast<std::size_t>(i)]->text();
            aktivFelt_ = i;
        } else if (event->type() == QEvent::FocusOut && aktivFelt_ == i) {
            try {
                forlad(i, QApplication::focusWidget());
            } catch (...) {
                crash::HandleCurrentException();
            }
        }
    }
    return TfQwDlg::eventFilter(watched, event);
}

void TfUdbytte::forlad(int i, QWidget* naeste) {
    // Each visit is handled once: after OK has called forlad, the FocusOut that follows finds
    // aktivFelt_ at -1 and does nothing.
    if (aktivFelt_ != i)
        return;
    TPBNumEdit* e = Felter[static_cast<std::size_t>(i)];
    // Going to "Annuller" or "&Hjælp" is not leaving an amount.
    if (ErBeloebsFelt(i) && (naeste == bnxCancel || naeste == bnxHelp))
        return;
    aktivFelt_ = -1;
    // Compares text per visit, so retyping the same text is no change, but undoing an edit on a
    // later visit leaves changed_ set.
    if (e->text() != indgangsTekst_)
        changed_ = true;
    if (ErBeloebsFelt(i))
        Felter[static_cast<std::size_t>(i + 1)]->setEnabled(e->Value() != 0);
}

bool RunUdbytte25(QWidget* owner, Udbytte25Beloeb& beloeb, bool invBevis) {
    TfUdbytte dlg(owner);
    dlg.setWindowTitle(QStringLiteral("Andel vedrørende 25% udbytteskat"));
    dlg.Beloeb = beloeb;
    dlg.InvBevis = invBevis;
    dlg.Setup();
    RunModal(dlg);
    // On false the caller's beloeb is left untouched.
    if (!dlg.IsChanged())
        return false;
    beloeb = dlg.Beloeb;
    return true;
}

} // namespace kursvang
