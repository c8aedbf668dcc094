#pragma once
// What a run of the program sets up besides its windows, shared by the main
// window and the quiet converter: the calculation library with its log and
// what makes each customer's calculation over them, the program's facts in the settings and the per-user
// folder; and the quiet converter's conversion, run on the customer session
// without any window.

#include <functional>
#include <memory>

namespace kursvang {

class CustomerSession;
class KalkyleForbindelse;
class KalkyleLibrary;
class TAnSetupObj;
class TXMLLog;
struct SetupOptions;

/// The calculation library of a run, its log and what makes each customer's
/// calculation over them.
struct CalcBridgeParts {
    std::unique_ptr<TXMLLog> log;
    std::unique_ptr<KalkyleLibrary> library;
    std::unique_ptr<KalkyleForbindelse> kalkyle;
};

/// The calculation log with the run's switches, the library and the maker of
/// the customers' calculations.
/// A text log makes the program slow: the user is told so.
CalcBridgeParts MakeCalcBridge(const SetupOptions& options);

/// The program's facts before a customer is opened: where it is installed
/// and its version (with the library's, asked through `kalkyle`) in the settings, the calculation log's
/// document opened when the log is on, the help files installed and the per-user data folder made (throws
/// when it cannot be), `testModeCheck` run, the log folder recorded, an oversized crash file emptied and long
/// customer ids turned on.
void PrepareProgramRun(TXMLLog& log, KalkyleForbindelse* kalkyle, const std::function<void()>& testModeCheck);

/// The quiet converter's conversion of the handed-over customer file on
/// `session`: opened, exported as XML and closed, with no window; the
/// session notes why it failed.
void ConvertHandedOver(TAnSetupObj& setup, CustomerSession& session);

} // namespace kursvang
