// The customer-list windows joined to the set-up object and the main window.

#include "kursvang/ui/main/kunde_liste_valg.h"

#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/datafiles_qt/kunde_valg.h"
#include "kursvang/datafiles_qt/loebe_nr_dlg.h"
#include "kursvang/datafiles_qt/open_preview_dialog.h"
#include "kursvang/datafiles_qt/tidligere_filer_dlg.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/ui/main/tree_main.h"

#include <QAction>
#include <exception>

namespace kursvang {

namespace {

int indkomstAar(const TAnSetupObj& setup) {
    try {
        return std::stoi(setup.Aar);
    } catch (const std::exception&) {
        return 2016;
    }
}

// A menu command runs so that no exception leaves it: it is shown instead.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
}

} // namespace

KundelisteFolders KundeListeFolders(const TAnSetupObj& setup) {
    KundelisteFolders folders;
    folders.lokalRod = setup.GetDataSti();
    folders.lokalAarSti = setup.GetKundeSti();
    folders.arkivRod = setup.GetArkivSti();
    folders.arkivAarSti = setup.GetArkivKundeSti();
    folders.programTitel = setup.Options().title;
    folders.aarCiffer = setup.AarCiffer;
    folders.aarTekst = setup.Aar;
    return folders;
}

TKundeValgListe::TKundeValgListe(TAnSetupObj& setup, QWidget* owner)
    : setup_(setup)
    , owner_(owner) {}

int TKundeValgListe::ShowKundeListe(int mode, std::string& chosen, bool& empty) {
    // The list reads the initials from the set-up services at each operation.
    chosen.clear();
    std::string name;
    int answer = 0;
    {
        TfKundeValg window(owner_, KundeListeFolders(setup_));
        window.Setup(mode, indkomstAar(setup_), setup_.AarCiffer);
        empty = !window.Service().HasEntries();
        if (empty)
            return 0;
        window.exec();
        answer = window.GetValgtKunde(name);
    }
    // The list and the dialogs it opened are gone; a window manager need not give the focus back to the
    // window that asked for a customer, and without it that window's keys do nothing until clicked.
    if (owner_) {
        QWidget* main = owner_->window();
        main->raise();
        main->activateWindow();
    }
    if (answer == 0 && !name.empty())
        chosen = ResolveKundeFil(AddBackslash(setup_.GetKundeSti()) + name);
    return answer;
}

bool TKundeValgListe::RebuildKundeListe(int mode) {
    TfKundeValg window(owner_, KundeListeFolders(setup_));
    window.Setup(mode, indkomstAar(setup_), setup_.AarCiffer);
    window.RebuildKundeListe();
    return window.Service().HasEntries();
}

bool TKundeValgListe::UpdateKundeListe(const std::string& file, std::string& error) {
    // The list's own messages (an unreadable list) go through the
    // user-interface seam; the save's failure comes back as its text.
    KundelisteAsk ask;
    return UpdateKundeListeEntry(KundeListeFolders(setup_), file, indkomstAar(setup_), ask, error);
}

std::string ChooseKundeFilWithPreview(const std::string& folder, QWidget* owner) {
    TVpOpenPreviewDialog dialog(owner);
    dialog.SetAarIndex(2);
    dialog.SetFilterAar(0x0F);
    dialog.SetInitialDir(QString::fromStdString(folder));
    if (!dialog.Execute())
        return {};
    return dialog.FileName().toStdString();
}

void WireKundeListeCommands(TfTreeMain& window, TAnSetupObj& setup) {
    if (QAction* loebeNr = window.Action(QStringLiteral("mmiLoebeNr"))) {
        // Enabled while the open customer has a file (the window's menu update keeps it so).
        loebeNr->setEnabled(!window.Session().FileName().empty());
        QObject::connect(loebeNr, &QAction::triggered, &window, [&window, &setup] {
            guarded([&] {
                if (window.CurrentPanel)
                    window.CurrentPanel->CommitPanel(false, true);
                if (!window.WorkingKunde() || window.IsKundeModified()) {
                    ShowMessage("Kunden skal gemmes, før du kan oprette nye løbenumre.",
                                MsgDlgType::Information, mbOK);
                    return;
                }
                TLbNrDlg dialog;
                dialog.SetSti(setup.GetKundeSti());
                dialog.SetFileName(FileNameOnly(window.Session().FileName()));
                if (!dialog.Execute(&window))
                    return;
                window.OpenKunde(AddBackslash(setup.GetKundeSti()) + dialog.FileName());
            });
        });
    }
    if (QAction* tidligere = window.Action(QStringLiteral("mmiTidligere")))
        QObject::connect(tidligere, &QAction::triggered, &window, [&window, &setup] {
            guarded([&] {
                if (const std::string file = window.Session().FileName(); !file.empty())
                    TTidligereFiler().Execute(file, 2016, &window);
            });
        });
}

} // namespace kursvang
