#pragma once
// The same customer's file of an earlier income year: found in the year
// folders of the data folder, and taken over into this year's file when a
// customer is opened that has no file this year.

#include <functional>
#include <memory>
#include <string>

namespace kursvang {

class TAnSetupObj;
class TKunde;

/// The file of `runningNumber` of the customer whose number `kundeFil` names
/// (a file name of the customer, or the bare number) in the year folder of
/// 2016 + `offset` under `dataSti`, found whatever the case of its name.
std::string EarlierYearFile(const std::string& dataSti, const std::string& kundeFil, int offset,
                            char runningNumber);

/// Searches the year folders from the newest down to the year before this one
/// for that file; true with its year as `offset` from 2016.
bool FindEarlierYearFile(const std::string& dataSti, const std::string& kundeFil, int& offset,
                         char runningNumber);

/// Reads a customer file (nullptr when it cannot be read).
using KundeReader = std::function<std::unique_ptr<TKunde>(const std::string& file)>;

/// Makes this year's file of the customer `name` from the same customer's
/// file of an earlier year: its master data and, read through `read`, its
/// securities. With the customer list the year folders are searched; without
/// it `picked` is the earlier file (the one the user chose) and the user names
/// the new file. True with the new file as `target`. When there is no earlier
/// file, or it cannot be read, the user is offered a new customer through the
/// set-up object's host (which may close the window's customer); false then.
bool TakeOverFromEarlierYear(TAnSetupObj& setup, const std::string& name, const std::string& picked,
                             const KundeReader& read, std::string& target);

} // namespace kursvang
