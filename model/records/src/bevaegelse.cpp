/*
 * Handles the purchases and sales of a security: loading them from many file layouts, checking
 * them, rolling their dates to the next year and writing them out. TBevagelse holds what shares
 * and bonds share, and the derived classes run its part first and then their own fields and
 * checks. Older files are brought to the current share types, kinds and rounding while they load.
 * Checks come in levels: level 0 looks mostly at the movement's own values, level 1 also at the
 * other movements of the owning security. A movement without a security is still checked, with
 * fixed answers in place of the security's.
 */
#include "kursvang/model/bevaegelse.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/number_format.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/foundation/text_utils.h"
#include "kursvang/model/field_walk.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/rollover_codes.h"
#include "kursvang/model/xml_transformer.h"

#include <cmath>
#include <cstdio>
#include <kalkyle/binaer_stoej.h>

namespace kursvang {
namespace {

// Both ends belong to the band: with 460 to 499, version 499 is inside and 500 is not.
bool inBand(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

// A share type stored by files of versions 460 to 659.
TAktieType mapOldAktieType(std::uint8_t code) {
    // Only 0, 1 and 2 kept their numbers. The codes without a case, such as 3 or 7, become an
    // ordinary share, so an unexpected byte never ends up as a value outside the enumeration.
    switch (code) {
    case 0:
    case 1:
    case 2:
        return static_cast<TAktieType>(code);
    case 5:
        return aktNaering;
    case 8:
        return aktFondsTilkoebt;
    case 9:
        return aktTegnTilkoebt;
    case 10:
        return aktFondUdn;
    case 11:
        return aktTegnUdn;
    default:
        return aktAktie;
    }
}

// A share type stored by files of versions 660 to 699.
TAktieType mapAktieType660(std::uint8_t code) {
    // Two stored codes, 4 and 9, meet in one type here. This table must not be mixed up with the
    // older one: 8 stays 8 here, but there it is translated to aktFondsTilkoebt.
    switch (code) {
    case 0:
    case 1:
    case 2:
    case 5:
    case 6:
    case 7:
    case 8:
        return static_cast<TAktieType>(code);
    case 4:
    case 9:
        return aktNaering;
    default:
        return aktAktie;
    }
}

// The types a holding may begin with. Tjek uses this twice, for the movement being checked and for
// the person's first movement already in the security.
bool erKoebbarType(TAktieType t) {
    return t == aktAktie || t == aktNaering || t == aktFondsTilkoebt || t == aktTegnTilkoebt;
}

// Day first, with leading zeros: 5 March 2016 at 13:07 gives "05/03/2016 (13:07)" with the time
// and "05/03/2016" without. Seconds are dropped.
std::string dateText(double date, bool withTime) {
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    char buf[32];
    if (withTime) {
        int hh = 0, mm = 0, ss = 0;
        DecodeTime(date, hh, mm, ss);
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d (%02d:%02d)", d, m, y, hh, mm);
    } else {
        std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, m, y);
    }
    return buf;
}

const char* const kFoersteAktieType =
    "Første aktiebevægelse må ikke være af aktietyperne: Fondsaktie tildelt, Tegningsret tildelt, Fondsaktie "
    "tildelt og udnyttet eller Tegningsret tildelt og udnyttet.";

// The checks that need the owning security use these answers when there is none.
std::int32_t countPerson(const VaerdiPapirView* p, TPersonNavn person) {
    // Without a security the answers are no movements and a first date at the end of 2100. An
    // ordinary date is then before the first movement, so the movement is judged as the first one:
    // a sale is refused and a purchase can pass.
    return p != nullptr ? p->CountBevaegelserPerson(person) : 0;
}
double foersteDato(const VaerdiPapirView* p, TPersonNavn person) {
    return p != nullptr ? p->GetFoersteBevaegelsesDato(person) : EncodeDate(2100, 12, 31);
}
std::int32_t countAll(const VaerdiPapirView* p) {
    // 2 asks for both persons together, the same selector value that IsForPerson accepts for
    // either of them.
    return p != nullptr ? p->CountBevaegelser(2) : 0;
}

// A movement's own currency: the security's code, and for a foreign code a
// rate of 0 that is entered or fetched later.
std::unique_ptr<TValuta> nyBevaegelseValuta(TBusinessObj* movement, TBusinessObj* owner) {
    // The currency belongs to the movement, but its code comes from the owner passed in. If that
    // owner is not a security, the new currency keeps the values it was created with.
    auto valuta = MakeBusinessObj<TValuta>(movement);
    if (const auto* papir = dynamic_cast<const VaerdiPapirView*>(owner)) {
        valuta->SetValutaKode(papir->GetValutaKode());
        if (!SameTextCi(papir->GetValutaKode(), "DKK")) {
            valuta->SetValutaKurs(0);
        }
    }
    return valuta;
}

} // namespace

// Sorts by date and then by person. The date is compared as a whole number with its fraction, so
// two movements on one day are ordered by their time before the person counts.
bool BevaegelseFoer(const TBevagelse& a, const TBevagelse& b) {
    if (a.Dato != b.Dato) {
        return a.Dato < b.Dato;
    }
    return a.Person < b.Person;
}

double RoundHalfEven2(double value) {
    // The binary noise beside a decimal half is taken away first, so that the
    // decimal value decides: 2.675 is held as 2.67499999999999982 and is a half
    // all the same, while 2.6749 stays below.
    const double r = std::nearbyint(kalkyle::HalvdelUdenStoej(value * 100.0)) / 100.0;
    // A small negative value such as -0.001 rounds to minus zero; this turns it into plain 0.
    return r == 0 ? 0.0 : r;
}

// ---- TBevagelse -------------------------------------------------------------

void TBevagelse::Init(TBusinessObj* owner, std::uint8_t mode) {
    TFrrBasis::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
        // These three describe where an edited or copied movement came from. They are set apart
        // from the field table, and Tjek hands OrgDato and OrgPerson to the check for a negative
        // holding.
        Kopieret = false;
        OrgDato = 0;
        OrgPerson = 0;
    }
}

