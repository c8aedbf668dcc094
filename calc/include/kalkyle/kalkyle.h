/*
 * Kalkyle: the calculation library's C interface.
 *
 * Every record that crosses the boundary is packed and little-endian, exactly as
 * both sides lay it out; the static assertions at the end of this file pin every
 * size and the offsets of the fields. Text fields are NUL-terminated
 * Windows-1252 bytes in fixed arrays; dates are "ddmmyyyy" followed by a NUL,
 * the empty date being a NUL in the first byte.
 *
 * The exports are named with a leading underscore ("_CreateGlobals"). Names of
 * that form are reserved in C++, so C and C++ callers call them through the
 * Kalkyle_ names declared below, which an assembler label binds to the exported
 * name.
 *
 * One calculation session at a time, on one thread. Exports check that the
 * session part they need exists and that row and item numbers lie within what
 * was handed in; otherwise they do nothing and return 0. Only
 * std::bad_alloc and, from Kalkyle_BeregnObligationBevHandelsrente,
 * std::invalid_argument ("Invalid argument to date encode") can leave an export.
 */
#ifndef KALKYLE_KALKYLE_H
#define KALKYLE_KALKYLE_H

#include <stddef.h>
#include <stdint.h>

#if defined(KALKYLE_BUILDING_LIBRARY)
/* Needed when the library is compiled with hidden default visibility: an export without this mark
   would then be missing from the shared object's dynamic symbols. Callers leave
   KALKYLE_BUILDING_LIBRARY undefined and get an empty macro. */
#define KALKYLE_API __attribute__((visibility("default")))
#else
#define KALKYLE_API
#endif
/* The label replaces the whole symbol name, so Kalkyle_CreateGlobals is emitted and linked as
   _CreateGlobals, without the prefix some platforms put before C names. Library and callers must
   both see these declarations before the first use; otherwise one side would look for a symbol
   called Kalkyle_CreateGlobals. The syntax is that of GCC and Clang. */
#define KALKYLE_EXPORT(name) __asm__(name)

