#pragma once
// What the customer-list windows need of the set-up object and the main
// window, injected at start-up. The program installs an implementation that
// forwards to its recent-files list, its start dialog and its path record;
// tests install a recording one. Until one is installed, the default answers
// from the program-wide values and changes nothing.

#include <string>
#include <vector>

namespace kursvang {

class SetupServices {
public:
    virtual ~SetupServices() = default;
    /// The current user's initials (at most three characters; may be empty).
    virtual std::string Initialer() const;
    /// The data folder of the income year (where open dialogs start); empty when unknown.
    virtual std::string DataAarSti() const { return {}; }
    /// Removes a file name (without folder) from the recent-files list.
    virtual void RemoveFromFileHistory(const std::string& /*fileName*/) {}
    /// Removes the start dialog's last-used entry with that path and
    /// description (the customer list passes none); true when one was removed.
    virtual bool RemoveLastUsed(const std::string& /*path*/, const std::string& /*description*/) {
        return false;
    }
};

/// The services in use (a default one until one is installed).
SetupServices& CurrentSetupServices();
/// Installs services (not owned); nullptr restores the default.
void SetSetupServices(SetupServices* services);

class ScopedSetupServices {
public:
    explicit ScopedSetupServices(SetupServices& services);
    ~ScopedSetupServices();
    ScopedSetupServices(const ScopedSetupServices&) = delete;
    ScopedSetupServices& operator=(const ScopedSetupServices&) = delete;

private:
    SetupServices* previous_;
};

/// For tests: fixed answers, and every removal recorded.
class RecordingSetupServices : public SetupServices {
public:
    std::string Initialer() const override { return initialer; }
    std::string DataAarSti() const override { return dataAarSti; }
    void RemoveFromFileHistory(const std::string& fileName) override { historyRemoved.push_back(fileName); }
    bool RemoveLastUsed(const std::string& path, const std::string& description) override {
        lastUsedRemoved.push_back(path + "|" + description);
        return true;
    }

    std::string initialer;
    std::string dataAarSti;
    std::vector<std::string> historyRemoved;
    std::vector<std::string> lastUsedRemoved;
};

} // namespace kursvang