// Gives null when no security is found above the movement, so each caller has to test the result
// or pass it on to code that does.
const VaerdiPapirView* TBevagelse::Papir() const {
    return FindPapirView(Owner());
}

bool TBevagelse::IsForPerson(std::int32_t selector) const {
    // 2 stands for both persons and must be tested first; the other selectors are turned into a
    // bool and compared with the movement's person.
    return selector == 2 || UsePersonToBool(selector) == PersonNavnToBool(Person);
}

void TBevagelse::Save(TStrmDskObj& strm) const {
    TFrrBasis::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TBevagelse::loadBase(TStrmDskObj& strm) {
    const std::int32_t v = AnlaegFilVersion();
    felt::LoadFields(*this, felt::Tabel(*this), strm, v);
    if (v < 200) {
        // Files before 200 have no person, so every movement in them goes to the first one. From
        // 200 to 349 it is the voucher number that is emptied instead.
        Person = pPerson1; // BilagNr keeps "0"
    } else if (v <= 349) {
        BilagNr.clear();
    }
    // This band stored the kind here too; it is the base's last field.
    if (inBand(v, 460, 499)) {
        // The byte must be taken here, before the derived class starts on its own fields, or those
        // would all be read one byte off.
        PostType = static_cast<TPostType>(strm.ReadU8());
    }
    // Rounded before the derived Load continues, because the oldest share layout works out the
    // number of units from NomBelob.
    NomBelob = RoundHalfEven2(NomBelob);
    TransOmk = RoundHalfEven2(TransOmk);
}

void TBevagelse::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    loadBase(strm);
}

void TBevagelse::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) {
    TFrrBasis::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TBevagelse&>(source), felt::Tabel(*this), mode, key, extra);
}