#ifdef __cplusplus
extern "C" {
#endif

/* ------------------------------------------------------------------ named field types */
typedef int16_t SmallIntShort;
/* An alias with a slot of its own in the size table, so that the other side can check that its
   floating type is 8 bytes wide too. */
typedef double DoubleDouble;
typedef int32_t IntegerInt;
/* Eight digits and the NUL fill the array exactly: "24121999" takes bytes 0 to 7 and the NUL byte
   8. As an array type it cannot be assigned, so a date is copied byte by byte or with its whole
   record. As a function parameter it decays to a pointer and its length is lost. */
typedef char TDato[9];            /* "ddmmyyyy" + NUL; empty = NUL in byte 0 */
/* The odd length of 13 pushes the fields after it off their natural alignment, one reason why the
   records below depend on packing. */
typedef char TIsin[13];           /* ISIN code, 12 characters + NUL */
/* Exactly four bytes, so a three-letter code leaves room for the NUL and nothing more. */
typedef char TValutaAr[4];        /* currency code, 3 characters + NUL */
typedef char TNavn[31];           /* name, 30 characters + NUL */
/* 101 bytes at the start of each transfer row, which is why the share of person 1 that follows it
   sits at offset 101 there. */
typedef char TTekst[101];         /* text, 100 characters + NUL */
typedef char TSeNrRegNr[9];       /* company or registration number, 8 characters + NUL */
typedef char TKontoNrDepotNr[16]; /* account number, 15 characters + NUL */

#pragma pack(push, 1)

/* One amount for each of the two persons in a household. The tax-field records are built wholly of
   these pairs, so their sizes are multiples of 16 bytes. */
typedef struct TPersonDouble {
    double P1; /* person 1 */
    double P2; /* person 2 */
} TPersonDouble;

/* ------------------------------------------------------------------ share input records */
typedef struct TDekExtraOplysningRec {
    /* Seven doubles open the record and take 56 bytes, so the first 16-bit field starts at offset
       56. */
    double Kurs190593;
    double Kurs060495;
    double Kurs160692;
    double Kurs271185;
    double Kurs180287;
    double Kurs010186;
    /* Changing the spelling would leave the layout alone but break source code that names the
       field, including the offset check at the end of this header. */
    double KUrs010162; /* the name is spelt this way on both sides */
    /* Nine 16-bit fields run from here to AktieType180593 and take 18 bytes, which puts AktieKap
       at 56 + 18 = 74. With natural alignment the compiler would pad that to 80. */
    int16_t HovedAkt010781;
    int16_t HovedEftAkt010781;
    int16_t HovedAkt010787;
    int16_t HovedAktSalg93;
    int16_t HovedAkt180593;
    int16_t HovedAkt190593;
    int16_t HovedAkt8387;
    int16_t HovedAkt8893;
    int16_t AktieType180593;
    double AktieKap;
    int16_t MedarbAkt;
    int16_t BandlagtAkt;
    /* Lies at offset 86, straight after two 16-bit fields. The position is not a multiple of 8, so
       the field should be read and written through the record and not through a plain double
       pointer. */
    double BandlagtKurs;
    int16_t OmdSFVSO;
    int16_t OprIndfrFord;
    int16_t Overkurs;
    int16_t DodsBo;
} TDekExtraOplysningRec;

/* Input for a simulated sale, embedded in the share record. Its size is 8 + 8 + 9 + 8 + 8 = 41
   bytes, and the nine-byte date in the middle puts the two step fields at the odd offsets 25 and
   33. */
typedef struct TDekSimulation {
    /* Zero doubles as a signal: price and desired gain are alternatives, and a price left at 0
       says that Avance holds the target. */
    double KursSalg;        /* expected sale price; 0 when a desired gain is given */
    double Avance;          /* desired gain */
    TDato SimDato;          /* expected sale date */
    double KursInterval;    /* price step */
    double NominelInterval; /* nominal step */
} TDekSimulation;

/* Three amounts, one for each kind of income, 24 bytes in all. */
typedef struct TDekSkatLinie {
    double AI; /* share income */
    double KI; /* capital income */
    double PI; /* personal income */
} TDekSkatLinie;

/* Two lines of 24 bytes make 48. The share and bond records hold two of these, so the block takes
   96 bytes in both. */
typedef struct TDekSkat {
    TDekSkatLinie Linie[2];
} TDekSkat;

/* The main record of one share, 388 bytes. Its nested records lie inline, so a change to the size
   of TDekExtraOplysningRec or TDekSimulation moves every field after it here, and both sides must
   change together. */
typedef struct TDekAktieRec {
    /* Although unread, its two bytes must stay: they place AktFond at offset 2, and without them
       each later field would be read two bytes off. */
    int16_t KaldType; /* caller's purpose code; not read by the library */
    TIsin AktFond;
    TNavn Navn;
    int16_t BorsNot;
    int16_t HovedAkt;
    TDato OvDato;
    /* At offset 59, so the double is not aligned. Access through the packed record lets the
       compiler handle that; a plain double pointer to it would promise an alignment it lacks and
       can fault on stricter processors. */
    double OvKurs;
    int32_t OvGraense;
    int32_t NBev;
    int32_t NAarl;
    /* Starts at 79 and takes 102 bytes, which brings Princip to 181. */
    TDekExtraOplysningRec Extra;
    /* A separate coding from BeregningsPrincipP1 and P2 below: the value 2 means average here and
       the third kind there, so the numbers must not be passed from one to the other. */
    int32_t Princip; /* 1 market value, 2 average, 3 FIFO, 4 LIFO */
    int32_t IndkAar;
    int32_t FraAar;
    int32_t TilAar;
    /* Starts at 197 and takes 41 bytes, up to OSkat at 238. */
    TDekSimulation Simulation;
    /* A placeholder of 96 bytes. It has to stay although its contents do not count, since
       DanskDepot is expected at 238 + 96 = 334. */
    TDekSkat OSkat[2]; /* ignored by the library */
    int16_t DanskDepot;
    int16_t InvBevis;
    /* Set for each person on their own, so two spouses can hold the same share under different
       principles. The coding starts at 0, so a zeroed record means realisation. */
    int16_t BeregningsPrincipP1; /* 0 realisation, 1 mark-to-market, 2 third kind */
    int16_t BeregningsPrincipP2;
    int32_t IndkomstAarP1;
    int32_t IndkomstAarP2;
    TDato FraDato;
    TDato TilDato;
    int32_t NModKurser;
    int16_t SelskabAktieType;
    int16_t NaeringP1;
    int16_t NaeringP2;
    int16_t Pgf19Aktie;
    int32_t NStatusSkift;
    int16_t IndbTilSkatP1;
    int16_t IndbTilSkatP2;
} TDekAktieRec;

/* One trade or other movement of a share, 67 bytes. It is handed over under an item number and a
   share row, and holds neither number itself. */
typedef struct TDekBevagelseAktieRec {
    /* The sign carries the direction: 50 adds fifty units and -50 disposes of fifty. Taking the
       absolute value on the way in would turn a sale into a purchase. */
    double AntStyk; /* units, negative for a disposal */
    TValutaAr Valuta;
    /* A rate of 745.9 means that 100 units cost 745.90 kroner, so it must be divided by 100 before
       it multiplies an amount: 10 units give 10 * 745.9 / 100 = 74.59 kroner. The neutral rate is
       100, not 1. */
    double AktValKurs; /* DKK per 100 units of the currency */
    double AktStkStr;  /* unit size */
    TDato AktDato;
    /* Clock digits written as a whole number, so 13:45 is 1345. The values sort correctly within a
       day, but their differences are not minutes: from 959 to 1000 is one minute, not 41. */
    int32_t Kl; /* hhmm */
    double AktKurs;
    double AktOmk;
    int16_t AktType;
    int16_t AktHoved;
    /* Counts persons from 0, while the suffixes P1 and P2 in the records count from 1. The value
       is an index and not the number in the suffix. */
    int32_t Person; /* 0 person 1, 1 person 2 */
    int16_t AutoSkift;
} TDekBevagelseAktieRec;

/* The yearly figures of a share. The bond counterpart, TDekAarligOplOblRec, has similar fields in
   another order and begins with the year, so neither record can be copied over the other as raw
   bytes. */
typedef struct TDekAarligOplAktieRec {
    TDato Dato;
    double Kurs;
    TValutaAr Valuta;
    /* Because 0 turns into 100, an unfilled rate becomes the neutral one. A zero rate therefore
       cannot be used to cancel the amounts of a row. */
    double ValKursUdb; /* 0 is stored as 100 */
    double UdbytteKI;
    double UdbytteAI;
    double UdbytteEjSkat;
    double UdbytteSkat;
    int32_t Ejer;
    double UdbytteKI25;
    double UdbytteAI25;
    /* The four fields ending in 25 are not in the order of the block above, where UdbytteEjSkat
       comes before UdbytteSkat. Here the tax is at 81 and the tax-free amount at 89, so a loop
       over matching positions would swap the two. */
    double Udbytteskat25; /* note: tax before the tax-free amount in this block */
    double UdbytteEjSkat25;
    int32_t Aar;
    int16_t EjerskabOver5Pct;
} TDekAarligOplAktieRec;

/* Packed to 29 bytes: the date takes the first nine, so both prices lie at the odd offsets 9 and
   17. */
typedef struct TDekAktieStatusSkiftRec {
    TDato Dato;
    double Kurs;
    double Valutakurs;
    int32_t SkiftType;
} TDekAktieStatusSkiftRec;

/* Used for bonds as well as shares: two hand-over exports take it. It has no slot in the size
   table, so its 25 bytes are pinned by the static assertion alone, and the other side cannot check
   them through Kalkyle_RecordSize. */
typedef struct TDekLagerprincipKursRec {
    TDato Dato;
    double Kurs;
    double ValKurs;
} TDekLagerprincipKursRec;

/* ------------------------------------------------------------------ bond input records */
typedef struct TDekObligationRec {
    /* The bond record has no leading purpose code, so the code starts at offset 0, against 2 in
       the share record. The two records share no common prefix. */
    TIsin FondsKode;
    TNavn Navn;
    double RenteSats;
    /* Any value other than 2 and 3, including 0 from a zeroed record, means yearly. A new
       frequency would need its own code, as an unknown one gives no error. */
    int32_t Tilskriv; /* 2 half-yearly, 3 quarterly, else yearly */
    /* If this array is itself passed to Kalkyle_BeregnObligationBevHandelsrente while empty, it is
       overwritten in place. Its nine bytes are just what "01011900" and its NUL take. */
    TDato Termin;
    int32_t NBev;
    int32_t NAarl;
    int16_t Noteret;
    int16_t MindstRente;
    int16_t IndbTilSkatP1;
    int16_t IndbTilSkatP2;
    int16_t LaanMidler;
    int16_t VedlNaeringP1;
    int16_t VedlNaeringP2;
    int16_t BorsNoteret;
    int16_t InvBevis;
    double K311297;
    int16_t BenytKurs;
    double K160692;
    double K311290;
    int32_t FraAar;
    int32_t TilAar;
    int32_t IndkAar;
    int32_t Princip;
    /* Starts at 133 and fills 96 bytes, which puts VPRegistreret at 229. Ignored or not, it must
       keep its size. */
    TDekSkat OSkat[2]; /* ignored by the library */
    int16_t VPRegistreret;
    int16_t BeregningsPrincipP1;
    int16_t BeregningsPrincipP2;
    int32_t IndkomstAarP1;
    int32_t IndkomstAarP2;
    TDato FraDato;
    TDato TilDato;
    int32_t NModKurser;
    int16_t TidligereRealitationP1;
    int16_t TidligereRealitationP2;
} TDekObligationRec;

/* One movement of a bond, 78 bytes. It has two dates, Dato at 20 and ValoerDato at 65; the
   accrued-interest export takes the latter. */
typedef struct TDekBevagelseOblRec {
    TValutaAr Valuta;
    double ValKurs;
    /* As with units of a share, the sign tells purchase from disposal: -100000 disposes of a
       nominal 100000. */
    double NomBelob; /* negative for a disposal */
    TDato Dato;
    int32_t Kl;
    double Kurs;
    double Indeks;
    double TransOmk;
    double HandelsRt;
    TDato ValoerDato;
    int32_t Person;
} TDekBevagelseOblRec;

/* Here the year comes first, which puts the date at offset 4; in the share record the date comes
   first and the year is at 97. */
typedef struct TDekAarligOplOblRec {
    int32_t Aar;
    TDato Dato;
    double Kurs;
    double Rente;
    int32_t Person;
    TValutaAr Valuta;
    double ValKursUdb; /* 0 is stored as 100 */
    double UdbytteKI;
    int16_t IndbTilSkat;
    double UdbytteAI;
    double UdbytteEjSkat;
    double UdbytteSkat;
    /* The neutral index is 100, like the neutral currency rate, so a row without an index can be
       left at 0. */
    double Indeks; /* 0 is stored as 100 */
} TDekAarligOplOblRec;

/* ------------------------------------------------------------------ limit records */
typedef struct TDekGraenseRec {
    /* A limit row belongs to a person, and value rows belong to a limit row. As exports do nothing
       for numbers outside what was handed in, the person's rows must be announced before the limit
       rows, and a limit row must exist before its value rows. */
    TIsin AktFond;
    int32_t NGrDato;
    int16_t AvanceIndgangsvrdiFaktisk;
} TDekGraenseRec;

/* One dated value under a limit row: 9 + 3 * 8 = 33 bytes. The record names neither its person nor
   its limit row; those come as arguments of the call. */
typedef struct TDekGranseVardiRec {
    TDato GraenseDato;
    double GraenseKurs;
    double GraenseNom;
    double GraenseStkStr;
} TDekGranseVardiRec;

/* ------------------------------------------------------------------ query records */
typedef struct TDekCountSalgsLinier {
    /* Selects the sale lines of one person and one security for counting. TDekModtagSalgsLinier is
       not this record with a field added at the end. */
    int32_t Person;
    /* Zero selects shares, so a zeroed query asks about shares and never about bonds. */
    int32_t SalgType; /* 0 shares, otherwise bonds */
    TIsin ISINKode;
} TDekCountSalgsLinier;

typedef struct TDekModtagSalgsLinier {
    int32_t Person;
    /* Sits between the person and the type, which moves SalgType from 4 to 8 and ISINKode from 8
       to 12 compared with the counting query. Each query must therefore be filled field by field. */
    int32_t LinieNr;
    int32_t SalgType;
    TIsin ISINKode;
} TDekModtagSalgsLinier;

/* ------------------------------------------------------------------ result records */
typedef struct TDekSalgLinie {
    /* When adding up lines, skip those with 20: they already hold the total of a sale, and
       including them would count it twice. */
    int32_t Beskatning; /* tax class; 20 marks the total line of a sale */
    double NomSalg;
    TDato BevDato;
    TDato KursDato;
    double Kurs;
    int32_t FaktiskKurs;
    double SalgsSum;
    double AnskfSum;
    double SkattefriUdbytte;
    double Nedslag;
    double Avance;
} TDekSalgLinie;

/* Four doubles, 32 bytes, the sums for one person; the person is an argument of the export and is
   not stored here. */
typedef struct TDekSalgsLinieSummer {
    double SumAvanceSelskabLager;
    double SumAvanceSelskabRealisation;
    double SumAvancePersIndk;
    double SumAvanceSkatfriIndk;
} TDekSalgsLinieSummer;

/* Has the same fields and the same 24 bytes as TDekStatusOblOutput. They remain separate types,
   each with its own slot in the size table, and a C++ compiler rejects one where the other is
   expected. */
typedef struct TDekStatusAktieOutput {
    double Nominel;
    double KursVaerdi;
    double AnskSum;
} TDekStatusAktieOutput;

typedef struct TDekStatusOblOutput {
    double Nominel;
    double KursVaerdi;
    double AnskSum;
} TDekStatusOblOutput;

/* Fourteen doubles, 112 bytes, filled by the share and the bond export alike. The first group has
   four fields and the two after it five, the extra one in each being the KursReg field, so the
   groups cannot be walked with one fixed step. */
typedef struct TDekOvsKursOvsNomNoteOutput {
    double OvsNomPrimo;
    double OvsNomTilgang;
    double OvsNomAfgang;
    double OvsNomUltimo;
    double OvsKursPrimo;
    double OvsKursTilgang;
    double OvsKursAfgang;
    double OvsKursUltimo;
    double OvsKursKursReg;
    double NotePrimo;
    double NoteTilgang;
    double NoteAfgang;
    double NoteUltimo;
    double NoteKursReg;
} TDekOvsKursOvsNomNoteOutput;

/* A result record of 137 bytes for shares and bonds. The date after the first four amounts makes
   every later double start at an odd offset. */
typedef struct TDekRegnskabNoteVPOutput {
    double AnsPrimo;
    double AnsTilgang;
    double AnsAfgang;
    double AnsUltimo;
    TDato AnskDato;
    double VaerdiUnder3Aar;
    double VaerdiOver3Aar;
    double OpsPrimo;
    double OpsTilgang;
    double OpsAfgang;
    double OpsUltimo;
    double NedsPrimo;
    double NedsTilgang;
    double NedsAfgang;
    double NedsUltimo;
    /* This last pair runs Ultimo before Primo, the reverse of the groups above: 121 and then 129.
       Copying by position from another group would swap opening and closing value. */
    double VaerdiUltimo;
    double VaerdiPrimo;
} TDekRegnskabNoteVPOutput;

/* Twenty-nine doubles, 232 bytes, returned for shares and bonds. With doubles alone nothing is
   padded, and the order of the fields is all that tells one amount from another. */
typedef struct TDekTotalOvsOutput {
    double NominelPrimo;
    double NominelTilgang;
    double NominelAfgang;
    double NominelUltimo;
    double KursPrimo;
    double KursTilgang;
    double KursAfgang;
    double KursUltimo;
    double KursRegPrimo;
    double KursRegTilgang;
    double KursRegAfgang;
    double KursKursGns;
    double KursRealiseret;
    double KursUrealiseret;
    double AnskGnsPrimo;
    double AnskGnsTilgang;
    double AnskGnsAfgang;
    double AnskGnsUltimo;
    double AnskGnsGns;
    double AnskGnsRealiseret;
    double AnskGnsUrealiseret;
    /* The "Lifo" fields hold first-in-first-out figures. */
    double AnskLifoPrimo;
    double AnskLifoTilgang;
    double AnskLifoAfgang;
    double AnskLifoUltimo;
    double AnskLifoGnsKurs;
    double AnskLifoRealiseret;
    double AnskLifoUrealiseret;
    double AnskSum20090525Ultimo2009;
} TDekTotalOvsOutput;

typedef struct TDekSimAvanceLinie {
    double Interval; /* nominal sold in this step */
    double Kurs;
    double Avance;
} TDekSimAvanceLinie;

/* Fixed room for twenty steps, 20 * 24 = 480 bytes. The record has no count of the lines in use,
   so a caller should clear it first to be able to tell an unfilled line. */
typedef struct TDekSimAvanceOutput {
    TDekSimAvanceLinie Linie[20];
} TDekSimAvanceOutput;

/* ------------------------------------------------------------------ tax-field records */
typedef struct TDekGenerelSkat {
    TPersonDouble Felt214;
    TPersonDouble Felt233;
    TPersonDouble Felt239;
    TPersonDouble Felt247;
    TPersonDouble Felt310;
    TPersonDouble Felt312;
    TPersonDouble Felt316;
    TPersonDouble Felt327;
    TPersonDouble Felt328;
    TPersonDouble Felt330;
    TPersonDouble Felt501;
    TPersonDouble Felt502;
    TPersonDouble Felt505;
    TPersonDouble Felt532;
    TPersonDouble Felt624;
} TDekGenerelSkat;

/* Seven pairs, 112 bytes. The fields are not in rising order of number, 502 and 504 coming before
   312, so a position cannot be worked out by sorting the numbers. */
typedef struct TDekAktieAvanceUdskrift {
    TPersonDouble Felt502Udskrift;
    TPersonDouble Felt504Udskrift;
    TPersonDouble Felt312Udskrift;
    TPersonDouble Felt314Udskrift;
    TPersonDouble Felt239Udskrift;
    TPersonDouble Felt434Udskrift;
    TPersonDouble FeltTabUdskrift;
} TDekAktieAvanceUdskrift;

/* Also 112 bytes, but with other fields in other places: Felt239Udskrift is the second pair here
   and the fifth in the share record. The size check cannot tell the two apart. */
typedef struct TDekObligationAvanceUdskrift {
    TPersonDouble Felt214Udskrift;
    TPersonDouble Felt239Udskrift;
    TPersonDouble Felt327Udskrift;
    TPersonDouble Felt328Udskrift;
    TPersonDouble Felt330Udskrift;
    TPersonDouble Felt434Udskrift;
    TPersonDouble FeltTabUdskrift;
} TDekObligationAvanceUdskrift;

/* ------------------------------------------------------------------ transfer rows */
typedef struct TDekAktRec {
    TTekst Tekst;
    /* There is no person number in the row, so this share of 100 or 0 is what tells whose row it
       is. */
    double AndelPerson1; /* 100 in person 1's row, 0 in person 2's */
    TSeNrRegNr SeNrRegNr;
    TKontoNrDepotNr KontoNrDepotNr;
    TIsin FondsKode;
    /* These codes are not those of NoteringsType in the bond row: 2 is unlisted here but listed
       there. */
    int16_t AktieType; /* 1 listed, Danish account; 2 unlisted; 3 listed, foreign account */
    int16_t Pgf19Aktie;
    /* The first amount is at 151 in this row and in TDekInvRec, and the first seven amounts
       coincide. From offset 207 on the two rows differ. */
    double NomVaerdiPrimo;
    double NomVaerdiUltimo;
    double KursUltimo;
    double KursVaerdiPrimo;
    double KursVaerdiUltimo;
    double AnskafSumPrimo;
    double AnskafSumUltimo;
    double UdbytteUIndeholdtSkatPrimo;
    double UdbytteUIndeholdtSkatPrimoNoteret;
    double UdbytteUIndeholdtSkatUltimo;
    double UdbytteUIndeholdtSkatUltimoNoteret;
    double UdbytteMIndeholdtSkatPrimo;
    double UdbytteMIndeholdtSkatUltimo;
    double SkatPlKursAvanceAIPrimo;
    double SkatPlKursAvanceAIUltimo;
    double FradBeretTabAIPrimo;
    double FradBeretTabAIUltimo;
    double SkatPlKursAvanceKIPrimo;
    double SkatPlKursAvanceKIUltimo;
    double FradBeretTabKIPrimo;
    double FradBeretTabKIUltimo;
    double RealGevinstTabPrimo;
    double RealGevinstTabUltimo;
    double TilgangNomVaerdiPrimo;
    double TilgangNomVaerdiUltimo;
    double TilgangKoebsPrisPrimo;
    double TilgangKoebsPrisUltimo;
    double AfgangNomVaerdiPrimo;
    double AfgangNomVaerdiUltimo;
    double AfgangSalgsprisPrimo;
    double AfgangSalgsprisUltimo;
    double KursReguVedrAfgangPrimo;
    double KursReguVedrAfgangUltimo;
    double KursReguVedrPrimoBehold;
    double KursReguVedrUltimoBehold;
    /* Follows thirty-five doubles: 151 + 35 * 8 = 431, and two more bytes give the row's 433. */
    int16_t EjerOver5Pct;
} TDekAktRec;

/* The row for investment certificates, read through two exports, one for the share side and one
   for the bond side. InvType tells which kind a row is after it has been read. */
typedef struct TDekInvRec {
    TTekst Tekst;
    double AndelPerson1;
    /* Placed before the registration number, so SeNrRegNr, KontoNrDepotNr and FondsKode lie two
       bytes later than in the share row. The amounts still start at 151, because one 16-bit field
       follows the code here instead of two. */
    int16_t BorsNot;
    TSeNrRegNr SeNrRegNr;
    TKontoNrDepotNr KontoNrDepotNr;
    TIsin FondsKode;
    int16_t InvType; /* 1 share side, 2 bond side, 3 modified */
    double NomVaerdiPrimo;
    double NomVaerdiUltimo;
    double KursUltimo;
    double KursVaerdiPrimo;
    double KursVaerdiUltimo;
    double AnskafSumPrimo;
    double AnskafSumUltimo;
    double UdlodningAIPrimoIndbTilSk;
    double UdlodningAIPrimoIndbTilSkNoteret;
    double UdlodningAIUltimoIndbTilSk;
    double UdlodningAIUltimoIndbTilSkNoteret;
    double UdlodningAIPrimoEjIndbTilSk;
    double UdlodningAIPrimoEjIndbTilSkNoteret;
    double UdlodningAIUltimoEjIndbTilSk;
    double UdlodningAIUltimoEjIndbTilSkNoteret;
    double UdlodningAIudenSkatPrimo;
    double UdlodningAIudenSkatPrimoNoteret;
    double UdlodningAIudenSkatUltimo;
    double UdlodningAIudenSkatUltimoNoteret;
    double UdlodningKIPrimo;
    double UdlodningKIUltimo;
    double UdlodningKIudenSkatPrimo;
    double UdlodningKIudenSkatUltimo;
    double UdlodningEjBeskatPrimo;
    double UdlodningEjBeskatUltimo;
    double UdlodningMIndeholdtSkatPrimo;
    double UdlodningMIndeholdtSkatUltimo;
    double SkatPlKursAvanceAIPrimo;
    double SkatPlKursAvanceAIUltimo;
    double FradBeretTabAIPrimo;
    double FradBeretTabAIUltimo;
    double SkatPlKursAvanceKIPrimo;
    double SkatPlKursAvanceKIUltimo;
    double FradBeretTabKIPrimo;
    double FradBeretTabKIUltimo;
    double RealGevinstTabPrimo;
    double RealGevinstTabUltimo;
    double TilgangNomVaerdiPrimo;
    double TilgangNomVaerdiUltimo;
    double TilgangKoebsPrisPrimo;
    double TilgangKoebsPrisUltimo;
    double AfgangNomVaerdiPrimo;
    double AfgangNomVaerdiUltimo;
    double AfgangSalgsprisPrimo;
    double AfgangSalgsprisUltimo;
    double KursReguVedrAfgangPrimo;
    double KursReguVedrAfgangUltimo;
    double KursReguVedrPrimoBehold;
    double KursReguVedrUltimoBehold;
    /* Two 16-bit fields interrupt the amounts after forty-nine doubles, 151 + 392 = 543. Five more
       doubles follow from 547, so the amounts cannot be treated as one array. */
    int16_t InvesteringsType;
    int16_t IndberettetTilSKAT;
    double SkatPlKursAvancePIPrimo;
    double SkatPlKursAvancePIUltimo;
    double FradBeretTabKIUltimoNoteret;
    double SkatPlKursAvanceKIPrimoPgf19;
    double SkatPlKursAvanceKIUltimoPgf19;
} TDekInvRec;

/* The bond row, 437 bytes. No 16-bit field follows the code, so its amounts start at 149, two
   bytes earlier than in the two rows above. */
typedef struct TDekOblRec {
    TTekst Tekst;
    double AndelPerson1;
    /* A code of 1 is not used here, and 2 means listed, whereas 2 means unlisted in AktieType of
       the share row. Code shared by both rows must translate the value. */
    int16_t NoteringsType; /* 2 listed, 3 unlisted */
    TSeNrRegNr SeNrRegNr;
    TKontoNrDepotNr KontoNrDepotNr;
    TIsin FondsKode;
    double NomVaerdiPrimo;
    double NomVaerdiUltimo;
    double KursUltimo;
    double IndeksFaktorUltimo;
    double KursIndeksFaktorUltimo;
    double KursVaerdiPrimo;
    double KursVaerdiUltimo;
    double AnskafSumPrimo;
    double AnskafSumUltimo;
    double RenteIndtaegtPrimo;
    double RenteIndtaegtUltimo;
    double HandelsRenterPrimo;
    double HandelsRenterUltimo;
    double SkatPlKursAvancePrimo;
    /* The closing figure is spread over this field and the two below, while the opening figure has
       a single field. Code that pairs Primo and Ultimo fields one to one breaks here. */
    double SkatPlKursAvanceUltimoSelskab;
    double SkatPlKursAvanceUltimoNoteret;
    double SkatPlKursAvanceUltimoUnoteret;
    double RealGevinstTabPrimo;
    double RealGevinstTabUltimo;
    double TilgangNomVaerdiPrimo;
    double TilgangNomVaerdiUltimo;
    double TilgangKoebsPrisPrimo;
    double TilgangKoebsPrisUltimo;
    double AfgangNomVaerdiPrimo;
    double AfgangNomVaerdiUltimo;
    double AfgangSalgsprisPrimo;
    double AfgangSalgsprisUltimo;
    double KursReguVedrAfgangPrimo;
    double KursReguVedrAfgangUltimo;
    double KursReguVedrPrimoBehold;
    double KursReguVedrUltimoBehold;
    double Princip2AvanceKIPrimo;
    double Princip2AvanceKIUltimo;
    double Princip2AvancePIPrimo;
    double Princip2AvancePIUltimo;
    double FradBeretTabUltimoNoteret;
} TDekOblRec;

/* ------------------------------------------------------------------ size table */
/* Positions (0-based) of the size table, in its fixed order. */
enum KalkyleRecordSizeIndex {
    /* Later values follow by counting up from 0. An entry put in the middle would move all those
       after it, and the other side would compare the wrong sizes without any error. */
    KALKYLE_SIZE_TDekCheckSizeof = 0,
    KALKYLE_SIZE_SmallIntShort,
    KALKYLE_SIZE_DoubleDouble,
    KALKYLE_SIZE_IntegerInt,
    KALKYLE_SIZE_TDato,
    KALKYLE_SIZE_TPersonDouble,
    KALKYLE_SIZE_TIsin,
    KALKYLE_SIZE_TValutaAr,
    KALKYLE_SIZE_TNavn,
    KALKYLE_SIZE_TTekst,
    KALKYLE_SIZE_TSeNrRegNr,
    KALKYLE_SIZE_TKontoNrDepotNr,
    KALKYLE_SIZE_TDekGenerelSkat,
    KALKYLE_SIZE_TDekRegnskabNoteVPOutput,
    KALKYLE_SIZE_TDekInvRec,
    KALKYLE_SIZE_TDekAktRec,
    KALKYLE_SIZE_TDekOblRec,
    KALKYLE_SIZE_TDekCountSalgsLinier,
    KALKYLE_SIZE_TDekSalgsLinieSummer,
    KALKYLE_SIZE_TDekOvsKursOvsNomNoteOutput,
    KALKYLE_SIZE_TDekSimAvanceLinie,
    KALKYLE_SIZE_TDekSimAvanceOutput,
    KALKYLE_SIZE_TDekStatusAktieOutput,
    KALKYLE_SIZE_TDekTotalOvsOutput,
    KALKYLE_SIZE_TDekGraenseRec,
    KALKYLE_SIZE_TDekGranseVardiRec,
    KALKYLE_SIZE_TDekAarligOplAktieRec,
    KALKYLE_SIZE_TDekBevagelseAktieRec,
    KALKYLE_SIZE_TDekExtraOplysningRec,
    KALKYLE_SIZE_TDekSimulation,
    KALKYLE_SIZE_TDekSkatLinie,
    KALKYLE_SIZE_TDekSkat,
    KALKYLE_SIZE_TDekAktieRec,
    KALKYLE_SIZE_TDekAktieAvanceUdskrift,
    KALKYLE_SIZE_TDekAktieStatusSkiftRec,
    KALKYLE_SIZE_TDekStatusOblOutput,
    KALKYLE_SIZE_TDekModtagSalgsLinier,
    KALKYLE_SIZE_TDekSalgLinie,
    KALKYLE_SIZE_TDekAarligOplOblRec,
    KALKYLE_SIZE_TDekBevagelseOblRec,
    KALKYLE_SIZE_TDekObligationRec,
    KALKYLE_SIZE_TDekObligationAvanceUdskrift,
    /* Always last, so it equals the number of entries: the last one is 41, hence 42. A new entry
       belongs right before it, and the 168 in the size check must then grow by 4. */
    KALKYLE_SIZE_COUNT
};

typedef struct TDekCheckSizeof {
    /* One 32-bit size for each entry, 42 * 4 = 168 bytes, indexed with the KALKYLE_SIZE_
       constants. */
    int32_t Size[KALKYLE_SIZE_COUNT];
} TDekCheckSizeof;

#pragma pack(pop)

/* ------------------------------------------------------------------ exports */
/* Session management */
KALKYLE_API void Kalkyle_CreateGlobals(int32_t type) KALKYLE_EXPORT("_CreateGlobals");
/* From here on the exports that need a freed session part do nothing and return 0, so results must
   be read before the call; a 0 read afterwards is not a computed value. */
KALKYLE_API void Kalkyle_FreeGlobals(int32_t type) KALKYLE_EXPORT("_FreeGlobals");
/* The dates come as bare pointers without a length, so they must be in the NUL-terminated
   "ddmmyyyy" form. As it returns nothing, a call that was turned down looks like one that worked. */
KALKYLE_API void Kalkyle_PrepareOverFoersel_TAktier(int32_t antal, int32_t Beskatning, int32_t GiftHeleAaret,
                                                    const char* StartDato, const char* SlutDato,
                                                    int32_t AntalDecimaler)
    KALKYLE_EXPORT("_PrepareOverFoersel_TAktier");
/* Has no GiftHeleAaret, so the dates are the third and fourth arguments here and the fourth and
   fifth in the share call. */
KALKYLE_API void Kalkyle_PrepareOverFoersel_TObligation(int32_t antal, int32_t Beskatning,
                                                        const char* StartDato, const char* SlutDato,
                                                        int32_t AntalDecimaler)
    KALKYLE_EXPORT("_PrepareOverFoersel_TObligation");
/* The static assertions pin the layout for code compiled with this header. A caller with its own
   declarations can compare its sizes with this table before it hands over a record. The caller
   provides all 168 bytes. */
KALKYLE_API void Kalkyle_RecordSize(TDekCheckSizeof* out) KALKYLE_EXPORT("_RecordSize");
KALKYLE_API double Kalkyle_Modtag_VersionsNummer(void) KALKYLE_EXPORT("_Modtag_VersionsNummer");

/* Hand-over of shares, limits and bonds */
KALKYLE_API void Kalkyle_OverFoer_TAktieRec(int32_t row, const TDekAktieRec* rec)
    KALKYLE_EXPORT("_OverFoer_TAktieRec");
/* The item number comes before the share row, while the read-back exports for yearly rows take the
   row first. Both are int32_t, so swapped arguments compile without a warning. */
KALKYLE_API void Kalkyle_OverFoer_TAktieStatusSkiftRec(int32_t i, int32_t row,
                                                       const TDekAktieStatusSkiftRec* rec)
    KALKYLE_EXPORT("_OverFoer_TAktieStatusSkiftRec");
/* The share row must have been handed over first, since a row number outside what was handed in
   makes the call do nothing, without a message. */
KALKYLE_API void Kalkyle_OverFoer_TBevagelseAktRec(int32_t i, int32_t row, const TDekBevagelseAktieRec* rec)
    KALKYLE_EXPORT("_OverFoer_TBevagelseAktRec");
/* The item number has no effect here, so a caller cannot use it to choose the place of a yearly
   row. Reading back does go by item number. */
KALKYLE_API void Kalkyle_OverFoer_TAarligOplAktRec(int32_t ignored, int32_t row,
                                                   const TDekAarligOplAktieRec* rec)
    KALKYLE_EXPORT("_OverFoer_TAarligOplAktRec");
KALKYLE_API void Kalkyle_OverFoer_TAktieModificeretLagerprincipKurser(int32_t i, int32_t row,
                                                                      const TDekLagerprincipKursRec* rec)
    KALKYLE_EXPORT("_OverFoer_TAktieModificeretLagerprincipKurser");
/* Comes before the limit rows of the same person, because row numbers are checked against what has
   been handed in. */
KALKYLE_API void Kalkyle_OverFoer_TGraensePerson(int32_t person, int32_t n)
    KALKYLE_EXPORT("_OverFoer_TGraensePerson");
/* The person comes before the row, as in the read-back, but the record is last here and first
   there. */
KALKYLE_API void Kalkyle_OverFoer_TGraenseRec(int32_t person, int32_t r, const TDekGraenseRec* rec)
    KALKYLE_EXPORT("_OverFoer_TGraenseRec");
/* Note the order: value row before limit row (the read-back takes limit row first). */
KALKYLE_API void Kalkyle_OverFoer_TGranseVardiRec(int32_t person, int32_t v, int32_t r,
                                                  const TDekGranseVardiRec* rec)
    KALKYLE_EXPORT("_OverFoer_TGranseVardiRec");
KALKYLE_API void Kalkyle_OverFoer_TObligationRec(int32_t row, const TDekObligationRec* rec)
    KALKYLE_EXPORT("_OverFoer_TObligationRec");
/* Takes item number, then bond row, like the share movements. The bond record must be there before
   its movements. */
KALKYLE_API void Kalkyle_OverFoer_TBevagelseObligationRec(int32_t i, int32_t row,
                                                          const TDekBevagelseOblRec* rec)
    KALKYLE_EXPORT("_OverFoer_TBevagelseObligationRec");
/* As for shares, the item number is ignored and the bond row is what places the record. */
KALKYLE_API void Kalkyle_OverFoer_TAarligOplObligationRec(int32_t ignored, int32_t row,
                                                          const TDekAarligOplOblRec* rec)
    KALKYLE_EXPORT("_OverFoer_TAarligOplObligationRec");
/* Takes the same record type as the share version, so passing a bond price to the share export
   would compile; the function name alone keeps them apart. */
KALKYLE_API void Kalkyle_OverFoer_TOblModificeretLagerprincipKurser(int32_t i, int32_t row,
                                                                    const TDekLagerprincipKursRec* rec)
    KALKYLE_EXPORT("_OverFoer_TOblModificeretLagerprincipKurser");

/* Computations on shares */
KALKYLE_API void Kalkyle_BeregnNyeStykvaerdier(void) KALKYLE_EXPORT("_BeregnNyeStykvaerdier");
/* Returns nothing and takes no output record, so results have to be fetched with the reading
   exports, and a call turned down by the checks cannot be told from a finished one here. */
KALKYLE_API void Kalkyle_BeregnAktieAvance(int32_t Civilstand, int32_t PersonValgt, int32_t FraAar,
                                           int32_t TilAar) KALKYLE_EXPORT("_BeregnAktieAvance");
/* Has the same four arguments as Kalkyle_BeregnAktieAvance, so the compiler cannot notice if one
   is called in place of the other. */
KALKYLE_API void Kalkyle_BeregnAktieAvanceSelskab(int32_t Civilstand, int32_t PersonValgt, int32_t FraAar,
                                                  int32_t TilAar) KALKYLE_EXPORT("_BeregnAktieAvanceSelskab");
/* Returns 0 also when the session part it needs is missing, so a caller must know that the session
   is in place before reading meaning into a 0. */
KALKYLE_API int32_t Kalkyle_BeregnGranseKontrol(int32_t Civilstand) KALKYLE_EXPORT("_BeregnGranseKontrol");
/* The output record is the second argument here, not the first as in the Modtag exports. When the
   row is out of range nothing is done, so the record should be cleared beforehand or old contents
   may be taken for a result. */
KALKYLE_API void Kalkyle_BeregnSimAvance(int32_t row, TDekSimAvanceOutput* out, int32_t Civilstand,
                                         int32_t PersonValgt) KALKYLE_EXPORT("_BeregnSimAvance");
KALKYLE_API void Kalkyle_BeregnStatusAktie(int32_t person, TDekStatusAktieOutput* out)
    KALKYLE_EXPORT("_BeregnStatusAktie");
KALKYLE_API void Kalkyle_BeregnOvsOgNoteAktie(int32_t person, int32_t Princip,
                                              TDekOvsKursOvsNomNoteOutput* out)
    KALKYLE_EXPORT("_BeregnOvsOgNoteAktie");
/* Four int32_t arguments in a row, three of them choices of principle, so a mistaken order
   compiles. The bond version uses the same order. */
KALKYLE_API void Kalkyle_BeregnNoteRegnskabAktie(int32_t person, int32_t VurderPrincip, int32_t VrdiAnskafsum,
                                                 int32_t AnskafsumPrincip, TDekRegnskabNoteVPOutput* out)
    KALKYLE_EXPORT("_BeregnNoteRegnskabAktie");
KALKYLE_API void Kalkyle_BeregnTotalOvsAktie(int32_t person, TDekTotalOvsOutput* out)
    KALKYLE_EXPORT("_BeregnTotalOvsAktie");

/* Computations on bonds */
KALKYLE_API void Kalkyle_BeregnAarlObligation(void) KALKYLE_EXPORT("_BeregnAarlObligation");
/* Takes the years alone, without the civil status and person that the share version asks for. */
KALKYLE_API void Kalkyle_BeregnAvanceObligation(int32_t FraAar, int32_t TilAar)
    KALKYLE_EXPORT("_BeregnAvanceObligation");
KALKYLE_API void Kalkyle_BeregnStatusObligation(int32_t person, TDekStatusOblOutput* out)
    KALKYLE_EXPORT("_BeregnStatusObligation");
KALKYLE_API void Kalkyle_BeregnOvsOgNoteObligation(int32_t person, int32_t Princip,
                                                   TDekOvsKursOvsNomNoteOutput* out)
    KALKYLE_EXPORT("_BeregnOvsOgNoteObligation");
KALKYLE_API void Kalkyle_BeregnNoteRegnskabObligation(int32_t person, int32_t VurderPrincip,
                                                      int32_t VrdiAnskafsum, int32_t AnskafsumPrincip,
                                                      TDekRegnskabNoteVPOutput* out)
    KALKYLE_EXPORT("_BeregnNoteRegnskabObligation");
/* Fills the same record type as the share version. To add shares and bonds together, use one
   record for each and sum the fields afterwards. */
KALKYLE_API void Kalkyle_BeregnTotalOvsObligation(int32_t person, TDekTotalOvsOutput* out)
    KALKYLE_EXPORT("_BeregnTotalOvsObligation");
/* Accrued interest of one bond trade; needs no session. Termin is rewritten to
   "01011900" when empty. Throws std::invalid_argument on an invalid date. */
KALKYLE_API double Kalkyle_BeregnObligationBevHandelsrente(void* ignored, const char* ValoerDato,
                                                           char* Termin, int32_t Tilskriv, double RenteSats,
                                                           double NomBelob)
    KALKYLE_EXPORT("_BeregnObligationBevHandelsrente");

/* Transfer to the tax program */
KALKYLE_API void Kalkyle_BeregnOverfoerPRSkat(int32_t Civilstand, int32_t ignored1, int32_t ignored2,
                                              TDekGenerelSkat* out) KALKYLE_EXPORT("_BeregnOverfoerPRSkat");
/* Call this before reading rows with Kalkyle_Modtag_OverforselAktieRecPR. A 0 may mean no rows or
   a missing session part. */
KALKYLE_API int32_t Kalkyle_Count_OverforselAktiePR(void) KALKYLE_EXPORT("_Count_OverforselAktiePR");
/* Counts for the read-back that returns TDekInvRec on the share side; each of the four counts goes
   with its own reading export, and their row numbers are not interchangeable. */
KALKYLE_API int32_t Kalkyle_Count_OverforselAktieInvPR(void) KALKYLE_EXPORT("_Count_OverforselAktieInvPR");
KALKYLE_API int32_t Kalkyle_Count_OverforselOblPR(void) KALKYLE_EXPORT("_Count_OverforselOblPR");
KALKYLE_API int32_t Kalkyle_Count_OverforselOblInvPR(void) KALKYLE_EXPORT("_Count_OverforselOblInvPR");
/* The caller owns the record. A row number out of range leaves it as it was, so the loop should
   run on the count and not on the contents. */
KALKYLE_API void Kalkyle_Modtag_OverforselAktieRecPR(TDekAktRec* out, int32_t row)
    KALKYLE_EXPORT("_Modtag_OverforselAktieRecPR");
KALKYLE_API void Kalkyle_Modtag_OverforselAktieInvRecPR(TDekInvRec* out, int32_t row)
    KALKYLE_EXPORT("_Modtag_OverforselAktieInvRecPR");
KALKYLE_API void Kalkyle_Modtag_OverforselOblRecPR(TDekOblRec* out, int32_t row)
    KALKYLE_EXPORT("_Modtag_OverforselOblRecPR");
/* Returns the same record type as the share-side version, but must be bounded by
   Kalkyle_Count_OverforselOblInvPR. */
KALKYLE_API void Kalkyle_Modtag_OverforselOblInvRecPR(TDekInvRec* out, int32_t row)
    KALKYLE_EXPORT("_Modtag_OverforselOblInvRecPR");

/* Reading results */
KALKYLE_API double Kalkyle_Modtag_NyeStykvaerdier(int32_t i) KALKYLE_EXPORT("_Modtag_NyeStykvaerdier");
KALKYLE_API int32_t Kalkyle_Count_AarligOplAkt(int32_t row) KALKYLE_EXPORT("_Count_AarligOplAkt");
/* Row first and then item, the reverse of the hand-over calls. */
KALKYLE_API void Kalkyle_Modtag_TAarligOplAktieRec(TDekAarligOplAktieRec* out, int32_t row, int32_t i)
    KALKYLE_EXPORT("_Modtag_TAarligOplAktieRec");
KALKYLE_API int32_t Kalkyle_Count_AarligOplObligation(int32_t row)
    KALKYLE_EXPORT("_Count_AarligOplObligation");
KALKYLE_API void Kalkyle_Modtag_TAarligOplObligationRec(TDekAarligOplOblRec* out, int32_t row, int32_t i)
    KALKYLE_EXPORT("_Modtag_TAarligOplObligationRec");
/* The query is const and passed by address. To fetch the lines counted, fill a
   TDekModtagSalgsLinier with the same person, type and code and add the line number. */
KALKYLE_API int32_t Kalkyle_Count_SalgsLinier(const TDekCountSalgsLinier* query)
    KALKYLE_EXPORT("_Count_SalgsLinier");
KALKYLE_API void Kalkyle_Modtag_SalgsLinier(TDekSalgLinie* out, const TDekModtagSalgsLinier* query)
    KALKYLE_EXPORT("_Modtag_SalgsLinier");
KALKYLE_API void Kalkyle_Modtag_TDekSalgsLinieSummer(TDekSalgsLinieSummer* out, int32_t person)
    KALKYLE_EXPORT("_Modtag_TDekSalgsLinieSummer");
KALKYLE_API void Kalkyle_Modtag_AktieAvanceSkatFelter(TDekAktieAvanceUdskrift* out)
    KALKYLE_EXPORT("_Modtag_AktieAvanceSkatFelter");
KALKYLE_API void Kalkyle_Modtag_ObligationAvanceSkatFelter(TDekObligationAvanceUdskrift* out)
    KALKYLE_EXPORT("_Modtag_ObligationAvanceSkatFelter");
/* Gives a person's limit row figure back as the return value, where 0 is also the answer to a
   failed check. */
KALKYLE_API int32_t Kalkyle_Modtag_TGraensePerson(int32_t person) KALKYLE_EXPORT("_Modtag_TGraensePerson");
KALKYLE_API void Kalkyle_Modtag_TGraenseRec(TDekGraenseRec* out, int32_t person, int32_t r)
    KALKYLE_EXPORT("_Modtag_TGraenseRec");
/* Limit row before value row. All three numbers are int32_t, so copying the argument order from
   the hand-over call compiles and addresses another value. */
KALKYLE_API void Kalkyle_Modtag_TGranseVardiRec(TDekGranseVardiRec* out, int32_t person, int32_t r, int32_t v)
    KALKYLE_EXPORT("_Modtag_TGranseVardiRec");

#ifdef __cplusplus
} /* extern "C" */
#endif

