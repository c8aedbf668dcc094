/*
 * Stores share, certificate and bond rows in a versioned file block and writes them as XML. The
 * amounts of each row type are described by a table, and copying, comparing, saving, loading and
 * XML all walk that table, so its order is the stored order. Shares and certificates follow the
 * version of the section they are in, leaving out or zeroing amounts that the version lacks. The
 * validator decides which file versions are accepted before the block is loaded through the header
 * routines. For XML, rows are grouped by fund code and assigned to person 1 or 2.
 */
#include "kursvang/datafiles/transfer_pr.h"

#include "header_block_io.h"
#include "kursvang/datafiles/priv_data.h"
#include "kursvang/model/xml_transformer.h"

#include <array>

namespace kursvang {
namespace {

// Describes one amount of a row type, so a single loop can handle fields that have nothing in
// common but their type.
template <class Row>
struct Amount {
    // A pointer to member: row.*field reaches the amount in whichever row is at hand.
    double Row::*field;
    // Used as the element name in the XML output.
    const char* name;
    std::int32_t since; // the first format version that stores it
};

// Makes a table entry for an amount found in each version, since 0 is below them all. The XML name
// is made from the field name, so renaming a field also renames its element.
#define KV_AMOUNT(Row, f)                                                                                    \
    Amount<Row> {                                                                                            \
        &Row::f, #f, 0                                                                                       \
    }
// As KV_AMOUNT, but the amount is skipped in sections with a version below v.
#define KV_AMOUNT_SINCE(Row, f, v)                                                                           \
    Amount<Row> {                                                                                            \
        &Row::f, #f, v                                                                                       \
    }

// The 22 closing amounts, in the order shared by shares and certificates. Moving an entry changes
// the stored layout of both.
#define KV_AFSLUTNING(Row)                                                                                   \
    KV_AMOUNT(Row, SkatPlKursAvanceAIPrimo), KV_AMOUNT(Row, SkatPlKursAvanceAIUltimo),                       \
        KV_AMOUNT(Row, FradBeretTabAIPrimo), KV_AMOUNT(Row, FradBeretTabAIUltimo),                           \
        KV_AMOUNT(Row, SkatPlKursAvanceKIPrimo), KV_AMOUNT(Row, SkatPlKursAvanceKIUltimo),                   \
        KV_AMOUNT(Row, FradBeretTabKIPrimo), KV_AMOUNT(Row, FradBeretTabKIUltimo),                           \
        KV_AMOUNT(Row, RealGevinstTabPrimo), KV_AMOUNT(Row, RealGevinstTabUltimo),                           \
        KV_AMOUNT(Row, TilgangNomVaerdiPrimo), KV_AMOUNT(Row, TilgangNomVaerdiUltimo),                       \
        KV_AMOUNT(Row, TilgangKoebsPrisPrimo), KV_AMOUNT(Row, TilgangKoebsPrisUltimo),                       \
        KV_AMOUNT(Row, AfgangNomVaerdiPrimo), KV_AMOUNT(Row, AfgangNomVaerdiUltimo),                         \
        KV_AMOUNT(Row, AfgangSalgsprisPrimo), KV_AMOUNT(Row, AfgangSalgsprisUltimo),                         \
        KV_AMOUNT(Row, KursReguVedrAfgangPrimo), KV_AMOUNT(Row, KursReguVedrAfgangUltimo),                   \
        KV_AMOUNT(Row, KursReguVedrPrimoBehold), KV_AMOUNT(Row, KursReguVedrUltimoBehold)

// The amounts of each row in stored order (the newest layout).
const std::array<Amount<TAPAktieObj>, 33> kAktieAmounts = {{
    KV_AMOUNT(TAPAktieObj, NomVaerdiPrimo),
    KV_AMOUNT(TAPAktieObj, NomVaerdiUltimo),
    KV_AMOUNT(TAPAktieObj, KursUltimo),
    KV_AMOUNT(TAPAktieObj, KursVaerdiPrimo),
    KV_AMOUNT(TAPAktieObj, KursVaerdiUltimo),
    KV_AMOUNT(TAPAktieObj, AnskafSumPrimo),
    KV_AMOUNT(TAPAktieObj, AnskafSumUltimo),
    KV_AMOUNT(TAPAktieObj, UdbytteUIndeholdtSkatPrimo),
    KV_AMOUNT(TAPAktieObj, UdbytteUIndeholdtSkatUltimo),
    KV_AMOUNT(TAPAktieObj, UdbytteMIndeholdtSkatPrimo),
    KV_AMOUNT(TAPAktieObj, UdbytteMIndeholdtSkatUltimo),
    KV_AFSLUTNING(TAPAktieObj),
}};

// Certificates: the AI-without-tax pair came with 410, the KI-without-tax and
// not-taxed pairs with 300.
const std::array<Amount<TAPInvBevisObj>, 41> kInvBevisAmounts = {{
    KV_AMOUNT(TAPInvBevisObj, NomVaerdiPrimo),
    KV_AMOUNT(TAPInvBevisObj, NomVaerdiUltimo),
    KV_AMOUNT(TAPInvBevisObj, KursUltimo),
    KV_AMOUNT(TAPInvBevisObj, KursVaerdiPrimo),
    KV_AMOUNT(TAPInvBevisObj, KursVaerdiUltimo),
    KV_AMOUNT(TAPInvBevisObj, AnskafSumPrimo),
    KV_AMOUNT(TAPInvBevisObj, AnskafSumUltimo),
    KV_AMOUNT(TAPInvBevisObj, UdlodningAIPrimo),
    KV_AMOUNT(TAPInvBevisObj, UdlodningAIUltimo),
    KV_AMOUNT_SINCE(TAPInvBevisObj, UdlodningAIudenSkatPrimo, 410),
    KV_AMOUNT_SINCE(TAPInvBevisObj, UdlodningAIudenSkatUltimo, 410),
    KV_AMOUNT(TAPInvBevisObj, UdlodningKIPrimo),
    KV_AMOUNT(TAPInvBevisObj, UdlodningKIUltimo),
    KV_AMOUNT(TAPInvBevisObj, UdlodningMIndeholdtSkatPrimo),
    KV_AMOUNT(TAPInvBevisObj, UdlodningMIndeholdtSkatUltimo),
    KV_AMOUNT_SINCE(TAPInvBevisObj, UdlodningKIudenSkatPrimo, 300),
    KV_AMOUNT_SINCE(TAPInvBevisObj, UdlodningKIudenSkatUltimo, 300),
    KV_AMOUNT_SINCE(TAPInvBevisObj, UdlodningEjBeskatPrimo, 300),
    KV_AMOUNT_SINCE(TAPInvBevisObj, UdlodningEjBeskatUltimo, 300),
    KV_AFSLUTNING(TAPInvBevisObj),
}};

// Bonds have no amounts tied to a version. The array size must equal the number of entries: too
// many will not compile, but too few leave null entries at the end that the loops would still use.
const std::array<Amount<TAPObligationObj>, 29> kObligationAmounts = {{
    KV_AMOUNT(TAPObligationObj, NomVaerdiPrimo),
    KV_AMOUNT(TAPObligationObj, NomVaerdiUltimo),
    KV_AMOUNT(TAPObligationObj, KursUltimo),
    KV_AMOUNT(TAPObligationObj, IndeksFaktorUltimo),
    KV_AMOUNT(TAPObligationObj, KursIndeksFaktorUltimo),
    KV_AMOUNT(TAPObligationObj, KursVaerdiPrimo),
    KV_AMOUNT(TAPObligationObj, KursVaerdiUltimo),
    KV_AMOUNT(TAPObligationObj, AnskafSumPrimo),
    KV_AMOUNT(TAPObligationObj, AnskafSumUltimo),
    KV_AMOUNT(TAPObligationObj, RenteIndtaegtPrimo),
    KV_AMOUNT(TAPObligationObj, RenteIndtaegtUltimo),
    KV_AMOUNT(TAPObligationObj, HandelsRenterPrimo),
    KV_AMOUNT(TAPObligationObj, HandelsRenterUltimo),
    KV_AMOUNT(TAPObligationObj, SkatPlKursAvancePrimo),
    KV_AMOUNT(TAPObligationObj, SkatPlKursAvanceUltimo),
    KV_AMOUNT(TAPObligationObj, RealGevinstTabPrimo),
    KV_AMOUNT(TAPObligationObj, RealGevinstTabUltimo),
    KV_AMOUNT(TAPObligationObj, TilgangNomVaerdiPrimo),
    KV_AMOUNT(TAPObligationObj, TilgangNomVaerdiUltimo),
    KV_AMOUNT(TAPObligationObj, TilgangKoebsPrisPrimo),
    KV_AMOUNT(TAPObligationObj, TilgangKoebsPrisUltimo),
    KV_AMOUNT(TAPObligationObj, AfgangNomVaerdiPrimo),
    KV_AMOUNT(TAPObligationObj, AfgangNomVaerdiUltimo),
    KV_AMOUNT(TAPObligationObj, AfgangSalgsprisPrimo),
    KV_AMOUNT(TAPObligationObj, AfgangSalgsprisUltimo),
    KV_AMOUNT(TAPObligationObj, KursReguVedrAfgangPrimo),
    KV_AMOUNT(TAPObligationObj, KursReguVedrAfgangUltimo),
    KV_AMOUNT(TAPObligationObj, KursReguVedrPrimoBehold),
    KV_AMOUNT(TAPObligationObj, KursReguVedrUltimoBehold),
}};

#undef KV_AFSLUTNING
#undef KV_AMOUNT_SINCE
#undef KV_AMOUNT

// Index of the first of the 22 closing amounts in the share and certificate tables.
constexpr std::size_t kAktieAfslutning = 11;
// Seven holding amounts and twelve distributions come first, so the closing amounts start at 19,
// and 19 plus 22 gives the table size of 41. Adding an amount before them moves this index.
constexpr std::size_t kInvBevisAfslutning = 19;

// In these name tables the position is the stored code, so AktieType 1 is written as "Noteret".
// New names belong at the end, or codes in existing files change meaning.
constexpr std::array<const char*, 4> kAktieTypeNames = {"None", "Noteret", "EjNoteret", "EjDepot"};
constexpr std::array<const char*, 4> kInvTypeNames = {"None", "Aktiebaseret", "Obligationsbaseret", "Andet"};
constexpr std::array<const char*, 3> kInvesteringsTypeNames = {"None", "DanskDepot", "IkkeDanskDepot"};
// Positions 1 to 4 match the codes that InvBevisRowFromRecord sets from its two flags.
constexpr std::array<const char*, 5> kInvIndbTilSkatNames = {
    "None", "IndberettetTilSkat", "IkkeIndberettetTilSkat", "UnoteretIndberettetTilSkat",
    "UnoteretIkkeIndberettetTilSkat"};
constexpr std::array<const char*, 4> kObligationTypeNames = {"None", "SkatteFri", "SkattePligtigNoteret",
                                                             "SkattePligtigUnoteret"};

template <std::size_t N>
void AddTypeName(TXmlTransformer& t, const char* id, std::uint8_t value,
                 const std::array<const char*, N>& names) {
    // A code beyond the table writes no element at all, so code 4 with four names is left out
    // instead of reading past the end.
    if (value < names.size()) {
        t.AddString(id, names[value]);
    }
}

template <class Row, std::size_t N>
bool SameAmounts(const Row& a, const Row& b, const std::array<Amount<Row>, N>& table) {
    for (const auto& amount : table) {
        // An exact comparison with no tolerance, so a rounding difference in the last digit makes
        // two rows unequal. A NaN is unequal even to itself.
        if (a.*amount.field != b.*amount.field) {
            return false;
        }
    }
    return true;
}

template <class Row, std::size_t N>
void CopyAmounts(const Row& from, Row& to, const std::array<Amount<Row>, N>& table) {
    for (const auto& amount : table) {
        to.*amount.field = from.*amount.field;
    }
}

// Writes the amounts present in `version`.
template <class Row, std::size_t N>
void SaveAmounts(TStrmDskObj& strm, const Row& row, const std::array<Amount<Row>, N>& table, std::size_t from,
                 std::size_t to, std::int32_t version) {
    // Covers the entries from `from` up to but not including `to`. An amount newer than the
    // version takes no space in the stream: at version 350 the two certificate amounts from 410
    // are skipped and 39 of the 41 are written.
    for (std::size_t i = from; i < to; ++i) {
        if (version >= table[i].since) {
            strm.WriteDouble(row.*table[i].field);
        }
    }
}

// Reads the amounts present in `version`; absent ones become 0.
template <class Row, std::size_t N>
void LoadAmounts(TStrmDskObj& strm, Row& row, const std::array<Amount<Row>, N>& table, std::size_t from,
                 std::size_t to, std::int32_t version) {
    for (std::size_t i = from; i < to; ++i) {
        // Must apply the same version test as SaveAmounts, since one double read too many or too
        // few would shift everything after it. Setting 0 also clears any value the row held
        // before.
        row.*table[i].field = version >= table[i].since ? strm.ReadDouble() : 0.0;
    }
}

// Moves the stream past amounts that have no field in the rows; their values are lost.
void SkipDoubles(TStrmDskObj& strm, int count) {
    for (int i = 0; i < count; ++i) {
        strm.ReadDouble();
    }
}

// Fills the places that SkipDoubles passes over, so an older layout keeps its full length.
void WriteZeros(TStrmDskObj& strm, int count) {
    for (int i = 0; i < count; ++i) {
        strm.WriteDouble(0.0);
    }
}

template <class Row, std::size_t N>
void XmlAmounts(TXmlTransformer& t, const Row& row, const std::array<Amount<Row>, N>& table) {
    // The version is not consulted, so amounts missing from an older file appear in the XML with
    // the 0 they were loaded with.
    for (const auto& amount : table) {
        t.AddFloat(amount.name, row.*amount.field);
    }
}

// Versions from 350 up to 429 carry amounts after the closing ones that 430 dropped.
bool HasDroppedAmounts(std::int32_t version) {
    return version >= 350 && version < 430;
}

// Gives a reference to a row or throws, so callers never have to test for null. A row that is not
// of type T is reported with the same out-of-bounds message. The getter name is used for the error
// text alone.
template <class T>
T& RowAt(const TObjList& list, std::int32_t index, const char* getter) {
    T* row = index >= 0 && index < list.Count() ? list.ItemAs<T>(index) : nullptr;
    if (row == nullptr) {
        throw Exception(std::string("TAPData2PrObj.") + getter +
                        ": Index out of bounds: " + std::to_string(index));
    }
    return *row;
}

void LoadRowList(TStrmDskObj& strm, TObjList& into) {
    // Read in full before the old rows are cleared, so a failed read leaves them untouched.
    std::unique_ptr<TObjList> loaded = strm.ReadObj<TObjList>(105);
    into.Clear();
    for (auto& item : loaded->TakeAll()) {
        into.Add(std::move(item));
    }
}

} // namespace

// ---- Common row part ---------------------------------------------------------------------

void TAPRowBase::AssignRow(TAPRowBase& d) const {
    // Copies the part common to the three row types; each AssignTo adds its own type codes and
    // amounts.
    d.tekst_.SetValue(tekst_.GetValue());
    d.seNrRegNr_.SetValue(seNrRegNr_.GetValue());
    d.kontoNrDepotNr_.SetValue(kontoNrDepotNr_.GetValue());
    d.fondsKode_.SetValue(fondsKode_.GetValue());
    d.AndelPerson1 = AndelPerson1;
}

bool TAPRowBase::SameRow(const TAPRowBase& o) const {
    return tekst_.GetValue() == o.tekst_.GetValue() && seNrRegNr_.GetValue() == o.seNrRegNr_.GetValue() &&
           kontoNrDepotNr_.GetValue() == o.kontoNrDepotNr_.GetValue() &&
           fondsKode_.GetValue() == o.fondsKode_.GetValue() && AndelPerson1 == o.AndelPerson1;
}

// Text and share are kept apart from the accounts because bonds store their type byte between the
// two groups, while shares store both groups first.
void TAPRowBase::SaveTekstAndel(TStrmDskObj& strm) const {
    tekst_.Save(strm);
    strm.WriteDouble(AndelPerson1);
}

void TAPRowBase::LoadTekstAndel(TStrmDskObj& strm) {
    // The order must follow SaveTekstAndel: the string object and then the bare double.
    tekst_.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    AndelPerson1 = strm.ReadDouble();
}

void TAPRowBase::SaveAccounts(TStrmDskObj& strm) const {
    seNrRegNr_.Save(strm);
    kontoNrDepotNr_.Save(strm);
    fondsKode_.Save(strm);
}

void TAPRowBase::LoadAccounts(TStrmDskObj& strm) {
    // Three string objects of the same class follow each other, so a wrong order would swap the
    // texts without an error.
    seNrRegNr_.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    kontoNrDepotNr_.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
    fondsKode_.SetValue(strm.ReadObj<TObjString>(112)->GetValue());
}

// Split from XmlAccounts for the same reason as when saving: bonds put their type name between the
// two.
void TAPRowBase::XmlTekstAndel(TXmlTransformer& t) const {
    t.AddString("Tekst", tekst_.GetValue());
    t.AddFloat("AndelPerson1", AndelPerson1);
}

void TAPRowBase::XmlAccounts(TXmlTransformer& t) const {
    t.AddString("SeNrRegNr", seNrRegNr_.GetValue());
    t.AddString("KontoNrDepotNr", kontoNrDepotNr_.GetValue());
    t.AddString("FondsKode", fondsKode_.GetValue());
}

// ---- Shares ---------------------------------------------------------------------------------

void TAPAktieObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = AssignTarget<TAPAktieObj>(dest);
    AssignRow(d);
    d.AktieType = AktieType;
    CopyAmounts(*this, d, kAktieAmounts);
    d.IndbTilSkat = IndbTilSkat;
}

