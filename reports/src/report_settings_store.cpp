/*
 * Loads and saves the user's print settings, print font and report choices as named values in the
 * registry database. Each read has a matching write that uses the same section and value names, so
 * the two must be changed together. The choices for shares and bonds have the same shape and are
 * handled by one loop with the prefix "A" or "O". Two templates hold the list of value names and
 * fields, and reading and writing both go through them. Years are texts on the page but integers
 * in the store, and dates are texts on the page but date values in the store.
 */
#include "kursvang/reports/report_settings_store.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/settings.h"
#include "kursvang/foundation/sys_regi.h"
#include "kursvang/print/canvas.h"

#include <cctype>

namespace kursvang::reports {

namespace {

// Section names of the stored values; changing one cuts the program off from what users have
// already saved.
constexpr const char* kPrint = "Print";
constexpr const char* kFont = "PrintFont";
constexpr const char* kValg = "Printvalg";

// Values of the other report kinds that share the section; removed on every save.
constexpr const char* kForeignValues[] = {"AN_StamOplChk",
                                          "AN_NoteRegnskabChk",
                                          "AN_cbxVlgAnlagNote",
                                          "AN_NoteSkatChk",
                                          "AN_NoteSkatSpecChk",
                                          "AN_KartotekChk",
                                          "AN_cbxVlgAnlagKart",
                                          "AN_deStartdatoKartotek",
                                          "AN_deSlutdatoKartotek",
                                          "AN_Detail",
                                          "AN_BevaegFraEd",
                                          "AN_BevaegTilEd",
                                          "AN_MomsReg",
                                          "pbAN_MomsRegForAar",
                                          "AN_FinansielLeasingNote",
                                          "AN_FinansielLeasingSpec",
                                          "AN_SammenfatKartotekChk",
                                          "AN_cbxVlgAnlagKartSammenfat",
                                          "pbAN_KartotekSammenfatFraAar",
                                          "pbAN_KartotekSammenfatTilAar",
                                          "AN_rbPrAarKartotekSammenfat",
                                          "AN_rbPrAktivKartotekSammenfat",
                                          "EJ_StamOplChk",
                                          "EJ_NoteRegnskabChk",
                                          "EJ_cbxVlgAnlagNote",
                                          "EJ_NoteSkatChk",
                                          "EJ_cbxSkatNote",
                                          "EJ_KartotekChk",
                                          "EJ_cbxVlgAnlagKart",
                                          "EJ_deStartdatoKartotek",
                                          "EJ_deSlutdatoKartotek",
                                          "EJ_Detail",
                                          "EJ_BevaegFraEd",
                                          "EJ_BevaegTilEd",
                                          "EJ_MomsReg",
                                          "EJ_MomsRegForAar",
                                          "EJ_AvanceChk",
                                          "EJ_cbxAvance",
                                          "EJ_cbxAvanceIdg",
                                          "EJ_AvanceIndekseretChk"};

// Takes the plain section name and builds the full path, so callers can use the same constants for
// reading and writing.
void WriteBool(const char* section, const std::string& name, bool value) {
    WriteBoolToRegDB(0, GetRegDBPath(section), name, value);
}
void WriteInt(const char* section, const std::string& name, std::int32_t value) {
    WriteIntToRegDB(0, GetRegDBPath(section), name, value);
}

/// The flags of a page with their value names.
template <class Page, class F>
void ForEachFlag(Page& p, const std::string& x, F&& f) {
    // Page may be const or not, so the same list fills a page when reading and is only read when
    // saving. With x = "A" the first name is "A_StamOplChk". A new flag added here is both loaded
    // and saved.
    f(x + "_StamOplChk", p.StamOpl);
    f(x + "_StatusChk", p.Status);
    f(x + "_DetailChk", p.Detail);
    f(x + "_RegnskabsnoteChk", p.Regnskabsnote);
    f(x + "_RegnskabsnoteAlleChk", p.RegnskabsnoteAlle);
    f(x + "_AnlaegsnoteChk", p.Anlaegsnote);
    f(x + "_AnlaegsnoteAlleChk", p.AnlaegsnoteAlle);
    f(x + "_BevaegNomChk", p.BevaegNom);
    f(x + "_BevaegKursChk", p.BevaegKurs);
    f(x + "_BevaegTotalChk", p.BevaegTotal);
    f(x + "_BevaegTotalAlleChk", p.BevaegTotalAlle);
    f(x + "_AvanceChk", p.Avance);
    f(x + "_AvanceDetailChk", p.AvanceDetail);
    f(x + "_Noter", p.Noter);
}

template <class Page, class F>
void ForEachYear(Page& p, const std::string& x, F&& f) {
    // This name has no "pb" in front, unlike the six below; with x = "O" they become "O_StatusPr"
    // and "pbO_BevaegFraEd". The names are keys of stored values and must keep their exact
    // spelling.
    f(x + "_StatusPr", p.StatusPr);
    f("pb" + x + "_BevaegFraEd", p.BevaegFra);
    f("pb" + x + "_BevaegTilEd", p.BevaegTil);
    f("pb" + x + "_BevaegKursFraEd", p.BevaegKursFra);
    f("pb" + x + "_BevaegKursTilEd", p.BevaegKursTil);
    f("pb" + x + "_AvanceFraEd", p.AvanceFra);
    f("pb" + x + "_AvanceTilEd", p.AvanceTil);
}

std::int32_t YearValue(const std::string& text) {
    // Keeps the digits and drops everything else, so " 2016 " gives 2016. Text between digits does
    // not separate them: "1.1.2016" gives 112016.
    std::string digits;
    // The cast is needed because isdigit is undefined for negative char values, which letters such
    // as "æ" can give.
    for (char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)))
            digits += c;
    // Nine digits are at most 999999999, which fits in 32 bits, so stoi cannot throw. An empty or
    // longer text is stored as 0, which YearText shows as empty.
    if (digits.empty() || digits.size() > 9)
        return 0;
    return std::stoi(digits);
}