/* ------------------------------------------------------------------ layout checks */
#ifdef __cplusplus
#define KALKYLE_STATIC_ASSERT(c, m) static_assert(c, m)
#else
/* C needs the C11 keyword, with the message as a second argument just as in C++, so one macro
   serves both languages. */
#define KALKYLE_STATIC_ASSERT(c, m) _Static_assert(c, m)
#endif
/* The type name becomes part of the message, so a failure names the record whose size has changed. */
#define KALKYLE_SIZE(T, n) KALKYLE_STATIC_ASSERT(sizeof(T) == (n), "size of " #T)
/* Checks one field's offset. A size check alone would miss two fields of different length trading
   places, since the sum stays the same. */
#define KALKYLE_AT(T, f, n) KALKYLE_STATIC_ASSERT(offsetof(T, f) == (n), "offset of " #T "." #f)

KALKYLE_SIZE(SmallIntShort, 2);
KALKYLE_SIZE(DoubleDouble, 8);
KALKYLE_SIZE(IntegerInt, 4);
KALKYLE_SIZE(TDato, 9);
KALKYLE_SIZE(TPersonDouble, 16);
KALKYLE_SIZE(TIsin, 13);
KALKYLE_SIZE(TValutaAr, 4);
KALKYLE_SIZE(TNavn, 31);
KALKYLE_SIZE(TTekst, 101);
KALKYLE_SIZE(TSeNrRegNr, 9);
KALKYLE_SIZE(TKontoNrDepotNr, 16);
/* 42 entries of 4 bytes. This fails as soon as an entry is added to the enumeration, a reminder
   that the other side's table must change too. */
