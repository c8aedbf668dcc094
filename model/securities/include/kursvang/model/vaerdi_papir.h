#pragma once
// The security base class: what shares and bonds have in common (identity, currency, subgroup, per-person
// taxation settings, the period of a §19 company) and the three lists it owns: movements, yearly records
// and modified mark-to-market prices. Shares and bonds derive from it; it is never stored on its own.

#include "kursvang/model/aarlig_opl.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/excel_sink.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/papir_upkeep.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/model/valuta.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kursvang {

class Beregning;
class TXmlTransformer;
class TXmlMapper;

// The parenthesised sentence of the model's index errors.
extern const char* const kHotlineSaetning;

class TVaerdiPapir : public TFrrBasis, public VaerdiPapirView {
public:
    KURSVANG_BUSINESS_CLASS(TVaerdiPapir)
    std::uint16_t RegId() const override { return 12800; }
    ~TVaerdiPapir() override;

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
    bool GetWarnings(const TObjBase* context, std::int32_t level, std::uint8_t mode, std::int32_t key,
                     std::vector<std::string>& warnings) const override;
    void LinkChildren() override;

    // ---- Movements ----
    // The movement at Index; EFRRException outside the list.
    virtual TBevagelse* GetBevaegelse(std::int32_t index) const;
    // A new movement of the security's kind, owned by it, not yet in the list.
    virtual std::unique_ptr<TBevagelse> CreateBevaegelse() { return nullptr; }
    // Appends, re-sorts (date, then person) and marks the movement copied. Answers the movement.
    virtual TBevagelse* AddBevaegelse(std::unique_ptr<TBevagelse> movement);
    // Removes the movement from the list and frees it.
    virtual void DeleteBevaegelse(TBevagelse* movement);
    // Selector 2: every movement; 0 or 1: those of person 1 or 2 (other values raise the conversion error).
    std::int32_t CountBevaegelser(std::int32_t selector) const override;
    std::int32_t CountBevaegelserPerson(TPersonNavn person) const override;
    // Whether a movement is for the person selector (0 person 1, 1 person 2, 2 either): stops at the first
    // one, where counting them walks every movement.
    bool HarBevaegelseFor(std::int32_t personValg) const;
    // CountBevaegelserPerson(person) > 0, answered at the person's first movement.
    bool HarBevaegelserPerson(TPersonNavn person) const;
    // Adds to the caller's list (by reference) every movement dated in 2016.
    virtual void FillBevaegelserIAar(TBusinessObjList* list) const;
    void SortBevaegelser();
    std::int32_t CountBevaegelserPaaDato(TPersonNavn person, double dato) const;
    TBevagelse* FindBevaegelsePaaDato(TPersonNavn person, double dato) const;
    // The N-th (from 0) movement of the person; EFRRException when there is none.
    TBevagelse* GetBevaegelseForPerson(TPersonNavn person, std::int32_t n) const;
    bool HasSalg(TPersonNavn person) const;
    double SumNomBelob(TPersonNavn person) const;
    /// The person's nominal holding at the end of the day `dato` (movements up to and including it).
    double NomBeholdningPaaDato(TPersonNavn person, double dato) const;
    const TBevagelse* GetFoersteBevaegelse(TPersonNavn person) const override;
    double GetFoersteBevaegelsesDato(TPersonNavn person) const override;
    // The person's movement with the latest date (the first of equals); none for a kind of security that
    // keeps no latest movement (HarSidsteBevaegelse).
    const TBevagelse* GetSidsteBevaegelse(TPersonNavn person) const;
    bool HarSidsteBevaegelse() const { return VaerdipapirType == 1 || VaerdipapirType == 2; }
    double GetSidsteBevaegelsesDato(TPersonNavn person) const;
    // Year of the first / last movement in list order; 2016 without movements.
    std::int32_t GetFoersteBevaegelsesAar() const;
    std::int32_t GetSidsteBevaegelsesAar() const;
    // True with the person of the first movement whose date is 0.
    bool HasBevaegelseUdenDato(TPersonNavn& person) const;

