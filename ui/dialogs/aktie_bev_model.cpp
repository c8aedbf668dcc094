/*
 * Translates a share movement between the model and the plain field struct a form shows, and files
 * the finished movement under the customer's share. FelterFraBevaegelse splits the moment into
 * date and time texts and drops the sign of the number; FelterTilBevaegelse puts both back and
 * works out the amounts. The rules for sign, correction, amount and time are small functions
 * without state. UdenKorrektion has to be asked before FelterTilBevaegelse overwrites the
 * movement, because its answer is an argument there.
 */
#include "kursvang/ui/dialogs/aktie_bev_model.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/ui/forms/form_binding.h"

#include <cctype>
#include <cmath>
#include <string>
#include <tuple>

namespace kursvang {

namespace {

// The fields the form shows as the movement stores them, by their names in the movement's tables. The
// price and the costs go back by hand (a split stores 0 for both); the other fields are worked out both
// ways (the person as a combo index, the date as texts, the number without its sign).
constexpr auto kFormFelter = [] {
    using B = TBevagelseAktie;
    using F = TAktieBevFelter;
    return std::tuple{
        form::Bind(&F::BilagNr, felt::Member<B, std::string>(TBevagelse::Felter(), "BilagNr")),
        form::Bind(&F::StykStr, felt::Member<B, double>(B::Felter(), "StykStr")),
        form::Show(&F::Kurs, felt::Member<B, double>(TBevagelse::Felter(), "Kurs")),
        form::Show(&F::Omkostninger, felt::Member<B, double>(TBevagelse::Felter(), "TransOmk")),
    };
}();

} // namespace

// A code without a field here gives Ingen, so the caller must be ready to have no field to point
// at.
TAktieBevFelt FeltOfValideringsKode(std::int32_t code) {
    switch (code) {
    case 13201:
        return TAktieBevFelt::Dato;
    case 13204:
        return TAktieBevFelt::BevType;
    case 13301:
        return TAktieBevFelt::AktieType;
    case 13302:
        return TAktieBevFelt::Kurs;
    case 13303:
        return TAktieBevFelt::Antal;
    case 13304:
        return TAktieBevFelt::StykStr;
    default:
        return TAktieBevFelt::Ingen;
    }
}

TAktieBevFelter FelterFraBevaegelse(const TBevagelseAktie& b, int person) {
    TAktieBevFelter f;
    f.Person = person;
    form::ToForm(b, kFormFelter, f);
    f.ValutaKode = b.Valuta().GetValutaKode();
    f.ValutaKurs = b.Valuta().GetValutaKurs();
    // A moment of 0 stands for no date. The time still becomes 00:00, because an empty text would
    // fail GyldigtKlokkeslaet.
    if (b.Dato > 0) {
        f.DatoText = FormatDateTimeStr("dd/mm/yyyy", b.Dato);
        f.TimeText = FormatDateTimeStr("hh:nn", b.Dato);
    } else {
        f.DatoText.clear();
        f.TimeText = "00:00";
    }
    f.HovedAktionaer = b.HovedAktienar == asHovedAktienar;
    f.BevType = PostTypeToStr(b.PostType);
    f.AktieType = AktieTypeToStr(b.AktieType);
    f.Antal = std::fabs(b.Antal);
    return f;
}

bool UdenKorrektion(const TBevagelseAktie& b) {
    return b.Antal == b.AntalKorr;
}

// The type alone decides the sign: 50 and -50 both become -50 for a sale. Types other than
// purchase and sale, a split among them, give 0.
double SignedAntal(TPostType type, double antal) {
    const double a = std::fabs(antal);
    switch (type) {
    case ptKob:
        return a;
    case ptSalg:
        return -a;
    default:
        return 0;
    }
}

// Without a correction the corrected number follows the number. Otherwise the correction is kept
// and only turned to the same sign: a purchase corrected to 80 that becomes a sale of 100 gives
// -80.
double KorrigeretAntal(double antal, double antalKorr, bool udenKorrektion) {
    if (udenKorrektion)
        return antal;
    if ((antal < 0 && antalKorr > 0) || (antal > 0 && antalKorr < 0))
        return -antalKorr;
    return antalKorr;
}

// The currency rate is per 100 units: 10 shares at price 200, rate 745 and costs 50 make 14900, so
// a purchase settles at 14950 and a sale at 14850.
double Afregningsbeloeb(TPostType type, double antal, double valutaKurs, double kurs, double omk) {
    const double amount = antal * (valutaKurs / 100) * kurs;
    switch (type) {
    case ptKob:
        return amount + omk;
    case ptSalg:
        return amount - omk;
    default:
        return 0;
    }
}

// Demands exactly five characters with a colon in the middle. A space counts as 0, so " 9:30"
// passes as 09:30, while 24:00 and 12:60 fail.
bool GyldigtKlokkeslaet(const std::string& text) {
    if (text.size() != 5 || text[2] != ':')
        return false;
    int digits[4];
    const int pos[4] = {0, 1, 3, 4};
    for (int i = 0; i < 4; ++i) {
        const char c = text[static_cast<std::size_t>(pos[i])];
        if (c == ' ')
            digits[i] = 0;
        else if (std::isdigit(static_cast<unsigned char>(c)))
            digits[i] = c - '0';
        else
            return false;
    }
    return digits[0] * 10 + digits[1] < 24 && digits[2] * 10 + digits[3] < 60;
}

// Blanks are turned into zeros before the text is parsed. A bad time or date gives 0, which
// CheckBevaegelse and FelterFraBevaegelse read as no date.
double DatoTid(const std::string& datoText, const std::string& timeText) {
    std::string time = timeText;
    for (char& c : time)
        if (c == ' ')
            c = '0';
    if (!GyldigtKlokkeslaet(time))
        return 0;
    return StrToDateTimeDef(datoText, time, 0);
}

void FelterTilBevaegelse(const TAktieBevFelter& f, bool udenKorrektion, TBevagelseAktie& b) {
    const TPostType type = static_cast<TPostType>(PostTypeToInt(TrimBoth(f.BevType)));
    b.Person = f.Person == 0 ? pPerson1 : pPerson2;
    form::FromForm(f, kFormFelter, b);
    b.Valuta().SetValutaKode(f.ValutaKode);
    b.Valuta().SetValutaKurs(f.ValutaKurs);
    b.Dato = DatoTid(f.DatoText, f.TimeText);
    b.DatoB = StrToDateDef(f.DatoText, 0);
    b.HovedAktienar = f.HovedAktionaer ? asHovedAktienar : asEjHovedAktionar;
    b.Antal = SignedAntal(type, f.Antal);
    // b.AntalKorr still holds the old correction here, but b.Antal is already new, so only the
    // flag can tell whether the two were equal before.
    b.AntalKorr = KorrigeretAntal(b.Antal, b.AntalKorr, udenKorrektion);
    b.PostType = type;
    // Uses the signed number, so a sale gets a negative nominal amount: -10 shares of 100 at rate
    // 100 give -1000.
    b.NomBelob = b.Antal * b.StykStr * f.ValutaKurs / 100;
    b.NomBelobB = b.NomBelob;
    b.Kurs = type == ptAktiesplit ? 0 : f.Kurs;
    b.KursB = b.Kurs;
    b.AktieType = StrToAktieType(f.AktieType);
    b.TransOmk = type == ptAktiesplit ? 0 : f.Omkostninger;
}

std::optional<TAktieBevFejl> CheckBevaegelse(const TAktieBevFelter& f, const TAktie* share, bool nyBevaegelse,
                                             bool datoAendret) {
    if (!GyldigtKlokkeslaet(f.TimeText))
        return TAktieBevFejl{"Klokkeslæt er ugyldigt", mbOK | mbHelp, 14555, TAktieBevFelt::Tid};
    if (f.ValutaKurs == 0)
        return TAktieBevFejl{"Valutakurs skal angives.", mbOK | mbCancel, 0, TAktieBevFelt::ValutaKurs};
    const double dato = DatoTid(f.DatoText, f.TimeText);
    if (dato > 0 && share) {
        const TPersonNavn person = f.Person == 0 ? pPerson1 : pPerson2;
        const std::int32_t count = share->CountBevaegelserPaaDato(person, dato);
        // An existing movement with an unchanged date finds itself in the count, so 1 is allowed;
        // a new or moved one must find 0.
        const bool conflict = (nyBevaegelse || datoAendret) ? count > 0 : count > 1;
        if (conflict)
            return TAktieBevFejl{
                "Den aktuelle bevægelse har samme dato (" + FormatDateTimeStr("dd/mm/yyyy", dato) +
                    ") og klokkeslæt (" + FormatDateTimeStr("hh:nn", dato) +
                    ") som en allerede eksisterende bevægelse, du skal derfor redigere klokkeslæt.",
                mbOK | mbHelp, 14555, TAktieBevFelt::Tid};
    }
    return std::nullopt;
}

// A movement in fresh is moved into the share and must be a TBevagelseAktie; edited is then
// ignored. When no share matches, the result is empty and fresh stays with the caller.
TArkiveretAktieBev ArkiverAktieBevaegelse(TKunde* kunde, const std::string& isin, TBevagelseAktie* edited,
                                          std::unique_ptr<TBevagelse>& fresh) {
    TAktie* target = kunde ? kunde->FindAktie(isin) : nullptr;
    if (!target)
        return {};
    TBevagelseAktie* filed = edited;
    if (fresh)
        filed = static_cast<TBevagelseAktie*>(target->AddBevaegelse(std::move(fresh)));
    // Done for an edited movement too, since its date may have changed its place in the order.
    target->SortBevaegelser();
    target->PropagateStykStr();
    target->BeregnAarlige = true;
    return {target, filed};
}

} // namespace kursvang