KALKYLE_SIZE(TDekCheckSizeof, 168);
KALKYLE_SIZE(TDekGenerelSkat, 240);
KALKYLE_SIZE(TDekRegnskabNoteVPOutput, 137);
/* 151 + 49 * 8 + 2 * 2 + 5 * 8 = 587: the head, the first amounts, the two 16-bit fields and the
   last five amounts. */
KALKYLE_SIZE(TDekInvRec, 587);
KALKYLE_SIZE(TDekAktRec, 433);
/* 149 + 36 * 8 = 437: the head of the row and thirty-six amounts. */
KALKYLE_SIZE(TDekOblRec, 437);
KALKYLE_SIZE(TDekCountSalgsLinier, 21);
KALKYLE_SIZE(TDekSalgsLinieSummer, 32);
KALKYLE_SIZE(TDekOvsKursOvsNomNoteOutput, 112);
KALKYLE_SIZE(TDekSimAvanceLinie, 24);
KALKYLE_SIZE(TDekSimAvanceOutput, 480);
KALKYLE_SIZE(TDekStatusAktieOutput, 24);
KALKYLE_SIZE(TDekTotalOvsOutput, 232);
KALKYLE_SIZE(TDekGraenseRec, 19);
KALKYLE_SIZE(TDekGranseVardiRec, 33);
KALKYLE_SIZE(TDekAarligOplAktieRec, 103);
KALKYLE_SIZE(TDekBevagelseAktieRec, 67);
KALKYLE_SIZE(TDekExtraOplysningRec, 102);
KALKYLE_SIZE(TDekSimulation, 41);
KALKYLE_SIZE(TDekSkatLinie, 24);
KALKYLE_SIZE(TDekSkat, 48);
/* The last field is at 386 and takes two bytes. Without packing the total would be larger, so this
   also catches a lost pack directive. */
