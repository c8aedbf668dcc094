#pragma once
// The customer: the root of everything one customer file holds about one customer and one income year.

#include "kursvang/model/afledte_data.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/avance.h"
#include "kursvang/model/beregning.h"
#include "kursvang/model/beregning_resultat.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/granser.h"
#include "kursvang/model/kalkyle_records.h"
#include "kursvang/model/kunde_record.h"
#include "kursvang/model/kunde_stamdata.h"
#include "kursvang/model/kundens_graenser.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/opdateret_beregning.h"
#include "kursvang/model/person.h"
#include "kursvang/model/security_view.h"
#include "kursvang/model/undergruppe.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kursvang {

class KundensBeregning;
class OpdateretBeregning;
class TXmlTransformer;
class TXmlMapper;

// A customer file that cannot be read: truncated, or an object where the record needs another.
class EKundeFilBeskadiget : public Exception {
public:
    using Exception::Exception;
};

class TKunde : public TFrrBasis, public TKundeStamdata, public KundeView {
public:
    KURSVANG_BUSINESS_CLASS(TKunde)
    std::uint16_t RegId() const override { return 12600; }
    ~TKunde() override;

    void Init(TBusinessObj* owner, std::uint8_t initMode) override;
    // The customer's record in a customer file (kunde_record.h).
    void Save(TStrmDskObj& strm) const override { KundeRecord::Skriv(*this, strm); }
    // Reads the record of the file version being read, then brings the customer up to date (settings,
    // questions through the user-interface seam); prices are applied by AnvendKurserEfterIndlaesning. A
    // truncated or damaged record raises EKundeFilBeskadiget and nothing is kept.
    void Load(TStrmDskObj& strm) override { KundeRecord(*this).Laes(strm); }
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

    // KundeView
    double GetStartDato() const override { return StartDato; }
    double GetSlutDato() const override { return SlutDato; }
    TBeskatning GetBeskatning() const override { return static_cast<TBeskatning>(Beskatning); }
    std::uint8_t GetPersonValgt() const override { return PersonValgt; }
    // The chosen person and the years of AvanceFraDato/AvanceTilDato.
    BeregningsRamme GetBeregningsRamme() const override;
    bool HasValgteUndergrupper() const override;
    const TUndergruppeObj* FindUndergruppe(std::int32_t nummer) const override;
    void WriteAnlaegXml(const std::string& fondsKode, TXmlTransformer& xml) const override;
    // The customer's own calculation in front of the one made for it (none without one,
    // kundens_beregning.h): it brings the derived records of what each question hands in up to date first
    // (opdateret_beregning.h). It keeps no answer: a report run keeps its own (udskrifts_koersel.h).
    Beregning* GetBeregning() const override { return beregning_ ? front_.get() : nullptr; }
    // The bridge behind it, asked as the customer is: only the calculations in front of it ask it (the
    // customer's own and a report run's, udskrifts_koersel.h). Raises "Beregningsmodulet er ikke startet."
    // when there is none.
    Beregning& Bro() const;
    // Every security's derived records brought up to date, as a hand-in of all of them does (afledte_data.h).
    void OpdaterAfledteData() { AfledteData(*this).Opdater(); }
    const KursOpslag& Kurser() const override;
    void DropGranseDatoerFoerFoersteBevaegelse() override {
        granser_->DropDatoerFoer(GetFoersteBevaegelsesAar());
    }
    using KundeView::KontrollerGraenser;
    std::int32_t KontrollerGraenser(const BeregningsPeriode& periode) override {
        return Graenser().Kontroller(periode);
    }
    // The customer's limit control (kundens_graenser.h).
    KundensGraenser Graenser() { return KundensGraenser(*this); }

    // ---- Accessors ----
    double GetOnskAfskPct(int index) const { return OnskAfskPct[index == 0 ? 0 : 1]; }
    void SetOnskAfskPct(int index, double value) { OnskAfskPct[index == 0 ? 0 : 1] = value; }
    void SetStartDato(double date) { StartDato = date; }
    void SetSlutDato(double date) { SlutDato = date; }
    std::uint8_t SetPersonValgt(std::uint8_t person) { return PersonValgt = person; }
    bool IsPerson1Valgt() const { return PersonValgt == 0; }
    TPersonNavn PersonValgtNavn() const { return PersonValgt == 0 ? pPerson1 : pPerson2; }

