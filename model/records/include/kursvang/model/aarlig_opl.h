// Yearly information of a security for one person and one year.
#pragma once

#include "kursvang/model/enums.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/valuta.h"

#include <array>
#include <cstdint>
#include <memory>

namespace kursvang {

class TXmlTransformer;
class TXmlMapper;
class TAutoKurser;

class TAarligOpl : public TFrrBasis {
public:
    TAarligOpl() = default;
    KURSVANG_BUSINESS_CLASS(TAarligOpl)
    std::uint16_t RegId() const override { return 13800; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;

    virtual void WriteExcelKolonner(bool /*header*/, TExcelSink& /*sink*/) const {}
    // Takes values over from the record of the year before (year roll-over).
    virtual void OvertagForrigeAar(const TAarligOpl& forrige);
    // The year-end price from the price database, when UsedAutoKurs is set.
    virtual void HentAutoKurs(double /*slutDato*/) {}
    virtual void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const;

    void SetKurs(double value) { Kurs = value; }
    void WriteExcel(bool header, TExcelSink& sink) const;
    // The currency rate from the price database, when the currency's automatic flag is set.
    void HentAutoValutaKurs(double slutDato);
    // The month id of the year-end price: (Aar, plus 1 when slutDato lies after 2016) * 100 + month.
    std::int32_t MaanedId(double slutDato) const;

    TValuta& Valuta() { return *valuta_; }
    const TValuta& Valuta() const { return *valuta_; }

    // Two values of the 690 to 709 layout, carried into a share record's 25 % fields.
    std::array<double, 2> Carry{};
    std::int32_t Aar = 0;
    TPersonNavn Person = pPerson1;
    double KursDato = 0;
    double Kurs = 0;
    double UdbytteUdlodningAI = 0;
    double UdbytteUdlodningKI = 0;
    double UdbytteUdlodningSkat = 0;
    double UdbytteUdlodningEjSkat = 0;
    bool UsedAutoKurs = false;
    bool UseMinusAngivelse = false;
    // A Boolean byte: 0 no, 1 yes. The calculation library may hand back other
    // values (a bond statement with 2); the byte is kept as it came, so it
    // reaches the file and the next hand-in unchanged.
    std::uint8_t IndberettetTilSkat = 0;

protected:
    void writeXmlBase(TXmlTransformer& xml, TXmlMapper* mapper) const;
    void readValuta(TStrmDskObj& strm);
    void newValuta();
    const VaerdiPapirView* Papir() const { return FindPapirView(Owner()); }

    std::unique_ptr<TValuta> valuta_;
};

class TAarligOplAktie : public TAarligOpl {
public:
    TAarligOplAktie() = default;
    KURSVANG_BUSINESS_CLASS(TAarligOplAktie)
    std::uint16_t RegId() const override { return 13900; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    void HentAutoKurs(double slutDato) override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    // The 103-byte record of one yearly row of a share for the calculation library.
    void FillAarligOplAktRec(std::array<std::uint8_t, 103>& record) const;

    double UdbytteAI25 = 0;
    double UdbytteEjSkat25 = 0;
    double UdbytteKI25 = 0;
    double UdbytteSkat25 = 0;
};

class TAarligOplObligation : public TAarligOpl {
public:
    TAarligOplObligation() = default;
    KURSVANG_BUSINESS_CLASS(TAarligOplObligation)
    std::uint16_t RegId() const override { return 14000; }

    void Init(TBusinessObj* owner, std::uint8_t mode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode, std::int32_t key, std::int32_t extra) override;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    void HentAutoKurs(double slutDato) override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    double Rente = 0;
    double Indeks = 100;
};

// The order a security keeps its yearly records in: by year, then person 1
// before person 2.
bool AarligOplFoer(const TAarligOpl& a, const TAarligOpl& b);

} // namespace kursvang