    // ---- Yearly records ----
    virtual TAarligOpl* GetAarligOpl(std::int32_t index) const;
    virtual std::unique_ptr<TAarligOpl> CreateAarligOpl() { return nullptr; }
    virtual TAarligOpl* AddAarligOpl(std::unique_ptr<TAarligOpl> record);
    virtual void DeleteAarligOpl(TAarligOpl* record);
    std::int32_t CountAarligOpl() const;
    // The index of the first record of the year and person; -1 when none or when Aar is 0 or below.
    virtual std::int32_t IndexOfAarligOpl(std::int32_t aar, TPersonNavn person) const;
    virtual void ClearAarligOpl();
    std::int32_t CountAarligOplPerson(TPersonNavn person) const;
    std::int32_t GetFoersteAarligOplAar() const;
    void SortAarligOpl();

    // ---- Modified mark-to-market prices ----
    std::int32_t CountModificeredeKurser() const;
    TModificeretLagerprincipKurser* GetModificeretKurs(std::int32_t index) const;
    std::unique_ptr<TModificeretLagerprincipKurser> CreateModificeretKurs();
    TModificeretLagerprincipKurser* AddModificeretKurs(std::unique_ptr<TModificeretLagerprincipKurser> entry);
    void DeleteModificeretKurs(TModificeretLagerprincipKurser* entry);
    void ClearModificeredeKurser();
    void DeleteModificeredeKurserPaaDagMaaned(const std::string& ddmm);
    bool HasModificeretKursPaaDato(double dato) const;
    void CreateModificeredeKurser() { PapirUpkeep(*this).CreateModificeredeKurser(); }
    void OpdaterModificeredeKurser() { PapirUpkeep(*this).OpdaterModificeredeKurser(); }
    void SortModificeredeKurser();
    // The records the security derives from its own data, brought up to date before a calculation hands it
    // in: the modified prices from the yearly records (when the period ends on the security's day and
    // month); a share adds its automatic movements at its status changes.
    virtual void OpdaterAfledteData();

    // ---- Checks and subclass hooks ----
    bool CheckNegativBeholdning(std::uint8_t orgPerson, TPersonNavn person, TAktieType aktieType,
                                double antal, double dato, double orgDato, double& negDato,
                                std::int32_t& negPerson) const override;
    virtual void BeregnPrincipSkift() {}
    virtual void WriteExcelKolonner(bool /*header*/, TExcelSink& /*sink*/) const {}
    // The first date at which the person's running holding is negative.
    virtual bool FindNegativBeholdningsDato(TPersonNavn person, double& dato) const;
    double FindNegativBeholdningsDato(TPersonNavn person) const override;
    virtual void SletAarligOplUdenBevaegelser();
    virtual void Aarsrulning(const AabenKundeFil& fil);

    // ---- Upkeep ----
    // Income year of a date (the earlier first movement date of the two persons for 0); 0 without owner.
    std::int32_t GetIndkomstAar(double dato) const;
    // The security's upkeep (papir_upkeep.h).
    void OpretManglendeAarligOpl() { PapirUpkeep(*this).OpretManglendeAarligOpl(); }
    void OpdaterAarligOpl() { PapirUpkeep(*this).OpdaterAarligOpl(); }
    void HentAutoKurser(const KursOpslag& kurser, double slutDato) {
        PapirUpkeep(*this).HentAutoKurser(kurser, slutDato);
    }
    void HentAutoValutaKurser(const KursOpslag& kurser, double dato) {
        PapirUpkeep(*this).HentAutoValutaKurser(kurser, dato);
    }
    void FlytPgf19Periode() { PapirUpkeep(*this).FlytPgf19Periode(); }

    // ---- Texts, flags, output ----
    std::string GetFondskode() const override { return Fondskode; }
    std::string GetNavn() const override;
    std::string GetValutaKode() const override { return valuta_ ? valuta_->GetValutaKode() : std::string(); }
    bool ErAktie() const override { return VaerdipapirType == 1; }
    bool IsDKK() const;
    bool GetPersonFlag(TPersonNavn person, int slot) const;
    void SetPersonFlag(TPersonNavn person, int slot, bool value);
    void ClearPersonFlags();
    bool IsUndergruppeValgt() const;
    bool ErPrincipUangivet(TPersonNavn person) const;
    void WriteExcel(bool header, TExcelSink& sink) const override;
    virtual void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const;

