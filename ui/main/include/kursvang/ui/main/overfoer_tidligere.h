#pragma once
// "Overfør data fra tidligere år": the same customer's file of an earlier
// income year replaces the open customer's securities, while the open file's
// own master data are kept.

#include <functional>
#include <string>

namespace kursvang {

class TfTreeMain;
class TAnSetupObj;

/// Where the transfer finds the earlier file. Without the customer list the
/// user chooses it (the open file's full name in, the chosen file out, empty
/// when cancelled); with the list the year folders are searched.
using ChooseEarlierFile = std::function<std::string(const std::string& openFile)>;

/// Runs the transfer on the window's open customer; true when data were taken over.
bool OverfoerFraTidligereAar(TfTreeMain& window, TAnSetupObj& setup, const ChooseEarlierFile& choose);

/// The year of a customer file from its extension's year digit (".5D1" is 2015); 0 when it has none.
int KundeFilAar(const std::string& file);

} // namespace kursvang