KALKYLE_SIZE(TDekAktieRec, 388);
KALKYLE_SIZE(TDekAktieAvanceUdskrift, 112);
KALKYLE_SIZE(TDekAktieStatusSkiftRec, 29);
KALKYLE_SIZE(TDekStatusOblOutput, 24);
KALKYLE_SIZE(TDekModtagSalgsLinier, 25);
KALKYLE_SIZE(TDekSalgLinie, 82);
KALKYLE_SIZE(TDekAarligOplOblRec, 87);
KALKYLE_SIZE(TDekBevagelseOblRec, 78);
KALKYLE_SIZE(TDekObligationRec, 269);
KALKYLE_SIZE(TDekObligationAvanceUdskrift, 112);
KALKYLE_SIZE(TDekLagerprincipKursRec, 25);

KALKYLE_AT(TDekAktieRec, AktFond, 2);
KALKYLE_AT(TDekAktieRec, Navn, 15);
KALKYLE_AT(TDekAktieRec, BorsNot, 46);
KALKYLE_AT(TDekAktieRec, HovedAkt, 48);
KALKYLE_AT(TDekAktieRec, OvDato, 50);
KALKYLE_AT(TDekAktieRec, OvKurs, 59);
KALKYLE_AT(TDekAktieRec, OvGraense, 67);
KALKYLE_AT(TDekAktieRec, NBev, 71);
KALKYLE_AT(TDekAktieRec, NAarl, 75);
KALKYLE_AT(TDekAktieRec, Extra, 79);
KALKYLE_AT(TDekAktieRec, Princip, 181);
KALKYLE_AT(TDekAktieRec, IndkAar, 185);
KALKYLE_AT(TDekAktieRec, FraAar, 189);
KALKYLE_AT(TDekAktieRec, TilAar, 193);
KALKYLE_AT(TDekAktieRec, Simulation, 197);
/* 197 + 41, where the embedded simulation record ends. The next check, 334, holds the 96 ignored
   bytes in place. */