bool TBevagelse::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                         std::int32_t extra) const {
    if (!TFrrBasis::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TBevagelse*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

bool TBevagelse::Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                          std::string& message, std::int32_t& errorField) const {
    if (!TFrrBasis::Validate(context, level, mode, key, message, errorField)) {
        return false;
    }
    // Today's date is looked up for level 0 only, the one level that uses it; the others get 0.
    return Tjek({Papir(), level == 0 ? Today() : 0.0}, level, message, errorField);
}

bool TBevagelse::Tjek(const BevaegelsesTjek& tjek, std::int32_t level, std::string& message,
                      std::int32_t& errorField) const {
    // Only the base clears the message and the error field. The derived versions call it first and
    // then add to its result, so clearing again there would lose a failure found here.
    message.clear();
    errorField = -1;
    KontrolTrin trin(tjek.fund, message, errorField);
    const VaerdiPapirView* papir = tjek.papir;
    if (level == 0) {
        if (Dato == 0)
            trin.Fejl(Kontrol::DatoMangler, "Dato skal angives.", 13201);
        // The limit is the last second of today: with idag 45000, a movement at 45000.75 passes
        // and one at 45001 fails. Test mode lifts the limit.
        if (trin.Videre() && !CurrentModelContext().TestMode() && Dato > tjek.idag + 86399.0 / 86400.0)
            trin.Fejl(Kontrol::DatoEfterIdag, "Bilagsdato kan senest være dags dato.", 13201);
    } else if (level == 1) {
        const double nom = GetNomBelob();
        const double first = foersteDato(papir, Person);
        if (GetTransOmk() < 0)
            trin.Fejl(Kontrol::NegativeOmkostninger, "Beløb må ikke være negativ.", 13203);
        // A negative amount means a sale. The three sale checks go from the person's own movements
        // to those of the whole security, and the order decides which message is shown when
        // several apply.
        if (trin.Videre() && nom < 0 && countPerson(papir, Person) == 0)
            trin.Fejl(Kontrol::SalgUdenKoebForPerson,
                      "Der kan ikke oprettes et salg, når der ikke er noget køb for den valgte person.",
                      13204);
        if (trin.Videre() && nom < 0 && first > Dato)
            trin.Fejl(Kontrol::SalgFoerFoersteBevaegelse, "Salgsdato er ældre end første bevægelse.", 13201);
        if (trin.Videre() && nom < 0 && countAll(papir) == 0)
            trin.Fejl(Kontrol::SalgUdenKoeb, "Der kan ikke oprettes et salg, når der ikke er noget køb.",
                      13201);
        // Applies both to an empty security and to a movement dated before the person's first one,
        // since each would become the first.
        if (trin.Videre() && (countAll(papir) == 0 || first > Dato) && PostType != ptKob)
            trin.Fejl(Kontrol::FoersteBevaegelseIkkeKoeb, "Den første bevægelsestype skal være et køb.",
                      13204);
    }
    return message.empty();
}

// Moves the date in place and tells whether it did. The lists are tried in order and the first one
// found in the file name decides alone, so their sequence matters when a name matches several. The
// year is taken from IndkomstAarFor, not read straight from the date.
bool TBevagelse::FlytDato(const AabenKundeFil& fil, double& dato, TPostType postType) const {
    if (fil.NavnIndeholder(rollover::BevaegelseFlyt())) {
        dato = IncOneYear(dato);
        return true;
    }
    const bool aar2015 = IndkomstAarFor(this, dato) == 2015;
    if (fil.NavnIndeholder(rollover::BevaegelseFlyt2015())) {
        if (aar2015) {
            dato = IncOneYear(dato);
        }
        return aar2015;
    }
    if (fil.NavnIndeholder(rollover::BevaegelseSalg2015())) {
        // In these files only sales of 2015 move. A purchase of the same year returns false at
        // once, and the lists further down are not tried for it.
        if (postType == ptSalg && aar2015) {
            dato = IncOneYear(dato);
            return true;
        }
        return false;
    }
    if (fil.NavnIndeholder(rollover::BevaegelseFlyt2015B())) {
        if (aar2015) {
            dato = IncOneYear(dato);
        }
        return aar2015;
    }
    if (fil.NavnIndeholder(rollover::BevaegelseFlytB())) {
        dato = IncOneYear(dato);
        return true;
    }
    return false;
}

// A 29 February has no day in the next year: it moves to 28 February, so the
// roll-over always completes (it used to stop halfway with some dates moved).
void TBevagelse::Aarsrulning(const AabenKundeFil& fil) {
    // A date of 0 means that none has been entered, as in Tjek; moving it on by a year would make
    // it look like a real one.
    if (Dato != 0) {
        FlytDato(fil, Dato, PostType);
    }
}

// Opens the section and leaves it open, so the caller must close it. The common fields are written
// without a mapper even when a derived class uses one for its own.
void TBevagelse::writeXmlBase(TXmlTransformer& xml) const {
    xml.BeginSectionPerson("Bevagelse", Person == pPerson1 ? 1 : 2);
    felt::WriteXmlFields(*this, xml, nullptr);
}

void TBevagelse::WriteXml(TXmlTransformer& xml, TXmlMapper* /*mapper*/) const {
    writeXmlBase(xml);
    xml.EndSection();
}

void TBevagelse::WriteExcel(bool header, TExcelSink& sink) const {
    // The security's columns come first in the row. Without a security they are left out and the
    // movement's own columns start the row.
    if (const VaerdiPapirView* papir = Papir()) {
        papir->WriteExcel(header, sink);
    }
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
    WriteExcelKolonner(header, sink);
}

// ---- TBevagelseAktie --------------------------------------------------------

void TBevagelseAktie::Init(TBusinessObj* owner, std::uint8_t mode) {
    TBevagelse::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
        // Set after the base and the field table have reset their values, so that a new share
        // movement starts as a purchase.
        PostType = ptKob;
    }
    if ((mode & 2) != 0) {
        valuta_ = nyBevaegelseValuta(this, owner);
    }
}

