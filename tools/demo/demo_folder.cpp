// Demo data for the program, the tests and the benchmarks: the customers and
// the demo folder, in plain C++.

#include "kursvang/tools/demo_folder.h"

#include "kursvang/datafiles/kunde_fil_data.h"
#include "kursvang/datafiles/kunde_fil_model.h"
#include "kursvang/datafiles/kundeliste_service.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/program_paths.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/tools/demo_customers.h"
#include "kursvang/tools/price_files.h"
#include "kursvang/ui/session/setup_obj.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace kursvang::tools {

namespace fs = std::filesystem;

namespace {

// The movements lie `spanDays` apart in all, from 4 January 2010 on (17 days apart when not given).
void addShare(TKunde& kunde, const std::string& isin, const std::string& navn, int movements, int seed,
              int spanDays = 0) {
    // Without a given span the step is 17 days: six movements span 102 days and fall on day 0, 17,
    // 34, 51, 68 and 85.
    if (spanDays <= 0)
        spanDays = 17 * movements;
    auto a = kunde.CreateAktie();
    a->Fondskode = isin;
    a->Navn = navn;
    // The customer takes over ownership here; the raw pointer is kept to add movements to the
    // share afterwards.
    TAktie* aktie = kunde.AddAktie(std::move(a));
    for (int m = 0; m < movements; ++m) {
        auto mv = aktie->CreateBevaegelse();
        auto* b = static_cast<TBevagelseAktie*>(mv.get());
        // Multiplying before the integer division spreads the rounding evenly. With 400 movements
        // over 3400 days, m = 1 gives day 8 and m = 2 gives day 17. The seed moves the whole
        // series by that many days, so shares with different seeds do not trade on identical
        // dates.
        b->Dato = EncodeDate(2010, 1, 4) + static_cast<double>(m * spanDays / movements) + seed;
        // Two purchases of 10 are followed by a sale of 5. The holding never goes negative, not
        // even when the movements alternate between two persons: the first then has 10, -5, 10 and
        // the second 10, 10, -5.
        b->Antal = m % 3 == 2 ? -5 : 10;
        b->AntalKorr = b->Antal;
        b->StykStr = 100;
        b->NomBelob = b->Antal * 100;
        // Prices stay between 100 and 159. With seed 3, m = 10 gives 73 % 60 = 13 and so the price
        // 113.
        b->Kurs = 100 + (m * 7 + seed) % 60;
        // Marital status 1 puts every movement on the first person; otherwise the odd ones go to
        // the second. The status must therefore be set on the customer before shares are added.
        b->Person = (kunde.CivilTilstand != 1 && m % 2 == 1) ? pPerson2 : pPerson1;
        b->PostType = b->Antal < 0 ? ptSalg : ptKob;
        aktie->AddBevaegelse(std::move(mv));
    }
}

// Builds a list file from the customer files of a root, as the list's rebuild does.
void rebuildList(const fs::path& root, bool arkiv) {
    // The customer files must already be saved under the root, since the list is built from them.
    // For the archive, the local and the archive paths both point to the same root; for the local
    // list the archive paths stay empty.
    KundelisteFolders f;
    f.lokalRod = root.string();
    f.lokalAarSti = (root / "2016").string();
    f.arkivRod = arkiv ? f.lokalRod : std::string();
    f.arkivAarSti = arkiv ? f.lokalAarSti : std::string();
    // The same digit begins the extension .6D1 of the customer files that the demo saves.
    f.aarCiffer = "6";
    f.aarTekst = "2016";
    KundelisteAsk quiet;
    KundelisteService service(f, quiet);
    service.Setup(arkiv ? KundelisteMode::Arkiv : KundelisteMode::Lokal, 2016, "6");
    service.RebuildKundeListe();
}

// Creates missing parent folders and replaces an existing file. A file that cannot be opened
// leaves the stream failed, which the test after the write turns into an exception.
void writeText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // Binary mode keeps the \r\n in the texts as they stand; text mode on Windows would add
    // another \r.
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out)
        throw std::runtime_error("kan ikke skrive " + file.string());
}

} // namespace

