// The programs' entry sequence.

#include "kursvang/ui/main/main_block.h"

#include "kursvang/datafiles/kunde_preview.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/app_plumbing.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/foundation_qt/controls.h"
#include "kursvang/foundation_qt/danish_qt_texts.h"
#include "kursvang/foundation_qt/instance_raiser.h"
#include "kursvang/foundation_qt/message_dlg.h"
#include "kursvang/foundation_qt/settings_waits.h"
#include "kursvang/foundation_qt/startup_check.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/platform/home_folder.h"
#include "kursvang/platform/shared_file_waits.h"
#include "kursvang/print/qt_printers.h"
#include "kursvang/services/crash/crash_hook.h"
#include "kursvang/services/crash/guarded_application.h"
#include "kursvang/services/update/price_update.h"
#include "kursvang/services/update/update_glue.h"
#include "kursvang/ui/dialogs/aktie_split_dlg.h"
#include "kursvang/ui/help/program_help.h"
#include "kursvang/ui/main/engine_printers.h"
#include "kursvang/ui/main/kunde_liste_valg.h"
#include "kursvang/ui/main/program_model_context.h"
#include "kursvang/ui/main/splash.h"
#include "kursvang/ui/main/tree_main.h"
#include "kursvang/ui/main/window_application.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/program_run.h"
#include "kursvang/ui/session/setup_obj.h"
#include "kursvang/ui/session/windowless_start.h"
#include "kursvang/ui/start/last_used.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageLogContext>
#include <QScreen>
#include <QThread>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>

namespace kursvang {

namespace fs = std::filesystem;

ConverterSwitches ReadConverterSwitches(const std::vector<std::string>& args) {
    ConverterSwitches s;
    for (const std::string& arg : args) {
        // Whole switches: Linux paths begin with "/", so "contains" would match folders.
        const auto eq = arg.find('=');
        const std::string name = eq == std::string::npos ? arg : arg.substr(0, eq);
        if (name == "/O") {
            const std::string value = eq == std::string::npos ? std::string() : arg.substr(eq + 1);
            if (!value.empty() && value.size() <= 3)
                s.initials = value;
        } else if (name == "/Q") {
            s.quiet = true;
        } else if (arg == "/xml") {
            s.xmlLog = true;
        } else if (arg == "/noautomem") {
            s.autoMem = false;
            s.noAutoMemGiven = true;
        } else if (arg == "/txtlog") {
            s.textLog = true;
        }
    }
    return s;
}

bool SplashWanted(const std::vector<std::string>& args) {
    for (const std::string& a : args)
        if (a == "/test")
            return false;
    return args.empty() || args.front() != "/0";
}

bool CheckInstallation(const std::string& programFolder, const std::string& systemFolder) {
    if (CheckRequiredFiles(RequiredInstallationFiles(programFolder, systemFolder), false))
        return true;
    ShowMessage("Programinstallationen er ikke komplet. Programmet afbrydes.", MsgDlgType::Error, mbOK);
    return false;
}

void CopyMissingProgramFiles(const std::string& installedFolder, const std::string& programFolder) {
    std::error_code ec;
    if (installedFolder.empty() || !fs::is_directory(installedFolder, ec))
        return;
    if (fs::equivalent(installedFolder, programFolder, ec))
        return;
    for (auto it = fs::recursive_directory_iterator(installedFolder, ec);
         it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            break;
        const fs::path relative = fs::relative(it->path(), installedFolder, ec);
        const fs::path target = fs::path(programFolder) / relative;
        if (it->is_directory(ec)) {
            fs::create_directories(target, ec);
        } else if (!fs::exists(target, ec)) {
            fs::create_directories(target.parent_path(), ec);
            fs::copy_file(it->path(), target, ec);
        }
    }
}

namespace {

// The start page's list of last-used customer files as the program's window
// keeps it: read when the window is made, written when a shown customer's
// file is added and when the window goes.
class StartPageFiles {
public:
    StartPageFiles()
        : store_(ProgramSectionKey("AppStartDialog")) {
        lastUsed_.LoadFrom(store_);
        lastUsed_.SetFileCount(5);
    }
    ~StartPageFiles() { save(); }
    StartPageFiles(const StartPageFiles&) = delete;
    StartPageFiles& operator=(const StartPageFiles&) = delete;

