#pragma once
// The rules of the share movement dialog, without widgets: the fields as the
// dialog shows them, the conversion into the movement (the signed number, the
// corrected number's sign, the nominal amount), the settlement amount, and
// the dialog's own checks (time, currency rate, a second movement at the same
// moment).

#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/enums.h"

#include <memory>
#include <optional>
#include <string>

namespace kursvang {

class TAktie;
class TBevagelse;
class TBevagelseAktie;
class TKunde;

// The dialog's fields; numbers are shown without sign.
struct TAktieBevFelter {
    int Person = 0; // index of the owner combo box
    std::string BilagNr;
    std::string ValutaKode = "DKK";
    double ValutaKurs = 100;
    std::string DatoText; // "dd-mm-yyyy", may be empty
    std::string TimeText = "00:00";
    bool HovedAktionaer = false;
    std::string BevType = "Køb";
    std::string AktieType = "Aktie";
    double StykStr = 100;
    double Antal = 0;
    double Kurs = 0;
    double Omkostninger = 0;
};

// Which field a check or a validation code points at.
enum class TAktieBevFelt { Ingen, Isin, Dato, Tid, ValutaKurs, BevType, AktieType, Kurs, Antal, StykStr };

TAktieBevFelt FeltOfValideringsKode(std::int32_t code);

// The fields of a movement as the dialog loads them (the person from `person`).
TAktieBevFelter FelterFraBevaegelse(const TBevagelseAktie& b, int person);
// Whether the loaded movement's corrected number equals its number.
bool UdenKorrektion(const TBevagelseAktie& b);

// Writes the fields into the movement; raises EBusinessObjError for a movement
// type without a number.
void FelterTilBevaegelse(const TAktieBevFelter& f, bool udenKorrektion, TBevagelseAktie& b);

// The number with the sign of the movement type: purchase +, sale -, split 0.
double SignedAntal(TPostType type, double antal);
// The corrected number after the number changed: with no correction it is the
// number; otherwise it keeps its size and takes the number's sign.
double KorrigeretAntal(double antal, double antalKorr, bool udenKorrektion);

// number x rate / 100 x price; purchase + costs, sale - costs, split 0.
double Afregningsbeloeb(TPostType type, double antal, double valutaKurs, double kurs, double omk);

// "hh:mm" with hours 0..23 and minutes 0..59 (blanks count as zeros).
bool GyldigtKlokkeslaet(const std::string& text);
// The date-time of the date and time texts; 0 when either is invalid.
double DatoTid(const std::string& datoText, const std::string& timeText);

struct TAktieBevFejl {
    std::string Tekst;
    MsgDlgButtons Knapper = mbOK;
    int HelpContext = 0;
    TAktieBevFelt Felt = TAktieBevFelt::Ingen;
};

// The dialog's own checks, in order. `nyBevaegelse` for a new movement (or
// one entered with "&Ny"), `datoAendret` when the date or time differs from
// the movement's; `share` the movement's share (may be null).
std::optional<TAktieBevFejl> CheckBevaegelse(const TAktieBevFelter& f, const TAktie* share, bool nyBevaegelse,
                                             bool datoAendret);

// Files an accepted movement of the dialog into the customer's share with the
// code `isin`: a new movement is taken from `fresh` and added to that share,
// an edited one (`edited`, already in its share; `fresh` empty) stays where
// it is. The share's movements are sorted, its unit sizes carried on and its
// yearly information marked for calculation. The share and the filed
// movement; none, with nothing changed and `fresh` kept, when the customer
// has no share with the code.
struct TArkiveretAktieBev {
    TAktie* Aktie = nullptr;
    TBevagelseAktie* Bevaegelse = nullptr;
};
TArkiveretAktieBev ArkiverAktieBevaegelse(TKunde* kunde, const std::string& isin, TBevagelseAktie* edited,
                                          std::unique_ptr<TBevagelse>& fresh);

} // namespace kursvang
