/*
 * Runs the customer operations of a set-up host without a window, by passing them to the customer
 * session. Customers opened from a file and customers newly made both go through setUp, which
 * checks the accounting period and, for loaded ones, the change of principle. Opening and saving
 * end by offering the file name to the start page's list through a callback. StartWithoutWindow
 * uses the same host to open the customer handed over on the command line.
 */
#include "kursvang/ui/session/windowless_start.h"

#include "kursvang/datafiles/kunde_stamdata_copy.h"
#include "kursvang/foundation/app_utils.h"
#include "kursvang/foundation/day_numbers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/session/customer_session.h"
#include "kursvang/ui/session/path_parts.h"

#include <vector>

namespace kursvang {

using namespace ui_paths;

SessionSetupHost::SessionSetupHost(TAnSetupObj& setup, CustomerSession& session, StartPageList startPage)
    : setup_(setup)
    , session_(session)
    , startPage_(std::move(startPage)) {}

void SessionSetupHost::CloseKunde() {
    session_.Close();
}

void SessionSetupHost::NewKunde(const std::string& saveAs) {
    // Without a window no panel holds changes to ask about first.
    if (session_.Kunde())
        session_.Close();
    // The new customer is not the one before: its first save stamps its creator.
    ForgetKundeCreator();
    SetUpKunde(nullptr);
    if (!saveAs.empty()) {
        // The name must be set first: SaveKundeFil takes it from the session and returns false
        // when it is empty.
        session_.SetFileName(saveAs);
        SaveKundeFil();
    }
}

void SessionSetupHost::SelectPerson(bool person2) {
    if (TKunde* kunde = session_.Kunde())
        kunde->SetPersonValgt(person2 ? 1 : 0);
}

std::string SessionSetupHost::AskSaveFileName(const std::string&, const std::string&, const std::string&) {
    return {};
}

bool SessionSetupHost::RemoveLastUsed(const std::string& path, const std::string& description) {
    return startPage_.forget && startPage_.forget(path, description);
}

void SessionSetupHost::SetUpKunde(std::unique_ptr<TKunde> loaded) {
    // Noted before the move, which leaves the pointer null.
    const bool wasLoaded = loaded != nullptr;
    session_.Adopt(std::move(loaded));
    setUp(wasLoaded);
}

bool SessionSetupHost::OpenKunde(const std::string& file) {
    if (!session_.Open(file))
        return false;
    setUp(true);
    return true;
}

// The session must hold a customer by now, since the period check uses it without a test. A new
// customer has no earlier state to compare, so the principle check is for loaded ones.
void SessionSetupHost::setUp(bool loaded) {
    if (loaded)
        checkPrincipSkift();
    session_.Kunde()->CheckRegnskabsperiode(true);
    shown();
}

bool SessionSetupHost::SaveKundeFil() {
    const std::string file = session_.FileName();
    if (!session_.Kunde() || file.empty())
        return false;
    const CustomerSession::SaveResult result = session_.SaveTo(file);
    // A refused lock leaves the start page untouched. Other results still report the file, but
    // true is returned for Saved alone.
    if (result == CustomerSession::SaveResult::LockRefused)
        return false;
    shown();
    return result == CustomerSession::SaveResult::Saved;
}

void SessionSetupHost::checkPrincipSkift() {
    const std::vector<std::string> lines = session_.PrincipSkiftVedAabning([this] { SaveKundeFil(); });
    if (lines.empty())
        return;
    std::string text =
        "Det bør bemærkes at følgende papirer, grundet regelændringer, automatisk har ændret princip: \n";
    for (const std::string& line : lines)
        text += "\n" + line;
    text += "\n\nDet automatiske principskifte blev indført i 2010-versionen 1.30 og i 2011-versionen 1.10.";
    ShowMessage(text, MsgDlgType::Information, mbOK, 1450);
}

void SessionSetupHost::shown() {
    // The window's caption names the file, and the start page remembers a file that exists.
    const std::string& file = session_.FileName();
    if (fileExists(file) && startPage_.remember)
        startPage_.remember(file);
}

void StartWithoutWindow(TAnSetupObj& setup, SessionSetupHost& host) {
    setup.DagsDato = TodayDayNo();
    if (setup.StandAlone)
        return;
    const std::string file = setup.GetStartKundeSti() + "/" + setup.GetStartKundeFil();
    if (IsKundelisteUsed()) {
        // With no file name the path is just the folder and a slash, so there is no customer to
        // open.
        if (file == withSlash(setup.GetKundeSti()))
            return;
        // A missing or unreadable file must not leave an earlier customer open in the session.
        if (!fileExists(file) || !host.OpenKunde(file))
            host.CloseKunde();
        return;
    }
    host.OpenKunde(file);
}

} // namespace kursvang
