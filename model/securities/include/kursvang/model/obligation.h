#pragma once
// A bond of the customer.

#include "kursvang/model/avance.h"
#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/skat_linier.h"
#include "kursvang/model/vaerdi_papir.h"

#include <array>
#include <memory>

namespace kursvang {

class TObligation : public TVaerdiPapir {
public:
    KURSVANG_BUSINESS_CLASS(TObligation)
    std::uint16_t RegId() const override { return 13000; }

    void Init(TBusinessObj* owner, std::uint8_t initMode) override;
    void Save(TStrmDskObj& strm) const override;
    void Load(TStrmDskObj& strm) override;
    void Assign(const TBusinessObj& source, std::uint8_t mode = 0, std::int32_t key = 0,
                std::int32_t extra = 0) override;
    using TBusinessObj::IsEqual;
    bool IsEqual(const TBusinessObj* other, std::uint8_t mode, std::int32_t key,
                 std::int32_t extra) const override;
    bool Validate(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                  std::string& message, std::int32_t& errorField) const override;
    void LinkChildren() override;

    TBevagelseObligation* GetBevaegelse(std::int32_t index) const override;
    TAarligOplObligation* GetAarligOpl(std::int32_t index) const override;
    std::unique_ptr<TBevagelse> CreateBevaegelse() override;
    std::unique_ptr<TAarligOpl> CreateAarligOpl() override;
    void BeregnPrincipSkift() override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    using TVaerdiPapir::FindNegativBeholdningsDato;
    bool FindNegativBeholdningsDato(TPersonNavn person, double& dato) const override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    double SumNomBelobPersonValgt() const;
    double GetUdbytteUdlodningKI(std::int32_t aar) const;
    double GetUdbytteUdlodningAI(std::int32_t aar) const;
    double GetUdbytteUdlodningEjSkat(std::int32_t aar) const;
    double GetUdbytteUdlodningSkat(std::int32_t aar) const;

    std::int32_t CountNySalgPerson() const;
    TNySalgPerson* GetNySalgPerson(std::int32_t index) const;
    std::unique_ptr<TNySalgPerson> CreateNySalgPerson();

    // Accrued interest of a trade of the nominal amount on the value date, through the bridge.
    double BeregnHandelsrente(double belob, double dato) const;
    // A bond read from a file before 715 takes the price database's name for its code, the name it had
    // kept in OldName; once, right after the read, and not while a price update rebuilds the database.
    void OvertagKursdataNavn(const KursOpslag& kurser);
    // Every movement whose accrued interest is not locked gets it recomputed.
    void BeregnHandelsrenter();
    // Applies the yearly records the calculation gave back for this bond: each overwrites the record at its
    // place, or becomes a new record with its price; records beyond them go. None leaves the records.
    void AnvendAarligOpl(const AarligOplObligationRaekke& raekke);

    TOSkatObj& OSkat() { return *oSkat_; }
    const TOSkatObj& OSkat() const { return *oSkat_; }

    // The bond's own stored fields in stored order (the newest layout; files
    // before 705 are read apart); the tax-line table follows them.
    static constexpr auto Felter() {
        using R = TObligation;
        using namespace felt;
        return std::tuple{
            MakeField("RenteSats", &R::RenteSats).Column(0, "Rentesats"),
            MakeField("Tilskriv", &R::Tilskriv)
                .Initial(tsAarlig)
                .XmlText(TilskrivTypeToStr)
                .Column(1, "Tilskrivning", TilskrivTypeToStr),
            MakeField("OpfMinRente", &R::OpfMinRente)
                .Column(5, "Opfyldt mindsterente ved fordrings stiftelse", BoolToJaNej),
            MakeField("ErhvFLaan", &R::ErhvFLaan).Column(6, "Erhvervet for lånte midler", BoolToJaNej),
            MakeField("BorsNot", &R::BorsNot).Initial(true).Column(7, "I dansk depot", BoolToJaNej),
            MakeField("InvBevis", &R::InvBevis).Column(8, "Investeringsbevis", BoolToJaNej),
            MakeField("Kurs311297", &R::Kurs311297),
            MakeField("BenytKurs160692", &R::BenytKurs160692),
            MakeField("VPRegistreret", &R::VPRegistreret)
                .Initial(true)
                .Column(9, "Registreret i værdipapircentralen", BoolToJaNej),
            MakeField("Kurs160692", &R::Kurs160692),
            MakeField("Kurs311290", &R::Kurs311290),
            MakeField("Termin", &R::Termin).Xml(Form::Date).Column(2, "Terminsdato", terminTekst),
            MakeField("OldName", &R::OldName).Since(715),
            MakeField("TidligereRealitationP1", &R::TidligereRealitationP1)
                .Since(705)
                .Column(3, "TidligereRealitationP1", BoolToJaNej),
            MakeField("TidligereRealitationP2", &R::TidligereRealitationP2)
                .Since(705)
                .Column(4, "TidligereRealitationP2", BoolToJaNej),
        };
    }

    double RenteSats = 0;
    TTilskrivType Tilskriv = tsAarlig;
    bool OpfMinRente = false;
    bool ErhvFLaan = false;
    bool BorsNot = true;
    bool InvBevis = false;
    double Kurs311297 = 0;
    bool BenytKurs160692 = false;
    bool VPRegistreret = true;
    double Kurs160692 = 0;
    double Kurs311290 = 0;
    double Termin = 0;
    std::string OldName;
    bool TidligereRealitationP1 = false;
    bool TidligereRealitationP2 = false;

private:
    // Read from a file before 715: the name is still to be taken from the price database.
    bool navnFraKursdata_ = false;

    void linkOwn();
    void loadOldBand(TStrmDskObj& s, std::int32_t version);
    // The term day as day and month.
    static std::string terminTekst(double termin);

    std::unique_ptr<TObjStrmBase> salgsRecOld_;
    std::unique_ptr<TOSkatObj> oSkat_;
    std::unique_ptr<TBusinessObjList> nySalgPersoner_;
};

} // namespace kursvang
