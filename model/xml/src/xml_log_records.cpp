/*
 * Turns library records into child elements of a log node, driven by one constant table per record
 * type. Each table is a tuple of entries that pair an element name with member pointers, or hold a
 * function for repeated groups. The write overloads at the end pick the table for their record and
 * pass it to writeFields, which calls the writeEntry overload fitting each entry; that one reads
 * the member and hands the value to the add helpers of the XML log. The order of a table is the
 * order of the elements, and entries marked with WhenComparing appear only when the comparing flag
 * is set.
 */
#include "kursvang/model/xml_log_records.h"

#include "kursvang/model/xml_log.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

namespace kursvang::xmllog {

namespace {

// One library record's log fields, listed once in log order; writeFields
// walks the list. A field shows its member by type: a text array as its
// text, a double as an amount, a person pair as P1 and P2 attributes, an
// integer as its number; a record date as dd-mm-yyyy.

template <class R, class M>
struct LogField {
    // Only the pointer is kept, so the name has to outlive the table; the string literals used
    // below last for the whole run.
    const char* name;
    // For a text field M is the whole array type, such as char[N], so the length of the field
    // travels with the entry.
    M R::*member;
    bool recordDate = false;
    bool onlyComparing = false; // shown only in comparison mode (mostly dates)

    // Returns a changed copy and leaves the entry itself alone, so it can be chained onto field()
    // or recordDate() inside a constant table.
    constexpr LogField WhenComparing() const {
        LogField f = *this;
        f.onlyComparing = true;
        return f;
    }
};

// One amount that is the sum of fields the record keeps apart, added in the
// order listed.
template <class R, std::size_t N>
struct LogSum {
    const char* name;
    // N is part of the type, so sums of two and of three parts are different types and each gets
    // its own writeEntry instance.
    std::array<double R::*, N> parts;
};

// Fields the walk cannot list (repeated groups), written by `write`.
template <class R>
struct LogCustom {
    // The function gets no comparing flag, so what it writes is the same in both modes.
    void (*write)(pugi::xml_node, const R&);
};

// R and M are both deduced from the member pointer, so a table row needs no type of its own. The
// two flags keep their false defaults: the entry is shown in both modes and a text array is shown
// as it stands.
template <class R, class M>
constexpr LogField<R, M> field(const char* name, M R::*member) {
    return {name, member};
}

// Accepts only TDato members, so another type fails to compile here. The third value sets the
// recordDate flag; onlyComparing stays false, and the date is shown in both modes unless
// WhenComparing is added.
template <class R>
constexpr LogField<R, TDato> recordDate(const char* name, TDato R::*member) {
    return {name, member, true};
}

// The first part is a parameter of its own, so a sum has at least one part and N is never 0. With
// one further pointer N is 2, with two it is 3.
template <class R, class... Rest>
constexpr LogSum<R, 1 + sizeof...(Rest)> sum(const char* name, double R::*first, Rest... rest) {
    return {name, {first, rest...}};
}

// R is deduced from the signature of the function, which ties the entry to the one record type
// that the function takes.
template <class R>
constexpr LogCustom<R> custom(void (*write)(pugi::xml_node, const R&)) {
    return {write};
}

// A value of a packed record, read without assuming its type's alignment (a
// member pointer does not carry the packing that a named member does).
template <class R, class M>
M valueOf(const R& r, M R::*member) {
    // The copy takes exactly sizeof v bytes, so M has to be a type that may be copied byte by
    // byte, as the numbers and the person pairs here are.
    M v;
    std::memcpy(&v, &(r.*member), sizeof v);
    return v;
}

// Picks the form from the member's type at compile time, so only the matching branch is built for
// each field. A single char is an integral type and therefore shows as its number: 'A' is logged
// as 65, not as a letter. Only arrays become text.
template <class R, class M>
void writeEntry(pugi::xml_node p, const R& r, const LogField<R, M>& f, bool comparing) {
    // A skipped entry leaves no empty element behind; the following entries simply move up.
    if (f.onlyComparing && !comparing)
        return;
    if constexpr (std::is_array_v<M>) {
        const M& v = r.*f.member; // characters: no alignment to keep
        // v is a reference to the array and not a pointer, so sizeof gives the full field size: 20
        // for a char[20]. That size bounds the search for the terminator in text(). The recordDate
        // flag is looked at in this branch alone.
        addText(p, f.name, f.recordDate ? recDate(v) : text(v, sizeof v));
    } else if constexpr (std::is_same_v<M, double>) {
        addAmount(p, f.name, valueOf(r, f.member));
    } else if constexpr (std::is_same_v<M, TPersonDouble>) {
        // The pair is copied out as a whole first, so P1 and P2 are read from an aligned local
        // value.
        const TPersonDouble v = valueOf(r, f.member);
        addPair(p, f.name, v.P1, v.P2);
    } else {
        // Stops the build when a table lists a member of some other type, such as a float or an
        // enum. A new kind of member needs a branch of its own above.
        static_assert(std::is_integral_v<M>, "no log form for this type");
        addInt(p, f.name, valueOf(r, f.member));
    }
}

template <class R, std::size_t N>
void writeEntry(pugi::xml_node p, const R& r, const LogSum<R, N>& s, bool) {
    // Starts from the first part, which sum() guarantees, and adds the others from index 1. The
    // order matters because floating-point addition can give a slightly different last digit when
    // the parts are taken in another order.
    double total = valueOf(r, s.parts[0]);
    for (std::size_t i = 1; i < N; ++i)
        total += valueOf(r, s.parts[i]);
    // The parts are added before the amount is formatted, so the log gets one element: parts of
    // 100 and 25 appear as a single amount of 125.
    addAmount(p, s.name, total);
}

template <class R>
void writeEntry(pugi::xml_node p, const R& r, const LogCustom<R>& c, bool) {
    c.write(p, r);
}

// A member that no entry names is left out without a warning, so a field added to a record reaches
// the log only when its table gets a row too.
template <class R, class Table>
void writeFields(pugi::xml_node p, const R& r, const Table& table, bool comparing) {
    // The fold over the comma operator runs from left to right, which is what makes table order
    // equal log order. Overload resolution picks the writeEntry for each entry at compile time. An
    // empty parent node is accepted: the values are still read, but nothing is added to a tree.
    std::apply([&](const auto&... entry) { (writeEntry(p, r, entry, comparing), ...); }, table);
}

// ---- share records -----------------------------------------------------------

constexpr auto kAktie = [] {
    using R = TDekAktieRec;
    // The tables are built by lambdas called on the spot, which gives each one a local short name
    // R for its record while the result stays a compile-time constant. Element names are literals
    // apart from the member names, so renaming a member does not change the log. Of the 15 entries
    // here only OvDato waits for comparison mode; OvKurs and OvGraense are shown without it.
    return std::tuple{
        field("AktFond", &R::AktFond),
        field("Navn", &R::Navn),
        field("BorsNot", &R::BorsNot),
        field("HovedAkt", &R::HovedAkt),
        recordDate("OvDato", &R::OvDato).WhenComparing(),
        field("OvKurs", &R::OvKurs),
        field("OvGraense", &R::OvGraense),
        field("NBev", &R::NBev),
        field("NAarl", &R::NAarl),
        field("Princip", &R::Princip),
        field("IndkAar", &R::IndkAar),
        field("FraAar", &R::FraAar),
        field("TilAar", &R::TilAar),
        field("DanskDepot", &R::DanskDepot),
        field("InvBevis", &R::InvBevis),
    };
}();

constexpr auto kAktieStatusSkift = [] {
    using R = TDekAktieStatusSkiftRec;
    // Dato has no WhenComparing, unlike the date in the share table above, so the comparing flag
    // changes nothing for this record.
    return std::tuple{
        recordDate("Dato", &R::Dato),
        field("Kurs", &R::Kurs),
        field("Valutakurs", &R::Valutakurs),
        field("SkiftType", &R::SkiftType),
    };
}();

constexpr auto kBevagelseAktie = [] {
    using R = TDekBevagelseAktieRec;
    // Ten entries in comparison mode and nine otherwise, as AktDato drops out between AktStkStr
    // and AktKurs.
    return std::tuple{
        field("AntStyk", &R::AntStyk),
        field("Valuta", &R::Valuta),
        field("AktValKurs", &R::AktValKurs),
        field("AktStkStr", &R::AktStkStr),
        recordDate("AktDato", &R::AktDato).WhenComparing(),
        field("AktKurs", &R::AktKurs),
        field("AktOmk", &R::AktOmk),
        field("AktType", &R::AktType),
        field("AktHoved", &R::AktHoved),
        field("Person", &R::Person),
    };
}();

constexpr auto kAarligOplAktie = [] {
    using R = TDekAarligOplAktieRec;
    // Outside comparison mode the first element is Kurs, because Dato is skipped. Aar is an
    // ordinary field and stays in both modes, so the year can still be read from the log. The
    // spelling Udbytteskat25, with a small s, is that of the element as well as of the member.
    return std::tuple{
        recordDate("Dato", &R::Dato).WhenComparing(),
        field("Kurs", &R::Kurs),
        field("Valuta", &R::Valuta),
        field("ValKursUdb", &R::ValKursUdb),
        field("UdbytteKI", &R::UdbytteKI),
        field("UdbytteAI", &R::UdbytteAI),
        field("UdbytteEjSkat", &R::UdbytteEjSkat),
        field("UdbytteSkat", &R::UdbytteSkat),
        field("Ejer", &R::Ejer),
        field("UdbytteKI25", &R::UdbytteKI25),
        field("UdbytteAI25", &R::UdbytteAI25),
        field("Udbytteskat25", &R::Udbytteskat25),
        field("UdbytteEjSkat25", &R::UdbytteEjSkat25),
        field("Aar", &R::Aar),
        field("EjerskabOver5Pct", &R::EjerskabOver5Pct),
    };
}();

constexpr auto kLagerprincipKurs = [] {
    using R = TDekLagerprincipKursRec;
    // All three entries are shown in both modes, the date included.
    return std::tuple{
        recordDate("Dato", &R::Dato),
        field("Kurs", &R::Kurs),
        field("ValKurs", &R::ValKurs),
    };
}();

// ---- bond records ------------------------------------------------------------

// The bond's two tax blocks, each of two lines.
void writeOSkat(pugi::xml_node p, const TDekObligationRec& r) {
    // Each block becomes one OSkat element holding its Linie elements, so two blocks of two lines
    // with three amounts each make 12 amounts. Neither element carries an index: only its position
    // tells which block or line it is, so the loops have to keep the record's order. The amounts
    // are read through named members, and valueOf is therefore not needed.
    for (const TDekSkat& skat : r.OSkat) {
        pugi::xml_node o = p.append_child("OSkat");
        for (const TDekSkatLinie& l : skat.Linie) {
            pugi::xml_node n = o.append_child("Linie");
            addAmount(n, "AI", l.AI);
            addAmount(n, "KI", l.KI);
            addAmount(n, "PI", l.PI);
        }
    }
}

constexpr auto kObligation = [] {
    using R = TDekObligationRec;
    // The custom entry stands between Princip and VPRegistreret, so the OSkat blocks land there
    // among the plain fields. Termin is the only entry that is held back outside comparison mode.
    return std::tuple{
        field("FondsKode", &R::FondsKode),
        field("Navn", &R::Navn),
        field("RenteSats", &R::RenteSats),
        field("Tilskriv", &R::Tilskriv),
        recordDate("Termin", &R::Termin).WhenComparing(),
        field("NBev", &R::NBev),
        field("NAarl", &R::NAarl),
        field("Noteret", &R::Noteret),
        field("MindstRente", &R::MindstRente),
        field("IndbTilSkatP1", &R::IndbTilSkatP1),
        field("IndbTilSkatP2", &R::IndbTilSkatP2),
        field("LaanMidler", &R::LaanMidler),
        field("VedlNaeringP1", &R::VedlNaeringP1),
        field("VedlNaeringP2", &R::VedlNaeringP2),
        field("BorsNoteret", &R::BorsNoteret),
        field("InvBevis", &R::InvBevis),
        field("K311297", &R::K311297),
        field("BenytKurs", &R::BenytKurs),
        field("K160692", &R::K160692),
        field("K311290", &R::K311290),
        field("FraAar", &R::FraAar),
        field("TilAar", &R::TilAar),
        field("IndkAar", &R::IndkAar),
        field("Princip", &R::Princip),
        custom(&writeOSkat),
        field("VPRegistreret", &R::VPRegistreret),
    };
}();

constexpr auto kBevagelseObl = [] {
    using R = TDekBevagelseOblRec;
    // The rows hold two entries each, but the log order is plain reading order, left to right and
    // then down: Valuta, ValKurs, NomBelob, Dato. Dato, Kl and ValoerDato wait for comparison
    // mode, which leaves 8 of the 11 entries otherwise. Kl goes through field(), so it is shown by
    // its member type and not as a date.
    return std::tuple{
        field("Valuta", &R::Valuta),         field("ValKurs", &R::ValKurs),
        field("NomBelob", &R::NomBelob),     recordDate("Dato", &R::Dato).WhenComparing(),
        field("Kl", &R::Kl).WhenComparing(), field("Kurs", &R::Kurs),
        field("Indeks", &R::Indeks),         field("TransOmk", &R::TransOmk),
        field("HandelsRt", &R::HandelsRt),   recordDate("ValoerDato", &R::ValoerDato).WhenComparing(),
        field("Person", &R::Person),
    };
}();

constexpr auto kAarligOplObl = [] {
    using R = TDekAarligOplOblRec;
    // Only Dato is held back, so without comparing the element list starts with Aar and has 12
    // entries instead of 13.
    return std::tuple{
        recordDate("Dato", &R::Dato).WhenComparing(),
        field("Aar", &R::Aar),
        field("Kurs", &R::Kurs),
        field("Rente", &R::Rente),
        field("Person", &R::Person),
        field("Valuta", &R::Valuta),
        field("ValKursUdb", &R::ValKursUdb),
        field("UdbytteKI", &R::UdbytteKI),
        field("IndbTilSkat", &R::IndbTilSkat),
        field("UdbytteAI", &R::UdbytteAI),
        field("UdbytteEjSkat", &R::UdbytteEjSkat),
        field("UdbytteSkat", &R::UdbytteSkat),
        field("Indeks", &R::Indeks),
    };
}();

// ---- limits ------------------------------------------------------------------

constexpr auto kGraense = [] {
    using R = TDekGraenseRec;
    // NGrDato goes through field() and not recordDate(), so it is shown by its member type without
    // any date conversion, and in both modes.
    return std::tuple{
        field("AktFond", &R::AktFond),
        field("NGrDato", &R::NGrDato),
        field("AvanceIndgangsvrdiFaktisk", &R::AvanceIndgangsvrdiFaktisk),
    };
}();

constexpr auto kGranseVardi = [] {
    using R = TDekGranseVardiRec;
    // WhenComparing works on any entry, not just on those from recordDate(): here it holds back a
    // date that is written without conversion.
    return std::tuple{
        field("GraenseDato", &R::GraenseDato).WhenComparing(), // the record's own eight-digit text
        field("GraenseKurs", &R::GraenseKurs),
        field("GraenseNom", &R::GraenseNom),
        field("GraenseStkStr", &R::GraenseStkStr),
    };
}();

// ---- results -----------------------------------------------------------------

constexpr auto kSalgLinie = [] {
    using R = TDekSalgLinie;
    // BevDato and KursDato are held back outside comparison mode, which leaves 9 of the 11
    // entries. The amounts next to them are still written, so a line keeps its figures without its
    // dates.
    return std::tuple{
        field("Beskatning", &R::Beskatning),
        recordDate("BevDato", &R::BevDato).WhenComparing(),
        field("NomSalg", &R::NomSalg),
        recordDate("KursDato", &R::KursDato).WhenComparing(),
        field("Kurs", &R::Kurs),
        field("FaktiskKurs", &R::FaktiskKurs),
        field("SalgsSum", &R::SalgsSum),
        field("AnskfSum", &R::AnskfSum),
        field("SkattefriUdbytte", &R::SkattefriUdbytte),
        field("Nedslag", &R::Nedslag),
        field("Avance", &R::Avance),
    };
}();

constexpr auto kSalgsLinieSummer = [] {
    using R = TDekSalgsLinieSummer;
    // No entry depends on the mode, so these four elements are the same with and without
    // comparing.
    return std::tuple{
        field("SumAvanceSelskabLager", &R::SumAvanceSelskabLager),
        field("SumAvanceSelskabRealisation", &R::SumAvanceSelskabRealisation),
        field("SumAvancePersIndk", &R::SumAvancePersIndk),
        field("SumAvanceSkatfriIndk", &R::SumAvanceSkatfriIndk),
    };
}();

// The simulation's twenty lines, each with its index.
void writeSimLinier(pugi::xml_node p, const TDekSimAvanceOutput& r) {
    // All twenty lines are written, also those whose amounts are zero, with Index running from 0
    // to 19. The bound is fixed here, so Linie must never hold fewer than twenty elements.
    for (int i = 0; i < 20; ++i) {
        pugi::xml_node k = p.append_child("Kurs");
        k.append_attribute("Index") = i;
        addAmount(k, "Interval", r.Linie[i].Interval);
        // This amount has the same element name as its parent, so a search for Kurs at any depth
        // finds both the line and the amount inside it.
        addAmount(k, "Kurs", r.Linie[i].Kurs);
        addAmount(k, "Avance", r.Linie[i].Avance);
    }
}

// The braces around one entry make a tuple of one element, which is the form std::apply needs in
// writeFields.
constexpr auto kSimAvance = std::tuple{custom(&writeSimLinier)};

// A member pointer belongs to one record type, so the two status records cannot share a table even
// though their three members have the same names. The template builds one table for each from a
// single list, and a row added here appears for both shares and bonds.
template <class R>
constexpr auto statusTable() {
    return std::tuple{
        field("Nominel", &R::Nominel),
        field("KursVaerdi", &R::KursVaerdi),
        field("AnskSum", &R::AnskSum),
    };
}
constexpr auto kStatusAktie = statusTable<TDekStatusAktieOutput>();
constexpr auto kStatusObl = statusTable<TDekStatusOblOutput>();

constexpr auto kOvsKursOvsNomNote = [] {
    using R = TDekOvsKursOvsNomNoteOutput;
    // Read row by row: OvsNom, then OvsKurs, then Note. The first group has four entries and the
    // other two have five, as each of them ends with a KursReg entry, 14 in all.
    return std::tuple{
        field("OvsNomPrimo", &R::OvsNomPrimo),       field("OvsNomTilgang", &R::OvsNomTilgang),
        field("OvsNomAfgang", &R::OvsNomAfgang),     field("OvsNomUltimo", &R::OvsNomUltimo),
        field("OvsKursPrimo", &R::OvsKursPrimo),     field("OvsKursTilgang", &R::OvsKursTilgang),
        field("OvsKursAfgang", &R::OvsKursAfgang),   field("OvsKursUltimo", &R::OvsKursUltimo),
        field("OvsKursKursReg", &R::OvsKursKursReg), field("NotePrimo", &R::NotePrimo),
        field("NoteTilgang", &R::NoteTilgang),       field("NoteAfgang", &R::NoteAfgang),
        field("NoteUltimo", &R::NoteUltimo),         field("NoteKursReg", &R::NoteKursReg),
    };
}();

constexpr auto kRegnskabNoteVP = [] {
    using R = TDekRegnskabNoteVPOutput;
    // The last two entries run Ultimo before Primo, the reverse of the Ans, Ops and Neds groups.
    // The order is part of the log's form, so sorting them would move elements. AnskDato is the
    // one entry held back outside comparison mode.
    return std::tuple{
        field("AnsPrimo", &R::AnsPrimo),
        field("AnsTilgang", &R::AnsTilgang),
        field("AnsAfgang", &R::AnsAfgang),
        field("AnsUltimo", &R::AnsUltimo),
        recordDate("AnskDato", &R::AnskDato).WhenComparing(),
        field("VaerdiUnder3Aar", &R::VaerdiUnder3Aar),
        field("VaerdiOver3Aar", &R::VaerdiOver3Aar),
        field("OpsPrimo", &R::OpsPrimo),
        field("OpsTilgang", &R::OpsTilgang),
        field("OpsAfgang", &R::OpsAfgang),
        field("OpsUltimo", &R::OpsUltimo),
        field("NedsPrimo", &R::NedsPrimo),
        field("NedsTilgang", &R::NedsTilgang),
        field("NedsAfgang", &R::NedsAfgang),
        field("NedsUltimo", &R::NedsUltimo),
        field("VaerdiUltimo", &R::VaerdiUltimo),
        field("VaerdiPrimo", &R::VaerdiPrimo),
    };
}();

constexpr auto kTotalOvs = [] {
    using R = TDekTotalOvsOutput;
    // The groups follow one another as Nominel, Kurs, KursReg, AnskGns and AnskLifo, and a single
    // AnskSum entry closes the list. They are not uniform: KursReg has no Ultimo entry here, so
    // the rows cannot be produced from a common pattern.
    return std::tuple{
        field("NominelPrimo", &R::NominelPrimo),
        field("NominelTilgang", &R::NominelTilgang),
        field("NominelAfgang", &R::NominelAfgang),
        field("NominelUltimo", &R::NominelUltimo),
        field("KursPrimo", &R::KursPrimo),
        field("KursTilgang", &R::KursTilgang),
        field("KursAfgang", &R::KursAfgang),
        field("KursUltimo", &R::KursUltimo),
        field("KursRegPrimo", &R::KursRegPrimo),
        field("KursRegTilgang", &R::KursRegTilgang),
        field("KursRegAfgang", &R::KursRegAfgang),
        field("KursKursGns", &R::KursKursGns),
        field("KursRealiseret", &R::KursRealiseret),
        field("KursUrealiseret", &R::KursUrealiseret),
        field("AnskGnsPrimo", &R::AnskGnsPrimo),
        field("AnskGnsTilgang", &R::AnskGnsTilgang),
        field("AnskGnsAfgang", &R::AnskGnsAfgang),
        field("AnskGnsUltimo", &R::AnskGnsUltimo),
        field("AnskGnsGns", &R::AnskGnsGns),
        field("AnskGnsRealiseret", &R::AnskGnsRealiseret),
        field("AnskGnsUrealiseret", &R::AnskGnsUrealiseret),
        field("AnskLifoPrimo", &R::AnskLifoPrimo),
        field("AnskLifoTilgang", &R::AnskLifoTilgang),
        field("AnskLifoAfgang", &R::AnskLifoAfgang),
        field("AnskLifoUltimo", &R::AnskLifoUltimo),
        field("AnskLifoGnsKurs", &R::AnskLifoGnsKurs),
        field("AnskLifoRealiseret", &R::AnskLifoRealiseret),
        field("AnskLifoUrealiseret", &R::AnskLifoUrealiseret),
        field("AnskSum20090525Ultimo2009", &R::AnskSum20090525Ultimo2009),
    };
}();

// The log shows the share tax fields in the order of the tax return, not the record's.
constexpr auto kAktieAvanceUdskrift = [] {
    using R = TDekAktieAvanceUdskrift;
    // Member pointers do not depend on where a member lies in the record, so the record can be
    // laid out in one order and logged in another. Felt502 and Felt504 come first here, ahead of
    // the lower numbers.
    return std::tuple{
        field("Felt502Udskrift", &R::Felt502Udskrift), field("Felt504Udskrift", &R::Felt504Udskrift),
        field("Felt239Udskrift", &R::Felt239Udskrift), field("Felt312Udskrift", &R::Felt312Udskrift),
        field("Felt314Udskrift", &R::Felt314Udskrift), field("Felt434Udskrift", &R::Felt434Udskrift),
        field("FeltTabUdskrift", &R::FeltTabUdskrift),
    };
}();

constexpr auto kObligationAvanceUdskrift = [] {
    using R = TDekObligationAvanceUdskrift;
    // Felt239Udskrift, Felt434Udskrift and FeltTabUdskrift are element names in the share table
    // too, so only the parent node tells whether such a value belongs to shares or bonds.
    return std::tuple{
        field("Felt214Udskrift", &R::Felt214Udskrift), field("Felt239Udskrift", &R::Felt239Udskrift),
        field("Felt327Udskrift", &R::Felt327Udskrift), field("Felt328Udskrift", &R::Felt328Udskrift),
        field("Felt330Udskrift", &R::Felt330Udskrift), field("Felt434Udskrift", &R::Felt434Udskrift),
        field("FeltTabUdskrift", &R::FeltTabUdskrift),
    };
}();

constexpr auto kGenerelSkat = [] {
    using R = TDekGenerelSkat;
    // Three entries to a row, read from left to right, which gives rising field numbers from 214
    // to 624. A new field has to be put in its place by hand, since nothing sorts the entries.
    return std::tuple{
        field("Felt214", &R::Felt214), field("Felt233", &R::Felt233), field("Felt239", &R::Felt239),
        field("Felt247", &R::Felt247), field("Felt310", &R::Felt310), field("Felt312", &R::Felt312),
        field("Felt316", &R::Felt316), field("Felt327", &R::Felt327), field("Felt328", &R::Felt328),
        field("Felt330", &R::Felt330), field("Felt501", &R::Felt501), field("Felt502", &R::Felt502),
        field("Felt505", &R::Felt505), field("Felt532", &R::Felt532), field("Felt624", &R::Felt624),
    };
}();

// ---- transfer rows -----------------------------------------------------------

// The transfer rows of shares, certificates and bonds share their head, and
// their realised gains and movements of the year; shares and certificates also
// their share-income and capital-income gains and losses.
template <class R>
constexpr auto transferHead() {
    // R has to have members of exactly these names, or the table that uses the head does not
    // compile. A change here moves through kAkt, kInv and kObl at once.
    return std::tuple{
        field("Tekst", &R::Tekst),         field("AndelPerson1", &R::AndelPerson1),
        field("SeNrRegNr", &R::SeNrRegNr), field("KontoNrDepotNr", &R::KontoNrDepotNr),
        field("FondsKode", &R::FondsKode),
    };
}

template <class R>
constexpr auto transferAiKi() {
    // The AI entries come before the KI entries. Within each half the gains precede the losses,
    // and every Primo is followed by its Ultimo.
    return std::tuple{
        field("SkatPlKursAvanceAIPrimo", &R::SkatPlKursAvanceAIPrimo),
        field("SkatPlKursAvanceAIUltimo", &R::SkatPlKursAvanceAIUltimo),
        field("FradBeretTabAIPrimo", &R::FradBeretTabAIPrimo),
        field("FradBeretTabAIUltimo", &R::FradBeretTabAIUltimo),
        field("SkatPlKursAvanceKIPrimo", &R::SkatPlKursAvanceKIPrimo),
        field("SkatPlKursAvanceKIUltimo", &R::SkatPlKursAvanceKIUltimo),
        field("FradBeretTabKIPrimo", &R::FradBeretTabKIPrimo),
        field("FradBeretTabKIUltimo", &R::FradBeretTabKIUltimo),
    };
}

template <class R>
constexpr auto transferMoves() {
    // Used by all three transfer tables. In kAkt and kInv it follows transferAiKi, and in kObl it
    // closes the table, so an entry added at its end falls before the closing fields of the first
    // two but becomes the last element of the third.
    return std::tuple{
        field("RealGevinstTabPrimo", &R::RealGevinstTabPrimo),
        field("RealGevinstTabUltimo", &R::RealGevinstTabUltimo),
        field("TilgangNomVaerdiPrimo", &R::TilgangNomVaerdiPrimo),
        field("TilgangNomVaerdiUltimo", &R::TilgangNomVaerdiUltimo),
        field("TilgangKoebsPrisPrimo", &R::TilgangKoebsPrisPrimo),
        field("TilgangKoebsPrisUltimo", &R::TilgangKoebsPrisUltimo),
        field("AfgangNomVaerdiPrimo", &R::AfgangNomVaerdiPrimo),
        field("AfgangNomVaerdiUltimo", &R::AfgangNomVaerdiUltimo),
        field("AfgangSalgsprisPrimo", &R::AfgangSalgsprisPrimo),
        field("AfgangSalgsprisUltimo", &R::AfgangSalgsprisUltimo),
        field("KursReguVedrAfgangPrimo", &R::KursReguVedrAfgangPrimo),
        field("KursReguVedrAfgangUltimo", &R::KursReguVedrAfgangUltimo),
        field("KursReguVedrPrimoBehold", &R::KursReguVedrPrimoBehold),
        field("KursReguVedrUltimoBehold", &R::KursReguVedrUltimoBehold),
    };
}

constexpr auto kAkt = [] {
    using R = TDekAktRec;
    // tuple_cat joins the shared parts and the share's own entries into one flat tuple, so
    // writeFields sees no difference from a table written out in full. Each sum is logged under
    // the name of its first part: with 100 in UdbytteUIndeholdtSkatPrimo and 25 in its Noteret
    // partner, the element of that name shows 125, not the value of the member alone. EjerOver5Pct
    // is wrapped in a tuple of its own because tuple_cat joins only tuples.
    return std::tuple_cat(transferHead<R>(),
                          std::tuple{
                              field("AktieType", &R::AktieType),
                              field("NomVaerdiPrimo", &R::NomVaerdiPrimo),
                              field("NomVaerdiUltimo", &R::NomVaerdiUltimo),
                              field("KursUltimo", &R::KursUltimo),
                              field("KursVaerdiPrimo", &R::KursVaerdiPrimo),
                              field("KursVaerdiUltimo", &R::KursVaerdiUltimo),
                              field("AnskafSumPrimo", &R::AnskafSumPrimo),
                              field("AnskafSumUltimo", &R::AnskafSumUltimo),
                              sum("UdbytteUIndeholdtSkatPrimo", &R::UdbytteUIndeholdtSkatPrimo,
                                  &R::UdbytteUIndeholdtSkatPrimoNoteret),
                              sum("UdbytteUIndeholdtSkatUltimo", &R::UdbytteUIndeholdtSkatUltimo,
                                  &R::UdbytteUIndeholdtSkatUltimoNoteret),
                              field("UdbytteMIndeholdtSkatPrimo", &R::UdbytteMIndeholdtSkatPrimo),
                              field("UdbytteMIndeholdtSkatUltimo", &R::UdbytteMIndeholdtSkatUltimo),
                          },
                          transferAiKi<R>(), transferMoves<R>(),
                          std::tuple{field("EjerOver5Pct", &R::EjerOver5Pct)});
}();

constexpr auto kInv = [] {
    using R = TDekInvRec;
    // The six UdlodningAI entries are each the sum of a member and its Noteret partner and carry
    // the first one's name, so the log does not show how the amount was split. The other Udlodning
    // entries are single members. The two Pgf19 entries stand at the very end, away from the KI
    // gains that transferAiKi writes.
    return std::tuple_cat(transferHead<R>(),
                          std::tuple{
                              field("InvType", &R::InvType),
                              field("NomVaerdiPrimo", &R::NomVaerdiPrimo),
                              field("NomVaerdiUltimo", &R::NomVaerdiUltimo),
                              field("KursUltimo", &R::KursUltimo),
                              field("KursVaerdiPrimo", &R::KursVaerdiPrimo),
                              field("KursVaerdiUltimo", &R::KursVaerdiUltimo),
                              field("AnskafSumPrimo", &R::AnskafSumPrimo),
                              field("AnskafSumUltimo", &R::AnskafSumUltimo),
                              sum("UdlodningAIPrimoIndbTilSk", &R::UdlodningAIPrimoIndbTilSk,
                                  &R::UdlodningAIPrimoIndbTilSkNoteret),
                              sum("UdlodningAIUltimoIndbTilSk", &R::UdlodningAIUltimoIndbTilSk,
                                  &R::UdlodningAIUltimoIndbTilSkNoteret),
                              sum("UdlodningAIPrimoEjIndbTilSk", &R::UdlodningAIPrimoEjIndbTilSk,
                                  &R::UdlodningAIPrimoEjIndbTilSkNoteret),
                              sum("UdlodningAIUltimoEjIndbTilSk", &R::UdlodningAIUltimoEjIndbTilSk,
                                  &R::UdlodningAIUltimoEjIndbTilSkNoteret),
                              sum("UdlodningAIudenSkatPrimo", &R::UdlodningAIudenSkatPrimo,
                                  &R::UdlodningAIudenSkatPrimoNoteret),
                              sum("UdlodningAIudenSkatUltimo", &R::UdlodningAIudenSkatUltimo,
                                  &R::UdlodningAIudenSkatUltimoNoteret),
                              field("UdlodningKIPrimo", &R::UdlodningKIPrimo),
                              field("UdlodningKIUltimo", &R::UdlodningKIUltimo),
                              field("UdlodningKIudenSkatPrimo", &R::UdlodningKIudenSkatPrimo),
                              field("UdlodningKIudenSkatUltimo", &R::UdlodningKIudenSkatUltimo),
                              field("UdlodningEjBeskatPrimo", &R::UdlodningEjBeskatPrimo),
                              field("UdlodningEjBeskatUltimo", &R::UdlodningEjBeskatUltimo),
                              field("UdlodningMIndeholdtSkatPrimo", &R::UdlodningMIndeholdtSkatPrimo),
                              field("UdlodningMIndeholdtSkatUltimo", &R::UdlodningMIndeholdtSkatUltimo),
                          },
                          transferAiKi<R>(), transferMoves<R>(),
                          std::tuple{
                              field("InvesteringsType", &R::InvesteringsType),
                              field("IndberettetTilSKAT", &R::IndberettetTilSKAT),
                              field("SkatPlKursAvanceKIPrimoPgf19", &R::SkatPlKursAvanceKIPrimoPgf19),
                              field("SkatPlKursAvanceKIUltimoPgf19", &R::SkatPlKursAvanceKIUltimoPgf19),
                          });
}();

constexpr auto kObl = [] {
    using R = TDekOblRec;
    // SkatPlKursAvanceUltimo is the name of an element only: its value is built from the Selskab,
    // Noteret and Unoteret members, while the Primo entry just before it is a plain field. With
    // 100, 20 and 5 the running total goes 100, 120, 125, and 125 is logged. Bonds take no
    // transferAiKi part, so transferMoves follows directly.
    return std::tuple_cat(transferHead<R>(),
                          std::tuple{
                              field("NomVaerdiPrimo", &R::NomVaerdiPrimo),
                              field("NomVaerdiUltimo", &R::NomVaerdiUltimo),
                              field("KursUltimo", &R::KursUltimo),
                              field("IndeksFaktorUltimo", &R::IndeksFaktorUltimo),
                              field("KursIndeksFaktorUltimo", &R::KursIndeksFaktorUltimo),
                              field("KursVaerdiPrimo", &R::KursVaerdiPrimo),
                              field("KursVaerdiUltimo", &R::KursVaerdiUltimo),
                              field("AnskafSumPrimo", &R::AnskafSumPrimo),
                              field("AnskafSumUltimo", &R::AnskafSumUltimo),
                              field("RenteIndtaegtPrimo", &R::RenteIndtaegtPrimo),
                              field("RenteIndtaegtUltimo", &R::RenteIndtaegtUltimo),
                              field("HandelsRenterPrimo", &R::HandelsRenterPrimo),
                              field("HandelsRenterUltimo", &R::HandelsRenterUltimo),
                              field("SkatPlKursAvancePrimo", &R::SkatPlKursAvancePrimo),
                              sum("SkatPlKursAvanceUltimo", &R::SkatPlKursAvanceUltimoSelskab,
                                  &R::SkatPlKursAvanceUltimoNoteret, &R::SkatPlKursAvanceUltimoUnoteret),
                          },
                          transferMoves<R>());
}();

} // namespace

namespace fields {

// These overloads are the way in from other source files, since the tables and templates above
// have internal linkage. The record's type selects the overload at compile time, and s is passed
// on as the comparing flag. A new record type needs both a table and an overload here.
void write(pugi::xml_node p, const TDekAktieRec& r, bool s) {
    writeFields(p, r, kAktie, s);
}
// s is passed on for the sake of a uniform signature; no entry of this table reacts to it.
void write(pugi::xml_node p, const TDekAktieStatusSkiftRec& r, bool s) {
    writeFields(p, r, kAktieStatusSkift, s);
}
void write(pugi::xml_node p, const TDekBevagelseAktieRec& r, bool s) {
    writeFields(p, r, kBevagelseAktie, s);
}
void write(pugi::xml_node p, const TDekAarligOplAktieRec& r, bool s) {
    writeFields(p, r, kAarligOplAktie, s);
}
void write(pugi::xml_node p, const TDekLagerprincipKursRec& r, bool s) {
    writeFields(p, r, kLagerprincipKurs, s);
}
// Besides the plain fields this writes the nested OSkat blocks, which come out the same for either
// value of s.
void write(pugi::xml_node p, const TDekObligationRec& r, bool s) {
    writeFields(p, r, kObligation, s);
}
void write(pugi::xml_node p, const TDekBevagelseOblRec& r, bool s) {
    writeFields(p, r, kBevagelseObl, s);
}
void write(pugi::xml_node p, const TDekAarligOplOblRec& r, bool s) {
    writeFields(p, r, kAarligOplObl, s);
}
void write(pugi::xml_node p, const TDekGraenseRec& r, bool s) {
    writeFields(p, r, kGraense, s);
}
// With s false the limit's date is left out and three elements remain.
void write(pugi::xml_node p, const TDekGranseVardiRec& r, bool s) {
    writeFields(p, r, kGranseVardi, s);
}
void write(pugi::xml_node p, const TDekSalgLinie& r, bool s) {
    writeFields(p, r, kSalgLinie, s);
}
void write(pugi::xml_node p, const TDekSalgsLinieSummer& r, bool s) {
    writeFields(p, r, kSalgsLinieSummer, s);
}
// Adds twenty Kurs elements to p whatever s is, so a second call on the same node would append
// twenty more.
void write(pugi::xml_node p, const TDekSimAvanceOutput& r, bool s) {
    writeFields(p, r, kSimAvance, s);
}
// The element names are the same as for the bond status below, so the caller's node has to tell
// the two apart.
void write(pugi::xml_node p, const TDekStatusAktieOutput& r, bool s) {
    writeFields(p, r, kStatusAktie, s);
}
void write(pugi::xml_node p, const TDekStatusOblOutput& r, bool s) {
    writeFields(p, r, kStatusObl, s);
}
void write(pugi::xml_node p, const TDekOvsKursOvsNomNoteOutput& r, bool s) {
    writeFields(p, r, kOvsKursOvsNomNote, s);
}
// s decides on one element only, AnskDato; the other 16 are written in either case.
void write(pugi::xml_node p, const TDekRegnskabNoteVPOutput& r, bool s) {
    writeFields(p, r, kRegnskabNoteVP, s);
}
void write(pugi::xml_node p, const TDekTotalOvsOutput& r, bool s) {
    writeFields(p, r, kTotalOvs, s);
}
void write(pugi::xml_node p, const TDekAktieAvanceUdskrift& r, bool s) {
    writeFields(p, r, kAktieAvanceUdskrift, s);
}
void write(pugi::xml_node p, const TDekObligationAvanceUdskrift& r, bool s) {
    writeFields(p, r, kObligationAvanceUdskrift, s);
}
void write(pugi::xml_node p, const TDekGenerelSkat& r, bool s) {
    writeFields(p, r, kGenerelSkat, s);
}
// The three transfer overloads write every entry in both modes, as their tables hold no entry
// marked with WhenComparing.
void write(pugi::xml_node p, const TDekAktRec& r, bool s) {
    writeFields(p, r, kAkt, s);
}
void write(pugi::xml_node p, const TDekInvRec& r, bool s) {
    writeFields(p, r, kInv, s);
}
void write(pugi::xml_node p, const TDekOblRec& r, bool s) {
    writeFields(p, r, kObl, s);
}

} // namespace fields

} // namespace kursvang::xmllog