std::unique_ptr<TObjBase> TAPAktieObj::Clone() const {
    auto c = std::make_unique<TAPAktieObj>();
    AssignTo(*c);
    return c;
}

bool TAPAktieObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdBaseObj::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TAPAktieObj&>(*other);
    // Compares the fields that AssignTo copies, so a clone equals its source as long as no amount
    // is NaN.
    if (!SameRow(o) || AktieType != o.AktieType || !SameAmounts(*this, o, kAktieAmounts) ||
        IndbTilSkat != o.IndbTilSkat) {
        NotEqual();
        return false;
    }
    return true;
}

// The rows are read and written in the layout of their section's bookmark
// header (TStrmDskObj::SectionVersion), as the block that holds them.
void TAPAktieObj::Save(TStrmDskObj& strm) const {
    TPrvdBaseObj::Save(strm);
    // The version comes from the section being written and not from the current format, so the row
    // matches the header above it.
    const std::int32_t version = strm.SectionVersion();
    SaveTekstAndel(strm);
    SaveAccounts(strm);
    strm.WriteU8(AktieType);
    SaveAmounts(strm, *this, kAktieAmounts, 0, kAktieAmounts.size(), version);
    // At version 420, for instance, the 33 amounts are followed by two zeros and then by
    // IndbTilSkat. At 430 the zeros are gone.
    if (HasDroppedAmounts(version)) {
        WriteZeros(strm, 2);
    }
    if (version >= 410) {
        strm.WriteI16(IndbTilSkat);
    }
}

void TAPAktieObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    const std::int32_t version = strm.SectionVersion();
    LoadTekstAndel(strm);
    LoadAccounts(strm);
    AktieType = strm.ReadU8();
    // The same table, range and version as in Save keep the two in step.
    LoadAmounts(strm, *this, kAktieAmounts, 0, kAktieAmounts.size(), version);
    if (HasDroppedAmounts(version)) {
        SkipDoubles(strm, 2);
    }
    // A section older than 410 has no such value, and nothing may be read from the stream for it.
    IndbTilSkat = version >= 410 ? strm.ReadI16() : std::int16_t{0};
}

void TAPAktieObj::WriteXml(TXmlTransformer& t) const {
    XmlTekstAndel(t);
    XmlAccounts(t);
    AddTypeName(t, "AktieType", AktieType, kAktieTypeNames);
    XmlAmounts(t, *this, kAktieAmounts);
    // Shares write this as a plain number, while certificates write a name for their field of the
    // same name.
    t.AddInteger("IndbTilSkat", IndbTilSkat, false);
}

// ---- Investment certificates ---------------------------------------------------------------------

void TAPInvBevisObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = AssignTarget<TAPInvBevisObj>(dest);
    AssignRow(d);
    d.InvType = InvType;
    CopyAmounts(*this, d, kInvBevisAmounts);
    d.InvesteringsType = InvesteringsType;
    d.IndbTilSkat = IndbTilSkat;
}