KALKYLE_AT(TDekAktieRec, OSkat, 238);
KALKYLE_AT(TDekAktieRec, DanskDepot, 334);
KALKYLE_AT(TDekAktieRec, InvBevis, 336);
KALKYLE_AT(TDekAktieRec, BeregningsPrincipP1, 338);
KALKYLE_AT(TDekAktieRec, BeregningsPrincipP2, 340);
KALKYLE_AT(TDekAktieRec, IndkomstAarP1, 342);
KALKYLE_AT(TDekAktieRec, IndkomstAarP2, 346);
KALKYLE_AT(TDekAktieRec, FraDato, 350);
KALKYLE_AT(TDekAktieRec, TilDato, 359);
KALKYLE_AT(TDekAktieRec, NModKurser, 368);
KALKYLE_AT(TDekAktieRec, SelskabAktieType, 372);
KALKYLE_AT(TDekAktieRec, NaeringP1, 374);
KALKYLE_AT(TDekAktieRec, NaeringP2, 376);
KALKYLE_AT(TDekAktieRec, Pgf19Aktie, 378);
KALKYLE_AT(TDekAktieRec, NStatusSkift, 380);
KALKYLE_AT(TDekAktieRec, IndbTilSkatP1, 384);
KALKYLE_AT(TDekAktieRec, IndbTilSkatP2, 386);

