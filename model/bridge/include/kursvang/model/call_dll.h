#pragma once
// The calculation bridge: the one path from the program to the calculation library. Every operation is one
// self-contained library session: create the library's state, hand in the records the calculation needs,
// compute, read the results back and free the state. The results come back as values, which the caller
// applies to the customer in one named step. A failed library call raises the exception class of that call
// ("Dll" + the call's name + ":" + the cause); the session is freed in every case, and no result of a
// failed operation reaches the customer. A bridge is made for one customer and stays bound to it; it only
// reads it.

#include "kursvang/model/beregning.h"
#include "kursvang/model/calc_routines.h"
#include "kursvang/model/dll_exceptions.h"
#include "kursvang/model/enums.h"
#include "kursvang/model/kalkyle_api.h"
#include "kursvang/model/xml_log.h"

#include <array>
#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace kursvang {

class TKunde;
class TAktie;
class TAktieGranserPerson;
class TObligation;

class TCallDll : public CalcBridgeAccess, public Beregning {
public:
    // Mode codes of the share hand-in.
    enum KaldType : std::int16_t {
        kGraenseKontrol = 1,
        kAvanceAktie = 2,
        kSimAvance = 3,
        kStatus = 4,
        kOvsOgNote = 5,
        kNoteRegnskab = 6,
        kTotalOvs = 7,
        kNyeStykvaerdier = 8,
        kOverfoersel = 9,
        kTest = 99,
    };

    // A bridge bound for its whole life to kunde; without a customer it answers the library's version and
    // calculates nothing for customers (it says so).
    TCallDll(IKalkyle& library, TXMLLog& log, const TKunde* kunde = nullptr);
    ~TCallDll() override;
    TCallDll(const TCallDll&) = delete;
    TCallDll& operator=(const TCallDll&) = delete;

    // The customer the bridge was made for; nullptr when none, or once it is gone.
    const TKunde* Kunde() const { return kunde_; }

    // The converter's "/noautomem". Every operation keeps its own session whatever the switch says (without
    // one the library would compute on no state); the text log says so once.
    void SetAutoMem(bool on);
    bool AutoMem() const { return autoMem_; }

    // ---- Values of the bound customer ----
    void GetStartDato(char (&out)[9]) const;
    void GetSlutDato(char (&out)[9]) const;
    // The number of decimals of the report run asking (the question's store), or else the setting as it
    // stands now.
    std::int32_t GetAntalDecimaler() const;
    // The years of the period of the operation running (0 outside one).
    std::int32_t GetFraAar() const { return periode_.fraAar; }
    std::int32_t GetTilAar() const { return periode_.tilAar; }
    // 2 for a cohabiting couple, else 1 (a married couple is one person for the limits).
    std::int32_t GetAntalPersoner() const;

    // ---- Operations (an empty ISIN means "all") ----
    // The results the customer file stores come back as values (below, Beregning); the caller applies them
    // with the customer's Anvend... steps.
    double Modtag_VersionsNummer() override;
    void TestOverfoerAktier(const BeregningsPeriode& periode);

    // ---- Beregning: the operations above for the securities and the customer ----
    TDekStatusAktieOutput StatusAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) override;
    TDekOvsKursOvsNomNoteOutput OvsOgNoteAktie(const VaerdiPapirView& aktie,
                                               const BeregningsRamme& ramme) override;
    TDekStatusOblOutput StatusObligation(const VaerdiPapirView& obligation,
                                         const BeregningsRamme& ramme) override;
    TDekOvsKursOvsNomNoteOutput OvsOgNoteObligation(const VaerdiPapirView& obligation,
                                                    const BeregningsRamme& ramme) override;
    TDekRegnskabNoteVPOutput NoteRegnskabAktie(const VaerdiPapirView& aktie,
                                               const BeregningsRamme& ramme) override;
    TDekRegnskabNoteVPOutput NoteRegnskabObligation(const VaerdiPapirView& obligation,
                                                    const BeregningsRamme& ramme) override;
    TDekTotalOvsOutput TotalOvsAktie(const VaerdiPapirView& aktie, const BeregningsRamme& ramme) override;
    TDekTotalOvsOutput TotalOvsObligation(const VaerdiPapirView& obligation,
                                          const BeregningsRamme& ramme) override;
    [[nodiscard]] PapirTalSvar PapirTal(const VaerdiPapirView& papir, const BeregningsRamme& ramme) override;
    double Handelsrente(TTilskrivType tilskriv, double valoerDato, double termin, double renteSats,
                        double nomBelob) override;
    [[nodiscard]] AarligeOplObligationer AarligOplObligationer(const std::string& isin,
                                                               const BeregningsPeriode& periode) override;
    [[nodiscard]] std::vector<double> NyeStykvaerdier(const std::string& isin,
                                                      const BeregningsPeriode& periode) override;
    [[nodiscard]] AvanceAktierResultat AvanceAktier(const BeregningsRamme& ramme,
                                                    bool medSkatFelter) override;
    [[nodiscard]] AvanceObligationerResultat
    AvanceObligationer(const BeregningsRamme& ramme, bool medSalgsLinier, bool medSkatFelter) override;
    [[nodiscard]] SimAvanceResultat SimAvance(std::int32_t aktieIndex, const BeregningsRamme& ramme) override;
    void LogAarligOplAktier(const std::string& isin) override;
    using Beregning::GranseKontrol;
    [[nodiscard]] GraenseKontrolResultat GranseKontrol(const BeregningsPeriode& periode,
                                                       UdskriftsKoerselsLager* koersel) override;
    [[nodiscard]] OverfoerselResultat Overfoersel(const BeregningsPeriode& periode) override;
    void KundeDestroyed(const KundeView& kunde) override;
    // Not while the XML log or the text log records each call.
    bool Genbrugelig() const override;