std::unique_ptr<TObjBase> TAPInvBevisObj::Clone() const {
    auto c = std::make_unique<TAPInvBevisObj>();
    AssignTo(*c);
    return c;
}

bool TAPInvBevisObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdBaseObj::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TAPInvBevisObj&>(*other);
    if (!SameRow(o) || InvType != o.InvType || !SameAmounts(*this, o, kInvBevisAmounts) ||
        InvesteringsType != o.InvesteringsType || IndbTilSkat != o.IndbTilSkat) {
        NotEqual();
        return false;
    }
    return true;
}

void TAPInvBevisObj::Save(TStrmDskObj& strm) const {
    TPrvdBaseObj::Save(strm);
    const std::int32_t version = strm.SectionVersion();
    SaveTekstAndel(strm);
    SaveAccounts(strm);
    // The type byte is stored from 410 on and comes before the amounts, so an older section goes
    // straight from the accounts to the amounts.
    if (version >= 410) {
        strm.WriteU8(InvType);
    }
    SaveAmounts(strm, *this, kInvBevisAmounts, 0, kInvBevisAmounts.size(), version);
    // Certificates lost six amounts at 430, where shares lost two.
    if (HasDroppedAmounts(version)) {
        WriteZeros(strm, 6);
    }
    // The two trailing bytes came at different times: a section at 410 has InvesteringsType but
    // not IndbTilSkat, and one at 420 has both.
    if (version >= 350) {
        strm.WriteU8(InvesteringsType);
    }
    if (version >= 420) {
        strm.WriteU8(IndbTilSkat);
    }
}

void TAPInvBevisObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    const std::int32_t version = strm.SectionVersion();
    LoadTekstAndel(strm);
    LoadAccounts(strm);
    InvType = version >= 410 ? strm.ReadU8() : std::uint8_t{0};
    // The two calls cover entries 0 to 18 and 19 to 40 with no gap, so they read the same sequence
    // that Save writes in one call.
    LoadAmounts(strm, *this, kInvBevisAmounts, 0, kInvBevisAfslutning, version);
    LoadAmounts(strm, *this, kInvBevisAmounts, kInvBevisAfslutning, kInvBevisAmounts.size(), version);
    if (HasDroppedAmounts(version)) {
        SkipDoubles(strm, 6);
    }
    // Each version limit here must equal the one in Save. A missing byte becomes 0, which the XML
    // shows as "None".
    InvesteringsType = version >= 350 ? strm.ReadU8() : std::uint8_t{0};
    IndbTilSkat = version >= 420 ? strm.ReadU8() : std::uint8_t{0};
}

void TAPInvBevisObj::WriteXml(TXmlTransformer& t) const {
    XmlTekstAndel(t);
    XmlAccounts(t);
    AddTypeName(t, "InvType", InvType, kInvTypeNames);
    XmlAmounts(t, *this, kInvBevisAmounts);
    AddTypeName(t, "InvesteringsType", InvesteringsType, kInvesteringsTypeNames);
    AddTypeName(t, "IndbTilSkat", IndbTilSkat, kInvIndbTilSkatNames);
}

