#pragma once
// A fresh engine on a recording printer: fixed metrics (600 dpi, A4, every
// character half its height wide) so layouts and drawings are exact.

#include "kursvang/foundation/user_interface.h"
#include "kursvang/print/engine.h"
#include "kursvang/print/printer.h"
#include "kursvang/print/prog_print.h"
#include "kursvang/print/recording_canvas.h"
#include "kursvang/print/table_print.h"
#include "kursvang/print/transform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kursvang::print::testing {

class PrintEngineTest : public ::testing::Test {
protected:
    PrintEngineTest()
        : ui_guard_(ui)
        , printer(MakeBackend()) {
        print.SetTable(&table);
    }

    std::unique_ptr<PrinterBackend> MakeBackend() {
        auto b = std::make_unique<RecordingPrinterBackend>();
        backend = b.get();
        return b;
    }

    /// The device of the current printer (opened on first use).
    RecordingPrinterDevice& Device() {
        printer.Caps();
        return *backend->opened.back();
    }
    std::vector<std::string>& Calls() { return Device().canvas.calls; }

    /// The drawn texts in order, without positions.
    std::vector<std::string> Texts() {
        std::vector<std::string> out;
        for (const auto& c : Calls()) {
            if (c.rfind("text ", 0) == 0) {
                auto a = c.find('"');
                auto b = c.find('"', a + 1);
                out.push_back(c.substr(a + 1, b - a - 1));
            }
        }
        return out;
    }

    /// Number of sheets printed in the calls (new pages + 1 per job).
    int Sheets() {
        int n = 0;
        for (const auto& c : Calls()) {
            if (c == "job BeginJob" || c == "job NewPage") {
                ++n;
            }
        }
        return n;
    }

    ScopedEngineContext context;
    ScriptedUserInterface ui;
    ScopedUserInterface ui_guard_;
    RecordingPrinterBackend* backend = nullptr;
    TQwPrinter printer;
    TProgPrint print{&printer};
    TTablePrint table;
};

} // namespace kursvang::print::testing
