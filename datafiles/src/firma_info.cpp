/*
 * Holds three program-wide values, created on first call and handed out by reference for shared
 * use.
 */
#include "kursvang/datafiles/firma_info.h"

namespace kursvang {

TFirmaInfo& FirmaInfo() {
    static TFirmaInfo info;
    return info;
}

std::string& FirmaNavn() {
    static std::string name;
    return name;
}

std::string& KundeFilNavn() {
    static std::string name;
    return name;
}

} // namespace kursvang