// ---- Bonds -------------------------------------------------------------------------------------------

void TAPObligationObj::AssignTo(TObjBase& dest) const {
    TPrvdBaseObj::AssignTo(dest);
    auto& d = AssignTarget<TAPObligationObj>(dest);
    AssignRow(d);
    d.ObligationType = ObligationType;
    CopyAmounts(*this, d, kObligationAmounts);
}

std::unique_ptr<TObjBase> TAPObligationObj::Clone() const {
    auto c = std::make_unique<TAPObligationObj>();
    AssignTo(*c);
    return c;
}

bool TAPObligationObj::IsEqual(const TObjBase* other) const {
    if (!TPrvdBaseObj::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TAPObligationObj&>(*other);
    if (!SameRow(o) || ObligationType != o.ObligationType || !SameAmounts(*this, o, kObligationAmounts)) {
        NotEqual();
        return false;
    }
    return true;
}

void TAPObligationObj::Save(TStrmDskObj& strm) const {
    TPrvdBaseObj::Save(strm);
    SaveTekstAndel(strm);
    // The type byte stands between the text part and the accounts, unlike in the other two row
    // types.
    strm.WriteU8(ObligationType);
    SaveAccounts(strm);
    // The current version is passed instead of the section's. No bond amount carries a later
    // starting version, so the 29 amounts are stored in the same way in any section.
    SaveAmounts(strm, *this, kObligationAmounts, 0, kObligationAmounts.size(), kAPData2PrVersion);
}

void TAPObligationObj::Load(TStrmDskObj& strm) {
    TPrvdBaseObj::Load(strm);
    LoadTekstAndel(strm);
    ObligationType = strm.ReadU8();
    LoadAccounts(strm);
    LoadAmounts(strm, *this, kObligationAmounts, 0, kObligationAmounts.size(), kAPData2PrVersion);
}

void TAPObligationObj::WriteXml(TXmlTransformer& t) const {
    XmlTekstAndel(t);
    AddTypeName(t, "ObligationType", ObligationType, kObligationTypeNames);
    XmlAccounts(t);
    XmlAmounts(t, *this, kObligationAmounts);
}

// ---- The block ---------------------------------------------------------------------------------------

TAPData2PrObj::TAPData2PrObj() {
    // The same name is passed by LoadAPData2Pr to find the block, so the two must be changed
    // together.
    SetBookMarkStr("ANLAEG2PR");
}

void TAPData2PrObj::AssignTo(TObjBase& dest) const {
    TPrvdDataBlockObj::AssignTo(dest);
    auto& d = AssignTarget<TAPData2PrObj>(dest);
    aktier_.AssignTo(d.aktier_);
    invBeviser_.AssignTo(d.invBeviser_);
    obligationer_.AssignTo(d.obligationer_);
}

std::unique_ptr<TObjBase> TAPData2PrObj::Clone() const {
    auto c = std::make_unique<TAPData2PrObj>();
    AssignTo(*c);
    return c;
}

bool TAPData2PrObj::IsEqual(const TObjBase* other) const {
    // The rows decide; the data-block part is not compared.
    if (!TObjBase::IsEqual(other)) {
        return false;
    }
    const auto& o = static_cast<const TAPData2PrObj&>(*other);
    if (!aktier_.IsEqual(&o.aktier_) || !invBeviser_.IsEqual(&o.invBeviser_) ||
        !obligationer_.IsEqual(&o.obligationer_)) {
        // Marks this block as differing once any of the three lists does; the lists are tested in
        // turn, and the first difference ends the test.
        NotEqual();
        return false;
    }
    return true;
}

void TAPData2PrObj::Save(TStrmDskObj& strm) const {
    TPrvdDataBlockObj::Save(strm);
    // Three lists are stored one after the other without a tag, so this order must match Load. In
    // another order Load would put rows into a list of the wrong type.
    aktier_.Save(strm);
    invBeviser_.Save(strm);
    obligationer_.Save(strm);
}

void TAPData2PrObj::Load(TStrmDskObj& strm) {
    TPrvdDataBlockObj::Load(strm);
    LoadRowList(strm, aktier_);
    LoadRowList(strm, invBeviser_);
    LoadRowList(strm, obligationer_);
}

TAPAktieObj& TAPData2PrObj::GetAktieObj(std::int32_t index) const {
    return RowAt<TAPAktieObj>(aktier_, index, "GetAktieObj");
}

TAPInvBevisObj& TAPData2PrObj::GetInvBevisObj(std::int32_t index) const {
    return RowAt<TAPInvBevisObj>(invBeviser_, index, "GetInvBevisObj");
}

TAPObligationObj& TAPData2PrObj::GetObligationObj(std::int32_t index) const {
    return RowAt<TAPObligationObj>(obligationer_, index, "GetObligationObj");
}

void TAPData2PrObj::WriteXMLForFondsKode(const std::string& fondsKode, TXmlTransformer& transformer) const {
    // The grouping is rebuilt from all the rows on each call and dropped afterwards, so it cannot
    // go stale, but the cost grows with the size of the block.
    RowsByFondsKode(*this).WriteXml(fondsKode, transformer);
}

TAPData2PrObj::RowsByFondsKode::RowsByFondsKode(const TAPData2PrObj& block) {
    // The order counts, since the three types share the two person marks of each code. If shares
    // have already covered both persons, bonds and certificates with that code are left out.
    add<TAPAktieObj>(block.aktier_, "APAktiePrObj");
    add<TAPObligationObj>(block.obligationer_, "APObligationPrObj");
    add<TAPInvBevisObj>(block.invBeviser_, "APInvBevisPrObj");
}

// Groups one list by fund code. The entries point to rows owned by the block, so the block must
// outlive the grouping and keep its rows meanwhile.
template <class R>
void TAPData2PrObj::RowsByFondsKode::add(const TObjList& list, const char* sectionId) {
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const R* row = list.ItemAs<R>(i);
        if (row == nullptr) {
            continue;
        }
        // Creates the group at the first row with this code. Rows without a code are gathered
        // under the empty text.
        Rows& code = byCode_[row->GetFondsKode()];
        // A code is closed once both persons have a row. With shares of 100, 100, 0 and 50 for
        // person 1, the first three rows are kept as persons 1, 1 and 2, and the fourth is
        // skipped.
        if (code.done[0] && code.done[1]) {
            continue;
        }
        // Any share other than 0 counts as person 1, so a row split 50/50 is written for person 1
        // alone.
        const int person = row->AndelPerson1 != 0 ? 1 : 2;
        code.done[person - 1] = true;
        // The function remembers the row's real type, which lets the list hold mixed rows. The
        // cast is valid because it is stored together with a row of that same type R.
        code.rows.push_back({row, sectionId, person, [](const TAPRowBase& r, TXmlTransformer& transformer) {
                                 static_cast<const R&>(r).WriteXml(transformer);
                             }});
    }
}

