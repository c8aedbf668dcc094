// The converter's answer to its caller: exit codes, the one line, and the
// check of the hand-over before the quiet run starts.

#include "kursvang/ui/session/konverter_run.h"

#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/foundation/command_line.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/system_info.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/ui/session/path_parts.h"
#include "kursvang/ui/session/setup_obj.h"

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <unistd.h>

namespace kursvang {

namespace fs = std::filesystem;
using namespace ui_paths;

namespace {

// The value of the last "<name>=..." argument (names compared without regard
// to case, as the command-line reader does); nothing when none is given.
std::optional<std::string> switchValue(const std::vector<std::string>& args, const std::string& name) {
    std::optional<std::string> value;
    const std::string prefix = name + "=";
    for (const std::string& arg : args)
        if (arg.size() >= prefix.size() && SameTextCi(arg.substr(0, prefix.size()), prefix))
            value = arg.substr(prefix.size());
    return value;
}

} // namespace

std::string HandedOverKundeFil(const std::vector<std::string>& args) {
    RTParamRec rec;
    ReadCommandLine(rec, args);
    return HandedOverPath(rec);
}

std::string KundeXmlFile(const std::string& kundeFil) {
    std::string root = UserDataRoot();
    if (root.empty())
        root = PerUserDataRoot();
    return withSlash(withSlash(root) + "VP") + replaceExtension(fileNameOf(kundeFil), ".xml");
}

std::optional<std::string> XmlWouldReplaceKundeFil(const std::string& kundeFil) {
    const std::string xml = KundeXmlFile(kundeFil);
    std::error_code ec;
    if (!fs::equivalent(xml, kundeFil, ec))
        return std::nullopt;
    return "Kundefilen " + kundeFil + " kan ikke konverteres: XML-filen " + xml + " ville erstatte den.";
}

std::optional<ConverterFailure> HoldXmlFolder(const std::string& kundeFil, platform::FolderLock& hold,
                                              std::chrono::milliseconds wait) {
    const std::string folder = folderOf(KundeXmlFile(kundeFil));
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::error_code isFolder;
    if (!fs::is_directory(folder, isFolder)) {
        const std::string why = ec         ? ec.message()
                                : isFolder ? isFolder.message()
                                           : std::string("ingen mappe");
        return ConverterFailure{
            kExitFailed,
            NotConvertedLine("Kan ikke oprette bibliotek: " + folder + " (" + why + ")", kundeFil)};
    }
    int err = 0;
    hold = platform::FolderLock::Take(folder, wait, err);
    if (hold.Held())
        return std::nullopt;
    if (err == EWOULDBLOCK)
        return ConverterFailure{
            kExitSecondInstance,
            NotConvertedLine("En anden konvertering skriver stadig i XML-mappen " + folder, kundeFil)};
    CurrentUserInterface().Log("XML-mappen " + folder + " kan ikke låses (" +
                               std::error_code(err, std::generic_category()).message() +
                               "); konverteringen fortsætter uden lås.");
    return std::nullopt;
}

std::optional<ConverterFailure> RemoveEarlierXml(const std::string& kundeFil) {
    if (const auto refused = XmlWouldReplaceKundeFil(kundeFil))
        return ConverterFailure{kExitFailed, *refused};
    const std::string xml = KundeXmlFile(kundeFil);
    // Only an XML that is there can be left behind: a name that cannot be
    // there (too long, below a file) has none to remove, and a folder that
    // refuses removals is no matter while it holds no XML.
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(xml, ec)))
        return std::nullopt;
    if (fs::remove(xml, ec) || !ec || ec == std::errc::no_such_file_or_directory)
        return std::nullopt;
    return ConverterFailure{kExitFailed, NotConvertedLine("Den tidligere XML-fil " + xml +
                                                              " kunne ikke fjernes (" + ec.message() + ")",
                                                          kundeFil)};
}

