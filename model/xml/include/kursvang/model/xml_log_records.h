#pragma once
// The record writers of the log of calculation calls: each adds the fields of one library record as child
// elements of a parent element, in the order the log readers expect. Fields that the log shows only when
// comparing with another program's view (dates, mostly) are written only in comparison mode.
//
// With the log off the parent is an empty node: then nothing is formatted at all, since the bridge calls
// the writers for every record of every calculation.

#include "kursvang/model/kalkyle_records.h"

#include <pugixml.hpp>

namespace kursvang::xmllog {

namespace fields {

void write(pugi::xml_node parent, const TDekAktieRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekAktieStatusSkiftRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekBevagelseAktieRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekAarligOplAktieRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekLagerprincipKursRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekObligationRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekBevagelseOblRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekAarligOplOblRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekGraenseRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekGranseVardiRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekSalgLinie& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekSalgsLinieSummer& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekSimAvanceOutput& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekStatusAktieOutput& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekStatusOblOutput& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekOvsKursOvsNomNoteOutput& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekRegnskabNoteVPOutput& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekTotalOvsOutput& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekAktieAvanceUdskrift& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekObligationAvanceUdskrift& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekGenerelSkat& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekAktRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekInvRec& r, bool sammenligning);
void write(pugi::xml_node parent, const TDekOblRec& r, bool sammenligning);

} // namespace fields

// Adds the record's field elements below Parent; nothing (no formatting either) when Parent is empty.
template <class Record>
void writeRecord(pugi::xml_node parent, const Record& record, bool sammenligning) {
    if (parent)
        fields::write(parent, record, sammenligning);
}

} // namespace kursvang::xmllog
