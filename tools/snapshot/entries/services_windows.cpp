// The update check's windows and the crash browser.
#include "kursvang/services/crash/crash_browser.h"
#include "kursvang/services/update/update_forms.h"
#include "kursvang/services/update/update_glue.h"
#include "snapshot_registry.h"

#include <QDialog>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// A crash report of two addresses and the map that names them, beside a
// program file in a folder of their own.
class SampleCrashReport {
public:
    // Writes both files under the same base name, so that the report's addresses can be matched
    // with the map. The first address, 1175, lies 5 bytes into Kurs::start(int), which begins at
    // 1170 and is 50 long (all hexadecimal); the second, 1180, lies 10 into it.
    SampleCrashReport() {
        if (!dir_.isValid())
            throw std::runtime_error("Der kunne ikke oprettes en midlertidig mappe");
        // Binary mode keeps the line ends exactly as written here. The stream is a temporary, so
        // the file is closed at the end of the statement, before a reader can come to it.
        std::ofstream(program() + ".RIP", std::ios::binary)
            << "\r\nKursvang 2016\r\n\r\nFault : Adgang nægtet til kundefilen.\r\n"
               "Date/time:07-03-2016 09:05:03\r\nStack dump\r\n----------\r\n00001175\r\n00001180\r\n\r\n";
        std::ofstream(program() + ".MAP", std::ios::binary)
            << ".text           0x0000000000001100      0x100\n"
               " .text._ZN4Kurs5startEi\n"
               "                0x0000000000001170       0x50 /build/libcore.a(kurs.cpp.o)\n"
               "                0x0000000000001170                Kurs::start(int)\n"
               ".fini           0x0000000000001400        0xd\n";
    }
    // Path without an ending: the constructor adds .RIP and .MAP to it, and the browser gets it as
    // it stands.
    std::string program() const { return dir_.path().toStdString() + "/Kursvang"; }

private:
    // Deletes the folder and both files when the object goes, so the object must outlive the
    // browser.
    QTemporaryDir dir_;
};

// Without arguments the sample report is shown, with one argument the report beside that program;
// more than one gives the usage text as an error.
void ShowCrashBrowser(const SnapshotLook& look) {
    const auto& args = SnapshotArguments();
    if (args.size() > 1)
        throw std::runtime_error("Brug: snapshot crash-browser UDFIL.png [PROGRAMSTI]");
    // Declared outside the condition so that the sample's folder stays until the function returns.
    std::unique_ptr<SampleCrashReport> sample;
    if (args.empty())
        sample = std::make_unique<SampleCrashReport>();
    const std::string program = args.empty() ? sample->program() : args[0];
    // A false result becomes an error naming the program path that was tried.
    if (!kursvang::crash::ShowCrashBrowser(program, [&](QWidget& form) { look(form); }))
        throw std::runtime_error("Ingen fejlrapport ved " + program);
}

const SnapshotWindow settings{"update-settings", "Indstillinger for programopdatering",
                              [](const SnapshotLook& look) { look(*kursvang::MakeScheduleDialogPreview()); }};
const SnapshotWindow result{"update-result", "Besked om en nyere version",
                            [](const SnapshotLook& look) { look(*kursvang::MakeNewerVersionPreview()); }};
const SnapshotWindow failure{
    "update-error", "Besked om en versionskontrol, der ikke kunne gennemføres", [](const SnapshotLook& look) {
        kursvang::TVisFejlInfo info;
        info.SetFejlTekst("Cannot open URL https://opdatering.example/VersionXml.xml");
        // Sized after the text is set, since the room needed depends on it.
        info.adjustSize();
        look(info);
    }};
const SnapshotWindow crash{"crash-browser",
                           "Fejlrapporten ved et program (efter udfilen programmets sti; uden den en "
                           "eksempelrapport)",
                           &ShowCrashBrowser};

} // namespace
