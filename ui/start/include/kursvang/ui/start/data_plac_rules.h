#pragma once
// The rules of the data-folder dialog without widgets: when OK may be
// pressed, which folders are refused, the year folders it creates and the
// paths it stores.

#include "kursvang/foundation/program_paths.h"

#include <optional>
#include <string>

namespace kursvang {

/// True while the caret stands in the server name of a network path
/// ("\\server\share") that already continues after the server name.
bool IsTypingUncServer(const std::string& text, int caretPosition);

/// The folder typed in a box: one trailing separator removed.
std::string TypedFolder(const std::string& text);

/// Whether OK may be pressed after a change of the data folder.
bool DataPathUsable(const std::string& data, const std::string& arkiv, const std::string& year);
/// Whether OK may be pressed after a change of the archive folder (an empty one is fine).
bool ArkivPathUsable(const std::string& data, const std::string& arkiv, const std::string& year);

/// Whether the last folder name of a path is all digits.
bool EndsInNumericFolder(const std::string& path);

/// Checks that the year folders hold files only: the message to show
/// (warning), or nothing when they pass.
std::optional<std::string> CheckYearFolders(const std::string& product, const std::string& data,
                                            const std::string& arkiv, const std::string& year);

/// The year folder below a folder.
std::string YearFolder(const std::string& folder, const std::string& year);

/// Creates the data year folder and, with an archive folder, the archive
/// year folder. An error text when one could not be made.
std::optional<std::string> CreateYearFolders(const std::string& data, const std::string& arkiv,
                                             const std::string& year);

/// Writes the folders into the path record and the common settings
/// "DataPlaceringer" ("DataSti", "ArkivSti").
void StoreDataPaths(TGlobalRec& rec, const std::string& data, const std::string& arkiv,
                    const std::string& year);

} // namespace kursvang
