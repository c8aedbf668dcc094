/*
 * Gives window tests a throwaway folder tree and customers to put in it. Building an Area points
 * the environment variables at its own root and creates the year folders; Folders() then describes
 * them to a window, Lokal() and Arkiv() turn relative names into full paths, and Customer() writes
 * a customer file plus its list entry. The variables belong to the whole process and are not put
 * back, so build the Area before the window that reads settings.
 */
#pragma once
// A temporary local area and archive with their own settings stores for the
// window tests, and customer files with master data.

#include "kursvang/datafiles/kunde_list.h"
#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/datafiles/prvd_files.h"
#include "kursvang/foundation/day_numbers.h"

#include <QTemporaryDir>
#include <QtTest>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kursvang::qt_support {

class Area {
public:
    Area() {
        root = dir.path().toStdString();
        ::setenv("HOME", (root + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root + "/home/.config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (root + "/machine").c_str(), 1);
        ::setenv("KURSVANG_WINDIR", (root + "/windows").c_str(), 1);
        // Making the year folders also makes /lokal and /arkiv above them, where the list files
        // go.
        for (const char* d : {"/windows", "/lokal/2016", "/arkiv/2016"}) {
            std::filesystem::create_directories(root + d);
        }
    }
    KundelisteFolders Folders() const {
        KundelisteFolders f;
        f.lokalRod = root + "/lokal";
        f.lokalAarSti = root + "/lokal/2016";
        f.arkivRod = root + "/arkiv";
        f.arkivAarSti = root + "/arkiv/2016";
        f.programTitel = "Kursvang 2016";
        // Last digit of 2016, the same digit that opens extensions such as .6D1.
        f.aarCiffer = "6";
        f.aarTekst = "2016";
        return f;
    }
    /// A customer file with master data and its entry in a list file.
    static bool Customer(const std::string& file, const std::string& listFile, const std::string& nr,
                         const std::string& navn, int oprDay, const std::string& holder = {},
                         const std::string& kommentar = {}) {
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        TPrvdStamdataObj block;
        block.SetNavn(navn);
        if (!SavePrvdStamdata(file, block)) {
            return false;
        }
        if (!kommentar.empty()) {
            TPrvdLbnrKommentarObj k;
            k.Kommentar.SetValue(kommentar);
            SavePrvdLbnrKommentar(file, k);
        }
        TPrvdKundeBlockObj e;
        e.SetKundeId(nr);
        e.LoebeNr = 1;
        e.SetNavn(navn);
        e.SetOprOpr("AB");
        e.OprDato = static_cast<std::int16_t>(DMYToDayNo(oprDay, 1, 2016));
        e.RetDato = e.OprDato;
        e.SetOptOpr(holder);
        // 42400.5 is 31 January 2016 at 12:00; without a holder the day is 0.
        e.OptDato = holder.empty() ? 0.0 : 42400.5;
        e.Year = 2016;
        TPrvdKundeListObj io;
        // The flag is true just for the first entry, when the list file does not exist yet.
        return io.SaveEntry(listFile, !std::filesystem::exists(listFile), e);
    }
    std::string Lokal(const std::string& rel) const { return root + "/lokal/" + rel; }
    std::string Arkiv(const std::string& rel) const { return root + "/arkiv/" + rel; }

    QTemporaryDir dir;
    std::string root;
};

} // namespace kursvang::qt_support