    TValuta& Valuta() { return *valuta_; }
    const TValuta& Valuta() const { return *valuta_; }
    TBusinessObjList& Bevaegelser() { return *bevaegelser_; }
    const TBusinessObjList& Bevaegelser() const { return *bevaegelser_; }
    TBusinessObjList& AarligeOpl() { return *aarligeOpl_; }
    const TBusinessObjList& AarligeOpl() const { return *aarligeOpl_; }
    TBusinessObjList& ModificeredeKurser() { return *modKurser_; }
    const TBusinessObjList& ModificeredeKurser() const { return *modKurser_; }

    // The customer that owns the security (through the owner chain); nullptr when none.
    const KundeView* Kunde() const;
    // The calculation of that customer (KundeView::StartetBeregning); raises "Beregningsmodulet er ikke
    // startet." when there is no customer or it has no calculation.
    Beregning& KundeBeregning() const;

    // The stored fields in stored order (the newest layout; files before 680
    // are read apart), their XML places and spreadsheet columns. The name is
    // copied, compared and shown without surrounding blanks; the lists follow
    // the fields in the file, and the currency is copied and compared after
    // them, so its code reaches the copied movements.
    static constexpr auto Felter() {
        using R = TVaerdiPapir;
        using namespace felt;
        return std::tuple{
            MakeField("Navn", &R::Navn)
                .CopiedBy(kopierNavn)
                .ComparedBy(sammeNavn)
                .XmlText(trimmetNavn)
                .XmlAt(1)
                .Column(1, "Navn", trimmetNavn),
            MakeField("VaerdipapirType", &R::VaerdipapirType).NoXml(),
            MakeField("Fondskode", &R::Fondskode).XmlAt(0).Column(0, "Isinkode"),
            MakeChild("Valuta", &R::valuta_, 16700).CopiedApart().XmlAt(3),
            MakeField("Noteret", &R::Noteret)
                .Since(704)
                .Initial(true)
                .XmlAt(2)
                .Column(2, "Noteret", BoolToJaNej),
            MakeField("BeregnAarlige", &R::BeregnAarlige).Initial(true).XmlAt(6),
            MakeField("Undergruppe", &R::Undergruppe).XmlAt(4),
            MakeXmlItem<R>(5, xmlUndergruppeTekst),
            MakeField("BeregningsPrincipP1", &R::BeregningsPrincipP1)
                .NoXml()
                .Column(5, "BeregningsPrincipP1"),
            MakeField("BeregningsPrincipP2", &R::BeregningsPrincipP2)
                .NoXml()
                .Column(6, "BeregningsPrincipP2"),
            MakeField("PrincipSkiftP1", &R::PrincipSkiftP1).Since(705).NoXml(),
            MakeField("PrincipSkiftP2", &R::PrincipSkiftP2).Since(705).NoXml(),
            MakeField("IndkomstAarP1", &R::IndkomstAarP1).XmlAt(7).Column(7, "IndkomstAarP1"),
            MakeField("IndkomstAarP2", &R::IndkomstAarP2).XmlAt(8).Column(8, "IndkomstAarP2"),
            MakeField("FraDato", &R::FraDato)
                .Xml(Form::Date)
                .XmlAt(9)
                .Column(9, "FraDato", Form::DateOrBlank),
            MakeField("TilDato", &R::TilDato)
                .Xml(Form::Date)
                .XmlAt(10)
                .Column(10, "TilDato", Form::DateOrBlank),
            MakeField("IndbTilSkatP1", &R::IndbTilSkatP1)
                .Since(705)
                .Initial(true)
                .XmlAt(11)
                .Column(11, "IndbTilSkatP1", BoolToJaNej),
            MakeField("IndbTilSkatP2", &R::IndbTilSkatP2)
                .Since(705)
                .Initial(true)
                .XmlAt(12)
                .Column(12, "IndbTilSkatP2", BoolToJaNej),
            MakeField("NaeringP1", &R::NaeringP1).Since(705).NoXml().Column(13, "NæringP1", BoolToJaNej),
            MakeField("NaeringP2", &R::NaeringP2).Since(705).NoXml().Column(14, "NæringP2", BoolToJaNej),
            MakeColumn<R>(3, "Default valuta",
                          [](TExcelSink& s, const R& r) { s.AddText(r.GetValutaKode()); }),
            MakeColumn<R>(4, "Undergruppe", cellUndergruppe),
        };
    }