    StartPageList List() {
        return {[this](const std::string& file) {
                    if (lastUsed_.Add(TFileObj{file, ""}))
                        save();
                },
                [this](const std::string& path, const std::string& description) {
                    return lastUsed_.Remove(TFileObj{path, description});
                }};
    }

private:
    void save() {
        try {
            lastUsed_.SaveTo(store_);
        } catch (const std::exception&) {
            // A settings store that cannot be written leaves the list as it was.
        }
    }
    RegistryListStore store_;
    TLastUsedObj lastUsed_;
};

// The model context follows a session's open file for a scope.
class FollowedSession {
public:
    FollowedSession(ProgramModelContext* context, const CustomerSession& session)
        : context_(context) {
        if (context_)
            context_->Follow(&session);
    }
    ~FollowedSession() {
        if (context_)
            context_->Follow(nullptr);
    }
    FollowedSession(const FollowedSession&) = delete;
    FollowedSession& operator=(const FollowedSession&) = delete;

private:
    ProgramModelContext* context_;
};

// The set-up object's host for the span of a run.
class ScopedSetupHost {
public:
    ScopedSetupHost(TAnSetupObj& setup, SetupHost* host)
        : setup_(setup) {
        setup_.SetHost(host);
    }
    ~ScopedSetupHost() { setup_.SetHost(nullptr); }
    ScopedSetupHost(const ScopedSetupHost&) = delete;
    ScopedSetupHost& operator=(const ScopedSetupHost&) = delete;

private:
    TAnSetupObj& setup_;
};

} // namespace

ConversionOutcome RunConverterWithoutWindow(TAnSetupObj& setup, ProgramModelContext* modelContext) {
    const bool quiet = setup.Quiet();
    std::unique_ptr<AutoKurserDatabase> priceDatabase;
    std::unique_ptr<PriceUpdateController> priceUpdate;
    std::unique_ptr<StartPageFiles> startPage;
    struct ExceptionHandlerReset {
        ~ExceptionHandlerReset() { crash::SetExceptionHandler({}); }
    };
    std::optional<ExceptionHandlerReset> exceptionHandler;
    if (!quiet) {
        // An exception that reached the last resort is shown as a message.
        crash::SetExceptionHandler(
            [](const std::string& message) { ShowMessage(message, MsgDlgType::Error, mbOK); });
        exceptionHandler.emplace();
        if (TAutoKurser* prices = setup.PrisDatabase())
            priceDatabase = std::make_unique<AutoKurserDatabase>(*prices);
        priceUpdate = std::make_unique<PriceUpdateController>(nullptr, priceDatabase.get());
    }
    InitVelkarPreview("Velkar:Dazeviruri", 2016);
    if (!quiet) {
        // While the update runs, a customer read takes no automatic prices.
        setup.KursOpdateringKoerer = true;
        priceUpdate->Start();
        startPage = std::make_unique<StartPageFiles>();
    }
    CalcBridgeParts calc;
    // The open customer's calculation goes before the library and log it calculates over.
    CustomerSession session(setup);
    const FollowedSession followed(modelContext, session);
    try {
        calc = MakeCalcBridge(setup.Options());
        session.SetKalkyle(calc.kalkyle.get());
        PrepareProgramRun(*calc.log, calc.kalkyle.get(), [] { WarnWindows7Problem(); });
        if (quiet) {
            // The quiet run asks nothing: the set-up object has no host to ask.
            if (!setup.StandAlone)
                ConvertHandedOver(setup, session);
        } else {
            SessionSetupHost host(setup, session, startPage->List());
            const ScopedSetupHost hosted(setup, &host);
            StartWithoutWindow(setup, host);
        }
    } catch (const std::exception& e) {
        // A failure on the way is the run's failure, as in the program's start-up.
        session.NoteConversionFailure(
            kExitFailed, NotConvertedLine("Programmet kunne ikke starte: " + CutAtNullChar(e.what()),
                                          HandedOverPath(RTParams)));
        ShowMessage(e.what(), MsgDlgType::Error, mbOK);
    }
    session.ReleaseLock();
    if (calc.log && calc.log->IsEnabled())
        calc.log->SaveAndClose();
    // The update is stopped before the start page's list is written, as when the window goes.
    priceUpdate.reset();
    startPage.reset();
    return session.Conversion();
}

namespace {

std::string executableFolder() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

// Qt's own messages (a missing runtime folder, a font or platform notice) go to
// the text log in the quiet run: its standard error holds its one line only.
void qtMessageToLog(QtMsgType, const QMessageLogContext&, const QString& message) {
    try {
        WriteLogLine("", OneLine("Qt: " + message.toStdString()));
    } catch (...) {
        // A log that cannot be written loses the message, never the run.
    }
}

// Qt's messages to the text log for a scope.
class QtMessagesToLog {
public:
    QtMessagesToLog()
        : before_(qInstallMessageHandler(qtMessageToLog)) {}
    ~QtMessagesToLog() { qInstallMessageHandler(before_); }
    QtMessagesToLog(const QtMessagesToLog&) = delete;
    QtMessagesToLog& operator=(const QtMessagesToLog&) = delete;

private:
    QtMessageHandler before_;
};

} // namespace

int RunMainBlock(int argc, char** argv, const MainBlockOptions& options) {
    MarkMainThread();
    // Another program that holds a settings file's lock holds no program for long (shared_file_waits.h): the
    // settings writes of one run together wait a bound, and one given up ends that run's settings writes
    // (what they could not save goes to the text log), never its work. In the converter the run is its whole
    // run, bounded as an open waits for a held customer file. In the window it is one input: each event an
    // event loop hands over, a modal window's too, has its own bound (WindowApplication); the program's start
    // up to its event loop and its end after it have one each, and so has each run of the price update on its
    // thread.
    std::optional<platform::SharedFileWaits> converterWaits;
    std::optional<platform::ScopedSharedFileWaits> converterRun;
    std::optional<SettingsWaitScope> windowPhase;
    if (options.converter) {
        converterWaits.emplace(platform::kConverterSettingsWait);
        converterRun.emplace(*converterWaits);
    } else {
        windowPhase.emplace();
    }
    // Before anything may write to the text log: the converter tells a log that cannot be written once, on
    // standard error, and goes on.
    struct LogFailures {
        explicit LogFailures(bool converter) {
            if (converter)
                SetLogFailureHandler(TellUnwritableLogOnce);
        }
        ~LogFailures() { SetLogFailureHandler({}); }
        LogFailures(const LogFailures&) = delete;
        LogFailures& operator=(const LogFailures&) = delete;
    } logFailures(options.converter);
    SetProgramArguments(argc, argv);
    // The converter's title names the folder of its text log: set before the first line is logged, so that
    // every line of the run, and the line that tells of a log that cannot be written, name the one log the
    // run writes.
    SetupOptions setupOptions = options.converter ? ConverterSetupOptions() : SetupOptions{};
    if (options.converter)
        SetApplicationTitle(setupOptions.title);
    // The converter's text log begins with the run: a log that cannot be written is told before anything
    // else.
    if (options.converter)
        IsLogFileMode();
    const std::vector<std::string>& args = ProgramArguments();
    const ConverterSwitches switches = options.converter ? ReadConverterSwitches(args) : ConverterSwitches{};
    const bool quiet = options.converter && switches.quiet;

    // An installed copy reads its program files from the writable program
    // folder; the first start fills it from the installation.
    const std::string installed = executableFolder() + "/../share/kursvang/program";
    if (std::getenv("KURSVANG_PROGRAM_DIR") == nullptr && fs::exists(installed)) {
        const char* data = std::getenv("XDG_DATA_HOME");
        const std::string folder =
            (data && *data ? std::string(data) : platform::HomeFolder() + "/.local/share") + "/kursvang";
        CopyMissingProgramFiles(installed, folder);
        SetProgramFolder(folder + "/");
    }

    // The quiet converter needs no display and never asks; nor does a
    // converter started where there is no display to ask on.
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return v == nullptr || *v == '\0';
    };
    const bool headless = options.converter && (quiet || (unset("DISPLAY") && unset("WAYLAND_DISPLAY")));
    if (headless && unset("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The quiet run's customer file (folder and name), which its one line names.
    const std::string handedOver = quiet ? HandedOverKundeFil(args) : std::string();
    // One line on standard error: what the quiet converter says instead of a box.
    const auto fail = [&handedOver](int code, const std::string& line) {
        std::cerr << NamingFileWithoutSteps(line, handedOver) << "\n";
        return code;
    };
    // A converter without a window writes nothing on standard error but the quiet run's one line: Qt's
    // messages and the boxes it would show go to the text log.
    std::optional<QtMessagesToLog> qtMessages;
    if (headless)
        qtMessages.emplace();
    QtUserInterface qtUi;
    // The quiet run's one line is written at its end; the messages before it
    // go to the text log.
    ConverterUserInterface converterUi;
    if (!headless)
        TInstanceRaiser::InstallSender();
    if (CheckSingleInstance())
        return options.converter
                   ? fail(kExitSecondInstance, NotConvertedLine("Programmet kører allerede", handedOver))
                   : 0;
    // The run that converts holds the XML folder to its end, and an XML of an
    // earlier run must never pass for this run's: it goes before anything of
    // the conversion can fail, and only a whole export puts one back. A run
    // refused before here has changed nothing in the folder.
    platform::FolderLock xmlFolder;
    if (quiet && !handedOver.empty()) {
        if (const auto failure = HoldXmlFolder(handedOver, xmlFolder))
            return fail(failure->exitCode, failure->line);
        if (const auto failure = RemoveEarlierXml(handedOver))
            return fail(failure->exitCode, failure->line);
    }
    // The last resort at the event boundary: the crash record, then the message; in the window, each input's
    // own bound on its settings waits.
    const std::unique_ptr<crash::GuardedApplication> app =
        options.converter ? std::make_unique<crash::GuardedApplication>(argc, argv)
                          : std::make_unique<WindowApplication>(argc, argv);
    // Qt's own dialogs in Danish; help behind every help button, menu item and F1.
    InstallDanishQtTexts(*app);
    print::InstallFormFont();
    InstallProgramHelp();
    InstallPrinting();
    // A customer file with a missing share split asks what to do; the converter never asks.
    if (!options.converter)
        InstallerAktieSplitSpoergsmaal();
    SetUserInterface(headless ? static_cast<UserInterface*>(&converterUi) : &qtUi);

    SetAppIniName(GetLegacyIniName());
    if (!options.converter)
        MigrateSettings();

    setupOptions.quiet = quiet;
    setupOptions.xmlLog = switches.xmlLog;
    setupOptions.textLog = switches.textLog;
    if (switches.noAutoMemGiven)
        CurrentUserInterface().Log(
            "\"/noautomem\" ignoreres: beregningsbiblioteket styrer selv sin hukommelse.");
    int exitCode = 0;
    ConversionOutcome conversion;
    {
        // The program's one price database: the customers it opens read their automatic prices from it,
        // its windows show it and the price update fills it.
        TAutoKurser prisDatabase;
        auto setup = std::make_unique<TAnSetupObj>(setupOptions);
        SetAnSetupObj(setup.get());
        setup->SetPrisDatabase(&prisDatabase);
        // The model reads the open file, test mode and the price-update flag here, and the common
        // calculation-error message appends to the program's error list.
        ProgramModelContext modelContext;
        ScopedModelContext modelContextInstalled(modelContext);
        if (!switches.initials.empty())
            setup->Initialer = switches.initials;
        if (setup->Stop)
            return 0;
        if (quiet)
            if (const auto failure = CheckQuietHandOver(args, handedOver))
                return fail(failure->exitCode, failure->line);
        if (!setup->CheckStartMode())
            return options.converter ? fail(kExitStartMode,
                                            NotConvertedLine("Versionen " + GetVersionNumber() +
                                                                 " ligger uden for det overdragne interval " +
                                                                 MinRuntimeVersion + ".." + MaxRuntimeVersion,
                                                             handedOver))
                                     : 0;
        InstallHelpFiles();
        if (!CheckInstallation(ProgramFolder(), setup->GetSystemSti()))
            return options.converter
                       ? fail(kExitInstallation,
                              NotConvertedLine("Programinstallationen er ikke komplet", handedOver))
                       : 1;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            GetDpiFactor(static_cast<int>(screen->logicalDotsPerInch()));
        if (setup->StandAlone) {
            if (!options.converter && SplashWanted(args)) {
                ShowAlphaSplash(QString());
                QElapsedTimer wait;
                wait.start();
                while (wait.elapsed() < 1500) {
                    QApplication::processEvents();
                    QThread::msleep(20);
                }
            }
            // The previous run's calculation log lies in the program folder.
            std::error_code ec;
            fs::remove(ProgramFolder() + "DLLDATALOG.XML", ec);
        }

        // The customer list outlives the window that owns its dialogs.
        TKundeValgListe kundeListe(*setup);
        setup->SetKundeListe(&kundeListe);
        if (options.converter) {
            // The converter makes no window: every run goes through a customer session.
            if (options.converting)
                options.converting();
            conversion = RunConverterWithoutWindow(*setup, &modelContext);
            if (options.converted)
                options.converted();
        } else {
            auto window = std::make_unique<TfTreeMain>(*setup, MainWindowServices{});
            std::optional<FollowedSession> followed(std::in_place, &modelContext, window->Session());
            kundeListe.SetOwner(window.get());
            window->show();
            // The start ends where the event loop begins; the end after it has a bound of its own.
            windowPhase.reset();
            exitCode = app->exec();
            windowPhase.emplace();
            followed.reset();
            window.reset();
        }
        if (quiet) {
            std::error_code ec;
            if (conversion.failure)
                exitCode = fail(conversion.failure->exitCode, OneLine(conversion.failure->line));
            else if (!setup->StartetViaSkat)
                exitCode = fail(kExitNoFile, "Kundefilen findes ikke: " + handedOver);
            else if (conversion.exported.empty())
                exitCode = fail(kExitFailed,
                                "Kundefilen " + handedOver + " kunne ikke konverteres til XML: " +
                                    (converterUi.LastMessage().empty() ? std::string("ingen XML skrevet")
                                                                       : converterUi.LastMessage()));
            else if (!fs::exists(conversion.exported, ec))
                // Held folder or not, something outside the converters may remove it.
                exitCode = fail(kExitFailed, "XML-filen " + conversion.exported +
                                                 " blev fjernet, før konverteringen af kundefilen " +
                                                 handedOver + " var afsluttet.");
        }
        setup->SetKundeListe(nullptr);
        SetAnSetupObj(nullptr);
    }
    SetUserInterface(nullptr);
    return exitCode;
}

} // namespace kursvang