// Makes a simple customer with six movements in each given share. An empty list gives a customer
// without shares, and each ISIN needs at least four characters, because the share's name is cut
// from its last four.
std::unique_ptr<TKunde> MakeDemoKunde(DemoKind kind, const std::vector<std::string>& isins) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    switch (kind) {
    case DemoKind::Single:
        kunde->KundeNr = "10001";
        kunde->CivilTilstand = 1;
        kunde->Person1().Navn = "Karen Holm";
        kunde->Person1().CprNr = "0304651234";
        break;
    case DemoKind::Couple:
        kunde->KundeNr = "10002";
        kunde->CivilTilstand = 0;
        kunde->Person1().Navn = "Jens Lund";
        kunde->Person1().CprNr = "1207581231";
        kunde->Person2().Navn = "Inger Lund";
        kunde->Person2().CprNr = "2209601238";
        break;
    case DemoKind::Company:
        kunde->KundeNr = "10003";
        // A company has one owner, so status 1 keeps all its movements on the first person.
        kunde->CivilTilstand = 1;
        kunde->Beskatning = 2;
        kunde->CVRNr = "12345678";
        kunde->Person1().Navn = "Fjordbyg ApS";
        break;
    }
    kunde->Adr1 = "Havnegade 4";
    kunde->PostNr = 8000;
    kunde->By = "Aarhus C";
    // The seed grows by 3 per share, so the second share starts on 7 January 2010 at price 103,
    // where the first starts on 4 January at 100.
    int seed = 0;
    for (const std::string& isin : isins) {
        addShare(*kunde, isin, "Aktie " + isin.substr(isin.size() - 4), 6, seed);
        seed += 3;
    }
    return kunde;
}

namespace {
// At 17 days each this caps the span at 3400 days, however many movements are asked for.
constexpr int kLargeMovementsSpan = 200;
} // namespace

// Status 0 makes this a couple, so each share's movements are split between two persons. The
// result depends on the two counts alone, which keeps repeated runs comparable.
std::unique_ptr<TKunde> MakeLargeKunde(int shares, int movements) {
    auto kunde = MakeBusinessObj<TKunde>(nullptr);
    kunde->KundeNr = "90000";
    kunde->CivilTilstand = 0;
    kunde->Person1().Navn = "Anne Hansen";
    kunde->Person1().CprNr = "0101701234";
    kunde->Person2().Navn = "Poul Hansen";
    kunde->Person2().CprNr = "0202701235";
    for (int s = 0; s < shares; ++s) {
        // "DK", ten digits and the closing null fill the 13 bytes exactly.
        char isin[13];
        std::snprintf(isin, sizeof isin, "DK%010d", s);
        // More movements come closer together over the years of 200 movements: a scaled customer's
        // movements would otherwise run past today, which no movement may.
        addShare(*kunde, isin, "Aktie " + std::to_string(s), movements, s % 5,
                 17 * std::min(movements, kLargeMovementsSpan));
    }
    return kunde;
}

// Adds bonds to a customer whose marital status is already set, as it decides who owns the odd
// movements. The dates have no cap as the shares of the large customer have: 40 movements reach
// 3510 days past the start, so the caller's count must keep them from passing today.
void AddLargeBonds(TKunde& kunde, int bonds, int movements) {
    for (int n = 0; n < bonds; ++n) {
        // "DK9" and nine digits; the modulo tells the compiler the number fits.
        char isin[13];
        std::snprintf(isin, sizeof isin, "DK9%09d", n % 1000000000);
        auto o = kunde.CreateObligation();
        o->Fondskode = isin;
        o->Navn = "Obligation " + std::to_string(n);
        o->RenteSats = 1 + n % 5;
        TObligation* obligation = kunde.AddObligation(std::move(o));
        for (int m = 0; m < movements; ++m) {
            auto mv = obligation->CreateBevaegelse();
            auto* b = static_cast<TBevagelseObligation*>(mv.get());
            b->Dato = EncodeDate(2010, 1, 4) + m * 90 + n % 7;
            b->ValoerDato = b->Dato;
            // The same rhythm as for shares, two purchases and then a smaller sale, keeps each
            // person's nominal holding from going below zero.
            b->NomBelob = m % 3 == 2 ? -5000 : 10000;
            b->Kurs = 95 + (m * 3 + n) % 10;
            b->LaasHandelsRente = true;
            b->Person = (kunde.CivilTilstand != 1 && m % 2 == 1) ? pPerson2 : pPerson1;
            b->PostType = b->NomBelob < 0 ? ptSalg : ptKob;
            // The movement is handed over once it is filled in; b points into it and is not used
            // after this.
            obligation->AddBevaegelse(std::move(mv));
        }
    }
}

