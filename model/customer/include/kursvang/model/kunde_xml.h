#pragma once
// The customer's master data in the XML export: one section "StamdataVaerdipapir" with a field per value.

#include "kursvang/model/kunde_stamdata.h"
#include "kursvang/model/xml_transformer.h"

#include <string>

namespace kursvang {

struct KundePersonerXml {
    std::string CprNrP1, NavnP1, CprNrP2, NavnP2;
};

// Writes the section. Raises the enumerations' conversion error when Beskatning is not 1 or 2 or
// RgnSkPrincip not 1 to 4.
void WriteKundeStamdataXml(TXmlTransformer& t, const TKundeStamdata& d, const KundePersonerXml& personer);

} // namespace kursvang
