#pragma once
// The records the calculation library gives back, read into the model's records. The records room holds
// them so that the customer and the securities can apply a calculation's results themselves.

#include "kursvang/model/kalkyle_records.h"

namespace kursvang {

class TAarligOplAktie;
class TAarligOplObligation;
class TAvanceObj;
class TGranseObj;
class TGransePrAktieObj;
class TSingSimAvance;

namespace convert {

// Overwrites the statement's fields from the record.
void ReadAarligOplAktieRec(const TDekAarligOplAktieRec& r, TAarligOplAktie& a);
void ReadAarligOplOblRec(const TDekAarligOplOblRec& r, TAarligOplObligation& a);
// Every property of the gain line from the sales line (nothing of the old line is kept).
void ReadSalgLinie(const TDekSalgLinie& r, TAvanceObj& line);
void ReadSimAvanceLinie(const TDekSimAvanceLinie& r, TSingSimAvance& row);
// A share's limit row without its values (they follow as value records).
void ReadGraenseRec(const TDekGraenseRec& r, TGransePrAktieObj& aktie);
// One limit value without its date (the date belongs to the person's date row).
void ReadGranseVardiRec(const TDekGranseVardiRec& r, TGranseObj& vaerdi);

} // namespace convert
} // namespace kursvang