    TPerson& Person1() { return *person1_; }
    const TPerson& Person1() const { return *person1_; }
    TPerson& Person2() { return *person2_; }
    const TPerson& Person2() const { return *person2_; }
    TBusinessObjList& Aktier() { return *aktier_; }
    const TBusinessObjList& Aktier() const { return *aktier_; }
    TBusinessObjList& Obligationer() { return *obligationer_; }
    const TBusinessObjList& Obligationer() const { return *obligationer_; }
    TBusinessObjList& Undergrupper() { return *undergrupper_; }
    const TBusinessObjList& Undergrupper() const { return *undergrupper_; }
    TAktieGranserPerson& AktieGranserPerson() { return *granser_; }
    const TAktieGranserPerson& AktieGranserPerson() const { return *granser_; }
    // Replaces the limit container (an empty one when none is given).
    void ResetAktieGranserPerson(std::unique_ptr<TAktieGranserPerson> granser = nullptr);
    TSimAvance& SimAvance() { return *simAvance_; }
    // Replaces the simulation list (the bridge's sale simulation).
    void SetSimAvance(std::unique_ptr<TSimAvance> sim);
    THuskTabObj& HuskTab(int index) { return *huskTab_[static_cast<std::size_t>(index)]; }

    // ---- Upkeep ----
    // Every share's yearly records (TVaerdiPapir::OpdaterAarligOpl). The pass makes nothing new when
    // nothing changed since it last ran.
    void OpdaterAarligOplAktier();
    // The limit check when the container holds no per-person entry; 0 otherwise.
    std::int32_t CheckGranser() { return Graenser().KontrollerUdenGraenser(); }
    // 2010 when SlutDato lies before 31-12-2009, else 2009.
    std::int32_t GetAktieAarForBeregning() const override;

    // ---- Counting and finding ----
    std::int32_t CountAktier(bool all) const;
    std::int32_t CountObligationer(std::int32_t kind, bool all) const;
    std::int32_t CountAktierForPerson(TPersonNavn person) const;
    // Whether the person's limit group (the person alone when cohabiting, else both persons) has a
    // movement dated before 2006 in a listed share: the group whose listed holding the limits test,
    // so that its entry values are relevant, for one such share as for many.
    bool HarNoteretAktieFoer2006(TPersonNavn person) const;
    std::int32_t CountObligationerForPerson(TPersonNavn person) const;
    TAktie* GetAktie(std::int32_t index) const;
    TObligation* GetObligation(std::int32_t index) const;
    TAktie* FindAktie(const std::string& isin) const;
    TObligation* FindObligation(const std::string& isin) const;
    TAktie* FindAktieByNavn(const std::string& navn) const;
    TObligation* FindObligationByNavn(const std::string& navn) const;
    bool AktieExists(const std::string& isin) const { return FindAktie(isin) != nullptr; }
    bool ObligationExists(const std::string& isin) const { return FindObligation(isin) != nullptr; }
    static std::int32_t IndexOfFondskode(const TBusinessObjList& list, const std::string& isin);
    static bool FindPapirNavn(const TBusinessObjList& list, const std::string& isin, std::string& navn);
    static bool FindPapirFondskode(const TBusinessObjList& list, const std::string& navn, std::string& isin);

    // ---- Adding and deleting ----
    std::unique_ptr<TAktie> CreateAktie();
    std::unique_ptr<TObligation> CreateObligation();
    TAktie* AddAktie(std::unique_ptr<TAktie> aktie);
    TObligation* AddObligation(std::unique_ptr<TObligation> obligation);
    void DeleteAktie(TAktie*& aktie);
    void DeleteObligation(TObligation*& obligation);
    void DeleteAktierExcept(const std::string& isin);
    void DeleteAktierExceptTyped(const std::string& isin) { DeleteAktierExcept(isin); }
    void DeleteObligationerExcept(const std::string& isin);
    void RenameGranseFondskode(const std::string& oldIsin, const std::string& newIsin) {
        granser_->RenameFondskode(oldIsin, newIsin);
    }
    void SortAktier();
    void SortObligationer();

    // ---- Subgroups ----
    std::int32_t CountUndergrupper() const;
    TUndergruppeObj* GetUndergruppe(std::int32_t index) const;
    std::int32_t IndexOfUndergruppe(std::int32_t nummer) const;
    std::unique_ptr<TUndergruppeObj> CreateUndergruppe();
    TUndergruppeObj* AddUndergruppe(std::unique_ptr<TUndergruppeObj> undergruppe);
    void DeleteUndergruppe(TUndergruppeObj*& undergruppe);
    void GetUndergruppeNavne(std::vector<std::string>& strings) const;
    bool FindPapirMedUndergruppe(std::int32_t nummer, std::string& text) const;
    void SortUndergrupper();

