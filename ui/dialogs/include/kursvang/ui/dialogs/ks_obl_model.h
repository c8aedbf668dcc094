#pragma once
// The rules of the bond movement dialog without a window: loading a movement
// into the fields, the settlement amount, the accrued interest asked of the
// bond (unless locked), the value date from the trade date, the sale
// information a sale may need, the dialog's own checks and writing the
// fields back. The dialog mirrors the fields; questions and messages go
// through the user-interface seam.

#include "kursvang/model/kunde.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kursvang {

/// The fields of the dialog, by which a check puts the focus.
enum class TKSOblFelt {
    Ingen,
    Isin,
    Tid,
    ValutaKurs,
    HandelsDato,
    ValoerDato,
    Nominel,
    BevType,
    Kurs,
    Indeks,
};

TKSOblFelt KSOblFeltOfValideringskode(std::int32_t code);

inline constexpr const char* kBevTypeKoeb = "Køb";
inline constexpr const char* kBevTypeSalg = "Salg/udtrækning";

struct TKSOblForm {
    std::string Isin;
    int Person = 0;
    std::string BilagNr;
    std::string ValutaKode = "DKK";
    double ValutaKurs = 100;
    std::string HandelsDato; ///< "dd-mm-yyyy" or empty
    std::string Tid = "00:00";
    std::string ValoerDato;
    std::string BevType = kBevTypeKoeb;
    double Nominel = 0; ///< without sign
    double Indeks = 100;
    double Kurs = 0;
    double Omk = 0;
    double Afregning = 0;
    bool LaasHandelsrente = false;
    double Handelsrente = 0;
    bool NomBelobKnap = false; ///< "..." of the sale information
};

/// The prices a sale of the bond needs: at 31.12.1997, 16.06.1992 and 31.12.1990.
struct TSalgsOplysningFlag {
    bool Kurs1997 = false;
    bool Kurs1992 = false;
    bool Kurs1990 = false;
    bool Nogen() const { return Kurs1997 || Kurs1992 || Kurs1990; }
};

class TKSOblModel {
public:
    TKSOblForm Form;
    /// The customer's bonds; look-ups of the ISIN code search them.
    TKunde* Kunde = nullptr;
    bool EditMode = false;
    bool NewEntry = false;
    bool Modified = false;
    /// False while a movement is loaded: loading never recomputes the accrued interest.
    bool LoadingDone = true;

    /// The accrued interest of the bond for a signed nominal amount at a value
    /// date-time; by default asked of the bond (the calculation library).
    std::function<double(const TObligation& bond, double nominel, double valoer)> Handelsrente;
    /// Opens the bond's sale-information dialog with the prices it needs.
    std::function<void(TObligation& bond, const TSalgsOplysningFlag& flag)> VisSalgsOplysninger;
    /// Checks the trade date (HandelsDato) or the value date (ValoerDato)
    /// with its message; true when it is empty or a date. Without one the
    /// field's text is checked and "Datoen er ugyldig" shown.
    std::function<bool(TKSOblFelt felt)> KontrollerDato;

    TKSOblModel();

    /// Fills the fields from the movement; `person` is the owner a new movement starts with.
    void ObjToForm(const TBevagelseObligation& bev, const std::string& isin, int person);
    /// Writes the fields into the movement (and keeps the movement's owner bond).
    void FormToObj(TBevagelseObligation& bev) const;

    /// The bond of the ISIN code among the customer's bonds; nullptr when none.
    TObligation* ValgtObligation() const;
    /// The copy of the bond an existing movement is edited in (none for a new
    /// movement): the movement's figures read it, as it holds the edit as it
    /// stands.
    const TObligation* RedigeretObligation = nullptr;
    double SignedNominel() const;
    bool ErSalg() const { return Form.BevType == kBevTypeSalg; }

    /// The movement type changed (also run by loading).
    void BevTypeChange();
    /// The settlement amount, then the accrued interest.
    void SubTotal();
    void OpdaterHandelsrente();
    /// The lock box was clicked.
    void LaasKlik(bool checked);
    /// The trade date's text changed: an empty value date follows it.
    void HandelsDatoChange();
    /// A field was left with another text than it had on entry.
    void FeltAendret() { Modified = true; }

    TSalgsOplysningFlag SalgsOplysningFlag() const;
    /// The "..." button (fraKnap) or a changed nominal amount of a sale.
    void SalgsOplysninger(bool fraKnap);

    /// The dialog's own checks (time, currency rate, same date and time).
    TKSOblFelt CheckBevaegelse(const TBevagelseObligation& bev) const;
    /// The ISIN code a movement is filed under: given, and one of the
    /// customer's bonds. A failure is shown and names the ISIN field.
    TKSOblFelt CheckIsin(const std::string& isin) const;
    /// OK's checks before the close check: the ISIN code and each date on its
    /// own; a failure is shown and names the field to focus.
    TKSOblFelt CheckOk(const TBevagelseObligation& bev, bool fraNy) const;

    /// The date-time of the trade date and time; 0 when either is no date or time.
    double HandelsDatoTid() const;

private:
    double origDato_ = 0;
    int origPerson_ = 0;
};

// Files an accepted movement of the bond movement dialog into the customer's
// bond with the code `isin`: a new movement is taken from `ny` and added to
// that bond, an edited one (`edited`, already in its bond; `ny` empty) stays
// where it is; the bond's yearly information is marked for calculation. The
// bond and the filed movement; none, with nothing changed and `ny` kept, when
// the customer has no bond with the code.
struct TArkiveretOblBev {
    TObligation* Obligation = nullptr;
    TBevagelseObligation* Bevaegelse = nullptr;
};
TArkiveretOblBev ArkiverObligationBevaegelse(TKunde* kunde, const std::string& isin,
                                             TBevagelseObligation* edited,
                                             std::unique_ptr<TBevagelseObligation>& ny);

} // namespace kursvang