private:
    class Session;
    class PeriodeScope;

    template <class F>
    auto call(DllCall c, F&& f) -> decltype(f());
    void createGlobals(std::int32_t type);
    void freeGlobals(std::int32_t type, bool log);
    // The bound customer, read only: the bridge hands its securities in as they are and never changes
    // them (the customer brings their derived records up to date first, TKunde::GetBeregning). Raises
    // "Beregningen har ingen kunde." when there is none.
    const TKunde& kunde() const;

    // Log elements.
    pugi::xml_node operationNode(const char* name, int sw);
    pugi::xml_node handInParent();
    bool logOn(int sw) const { return log_.switchOn(sw); }

    // One share or bond handed in alone (row 0), as the one-security questions ask.
    void overfoerEtPapir(const VaerdiPapirView& papir, std::int16_t mode);
    // The one-security questions of the library, asked of row 0 of the open session (a share's or a
    // bond's by the flag where one record serves both).
    void spoerg(bool aktie, std::int32_t person, TDekStatusAktieOutput& out);
    void spoerg(bool aktie, std::int32_t person, TDekStatusOblOutput& out);
    void spoerg(bool aktie, std::int32_t person, TDekOvsKursOvsNomNoteOutput& out);
    void spoerg(bool aktie, std::int32_t person, TDekRegnskabNoteVPOutput& out);
    void spoerg(bool aktie, std::int32_t person, TDekTotalOvsOutput& out);
    // One one-security question in its own session and log element (navn, switch sw), with the hand-in
    // mode of the question.
    template <class Record>
    Record etPapir(const char* navn, int sw, std::int16_t mode, const VaerdiPapirView& papir,
                   const BeregningsRamme& ramme);
    void overfoerAktier(const std::string& isin, std::int16_t mode);
    void overfoerAktie(const TAktie& aktie, std::int32_t row, std::int16_t mode, pugi::xml_node parent);
    void overfoerObligationer(const std::string& isin, std::int32_t personValg);
    void overfoerObligation(const TObligation& obligation, std::int32_t row, std::int32_t personValg,
                            pugi::xml_node parent);
    // Hands in the limits (of the customer, or those a nested check just gave back); false when the customer
    // holds no shares.
    bool overfoerGraenser(const TAktieGranserPerson& granser);
    Graenser modtagGraenser();
    SalgsLinier modtagSalgsLinier(int kind, std::uint8_t person, bool logIt, pugi::xml_node element);
    std::vector<AarligOplAktieRaekke> modtagAarligOplAktier(const std::string& isin, bool logIt,
                                                            pugi::xml_node element);
    AarligeOplObligationer modtagAarligOplObligationer(const std::string& isin, pugi::xml_node element);
    // The prices of the yearly records the bonds do not have yet, from the price database.
    void prisForNyeAarligOpl(AarligeOplObligationer& res) const;
    std::vector<double> modtagNyeStykvaerdier(const TAktie& aktie, pugi::xml_node element);
    // The limit check nested in another operation, run only when the customer has no limits: failures are
    // shown and swallowed. The limits it gave back, if any.
    std::optional<Graenser> nestedGranseKontrol(const BeregningsPeriode& periode);
    // Hands in the limits a nested check gave back, or else the customer's.
    bool overfoerGraenser(const std::optional<Graenser>& nye);

    // The accounting principle the operation running asks under: its frame's, or else the customer's.
    std::uint8_t princip() const;
    // A share's movement records as filled for a hand-in: within a report run (and while no log records the
    // calls) the run keeps them for every hand-in of the share, where working them out again would give the
    // same.
    using FyldteBevaegelser = UdskriftsKoerselsLager::FyldteBevaegelser;
    const FyldteBevaegelser& fyldteBevaegelser(const TAktie& aktie);

    IKalkyle& lib_;
    TXMLLog& log_;
    const TKunde* kunde_;
    bool autoMem_ = true;
    bool autoMemNoted_ = false;
    pugi::xml_node logNode_;
    std::int32_t antalObligationer_ = 0;
    std::int32_t obligationPerson_ = 2;
    BeregningsPeriode periode_;
    std::optional<std::uint8_t> princip_;
    // The store of the report run the running question came from (its frame's, not owned), for as long as
    // the question runs (PeriodeScope); none outside a run.
    UdskriftsKoerselsLager* udskriftsLager_ = nullptr;
    FyldteBevaegelser enkeltFyldte_;
};

} // namespace kursvang
