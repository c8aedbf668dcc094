// The model's byte enumerations, their Danish texts and the fixed selection lists.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kursvang {

// Every enumeration is stored as one byte holding the value in this order.
enum TBeskatning : std::uint8_t { bNoBeskatning, bPerson, bSelskab };

enum TKundeRgnSkPrincip : std::uint8_t {
    rpNoPrincip,
    rpKursvardi,
    rpAnskafSumGns,
    rpAnskafSumFifo,
    rpAnskafSumLifo
};

enum TAktionarStat : std::uint8_t { asNoStat, asHovedAktienar, asEjHovedAktionar };

enum TAktieType : std::uint8_t {
    aktNoType,
    aktFondsAktieTildelt,
    aktTegningsRetTildelt,
    aktAktie,
    aktNaering,
    aktFondsTilkoebt,
    aktTegnTilkoebt,
    aktFondUdn,
    aktTegnUdn
};

enum TSalgSkat : std::uint8_t {
    ssAINot,
    ssAIUnot,
    ssKINot,
    ssDummy1,
    ssPINaering,
    ssDummy2,
    ssDummy3,
    ssDummy4,
    ssAIUnotOvg,
    ssDummy5,
    ssSkattefri,
    ssSelskab,
    ssKapIndkIkIndbSkat
};

enum TTilskrivType : std::uint8_t { tsNoTilskriv, tsAarlig, tsHalvAar, tsKvartal, tsMaaned };

enum TSalgSkatObl : std::uint8_t {
    ssoKapIndk,
    ssoSkattefri,
    ssoPersIndk,
    ssoSelskab,
    ssoKapIndkUnder,
    ssoKapIndkIkIndbSkat
};

enum TPersonNavn : std::uint8_t { pPerson1, pPerson2 };

enum TPostType : std::uint8_t {
    ptSalg,
    ptKob,
    ptNedskriv,
    ptOpskriv,
    ptTilbfNedskriv,
    ptTilbfOpskriv,
    ptAktiesplit,
    ptKreditnota,
    ptEkspro,
    ptDraen,
    ptKMaelk,
    ptSMaelk,
    ptPaalFrigorelse,
    ptBortFrigorelse,
    ptSkader,
    ptSubstand,
    ptSalgUdt
};

enum TSelskabAktieType : std::uint8_t { satPortefoelje, satDatterKoncern, satEgenAktie };

enum TStatusSkifteType : std::uint8_t { stskPortefoeljeTilDatterKoncern, stskDatterKoncernTilPortefoelje };

// Value to text. A value without a text raises the general error
// "<Name>ToStr fejl: '<enumerator>' har ingen streng-repræsentation.".
std::string BeskatningToStr(TBeskatning value);
std::string KundeRegnskabPrincipToStr(TKundeRgnSkPrincip value);
std::string AktionarStatToStr(TAktionarStat value);
std::string AktionarStatOrdToStr(std::int32_t value); // lowest byte taken as TAktionarStat
std::string AktieTypeToStr(TAktieType value);
std::string TilskrivTypeToStr(TTilskrivType value);
std::string SalgSkatToStr(TSalgSkat value);
std::string SalgSkatOblToStr(TSalgSkatObl value);
std::string PersonNavnToStr(TPersonNavn value);
std::string PostTypeToStr(TPostType value);
std::string SelskabAktieTypeToStr(TSelskabAktieType value);
std::string StatusSkifteTypeToStr(TStatusSkifteType value);

// 0 is false, 1 true; any other value raises the ToStr error.
bool UsePersonToBool(std::int32_t value);
bool PersonNavnToBool(TPersonNavn value);
std::uint8_t BoolToOrd(bool flag);
std::string BoolToJaNej(bool flag);

// Text to value: exact comparison; any other text raises
// "StrTo<Name> fejl: '<text>' er ikke en lovlig T<Name>.".
TBeskatning StrToBeskatning(const std::string& text);
TAktieType StrToAktieType(const std::string& text);
TTilskrivType StrToTilskrivType(const std::string& text);
TSelskabAktieType StrToSelskabAktieType(const std::string& text);

// "Salg/udtrækning" gives 0 like "Salg"; unknown texts raise
// "PostTypeToInt fejl: '<text>' har ingen integer-repræsentation.".
int PostTypeToInt(const std::string& text);

// Selection lists: each clears the list and adds its texts in a fixed order.
void FillBeskatningList(std::vector<std::string>& list);
void FillAktieTypeList(std::vector<std::string>& list);
void FillTilskrivTypeList(std::vector<std::string>& list);
void FillPostTypeAktieList(std::vector<std::string>& list);
void FillPostTypeOblList(std::vector<std::string>& list);
void FillSelskabAktieTypeList(std::vector<std::string>& list);

} // namespace kursvang
