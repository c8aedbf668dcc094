#pragma once
// The program's start without its window, as the converter runs it when it
// is not told to convert quietly: what the window's start does to the
// customer, its file and its lock, done on the customer session. The
// session's questions to the window get the window's answers here, and what
// the window shows goes through the ask/notify interface.

#include "kursvang/ui/session/setup_obj.h"

#include <functional>
#include <memory>
#include <string>

namespace kursvang {

class CustomerSession;
class TKunde;

/// The start page's list of last-used customer files, which the window
/// keeps: a customer file it shows is remembered, one the customer list
/// gives up is forgotten.
struct StartPageList {
    std::function<void(const std::string& file)> remember;
    std::function<bool(const std::string& path, const std::string& description)> forget;
};

/// The window's part towards the session without a window: the window's answers, given
/// on the session. Only the run that is not quiet has one (the quiet
/// converter asks nothing and never writes the customer file). Nothing is asked that only a window can ask (a
/// file name to save under, the data folders): such a question is answered as cancelled.
class SessionSetupHost : public SetupHost {
public:
    SessionSetupHost(TAnSetupObj& setup, CustomerSession& session, StartPageList startPage);

    void CloseKunde() override;
    void NewKunde(const std::string& saveAs) override;
    void SelectPerson(bool person2) override;
    std::string AskSaveFileName(const std::string& folder, const std::string& proposed,
                                const std::string& filter) override;
    bool RemoveLastUsed(const std::string& path, const std::string& description) override;

    /// Makes `loaded` the open customer (a new one when null) as the window
    /// shows a customer: a loaded one has its principle changes checked
    /// (saved, and listed, when there were any), every one its accounting period.
    void SetUpKunde(std::unique_ptr<TKunde> loaded);
    /// Opens the customer file through the session and sets the customer up
    /// so; false when it was not opened (the open customer stays as it was).
    bool OpenKunde(const std::string& file);
    /// Saves the open customer under its own file name (none: not saved).
    bool SaveKundeFil();

private:
    void setUp(bool loaded);
    void checkPrincipSkift();
    void shown();

    TAnSetupObj& setup_;
    CustomerSession& session_;
    StartPageList startPage_;
};

/// The window's start choice without the window: the handed-over customer
/// file is opened as the program opens it, with its questions, and stays
/// open (not exported); a run not handed over opens nothing.
void StartWithoutWindow(TAnSetupObj& setup, SessionSetupHost& host);

} // namespace kursvang
