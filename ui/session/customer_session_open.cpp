// The session's opening of customer files: open by name (with the take-over
// from an earlier year and the conversion of an older program's file), the
// customer-list loop, the read of a customer file, taking a customer over as
// the open one, and closing it.

#include "kursvang/datafiles/anlaeg_block.h"
#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/kunde_nr.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/earlier_year.h"
#include "kursvang/ui/session/path_parts.h"
#include "kursvang/ui/session/setup_obj.h"

#include <sys/stat.h>

namespace kursvang {

using namespace ui_paths;

namespace {

bool isReadOnly(const std::string& file) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    // Tests run as root, for whom access() always grants writing: the file's
    // own write bits decide, as the read-only attribute does elsewhere.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

} // namespace

std::unique_ptr<KundensBeregning> CustomerSession::beregningFor(TKunde& kunde) const {
    if (!kalkyle_ || kunde.GetBeregning())
        return nullptr;
    return kalkyle_->BeregningFor(kunde);
}

bool CustomerSession::Open(const std::string& name, const std::string& picked) {
    const TKunde* keptKunde = kunde_.get();
    const std::string keptName = fileName_;
    std::unique_ptr<TKunde> read = readForOpen(name, picked.empty() ? fileName_ : picked);
    if (!read) {
        // A file that could not be opened never becomes the one a later save of the open customer
        // writes; an open that ended by closing the customer or starting a new one has named its own.
        if (kunde_.get() == keptKunde)
            fileName_ = keptName;
        return false;
    }
    Adopt(std::move(read));
    return true;
}

std::unique_ptr<TKunde> CustomerSession::readForOpen(const std::string& name, const std::string& picked) {
    {
        bool warned = false, ok = true;
        try {
            WriteIntSetting(true, 0, ApplicationTitle(), 1, "Generel", "LastOpendFileVer", true, "", "", "",
                            0, warned, ok);
        } catch (...) {
        }
    }
    SetupHost* host = setup_.Host();
    auto closeHostKunde = [host] {
        if (host)
            host->CloseKunde();
    };
    // The file the user chose stands for the customer while it is opened (the take-over starts from it).
    fileName_ = picked;
    const bool liste = IsKundelisteUsed();
    // A number typed or listed in upper case finds the file whatever the case of its name.
    std::string target = ResolveKundeFil(liste ? withSlash(setup_.GetKundeSti()) + fileNameOf(name) : name);
    bool convert = false;

    // A folder where the customer file belongs is neither a new customer nor an earlier year's.
    if (dirExists(target)) {
        const std::string text = "Filen " + target + " er en mappe og ikke en kundefil. " + kIkkeAabnet;
        NoteConversionFailure(kExitNotCustomerFile, text);
        ShowMessage(text, MsgDlgType::Error, mbOK);
        return nullptr;
    }
    if (!fileExists(target)) {
        const std::string last = GetLastChar(fileNameOf(name));
        const char c = last.empty() ? '9' : last[0];
        const int runningNumber = (c >= '0' && c <= '9') ? c - '0' : 9;
        if (runningNumber >= 2) {
            ShowMessage("Kundenummer findes ikke med dette løbenummer i dette indkomstår (2016). Du bør "
                        "genopbygge kundelisten.",
                        MsgDlgType::Information, mbOK);
            closeHostKunde();
            return nullptr;
        }
        if (runningNumber == 0) {
            ShowMessage("Kundenummer findes ikke. Du bør genopbygge kundelisten.", MsgDlgType::Information,
                        mbOK);
            closeHostKunde();
            return nullptr;
        }
        std::string newTarget;
        const KundeReader readSource = [this](const std::string& source) {
            bool notFound = false;
            return readFile(source, notFound, false, false, true);
        };
        if (!TakeOverFromEarlierYear(setup_, name, fileName_, readSource, newTarget))
            return nullptr;
        target = newTarget;
        convert = true;
    }

    if (!fileExists(target)) {
        ShowMessage("Kundefil ikke fundet: " + target, MsgDlgType::Warning, mbOK);
        return nullptr;
    }
    // The file is locked before it is read, and the lock of the customer open
    // so far goes only once this one is read: a file that cannot be read
    // leaves the open customer locked and is not left locked itself.
    CustomerFileLock::Taken taken;
    if (setup_.StandAlone && lock_.Take(target, taken))
        return nullptr;
    bool read = false;
    struct Settle {
        CustomerFileLock& lock;
        const CustomerFileLock::Taken& taken;
        const bool& read;
        ~Settle() { lock.Settle(taken, read); }
    } settle{lock_, taken, read};
    // The file's own customer block decides whether it comes from an older
    // program (below 680) and is converted: the version of the block read
    // before belongs to another file, and would convert (and write back with
    // its dates a year on) a current file opened after an old one.
    try {
        AnlaegBlockInfo block;
        WhileKundeFilHeld(target, KundeFilAdgang::Aabn, [&] { block = ExamineAnlaegBlock(target); });
        if (block.status != AnlaegBlockStatus::Absent && block.version < 680)
            convert = true;
    } catch (const EKundeFilIBrug& e) {
        reportHeld(target, e);
        return nullptr;
    } catch (const std::exception&) {
        // A damaged file is reported by the read below.
    }
    bool notFound = false;
    std::unique_ptr<TKunde> kunde = readFile(target, notFound, false, convert, true);
    if (!kunde)
        return nullptr;
    fileName_ = target;
    if (convert) {
        // A customer stored by an older program is written back at once in
        // the current layout (the quiet converter never writes).
        if (!setup_.Quiet()) {
            OverfoerselTal overfoersel;
            const auto beregning = beregningFor(*kunde);
            BeregnOverfoerselTalTilGem(*kunde, overfoersel);
            WriteAnlaegData(target, *kunde, &overfoersel);
        }
    }
    if (notFound) {
        kunde = MakeBusinessObj<TKunde>(nullptr);
        fileName_ = target;
    }
    // "&Husk senest valgte række": the table panels go back to the places the customer remembers.
    kunde->GenskabTabelPosition = ReadAppBool(0, "DefaultSetting", "HuskTabel", true) ? 1 : 0;
    read = true;
    if (host)
        host->SelectPerson(kunde->PersonValgt == 1);
    return kunde;
}

bool CustomerSession::OpenFromList() {
    KundeListeService& liste = setup_.KundeListe();
    int mode = 1;
    int rebuiltMode = 0;
    while (mode == 1 || mode == 2) {
        std::string chosen;
        bool empty = false;
        const int code = liste.ShowKundeListe(mode, chosen, empty);
        if (!empty) {
            if (code == 0 && chosen.empty())
                return false;
            if (code == 0) {
                if (Open(chosen))
                    return true;
                mode = 1;
            } else if (code == 1 || code == 2) {
                mode = code;
            } else {
                return false;
            }
            rebuiltMode = 0;
            continue;
        }
        // A list that stays empty after its rebuild is not rebuilt again.
        if (rebuiltMode == mode)
            return false;
        if (setup_.GetKundeSti().empty() && setup_.Host())
            setup_.Host()->EditDataPlaceringer();
        rebuiltMode = mode;
        if (rebuildKundeListe(mode))
            continue;
        if (mode == 1 && !setup_.GetArkivKundeSti().empty() &&
            ShowMessage("Vil du gå til arkiv-kundelisten nu?", MsgDlgType::Confirmation, mbYes | mbNo) ==
                mrYes) {
            mode = 2;
            continue;
        }
        return false;
    }
    return false;
}

bool CustomerSession::rebuildKundeListe(int mode) {
    bool filled = false;
    bool failed = false;
    try {
        filled = setup_.KundeListe().RebuildKundeListe(mode);
    } catch (const std::exception&) {
        failed = true;
    }
    if (filled)
        return true;
    const char* text = "Der er opstået en fejl ifm. rebuild af kundelisten.";
    if (!failed && mode == 1)
        text = "Kundelisten indeholder ingen kunder.";
    else if (!failed && mode == 2)
        text = "Arkivkundelisten indeholder ingen kunder.";
    ShowMessage(text, MsgDlgType::Information, mbOK);
    return false;
}

std::unique_ptr<TKunde> CustomerSession::Read(const std::string& file, bool& notFound, bool copyPeriod,
                                              bool convert) {
    return readFile(file, notFound, copyPeriod, convert, false);
}

std::unique_ptr<TKunde> CustomerSession::readFile(const std::string& file, bool& notFound, bool copyPeriod,
                                                  bool convert, bool forOpen) {
    notFound = false;
    if (!fileExists(file)) {
        notFound = true;
        return nullptr;
    }
    if (isReadOnly(file)) {
        const std::string text =
            "Du forsøger at åbne en kundefil der er skrivebeskyttet, dette er desværre ikke muligt.\r\nFjern "
            "skrivebeskyttelsen og prøv igen.";
        NoteConversionFailure(kExitFailed,
                              "Kundefilen " + file + " er skrivebeskyttet: " + text + " " + kIkkeAabnet);
        ShowMessage(text, MsgDlgType::Error, mbOK | mbCancel);
        return nullptr;
    }
    // A file that is no customer file (or holds nothing of a customer) is
    // refused: it never becomes an empty customer that a later save would
    // write over the file.
    auto refuse = [&](int exitCode, const std::string& text) -> std::unique_ptr<TKunde> {
        // The converter's line names the file with its folder, whatever the window's text says of it.
        NoteConversionFailure(exitCode, text.find(file) != std::string::npos
                                            ? text
                                            : "Kundefilen " + file + " kan ikke konverteres: " + text);
        ShowMessage(text, MsgDlgType::Error, mbOK);
        return nullptr;
    };
    std::unique_ptr<TKunde> kunde;
    try {
        kunde = LoadAnlaegData(file);
        if (kunde) {
            // What is calculated while the customer is read here runs on a calculation made for it.
            const auto beregning = beregningFor(*kunde);
            // A customer of an older program's file has its bonds' accrued interest computed anew, by the
            // run's calculation (reading the file computed nothing); the prices come after it, as they always
            // have.
            if (kunde->HandelsrenterBeregnesVedAabning() && kunde->GetBeregning())
                kunde->BeregnHandelsrenterVedAabning();
            kunde->SetKurser(setup_.Kurser());
            kunde->AnvendKurserEfterIndlaesning();
            LoadKundeStamdata(file, *kunde, TKundeFilModel{});
            if (copyPeriod && kunde_) {
                kunde->StartDato = kunde_->StartDato;
                kunde->SlutDato = kunde_->SlutDato;
            }
            // An open names the file from here on when no file was named (what the calculations report
            // names it).
            if (forOpen && fileName_.empty())
                fileName_ = file;
            if (convert) {
                if (kunde->CountAktier(true) > 0)
                    kunde->BeregnAarligOplAktier();
                if (kunde->CountObligationer(2, true) > 0)
                    kunde->BeregnAarligOplObligationer();
                kunde->FlytFraTilDatoerEtAar();
            }
        } else {
            // The converter exports this program's customer: a file without
            // one (the sibling's file of a customer never entered here) has
            // nothing to export.
            if (setup_.Quiet())
                return refuse(kExitNotCustomerFile, "Kundefilen " + file +
                                                        " indeholder ingen værdipapirdata og kan ikke "
                                                        "konverteres til XML.");
            // A customer file the sibling program made holds master data only.
            kunde = MakeBusinessObj<TKunde>(nullptr);
            if (!LoadKundeStamdata(file, *kunde, TKundeFilModel{}))
                return refuse(kExitNotCustomerFile, "Filen " + file +
                                                        " indeholder hverken kundedata eller stamdata. " +
                                                        kIkkeAabnet);
            if (forOpen)
                fileName_ = file;
        }
    } catch (const EIkkeKundeFil& e) {
        return refuse(kExitNotCustomerFile, e.what());
    } catch (const EKundeFilIBrug& e) {
        reportHeld(file, e);
        return nullptr;
    } catch (const std::exception& e) {
        reportUnreadable(file, e.what());
        return nullptr;
    }
    return kunde;
}

void CustomerSession::reportUnreadable(const std::string& file, const std::string& text) {
    NoteConversionFailure(kExitFailed, "Kundefilen " + file + " kunne ikke læses: " + CutAtNullChar(text));
    ShowMessage(text, MsgDlgType::Error, mbOK);
}

void CustomerSession::reportHeld(const std::string& file, const EKundeFilIBrug& held) {
    // The converter removed the customer's earlier XML before it opened the file: its line says what became
    // of the run, where the window's text says that nothing changed.
    NoteConversionFailure(kExitFailed, "Kundefilen " + file + " kunne ikke læses: " + held.Holdt +
                                           " Den er ikke konverteret, og der ligger ingen XML-fil af den: "
                                           "konverter igen, når det andet program er færdigt med filen.");
    ShowMessage(held.what(), MsgDlgType::Error, mbOK);
}

void CustomerSession::Adopt(std::unique_ptr<TKunde> loaded) {
    const bool wasLoaded = loaded != nullptr;
    if (onReplace_)
        onReplace_();
    reference_.reset();
    unsaved_ = false;
    dropCustomer();
    if (loaded) {
        // The loaded customer is taken over, not copied: a copy of a customer of 100,000 movements
        // costs as much memory again. What the copy made of it is done here: the lists own their
        // items, the shares stand in code order and every child knows this customer as its owner.
        kunde_ = std::move(loaded);
        for (TBusinessObjList* l : {&kunde_->Aktier(), &kunde_->Obligationer(), &kunde_->Undergrupper()}) {
            l->OwnsItems = 1;
            l->KeepItemOwner = 1;
        }
        kunde_->SortAktier();
        kunde_->LinkChildren();
    } else {
        kunde_ = MakeBusinessObj<TKunde>(nullptr);
    }
    kunde_->SetKurser(setup_.Kurser());
    bindCalculation();
    if (wasLoaded)
        kunde_->BeregnNyeStykvaerdier();
    // The quiet converter opens, exports and closes without ever asking (it never saves), so it spares the
    // copy of a customer that may hold 100,000 movements, and exports the customer as its file holds it.
    if (setup_.Quiet())
        return;
    // The yearly statements a file marks for recalculation are brought up to date now rather than at the
    // first commit of a table: the copy that tells whether the user changed the customer is taken after what
    // the program brings up to date on opening, which is no change of the user's.
    if (wasLoaded)
        kunde_->BeregnMarkeredeAarligOpl();
    keepReference();
}

void CustomerSession::Close() {
    dropCustomer();
    reference_.reset();
    unsaved_ = false;
    lock_.Release();
    fileName_.clear();
}

} // namespace kursvang
