#pragma once
// Copying master data between a customer file's STAMDATA block and the
// customer: names, CPR numbers, address, civil status, period and the
// creator and editor of the file.

#include "kursvang/datafiles/standard_blocks.h"
#include "kursvang/model/kunde_stamdata.h"

#include <cstdint>
#include <string>

namespace kursvang {

/// The two persons' names and CPR numbers (ten digits) as the customer holds them.
struct KundePersoner {
    std::string navn1, cprNr1;
    std::string navn2, cprNr2;
};

/// What the running program contributes to a master-data save (the current
/// user's initials come from the program-wide BrugerInitialer): the creator of the open file (remembered when
/// it was opened, so that a save writes it back unchanged), whether the program runs stand-alone (a file
/// handed over by the sibling tax program keeps its master data) and the defaults of a new customer. The
/// set-up fills it; one per program.
struct KundeFilContext {
    bool standAlone = true;
    /// Creator's initials and creation day of the open file.
    std::string kundeInitialer;
    std::uint16_t kundeOprettet = 0;
    /// The income year's default rate and flag of a new customer.
    double stdProcent = 24.0;
    bool stdFlag = false;
};
KundeFilContext& CurrentKundeFilContext();

/// Forgets the remembered creator: the customer now open has no master data
/// read from a file (a new customer). The save that creates its master data
/// then stamps the current user's initials and today as creator and day of
/// creation, and remembers them for the saves after it.
void ForgetKundeCreator(KundeFilContext& context = CurrentKundeFilContext());

/// Whether the context remembers no creator (see ForgetKundeCreator).
bool KundeCreatorForgotten(const KundeFilContext& context);

/// Civil status: the block's code 1 (married) gives 0 (Gift), 3 (cohabiting)
/// gives 2 (Samboende), any other code 1 (Ugift); and back: 0 gives 1, 2
/// gives 3, anything else 2.
std::uint8_t CivilTilstandFromCode(std::uint8_t code);
std::uint8_t CivilCodeFromTilstand(std::uint8_t civilTilstand);

/// Master data of the block into the customer, and the creator's initials and
/// creation day into the context.
void CopyStamdataToKunde(const TPrvdStamdataObj& block, TKundeStamdata& kunde, KundePersoner& personer,
                         KundeFilContext& context);

/// The customer into the block: numbers, names, CPR numbers, address (town
/// cut to 50 and telephone to 40 characters), the company byte (0 for a
/// customer taxed as a person, else 1), civil status, "married all year" (so
/// that `CopyStamdataToKunde` reads back the customer's choice), the creator from the
/// context, the current user as last editor, today as the day of the change,
/// and the period.
void CopyKundeToStamdata(const TKundeStamdata& kunde, const KundePersoner& personer,
                         const KundeFilContext& context, TPrvdStamdataObj& block);

} // namespace kursvang
