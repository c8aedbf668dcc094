#pragma once
// The program-wide firm record the report headers print (firm name, address,
// telephone, fax, e-mail) and the name of the customer file in use. Nothing
// in the program fills the firm fields yet; they print empty until then.

#include <string>

namespace kursvang {

struct TFirmaInfo {
    std::string Adresse1; ///< at most 40 characters
    std::string Adresse2; ///< at most 40 characters
    std::string Telefon;  ///< at most 8 characters
    std::string Fax;      ///< at most 17 characters
    std::string Email;    ///< at most 40 characters
};

/// The firm record, the firm name and the customer-file name of the program.
/// Set and read on the main thread.
TFirmaInfo& FirmaInfo();
std::string& FirmaNavn();
std::string& KundeFilNavn();

} // namespace kursvang