    // ---- Persons ----
    void DeletePersonData(TPersonNavn person);
    // Whether the person (the chosen person when none is given) sold a share / a bond or has a taxation
    // principle given for one.
    bool HasAktieSalg() const { return HasAktieSalg(PersonValgtNavn()); }
    bool HasObligationSalg() const { return HasObligationSalg(PersonValgtNavn()); }
    bool HasAktieSalg(TPersonNavn person) const;
    bool HasObligationSalg(TPersonNavn person) const;
    void GetKundeNavne(std::vector<std::string>& strings) const;
    bool CheckIndgangsvaerdier(std::string& message, bool strict) const;
    // The person's limits the selected person's entry values are kept in: cohabitants keep a set each, a
    // married couple (and a single person) shares the first.
    std::int32_t IndgangsvaerdiIndex() const { return (CivilTilstand == 2 && PersonValgt == 1) ? 1 : 0; }
    void CheckPerson2Data();

    // ---- A calculation's results, applied (see beregning_resultat.h) ----
    // The sales lines go to the securities' lines per person; their sums and the tax fields are read from the
    // result.
    void AnvendAvanceAktier(const AvanceAktierResultat& resultat);
    void AnvendAvanceObligationer(const AvanceObligationerResultat& resultat);
    void AnvendAarligOplObligationer(const AarligeOplObligationer& resultat);
    // The simulation list is replaced; the shares' yearly records and sales lines are applied.
    void AnvendSimAvance(const SimAvanceResultat& resultat);
    // The limits of a limit check replace the customer's; a check that computed none leaves them.
    void AnvendGraenser(const GraenseKontrolResultat& resultat) { Graenser().Anvend(resultat); }

    // ---- Calculations (failures shown with the common calculation-error message unless said) ----
    void BeregnAarligOplAktier();
    void BeregnAarligOplObligationer();
    void BeregnMarkeredeAarligOpl();
    void BeregnAarligOplAktierPerson();       // failures pass on
    void BeregnAarligOplObligationerPerson(); // failures pass on
    void BeregnNyeStykvaerdier();
    void BeregnHandelsrenter();
    // This customer's limit check for the period, once per customer (RunGranseKontrol).
    std::int32_t CheckGranserEnGang(const BeregningsPeriode& periode) {
        return Graenser().KontrollerEnGang(periode);
    }
    // The figures for the sibling tax program: first the limit check (as KontrollerGraenser), whose limits
    // are stored (its failures are shown and passed over), then the figures with the limits as they are
    // now. Failures of the figures pass on.
    [[nodiscard]] OverfoerselResultat BeregnOverfoersel();

    // ---- Period and dates ----
    void CheckRegnskabsperiode(bool ask);
    void FlytFraTilDatoerEtAar();
    void DeleteModificeredeKurser(double date);
    bool HasPapirMedPeriodeDatoer(const std::string& oldDdmm, const std::string& newDdmm) const;
    void GetPapirerMedPeriodeDatoer(const std::string& oldDdmm, const std::string& newDdmm,
                                    std::vector<std::string>& aktierNy,
                                    std::vector<std::string>& obligationerNy,
                                    std::vector<std::string>& aktierGamle,
                                    std::vector<std::string>& obligationerGamle) const;
    void FlytGranseDatoer(const std::string& oldDdmm, const std::string& newDdmm) {
        Graenser().FlytDatoer(oldDdmm, newDdmm);
    }
    bool IsIkkeAar2016() const;

    // ---- Years and flags ----
    std::int32_t GetFoersteAar(std::int32_t kind) const;
    std::int32_t GetSidsteAar(std::int32_t kind) const;
    std::int32_t GetFoersteBevaegelsesAar() const;
    std::int32_t GetFoersteStatusAar() const;
    void SetPapirPersonFlag(std::int32_t kind, int slot, bool value);
    bool HasAntalKorrektioner() const;
    std::int32_t CountUnoteredeLagerAktier() const;

    // ---- Changes of taxation principle ----
    void BeregnStatusSkift();
    std::int32_t CountAktieStatusSkift() const;
    std::int32_t CountObligationStatusSkift() const;
    bool CheckStatusSkift(bool& first);
    void ClearStatusSkift();
    void GetAktieStatusSkiftTekster(std::vector<std::string>& strings) const;
    void GetObligationStatusSkiftTekster(std::vector<std::string>& strings) const;