void TBevagelseAktie::Save(TStrmDskObj& strm) const {
    TBevagelse::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TBevagelseAktie::Load(TStrmDskObj& strm) {
    TBevagelse::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    // The two groups of older layouts cannot be described by the field table and are read by hand.
    // Version 499 takes this branch, 500 to 524 take the other, and 525 is back here.
    if (v >= 460 && !inBand(v, 500, 524)) {
        felt::LoadFields(*this, felt::Tabel(*this), strm, v);
        // Older files numbered the share types otherwise.
        const auto typeByte = static_cast<std::uint8_t>(AktieType);
        if (v <= 659) {
            AktieType = mapOldAktieType(typeByte);
        } else if (v <= 699) {
            AktieType = mapAktieType660(typeByte);
        }
    } else {
        loadOldBand(strm, v);
    }
    Antal = RoundHalfEven2(Antal);
    AntalKorr = RoundHalfEven2(AntalKorr);
    LinkChildren();
}

// The layouts before 460 and from 500 to 524: the number of units as a whole
// number in the oldest ones, and the kind stored here rather than in the base.
void TBevagelseAktie::loadOldBand(TStrmDskObj& strm, std::int32_t v) {
    // Each layout has the currency at its own place, so the branches call this where the stream
    // has reached it.
    auto readValuta = [&] {
        valuta_ = strm.ReadObj<TValuta>(16700);
        valuta_->SetOwner(this);
    };
    // The first five values are the same in all these layouts; the differences start after the
    // shareholder status.
    const std::uint8_t typeByte = strm.ReadU8();
    AktieType = static_cast<TAktieType>(typeByte);
    DatoB = strm.ReadDouble();
    NomBelobB = strm.ReadDouble();
    KursB = strm.ReadDouble();
    HovedAktienar = static_cast<TAktionarStat>(strm.ReadU8());
    if (v < 200) {
        valuta_ = MakeBusinessObj<TValuta>(this);
        StykStr = 100;
        // No unit count is stored, so it is derived with a unit size of 100: an amount of 1200
        // gives 12 units, and 40 rounds to 0 and is then set to 1. The unit size must be set
        // before the division.
        Antal = std::nearbyint(NomBelob / StykStr);
        if (Antal == 0) {
            Antal = 1;
        }
        PostType = Antal >= 0 ? ptKob : ptSalg;
    } else if (v <= 349) {
        Antal = strm.ReadI32();
        // The kind is not stored either and follows the sign of the count: -5 gives a sale, 0 or
        // more a purchase.
        PostType = Antal >= 0 ? ptKob : ptSalg;
        readValuta();
        StykStr = strm.ReadDouble();
    } else if (inBand(v, 350, 359) || inBand(v, 400, 409)) {
        // The count is still a four-byte whole number here, while the last branch reads eight
        // bytes. Mixing up the bands would shift all that follows.
        Antal = strm.ReadI32();
        AntalKorr = strm.ReadDouble();
        PostType = static_cast<TPostType>(strm.ReadU8());
        readValuta();
        StykStr = strm.ReadDouble();
    } else {
        // Reached by 360 to 399, 410 to 459 and 500 to 524.
        Antal = strm.ReadDouble();
        AntalKorr = strm.ReadDouble();
        PostType = static_cast<TPostType>(strm.ReadU8());
        readValuta();
        StykStr = strm.ReadDouble();
    }
}

void TBevagelseAktie::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                             std::int32_t extra) {
    TBevagelse::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TBevagelseAktie&>(source), felt::Tabel(*this), mode, key,
                       extra);
}

