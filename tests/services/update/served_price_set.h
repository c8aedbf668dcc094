#pragma once
// A price set of real records as the update server serves it: the six price
// files and "Version.xml" below "/vaerdipapir/kursopdatering3/", made by the
// program's own generator from a seed.

#include "kursvang/tools/price_files.h"
#include "loopback_http_server.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kursvang::test {

inline const std::string kPriceRemotePath = "/vaerdipapir/kursopdatering3/";

struct ServedPriceSet {
    // Local file name and remote name of each price file, in the order they are fetched.
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {"aktie.idx", "aktie.txt"},     {"obl.idx", "obl.txt"},
        {"valuta.idx", "valuta.txt"},   {"aktiedata.dat", "aktiedata.txt"},
        {"obldata.dat", "obldata.txt"}, {"valutadata.dat", "valutadata.txt"}};

    tools::PriceDatabase db;
    std::map<std::string, std::string> remote; // remote name -> body

    ServedPriceSet(std::uint32_t seed, int version, int shares = 6, int bonds = 4)
        : ServedPriceSet(withVersion(tools::MakeSyntheticPrices(shares, bonds, seed), version)) {}

    // The given database as the server serves it, at its own version.
    explicit ServedPriceSet(tools::PriceDatabase database)
        : db(std::move(database)) {
        remote["aktie.txt"] = bytes(tools::IndexFileBytes(db.Aktier));
        remote["obl.txt"] = bytes(tools::IndexFileBytes(db.Obligationer));
        remote["valuta.txt"] = bytes(tools::IndexFileBytes(db.Valutaer));
        remote["aktiedata.txt"] = bytes(tools::PapirDataBytes(db.Aktier));
        remote["obldata.txt"] = bytes(tools::PapirDataBytes(db.Obligationer));
        remote["valutadata.txt"] = bytes(tools::ValutaDataBytes(db.Valutaer));
        remote["Version.xml"] = "<Kursopdatering><CurrentVersion>" + std::to_string(db.CurrentVersion) +
                                "</CurrentVersion><BeginId>200912</BeginId><EndId>201701</EndId>" +
                                size("SizeAktie", "aktie.txt") + size("SizeObl", "obl.txt") +
                                size("SizeValuta", "valuta.txt") + size("SizeAktieData", "aktiedata.txt") +
                                size("SizeOblData", "obldata.txt") +
                                size("SizeValutaData", "valutadata.txt") + "</Kursopdatering>";
    }
    void Serve(LoopbackHttpServer& server) const {
        for (const auto& [name, body] : remote) {
            server.Answer(kPriceRemotePath + name, {.body = body});
        }
    }
    // The set as the update stores it: each file followed by CR LF.
    std::map<std::string, std::string> Stored() const {
        std::map<std::string, std::string> files;
        for (const auto& [local, remoteName] : kNames) {
            files[local] = remote.at(remoteName) + "\r\n";
        }
        files["Version.xml"] = remote.at("Version.xml") + "\r\n";
        return files;
    }

private:
    static tools::PriceDatabase withVersion(tools::PriceDatabase database, int version) {
        database.CurrentVersion = version;
        return database;
    }
    static std::string bytes(const std::vector<std::uint8_t>& data) { return {data.begin(), data.end()}; }
    std::string size(const std::string& element, const std::string& file) {
        return "<" + element + ">" + std::to_string(remote[file].size()) + "</" + element + ">";
    }
};

// The files of a price folder (or set), by name; hidden files (the update's
// lock) and folders are left out.
inline std::map<std::string, std::string> PriceFolderFiles(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        if (entry.is_regular_file() && entry.path().filename().string().front() != '.') {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in),
                                                       std::istreambuf_iterator<char>()};
        }
    }
    return files;
}

} // namespace kursvang::test