std::optional<ConverterFailure> CheckQuietHandOver(const std::vector<std::string>& args,
                                                   const std::string& kundeFil) {
    const std::optional<std::string> k = switchValue(args, "/K");
    if (!k || k->empty())
        return ConverterFailure{kExitNoFile, "Der er ikke overdraget nogen kundefil (/K=... og /W=4)."};
    if (kundeFil.empty()) {
        // A name that ends in a folder ("/K=.", "/K=/") hands over a folder, not no file.
        RTParamRec rec;
        ReadCommandLine(rec, args);
        std::string folder = rec.KundeSti;
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        // Unless the name leads nowhere: a ".." after a file names no folder and no file.
        std::error_code ec;
        if (!fs::is_directory(folder, ec))
            return ConverterFailure{kExitNoFile, "Kundefilen findes ikke: " + folder};
        return ConverterFailure{kExitNotCustomerFile,
                                "Filen " + folder + " er et bibliotek og ikke en kundefil."};
    }
    const std::string needsCode = "konverteringen af kundefilen " + kundeFil + " kræver /W=4.";
    const std::optional<std::string> w = switchValue(args, "/W");
    if (!w)
        return ConverterFailure{kExitHandOver, "Startkoden mangler: " + needsCode};
    if (w->empty())
        return ConverterFailure{kExitHandOver, "Startkoden er tom (/W=): " + needsCode};
    // Only the code itself: the program's reader would take "45" as "4".
    if (*w != "4")
        return ConverterFailure{kExitHandOver, "Startkoden /W=" + *w + " kan ikke konverteres: " + needsCode};
    // Only the file's kind is looked at: a pipe is never opened, so it cannot make the run wait.
    std::error_code ec;
    const fs::file_status status = fs::status(kundeFil, ec);
    if (fs::is_directory(status))
        return ConverterFailure{kExitNotCustomerFile,
                                "Filen " + kundeFil + " er et bibliotek og ikke en kundefil."};
    // A name too long for any file names none.
    if (ec == std::errc::filename_too_long)
        return ConverterFailure{kExitNoFile, "Kundefilen findes ikke (navnet er for langt): " + kundeFil};
    // A file the user may not reach (a folder that may not be entered, a loop of links) or not read is told
    // as such, and like every refusal of the opening, as nothing opened and nothing changed.
    const auto unreadable = [&kundeFil](const std::error_code& why) {
        return ConverterFailure{kExitFailed, "Kundefilen " + kundeFil + " kan ikke læses: " + why.message() +
                                                 ". " + kIkkeAabnet};
    };
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return unreadable(ec);
    if (!fs::exists(status))
        return ConverterFailure{kExitNoFile, "Kundefilen findes ikke: " + kundeFil};
    if (!fs::is_regular_file(status))
        return ConverterFailure{kExitNotCustomerFile,
                                "Filen " + kundeFil + " er ikke en almindelig fil og ikke en kundefil."};
    if (::access(kundeFil.c_str(), R_OK) != 0)
        return unreadable(std::error_code(errno, std::generic_category()));
    return std::nullopt;
}

std::string NotConvertedLine(const std::string& reason, const std::string& kundeFil) {
    if (kundeFil.empty())
        return reason + ".";
    return reason + ": kundefilen " + kundeFil + " er ikke konverteret.";
}

std::string OneLine(const std::string& text) {
    std::string line;
    line.reserve(text.size());
    bool blank = false;
    for (const char c : text) {
        const bool space = c == '\r' || c == '\n' || c == '\t' || c == ' ';
        if (space) {
            blank = !line.empty();
            continue;
        }
        if (blank)
            line += ' ';
        blank = false;
        line += c;
    }
    return line;
}

std::string NamingFileWithoutSteps(const std::string& line, const std::string& kundeFil) {
    const std::string named = WholePathWithoutSteps(kundeFil);
    if (kundeFil.empty() || named == kundeFil)
        return line;
    std::string out;
    std::size_t from = 0;
    for (std::size_t at = line.find(kundeFil); at != std::string::npos; at = line.find(kundeFil, from)) {
        out.append(line, from, at - from).append(named);
        from = at + kundeFil.size();
    }
    return out.append(line, from);
}

std::string RefusedCustomerLine(const std::string& kundeFil, const std::string& problem) {
    std::string sentence = OneLine(CutAtNullChar(problem));
    // What the window tells the user to edit, and any remark after it, is no part of the problem.
    if (const std::size_t edit = sentence.find(". Rediger "); edit != std::string::npos)
        sentence.erase(edit + 1);
    return "Kundefilen " + kundeFil + " kan ikke konverteres: " + sentence;
}

void TellUnwritableLogOnce(const LogFailure& failure) {
    static std::atomic<bool> told{false};
    if (told.exchange(true))
        return;
    std::cerr << "Loggen " << failure.file << " kan ikke skrives ("
              << std::error_code(failure.error, std::generic_category()).message()
              << "); kørslen fortsætter uden log.\n";
}

int ConverterUserInterface::MessageBox(const std::string& text, MsgDlgType, MsgDlgButtons buttons, int) {
    Log(text);
    lastMessage_ = OneLine(CutAtNullChar(text));
    return DefaultAnswer(buttons);
}

void ConverterUserInterface::Log(const std::string& text) {
    WriteLogLine("", OneLine(text));
}

} // namespace kursvang
