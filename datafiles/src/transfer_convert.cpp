/*
 * Turns the fixed records of a transfer result into the row objects and tax fields that are saved
 * to file. FillTransferBlocks drives the work: it builds one row per record, gives the row to the
 * share, certificate or bond list, and finally copies the tax fields. The shared templates copy
 * what the record types have in common, and each row function then adds its own fields. Where a
 * record splits an amount more finely than the row does, the parts are added together.
 */
#include "kursvang/datafiles/transfer_convert.h"

#include "kursvang/foundation/cp1252.h"

#include <cstring>

namespace kursvang {
namespace {

// A NUL-terminated Windows-1252 field of `size` bytes.
template <std::size_t N>
std::string Text(const char (&field)[N]) {
    // strnlen stops at the field size, so a text that fills its field with no NUL is still read
    // within bounds.
    return Cp1252ToUtf8(std::string_view(field, strnlen(field, N)));
}

template <class Rec>
void RowTexts(const Rec& rec, TAPRowBase& row) {
    // The texts go through the row's setters, while the share of person 1 is copied as a plain
    // number.
    row.SetTekst(Text(rec.Tekst));
    row.AndelPerson1 = rec.AndelPerson1;
    row.SetSeNrRegNr(Text(rec.SeNrRegNr));
    row.SetKontoNrDepotNr(Text(rec.KontoNrDepotNr));
    row.SetFondsKode(Text(rec.FondsKode));
}

// The 22 amounts that close share and certificate rows, by name.
template <class Rec>
void Afslutning(const Rec& r, TAPAfslutning& a) {
    // Record and row use the same field names here, so these are straight copies.
    // InvBevisRowFromRecord replaces the SkatPlKursAvanceKI pair afterwards.
    a.SkatPlKursAvanceAIPrimo = r.SkatPlKursAvanceAIPrimo;
    a.SkatPlKursAvanceAIUltimo = r.SkatPlKursAvanceAIUltimo;
    a.FradBeretTabAIPrimo = r.FradBeretTabAIPrimo;
    a.FradBeretTabAIUltimo = r.FradBeretTabAIUltimo;
    a.SkatPlKursAvanceKIPrimo = r.SkatPlKursAvanceKIPrimo;
    a.SkatPlKursAvanceKIUltimo = r.SkatPlKursAvanceKIUltimo;
    a.FradBeretTabKIPrimo = r.FradBeretTabKIPrimo;
    a.FradBeretTabKIUltimo = r.FradBeretTabKIUltimo;
    a.RealGevinstTabPrimo = r.RealGevinstTabPrimo;
    a.RealGevinstTabUltimo = r.RealGevinstTabUltimo;
    a.TilgangNomVaerdiPrimo = r.TilgangNomVaerdiPrimo;
    a.TilgangNomVaerdiUltimo = r.TilgangNomVaerdiUltimo;
    a.TilgangKoebsPrisPrimo = r.TilgangKoebsPrisPrimo;
    a.TilgangKoebsPrisUltimo = r.TilgangKoebsPrisUltimo;
    a.AfgangNomVaerdiPrimo = r.AfgangNomVaerdiPrimo;
    a.AfgangNomVaerdiUltimo = r.AfgangNomVaerdiUltimo;
    a.AfgangSalgsprisPrimo = r.AfgangSalgsprisPrimo;
    a.AfgangSalgsprisUltimo = r.AfgangSalgsprisUltimo;
    a.KursReguVedrAfgangPrimo = r.KursReguVedrAfgangPrimo;
    a.KursReguVedrAfgangUltimo = r.KursReguVedrAfgangUltimo;
    a.KursReguVedrPrimoBehold = r.KursReguVedrPrimoBehold;
    a.KursReguVedrUltimoBehold = r.KursReguVedrUltimoBehold;
}

// Copies the holding amounts shared by shares and certificates. Bonds do not use it and copy their
// holding fields one by one, together with their index factors.
template <class Rec, class Row>
void Holding(const Rec& r, Row& row) {
    row.NomVaerdiPrimo = r.NomVaerdiPrimo;
    row.NomVaerdiUltimo = r.NomVaerdiUltimo;
    row.KursUltimo = r.KursUltimo;
    row.KursVaerdiPrimo = r.KursVaerdiPrimo;
    row.KursVaerdiUltimo = r.KursVaerdiUltimo;
    row.AnskafSumPrimo = r.AnskafSumPrimo;
    row.AnskafSumUltimo = r.AnskafSumUltimo;
}

} // namespace

std::unique_ptr<TAPAktieObj> AktieRowFromRecord(const TDekAktRec& r) {
    auto row = std::make_unique<TAPAktieObj>();
    RowTexts(r, *row);
    // The type code is narrowed to one byte, which is how the row stores it.
    row->AktieType = static_cast<std::uint8_t>(r.AktieType);
    Holding(r, *row);
    // The row has one amount where the record keeps the Noteret part apart: 100 and 250 become
    // 350. The dividends with tax withheld have no such split and are copied as they are.
    row->UdbytteUIndeholdtSkatPrimo = r.UdbytteUIndeholdtSkatPrimo + r.UdbytteUIndeholdtSkatPrimoNoteret;
    row->UdbytteUIndeholdtSkatUltimo = r.UdbytteUIndeholdtSkatUltimo + r.UdbytteUIndeholdtSkatUltimoNoteret;
    row->UdbytteMIndeholdtSkatPrimo = r.UdbytteMIndeholdtSkatPrimo;
    row->UdbytteMIndeholdtSkatUltimo = r.UdbytteMIndeholdtSkatUltimo;
    Afslutning(r, *row);
    // One stored field, named EjerOver5Pct in the records and IndbTilSkat in the file.
    row->IndbTilSkat = r.EjerOver5Pct;
    return row;
}

std::unique_ptr<TAPInvBevisObj> InvBevisRowFromRecord(const TDekInvRec& r) {
    auto row = std::make_unique<TAPInvBevisObj>();
    RowTexts(r, *row);
    row->InvType = static_cast<std::uint8_t>(r.InvType);
    Holding(r, *row);
    // Four parts of the record make one row amount, so 10, 20, 30 and 40 give 100. The split by
    // reporting and listing cannot be recovered from the row.
    row->UdlodningAIPrimo = r.UdlodningAIPrimoIndbTilSk + r.UdlodningAIPrimoIndbTilSkNoteret +
                            r.UdlodningAIPrimoEjIndbTilSk + r.UdlodningAIPrimoEjIndbTilSkNoteret;
    row->UdlodningAIUltimo = r.UdlodningAIUltimoIndbTilSk + r.UdlodningAIUltimoIndbTilSkNoteret +
                             r.UdlodningAIUltimoEjIndbTilSk + r.UdlodningAIUltimoEjIndbTilSkNoteret;
    // The amounts without tax keep their own pair and are not part of the sums above.
    row->UdlodningAIudenSkatPrimo = r.UdlodningAIudenSkatPrimo + r.UdlodningAIudenSkatPrimoNoteret;
    row->UdlodningAIudenSkatUltimo = r.UdlodningAIudenSkatUltimo + r.UdlodningAIudenSkatUltimoNoteret;
    row->UdlodningKIPrimo = r.UdlodningKIPrimo;
    row->UdlodningKIUltimo = r.UdlodningKIUltimo;
    row->UdlodningMIndeholdtSkatPrimo = r.UdlodningMIndeholdtSkatPrimo;
    row->UdlodningMIndeholdtSkatUltimo = r.UdlodningMIndeholdtSkatUltimo;
    row->UdlodningKIudenSkatPrimo = r.UdlodningKIudenSkatPrimo;
    row->UdlodningKIudenSkatUltimo = r.UdlodningKIudenSkatUltimo;
    row->UdlodningEjBeskatPrimo = r.UdlodningEjBeskatPrimo;
    row->UdlodningEjBeskatUltimo = r.UdlodningEjBeskatUltimo;
    Afslutning(r, *row);
    // Must follow Afslutning, which has just set these two fields without the Pgf19 part. In the
    // opposite order the added part would be overwritten.
    row->SkatPlKursAvanceKIPrimo = r.SkatPlKursAvanceKIPrimo + r.SkatPlKursAvanceKIPrimoPgf19;
    row->SkatPlKursAvanceKIUltimo = r.SkatPlKursAvanceKIUltimo + r.SkatPlKursAvanceKIUltimoPgf19;
    row->InvesteringsType = static_cast<std::uint8_t>(r.InvesteringsType);
    // Listed (BorsNot) and reported to the tax authority give the four codes.
    const bool listed = r.BorsNot == 1;
    const bool reported = r.IndberettetTilSKAT == 1;
    // Listed and reported gives 1, listed but not reported 2, unlisted but reported 3, and neither
    // gives 4. If either flag is something other than 0 or 1, IndbTilSkat keeps the value of a new
    // row. The codes index the names that TAPInvBevisObj writes to XML.
    if ((r.BorsNot == 0 || r.BorsNot == 1) && (r.IndberettetTilSKAT == 0 || r.IndberettetTilSKAT == 1)) {
        row->IndbTilSkat = listed ? (reported ? 1 : 2) : (reported ? 3 : 4);
    }
    return row;
}

std::unique_ptr<TAPObligationObj> ObligationRowFromRecord(const TDekOblRec& r) {
    auto row = std::make_unique<TAPObligationObj>();
    RowTexts(r, *row);
    // The record's NoteringsType becomes the bond type, under a different name in the row.
    row->ObligationType = static_cast<std::uint8_t>(r.NoteringsType);
    row->NomVaerdiPrimo = r.NomVaerdiPrimo;
    row->NomVaerdiUltimo = r.NomVaerdiUltimo;
    row->KursUltimo = r.KursUltimo;
    row->IndeksFaktorUltimo = r.IndeksFaktorUltimo;
    row->KursIndeksFaktorUltimo = r.KursIndeksFaktorUltimo;
    row->KursVaerdiPrimo = r.KursVaerdiPrimo;
    row->KursVaerdiUltimo = r.KursVaerdiUltimo;
    row->AnskafSumPrimo = r.AnskafSumPrimo;
    row->AnskafSumUltimo = r.AnskafSumUltimo;
    row->RenteIndtaegtPrimo = r.RenteIndtaegtPrimo;
    row->RenteIndtaegtUltimo = r.RenteIndtaegtUltimo;
    row->HandelsRenterPrimo = r.HandelsRenterPrimo;
    row->HandelsRenterUltimo = r.HandelsRenterUltimo;
    row->SkatPlKursAvancePrimo = r.SkatPlKursAvancePrimo;
    // At year end the record splits the taxable gain in three, and the row holds their sum. The
    // Primo amount above is a single field on both sides.
    row->SkatPlKursAvanceUltimo =
        r.SkatPlKursAvanceUltimoSelskab + r.SkatPlKursAvanceUltimoNoteret + r.SkatPlKursAvanceUltimoUnoteret;
    row->RealGevinstTabPrimo = r.RealGevinstTabPrimo;
    row->RealGevinstTabUltimo = r.RealGevinstTabUltimo;
    row->TilgangNomVaerdiPrimo = r.TilgangNomVaerdiPrimo;
    row->TilgangNomVaerdiUltimo = r.TilgangNomVaerdiUltimo;
    row->TilgangKoebsPrisPrimo = r.TilgangKoebsPrisPrimo;
    row->TilgangKoebsPrisUltimo = r.TilgangKoebsPrisUltimo;
    row->AfgangNomVaerdiPrimo = r.AfgangNomVaerdiPrimo;
    row->AfgangNomVaerdiUltimo = r.AfgangNomVaerdiUltimo;
    row->AfgangSalgsprisPrimo = r.AfgangSalgsprisPrimo;
    row->AfgangSalgsprisUltimo = r.AfgangSalgsprisUltimo;
    row->KursReguVedrAfgangPrimo = r.KursReguVedrAfgangPrimo;
    row->KursReguVedrAfgangUltimo = r.KursReguVedrAfgangUltimo;
    row->KursReguVedrPrimoBehold = r.KursReguVedrPrimoBehold;
    row->KursReguVedrUltimoBehold = r.KursReguVedrUltimoBehold;
    return row;
}

// Spreads each pair of person amounts over the two person parts of the tax object. Fields not
// named here keep the value they had in sk.
void SkatFelterFromRecord(const TDekGenerelSkat& r, TASData2SkObj& sk) {
    // The targets are references, so one call sets the same field for both persons. The field
    // number must agree in all three arguments, as the compiler cannot notice a mix-up between
    // doubles.
    auto both = [](const TPersonDouble& f, double& p1, double& p2) {
        p1 = f.P1;
        p2 = f.P2;
    };
    both(r.Felt214, sk.P1.Felt214, sk.P2.Felt214);
    both(r.Felt233, sk.P1.Felt233, sk.P2.Felt233);
    both(r.Felt239, sk.P1.Felt239, sk.P2.Felt239);
    both(r.Felt247, sk.P1.Felt247, sk.P2.Felt247);
    both(r.Felt310, sk.P1.Felt310, sk.P2.Felt310);
    both(r.Felt312, sk.P1.Felt312, sk.P2.Felt312);
    both(r.Felt316, sk.P1.Felt316, sk.P2.Felt316);
    both(r.Felt327, sk.P1.Felt327, sk.P2.Felt327);
    both(r.Felt328, sk.P1.Felt328, sk.P2.Felt328);
    both(r.Felt330, sk.P1.Felt330, sk.P2.Felt330);
    both(r.Felt501, sk.P1.Felt501, sk.P2.Felt501);
    both(r.Felt502, sk.P1.Felt502, sk.P2.Felt502);
    both(r.Felt505, sk.P1.Felt505, sk.P2.Felt505);
    both(r.Felt532, sk.P1.Felt532, sk.P2.Felt532);
    both(r.Felt624, sk.P1.Felt624, sk.P2.Felt624);
}

// Adds rows without clearing pr first, so the caller should pass an empty block unless the rows
// are meant to join those already there.
void FillTransferBlocks(const OverfoerselResultat& result, TAPData2PrObj& pr, TASData2SkObj& sk) {
    for (const auto& r : result.Aktier) {
        pr.AddAktie(AktieRowFromRecord(r));
    }
    for (const auto& r : result.AktieInvBeviser) {
        pr.AddInvBevis(InvBevisRowFromRecord(r));
    }
    for (const auto& r : result.Obligationer) {
        pr.AddObligation(ObligationRowFromRecord(r));
    }
    // Bond-based certificates go into the same list as the share-based ones and are added after
    // them. From then on a row's own InvType has to tell them apart.
    for (const auto& r : result.OblInvBeviser) {
        pr.AddInvBevis(InvBevisRowFromRecord(r));
    }
    SkatFelterFromRecord(result.GenerelSkat, sk);
}

} // namespace kursvang
