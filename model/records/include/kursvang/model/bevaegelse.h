// Movements: dated events in the holding of one security by one person.
#pragma once

#include "kursvang/model/enums.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/valuta.h"

#include <memory>
#include <string>
#include <vector>

namespace kursvang {

class TXmlTransformer;
class TXmlMapper;

class TBevagelse : public TFrrBasis {
public:
    TBevagelse() = default;
    KURSVANG_BUSINESS_CLASS(TBevagelse)
    std::uint16_t RegId() const override { return 13200; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;

    virtual double GetNomBelob() const { return NomBelob; }
    virtual double GetTransOmk() const { return TransOmk; }
    virtual void WriteExcelKolonner(bool /*header*/, TExcelSink& /*sink*/) const {}
    virtual void Aarsrulning();
    virtual void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const;

    // True for selector 2 (both persons) or the movement's own person (0/1).
    bool IsForPerson(std::int32_t selector) const;
    void WriteExcel(bool header, TExcelSink& sink) const;

    // The security that owns the movement, when it offers the movement queries.
    const VaerdiPapirView* Papir() const;

    std::string BilagNr = "0";
    double NomBelob = 0;
    double Dato = 0;
    double TransOmk = 0;
    double Kurs = 0;
    TPersonNavn Person = pPerson1;
    TPostType PostType = ptSalg;
    // Run-time only.
    bool Kopieret = false;
    double OrgDato = 0;
    std::uint8_t OrgPerson = 0;

protected:
    // Moves a date one year by the rule codes of the open file's name.
    bool FlytDato(double& dato, TPostType postType) const;
    void writeXmlBase(TXmlTransformer& xml) const;
    // The base part of a stored record.
    void loadBase(TStrmDskObj& strm);
};

class TBevagelseAktie : public TBevagelse {
public:
    TBevagelseAktie() = default;
    KURSVANG_BUSINESS_CLASS(TBevagelseAktie)
    std::uint16_t RegId() const override { return 13300; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    bool GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                     std::vector<std::string>& warnings) const override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    void SetAntalKorr(double value) { AntalKorr = value; }
    // Antal and AntalKorr, each times 100 and rounded, differ.
    bool ErAntalKorrigeret() const;
    TValuta& Valuta() { return *valuta_; }
    const TValuta& Valuta() const { return *valuta_; }

    TAktieType AktieType = aktAktie;
    double DatoB = 0;
    double NomBelobB = 0;
    double KursB = 0;
    TAktionarStat HovedAktienar = asEjHovedAktionar;
    double Antal = 0;
    double AntalKorr = 0;
    double StykStr = 100;
    bool AutoSkift = false;

private:
    std::unique_ptr<TValuta> valuta_;
};

class TBevagelseObligation : public TBevagelse {
public:
    TBevagelseObligation() = default;
    KURSVANG_BUSINESS_CLASS(TBevagelseObligation)
    std::uint16_t RegId() const override { return 13400; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    bool GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                     std::vector<std::string>& warnings) const override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    void Aarsrulning() override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    TValuta& Valuta() { return *valuta_; }
    const TValuta& Valuta() const { return *valuta_; }

    double HandelsRente = 0;
    bool LaasHandelsRente = false;
    double ValoerDato = 0;
    double NomBelobB = 0;
    double KursB = 0;
    double Indeks = 100;
    double Belob = 0;

private:
    std::unique_ptr<TValuta> valuta_;
};

// The order a security keeps its movements in: by date and time, then
// person 1 before person 2.
bool BevaegelseFoer(const TBevagelse& a, const TBevagelse& b);

// Rounds to two decimals with halves to the even neighbour (the loaders' rule).
double RoundHalfEven2(double value);

} // namespace kursvang
