// Sales lines per person and the gain simulation: results of the calculation
// library that are shown and printed but never stored in the customer file.
#pragma once

#include "kursvang/model/frr_basis.h"
#include "kursvang/model/skat_linier.h"

#include <memory>

namespace kursvang {

// One sales line.
class TAvanceObj : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TAvanceObj, 15600)
    KURSVANG_MODEL_COMPARE

    void SetKurs(double value) { Kurs = value; }

    std::int32_t Beskatning = 0;
    double BevDato = 0;
    double NomSalg = 0;
    double KursDato = 0;
    double Kurs = 0;
    double SalgsSum = 0;
    double AnskfSum = 0;
    double SkattefriUdbytte = 0;
    double Nedslag = 0;
    double Avance = 0;
    std::uint8_t FaktiskKurs = 0;
    /// The person's nominal holding of the security at 31-12-2005 (the bridge
    /// works it out from the movements; the library does not report it).
    double NomBeholdning31122005 = 0;
};

// The sales lines of one person.
class TNySalgPerson : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TNySalgPerson, 15400)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;

    std::int32_t CountAvanceObj() const;
    TAvanceObj& GetAvanceObj(std::int32_t index) const;
    // A new line owned by this object, not yet in the list.
    std::unique_ptr<TAvanceObj> CreateAvanceObj();
    TAvanceObj& AddAvanceObj(std::unique_ptr<TAvanceObj> line);
    // Removes the line and frees it.
    void DeleteAvanceObj(TAvanceObj& line);
    void Clear();

private:
    std::unique_ptr<TBusinessObjList> list_;
};

// One simulation row.
class TSingSimAvance : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TSingSimAvance, 15900)
    KURSVANG_MODEL_COMPARE
    void CalcSum(const TObjBase* context, std::int32_t selector, std::int32_t extra1, std::int32_t extra2,
                 double& sum) const override;

    double Interval = 0;
    double Kurs = 0;
    double Avance = 0;
};

// A gain simulation.
class TSimAvance : public TFrrBasis {
public:
    KURSVANG_MODEL_RECORD(TSimAvance, 16000)
    KURSVANG_MODEL_COMPARE
    void LinkChildren() override;

    std::int32_t CountSingSimAvance() const;
    TSingSimAvance& GetSingSimAvance(std::int32_t index) const;
    std::unique_ptr<TSingSimAvance> CreateSingSimAvance();
    TSingSimAvance& AddSingSimAvance(std::unique_ptr<TSingSimAvance> row);
    void DeleteSingSimAvance(TSingSimAvance& row);
    void Clear();

private:
    std::unique_ptr<TBusinessObjList> list_;
};

} // namespace kursvang
