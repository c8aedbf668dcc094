#pragma once
// The names the program's texts give the sibling tax program and this
// program's customer files. The converter gives both its own names.

#include <string>

namespace kursvang {

struct ProductNames {
    /// The sibling tax program ("… vende tilbage til Brimmel Skat?").
    std::string skat = "Brimmel Skat";
    /// This program in its customer-file texts ("Dazeviruri kundefil").
    std::string product = "Dazeviruri";
};

} // namespace kursvang
