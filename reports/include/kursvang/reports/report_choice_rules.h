#pragma once
// The rules of the report choice window without the window: which fields a
// report box enables, what they are filled with, the no-sales check of the
// gain reports and the restoring of remembered choices. The window mirrors
// the controls' states after each call.

#include "kursvang/reports/report_choices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kursvang {
class TKunde;
}

namespace kursvang::reports {

enum class ChoicePage { Aktier, Obligationer };

/// The report boxes of a page (the "Alle værdipapirer" and "Detaljeret" boxes included).
enum class ChoiceBox {
    StamOpl,
    Status,
    Detail,
    Regnskabsnote,
    RegnskabsnoteAlle,
    Anlaegsnote,
    AnlaegsnoteAlle,
    BevaegNom,
    BevaegKurs,
    BevaegTotal,
    BevaegTotalAlle,
    Avance,
    AvanceDetail,
    Noter,
};
inline constexpr int kChoiceBoxCount = 14;

enum class ChoiceYear { StatusPr, BevaegFra, BevaegTil, BevaegKursFra, BevaegKursTil, AvanceFra, AvanceTil };
inline constexpr int kChoiceYearCount = 7;

enum class ChoiceDate { DetailFra, DetailTil };

struct BoxControl {
    bool checked = false;
    bool enabled = true;
};
/// A year or date field; a disabled date field shows the button face colour.
struct TextControl {
    std::string text;
    bool enabled = false;
};
struct ComboControl {
    int index = -1;
    bool enabled = false;
};

struct PageControls {
    std::array<BoxControl, kChoiceBoxCount> boxes{};
    std::array<TextControl, kChoiceYearCount> years{};
    std::array<TextControl, 2> dates{};
    ComboControl princip;
    /// "Indgangsværdier (kurser)" (the share page only).
    bool indgangsvaerdierEnabled = false;

    PageControls();
    BoxControl& box(ChoiceBox b) { return boxes[static_cast<std::size_t>(b)]; }
    const BoxControl& box(ChoiceBox b) const { return boxes[static_cast<std::size_t>(b)]; }
    TextControl& year(ChoiceYear y) { return years[static_cast<std::size_t>(y)]; }
    const TextControl& year(ChoiceYear y) const { return years[static_cast<std::size_t>(y)]; }
    TextControl& date(ChoiceDate d) { return dates[static_cast<std::size_t>(d)]; }
    const TextControl& date(ChoiceDate d) const { return dates[static_cast<std::size_t>(d)]; }
};

/// "Der findes ingen aktier|obligationer med salg for den valgte person. ..."
std::string IngenSalgMessage(ChoicePage page);

class ReportChoiceRules {
public:
    explicit ReportChoiceRules(TKunde& kunde);

    /// "Husk valgte udskrifter": fields keep what they hold.
    bool HuskValg = false;
    /// Set while remembered choices are put back: no messages then.
    bool Restoring = false;
    /// 0 person 1, 1 person 2.
    std::uint8_t Person = 0;
    /// The hidden 2010 box (report 12): set only by restoring for a company.
    bool Nettokurstabskonto = false;
    /// Shows an error message; none: the message is dropped.
    std::function<void(const std::string&)> ShowError;

    PageControls& Page(ChoicePage p) { return p == ChoicePage::Aktier ? aktier_ : obligationer_; }
    const PageControls& Page(ChoicePage p) const { return p == ChoicePage::Aktier ? aktier_ : obligationer_; }

    /// A click on a report box: the box takes `checked`, then the click handling runs.
    void Click(ChoicePage page, ChoiceBox box, bool checked);
    void SetYear(ChoicePage page, ChoiceYear year, std::string text);
    void SetDate(ChoicePage page, ChoiceDate date, std::string text);
    void SetPrincip(ChoicePage page, int index);
    /// The person the reports concern (any other value than 1 is person 1); the customer's chosen person
    /// stays as it is.
    void SetPerson(std::uint8_t person);
    /// Puts remembered choices back: texts and lists first, then every box
    /// that changes runs its click handling; the 2010 box only for a company.
    void Restore(const ReportChoiceState& remembered, bool company);

    /// The states the choice list and the remembered choices are made from.
    ReportChoiceState State() const;

private:
    void handle(ChoicePage page, ChoiceBox sender);
    void enableYear(TextControl& field, bool enabled);
    void enableDate(TextControl& field, bool enabled, double def);
    void enableAlle(BoxControl& box, bool enabled);
    void enableCombo(ComboControl& combo, bool enabled, int def);

    TKunde& kunde_;
    PageControls aktier_;
    PageControls obligationer_;
};

} // namespace kursvang::reports
