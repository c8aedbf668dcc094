#pragma once
// A share or an investment certificate of the customer.

#include "kursvang/model/avance.h"
#include "kursvang/model/field_table.h"
#include "kursvang/model/kalkyle_records.h"
#include "kursvang/model/skat_linier.h"
#include "kursvang/model/vaerdi_papir.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace kursvang {

// A share split the movements lack: the moment and the voucher.
struct ManglendeAktiesplit {
    double Moment = 0;
    std::string Bilag;
};

// The answer to the share-split question asked while a file loads: the split
// to file (none: the load goes on without one), and whether no more such
// questions are to be asked.
struct AktieSplitSvar {
    std::optional<ManglendeAktiesplit> Split;
    bool IgnorerAlle = false;
};

class TAktie : public TVaerdiPapir {
public:
    KURSVANG_BUSINESS_CLASS(TAktie)
    std::uint16_t RegId() const override { return 12900; }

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

    TBevagelseAktie* GetBevaegelse(std::int32_t index) const override;
    TAarligOplAktie* GetAarligOpl(std::int32_t index) const override;
    std::unique_ptr<TBevagelse> CreateBevaegelse() override;
    std::unique_ptr<TAarligOpl> CreateAarligOpl() override;
    void FillBevaegelserIAar(TBusinessObjList* list) const override;
    void BeregnPrincipSkift() override;
    void WriteExcelKolonner(bool header, TExcelSink& sink) const override;
    using TVaerdiPapir::FindNegativBeholdningsDato;
    bool FindNegativBeholdningsDato(TPersonNavn person, double& dato) const override;
    void SletAarligOplUdenBevaegelser() override;
    void Aarsrulning(const AabenKundeFil& fil) override;
    void WriteXml(TXmlTransformer& xml, TXmlMapper* mapper) const override;

    double SumNomBelobPersonValgt() const;
    double SumAntal(TPersonNavn person) const;
    double SumAntalKorr(TPersonNavn person) const;
    // SumAntal, SumAntalKorr and GetSidsteBevaegelse of the person, read in one pass over the movements
    // (the share panel asks all three of every share each time it is shown).
    struct TBeholdning {
        double Antal = 0;
        double AntalKorr = 0;
        const TBevagelseAktie* Sidste = nullptr;
    };
    TBeholdning Beholdning(TPersonNavn person) const;
    double GetStykStr(TPersonNavn person, double def, double dato) const;
    void PropagateStykStr();
    double GetUdbytteUdlodningAI(std::int32_t aar, TPersonNavn person) const;
    double GetUdbytteUdlodningKI(std::int32_t aar, TPersonNavn person) const;
    double GetUdbytteUdlodningEjSkat(std::int32_t aar, TPersonNavn person) const;
    double GetUdbytteUdlodningSkat(std::int32_t aar, TPersonNavn person) const;
    bool IsDatoEfterFoersteBevaegelse(TPostType postType, double dato) const;
    bool HarForkertFoersteAktieType(TPersonNavn person) const;
    bool HasAntalKorrektion() const;
    // Applies the new unit values the calculation gave back: the corrected number of each movement in
    // order.
    void AnvendNyeStykvaerdier(const std::vector<double>& vaerdier);
    // Applies the yearly records the calculation gave back for this share: each overwrites the record at
    // its place or is added; records beyond them go. None leaves the records.
    void AnvendAarligOpl(const std::vector<TDekAarligOplAktieRec>& recs);

    // Sales lines per person (computed by the library, never stored).
    std::int32_t CountNySalgPerson() const;
    TNySalgPerson* GetNySalgPerson(std::int32_t index) const;
    std::unique_ptr<TNySalgPerson> CreateNySalgPerson();

    // Status changes between portfolio and group shares.
    std::int32_t CountStatusSkift() const;
    std::int32_t CountStatusSkiftType(std::int32_t type) const;
    TStatusSkifte* GetStatusSkift(std::int32_t index) const;
    std::unique_ptr<TStatusSkifte> CreateStatusSkift();
    TStatusSkifte* AddStatusSkift(std::unique_ptr<TStatusSkifte> entry);
    void DeleteStatusSkift(TStatusSkifte*& entry);
    void NormaliserStatusSkift();
    // Rebuilds the automatic sale and purchase that each change to a group share implies.
    void CreateAutoSkiftBevaegelser();
    void OpdaterAfledteData() override;
    // Files the split missing before the person's movement j (its position
    // among the person's movements; 0 < j): a share split of that movement's
    // person, currency, main-shareholder status and unit size at the moment,
    // with the voucher. None (nullptr) without such a movement.
    TBevagelseAktie* TilfoejManglendeAktiesplit(TPersonNavn person, std::int32_t j,
                                                const ManglendeAktiesplit& split);

    TOSkatObj& OSkat() { return *oSkat_; }
    const TOSkatObj& OSkat() const { return *oSkat_; }