void TAPData2PrObj::RowsByFondsKode::WriteXml(const std::string& fondsKode,
                                              TXmlTransformer& transformer) const {
    // Uses find, so asking for an unknown code adds no group and writes nothing.
    const auto found = byCode_.find(fondsKode);
    if (found == byCode_.end()) {
        return;
    }
    for (const Row& r : found->second.rows) {
        // Each row gets its own section marked with its person, in the order the rows were added.
        transformer.BeginSectionPerson(r.sectionId, r.person);
        r.write(*r.row, transformer);
        transformer.EndSection();
    }
}

// ---- Validator, loader and file routines ------------------------------------------------------------

std::int32_t TAPData2PrValidatorObj::FormatYear(std::int32_t version) {
    if (version < 100 || version > 999) {
        return 0;
    }
    // The whole division keeps the hundreds: 430 gives 4 and so 2010, while 100 to 199 give 2007.
    // Versions without three digits give 0, which is no format year.
    return 2007 + (version / 100 - 1);
}

bool TAPData2PrValidatorObj::Accept(const std::string&, const TStrmBookMarkHeader& header) {
    // Noted before the decision, so the version can also be looked up after a refusal.
    lastVersion_ = header.Version;
    // Takes versions of the current format year that are not newer than the current one. With a
    // current version of 430 that means 400 to 430, while 399 and 431 are refused.
    return FormatYear(header.Version) == FormatYear(kAPData2PrVersion) && header.Version <= kAPData2PrVersion;
}

