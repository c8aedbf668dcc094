#pragma once
// Customer numbers as they go into file names, masks and paths. A number comes
// from a shared list file or from the user, so it is checked before it can
// widen a mask or leave a folder. Masks take the number literally and match
// without regard to case, as the file systems the names came from did.

#include <string>
#include <string_view>
#include <vector>

namespace kursvang {

/// False for an empty number and for one holding any of \ / : * ? " < > |,
/// "..", or a control character; "12345-A", "ØSTER1" and "A[1]" are valid.
bool IsValidKundeNr(std::string_view kundeNr);
/// The message shown when a number is refused.
std::string KundeNrRefusedText(std::string_view kundeNr);

/// The name of a customer file the program makes: the number in upper case
/// (as the customer list and the opening dialog give it), ".", the year digit,
/// "D" and the running number. Every new customer file, running number and
/// file taken over from an earlier year is named by it; files are found by
/// ResolveKundeFil, whatever the case of their names.
std::string KundeFilNavn(std::string_view kundeNr, std::string_view aarCiffer, int loebeNr);

/// The files of `folder` (or, with `subFolders`, of each of its immediate
/// subfolders) named by the customer number followed by `suffixMask` ("?"
/// any one character, "*" any run), with their paths. An invalid number
/// finds nothing.
std::vector<std::string> FindKundeFiler(const std::string& folder, std::string_view kundeNr,
                                        std::string_view suffixMask, bool subFolders);

/// The path of an existing file whose name equals the name of `path` apart
/// from case, in the folder of `path`: the path itself when it exists, else
/// the first such file in name order, else `path` unchanged. The list keeps
/// numbers in upper case while the files keep the case they were made with,
/// as the file systems the program was first written for found them.
std::string ResolveKundeFil(const std::string& path);

/// True when a file or folder of the name of `path`, apart from case, exists in
/// its folder: a new customer file of that name would be a second file of the
/// same customer.
bool KundeFilFindes(const std::string& path);

/// The year of a year folder: its name read as a number when that lies
/// between 1980 and 2100; 0 for any other name.
int FolderYear(std::string_view folderName);

} // namespace kursvang
