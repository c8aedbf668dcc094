#pragma once
// The open customer of a run: the customer being worked on, the copy that
// tells whether it was changed, the file it belongs to and the lock held for
// that file, and what is done to them: take over a customer read from a file
// or start a new one, save it, close it, export it as XML. Plain C++ without
// Qt: the main window shows the session and asks the user which file, the
// converter runs it without a window, and every message goes through the
// program's ask/notify interface.

#include "kursvang/model/kunde.h"

#include <functional>
#include <memory>
#include <string>

namespace kursvang {

class TAnSetupObj;
class TCallDll;

class CustomerSession {
public:
    explicit CustomerSession(TAnSetupObj& setup);
    ~CustomerSession();
    CustomerSession(const CustomerSession&) = delete;
    CustomerSession& operator=(const CustomerSession&) = delete;

    /// The open customer; null when none is open.
    TKunde* Kunde() const { return kunde_.get(); }
    /// The copy of the customer as it was last read or saved (none in the
    /// quiet converter, which never saves).
    TKunde* Reference() const { return reference_.get(); }
    bool IsOpen() const { return kunde_ != nullptr; }
    /// The file the open customer belongs to (empty for a new, unsaved one).
    std::string FileName() const;
    /// True when the customer differs from its copy as last read or saved.
    bool IsModified() const;

    /// The calculation bridge the open customer is bound to (none: no bridge).
    void SetBridge(TCallDll* bridge);
    /// Binds the open customer to the bridge again (other work may have bound another).
    void BindBridge() const;

    /// Opens the customer file `name` (the set-up object's open, with its
    /// questions and the take-over from an earlier year); true when a
    /// customer was read and is open now. A refused open leaves the customer
    /// that was open as it was.
    bool Open(const std::string& name);
    /// Makes `loaded` the open customer (a new, empty one when null). A
    /// customer read from a file gets its current unit values calculated.
    void Adopt(std::unique_ptr<TKunde> loaded);
    /// Closes the customer: the lock goes and no file is named any more.
    void Close();

    enum class SaveResult { Saved, LockRefused, Failed };
    /// Saves the customer into `file`. The file is locked before it is written
    /// (another user's open customer is never replaced; a save as keeps the
    /// old lock until the new one holds); a save that fails keeps the name and
    /// the lock of before. `writing` is told when the write begins (true) and
    /// ends (false).
    SaveResult SaveTo(const std::string& file, const std::function<void(bool writing)>& writing = {});

    /// Exports the customer as XML (see TAnSetupObj::Kunde2Xml); the file written, empty when none.
    std::string ExportXml();

private:
    TAnSetupObj& setup_;
    TCallDll* bridge_ = nullptr;
    std::unique_ptr<TKunde> kunde_;
    std::unique_ptr<TKunde> reference_;
};

} // namespace kursvang