    std::uint8_t VaerdipapirType = 0; // 1 share, 2 bond
    std::string Fondskode;
    std::string Navn;
    bool Noteret = true;
    std::int32_t Undergruppe = 0;
    std::array<std::array<bool, 2>, 2> PersonFlag{}; // [person][slot], run-time only
    bool BeregnAarlige = true;
    std::int32_t IndkomstAarP1 = 0;
    std::int32_t IndkomstAarP2 = 0;
    double FraDato = 0;
    double TilDato = 0;
    bool IndbTilSkatP1 = true;
    bool IndbTilSkatP2 = true;
    std::uint8_t BeregningsPrincipP1 = 0; // 0 realisation, 1 mark-to-market
    std::uint8_t BeregningsPrincipP2 = 0;
    bool PrincipSkiftP1 = false;
    bool PrincipSkiftP2 = false;
    bool NaeringP1 = false;
    bool NaeringP2 = false;

protected:
    friend class PapirUpkeep;
    static std::string trimmetNavn(std::string navn);
    static bool sammeNavn(const std::string& a, const std::string& b);
    static void kopierNavn(TVaerdiPapir& papir, const std::string& navn);
    // The subgroup's text, looked up by its number in the owning customer.
    static std::string undergruppeTekst(const TVaerdiPapir& papir, bool& fundet);
    static void xmlUndergruppeTekst(TXmlTransformer& xml, const TVaerdiPapir& papir);
    static void cellUndergruppe(TExcelSink& sink, const TVaerdiPapir& papir);
    // One step of finding the person's movement with the latest date, the first of equals, over the
    // person's movements read in list order: `m` when it is dated after `sidste` (the latest so far, none
    // before the first), else `sidste`.
    template <class Bevaegelse>
    static const Bevaegelse* senereBevaegelse(const Bevaegelse* sidste, const Bevaegelse& m) {
        return !sidste || m.Dato > sidste->Dato ? &m : sidste;
    }

    // The base part of the stored record, by the file version being read.
    void loadBase(TStrmDskObj& strm);
    void saveBase(TStrmDskObj& strm) const;
    void writeXmlBase(TXmlTransformer& xml, TXmlMapper* mapper) const;
    // A currency made by the security itself, whose code changes reach every movement and record.
    void newValuta();
    void ValutaAendret();
    // The per-person fields by person index.
    std::uint8_t& principRef(TPersonNavn p) {
        return p == pPerson1 ? BeregningsPrincipP1 : BeregningsPrincipP2;
    }
    bool& principSkiftRef(TPersonNavn p) { return p == pPerson1 ? PrincipSkiftP1 : PrincipSkiftP2; }
    bool naering(TPersonNavn p) const { return p == pPerson1 ? NaeringP1 : NaeringP2; }
    std::int32_t& indkomstAarRef(TPersonNavn p) { return p == pPerson1 ? IndkomstAarP1 : IndkomstAarP2; }

    std::unique_ptr<TValuta> valuta_;
    std::unique_ptr<TBusinessObjList> bevaegelser_;
    std::unique_ptr<TBusinessObjList> aarligeOpl_;
    std::unique_ptr<TBusinessObjList> modKurser_;

    // Checks every movement with this security and the date of the run in `context` (a TKontrolKoersel; none:
    // the clock read once here).
    // While every movement is validated: what each movement's checks ask of the security, found in one
    // pass over the movements (the holding check, each person's first movement, count and first negative
    // running holding). Null otherwise.
    struct BevaegelsesOverblik;
    bool validerBevaegelser(const TObjBase* context, std::int32_t level, std::string& message,
                            std::int32_t& errorField) const;
    mutable const BevaegelsesOverblik* overblik_ = nullptr;
};

// An owning list of business objects as the securities keep them.
std::unique_ptr<TBusinessObjList> MakeOwningList(TBusinessObj* owner);

} // namespace kursvang