// Call this before the first WriteDemoKundeFil. The flag is set in the shared file context, which
// that function copies and puts back, so it holds for all later saves.
void PrepareCustomerFiles() {
    RegisterCustomerFileServices();
    CurrentKundeFilContext().standAlone = true;
}

void WriteDemoKundeFil(const std::string& file, TKunde& kunde) {
    fs::create_directories(fs::path(file).parent_path());
    // Each demo customer is a new customer, made by a user of the demo's own
    // when no user is set, so that the list shows who made it and when. The
    // caller's user and open customer's creator are left as they were.
    const std::string initials = BrugerInitialer();
    // A copy, not a reference: the shared context may change during the save, and this is what
    // puts it back.
    const KundeFilContext context = CurrentKundeFilContext();
    if (initials.empty())
        SetBrugerInitialer("DEM");
    ForgetKundeCreator();
    // Declared outside the try block because it is read after the caller's state has been
    // restored.
    WriteAnlaegDataResult result;
    try {
        OverfoerselTal overfoersel;
        // The figures come from the customer's own calculation, or one made for it here.
        const auto beregning = kunde.GetBeregning() ? nullptr : DemoBeregning(kunde);
        // The carried-over figures must be computed before the save, which receives them by
        // pointer. A calculation made just above stays alive until the save is done.
        BeregnOverfoerselTalTilGem(kunde, overfoersel);
        result = SaveKundeFil(file, kunde, TKundeFilModel{}, &overfoersel);
    } catch (...) {
        // An exception must not leave the demo's initials or context behind, so both are restored
        // before it is passed on.
        SetBrugerInitialer(initials);
        CurrentKundeFilContext() = context;
        throw;
    }
    SetBrugerInitialer(initials);
    CurrentKundeFilContext() = context;
    // A save can also fail without an exception. This is tested after the restore, so the caller's
    // state is intact when the error is raised.
    if (!result.kundeWritten)
        throw std::runtime_error("kundefilen " + file + " blev ikke skrevet: " + result.errorText);
}

