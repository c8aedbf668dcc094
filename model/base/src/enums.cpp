/*
 * Converts the model's enumerations to their Danish texts and back. One table per enumeration
 * holds the texts with the value as index, and toStr and strTo do the lookup for the thin public
 * functions. A value without a text, or a text outside the permitted values, raises an Exception.
 * The Fill functions supply choices as texts, sometimes fewer than the table holds and in another
 * order, so a choice has to be turned back by its text and not by its position.
 */
#include "kursvang/model/enums.h"

#include "kursvang/model/errors.h"

#include <array>
#include <cstddef>

namespace kursvang {
namespace {

// One enumeration: its name in messages, its enumerator names and the texts
// by value (nullptr where a value has no text).
struct EnumTable {
    // Stands between "StrTo" or "ToStr" and the rest of an error message, so it is written without
    // the leading T.
    const char* name;
    // Used only to name a value in an error message; a list that is too short makes the value show
    // as a number.
    std::vector<const char*> enumerators;
    // An empty text and nullptr differ: toStr returns the empty text but raises for nullptr, and
    // strTo never matches nullptr.
    std::vector<const char*> texts;
};

// The position in both lists is the enumeration's value, so a new entry must stand at the place
// its value has. The tables are filled during static initialisation; the conversions must not be
// called from another file's static initialisers.
const EnumTable kBeskatning{
    "Beskatning", {"bNoBeskatning", "bPerson", "bSelskab"}, {nullptr, "Person", "Selskab"}};

const EnumTable kRegnskabPrincip{
    "KundeRegnskabPrincip",
    {"rpNoPrincip", "rpKursvardi", "rpAnskafSumGns", "rpAnskafSumFifo", "rpAnskafSumLifo"},
    {nullptr, "Kursværdi", "Anskaffelsessum efter gennemsnitsmetoden", "Anskaffelsessum efter Fifo-metoden",
     "Anskaffelsessum efter Lifo-metoden"}};

const EnumTable kAktionarStat{
    "AktionarStat", {"asNoStat", "asHovedAktienar", "asEjHovedAktionar"}, {"(ikke angivet)", "Ja", "Nej"}};

const EnumTable kAktieType{"AktieType",
                           {"aktNoType", "aktFondsAktieTildelt", "aktTegningsRetTildelt", "aktAktie",
                            "aktNaering", "aktFondsTilkoebt", "aktTegnTilkoebt", "aktFondUdn", "aktTegnUdn"},
                           {"", "Fondsaktie, tildelt", "Tegningsret, tildelt", "Aktie", "Næringsaktie",
                            "Fondsaktie, tilkøbt", "Tegningsret, tilkøbt", "Fondsaktie, tildelt og udnyttet",
                            "Tegningsret, tildelt og udnyttet"}};

const EnumTable kTilskrivType{"TilskrivType",
                              {"tsNoTilskriv", "tsAarlig", "tsHalvAar", "tsKvartal", "tsMaaned"},
                              {"", "Årlig", "Halvårlig", "Kvartal", "Måned"}};

// The nullptr entries hold the places of the dummy values, so that ssAIUnotOvg, for instance,
// keeps index 8. Without them the later texts would move to wrong values.
const EnumTable kSalgSkat{
    "SalgSkat",
    {"ssAINot", "ssAIUnot", "ssKINot", "ssDummy1", "ssPINaering", "ssDummy2", "ssDummy3", "ssDummy4",
     "ssAIUnotOvg", "ssDummy5", "ssSkattefri", "ssSelskab", "ssKapIndkIkIndbSkat"},
    {"AI - Noteret, alm.", "AI - Unoteret, alm.", "KI - Noteret, alm.", nullptr, "PI - Næringsaktier",
     nullptr, nullptr, nullptr, "AI - Unoteret, ovg.", nullptr, "Skattefri", "Selskabsindkomst",
     "AI (ingen fradrag da papir ikke er indberettet til SKAT)"}};

const EnumTable kSalgSkatObl{
    "SalgSkatObl",
    {"ssoKapIndk", "ssoSkattefri", "ssoPersIndk", "ssoSelskab", "ssoKapIndkUnder", "ssoKapIndkIkIndbSkat"},
    {"Kapitalindkomst", "Skattefrit", "Personlig indkomst", "Selskabsindkomst",
     "Kapitalindkomst (sum under bagatelgrænsen 2.000/-2.000)",
     "Kapitalindkomst (ingen fradrag da papir ikke er indberettet til SKAT)"}};

const EnumTable kPersonNavn{"PersonNavn", {"pPerson1", "pPerson2"}, {"Person 1", "Person 2"}};

// PostTypeToInt compares against these texts without a nullptr check, so each value here needs a
// text.
const EnumTable kPostType{"PostType",
                          {"ptSalg", "ptKob", "ptNedskriv", "ptOpskriv", "ptTilbfNedskriv", "ptTilbfOpskriv",
                           "ptAktiesplit", "ptKreditnota", "ptEkspro", "ptDraen", "ptKMaelk", "ptSMaelk",
                           "ptPaalFrigorelse", "ptBortFrigorelse", "ptSkader", "ptSubstand", "ptSalgUdt"},
                          {"Salg", "Køb", "Nedskrivning", "Opskrivning", "Tilbageført nedskrivning",
                           "Tilbageført opskrivning", "Aktiesplit", "Kreditnota", "Ekspropriation",
                           "Dræn/markvandingsanlæg", "Køb af mælkekvoter", "Salg af mælkekvoter",
                           "Pålign. frigørelsesafgift", "Bortfald frigørelsesafgift", "Skader",
                           "Substandsforbrug/værditab", "Salg/udtrækning"}};

const EnumTable kSelskabAktieType{"SelskabAktieType",
                                  {"satPortefoelje", "satDatterKoncern", "satEgenAktie"},
                                  {"Porteføljeaktie", "Datter-/koncernselskabsaktie", "Egen aktie"}};

const EnumTable kStatusSkifteType{
    "StatusSkifteType",
    {"stskPortefoeljeTilDatterKoncern", "stskDatterKoncernTilPortefoelje"},
    {"Porteføljeaktie til Datter-/koncernselskabsaktie", "Datter-/koncernselskabsaktie til Porteføljeaktie"}};

std::string enumeratorName(const EnumTable& table, unsigned value) {
    if (value < table.enumerators.size()) {
        return table.enumerators[value];
    }
    // A value beyond the last enumerator shows as its number.
    return std::to_string(value);
}

// Marked noreturn because toStr and the two ToBool functions end with this call and have no return
// after it.
[[noreturn]] void raiseToStr(const char* name, const std::string& shown) {
    throw Exception(std::string(name) + "ToStr fejl: '" + shown + "' har ingen streng-repræsentation.");
}

std::string toStr(const EnumTable& table, unsigned value) {
    if (value < table.texts.size() && table.texts[value] != nullptr) {
        return table.texts[value];
    }
    // SalgSkatToStr of value 3 finds nullptr and names 'ssDummy1' in the message; value 13 lies
    // past both lists and shows as '13'.
    raiseToStr(table.name, enumeratorName(table, value));
}

// Text to value over the values [first, last].
unsigned strTo(const EnumTable& table, const std::string& text, unsigned first, unsigned last) {
    // The comparison is exact, including case and blanks. The second condition keeps the index
    // inside the table even if last is set too high.
    for (unsigned v = first; v <= last && v < table.texts.size(); ++v) {
        if (table.texts[v] != nullptr && text == table.texts[v]) {
            return v;
        }
    }
    throw Exception(std::string("StrTo") + table.name + " fejl: '" + text + "' er ikke en lovlig T" +
                    table.name + ".");
}

} // namespace

std::string BeskatningToStr(TBeskatning value) {
    return toStr(kBeskatning, value);
}
std::string KundeRegnskabPrincipToStr(TKundeRgnSkPrincip value) {
    return toStr(kRegnskabPrincip, value);
}
std::string AktionarStatToStr(TAktionarStat value) {
    return toStr(kAktionarStat, value);
}
std::string AktionarStatOrdToStr(std::int32_t value) {
    // Only the low byte counts: 257 becomes 1 and gives "Ja", while -1 becomes 255 and raises.
    return toStr(kAktionarStat, static_cast<std::uint8_t>(value & 0xFF));
}
std::string AktieTypeToStr(TAktieType value) {
    return toStr(kAktieType, value);
}
std::string TilskrivTypeToStr(TTilskrivType value) {
    return toStr(kTilskrivType, value);
}
std::string SalgSkatToStr(TSalgSkat value) {
    return toStr(kSalgSkat, value);
}
std::string SalgSkatOblToStr(TSalgSkatObl value) {
    return toStr(kSalgSkatObl, value);
}
std::string PersonNavnToStr(TPersonNavn value) {
    return toStr(kPersonNavn, value);
}
std::string PostTypeToStr(TPostType value) {
    return toStr(kPostType, value);
}
std::string SelskabAktieTypeToStr(TSelskabAktieType value) {
    return toStr(kSelskabAktieType, value);
}
std::string StatusSkifteTypeToStr(TStatusSkifteType value) {
    return toStr(kStatusSkifteType, value);
}

// Accepts just 0 and 1; another number raises instead of counting as true.
bool UsePersonToBool(std::int32_t value) {
    if (value == 0 || value == 1) {
        return value == 1;
    }
    raiseToStr("UsePerson", std::to_string(value));
}

// False is person 1 and true is person 2; a value outside the two raises.
bool PersonNavnToBool(TPersonNavn value) {
    if (value == pPerson1 || value == pPerson2) {
        return value == pPerson2;
    }
    raiseToStr("PersonNavn", enumeratorName(kPersonNavn, value));
}

std::uint8_t BoolToOrd(bool flag) {
    return flag ? 1 : 0;
}
std::string BoolToJaNej(bool flag) {
    return flag ? "Ja" : "Nej";
}

TBeskatning StrToBeskatning(const std::string& text) {
    // Starts at 1 because value 0 has no text.
    return static_cast<TBeskatning>(strTo(kBeskatning, text, 1, 2));
}
TAktieType StrToAktieType(const std::string& text) {
    // Starts at 1 so that an empty text raises instead of becoming aktNoType. The range covers the
    // whole table, also the types that FillAktieTypeList does not offer.
    return static_cast<TAktieType>(strTo(kAktieType, text, 1, 8));
}
TTilskrivType StrToTilskrivType(const std::string& text) {
    // An empty text raises here too; "Måned" is accepted although FillTilskrivTypeList leaves it
    // out.
    return static_cast<TTilskrivType>(strTo(kTilskrivType, text, 1, 4));
}
TSelskabAktieType StrToSelskabAktieType(const std::string& text) {
    // Value 0 is a real choice in this enumeration, so the search starts there.
    return static_cast<TSelskabAktieType>(strTo(kSelskabAktieType, text, 0, 2));
}

int PostTypeToInt(const std::string& text) {
    // The bond list's sale text has to become the ordinary sale. Without this test the loop would
    // find it at index 16, the place of ptSalgUdt.
    if (text == "Salg/udtrækning") {
        return ptSalg;
    }
    for (std::size_t v = 0; v < kPostType.texts.size(); ++v) {
        if (text == kPostType.texts[v]) {
            return static_cast<int>(v);
        }
    }
    throw Exception("PostTypeToInt fejl: '" + text + "' har ingen integer-repræsentation.");
}

void FillBeskatningList(std::vector<std::string>& list) {
    // Like the other Fill functions, this replaces what the list held before.
    list = {"Person", "Selskab"};
}
void FillAktieTypeList(std::vector<std::string>& list) {
    // The order is not that of the values: "Aktie" stands first but has value 3, so position 0
    // must not be cast to TAktieType.
    list = {"Aktie", "Fondsaktie, tildelt", "Fondsaktie, tilkøbt", "Tegningsret, tildelt",
            "Tegningsret, tilkøbt"};
}
void FillTilskrivTypeList(std::vector<std::string>& list) {
    list = {"Årlig", "Halvårlig", "Kvartal"};
}
void FillPostTypeAktieList(std::vector<std::string>& list) {
    // "Køb" stands before "Salg" here, while the table has them at 1 and 0.
    list = {"Køb", "Salg", "Aktiesplit"};
}
void FillPostTypeOblList(std::vector<std::string>& list) {
    // PostTypeToInt turns the second text back into ptSalg.
    list = {"Køb", "Salg/udtrækning"};
}
void FillSelskabAktieTypeList(std::vector<std::string>& list) {
    // Here positions and values do agree, 0 to 2.
    list = {"Porteføljeaktie", "Datter-/koncernselskabsaktie", "Egen aktie"};
}

} // namespace kursvang
