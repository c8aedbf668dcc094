#pragma once
// The share-split dialog (a missing share split found while a customer file
// loads) and the partial-split dialog (part of a share split off into a new
// share). Both show the yearly-information panel in one of its embedded
// layouts; their rules are in sim_afs.h.

#include "kursvang/ui/dialogs/sim_afs.h"
#include "kursvang/ui/forms/frr_dlg.h"

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kursvang {

class TAktie;
class TDateEd;
class TPBNumEdit;
class TfTabEAO;

class TfTabAkSp : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfTabAkSp(QWidget* parent = nullptr);
    ~TfTabAkSp() override;

    // After the edit of (a copy of) the share: the person and the position of
    // the later of the two movements among the person's movements.
    void InitDialog(TPersonNavn person, std::int32_t j);
    SplitValg Valg() const;
    // The answer of the dialog ended with ok or not.
    AktieSplitSvar Svar(bool ok) const;

    TfTabEAO* Panel;
    QWidget* pTop;
    QWidget* panBev;
    QLabel* labAptiesplit;
    QRadioButton* rbOpret;
    QLineEdit* exBilagsnr;
    TDateEd* dePDato;
    QLineEdit* eTime;
    QRadioButton* rbIgnorer;
    QRadioButton* rbIgnorerAlle;

protected:
    bool OkAllowed() override;

private:
    void valgSkiftet();
    std::unique_ptr<AktieSplitRegler> regler_;
    // The split of the last accepted "Opret manglende aktiesplit".
    std::optional<ManglendeAktiesplit> split_;
};

// The model's question while a file loads: shows the dialog on a copy of the
// share over the active window and answers as SplitSvar; the share is left
// as it is (the load applies the answer).
AktieSplitSvar SpoergOmAktieSplit(const TAktie& aktie, TPersonNavn person, std::int32_t j);
// Installs that question in the model (the program does it at start-up).
void InstallerAktieSplitSpoergsmaal();

class TfDelSalg : public TfFrrDlg {
    Q_OBJECT
public:
    explicit TfDelSalg(QWidget* parent = nullptr);
    ~TfDelSalg() override;

    // After the edit of (a copy of) the share: the new share (owned by the
    // caller, not yet in the customer) and the proposed percentage.
    void InitDialog(TAktie& nyAktie, double pct);
    // The percentage the division uses: that of the last successful "Beregn".
    double BrugtPct() const { return brugtPct_; }

    TfTabEAO* Panel;
    QWidget* pTop;
    QTabWidget* TabbedNotebook;
    QWidget* panBev;
    QWidget* panAar;
    QLabel* labFondskode;
    QLabel* labNavn;
    QLineEdit* pbNyDAnr;
    QLineEdit* pbNyDaNavn;
    TPBNumEdit* pbDelingsPct;
    QPushButton* bBeregn;

    void Beregn();

protected:
    bool OkAllowed() override;
    int FinalResult(int requested) override;

public:
    void done(int result) override;

private:
    void sideSkiftet(int side);
    void placerPanel(int side);
    TAktie* nyAktie_ = nullptr;
    double brugtPct_ = 50;
    std::unique_ptr<TAktie> foer_;
    bool lukket_ = false;
};

// The partial split of the share over owner, worked out on a copy of it: on
// OK the share keeps the rest and the new share holds the part split off
// (the caller adds it to the customer); otherwise neither changes.
bool RunDelSalg(QWidget* owner, TAktie& aktie, TAktie& nyAktie, double pct = 50);

} // namespace kursvang