// Maps the class ids in the stream to the types that can be built here. An id must keep its
// number, as it is stored in existing files.
std::unique_ptr<TObjStrmBase> TAPObjLoad::CreateObj(std::uint16_t id, TStrmDskObj& strm) {
    switch (id) {
    case 15110:
        return LoadObject<TAPBasisObj>(strm);
    case 15120:
        return LoadObject<TAPAktieObj>(strm);
    case 15130:
        return LoadObject<TAPObligationObj>(strm);
    case 15140:
        return LoadObject<TAPInvBevisObj>(strm);
    case 15150:
        return LoadObject<TAPData2PrObj>(strm);
    default:
        // An unknown id gives null, leaving the caller to deal with it.
        return nullptr;
    }
}

// The validator belongs to the caller, who can read the version it noted once the load has ended.
std::unique_ptr<TAPData2PrObj> LoadAPData2Pr(const std::string& fileName, TAPData2PrValidatorObj& validator) {
    return header_block_io::Load<TAPData2PrObj>(fileName, "ANLAEG2PR", validator);
}

bool WriteAPData2Pr(const std::string& fileName, const std::string& descStr, const std::string& wrProgId,
                    const TAPData2PrObj& block, TAPData2PrValidatorObj& validator, std::int32_t wrProgVersion,
                    const Clock* clock, std::string* error) {
    // The version goes out both as a number and as text, so "4.30" has to be changed together with
    // kAPData2PrVersion.
    return header_block_io::Write(fileName, {kAPData2PrVersion, "4.30"}, descStr, wrProgId, block, validator,
                                  wrProgVersion, clock, error);
}

} // namespace kursvang