    // The share's own stored fields in stored order (the newest layout; files
    // before 705 are read apart); the tax-line table and the status changes
    // follow them.
    static constexpr auto Felter() {
        using R = TAktie;
        using namespace felt;
        return std::tuple{
            MakeField("HovedAktionar", &R::HovedAktionar)
                .Initial(asEjHovedAktionar)
                .NoXml()
                .Column(0, "Hovedaktionær", AktionarStatToStr),
            MakeField("OvergangDato", &R::OvergangDato).Xml(Form::Date),
            MakeField("OvergangKurs", &R::OvergangKurs),
            MakeField("Kurs190593", &R::Kurs190593),
            MakeField("Kurs060495", &R::Kurs060495),
            MakeField("Kurs160692", &R::Kurs160692),
            MakeField("Kurs271185", &R::Kurs271185),
            MakeField("Kurs180287", &R::Kurs180287),
            MakeField("Kurs010186", &R::Kurs010186),
            MakeField("KUrs010162", &R::KUrs010162),
            MakeField("HovedAkt010781", &R::HovedAkt010781),
            MakeField("HovedEftAkt010781", &R::HovedEftAkt010781),
            MakeField("HovedAkt010787", &R::HovedAkt010787),
            MakeField("HovedAktSalg93", &R::HovedAktSalg93),
            MakeField("HovedAkt180593", &R::HovedAkt180593),
            MakeField("HovedAkt190593", &R::HovedAkt190593),
            MakeField("HovedAkt8387", &R::HovedAkt8387),
            MakeField("HovedAkt8893", &R::HovedAkt8893),
            // The type as older files stored it, written to XML beside the type.
            MakeXmlItem<R>(xmlAktieType180593Old),
            MakeField("AktieType180593", &R::AktieType180593).Initial(aktNoType).XmlText(AktieTypeToStr),
            MakeField("AktieKap", &R::AktieKap),
            MakeField("MedarbAkt", &R::MedarbAkt),
            MakeField("BandlagtAkt", &R::BandlagtAkt),
            MakeField("OmdSFVSO", &R::OmdSFVSO),
            MakeField("OprIndfrFord", &R::OprIndfrFord),
            MakeField("Overkurs", &R::Overkurs),
            MakeField("DodsBo", &R::DodsBo),
            MakeField("OvGraense", &R::OvGraense),
            MakeField("Udbytte", &R::Udbytte),
            MakeField("UdbytteSkat", &R::UdbytteSkat),
            MakeField("InvBevis", &R::InvBevis).Column(1, "Investeringsbevis", BoolToJaNej),
            MakeField("DanskDepot", &R::DanskDepot).Initial(true).Column(2, "Dansk depot", BoolToJaNej),
            MakeField("SelskabAktieType", &R::SelskabAktieType)
                .Initial(satPortefoelje)
                .XmlText(SelskabAktieTypeToStr),
            MakeField("Pgf19Aktie", &R::Pgf19Aktie),
        };
    }

    TAktionarStat HovedAktionar = asEjHovedAktionar;
    double OvergangDato = 0;
    double OvergangKurs = 0;
    double Kurs190593 = 0, Kurs060495 = 0, Kurs160692 = 0, Kurs271185 = 0, Kurs180287 = 0, Kurs010186 = 0,
           KUrs010162 = 0;
    bool HovedAkt010781 = false, HovedEftAkt010781 = false, HovedAkt010787 = false, HovedAktSalg93 = false,
         HovedAkt180593 = false, HovedAkt190593 = false, HovedAkt8387 = false, HovedAkt8893 = false;
    std::uint8_t AktieType180593Old = 0; // the type as files of versions 350 to 659 stored it; memory only
    TAktieType AktieType180593 = aktNoType;
    double AktieKap = 0;
    bool MedarbAkt = false, BandlagtAkt = false;
    double BandlagtKurs = 0; // handed to the library; not stored
    bool OmdSFVSO = false, OprIndfrFord = false, Overkurs = false, DodsBo = false;
    std::int32_t OvGraense = 0;
    double Udbytte = 0, UdbytteSkat = 0;
    bool InvBevis = false;
    bool DanskDepot = true;
    TSelskabAktieType SelskabAktieType = satPortefoelje;
    bool Pgf19Aktie = false;

    // Simulation inputs, set by the simulation dialog and read by the bridge (not stored).
    double KursSalg = 0, Avance = 0, SimDato = 0, KursInterval = 0, NominelInterval = 0;

private:
    void linkOwn();
    static void xmlAktieType180593Old(TXmlTransformer& xml, const TAktie& aktie);

    std::unique_ptr<TObjStrmBase> salgsRecOld_; // read from the oldest files only, never written
    std::unique_ptr<TOSkatObj> oSkat_;
    std::unique_ptr<TBusinessObjList> nySalgPersoner_;
    std::unique_ptr<TBusinessObjList> statusSkift_;
};

// The share-split question asked while files of versions 200 to 299 load (the share as read so far,
// the person and the movement's position among the person's movements). The load files the split the
// answer holds; "ignore all" ends the questions about that person's movements and, kept in the settings,
// about the shares read after it (the other person of the same share is still asked). Without a prompt
// the question is logged and the load goes on.
void SetAktieSplitPrompt(std::function<AktieSplitSvar(const TAktie&, TPersonNavn, std::int32_t)> prompt);

} // namespace kursvang
