// The test menu's diagnostic commands and the diagnostic tree.

#include "kursvang/ui/main/diagnostic_commands.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/buff_dsk_obj.h"
#include "kursvang/foundation/cp1252.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/platform/atomic_file.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/ui/diagnostics/diag_views.h"
#include "kursvang/ui/diagnostics/dll_forms.h"
#include "kursvang/ui/diagnostics/dll_test.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/session/customer_session.h"

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>
#include <cerrno>

namespace kursvang {

namespace {

// Takes UTF-8 and stores it as code page 1252. A failed write becomes an exception naming the
// path, so callers have no result to check.
void writeTextFile(const std::string& path, const std::string& utf8Text) {
    if (!platform::writeFileAtomically(path, Utf8ToCp1252(utf8Text)))
        throw EInOutError("Filen " + path + " kan ikke skrives.", errno);
}

// Turns the outcome of a dialog handler into the answer that callers test: true gives mrOk, false
// gives mrCancel.
DialogAnswer done(bool ok) {
    DialogAnswer answer;
    answer.ModalResult = ok ? mrOk : mrCancel;
    return answer;
}

} // namespace

// The argument is moved into wiring_ first, so the body must read wiring_ and not the emptied
// parameter. The tree is a child of the empty panel, which deletes it; tree_ is valid only as long
// as that panel lives.
DiagnosticCommands::DiagnosticCommands(Wiring wiring)
    : wiring_(std::move(wiring)) {
    auto* layout = new QVBoxLayout(wiring_.emptyPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    tree_ = new QTreeWidget(wiring_.emptyPanel);
    tree_->setObjectName(QStringLiteral("diagnosticTree_"));
    tree_->setHeaderHidden(true);
    tree_->setFont(QFont(QStringLiteral("Courier New")));
    // With this policy Qt builds the pop-up menu from the widget's own actions, so adding
    // saveAction_ to the tree below is enough to make it appear.
    tree_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The views' lines are long: the column takes their width and the tree scrolls sideways.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(tree_);
    saveAction_ = new QAction(QStringLiteral("SaveToFile"), tree_);
    saveAction_->setObjectName(QStringLiteral("SaveToFile1"));
    // The window is the connection's context, so the connection ends with it. The lambda uses this
    // object, which must still exist when the item is chosen.
    QObject::connect(saveAction_, &QAction::triggered, wiring_.window, [this] {
        // An exception must not escape into Qt's event handling, so a failed write is passed to
        // the crash handler here.
        try {
            SaveTree();
        } catch (...) {
            crash::HandleCurrentException();
        }
    });
    tree_->addAction(saveAction_);
}

// Pairs each item's object name with its caption, where "&" marks the shortcut letter. The names
// are the keys that Run compares with, so a renamed or added item needs the same change there. The
// list is built once, on the first call, and then shared.
const std::vector<std::pair<QString, QString>>& DiagnosticCommands::Items() {
    static const std::vector<std::pair<QString, QString>> items = [] {
        static const std::pair<const char*, const char*> names[] = {
            {"mmiResetFil", "Reset f&il"},
            {"mmiVisFil", "&Vis fil"},
            {"mmiSkatPrTest", "Skat/&Pr test"},
            {"mmiTestAlle", "&Test alle"},
            {"mmiSeAktieGraenser", "Se aktie&grænse struktur"},
            {"mmiSeAktieAvance", "Se aktie&avance struktur"},
            {"mmiKunde2Xml", "&Kunde2XML (ORV VP)"},
            {"mmiAarsrulning", "&Årsrulning (fra aktuel år - 1)"},
            {"mmiRecordsize", "&Recordsize"},
            {"mmiFilversioner", "Se &filversioner"},
            {"mmiDllLogGem", "DllLog: G&em (reset) XML fil"},
            {"mmiDllLogVis", "&DllLog: Vis (reset) XML fil"},
            {"mmiKunde2SammenligningsXml", "Kunde2Sa&mmenligningsXML"},
            {"mmiSletAktierPaanaerEn", "S&let alle aktier pånær én"},
            {"mmiDllFreeGlobals", "DllFreeGl&obals"},
            {"mmiTest", "Te&st"},
        };
        std::vector<std::pair<QString, QString>> list;
        // Names are plain ASCII, but captions contain Danish letters and must be read as UTF-8.
        for (const auto& [name, caption] : names)
            list.emplace_back(QString::fromLatin1(name), QString::fromUtf8(caption));
        return list;
    }();
    return items;
}

// Only the pointers are kept. The dialog handlers and Run read them when they execute, so this may
// come after RegisterDialogs, but it must come before the log items, the comparison or
// "mmiDllFreeGlobals" are used, since those do not check for null.
void DiagnosticCommands::SetCalculation(TXMLLog* log, KalkyleLibrary* library) {
    log_ = log;
    library_ = library;
}

// Adds a handler only where the registry has none, so one registered earlier stays in force. Two
// of the handlers capture this object, which must outlive their use.
void DiagnosticCommands::RegisterDialogs() const {
    MainDialogs& dialogs = *wiring_.dialogs;
    // The test items' text windows: a file, a text, or the record-size comparison.
    if (!dialogs.Has(dlg::DllMemo))
        dialogs.RegisterSimple(dlg::DllMemo, [](QWidget* owner, const DialogCall& call) {
            // Mode 2 has its own window and ignores the caption and text of the call.
            if (call.Mode == 2) {
                ShowRecordSizeTest(owner);
                return done(true);
            }
            TfDllMemo memo(owner);
            if (!call.Caption.empty())
                memo.setWindowTitle(QString::fromStdString(call.Caption));
            // In mode 0 Text is the path of a file to load; in the remaining case it is the
            // content itself.
            if (call.Mode == 0)
                memo.LoadFile(call.Text);
            else
                memo.ShowText(call.Text);
            RunModal(memo);
            return done(true);
        });
    if (!dialogs.Has(dlg::XmlMemo))
        dialogs.RegisterSimple(dlg::XmlMemo, [](QWidget* owner, const DialogCall& call) {
            TfXMLMemo memo(owner);
            memo.LoadFile(call.Text);
            RunModal(memo);
            return done(true);
        });
    // The calculation test window (Mode 0), or the comparison run whose log goes into the file
    // named in Text (Mode 1).
    if (!dialogs.Has(dlg::DllTest))
        dialogs.RegisterSimple(dlg::DllTest, [this](QWidget* owner, const DialogCall& call) {
            // The test runs on the open customer's own calculation.
            TCallDll* bridge = wiring_.session->Bridge();
            // The bridge must hold the very customer object named in the call. If another customer
            // is open, or none, the answer is mrCancel and nothing is run.
            if (!call.Kunde || !bridge || bridge->Kunde() != call.Kunde)
                return done(false);
            if (call.Mode != 1) {
                RunDllTestWindow(owner, *call.Kunde, *bridge);
                return done(true);
            }
            TDllTest test;
            test.Kunde = call.Kunde;
            test.Bridge = bridge;
            test.RunTest(25);
            // The answer tells whether the log was saved to the file, not how the comparison
            // turned out.
            return done(TDllTest::SaveXMLLog(call.Text, *log_));
        });
    // The test views fill the diagnostic tree: transfer fields, limits, gains.
    if (!dialogs.Has(dlg::Diagnostics))
        dialogs.RegisterSimple(dlg::Diagnostics, [this](QWidget*, const DialogCall& call) {
            if (!call.Kunde)
                return done(false);
            switch (call.Mode) {
            case 1:
                // Unlike views 2 and 3, the tree is brought forward inside the save callback,
                // after the save. It is shown even when saving answers false, and that answer is
                // still handed back. The file name is passed as a function, so it is looked up
                // when asked for and not before the save has had its chance.
                ShowOverfoerselFelter(
                    tree_, *call.Kunde, [this] { return wiring_.session->FileName(); },
                    [this] {
                        const bool saved = wiring_.saveKunde();
                        wiring_.showTree();
                        return saved;
                    });
                break;
            case 2:
                wiring_.showTree();
                ShowAktieGraenser(tree_, *call.Kunde);
                break;
            case 3:
                wiring_.showTree();
                ShowAktieAvance(tree_, *call.Kunde);
                break;
            default:
                return done(false);
            }
            return done(true);
        });
}

void DiagnosticCommands::runDialog(DialogCall call) const {
    wiring_.dialogs->Run(wiring_.window, call);
}

// Does nothing without an open customer. The view goes through the dialog registry, so a handler
// registered in place of the default one also serves the menu.
void DiagnosticCommands::showView(int mode) const {
    if (!wiring_.session->Kunde())
        return;
    DialogCall call;
    call.Dialog = dlg::Diagnostics;
    call.Kunde = wiring_.session->Kunde();
    call.Mode = mode;
    runDialog(call);
}

// Walks the tree depth first, each parent before its children, and includes folded nodes. The
// iterator yields null after the last node, which ends the loop.
void DiagnosticCommands::SaveTree() const {
    std::string text;
    for (QTreeWidgetItemIterator it(tree_); *it; ++it)
        text += (*it)->text(0).toStdString() + "\r\n";
    writeTextFile(GetUserFilePath("LOG2.TXT"), text);
}

// Carries out the item with the given object name from Items; an unknown name does nothing.
// Exceptions, such as a failed file write, pass on to the caller.
void DiagnosticCommands::Run(const QString& name) const {
    CustomerSession& session = *wiring_.session;
    auto memo = [this](int mode, const std::string& caption, const std::string& text) {
        DialogCall call;
        call.Dialog = dlg::DllMemo;
        call.Mode = mode;
        call.Caption = caption;
        call.Text = text;
        runDialog(call);
    };
    if (name == QLatin1String("mmiResetFil")) {
        // Writing an empty text empties the log file but leaves it in place.
        writeTextFile(GetUserFilePath("LOG.TXT"), {});
    } else if (name == QLatin1String("mmiVisFil")) {
        const std::string path = GetUserFilePath("LOG.TXT");
        memo(0, "Logfile: " + path, path);
    } else if (name == QLatin1String("mmiSkatPrTest")) {
        showView(1);
        // The tree may be empty, for instance when no customer is open and no view has been shown,
        // and topLevelItem then gives null.
        if (QTreeWidgetItem* first = tree_->topLevelItem(0))
            first->setExpanded(true);
    } else if (name == QLatin1String("mmiTestAlle")) {
        DialogCall call;
        call.Dialog = dlg::DllTest;
        call.Kunde = session.Kunde();
        runDialog(call);
    } else if (name == QLatin1String("mmiSeAktieGraenser")) {
        showView(2);
    } else if (name == QLatin1String("mmiSeAktieAvance")) {
        showView(3);
    } else if (name == QLatin1String("mmiKunde2Xml")) {
        session.ExportXml();
    } else if (name == QLatin1String("mmiAarsrulning")) {
        session.Aarsrulning();
    } else if (name == QLatin1String("mmiRecordsize")) {
        memo(2, "", "");
    } else if (name == QLatin1String("mmiFilversioner")) {
        const std::string text = "ver. " + GetVersionNumber() +
                                 " CurrentFilVer: " + std::to_string(kNyesteFilVersion) + " build " +
                                 GetVersionText() + " 2016\r\n";
        memo(1, "Filversioner", text);
        ShowMessage(text, MsgDlgType::Information, mbOK);
    } else if (name == QLatin1String("mmiDllLogGem")) {
        // Closing writes out what has been logged so far; the document is opened again at once so
        // that later logging has somewhere to go.
        log_->SaveAndClose();
        log_->OpenDocument();
    } else if (name == QLatin1String("mmiDllLogVis")) {
        // The log must be saved and closed before the window loads its file. It is reopened only
        // after the dialog call has returned.
        log_->SaveAndClose();
        DialogCall call;
        call.Dialog = dlg::XmlMemo;
        call.Text = ProgramFolder() + "DLLDATALOG.XML";
        runDialog(call);
        log_->OpenDocument();
    } else if (name == QLatin1String("mmiKunde2SammenligningsXml")) {
        compareWithXml();
    } else if (name == QLatin1String("mmiSletAktierPaanaerEn")) {
        KeepOneShare();
    } else if (name == QLatin1String("mmiDllFreeGlobals")) {
        library_->FreeGlobals(3);
    } else if (name == QLatin1String("mmiTest")) {
        session.TestOverfoerAktier();
    }
}

// Prepares the log and the period, asks for a target file and starts the comparison through the
// test dialog in mode 1. It stops early without a customer or when no file is chosen.
void DiagnosticCommands::compareWithXml() const {
    CustomerSession& session = *wiring_.session;
    if (!session.Kunde())
        return;
    session.BeregnSimAvanceAlleAktier();
    log_->Master = true;
    log_->setAllSwitches(true);
    log_->Sammenligning = true;
    log_->OpenDocument();
    // The destructor turns the switches off on each way out from here on: after the run, when the
    // file choice is cancelled, and when something throws.
    struct SwitchesOff {
        TXMLLog& log;
        ~SwitchesOff() {
            log.Master = false;
            log.setAllSwitches(false);
        }
    } off{*log_};
    // Proposes the customer file's own name with the extension xml in the user's folder, so a file
    // called 10002 becomes 10002.xml.
    std::string proposed = GetUserFilePath(FileNameOnly(session.FileName()));
    proposed = ForceFileExt(proposed, "xml");
    // The folder of the previous run is offered first; without a stored one, the folder of the
    // proposed file is used.
    const std::string folder = ReadAppStr(0, "DefaultSetting", "XmlLogDir", FilePathOnly(proposed));
    std::string file = wiring_.saveFile(folder, proposed, "Extensible Markup Language|*.xml");
    if (file.empty())
        return;
    // The user may have typed another extension or none, so it is set once more.
    file = ForceFileExt(file, "xml");
    bool warned = false, ok = true;
    // Remembers the chosen folder for the next run, before the test starts, so it is kept whatever
    // the outcome.
    WriteStrSetting(true, 0, ApplicationTitle(), 1, "DefaultSetting", "XmlLogDir", true, "", "", "",
                    FilePathOnly(file), warned, ok);
    session.SetAvancePeriode(EncodeDate(2016, 1, 1), EncodeDate(2016, 1, 1));
    DialogCall call;
    call.Dialog = dlg::DllTest;
    call.Kunde = session.Kunde();
    call.Mode = 1;
    call.Text = file;
    runDialog(call);
}

// Asks for the ISIN code to keep and has the session delete the other shares. The session is
// called only after OK, and afterDeletion follows only when it answers true, so a cancelled or
// refused deletion leaves the window as it was.
void DiagnosticCommands::KeepOneShare() const {
    DialogCall call;
    call.Dialog = dlg::InputQuery;
    call.Caption = "Abc";
    call.Text = "Hvilken ISIN-kode vil du beholde? Alle andre slettes?";
    const DialogAnswer answer = wiring_.dialogs->Run(wiring_.window, call);
    if (answer.ModalResult != mrOk || !wiring_.session->BeholdKunAktie(answer.Text))
        return;
    wiring_.afterDeletion();
}

} // namespace kursvang
