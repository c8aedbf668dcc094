// The main window's commands that calculate or open a dialog on the working
// customer: print, recalculation, fold and unfold all, share and bond gains,
// the gain simulation, the entry values and the valuation choice.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/kundens_graenser.h"
#include "kursvang/ui/dialogs/simula_regler.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/panels/kunde_panel_model.h"

#include <QApplication>

namespace kursvang {

namespace {

constexpr int kAar = 2016;
const char* const kIndgangsvaerdierFoerst = "Aktier - indgangsværdier (kurser) (skal udfyldes først!)";
const char* const kFlereKurser = "Flere kurser mangler at blive udfyldt.";
const char* const kModificeredeKurserMangler =
    "Kurser til modificeret lagerprincip mangler at blive udfyldt (under aktiens stamdata). Indtil de er "
    "udfyldt, beregnes avancen med kursen 0 på disse datoer:\r\n";

// The hourglass for a scope.
class Hourglass {
public:
    Hourglass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Hourglass() { QApplication::restoreOverrideCursor(); }
    Hourglass(const Hourglass&) = delete;
    Hourglass& operator=(const Hourglass&) = delete;
};

// The busy window with "Beregner..." for a scope.
class Busy {
public:
    explicit Busy(TfMessage* window)
        : window_(window) {
        if (window_)
            window_->ShowBusy(QStringLiteral("Beregner..."));
    }
    ~Busy() {
        if (window_)
            window_->HideBusy();
    }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    TfMessage* window_;
};

} // namespace

bool TfTreeMain::commitCurrentPanel() {
    return !CurrentPanel || CurrentPanel->CommitPanel(false, false);
}

bool TfTreeMain::kontrolFoerAvance() {
    std::int32_t fejlFelt = -1;
    if (session_.KontrolFoerAvance(fejlFelt))
        return true;
    // A failing field of the customer's own takes the focus in the customer panel, as the panel's own check
    // puts it there, so that what the user types after the message lands in it.
    if (FeltOfValideringskode(fejlFelt) != TKundeFelt::Ingen && kundePanel_) {
        if (CurrentPanel != kundePanel_)
            SelectTreeNode(tree_.NodeKunde(), TreeView, 1);
        if (CurrentPanel == kundePanel_)
            kundePanel_->FocusField(fejlFelt);
    }
    return false;
}

void TfTreeMain::PrintKunde() {
    if (!session_.Kunde())
        return;
    if (commitCurrentPanel()) {
        Hourglass hourglass;
        if (session_.Validate({1})) {
            session_.ShowWarnings();
            busyWindow_->ShowBusy(QStringLiteral("Beregner..."));
            QCoreApplication::processEvents();
            DialogCall call;
            call.Dialog = dlg::Print;
            call.Kunde = session_.Kunde();
            call.Person = SyncPersonButtons();
            busyWindow_->HideBusy();
            // The reports calculate through the customer's own calculation.
            Dialogs().Run(this, call);
            // The report choice may have chosen the other person for the customer: the window shows the
            // person it works on before its panels follow.
            showSelectedPerson();
        }
    }
    // The print command refreshes the tree also when the panel refused.
    treeRefresh();
}

void TfTreeMain::Recalculate() {
    QTreeWidgetItem* node = GetSelectedNode();
    if (!session_.Kunde() || (node != tree_.NodeAktieAarlig() && node != tree_.NodeOblAarlig()))
        return;
    if (CurrentPanel == aarligOpl_ && !aarligOpl_->CommitPanel(false, true))
        return;
    {
        Hourglass hourglass;
        Busy busy(busyWindow_);
        session_.BeregnAarligOpl(node == tree_.NodeAktieAarlig());
        RefreshNodePanel(node);
    }
    treeRefresh();
}

void TfTreeMain::FoldAll(bool unfold) {
    if (!session_.Kunde())
        return;
    QTreeWidgetItem* node = GetSelectedNode();
    {
        Hourglass hourglass;
        Busy busy(busyWindow_);
        if (node == tree_.NodeAktie() || node == tree_.NodeAktieKS())
            session_.Kunde()->SetPapirPersonFlag(1, 0, unfold);
        else if (node == tree_.NodeObligation() || node == tree_.NodeOblKS())
            session_.Kunde()->SetPapirPersonFlag(2, 0, unfold);
        else if (node == tree_.NodeAktieAarlig())
            session_.Kunde()->SetPapirPersonFlag(1, 1, unfold);
        else if (node == tree_.NodeOblAarlig())
            session_.Kunde()->SetPapirPersonFlag(2, 1, unfold);
        RefreshNodePanel(node);
    }
    treeRefresh();
}

void TfTreeMain::AvanceAktier() {
    if (!session_.Kunde())
        return;
    session_.SetAvancePeriode(0, 0);
    if (!commitCurrentPanel())
        return;
    if (!kontrolFoerAvance())
        return;
    session_.ShowWarnings();
    if (!session_.Kunde()->HasAktieSalg()) {
        ShowMessage(
            "Der findes ingen aktier med salg for den valgte person. Derfor kan avanceberegningen ikke "
            "udføres.",
            MsgDlgType::Error, mbOK);
        treeRefresh();
        return;
    }
    auto granseKontrol = [&] {
        Hourglass hourglass;
        return session_.GranseKontrol();
    };
    auto beregn = [&] {
        Hourglass hourglass;
        return session_.BeregnAvanceAktier();
    };
    bool beregnet = false;
    if (granseKontrol() != 1) {
        beregnet = beregn();
    } else {
        std::int32_t modalResult = mrNone;
        if (ShowIndgangsvaerdier(kIndgangsvaerdierFoerst, 0, modalResult, true) && modalResult == mrOk) {
            if (granseKontrol() == 1)
                ShowMessage(kFlereKurser, MsgDlgType::Error, mbOK);
            else
                beregnet = beregn();
        }
    }
    if (beregnet) {
        // A share whose prices of the modified principle are missing is computed at a price of 0 on those
        // dates, a figure the result window alone would not question: the user is told which prices.
        if (const std::vector<std::string> mangler = ManglendeModificeredeKurser(*session_.Kunde());
            !mangler.empty()) {
            std::string tekst = kModificeredeKurserMangler;
            for (const std::string& m : mangler)
                tekst += "\r\n" + m;
            ShowMessage(tekst, MsgDlgType::Warning, mbOK);
        }
        DialogCall call;
        call.Dialog = dlg::Result;
        call.Kunde = session_.Kunde();
        call.Object = &session_.Kunde()->Aktier();
        call.Mode = 0;
        call.Setup = 0;
        call.Year = kAar;
        call.Caption = "Avanceoversigt for aktier i året " + std::to_string(kAar);
        Dialogs().Run(this, call);
    }
    treeRefresh();
}

void TfTreeMain::AvanceObligationer() {
    if (!session_.Kunde())
        return;
    session_.SetAvancePeriode(0, 0);
    if (!commitCurrentPanel())
        return;
    // The customer's own checks come first, as for the shares: a customer the gains cannot be computed
    // for is told what to mend before whether there is anything to compute.
    if (!kontrolFoerAvance())
        return;
    session_.ShowWarnings();
    if (!session_.Kunde()->HasObligationSalg()) {
        ShowMessage(
            "Der findes ingen obligationer med salg for den valgte person. Derfor kan avanceberegningen "
            "ikke udføres.",
            MsgDlgType::Error, mbOK);
        treeRefresh();
        return;
    }
    if (session_.ValidateObligationer({1, 2})) {
        {
            Hourglass hourglass;
            // A failed calculation is reported and the overview shows what there is.
            session_.BeregnAvanceObligationer();
        }
        DialogCall call;
        call.Dialog = dlg::Result;
        call.Kunde = session_.Kunde();
        call.Object = &session_.Kunde()->Obligationer();
        call.Mode = 0;
        call.Setup = 1;
        call.Year = kAar;
        call.Caption = "Avanceoversigt for obligationer i året " + std::to_string(kAar);
        Dialogs().Run(this, call);
    }
    treeRefresh();
}

void TfTreeMain::AvanceSimulering() {
    if (!session_.Kunde())
        return;
    if (!commitCurrentPanel())
        return;
    auto granseKontrol = [&] {
        Hourglass hourglass;
        return session_.GranseKontrol();
    };
    if (granseKontrol() == 1) {
        std::int32_t modalResult = mrNone;
        // The simulation follows whatever is answered here.
        const bool shown = ShowIndgangsvaerdier(kIndgangsvaerdierFoerst, 1, modalResult, false);
        if (shown && granseKontrol() == 1)
            ShowMessage(kFlereKurser, MsgDlgType::Error, mbOK | mbCancel);
    }
    DialogCall simCall;
    simCall.Dialog = dlg::Simulation;
    simCall.Kunde = session_.Kunde();
    simCall.Object = &session_.Kunde()->Aktier();
    simCall.Mode = 0;
    simCall.Person = session_.Kunde()->PersonValgt;
    simCall.Caption = "Simulation efter avance";
    std::unique_ptr<SeamDialog> simulation = Dialogs().Create(this, simCall);
    while (simulation) {
        const DialogAnswer chosen = simulation->Show();
        if (chosen.ModalResult == mrRetry)
            continue;
        if (chosen.ModalResult != mrOk)
            break;
        const std::int32_t index = TKunde::IndexOfFondskode(session_.Kunde()->Aktier(), chosen.Isin);
        {
            Hourglass hourglass;
            session_.BeregnSimAvance(index);
        }
        DialogCall call;
        call.Dialog = dlg::Result;
        call.Kunde = session_.Kunde();
        call.Object = &session_.Kunde()->SimAvance();
        call.Mode = 1;
        call.Setup = 2;
        call.Year = kAar;
        call.Caption = "Avancesimulation - " + chosen.Text;
        // The step typed may be too large for twenty rows of the holding: the result says which it took.
        if (const TAktie* aktie = session_.Kunde()->GetAktie(index))
            call.Text = BrugtNominelIntervalTekst(aktie->NominelInterval, session_.Kunde()->SimAvance());
        const DialogAnswer result = Dialogs().Run(this, call);
        if (!result.Genberegn)
            break;
    }
    simulation.reset();
    treeRefresh();
}

bool TfTreeMain::EkstraKurser() {
    if (!session_.Kunde() || !commitCurrentPanel())
        return false;
    // Entry values matter to a person with two shares or more, and to a person (or couple) with a listed
    // share from before 2006, be it one share: the groups the limit control controls.
    const TKunde& kunde = *session_.Kunde();
    if (kunde.CountAktierForPerson(kunde.PersonValgtNavn()) <= 1 &&
        !kunde.HarNoteretAktieFoer2006(kunde.PersonValgtNavn())) {
        ShowMessage(
            "Indgangsværdier er ikke relevante for den valgte person, idet antallet af aktier (før 31/12 "
            "2005) er 0 eller 1 (for lavt).",
            MsgDlgType::Error, mbOK);
        return true;
    }
    {
        Hourglass hourglass;
        session_.GranseKontrol();
    }
    // A married couple shares one set of limits.
    const std::int32_t index = session_.Kunde()->CivilTilstand == 0 ? 0 : session_.Kunde()->PersonValgt;
    const TAktieGranserPerson& granser = session_.Kunde()->AktieGranserPerson();
    if (granser.CountAktieGraenseAll() > index && granser.GetAktieGraenseAll(index).CountAktieGranser() > 0) {
        std::int32_t modalResult = mrNone;
        ShowIndgangsvaerdier("Aktier - indgangsværdier (kurser)", 2, modalResult, true);
    } else {
        ShowMessage(
            "Der er ikke beregnet ekstra kurser for den valgte person. Dette kan skyldes, at personen ikke "
            "har nogle noterede aktier eller at disse mangler bevægelser for køb og evt. salg.",
            MsgDlgType::Warning, mbOK);
    }
    return true;
}

bool TfTreeMain::ShowIndgangsvaerdier(const std::string& caption, std::uint8_t mode,
                                      std::int32_t& modalResult, bool showMessage) {
    if (!session_.Kunde())
        return false;
    std::string message;
    // Mode 0 (the share gains, whose limits are exceeded) shows the table
    // also where entry values are not relevant; modes 1 and 2 ask strictly.
    if (!session_.Kunde()->CheckIndgangsvaerdier(message, mode != 0)) {
        if (showMessage && !message.empty())
            ShowMessage(message, MsgDlgType::Error, mbOK);
        return false;
    }
    const std::int32_t index = session_.Kunde()->IndgangsvaerdiIndex();
    DialogCall call;
    call.Dialog = dlg::Result;
    call.Kunde = session_.Kunde();
    call.Object = &session_.Kunde()->AktieGranserPerson().GetAktieGraenseAll(index);
    call.Mode = 1;
    call.Setup = 3;
    call.Year = kAar;
    call.Person = index;
    call.Caption = caption;
    modalResult = Dialogs().Run(this, call).ModalResult;
    return true;
}

void TfTreeMain::EditVurderingsprincip() {
    if (!session_.Kunde())
        return;
    DialogCall call;
    call.Dialog = dlg::Vurderingsprincip;
    call.Kunde = session_.Kunde();
    call.Object = session_.Kunde();
    call.Mode = 1;
    call.Caption = "Værdiansættelse, værdipapirer";
    Dialogs().Run(this, call);
}

} // namespace kursvang
