// Movements: dated events in the holding of one security by one person.
#pragma once

#include "kursvang/model/aaben_kunde_fil.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/valuta.h"

#include <cmath>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kursvang {

class TXmlTransformer;
class TXmlMapper;

// What the checks of a security's movements read once for all of them: the security (none when the movement
// has none), today's date (read for level 0 only) and the run that hears every check (none: the window's run,
// which stops at the first failure).
struct BevaegelsesTjek {
    const VaerdiPapirView* papir = nullptr;
    double idag = 0;
    const KontrolFund* fund = nullptr;
};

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
    // The base check, then Tjek with the movement's security and today's date.
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    // The movement's own checks of `level`, with what the run read for them.
    virtual bool Tjek(const BevaegelsesTjek& tjek, std::int32_t level, std::string& message,
                      std::int32_t& errorField) const;

    virtual double GetNomBelob() const { return NomBelob; }
    virtual double GetTransOmk() const { return TransOmk; }
    // What the movement adds to its person's holding (a bond's nominal amount,
    // a share's corrected number of units) and the share type whose pool it
    // counts in (a bond has one pool: type 0).
    virtual double BeholdningsAntal() const { return GetNomBelob(); }
    virtual int BeholdningsType() const { return 0; }
    virtual void WriteExcelKolonner(bool /*header*/, TExcelSink& /*sink*/) const {}
    virtual void Aarsrulning(const AabenKundeFil& fil);
    virtual void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const;

    // True for selector 2 (both persons) or the movement's own person (0/1).
    bool IsForPerson(std::int32_t selector) const;
    void WriteExcel(bool header, TExcelSink& sink) const;

    // The security that owns the movement, when it offers the movement queries.
    const VaerdiPapirView* Papir() const;

    // The stored fields in stored order. The kind is stored from version 525
    // (and by 460 to 499, which load reads apart); older files store it in
    // the share's part or not at all.
    static constexpr auto Felter() {
        using R = TBevagelse;
        using namespace felt;
        return std::tuple{
            MakeField("BilagNr", &R::BilagNr).Since(350).Initial("0").Column(1, "Bilagnr."),
            MakeField("NomBelob", &R::NomBelob).Column(4, "Nominel beløb"),
            MakeField("Dato", &R::Dato).Xml(Form::Date).Column(2, "Dato/kl.", Form::DateTimeOrBlank),
            MakeField("TransOmk", &R::TransOmk).Column(6, "Omkostninger i DKK"),
            MakeField("Kurs", &R::Kurs).Column(5, "Kurs"),
            // Written as the XML section's person.
            MakeField("Person", &R::Person).Since(200).NoXml().Column(0, "Ejer", PersonNavnToStr),
            // Each kind of movement starts with its own kind; a copy that
            // dropped it would turn every bond purchase into a sale.
            MakeField("PostType", &R::PostType)
                .Since(525)
                .NotReset()
                .XmlText(PostTypeToStr)
                .Column(3, "Type", PostTypeToStr),
        };
    }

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
    bool FlytDato(const AabenKundeFil& fil, double& dato, TPostType postType) const;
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
    bool Tjek(const BevaegelsesTjek& tjek, std::int32_t level, std::string& message,
              std::int32_t& errorField) const override;
    bool GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                     std::vector<std::string>& warnings) const override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    double BeholdningsAntal() const override { return AntalKorr; }
    int BeholdningsType() const override { return AktieType; }
    void SetAntalKorr(double value) { AntalKorr = value; }
    // Antal and AntalKorr, each times 100 and rounded, differ. Equal numbers round alike, so most
    // movements are answered without rounding (the panel asks it of every movement at each showing).
    bool ErAntalKorrigeret() const {
        return Antal != AntalKorr && std::llround(Antal * 100) != std::llround(AntalKorr * 100);
    }
    TValuta& Valuta() { return *valuta_; }
    const TValuta& Valuta() const { return *valuta_; }

    // The stored fields in stored order (the newest layout; files before 460
    // and from 500 to 524 are read apart), and the share's spreadsheet columns.
    static constexpr auto Felter() {
        using R = TBevagelseAktie;
        using namespace felt;
        return std::tuple{
            MakeField("AktieType", &R::AktieType)
                .Initial(aktAktie)
                .XmlText(AktieTypeToStr)
                .Column(3, "Aktietype", AktieTypeToStr),
            MakeField("DatoB", &R::DatoB).Xml(Form::Date),
            MakeField("NomBelobB", &R::NomBelobB),
            MakeField("KursB", &R::KursB),
            MakeField("HovedAktienar", &R::HovedAktienar)
                .Initial(asEjHovedAktionar)
                .XmlFlag(asHovedAktienar)
                .Column(2, "Hovedaktionær", [](TAktionarStat s) { return AktionarStatOrdToStr(s); }),
            MakeField("Antal", &R::Antal).Column(5, "Antal styk"),
            // Typed with more decimals than the file keeps.
            MakeField("AntalKorr", &R::AntalKorr).Rounded2(),
            MakeChild("Valuta", &R::valuta_, 16700),
            MakeField("StykStr", &R::StykStr).Initial(100.0).Column(4, "Stykstørrelse"),
            MakeField("AutoSkift", &R::AutoSkift).Since(701),
            MakeColumn<R>(0, "Valutakurs",
                          [](TExcelSink& s, const R& r) { s.AddNumber(r.Valuta().GetValutaKurs()); }),
            MakeColumn<R>(1, "Valutakode",
                          [](TExcelSink& s, const R& r) { s.AddText(r.Valuta().GetValutaKode()); }),
        };
    }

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
    void loadOldBand(TStrmDskObj& strm, std::int32_t version);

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
    bool Tjek(const BevaegelsesTjek& tjek, std::int32_t level, std::string& message,
              std::int32_t& errorField) const override;
    bool GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                     std::vector<std::string>& warnings) const override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    void Aarsrulning(const AabenKundeFil& fil) override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    TValuta& Valuta() { return *valuta_; }
    const TValuta& Valuta() const { return *valuta_; }

    // The stored fields in stored order; files before 200 stop after KursB.
    static constexpr auto Felter() {
        using R = TBevagelseObligation;
        using namespace felt;
        return std::tuple{
            MakeField("HandelsRente", &R::HandelsRente),
            MakeField("LaasHandelsRente", &R::LaasHandelsRente).Since(680),
            MakeField("ValoerDato", &R::ValoerDato).Xml(Form::Date).Column(2, "Valørdato", Form::DateOrBlank),
            MakeField("NomBelobB", &R::NomBelobB),
            MakeField("KursB", &R::KursB),
            MakeField("Belob", &R::Belob).Since(200).XmlAt(6),
            MakeChild("Valuta", &R::valuta_, 16700).Since(200).XmlAt(7),
            MakeField("Indeks", &R::Indeks).Since(200).Initial(100.0).XmlAt(5).Column(3, "Indeks"),
            MakeColumn<R>(0, "Valutakurs",
                          [](TExcelSink& s, const R& r) { s.AddNumber(r.Valuta().GetValutaKurs()); }),
            MakeColumn<R>(1, "Valutakode",
                          [](TExcelSink& s, const R& r) { s.AddText(r.Valuta().GetValutaKode()); }),
        };
    }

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

// Rounds to two decimals with halves to the even neighbour (the loaders' rule),
// on the decimal value: the binary noise beside a half does not decide it.
double RoundHalfEven2(double value);

} // namespace kursvang
