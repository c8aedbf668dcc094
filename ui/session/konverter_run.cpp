// The converter's answer to its caller: exit codes, the one line, and the
// check of the hand-over before the quiet run starts.

#include "kursvang/ui/session/konverter_run.h"

#include "kursvang/foundation/program_paths.h"
#include "kursvang/foundation/text_utils.h"

#include <filesystem>

namespace kursvang {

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

std::optional<ConverterFailure> CheckQuietHandOver(const std::vector<std::string>& args,
                                                   const std::string& kundeFil) {
    const std::optional<std::string> k = switchValue(args, "/K");
    if (!k || k->empty() || kundeFil.empty())
        return ConverterFailure{kExitNoFile, "Der er ikke overdraget nogen kundefil (/K=... og /W=4)."};
    const std::optional<std::string> w = switchValue(args, "/W");
    if (!w)
        return ConverterFailure{kExitHandOver, "Startkoden mangler: konverteringen kræver /W=4."};
    if (w->empty())
        return ConverterFailure{kExitHandOver, "Startkoden er tom (/W=): konverteringen kræver /W=4."};
    // The reader takes the first character as the code.
    if (w->front() != '4')
        return ConverterFailure{kExitHandOver,
                                "Startkoden /W=" + *w + " kan ikke konverteres: konverteringen kræver /W=4."};
    std::error_code ec;
    if (std::filesystem::is_directory(kundeFil, ec))
        return ConverterFailure{kExitNotCustomerFile,
                                "Filen " + kundeFil + " er et bibliotek og ikke en kundefil."};
    if (!std::filesystem::is_regular_file(kundeFil, ec))
        return ConverterFailure{kExitNoFile, "Kundefilen findes ikke: " + kundeFil};
    return std::nullopt;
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

int ConverterUserInterface::MessageBox(const std::string& text, MsgDlgType, MsgDlgButtons buttons, int) {
    Log(text);
    return DefaultAnswer(buttons);
}

void ConverterUserInterface::Log(const std::string& text) {
    WriteLogLine("", OneLine(text));
}

} // namespace kursvang