std::string YearText(std::int32_t year) {
    // 0 is what YearValue returns for a text without a year, so an empty field comes back empty.
    // 1899 is also shown as empty, and the next save then stores 0 for it.
    return year == 0 || year == 1899 ? std::string() : std::to_string(year);
}

std::string DateText(double date) {
    // Date 0 stands for an empty field; without this test it would be shown as a real date.
    return date == 0 ? std::string() : DateToDanishText(date);
}

} // namespace

void ReadPrintSettings(TReportSettings& s) {
    // The store holds the opposite of the field, so both the default and the result are negated.
    // With UdenGrafik true and nothing stored, the default passed is false, and negating it gives
    // true again. The current values of s serve as defaults here and below, so s must be filled
    // before the call.
    s.UdenGrafik = !ReadAppBool(0, kPrint, "Grafik", !s.UdenGrafik);
    s.UndertrykZero = ReadAppBool(0, kPrint, "UndertrykZero", s.UndertrykZero);
    s.AntalDecimaler = ReadAppInt(0, kPrint, "AntalDecimaler", s.AntalDecimaler);
}

void WritePrintSettings(const TReportSettings& s) {
    // Negated in the same way as in ReadPrintSettings; dropping only one of the two would flip the
    // setting at every save and load.
    WriteBool(kPrint, "Grafik", !s.UdenGrafik);
    WriteBool(kPrint, "UndertrykZero", s.UndertrykZero);
    WriteInt(kPrint, "AntalDecimaler", s.AntalDecimaler);
}

PrintFontSetting ReadPrintFontSetting() {
    PrintFontSetting s;
    // Without stored values the result is the standard font's name and size, no style and colour
    // 0.
    s.font.Name = ReadAppStr(0, kFont, "Navn", kStandardPrintFont.Name);
    // The style is a set of bits, stored as one boolean per bit and put together again here.
    int style = 0;
    if (ReadAppBool(0, kFont, "StyleBold", false))
        style |= print::fsBold;
    if (ReadAppBool(0, kFont, "StyleItalic", false))
        style |= print::fsItalic;
    if (ReadAppBool(0, kFont, "StyleStrikeout", false))
        style |= print::fsUnderline;
    if (ReadAppBool(0, kFont, "StyleUnderline", false))
        style |= print::fsStrikeOut;
    s.font.Style = style;
    s.font.Size = ReadAppInt(0, kFont, "Fontsize", kStandardPrintFont.Size);
    s.color = ReadAppInt(0, kFont, "Fontcolor", 0);
    return s;
}

