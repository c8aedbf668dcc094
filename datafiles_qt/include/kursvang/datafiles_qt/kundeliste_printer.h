#pragma once
// Printing the customer list: plain lines on the printer, the first in
// Courier New 14 points bold, the others in 12 points. The print engine
// installs a printer at start-up; until one is installed the list window's
// print item stays disabled.

#include <string>
#include <vector>

namespace kursvang {

class KundelistePrinter {
public:
    virtual ~KundelistePrinter() = default;
    /// Prints the lines; a failure raises (the window shows it).
    virtual void PrintLines(const std::vector<std::string>& lines) = 0;
};

/// The printer in use, or nullptr while none is installed.
KundelistePrinter* CurrentKundelistePrinter();
/// Installs a printer (not owned); nullptr disables printing.
void SetKundelistePrinter(KundelistePrinter* printer);

} // namespace kursvang