bool TBevagelseAktie::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                              std::int32_t extra) const {
    if (!TBevagelse::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TBevagelseAktie*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

bool TBevagelseAktie::Tjek(const BevaegelsesTjek& tjek, std::int32_t level, std::string& message,
                           std::int32_t& errorField) const {
    // The window's run stops at a failure of the movement's own checks; a run that hears every check goes on.
    if (!TBevagelse::Tjek(tjek, level, message, errorField) && tjek.fund == nullptr) {
        return false;
    }
    KontrolTrin trin(tjek.fund, message, errorField);
    const VaerdiPapirView* papir = tjek.papir;
    if (level == 0) {
        // A count of 0 is allowed for allotted bonus shares only. The next check does not ask
        // Videre, so it runs even when this one has failed.
        if (AntalKorr == 0 && AktieType != aktFondsAktieTildelt)
            trin.Fejl(Kontrol::AntalNul, "Antal må ikke være 0.", 13303);
        if (StykStr == 0)
            trin.Erstat(Kontrol::StykstoerrelseNul, "Stykstørrelsen må ikke være 0", 13304);
        if (trin.Videre() && AktieType == aktNoType)
            trin.Fejl(Kontrol::AktietypeMangler, "Aktietype skal angives.", 13301);
    } else if (level == 1) {
        double negDato = 0;
        std::int32_t negPerson = 0;
        // True when this movement would be the person's first, either because the security has
        // none or because the others are later.
        const bool first = countAll(papir) == 0 || foersteDato(papir, Person) > Dato;
        const TBevagelse* firstMove = papir != nullptr ? papir->GetFoersteBevaegelse(Person) : nullptr;
        const auto* firstAktie = dynamic_cast<const TBevagelseAktie*>(firstMove);
        // Gets both the original and the new person and date, so that a movement being edited can
        // be told apart from a new one. The call fills in negDato and negPerson, which the message
        // then uses, so it must come before the text is built.
        if (papir != nullptr && papir->CheckNegativBeholdning(OrgPerson, Person, AktieType, AntalKorr, Dato,
                                                              OrgDato, negDato, negPerson))
            trin.Fejl(Kontrol::NegativBeholdning,
                      "Denne bevægelse er ikke tilladt, idet beholdningen pr. " + dateText(negDato, true) +
                          " for person " + std::to_string(negPerson) + " på\r\naktie " +
                          papir->GetFondskode() + " " + papir->GetNavn() +
                          " bliver negativ. Rediger ejer, dato, bevægelsestype og eller antal stk.\r\n(Obs. "
                          "Tegningsretter følger deres eget FIFO princip, hvorfor disse opgøres for sig.)",
                      13204);
        if (trin.Videre() && first && !erKoebbarType(AktieType))
            trin.Fejl(Kontrol::FoersteAktietype, kFoersteAktieType, 13301);
        // The check above looks at the movement at hand, this one at the first movement the
        // security already has for the person. A missing one, or one that is not a share movement,
        // gives null and is skipped.
        if (trin.Videre() && firstAktie != nullptr && !erKoebbarType(firstAktie->AktieType))
            trin.Fejl(Kontrol::PersonensFoersteAktietype, kFoersteAktieType, 13301);
        if (trin.Videre() && AntalKorr < 0 && Kopieret && papir != nullptr) {
            const double d = papir->FindNegativBeholdningsDato(Person);
            // A date of 0 means that the holding does not become negative.
            if (d != 0)
                trin.Fejl(Kontrol::SolgtMereEndKoebt,
                          "Med den ønskede ændring bliver antal solgte stk. d. " + dateText(d, false) +
                              " større end antal købte stk., dette er ikke muligt.",
                          13202);
        }
    }
    return message.empty();
}

bool TBevagelseAktie::GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                                  std::int32_t key, std::vector<std::string>& warnings) const {
    TBevagelse::GetWarnings(context, level, mode, key, warnings);
    // Counted after the base has added its warnings, so the result tells whether this method added
    // one: true means none.
    const auto before = warnings.size();
    if (level == 1 && Kurs == 0 && AktieType != aktFondsAktieTildelt && AktieType != aktTegningsRetTildelt) {
        warnings.emplace_back("Kurs er ikke indtastet.");
    }
    return warnings.size() == before;
}

void TBevagelseAktie::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
}

