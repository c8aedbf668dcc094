// What the model needs of the running program, injected at start-up: the
// open customer file's path, the price-update flag, test mode and the list of
// calculation errors. The program installs its own; tests install a
// ScriptedModelContext. Messages to the user go through the foundation's
// UserInterface seam; "today" comes from the foundation's clock.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace kursvang {

class ModelContext {
public:
    virtual ~ModelContext() = default;
    // Full path of the customer file open in the program; empty when none.
    virtual std::string KundeFilNavn() const { return {}; }
    // Set while the price thread rebuilds the price database.
    virtual bool PriceUpdateRunning() const { return false; }
    // The program runs with "/test" (the program's context answers IsTestMode()).
    virtual bool TestMode() const { return false; }
    // Appends a line to the in-memory list of calculation errors.
    virtual void AddCalcError(const std::string& /*line*/) {}
    // The program's version text ("%d.%s (build %d.%d)").
    virtual std::string VersionText() const { return "16.0 (build 0.0)"; }
};

// The context in use (a default one with no open file until one is installed).
ModelContext& CurrentModelContext();
// Installs a context (not owned); nullptr restores the default.
void SetModelContext(ModelContext* context);

class ScopedModelContext {
public:
    explicit ScopedModelContext(ModelContext& context);
    ~ScopedModelContext();
    ScopedModelContext(const ScopedModelContext&) = delete;
    ScopedModelContext& operator=(const ScopedModelContext&) = delete;

private:
    ModelContext* previous_;
};

// For tests and the converter's quiet run: fixed answers, recorded errors.
class ScriptedModelContext : public ModelContext {
public:
    std::string KundeFilNavn() const override { return path; }
    bool PriceUpdateRunning() const override { return priceUpdateRunning; }
    bool TestMode() const override { return testMode; }
    void AddCalcError(const std::string& line) override;
    std::string VersionText() const override { return versionText; }

    std::string path;
    bool priceUpdateRunning = false;
    bool testMode = false;
    std::string versionText = "16.0 (build 1.0)";
    std::vector<std::string> calcErrors;

private:
    std::mutex mutex_;
};

} // namespace kursvang