/* Not every field is checked here. Two neighbours of equal size, such as Kurs190593 and
   Kurs060495, could be swapped and all assertions would still hold, so the order of such fields
   has to be kept by hand. */
KALKYLE_AT(TDekExtraOplysningRec, KUrs010162, 48);
KALKYLE_AT(TDekExtraOplysningRec, HovedAkt010781, 56);
KALKYLE_AT(TDekExtraOplysningRec, AktieType180593, 72);
KALKYLE_AT(TDekExtraOplysningRec, AktieKap, 74);
KALKYLE_AT(TDekExtraOplysningRec, MedarbAkt, 82);
KALKYLE_AT(TDekExtraOplysningRec, BandlagtAkt, 84);
KALKYLE_AT(TDekExtraOplysningRec, BandlagtKurs, 86);
KALKYLE_AT(TDekExtraOplysningRec, OmdSFVSO, 94);
KALKYLE_AT(TDekExtraOplysningRec, DodsBo, 100);

KALKYLE_AT(TDekSimulation, Avance, 8);
KALKYLE_AT(TDekSimulation, SimDato, 16);
KALKYLE_AT(TDekSimulation, KursInterval, 25);
KALKYLE_AT(TDekSimulation, NominelInterval, 33);

KALKYLE_AT(TDekBevagelseAktieRec, Valuta, 8);
KALKYLE_AT(TDekBevagelseAktieRec, AktValKurs, 12);
KALKYLE_AT(TDekBevagelseAktieRec, AktStkStr, 20);
KALKYLE_AT(TDekBevagelseAktieRec, AktDato, 28);
KALKYLE_AT(TDekBevagelseAktieRec, Kl, 37);
KALKYLE_AT(TDekBevagelseAktieRec, AktKurs, 41);
KALKYLE_AT(TDekBevagelseAktieRec, AktOmk, 49);
KALKYLE_AT(TDekBevagelseAktieRec, AktType, 57);
KALKYLE_AT(TDekBevagelseAktieRec, AktHoved, 59);
KALKYLE_AT(TDekBevagelseAktieRec, Person, 61);
KALKYLE_AT(TDekBevagelseAktieRec, AutoSkift, 65);

KALKYLE_AT(TDekAarligOplAktieRec, Kurs, 9);
KALKYLE_AT(TDekAarligOplAktieRec, Valuta, 17);
KALKYLE_AT(TDekAarligOplAktieRec, ValKursUdb, 21);
KALKYLE_AT(TDekAarligOplAktieRec, UdbytteKI, 29);
KALKYLE_AT(TDekAarligOplAktieRec, UdbytteAI, 37);
KALKYLE_AT(TDekAarligOplAktieRec, UdbytteEjSkat, 45);
KALKYLE_AT(TDekAarligOplAktieRec, UdbytteSkat, 53);
KALKYLE_AT(TDekAarligOplAktieRec, Ejer, 61);
KALKYLE_AT(TDekAarligOplAktieRec, UdbytteKI25, 65);
KALKYLE_AT(TDekAarligOplAktieRec, UdbytteAI25, 73);
KALKYLE_AT(TDekAarligOplAktieRec, Udbytteskat25, 81);
KALKYLE_AT(TDekAarligOplAktieRec, UdbytteEjSkat25, 89);
KALKYLE_AT(TDekAarligOplAktieRec, Aar, 97);
KALKYLE_AT(TDekAarligOplAktieRec, EjerskabOver5Pct, 101);

KALKYLE_AT(TDekAktieStatusSkiftRec, Kurs, 9);
KALKYLE_AT(TDekAktieStatusSkiftRec, Valutakurs, 17);
KALKYLE_AT(TDekAktieStatusSkiftRec, SkiftType, 25);
KALKYLE_AT(TDekLagerprincipKursRec, Kurs, 9);
KALKYLE_AT(TDekLagerprincipKursRec, ValKurs, 17);

KALKYLE_AT(TDekObligationRec, Navn, 13);
KALKYLE_AT(TDekObligationRec, RenteSats, 44);
KALKYLE_AT(TDekObligationRec, Tilskriv, 52);
KALKYLE_AT(TDekObligationRec, Termin, 56);
KALKYLE_AT(TDekObligationRec, NBev, 65);
KALKYLE_AT(TDekObligationRec, NAarl, 69);
KALKYLE_AT(TDekObligationRec, Noteret, 73);
KALKYLE_AT(TDekObligationRec, MindstRente, 75);
KALKYLE_AT(TDekObligationRec, IndbTilSkatP1, 77);
KALKYLE_AT(TDekObligationRec, IndbTilSkatP2, 79);
KALKYLE_AT(TDekObligationRec, LaanMidler, 81);
KALKYLE_AT(TDekObligationRec, VedlNaeringP1, 83);
KALKYLE_AT(TDekObligationRec, VedlNaeringP2, 85);
KALKYLE_AT(TDekObligationRec, BorsNoteret, 87);
KALKYLE_AT(TDekObligationRec, InvBevis, 89);
KALKYLE_AT(TDekObligationRec, K311297, 91);
KALKYLE_AT(TDekObligationRec, BenytKurs, 99);
KALKYLE_AT(TDekObligationRec, K160692, 101);
KALKYLE_AT(TDekObligationRec, K311290, 109);
KALKYLE_AT(TDekObligationRec, FraAar, 117);
KALKYLE_AT(TDekObligationRec, TilAar, 121);
KALKYLE_AT(TDekObligationRec, IndkAar, 125);
KALKYLE_AT(TDekObligationRec, Princip, 129);
KALKYLE_AT(TDekObligationRec, OSkat, 133);
/* 133 + 96 = 229, which confirms that the ignored block keeps its full size in the bond record. */
KALKYLE_AT(TDekObligationRec, VPRegistreret, 229);
KALKYLE_AT(TDekObligationRec, BeregningsPrincipP1, 231);
KALKYLE_AT(TDekObligationRec, BeregningsPrincipP2, 233);
KALKYLE_AT(TDekObligationRec, IndkomstAarP1, 235);
KALKYLE_AT(TDekObligationRec, IndkomstAarP2, 239);
KALKYLE_AT(TDekObligationRec, FraDato, 243);
KALKYLE_AT(TDekObligationRec, TilDato, 252);
KALKYLE_AT(TDekObligationRec, NModKurser, 261);
KALKYLE_AT(TDekObligationRec, TidligereRealitationP1, 265);
KALKYLE_AT(TDekObligationRec, TidligereRealitationP2, 267);