    // ---- Opening a file ----
    // True for a customer read from a customer file of version 680 or older: the accrued interest of its
    // bonds' movements is computed anew where such a file is opened (BeregnHandelsrenterVedAabning). Reading
    // the file computes nothing.
    bool HandelsrenterBeregnesVedAabning() const { return indlaestVersion_ && *indlaestVersion_ <= 680; }
    // The accrued interest of every bond's unlocked movements computed anew by the calculation the customer
    // is bound to; a failure is shown and the next movement goes on.
    void BeregnHandelsrenterVedAabning() { KundeRecord(*this).BeregnHandelsrenterVedAabning(); }

    // ---- Prices and the year ----
    // The price database the automatic prices come from (not owned; nothing is found until one is set).
    // Whoever opens the customer sets it.
    void SetKurser(const KursOpslag* kurser);
    // What a customer just read takes from the price database: the names of bonds from files before 715,
    // then the automatic prices and currency rates. The reading itself reads no prices; whoever opens
    // the file calls this once the customer is read.
    void AnvendKurserEfterIndlaesning() { KundeRecord(*this).AnvendKurserEfterIndlaesning(); }
    void HentAutoKurser();
    void HentAutoValutaKurser();
    // Moves the customer on one year; which steps run depends on the codes in the file's name.
    void Aarsrulning(const AabenKundeFil& fil);

    // ---- XML ----
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const;

    // ---- Run-time fields (not stored) ----
    double AvanceFraDato = 0;
    double AvanceTilDato = 0;
    std::int32_t IndgVrdi = 0;
    std::int32_t Indeksering = 0;
    std::uint8_t TraeSkift = 0;
    std::uint8_t GenskabTabelPosition = 0;
    std::uint8_t GranserKontrolleret = 0;
    // Writes the transfer rows of one ISIN into the customer's XML; set by the exporter, not owned.
    std::function<void(const std::string& fondsKode, TXmlTransformer& xml)> AnlaegPrXml;

private:
    void anvendSalgsLinier(const TBusinessObjList& papirer, const SalgsLinier& salgsLinier);
    // The share yearly records of the ISIN (empty: every share), computed by the shares, then logged by the
    // bridge.
    void aarligOplAktier(const std::string& isin);
    template <class T>
    T* papir(const TBusinessObjList& list, std::int32_t index) const;

    std::unique_ptr<TPerson> person1_;
    std::unique_ptr<TPerson> person2_;
    std::unique_ptr<TBusinessObjList> aktier_;
    std::unique_ptr<TBusinessObjList> obligationer_;
    std::unique_ptr<TBusinessObjList> undergrupper_;
    std::unique_ptr<TAktieGranserPerson> granser_;
    std::unique_ptr<TSimAvance> simAvance_;
    std::array<std::unique_ptr<THuskTabObj>, 4> huskTab_;
    std::unique_ptr<TObjStrmBase> gammelFremFortUndSkud_;
    // The version of the customer file this customer was read from; none when it was not read from one.
    std::optional<std::int32_t> indlaestVersion_;
    // The year of the first movement over all shares, read once while OpdaterAarligOplAktier brings every
    // share's yearly records up to date (no movement changes meanwhile, and each share asks for it).
    std::optional<std::int32_t> foersteBevaegelsesAarUnderOpdatering_;
    const KursOpslag* kurser_ = nullptr;
    // Writes and reads the owned objects.
    friend class KundeRecord;
    // The calculation made for this customer, while it lives (it registers itself); the customer tells it
    // when the customer goes first.
    friend class KundensBeregning;
    KundensBeregning* beregning_ = nullptr;
    // The calculation in front of the one made for the customer, while there is one.
    std::unique_ptr<OpdateretBeregning> front_;
};

// The sales lines a gains calculation returned for the security at `index` of its list and the person (0 or
// 1), read as the customer reads them when it keeps them; nullptr when none came back.
std::shared_ptr<const TNySalgPerson> LaesSalgsLinier(const TVaerdiPapir& papir, std::size_t index,
                                                     std::uint8_t person, const SalgsLinier& salgsLinier);

// The nearest customer up the owner chain from Obj (Obj itself included); nullptr when none.
TKunde* FindKunde(const TBusinessObj* obj);

// The year roll-over saves the customer file through the main window; the program installs the routine.
void SetGemKundeFil(std::function<void()> save);

// Registers the loaders of the customer, shares and bonds with the model's class factory (idempotent).
void RegisterKundeClasses();

} // namespace kursvang
