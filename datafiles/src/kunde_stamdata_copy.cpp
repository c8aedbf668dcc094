/*
 * Copies a customer's master data between the record of a customer file and the structures the
 * program works on. CopyStamdataToKunde serves the opening of a file and CopyKundeToStamdata the
 * saving. The context carries the creator's initials and the creation day from one to the other,
 * so both calls must get the same context for the same customer.
 */
#include "kursvang/datafiles/kunde_stamdata_copy.h"

#include "kursvang/datafiles/kunde_fil.h"
#include "kursvang/foundation/app_globals.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/day_numbers.h"

namespace kursvang {

using namespace stamdata;

// One context for the whole process, without a lock of its own.
KundeFilContext& CurrentKundeFilContext() {
    static KundeFilContext context;
    return context;
}

// File code 1 becomes 0, code 3 becomes 2, and anything else becomes 1. An unknown code such as 0
// is therefore saved as 2 afterwards, because CivilCodeFromTilstand turns 1 into 2.
std::uint8_t CivilTilstandFromCode(std::uint8_t code) {
    switch (code) {
    case 1:
        return 0;
    case 3:
        return 2;
    default:
        return 1;
    }
}

std::uint8_t CivilCodeFromTilstand(std::uint8_t civilTilstand) {
    switch (civilTilstand) {
    case 0:
        return 1;
    case 2:
        return 3;
    default:
        return 2;
    }
}

void CopyStamdataToKunde(const TPrvdStamdataObj& block, TKundeStamdata& kunde, KundePersoner& personer,
                         KundeFilContext& context) {
    const StamdataBytes& r = block.Record;
    kunde.KundeNr = block.GetKundeNr();
    personer.navn1 = block.GetNavn();
    personer.cprNr1 = PackedCprToText(StamdataI32(r, kCpr1));
    personer.navn2 = block.GetNavn2();
    personer.cprNr2 = PackedCprToText(StamdataI32(r, kCpr2));
    kunde.Adr1 = block.GetAdresseLinie(1, 1);
    kunde.Adr2 = block.GetAdresseLinie(1, 2);
    kunde.Adr3 = block.GetAdresseLinie(1, 3);
    kunde.Adr4 = block.GetAdresseLinie(1, 4);
    kunde.PostNr = StamdataI32(r, kPostNr);
    kunde.By = StamdataText(r, kBy, 50);
    kunde.Tlf = StamdataText(r, kTlf, 40);
    const std::uint8_t code = StamdataByte(r, kCivilStatus);
    kunde.CivilTilstand = CivilTilstandFromCode(code);
    // Three bytes must agree: married, the all-year flag set and the second flag zero.
    kunde.GiftHeleAaret =
        code == 1 && StamdataByte(r, kGiftHeleAaret) == 1 && StamdataByte(r, kGiftFlag2) == 0 ? 1 : 0;
    // The period is stored in 32 bits but a day number uses the low 16; a stored 65541 would count
    // as day 5.
    kunde.StartDato = DayNumberToDate(static_cast<std::uint16_t>(StamdataI32(r, kPeriodeStart) & 0xFFFF));
    kunde.SlutDato = DayNumberToDate(static_cast<std::uint16_t>(StamdataI32(r, kPeriodeSlut) & 0xFFFF));
    context.kundeInitialer = block.GetOprOpr();
    context.kundeOprettet = StamdataU16(r, kOprDato);
}

// Day 0 is the mark that KundeCreatorForgotten looks for, so the date must be cleared along with
// the initials.
void ForgetKundeCreator(KundeFilContext& context) {
    context.kundeInitialer.clear();
    context.kundeOprettet = 0;
}

bool KundeCreatorForgotten(const KundeFilContext& context) {
    // Day 0 (1-1-1900) is no creation day of a customer of this program.
    return context.kundeOprettet == 0;
}

// Writes into an existing block, and record fields not set here keep their contents. The creator
// comes from the context, while the last change gets the current user's initials and today's day
// number.
void CopyKundeToStamdata(const TKundeStamdata& kunde, const KundePersoner& personer,
                         const KundeFilContext& context, TPrvdStamdataObj& block) {
    StamdataBytes& r = block.Record;
    block.SetKundeNr(kunde.KundeNr);
    block.SetNavn(personer.navn1);
    block.SetNavn2(personer.navn2);
    SetStamdataI32(r, kCpr1, CprTextToPacked(personer.cprNr1));
    SetStamdataI32(r, kCpr2, CprTextToPacked(personer.cprNr2));
    block.SetAdresseLinie(1, 1, kunde.Adr1);
    block.SetAdresseLinie(1, 2, kunde.Adr2);
    block.SetAdresseLinie(1, 3, kunde.Adr3);
    block.SetAdresseLinie(1, 4, kunde.Adr4);
    SetStamdataI32(r, kPostNr, kunde.PostNr);
    SetStamdataText(r, kBy, 50, kunde.By);
    SetStamdataText(r, kTlf, 40, kunde.Tlf);
    SetStamdataByte(r, kFirma, kunde.Beskatning == 1 ? 0 : 1);
    SetStamdataByte(r, kCivilStatus, CivilCodeFromTilstand(kunde.CivilTilstand));
    // "Married all year" as the user left it: the opening reads it from these two bytes, so a
    // couple not married all year must not come back as married all year (with its doubled limits).
    SetStamdataByte(r, kGiftHeleAaret, kunde.GiftHeleAaret != 0 ? 1 : 0);
    // The opening asks for a zero here before it reads "married all year". For other customers the
    // byte keeps what the block already held.
    if (kunde.GiftHeleAaret != 0)
        SetStamdataByte(r, kGiftFlag2, 0);
    SetStamdataText(r, kOprOpr, 3, context.kundeInitialer);
    SetStamdataU16(r, kOprDato, context.kundeOprettet);
    SetStamdataText(r, kRetOpr, 3, BrugerInitialer());
    SetStamdataU16(r, kRetDato, TodayDayNo());
    SetStamdataI32(r, kPeriodeStart, DateToDayNumber(kunde.StartDato));
    SetStamdataI32(r, kPeriodeSlut, DateToDayNumber(kunde.SlutDato));
}

} // namespace kursvang
