// The customer's limit prices of shares per person: for each person the limit
// dates and, for each share with limits, one value per date.
#pragma once

#include "kursvang/model/aaben_kunde_fil.h"
#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/skat_linier.h"

#include <memory>
#include <string>
#include <tuple>

namespace kursvang {

// One limit value.
class TGranseObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TGranseObj, 14700)
    KURSVANG_MODEL_COMPARE
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    void SetVaerdi(double value) { GraenseKurs = value; }

    // Files before 200 store no unit size.
    static constexpr auto Felter() {
        using R = TGranseObj;
        using namespace felt;
        return std::tuple{MakeField("GraenseKurs", &R::GraenseKurs).NoXml(),
                          MakeField("GraenseNom", &R::GraenseNom).NoXml(),
                          MakeField("GraenseStkStr", &R::GraenseStkStr).Since(200).NoXml()};
    }

    double GraenseKurs = 0;
    double GraenseNom = 0;
    double GraenseStkStr = 0;
};

// One limit date (a column).
class THeaderDatoObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(THeaderDatoObj, 16100)
    KURSVANG_MODEL_COMPARE

    static constexpr auto Felter() {
        using R = THeaderDatoObj;
        using namespace felt;
        return std::tuple{MakeField("GraenseDato", &R::GraenseDato).NoXml()};
    }

    double GraenseDato = 0;
};

// The limit values of one share, one per date.
class TGransePrAktieObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TGransePrAktieObj, 14800)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    std::int32_t CountGranseObj() const;
    TGranseObj& GetGranseObj(std::int32_t index) const;
    std::unique_ptr<TGranseObj> CreateGranseObj();
    TGranseObj& AddGranseObj(std::unique_ptr<TGranseObj> value);
    void DeleteGranseObj(TGranseObj& value);
    void Clear();

    // The newest layout; the values' list follows. Files before 200 store an
    // old securities number in place of the code, and are read apart.
    static constexpr auto Felter() {
        using R = TGransePrAktieObj;
        using namespace felt;
        return std::tuple{
            MakeField("Fondskode", &R::Fondskode).NoXml(),
            MakeField("AvanceIndgangsvrdiFaktisk", &R::AvanceIndgangsvrdiFaktisk).Since(660).NoXml()};
    }

    std::string Fondskode;
    bool AvanceIndgangsvrdiFaktisk = false;

private:
    friend class TAktieGranserAll;
    std::unique_ptr<TBusinessObjList> list_;
};

// The limits of one person.
class TAktieGranserAll : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TAktieGranserAll, 14600)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    std::int32_t CountAktieGranser() const;
    std::int32_t CountGranseDatoer() const;
    TGransePrAktieObj& GetAktieGranser(std::int32_t index) const;
    THeaderDatoObj& GetGranseDatoer(std::int32_t index) const;
    std::unique_ptr<TGransePrAktieObj> CreateAktieGranser();
    TGransePrAktieObj& AddAktieGranser(std::unique_ptr<TGransePrAktieObj> row);
    std::unique_ptr<THeaderDatoObj> CreateGranseDato();
    THeaderDatoObj& AddGranseDato(std::unique_ptr<THeaderDatoObj> date);
    void Clear();
    void RemoveAktieGranser(const std::string& code);
    void SkalerGranser(const std::string& code, double oldHolding, double newHolding);
    void SortByFondskode();
    void DropDatoerFoer(std::int32_t year);
    void MoveDatesOneYear();

private:
    std::unique_ptr<TBusinessObjList> aktier_;
    std::unique_ptr<TBusinessObjList> datoer_;
};

// The customer's container: one TAktieGranserAll per person (index 0 person 1).
class TAktieGranserPerson : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TAktieGranserPerson, 16800)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    std::int32_t CountAktieGraenseAll() const;
    TAktieGranserAll& GetAktieGraenseAll(std::int32_t index) const;
    std::unique_ptr<TAktieGranserAll> CreateAktieGraenseAll();
    TAktieGranserAll& AddAktieGraenseAll(std::unique_ptr<TAktieGranserAll> person);
    void Clear();
    void RemoveFondskode(const std::string& code);
    void SortByFondskode();
    // Each limit price of that share is divided by newHolding, then multiplied by oldHolding.
    void SkalerGranser(const std::string& code, double oldHolding, double newHolding);
    void DropDatoerFoer(std::int32_t year);
    void RenameFondskode(const std::string& oldCode, const std::string& newCode);
    // With "P-A-2-1-1" in the open file's name every date moves one year.
    void Aarsrulning(const AabenKundeFil& fil);
    // The person exists, has share rows, and some row has a different number
    // of values than the first.
    bool HarUligeGranser(std::int32_t index) const;
    // Replaces every person's limits by those the limit check gave back; a person's dates come from its
    // first share.
    void Anvend(const Graenser& graenser);

private:
    std::unique_ptr<TBusinessObjList> list_;
};

// The ISIN code of an old securities number: "DK00" + N + the check digit of
// "DK00" + N + "0". Securities and limit rows of old files use the same rule.
std::string GammelIsinKode(std::int32_t number);

} // namespace kursvang
