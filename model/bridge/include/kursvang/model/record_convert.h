#pragma once
// Conversion between the model's objects and the calculation library's records, both ways. Every filler
// expects a zeroed record; a field it does not name stays 0.

#include "kursvang/model/kalkyle_readback.h"
#include "kursvang/model/kalkyle_records.h"

#include <cstdint>
#include <string>

namespace kursvang {

class TAktie;
class TObligation;
class TKunde;
class TStatusSkifte;
class TBevagelseAktie;
class TBevagelseObligation;
class TAarligOplAktie;
class TAarligOplObligation;
class TModificeretLagerprincipKurser;
class TAvanceObj;
class TOSkatObj;

namespace convert {

void FillAktieRec(const TAktie& aktie, const TKunde& kunde, std::int32_t fraAar, std::int32_t tilAar,
                  std::int16_t kaldType, TDekAktieRec& r);
void FillStatusSkiftRec(const TStatusSkifte& s, TDekAktieStatusSkiftRec& r);
void FillBevaegelseAktieRec(const TBevagelseAktie& m, TDekBevagelseAktieRec& r);
void FillAarligOplAktieRec(const TAarligOplAktie& a, TDekAarligOplAktieRec& r);
void FillLagerprincipKursRec(const TModificeretLagerprincipKurser& k, TDekLagerprincipKursRec& r);

// PersonValg 2 counts every movement.
void FillObligationRec(const TObligation& o, const TKunde& kunde, std::int32_t fraAar, std::int32_t tilAar,
                       std::int32_t personValg, TDekObligationRec& r);
void FillBevaegelseOblRec(const TBevagelseObligation& m, TDekBevagelseOblRec& r);
void FillAarligOplOblRec(const TAarligOplObligation& a, TDekAarligOplOblRec& r);
// A statement the library made that the bond did not have: its price comes from the price database.
void PrisForNyAarligOplObl(TAarligOplObligation& a, const std::string& fondskode, const TKunde& kunde);

// The tax lines: person p = 0 then 1, line l = 0 then 1.
void FillOSkat(const TOSkatObj& skat, TDekSkat (&out)[2]);

// Transfer rows: the values that are the sum of several record fields.
double AktUdbytteUIndeholdtSkatPrimo(const TDekAktRec& r);
double AktUdbytteUIndeholdtSkatUltimo(const TDekAktRec& r);
double InvUdlodningAIPrimo(const TDekInvRec& r);
double InvUdlodningAIUltimo(const TDekInvRec& r);
double InvUdlodningAIudenSkatPrimo(const TDekInvRec& r);
double InvUdlodningAIudenSkatUltimo(const TDekInvRec& r);
double InvSkatPlKursAvanceKIPrimo(const TDekInvRec& r);
double InvSkatPlKursAvanceKIUltimo(const TDekInvRec& r);
// 1 listed and reported, 2 listed and not reported, 3 unlisted and reported, 4 neither; 0 otherwise.
std::uint8_t InvIndbTilSkat(std::int32_t noteret, std::int32_t indberettet);
double OblSkatPlKursAvanceUltimo(const TDekOblRec& r);

} // namespace convert
} // namespace kursvang