void TBevagelseAktie::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    writeXmlBase(xml);
    felt::WriteXmlFields(*this, xml, mapper);
    xml.EndSection();
}

// ---- TBevagelseObligation ---------------------------------------------------

void TBevagelseObligation::Init(TBusinessObj* owner, std::uint8_t mode) {
    TBevagelse::Init(owner, mode);
    if ((mode & 1) != 0) {
        felt::ResetFields(*this, felt::Tabel(*this));
    }
    if ((mode & 2) != 0) {
        // The owner is passed on because the currency code comes from the security, while the
        // currency itself belongs to this movement.
        valuta_ = nyBevaegelseValuta(this, owner);
    }
}

void TBevagelseObligation::Save(TStrmDskObj& strm) const {
    TBevagelse::Save(strm);
    felt::SaveFields(*this, felt::Tabel(*this), strm);
}

void TBevagelseObligation::Load(TStrmDskObj& strm) {
    TBevagelse::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    felt::LoadFields(*this, felt::Tabel(*this), strm, v);
    // Files before 200 store no currency, so one with default values is created.
    if (v < 200) {
        valuta_ = MakeBusinessObj<TValuta>(this);
    }
    // Layouts without a stored kind derive it from the sign of the amount.
    // Versions 500 to 509 store none either, so they are derived too (their
    // purchases used to load as sales).
    if (v < 460 || inBand(v, 500, 524)) {
        // The amount has to be loaded by now: -5000 gives a sale, 5000 and 0 a purchase. Other
        // versions keep the kind they were loaded with.
        PostType = Belob >= 0 ? ptKob : ptSalg;
    }
    LinkChildren();
}

void TBevagelseObligation::Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key,
                                  std::int32_t extra) {
    TBevagelse::Assign(source, mode, key, extra);
    felt::AssignFields(*this, dynamic_cast<const TBevagelseObligation&>(source), felt::Tabel(*this), mode,
                       key, extra);
}

bool TBevagelseObligation::IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                                   std::int32_t extra) const {
    if (!TBevagelse::IsEqual(other, mode, key, extra)) {
        return false;
    }
    const auto* o = dynamic_cast<const TBevagelseObligation*>(other);
    if (o == nullptr || !felt::FieldsEqual(*this, *o, felt::Tabel(*this), mode, key, extra)) {
        NotEqual();
        return false;
    }
    return true;
}

