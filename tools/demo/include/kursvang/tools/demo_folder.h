#pragma once
// Demo data in plain C++: customers (a single person, a married couple, a
// company, and the large couple of the benchmarks), the program folder's
// files, the post-number file and the settings that point the data folder at
// the demo. The program folder's print header and footer need the print
// library (Qt); demo_data.h adds them.

#include "kursvang/model/kunde.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::tools {

enum class DemoKind { Single, Couple, Company };

/// A small customer of the kind, holding shares of the given ISIN codes.
std::unique_ptr<TKunde> MakeDemoKunde(DemoKind kind, const std::vector<std::string>& isins);

/// The large customer: a couple with `shares` shares of `movements`
/// movements each, from 2010 on; more than 200 movements share the years of
/// 200, so that none lies after today.
std::unique_ptr<TKunde> MakeLargeKunde(int shares = 500, int movements = 200);

/// Adds `bonds` bonds of `movements` movements each to a customer, the
/// movements alternating between the persons of a couple (the report
/// benchmark's bonds on the large customer).
void AddLargeBonds(TKunde& kunde, int bonds = 100, int movements = 20);

/// Registers the model and the customer-file frame and installs a
/// calculation bridge for the transfer blocks (once per process).
void PrepareCustomerFiles();

/// Writes a customer file (master data, customer and transfer blocks).
void WriteDemoKundeFil(const std::string& file, TKunde& kunde);

/// A post-number file with a few dozen entries.
std::string PostNumberXml();

/// Writes the read-only files an installation ships in its program folder:
/// the settings file (the system folder left empty, so that the program
/// folder serves), the help file's place holder and "pbk2011.xml".
void WriteProgramFiles(const std::string& folder, const std::string& systemFolder);

/// The version of the demo's content, written into the demo folder's file
/// "demo-version" (make-demo --version prints it): a folder written by an
/// older make-demo is written anew by scripts/run. Raise it whenever the demo
/// customers, prices or program files change in a way a user should see.
inline constexpr int kDemoVersion = 3;

/// What the demo folder holds beside the three demo customers.
struct DemoFolderOptions {
    /// The large customer 90000.6D1: `largeShares` shares of 200 x `largeScale` movements each.
    bool large = false;
    int largeScale = 1;
    int largeShares = 500;
    /// The settings name the folders below `finalRoot` (when given) instead of the root: the folder is
    /// written in one place and renamed into the other once whole.
    std::string finalRoot;
    /// Writes the program folder's files that need more than plain C++ (the print header and footer);
    /// called before "demo-version" is written. None when empty.
    std::function<void(const std::string& programFolder)> programFiles;
};

/// Writes the demo folder: program/ (with the price database of the demo's securities,
/// demo_customers.h, and what `options.programFiles` adds), system/, data/2016/ with the three demo
/// customers of demo_customers.h and the customer list data/KUNDELST.LST, arkiv/2016/ with one customer
/// and the archive list arkiv/ARKIVLST.LST, config/, windows/; the large customer when asked; and, last,
/// "demo-version".
void WriteDemoFolder(const std::string& root, const DemoFolderOptions& options);

/// Points the program's settings roots at a private world under `root`: the home folder root/home, the
/// runtime folder root/run, and the folders of the demo folder root/demo that WriteDemoFolder writes
/// (config, Windows, program and machine folders).
void UseDemoWorld(const std::string& root);

} // namespace kursvang::tools
