#pragma once
// One report run: the customer as its reports read it, and every answer kept while they print. Whoever runs
// reports makes one (the report-choice window owns its run and makes a new one whenever something a report
// reads changes: the decimals, an entry value, prices, a setting of the reports, a notes report's principle).
// It is made with the number of decimals its reports round to, the one source of them for its reports and
// its calculation, and brings the customer up to date once for every question of the run: the shares' yearly
// records (for a customer without limits, as the share gains' preparation does) and the derived records of
// every security. From then on the run changes nothing in the customer: a question asked again in the run is
// answered from its first answer, the first one-security question about a security and period asks every
// one-security figure of it at once (Beregning::PapirTal), the sales lines read from a gains answer are read
// once, and the bridge (TKunde::Bro) gets the run's store with every question, in its frame
// (its decimals and the movement records it filled for the run's hand-ins). While a log records every call,
// every question is asked of the library again. A run ends with its value; nothing of it outlives it, in the
// customer or the calculation.

#include "kursvang/model/beregning.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kursvang {

class TKunde;
class TNySalgPerson;
class TVaerdiPapir;

class UdskriftsKoersel {
public:
    // A run of the customer's reports rounding to `antalDecimaler` decimals.
    UdskriftsKoersel(TKunde& kunde, std::int32_t antalDecimaler);
    ~UdskriftsKoersel();
    UdskriftsKoersel(const UdskriftsKoersel&) = delete;
    UdskriftsKoersel& operator=(const UdskriftsKoersel&) = delete;

    // The customer the run's reports print.
    const TKunde& Kunde() const { return kunde_; }
    // The number of decimals the run's reports round to and its calculation hands in.
    std::int32_t AntalDecimaler() const { return lager_.antalDecimaler; }
    // The run's calculation (answers kept for the run); raises "Beregningsmodulet er ikke startet." at the
    // first question when the customer has no calculation.
    Beregning& Beregner();
    // The sales lines of a gains answer for the security at `index` of its list and the person (0 or 1),
    // read as the customer reads them when it keeps them; nullptr when none came back. The objects read
    // from the same lines are handed out again: every gains report reads each security's lines in both its
    // print and its worksheet.
    std::shared_ptr<const TNySalgPerson> LaesteSalgsLinier(const TVaerdiPapir& papir, std::size_t index,
                                                           std::uint8_t person, const SalgsLinier& linier);

private:
    TKunde& kunde_;
    UdskriftsKoerselsLager lager_;
    std::unique_ptr<Beregning> beregning_;
    // Sales-line objects read from a gains answer's lines, per security index and person (index * 2 +
    // person), with the lines they were read from.
    struct LaesteLinier {
        const TVaerdiPapir* papir = nullptr;
        std::vector<TDekSalgLinie> linier;
        std::shared_ptr<const TNySalgPerson> objekter;
    };
    std::unordered_map<std::size_t, std::vector<LaesteLinier>> laesteLinier_;
};

} // namespace kursvang