bool TBevagelseObligation::Tjek(const BevaegelsesTjek& tjek, std::int32_t level, std::string& message,
                                std::int32_t& errorField) const {
    // The window's run stops at a failure of the movement's own checks; a run that hears every check goes on.
    if (!TBevagelse::Tjek(tjek, level, message, errorField) && tjek.fund == nullptr) {
        return false;
    }
    KontrolTrin trin(tjek.fund, message, errorField);
    const VaerdiPapirView* papir = tjek.papir;
    if (level == 0) {
        if (GetNomBelob() == 0)
            trin.Fejl(Kontrol::BeloebMangler, "Beløb skal angives.", 13202);
        if (trin.Videre() && ValoerDato == 0)
            trin.Fejl(Kontrol::ValoerdatoMangler, "Valørdato skal angives.", 13403);
        // Only whole days are compared, so a value date without a time passes for a movement later
        // on the same day: 45000 against 45000.6 is accepted, 44999 is not.
        if (trin.Videre() && ValoerDato != 0 && std::floor(ValoerDato) < std::floor(Dato))
            trin.Fejl(Kontrol::ValoerdatoFoerDato, "Valørdato må ikke ligge før bevægelsesdatoen.", 13403);
        // Written as a negated range so that a value that is not a number fails as well, since
        // each comparison with it is false. 0 and 1000 are both outside.
        if (trin.Videre() && !(Indeks > 0 && Indeks < 1000))
            trin.Fejl(Kontrol::IndeksUdenforGraenser,
                      "Indeksværdien skal væres større end 0 og mindre end 1000.", 13404);
    } else if (level == 1) {
        double negDato = 0;
        std::int32_t negPerson = 0;
        // Works like the share's check, but with the nominal amount in place of the unit count. A
        // bond has no share type, so aktNoType is passed.
        if (papir != nullptr && papir->CheckNegativBeholdning(OrgPerson, Person, aktNoType, GetNomBelob(),
                                                              Dato, OrgDato, negDato, negPerson))
            trin.Fejl(Kontrol::NegativBeholdning,
                      "Denne bevægelse er ikke tilladt, idet beholdningen pr. " + dateText(negDato, true) +
                          " for person " + std::to_string(negPerson) + " på\r\nobligation " +
                          papir->GetFondskode() + " " + papir->GetNavn() +
                          " bliver negativ. Rediger ejer, dato, bevægelsestype og eller nominel beløb.",
                      13201);
        if (trin.Videre() && Kurs == 0)
            trin.Fejl(Kontrol::AfregningskursMangler, "Afregningskurs skal angives.", 13402);
    }
    return message.empty();
}

bool TBevagelseObligation::GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode,
                                       std::int32_t key, std::vector<std::string>& warnings) const {
    TBevagelse::GetWarnings(context, level, mode, key, warnings);
    const auto before = warnings.size();
    // Ten days are still accepted: for a movement on 45000, a value date of 45010 gives no warning
    // and 45011 does.
    if (level == 1 && ValoerDato > Dato + 10) {
        warnings.emplace_back("Valørdato ligger ikke umiddelbart efter bevægelsesdatoen.");
    }
    return warnings.size() == before;
}

void TBevagelseObligation::WriteExcelKolonner(bool header, TExcelSink& sink) const {
    felt::WriteColumns(*this, felt::Tabel(*this), header, sink);
}

void TBevagelseObligation::Aarsrulning(const AabenKundeFil& fil) {
    // The base moves Dato by its own lists. The value date has separate ones and is judged by its
    // own income year, so one of the two dates can move while the other stays.
    TBevagelse::Aarsrulning(fil);
    if (ValoerDato == 0) {
        return;
    }
    if (fil.NavnIndeholder(rollover::ValoerFlyt())) {
        ValoerDato = IncOneYear(ValoerDato);
    } else if (fil.NavnIndeholder(rollover::ValoerFlyt2015())) {
        if (IndkomstAarFor(this, ValoerDato) == 2015) {
            ValoerDato = IncOneYear(ValoerDato);
        }
    }
}

void TBevagelseObligation::WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const {
    // The common fields must come first, since this call opens the section that the bond's own
    // fields are written into.
    writeXmlBase(xml);
    felt::WriteXmlFields(*this, xml, mapper);
    xml.EndSection();
}

} // namespace kursvang