KALKYLE_AT(TDekBevagelseOblRec, ValKurs, 4);
KALKYLE_AT(TDekBevagelseOblRec, NomBelob, 12);
KALKYLE_AT(TDekBevagelseOblRec, Dato, 20);
KALKYLE_AT(TDekBevagelseOblRec, Kl, 29);
KALKYLE_AT(TDekBevagelseOblRec, Kurs, 33);
KALKYLE_AT(TDekBevagelseOblRec, Indeks, 41);
KALKYLE_AT(TDekBevagelseOblRec, TransOmk, 49);
KALKYLE_AT(TDekBevagelseOblRec, HandelsRt, 57);
KALKYLE_AT(TDekBevagelseOblRec, ValoerDato, 65);
KALKYLE_AT(TDekBevagelseOblRec, Person, 74);

KALKYLE_AT(TDekAarligOplOblRec, Dato, 4);
KALKYLE_AT(TDekAarligOplOblRec, Kurs, 13);
KALKYLE_AT(TDekAarligOplOblRec, Rente, 21);
KALKYLE_AT(TDekAarligOplOblRec, Person, 29);
KALKYLE_AT(TDekAarligOplOblRec, Valuta, 33);
KALKYLE_AT(TDekAarligOplOblRec, ValKursUdb, 37);
KALKYLE_AT(TDekAarligOplOblRec, UdbytteKI, 45);
KALKYLE_AT(TDekAarligOplOblRec, IndbTilSkat, 53);
KALKYLE_AT(TDekAarligOplOblRec, UdbytteAI, 55);
KALKYLE_AT(TDekAarligOplOblRec, UdbytteEjSkat, 63);
KALKYLE_AT(TDekAarligOplOblRec, UdbytteSkat, 71);
KALKYLE_AT(TDekAarligOplOblRec, Indeks, 79);

KALKYLE_AT(TDekGraenseRec, NGrDato, 13);
KALKYLE_AT(TDekGraenseRec, AvanceIndgangsvrdiFaktisk, 17);
KALKYLE_AT(TDekGranseVardiRec, GraenseKurs, 9);
KALKYLE_AT(TDekGranseVardiRec, GraenseNom, 17);
KALKYLE_AT(TDekGranseVardiRec, GraenseStkStr, 25);

KALKYLE_AT(TDekCountSalgsLinier, SalgType, 4);
KALKYLE_AT(TDekCountSalgsLinier, ISINKode, 8);
KALKYLE_AT(TDekModtagSalgsLinier, LinieNr, 4);
KALKYLE_AT(TDekModtagSalgsLinier, SalgType, 8);
KALKYLE_AT(TDekModtagSalgsLinier, ISINKode, 12);

KALKYLE_AT(TDekSalgLinie, NomSalg, 4);
KALKYLE_AT(TDekSalgLinie, BevDato, 12);
KALKYLE_AT(TDekSalgLinie, KursDato, 21);
KALKYLE_AT(TDekSalgLinie, Kurs, 30);
KALKYLE_AT(TDekSalgLinie, FaktiskKurs, 38);
KALKYLE_AT(TDekSalgLinie, SalgsSum, 42);
KALKYLE_AT(TDekSalgLinie, AnskfSum, 50);
KALKYLE_AT(TDekSalgLinie, SkattefriUdbytte, 58);
KALKYLE_AT(TDekSalgLinie, Nedslag, 66);
KALKYLE_AT(TDekSalgLinie, Avance, 74);

/* The last of four doubles: 3 * 8 = 24. With the total of 32 this leaves no room for padding. */
KALKYLE_AT(TDekSalgsLinieSummer, SumAvanceSkatfriIndk, 24);
KALKYLE_AT(TDekOvsKursOvsNomNoteOutput, NoteKursReg, 104);
KALKYLE_AT(TDekRegnskabNoteVPOutput, AnskDato, 32);
KALKYLE_AT(TDekRegnskabNoteVPOutput, VaerdiUnder3Aar, 41);
KALKYLE_AT(TDekRegnskabNoteVPOutput, OpsPrimo, 57);
KALKYLE_AT(TDekRegnskabNoteVPOutput, NedsPrimo, 89);
KALKYLE_AT(TDekRegnskabNoteVPOutput, VaerdiUltimo, 121);
KALKYLE_AT(TDekRegnskabNoteVPOutput, VaerdiPrimo, 129);
KALKYLE_AT(TDekTotalOvsOutput, AnskSum20090525Ultimo2009, 224);
KALKYLE_AT(TDekGenerelSkat, Felt330, 144);
KALKYLE_AT(TDekGenerelSkat, Felt624, 224);
KALKYLE_AT(TDekAktieAvanceUdskrift, FeltTabUdskrift, 96);
KALKYLE_AT(TDekObligationAvanceUdskrift, FeltTabUdskrift, 96);

KALKYLE_AT(TDekAktRec, AndelPerson1, 101);
KALKYLE_AT(TDekAktRec, SeNrRegNr, 109);
KALKYLE_AT(TDekAktRec, KontoNrDepotNr, 118);
KALKYLE_AT(TDekAktRec, FondsKode, 134);
KALKYLE_AT(TDekAktRec, AktieType, 147);
KALKYLE_AT(TDekAktRec, Pgf19Aktie, 149);
/* Together with the matching check for TDekInvRec, this keeps the first seven amounts at equal
   offsets in the two rows. */
KALKYLE_AT(TDekAktRec, NomVaerdiPrimo, 151);
KALKYLE_AT(TDekAktRec, UdbytteUIndeholdtSkatPrimo, 207);
KALKYLE_AT(TDekAktRec, UdbytteMIndeholdtSkatPrimo, 239);
KALKYLE_AT(TDekAktRec, SkatPlKursAvanceAIPrimo, 255);
KALKYLE_AT(TDekAktRec, SkatPlKursAvanceKIPrimo, 287);
KALKYLE_AT(TDekAktRec, RealGevinstTabPrimo, 319);
KALKYLE_AT(TDekAktRec, TilgangNomVaerdiPrimo, 335);
KALKYLE_AT(TDekAktRec, AfgangNomVaerdiPrimo, 367);
KALKYLE_AT(TDekAktRec, KursReguVedrAfgangPrimo, 399);
KALKYLE_AT(TDekAktRec, KursReguVedrUltimoBehold, 423);
KALKYLE_AT(TDekAktRec, EjerOver5Pct, 431);

KALKYLE_AT(TDekInvRec, BorsNot, 109);
KALKYLE_AT(TDekInvRec, SeNrRegNr, 111);
KALKYLE_AT(TDekInvRec, KontoNrDepotNr, 120);
KALKYLE_AT(TDekInvRec, FondsKode, 136);
KALKYLE_AT(TDekInvRec, InvType, 149);
KALKYLE_AT(TDekInvRec, NomVaerdiPrimo, 151);
KALKYLE_AT(TDekInvRec, UdlodningAIPrimoIndbTilSk, 207);
KALKYLE_AT(TDekInvRec, UdlodningKIPrimo, 303);
KALKYLE_AT(TDekInvRec, UdlodningKIudenSkatUltimo, 327);
KALKYLE_AT(TDekInvRec, UdlodningEjBeskatPrimo, 335);
KALKYLE_AT(TDekInvRec, UdlodningMIndeholdtSkatUltimo, 359);
KALKYLE_AT(TDekInvRec, SkatPlKursAvanceAIPrimo, 367);
KALKYLE_AT(TDekInvRec, FradBeretTabKIUltimo, 423);
KALKYLE_AT(TDekInvRec, RealGevinstTabPrimo, 431);
KALKYLE_AT(TDekInvRec, KursReguVedrUltimoBehold, 535);
/* The point where the amounts are interrupted; the next amounts resume at 547, checked below. */
KALKYLE_AT(TDekInvRec, InvesteringsType, 543);
KALKYLE_AT(TDekInvRec, IndberettetTilSKAT, 545);
KALKYLE_AT(TDekInvRec, SkatPlKursAvancePIPrimo, 547);
KALKYLE_AT(TDekInvRec, FradBeretTabKIUltimoNoteret, 563);
KALKYLE_AT(TDekInvRec, SkatPlKursAvanceKIUltimoPgf19, 579);

KALKYLE_AT(TDekOblRec, NoteringsType, 109);
KALKYLE_AT(TDekOblRec, SeNrRegNr, 111);
KALKYLE_AT(TDekOblRec, KontoNrDepotNr, 120);
KALKYLE_AT(TDekOblRec, FondsKode, 136);
/* Two bytes before the 151 of the other two rows, as this row lacks a 16-bit field after the code. */
KALKYLE_AT(TDekOblRec, NomVaerdiPrimo, 149);
KALKYLE_AT(TDekOblRec, IndeksFaktorUltimo, 173);
KALKYLE_AT(TDekOblRec, RenteIndtaegtPrimo, 221);
KALKYLE_AT(TDekOblRec, SkatPlKursAvancePrimo, 253);
KALKYLE_AT(TDekOblRec, SkatPlKursAvanceUltimoUnoteret, 277);
KALKYLE_AT(TDekOblRec, RealGevinstTabPrimo, 285);
KALKYLE_AT(TDekOblRec, KursReguVedrUltimoBehold, 389);
KALKYLE_AT(TDekOblRec, Princip2AvanceKIPrimo, 397);
KALKYLE_AT(TDekOblRec, FradBeretTabUltimoNoteret, 429);

#endif /* KALKYLE_KALKYLE_H */
