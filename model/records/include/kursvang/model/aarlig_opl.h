// Yearly information of a security for one person and one year.
#pragma once

#include "kursvang/model/aaben_kunde_fil.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/kurs_opslag.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/valuta.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

namespace kursvang {

class TXmlTransformer;
class TXmlMapper;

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
    // Takes values over from the record of the year before (year roll-over of the file).
    void OvertagForrigeAar(const TAarligOpl& forrige, const AabenKundeFil& fil);
    // The year-end price from the price database, when UsedAutoKurs is set.
    virtual void HentAutoKurs(const KursOpslag& /*kurser*/, double /*slutDato*/) {}
    virtual void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const;

    void SetKurs(double value) { Kurs = value; }
    void WriteExcel(bool header, TExcelSink& sink) const;
    // The currency rate from the price database, when the currency's automatic flag is set.
    void HentAutoValutaKurs(const KursOpslag& kurser, double slutDato);
    // The month id of the year-end price: (Aar, plus 1 when slutDato lies after 2016) * 100 + month.
    std::int32_t MaanedId(double slutDato) const;

    TValuta& Valuta() { return *valuta_; }
    const TValuta& Valuta() const { return *valuta_; }

    // The stored fields in stored order (the newest layout; files before 710
    // are read apart), and the spreadsheet columns every yearly row starts with.
    static constexpr auto Felter() {
        using R = TAarligOpl;
        using namespace felt;
        return std::tuple{
            MakeField("Aar", &R::Aar).Column(2, "År", [](std::int32_t aar) { return std::to_string(aar); }),
            // Written as the XML section's person.
            MakeField("Person", &R::Person).Since(200).NoXml().Column(3, "Ejer", PersonNavnToStr),
            MakeChild("Valuta", &R::valuta_, 16700).Since(690),
            MakeField("KursDato", &R::KursDato).Since(690).Xml(Form::Date).Column(7, "Kursdato", Form::Date),
            MakeField("Kurs", &R::Kurs).Since(690).Column(6, "Kurs"),
            MakeField("UdbytteUdlodningAI", &R::UdbytteUdlodningAI)
                .Since(690)
                .Column(8, "Årets udbytte/udlodning, AI"),
            MakeField("UdbytteUdlodningKI", &R::UdbytteUdlodningKI)
                .Since(690)
                .Column(9, "Årets udbytte/udlodning, KI"),
            MakeField("UdbytteUdlodningSkat", &R::UdbytteUdlodningSkat)
                .Since(690)
                .Column(10, "Årets udbytte/udlodning, Skat"),
            MakeField("UdbytteUdlodningEjSkat", &R::UdbytteUdlodningEjSkat)
                .Since(690)
                .Column(11, "Årets udbytte/udlodning, EjSkat"),
            MakeField("UsedAutoKurs", &R::UsedAutoKurs).Since(690),
            MakeField("UseMinusAngivelse", &R::UseMinusAngivelse).Since(690),
            MakeField("IndberettetTilSkat", &R::IndberettetTilSkat)
                .Since(711)
                .Xml(Form::NonZero)
                .Column(12, "Indberettet til Skat", [](std::uint8_t v) { return BoolToJaNej(v != 0); }),
            MakeColumn<R>(0, "Fonds-/ISINkode",
                          [](TExcelSink& s, const R& r) {
                              const VaerdiPapirView* papir = r.Papir();
                              s.AddText(papir != nullptr ? papir->GetFondskode() : std::string());
                          }),
            MakeColumn<R>(1, "Navn",
                          [](TExcelSink& s, const R& r) {
                              const VaerdiPapirView* papir = r.Papir();
                              s.AddText(papir != nullptr ? papir->GetNavn() : std::string());
                          }),
            MakeColumn<R>(4, "Valutakode",
                          [](TExcelSink& s, const R& r) { s.AddText(r.Valuta().GetValutaKode()); }),
            MakeColumn<R>(5, "Valutakurs",
                          [](TExcelSink& s, const R& r) { s.AddNumber(r.Valuta().GetValutaKurs()); }),
        };
    }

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
    void HentAutoKurs(const KursOpslag& kurser, double slutDato) override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    // The 103-byte record of one yearly row of a share for the calculation library.
    void FillAarligOplAktRec(std::array<std::uint8_t, 103>& record) const;

    // The 25 % parts in stored order (the newest layout); the spreadsheet
    // shows the AI and EjSkat parts only for the years they applied to.
    static constexpr auto Felter() {
        using R = TAarligOplAktie;
        using namespace felt;
        return std::tuple{
            MakeField("UdbytteAI25", &R::UdbytteAI25).Since(350),
            MakeField("UdbytteEjSkat25", &R::UdbytteEjSkat25).Since(350),
            MakeField("UdbytteKI25", &R::UdbytteKI25)
                .Since(350)
                .Column(0, "Udbytte KI, del vedr. 25% udbytteskat"),
            MakeField("UdbytteSkat25", &R::UdbytteSkat25)
                .Since(350)
                .Column(1, "Udbytteskat, del vedr. 25% udbytteskat"),
            MakeColumn<R>(2, "Udbytte AI, del vedr. 25% udbytteskat",
                          [](TExcelSink& s, const R& r) { putAar2000(s, r, r.UdbytteAI25); }),
            MakeColumn<R>(3, "Ej udbytteskat, del vedr. 25% udbytteskat",
                          [](TExcelSink& s, const R& r) { putAar2000(s, r, r.UdbytteEjSkat25); }),
        };
    }

    double UdbytteAI25 = 0;
    double UdbytteEjSkat25 = 0;
    double UdbytteKI25 = 0;
    double UdbytteSkat25 = 0;

private:
    static void putAar2000(TExcelSink& sink, const TAarligOplAktie& r, double value) {
        if (r.Aar == 2000 || r.Aar == 2001) {
            sink.AddNumber(value);
        } else {
            sink.AddText("");
        }
    }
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
    void HentAutoKurs(const KursOpslag& kurser, double slutDato) override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    // The stored fields in stored order (the newest layout).
    static constexpr auto Felter() {
        using R = TAarligOplObligation;
        using namespace felt;
        return std::tuple{
            MakeField("Rente", &R::Rente).Column(1, "Rente"),
            MakeField("Indeks", &R::Indeks).Since(200).Initial(100.0).Column(0, "Indeks"),
        };
    }

    double Rente = 0;
    double Indeks = 100;
};

// The order a security keeps its yearly records in: by year, then person 1
// before person 2.
bool AarligOplFoer(const TAarligOpl& a, const TAarligOpl& b);

} // namespace kursvang
