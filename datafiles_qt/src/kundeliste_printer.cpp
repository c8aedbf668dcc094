/*
 * Holds one process-wide printer pointer, null until one is set; it is atomic and does not own the
 * object.
 */
#include "kursvang/datafiles_qt/kundeliste_printer.h"

#include <atomic>

namespace kursvang {
namespace {

std::atomic<KundelistePrinter*> g_printer{nullptr};

} // namespace

KundelistePrinter* CurrentKundelistePrinter() {
    return g_printer.load();
}

void SetKundelistePrinter(KundelistePrinter* printer) {
    g_printer.store(printer);
}

} // namespace kursvang