// Builds the text of pbk2011.xml: first the post numbers with their municipality numbers, then the
// municipalities. Each number a post entry refers to must have a municipality entry; 169 and 746
// are added by hand below because the table lacks them.
std::string PostNumberXml() {
    struct Post {
        int nr;
        const char* by;
        int kom;
    };
    static const Post posts[] = {
        {1000, "København K", 101},    {1050, "København K", 101},   {1100, "København K", 101},
        {1550, "København V", 101},    {2000, "Frederiksberg", 147}, {2100, "København Ø", 101},
        {2200, "København N", 101},    {2300, "København S", 101},   {2400, "København NV", 101},
        {2500, "Valby", 101},          {2600, "Glostrup", 161},      {2700, "Brønshøj", 101},
        {2800, "Kongens Lyngby", 173}, {2900, "Hellerup", 157},      {3000, "Helsingør", 217},
        {3400, "Hillerød", 219},       {4000, "Roskilde", 265},      {4200, "Slagelse", 330},
        {4700, "Næstved", 370},        {5000, "Odense C", 461},      {5700, "Svendborg", 479},
        {6000, "Kolding", 621},        {6700, "Esbjerg", 561},       {7000, "Fredericia", 607},
        {7100, "Vejle", 630},          {7400, "Herning", 657},       {7500, "Holstebro", 661},
        {8000, "Aarhus C", 751},       {8200, "Aarhus N", 751},      {8600, "Silkeborg", 740},
        {8700, "Horsens", 615},        {8800, "Viborg", 791},        {8900, "Randers C", 730},
        {9000, "Aalborg", 851},        {9800, "Hjørring", 860},      {9900, "Frederikshavn", 813},
    };
    struct Kom {
        int nr;
        const char* navn;
    };
    static const Kom kommuner[] = {
        {101, "København"},      {147, "Frederiksberg"}, {157, "Gentofte"},  {161, "Glostrup"},
        {173, "Lyngby-Taarbæk"}, {217, "Helsingør"},     {219, "Hillerød"},  {265, "Roskilde"},
        {330, "Slagelse"},       {370, "Næstved"},       {461, "Odense"},    {479, "Svendborg"},
        {561, "Esbjerg"},        {607, "Fredericia"},    {615, "Horsens"},   {621, "Kolding"},
        {630, "Vejle"},          {657, "Herning"},       {661, "Holstebro"}, {730, "Randers"},
        {740, "Silkeborg"},      {751, "Aarhus"},        {791, "Viborg"},    {813, "Frederikshavn"},
        {851, "Aalborg"},        {860, "Hjørring"},
    };
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PostByKommune>\r\n";
    xml += "  <Version versno=\"1\"/>\r\n";
    // Names go into the XML without escaping, so they must not contain & or <. Several
    // municipality numbers give one element each: 8660 gets both 746 and 751.
    auto post = [&xml](int nr, const std::string& by, std::initializer_list<int> kommuner) {
        xml += "  <Postnummer postnr=\"" + std::to_string(nr) + "\"><ByNavn>" + by + "</ByNavn>";
        for (int kom : kommuner)
            xml += "<KommuneNr komnr=\"" + std::to_string(kom) + "\"/>";
        xml += "</Postnummer>\r\n";
    };
    for (const Post& p : posts)
        post(p.nr, p.by, {p.kom});
    // The Faroese post number below 1000 is written with a leading zero in the boxes.
    post(800, "Høje Taastrup", {169});
    // A post number repeated in the file: the first entry counts.
    post(2000, "Frederiksberg Gentagen", {147});
    // A town that lies in two municipalities.
    post(8660, "Skanderborg", {746, 751});
    // A nytnr of 0 means that the attribute names no successor. The extra text is raw XML placed
    // after the name, either a rate element or the successors of a split.
    auto kommune = [&xml](int nr, const std::string& navn, int nytnr, int foersteAar, int startAar,
                          const std::string& extra) {
        xml += "  <Kommune komnr=\"" + std::to_string(nr) + "\" nytnr=\"" + std::to_string(nytnr) +
               "\" foersteAar=\"" + std::to_string(foersteAar) + "\" sidsteAar=\"0\" startAar=\"" +
               std::to_string(startAar) + "\"><KommuneNavn>" + navn + "</KommuneNavn>" + extra +
               "</Kommune>\r\n";
    };
    // One 2016 rate element is shared by the municipalities that get rates; 711 and 763 are
    // written without it.
    const std::string satser = "<KomPct aarstal=\"2016\" amtPct=\"0\" kommunePct=\"24.9\" kirkePct=\"0.8\" "
                               "grundskyldPr=\"25\" amtGrundskyldPr=\"0\"/>";
    for (const Kom& k : kommuner)
        kommune(k.nr, k.navn, 0, 0, 2007, satser);
    kommune(169, "Høje-Taastrup", 0, 0, 2007, satser);
    kommune(746, "Skanderborg", 0, 0, 2007, satser);
    // Municipalities of before the 2007 reform: one merged through "nytnr", one
    // split through "NytNr", one whose first year has passed, and one that
    // starts after the program year.
    kommune(711, "Gl. Skanderborg", 746, 2007, 1970, "");
    kommune(763, "Gl. Hørning", 0, 2007, 1970,
            "<NytNr komnr=\"746\" foersteAar=\"2007\"/><NytNr komnr=\"751\" foersteAar=\"2007\"/>");
    // This one and the next do carry 2016 rates, so their years are what sets them apart from the
    // ordinary entries.
    kommune(900, "Udgået Kommune", 0, 2007, 2007, satser);
    kommune(901, "Fremtidig Kommune", 0, 0, 2020, satser);
    xml += "</PostByKommune>\r\n";
    return xml;
}

// Gives a program folder that stands by itself, with the data and archive paths left blank. The
// help file must exist, as copy_file throws when its source is missing.
void WriteProgramFiles(const std::string& folderText, const std::string& systemFolder) {
    const fs::path folder = folderText;
    writeText(folder / "Indstillinger" / "Ostrim.ini",
              "[PathSetting]\r\nSystem=" + systemFolder + "\r\nDefaultDataSti=\r\nDefaultArkivSti=\r\n");
    // The help file as the build made it.
    fs::copy_file(KURSVANG_HELP_FILE, folder / kHelpFileName, fs::copy_options::overwrite_existing);
    writeText(folder / "pbk2011.xml", PostNumberXml());
}

