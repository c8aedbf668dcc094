/*
 * Looks settings up in the registry first and in an INI file second, and writes them to either or
 * both. The typed readers share one template, which builds the key from scope, program and section
 * and can move a value from the INI file into the registry on the way. The typed writers write the
 * registry first and then mirror the value to the INI file, where a failure becomes a warning and
 * a cleared flag instead of an exception. The ReadApp functions take key path and INI name from
 * the application and never write. Warning and result flags live with the caller.
 */
#include "kursvang/foundation/settings.h"

#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/ini_files.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/foundation/user_interface.h"

namespace kursvang {

namespace {
// Ends in a backslash, so the key builders append the next name without a separator of their own.
const std::string kBase = "Software\\Ostrim Zendrup\\";

// One empty part is enough to switch the INI steps of a read off, which leaves the registry value
// or the default.
bool iniGiven(const std::string& file, const std::string& section, const std::string& key) {
    return !file.empty() && !section.empty() && !key.empty();
}

// The reading steps shared by the three readers. `readReg`, `readIni` and
// `writeReg` work on the value type T.
template <typename T, typename ReadReg, typename ReadIni, typename WriteReg>
T readSetting(int root, const std::string& program, int scope, const std::string& section,
              const std::string& valueName, const std::string& iniFile, const std::string& iniSection,
              const std::string& iniKey, bool removeFromIni, const T& def, ReadReg readReg, ReadIni readIni,
              WriteReg writeReg) {
    std::string key = GetSettingsKey(scope, program, section);
    // A registry value wins over the INI file, even if the two differ.
    if (RegDBValueExists(root, key, valueName)) {
        T value = readReg(root, key, valueName, def);
        // The INI copy can no longer take effect here, so it is dropped without being compared.
        if (removeFromIni && iniGiven(iniFile, iniSection, iniKey))
            IniDeleteKey(iniFile, iniSection, iniKey);
        return value;
    }
    if (!iniGiven(iniFile, iniSection, iniKey))
        return def;
    T value = readIni(iniFile, iniSection, iniKey, def);
    // The existence test keeps a mere default out of the registry: if the INI key is missing,
    // readIni has returned def, and nothing is moved or deleted.
    if (removeFromIni && IniValueExists(iniFile, iniSection, iniKey)) {
        // Move the value: it leaves the INI file only once the registry holds it.
        bool moved = false;
        try {
            writeReg(root, key, valueName, value);
            // A write that returns normally is not taken as proof; the value must be found in the
            // registry before the INI copy may go.
            moved = RegDBValueExists(root, key, valueName);
        } catch (const std::exception&) {
            // A refused registry write does not fail the read. The INI file keeps the value, the
            // caller still gets it, and a later read can try the move again.
            moved = false;
        }
        if (moved)
            IniDeleteKey(iniFile, iniSection, iniKey);
    }
    return value;
}

// Writes value to the INI file if it differs from what is there. Errors stay inside: ok becomes
// false, and the user is warned once per warningShown flag, so a caller saving many settings
// passes the same two flags to each call. Nothing here sets ok to true, so the caller must do that
// first.
template <typename T, typename ReadIni, typename WriteIni, typename ToText>
void mirrorToIni(bool skipIni, const std::string& iniFile, const std::string& iniSection,
                 const std::string& iniKey, const T& value, const T& iniDefault, bool& warningShown, bool& ok,
                 ReadIni readIni, WriteIni writeIni, ToText toText) {
    if (skipIni)
        return;
    // Set before the try, so that the warning has an old value to show even if the read itself
    // throws.
    T old = iniDefault;
    try {
        old = readIni(iniFile, iniSection, iniKey, iniDefault);
        // An equal value needs no write and so gives no warning on a write-protected file. A
        // missing key reads as iniDefault: mirroring 0 to a missing integer key leaves it missing,
        // while 5 creates it.
        if (old == value)
            return;
        writeIni(iniFile, iniSection, iniKey, value);
    } catch (const std::exception&) {
        if (!warningShown) {
            ShowIniWriteWarning(iniFile, iniSection, iniKey, toText(old), toText(value));
            warningShown = true;
        }
        ok = false;
    }
}

// Used for the warning text, where true appears as -1.
std::string boolText(bool b) {
    return b ? "-1" : "0";
}
std::string intText(std::int32_t i) {
    return std::to_string(i);
}
// Lets mirrorToIni call toText for strings just as for the other types.
std::string strText(const std::string& s) {
    return s;
}
} // namespace

// For program "P" and section "S" the result is kBase followed by P\S.
std::string MakeSettingsKey(const std::string& program, const std::string& section) {
    return kBase + program + "\\" + section;
}
std::string GetCommonSettingsKey(const std::string& section) {
    return kBase + "Fælles indstillinger\\" + section;
}
// The program name becomes part of the shared folder's name: "P" and "S" give kBase followed by "P
// Fælles indstillinger\S", a sibling of P's own key and not a subkey of it.
std::string GetFamilySettingsKey(const std::string& program, const std::string& section) {
    return kBase + program + " Fælles indstillinger\\" + section;
}
// Scope 0 is shared by all programs, 1 belongs to the running application, 2 to the named program
// and 3 to the named program's family. Scopes 0 and 1 ignore the program argument. Other values
// give an empty key.
std::string GetSettingsKey(int scope, const std::string& program, const std::string& section) {
    switch (scope) {
    case 0:
        return GetCommonSettingsKey(section);
    case 1:
        return MakeSettingsKey(ApplicationTitle(), section);
    case 2:
        return MakeSettingsKey(program, section);
    case 3:
        return GetFamilySettingsKey(program, section);
    default:
        return {};
    }
}
std::string GetDialogPosKey(const std::string& formName) {
    return kBase + ApplicationTitle() + "\\DialogPos\\" + formName;
}

// The three readers differ only in the functions they hand to readSetting. With removeFromIni set,
// a read can change both the registry and the INI file.
bool ReadBoolSetting(int root, const std::string& program, int scope, const std::string& section,
                     const std::string& valueName, const std::string& iniFile, const std::string& iniSection,
                     const std::string& iniKey, bool removeFromIni, bool def) {
    return readSetting<bool>(root, program, scope, section, valueName, iniFile, iniSection, iniKey,
                             removeFromIni, def, ReadBoolFromRegDB, IniReadBool, WriteBoolToRegDB);
}

std::int32_t ReadIntSetting(int root, const std::string& program, int scope, const std::string& section,
                            const std::string& valueName, const std::string& iniFile,
                            const std::string& iniSection, const std::string& iniKey, bool removeFromIni,
                            std::int32_t def) {
    return readSetting<std::int32_t>(root, program, scope, section, valueName, iniFile, iniSection, iniKey,
                                     removeFromIni, def, ReadIntFromRegDB, IniReadInteger, WriteIntToRegDB);
}

std::string ReadStrSetting(int root, const std::string& program, int scope, const std::string& section,
                           const std::string& valueName, const std::string& iniFile,
                           const std::string& iniSection, const std::string& iniKey, bool removeFromIni,
                           const std::string& def) {
    return readSetting<std::string>(root, program, scope, section, valueName, iniFile, iniSection, iniKey,
                                    removeFromIni, def, ReadStrFromRegDB, IniReadString, WriteStrToRegDB);
}

// The registry write stands outside the error handling of mirrorToIni: if it throws, the exception
// reaches the caller and the INI file is left as it was. The default false given to mirrorToIni
// means that false is not written for a missing key.
void WriteBoolSetting(bool writeRegistry, int root, const std::string& program, int scope,
                      const std::string& section, const std::string& valueName, bool skipIni,
                      const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                      bool value, bool& warningShown, bool& ok) {
    if (writeRegistry)
        WriteBoolToRegDB(root, GetSettingsKey(scope, program, section), valueName, value);
    mirrorToIni<bool>(skipIni, iniFile, iniSection, iniKey, value, false, warningShown, ok, IniReadBool,
                      IniWriteBool, boolText);
}

void WriteIntSetting(bool writeRegistry, int root, const std::string& program, int scope,
                     const std::string& section, const std::string& valueName, bool skipIni,
                     const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                     std::int32_t value, bool& warningShown, bool& ok) {
    if (writeRegistry)
        WriteIntToRegDB(root, GetSettingsKey(scope, program, section), valueName, value);
    mirrorToIni<std::int32_t>(skipIni, iniFile, iniSection, iniKey, value, 0, warningShown, ok,
                              IniReadInteger, IniWriteInteger, intText);
}

// An empty string counts as the INI default, so it is not written for a missing key, but it does
// overwrite a non-empty value.
void WriteStrSetting(bool writeRegistry, int root, const std::string& program, int scope,
                     const std::string& section, const std::string& valueName, bool skipIni,
                     const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                     const std::string& value, bool& warningShown, bool& ok) {
    if (writeRegistry)
        WriteStrToRegDB(root, GetSettingsKey(scope, program, section), valueName, value);
    mirrorToIni<std::string>(skipIni, iniFile, iniSection, iniKey, value, std::string(), warningShown, ok,
                             IniReadString, IniWriteString, strText);
}

// Builds the text apart from showing it, so it can be had without opening a dialog.
std::string IniWriteWarningText(const std::string& iniFile, const std::string& iniSection,
                                const std::string& iniKey, const std::string& oldText,
                                const std::string& newText) {
    return "Programmet har forsøgt at ændre\r\n\r\nFeltet: " + iniKey + "\r\n" + "I section: " + iniSection +
           "\r\n" + "I filen: " + iniFile + "\r\n" + "Fra: " + oldText + "\r\n" + "Til: " + newText +
           "\r\n\r\n" + "Pga. manglende adgang til filen kunne ændringen ikke gennemføres." + "\r\n" +
           "Ændringen bør foretages af en bruger med administrator-rettigheder." + "\r\n";
}

void ShowIniWriteWarning(const std::string& iniFile, const std::string& iniSection, const std::string& iniKey,
                         const std::string& oldText, const std::string& newText) {
    ShowMessage(IniWriteWarningText(iniFile, iniSection, iniKey, oldText, newText), MsgDlgType::Warning, mbOK,
                0);
}

// Registry first, then the application's INI file, then def. Unlike ReadBoolSetting it moves
// nothing between the two. Section serves both as part of the registry path and as the INI
// section.
bool ReadAppBool(int root, const std::string& section, const std::string& name, bool def) {
    std::string key = GetRegDBPath(section);
    if (RegDBValueExists(root, key, name))
        return ReadBoolFromRegDB(root, key, name, def);
    // An empty name means there is no INI file to ask.
    std::string ini = AppIniName();
    return ini.empty() ? def : IniReadBool(ini, section, name, def);
}

std::int32_t ReadAppInt(int root, const std::string& section, const std::string& name, std::int32_t def) {
    std::string key = GetRegDBPath(section);
    if (RegDBValueExists(root, key, name))
        return ReadIntFromRegDB(root, key, name, def);
    std::string ini = AppIniName();
    return ini.empty() ? def : IniReadInteger(ini, section, name, def);
}

std::string ReadAppStr(int root, const std::string& section, const std::string& name,
                       const std::string& def) {
    std::string key = GetRegDBPath(section);
    if (RegDBValueExists(root, key, name))
        return ReadStrFromRegDB(root, key, name, def);
    std::string ini = AppIniName();
    return ini.empty() ? def : IniReadString(ini, section, name, def);
}

// The registry holds the date as a value of its own, while the INI file holds it as text that must
// be parsed. Missing, empty and unreadable text all end as 0 and so give def.
double ReadAppDate(int root, const std::string& section, const std::string& name, double def) {
    std::string key = GetRegDBPath(section);
    if (RegDBValueExists(root, key, name))
        return ReadDateFromRegDB(root, key, name, def);
    std::string ini = AppIniName();
    std::string text = ini.empty() ? std::string() : IniReadString(ini, section, name, "");
    // The general date reader answers 0 for a short or empty text; a setting
    // that is not there must give the caller's default instead.
    double d = StrToDateDef(text, 0);
    return d == 0 ? def : d;
}

} // namespace kursvang
