// What movements, yearly records and limits need of the objects above them:
// the security that owns them and the customer. The security and customer
// classes implement these; the model's records find them through the owner
// chain, and tests can stand in for them.
#pragma once

#include "kursvang/model/beregnings_ramme.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kurs_opslag.h"

#include <cstdint>
#include <string>

namespace kursvang {

class Beregning;
class TBevagelse;
class TBusinessObj;
class TExcelSink;
class TUndergruppeObj;
class TXmlTransformer;

class VaerdiPapirView {
public:
    virtual ~VaerdiPapirView() = default;
    virtual std::string GetFondskode() const = 0;
    // Trimmed of blanks on both sides.
    virtual std::string GetNavn() const = 0;
    virtual std::string GetValutaKode() const = 0;
    // A share (true) or a bond (false).
    virtual bool ErAktie() const = 0;
    // Selector 2: all movements; 0 or 1: those of person 1 or 2.
    virtual std::int32_t CountBevaegelser(std::int32_t selector) const = 0;
    virtual std::int32_t CountBevaegelserPerson(TPersonNavn person) const = 0;
    // The earliest movement date of the person; 31-12-2100 when there is none.
    virtual double GetFoersteBevaegelsesDato(TPersonNavn person) const = 0;
    // The earliest movement of the person; nullptr when there is none.
    virtual const TBevagelse* GetFoersteBevaegelse(TPersonNavn person) const = 0;
    // The holding check of a movement under validation: true when some
    // person's holding becomes negative; negDato and negPerson (1 or 2) tell where.
    virtual bool CheckNegativBeholdning(std::uint8_t orgPerson, TPersonNavn person, TAktieType aktieType,
                                        double antal, double dato, double orgDato, double& negDato,
                                        std::int32_t& negPerson) const = 0;
    // Shares: the date at which the person's running corrected number of units
    // becomes negative; 0 when it never does.
    virtual double FindNegativBeholdningsDato(TPersonNavn person) const = 0;
    // The security's own spreadsheet columns, which start every row.
    virtual void WriteExcel(bool header, TExcelSink& sink) const = 0;
};

class KundeView {
public:
    virtual ~KundeView() = default;
    // The accounting period of income year 2016.
    virtual double GetStartDato() const = 0;
    virtual double GetSlutDato() const = 0;
    virtual TBeskatning GetBeskatning() const = 0;

    // What a security asks of its customer. The answers here are those of a customer without persons,
    // subgroups or a calculation; the customer answers its own.
    // The person the panels show: 0 person 1, 1 person 2.
    virtual std::uint8_t GetPersonValgt() const { return 0; }
    // What the panels calculate: the person they show and the gains period last chosen.
    virtual BeregningsRamme GetBeregningsRamme() const { return {}; }
    // The year from which the shares' yearly records are calculated: 2010 when the period ends before
    // 31-12-2009, else 2009.
    virtual std::int32_t GetAktieAarForBeregning() const;
    // Whether some subgroup is chosen for the reports; the subgroup with the number (nullptr when none).
    virtual bool HasValgteUndergrupper() const { return false; }
    virtual const TUndergruppeObj* FindUndergruppe(std::int32_t /*nummer*/) const { return nullptr; }
    // Writes the transfer rows of one ISIN into the customer's XML while an export has set them.
    virtual void WriteAnlaegXml(const std::string& /*fondsKode*/, TXmlTransformer& /*xml*/) const {}
    // The price database the customer's automatic prices come from; one that holds nothing until the
    // customer is given one.
    virtual const KursOpslag& Kurser() const { return IngenKurser(); }
    // The customer's calculation, which brings the derived records of what each question hands in up to
    // date before it asks (afledte_data.h); nullptr when the customer has none.
    virtual Beregning* GetBeregning() const { return nullptr; }
    // The same where a calculation must be there: raises "Beregningsmodulet er ikke startet." when there is
    // none.
    Beregning& StartetBeregning() const;
    // The one change a share makes to its customer: once it dropped its yearly records without movements,
    // the customer's limits drop the years before the customer's first movement.
    virtual void DropGranseDatoerFoerFoersteBevaegelse() {}
    // The limit check: the customer brings its shares' yearly records up to date, its calculation computes
    // the limits and the customer stores them; the number of limits exceeded (1 = entry prices are
    // missing). The shares are handed in with the period's years. A customer without a calculation checks
    // nothing. Failures pass on.
    virtual std::int32_t KontrollerGraenser(const BeregningsPeriode& /*periode*/) { return 0; }
    // The same for the gains period the customer holds.
    std::int32_t KontrollerGraenser() { return KontrollerGraenser(GetBeregningsRamme().periode); }
};

// The nearest owner that is a security / the customer; nullptr when none.
const VaerdiPapirView* FindPapirView(const TBusinessObj* obj);
const KundeView* FindKundeView(const TBusinessObj* obj);
KundeView* FindKundeView(TBusinessObj* obj);

// The income year of a date for the customer above obj (calendar 2016 when
// there is none).
std::int32_t IndkomstAarFor(const TBusinessObj* obj, double dato);

} // namespace kursvang