void WriteDemoFolder(const std::string& rootText, const DemoFolderOptions& options) {
    const fs::path root = fs::absolute(rootText);
    // Files are written below root, but the settings name finalRoot, so a folder can be built in
    // one place and moved to another. Absolute paths keep the settings independent of the current
    // directory.
    const fs::path finalRoot = options.finalRoot.empty() ? root : fs::absolute(options.finalRoot);
    const fs::path program = root / "program";
    const fs::path system = root / "system";
    const fs::path data = root / "data";
    const fs::path arkiv = root / "arkiv";
    fs::create_directories(root / "config");
    fs::create_directories(root / "windows");
    fs::create_directories(system);
    fs::create_directories(data / "2016");
    fs::create_directories(arkiv / "2016");
    // Must come before the settings file is written below: this call writes the same Ostrim.ini
    // with blank data paths, and the later write replaces it.
    WriteProgramFiles(program.string(), system.string());
    if (options.programFiles)
        options.programFiles(program.string());
    // The settings file of the program folder points the program at the demo.
    writeText(program / "Indstillinger" / "Ostrim.ini",
              "[PathSetting]\r\nSystem=" + (finalRoot / "system").string() +
                  "\r\nDefaultDataSti=" + (finalRoot / "data").string() +
                  "\r\nDefaultArkivSti=" + (finalRoot / "arkiv").string() + "\r\n");
    writeText(system / "pbk2011.xml", PostNumberXml());
    PriceDatabase prices = MakeSyntheticPrices(40, 12, 2016);
    std::vector<std::string> isins;
    // At most four generated shares are picked for the archived customer. Doing this before
    // AddDemoPrices keeps the demo's own shares out even when fewer than four were generated.
    for (std::size_t i = 0; i < prices.Aktier.size() && i < 4; ++i)
        isins.push_back(prices.Aktier[i].Isin);
    AddDemoPrices(prices);
    WritePriceDatabase(prices, (program / "XMLStamdata").string());

    PrepareCustomerFiles();
    // The customer number names the file, so the first becomes data/2016/10001.6D1.
    for (DemoKunde kind : {DemoKunde::Person, DemoKunde::Par, DemoKunde::Selskab}) {
        auto kunde = MakeDemoCustomer(kind);
        WriteDemoKundeFil((data / "2016" / (kunde->KundeNr + ".6D1")).string(), *kunde);
    }
    if (options.large) {
        // A scale of 2 gives 400 movements per share over the same 3400 days.
        auto kunde = MakeLargeKunde(options.largeShares, 200 * options.largeScale);
        WriteDemoKundeFil((data / "2016" / "90000.6D1").string(), *kunde);
    }
    // One customer lies in the shared archive only.
    auto archived = MakeDemoKunde(DemoKind::Single, isins);
    // MakeDemoKunde has numbered this customer 10001, which a customer in the data folder already
    // has; the new number must match the file name below.
    archived->KundeNr = "20001";
    archived->Person1().Navn = "Ole Sørensen";
    archived->Person1().CprNr = "3011551237";
    WriteDemoKundeFil((arkiv / "2016" / "20001.6D1").string(), *archived);
    // The lists are built from the saved files, so both rebuilds come after the last customer is
    // written.
    rebuildList(data, false);
    rebuildList(arkiv, true);
    // Written last: a folder whose writing was cut short has no version and is written anew.
    writeText(root / "demo-version", std::to_string(kDemoVersion) + "\n");
}

// Here root is the parent of the demo folder: the config, windows and program paths fit a folder
// written to root + "/demo". The variables are replaced for the whole process, so call this before
// the paths are read and before other threads use the environment.
void UseDemoWorld(const std::string& root) {
    ::setenv("HOME", (root + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/demo/config").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root + "/run").c_str(), 1);
    ::setenv("KURSVANG_WINDIR", (root + "/demo/windows").c_str(), 1);
    ::setenv("KURSVANG_PROGRAM_DIR", (root + "/demo/program").c_str(), 1);
    ::setenv("KURSVANG_MACHINE_DIR", (root + "/demo/machine").c_str(), 1);
}

} // namespace kursvang::tools