void WritePrintFontSetting(const PrintFontSetting& s) {
    WriteStrToRegDB(0, GetRegDBPath(kFont), "Navn", s.font.Name);
    WriteBool(kFont, "StyleBold", (s.font.Style & print::fsBold) != 0);
    WriteBool(kFont, "StyleItalic", (s.font.Style & print::fsItalic) != 0);
    WriteBool(kFont, "StyleStrikeout", (s.font.Style & print::fsUnderline) != 0);
    WriteBool(kFont, "StyleUnderline", (s.font.Style & print::fsStrikeOut) != 0);
    WriteInt(kFont, "Fontsize", s.font.Size);
    WriteInt(kFont, "Fontcolor", s.color);
}

// Tells whether the choices are to be remembered; it is false until a value has been stored.
// ReadPrintvalg and WritePrintvalg do not test it themselves.
bool ReadHuskValg() {
    return ReadAppBool(0, "DefaultSetting", "HuskValgteUdskrifter", false);
}

ReportChoiceState ReadPrintvalg() {
    ReportChoiceState state;
    // The pairs hold pointers, so the loop fills the pages inside state and not copies of them.
    for (auto [page, x] : {std::pair{&state.Aktier, "A"}, std::pair{&state.Obligationer, "O"}}) {
        ForEachFlag(*page, x,
                    [](const std::string& name, bool& v) { v = ReadAppBool(0, kValg, name, false); });
        ForEachYear(*page, x, [](const std::string& name, std::string& v) {
            // A year that is not stored reads as 0 and so becomes an empty text.
            v = YearText(ReadAppInt(0, kValg, name, 0));
        });
        page->DetailFra = DateText(ReadAppDate(0, kValg, std::string(x) + "_DetailFraEd", 0));
        page->DetailTil = DateText(ReadAppDate(0, kValg, std::string(x) + "_DetailTilEd", 0));
        // The default is -1 and not 0, so that a missing value can be told from the first index.
        page->PrincipIndex = ReadAppInt(0, kValg, std::string(x) + "_cbPrincip", -1);
    }
    // Belongs to the state and not to a page, so it stands outside the loop, with the "A" prefix
    // written out.
    state.Nettokurstabskonto = ReadAppBool(0, kValg, "A_Nettokurstabskonto", false);
    return state;
}

void WritePrintvalg(const ReportChoiceState& state) {
    // The path is built once, since the same section is used for every value below.
    const std::string key = GetRegDBPath(kValg);
    for (auto [page, x] : {std::pair{&state.Aktier, "A"}, std::pair{&state.Obligationer, "O"}}) {
        ForEachFlag(*page, x,
                    [&](const std::string& name, const bool& v) { WriteBoolToRegDB(0, key, name, v); });
        ForEachYear(*page, x, [&](const std::string& name, const std::string& v) {
            // The year text is stored as a number: "2016" is saved as 2016 and read back as
            // "2016", while an empty text is saved as 0.
            WriteIntToRegDB(0, key, name, YearValue(v));
        });
        // A text that is not a date is stored as 0, so the field is empty at the next load.
        WriteDateToRegDB(0, key, std::string(x) + "_DetailFraEd", StrToDateDef(page->DetailFra, 0));
        WriteDateToRegDB(0, key, std::string(x) + "_DetailTilEd", StrToDateDef(page->DetailTil, 0));
        WriteIntToRegDB(0, key, std::string(x) + "_cbPrincip", page->PrincipIndex);
    }
    WriteBoolToRegDB(0, key, "A_Nettokurstabskonto", state.Nettokurstabskonto);
    // A value name that this function starts to write must not stand in that list, or it would be
    // deleted again here.
    for (const char* name : kForeignValues)
        DeleteRegDBValue(0, key, name);
}

} // namespace kursvang::reports
