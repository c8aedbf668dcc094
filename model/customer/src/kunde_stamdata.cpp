/*
 * Moves the customer's plain fields between memory and the customer file, and tells which objects
 * follow them in each file version. Reading strings together small item functions chosen by
 * version, while writing produces the newest layout only. Nothing here can skip ahead or
 * resynchronise, so one read too many or too few shifts everything after it. The version ranges in
 * ReadKundeStamdata and KundeObjekterFor therefore have to agree with each other and with the
 * files already written.
 */
#include "kursvang/model/kunde_stamdata.h"

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/obj_lists.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/field_walk.h"

namespace kursvang {

namespace {

// Built once (a text field's entry is no constant).
const auto& foer() {
    // This table covers the fields saved ahead of the percentages, efter() those saved after
    // Reserved2. Saving and comparing share both tables, so a field entered in one of them takes
    // part in both.
    static const auto tabel = TKundeStamdata::FelterFoer();
    return tabel;
}
const auto& efter() {
    static const auto tabel = TKundeStamdata::FelterEfter();
    return tabel;
}

std::string readText(TStrmDskObj& s) {
    return s.ReadObjStringValue();
}

bool in(int v, int lo, int hi) {
    // Both ends are included: 359 lies in 250 to 359, 360 does not.
    return v >= lo && v <= hi;
}

// The master-data items of the current record, numbered as in the file layout.
void item2(TStrmDskObj& s, TKundeStamdata& d) {
    // In the item functions, statement order is file order. These five are all texts, so swapping
    // two lines would still compile but put values in the wrong fields.
    d.KundeNr = readText(s);
    d.Adr1 = readText(s);
    d.Adr2 = readText(s);
    d.Adr3 = readText(s);
    d.Adr4 = readText(s);
}
void item3(TStrmDskObj& s, TKundeStamdata& d) {
    d.PostNr = s.ReadI32();
}
void item4(TStrmDskObj& s, TKundeStamdata& d) {
    d.By = readText(s);
    d.Tlf = readText(s);
    d.CVRNr = readText(s);
}
void item5(TStrmDskObj& s, TKundeStamdata& d) {
    d.CivilTilstand = s.ReadU8();
    d.GiftHeleAaret = s.ReadU8();
    d.Beskatning = s.ReadU8();
    d.RgnSkPrincip = s.ReadU8();
}
void item6(TStrmDskObj& s, TKundeStamdata& d) {
    d.GrnsOverSkrid = s.ReadI32();
}
// Block A, then block B: the second percentage of block B overwrites block A's, and block B's accrual
// settings stand until items 9 and 10 (in the versions that have them) overwrite them.
void item7(TStrmDskObj& s, TKundeStamdata& d) {
    d.OnskAfskPct[0] = s.ReadDouble();
    d.OnskAfskPct[1] = s.ReadDouble();
}
void item8(TStrmDskObj& s, TKundeStamdata& d) {
    d.OnskAfskPct[1] = s.ReadDouble();
    d.DrftPeriodisering = s.ReadI32();
    d.EjenPeriodisering = s.ReadI32();
}
void item9(TStrmDskObj& s, TKundeStamdata& d) {
    // Items 9 and 10 come in the opposite order to item 8: EjenPeriodisering first, then
    // DrftPeriodisering.
    d.EjenPeriodisering = s.ReadI32();
}
void item10(TStrmDskObj& s, TKundeStamdata& d) {
    d.DrftPeriodisering = s.ReadI32();
}
void item11(TStrmDskObj& s, TKundeStamdata& d) {
    // Copied as 16 raw bytes, so Reserved2 must have room for at least that many.
    s.Read(d.Reserved2.data(), 16);
}
void item12(TStrmDskObj& s, TKundeStamdata& d) {
    d.Reserved1 = s.ReadI32();
}
void item13(TStrmDskObj& s, TKundeStamdata& d) {
    d.StartDato = s.ReadDouble();
    d.SlutDato = s.ReadDouble();
}
void item14(TStrmDskObj& s, TKundeStamdata& d) {
    d.PersonValgt = s.ReadU8();
}
void item15(TStrmDskObj& s, TKundeStamdata& d) {
    d.LastUsedDriftsFondskode = readText(s);
}
void item16(TStrmDskObj& s, TKundeStamdata& d) {
    d.VurderPrincip = s.ReadU8();
    d.VrdiAnskafsum = s.ReadU8();
    d.AnskafsumPrincip = s.ReadU8();
}
void item17(TStrmDskObj& s, TKundeStamdata& d) {
    d.Email = readText(s);
}
void item18(TStrmDskObj& s, TKundeStamdata& d) {
    d.StatusSkiftTjekket = s.ReadU8();
}

// Files before version 250 keep the company number as a number.
void cvrAsNumber(TStrmDskObj& s, TKundeStamdata& d) {
    // Takes the place of item 4 in the older layouts. The number becomes plain decimal text, so a
    // stored 0 gives "0" and not an empty text.
    d.By = readText(s);
    d.Tlf = readText(s);
    d.CVRNr = std::to_string(s.ReadI32());
}

} // namespace

void TKundeStamdata::SetStamdataDefaults() {
    *this = TKundeStamdata{};
    // The dates must be set after the reset above, which would otherwise wipe them. They span the
    // whole of kProgramAar.
    StartDato = EncodeDate(kProgramAar, 1, 1);
    SlutDato = EncodeDate(kProgramAar, 12, 31);
}

bool TKundeStamdata::StamdataEquals(const TKundeStamdata& o) const {
    // The percentages, accrual settings and Reserved2 are compared by hand between the two table
    // walks, just as they are written by hand. The percentages must match exactly, with no
    // tolerance.
    return felt::FieldsEqual(*this, o, foer(), 0, 0, 0) && OnskAfskPct[0] == o.OnskAfskPct[0] &&
           OnskAfskPct[1] == o.OnskAfskPct[1] && DrftPeriodisering == o.DrftPeriodisering &&
           EjenPeriodisering == o.EjenPeriodisering && Reserved2 == o.Reserved2 &&
           felt::FieldsEqual(*this, o, efter(), 0, 0, 0);
}

// The returned order is the order in the file, and laesObjekter reads strictly by it.
std::vector<KundeObjekt> KundeObjekterFor(int v) {
    using K = KundeObjekt;
    if (v < 200)
        return {K::Person1,      K::Person2,     K::SkippedList,   K::Aktier,
                K::Obligationer, K::SkippedList, K::GranserAllOld, K::FremFortOld};
    if (v < 250)
        return {K::Person1,    K::Person2, K::Aktier, K::Obligationer, K::SkippedList, K::AktieGranserPerson,
                K::FremFortOld};
    // Version numbers do not form one rising line of layouts: 400 to 409 share the layout of 250
    // to 359, although 360 to 399 already have Undergrupper. So 405 ends here, while 410 goes to
    // the next case.
    if (in(v, 250, 359) || in(v, 400, 409))
        return {K::Person1,
                K::Person2,
                K::Aktier,
                K::Obligationer,
                K::SkippedList,
                K::SkippedList,
                K::AktieGranserPerson,
                K::FremFortOld};
    if (in(v, 360, 379) || in(v, 410, 460) || in(v, 500, 540) || in(v, 600, 610))
        return {K::Person1,     K::Person2,     K::Aktier,       K::Obligationer,
                K::SkippedList, K::SkippedList, K::Undergrupper, K::AktieGranserPerson,
                K::FremFortOld};
    // Differs from the case above only by one more list at the end, which must be consumed: 460
    // has none, 461 has it.
    if (in(v, 380, 399) || in(v, 461, 499) || in(v, 541, 599) || in(v, 611, 649))
        return {K::Person1,     K::Person2,     K::Aktier,       K::Obligationer,
                K::SkippedList, K::SkippedList, K::Undergrupper, K::AktieGranserPerson,
                K::FremFortOld, K::SkippedList};
    if (in(v, 650, 669))
        return {K::Person1,     K::Person2,     K::Aktier,       K::Obligationer,
                K::SkippedList, K::SkippedList, K::Undergrupper, K::AktieGranserPerson,
                K::SkippedList};
    // Reached only from version 670 up, and the order in which KundeRecord::Skriv saves the
    // objects.
    return {K::Person1, K::Person2, K::Aktier, K::Obligationer, K::Undergrupper, K::AktieGranserPerson};
}

// Fields that a version does not store keep the value d had on entry, so d should hold sensible
// defaults beforehand.
void ReadKundeStamdata(TStrmDskObj& s, int v, TKundeStamdata& d) {
    if (v < 200) {
        item2(s, d);
        item3(s, d);
        cvrAsNumber(s, d);
        d.CivilTilstand = s.ReadU8();
        d.Beskatning = s.ReadU8();
        d.RgnSkPrincip = s.ReadU8();
        // These files have no such field, so it is derived: CivilTilstand 0 gives 1, any other
        // value gives 0.
        d.GiftHeleAaret = d.CivilTilstand == 0 ? 1 : 0;
        // These three numbers and the three bytes after them are not kept, but must be read to
        // reach item 6.
        for (int i = 0; i < 3; ++i)
            s.ReadDouble();
        for (int i = 0; i < 3; ++i)
            s.ReadU8();
        item6(s, d);
        item7(s, d);
        item8(s, d);
        item11(s, d);
        item12(s, d);
        s.ReadI32();
        // Stored as a number here and converted to text, where later versions store text.
        d.LastUsedDriftsFondskode = std::to_string(s.ReadI32());
        return;
    }
    if (v < 250) {
        item2(s, d);
        item3(s, d);
        cvrAsNumber(s, d);
        item5(s, d);
        item6(s, d);
        item7(s, d);
        item8(s, d);
        // Versions 200 to 219 have two bytes that are dropped. From 220 an integer stands there
        // instead and overwrites the DrftPeriodisering read in item 8.
        if (v < 220) {
            s.ReadU8();
            s.ReadU8();
        } else {
            d.DrftPeriodisering = s.ReadI32();
        }
        item11(s, d);
        item12(s, d);
        item14(s, d);
        item15(s, d);
        return;
    }
    item2(s, d);
    item3(s, d);
    item4(s, d);
    item5(s, d);
    item6(s, d);
    item7(s, d);
    item8(s, d);
    item9(s, d);
    item10(s, d);
    item11(s, d);
    item12(s, d);
    if (v < 350) {
        item14(s, d);
        item15(s, d);
        return;
    }
    item13(s, d);
    item14(s, d);
    item15(s, d);
    // These two ranges stop before item 16; versions 360 to 399 and from 410 up go on.
    if (in(v, 350, 359) || in(v, 400, 409))
        return;
    item16(s, d);
    if (v < 650)
        return;
    item17(s, d);
    // A version 700 file, for instance, ends with the e-mail, leaving StatusSkiftTjekket
    // untouched.
    if (v < 705)
        return;
    item18(s, d);
}

// Must produce exactly the sequence that ReadKundeStamdata expects for version 705 and later.
void WriteKundeStamdata(TStrmDskObj& s, const TKundeStamdata& d) {
    felt::SaveFields(d, foer(), s);
    // Values stored twice in the layout are written twice, so either copy reads back the same.
    // Percentages 10 and 25 with Drft 1 and Ejen 2 give 10, 25, 25, 1, 2, 2, 1, which matches
    // items 7 to 10.
    s.WriteDouble(d.OnskAfskPct[0]);
    s.WriteDouble(d.OnskAfskPct[1]);
    s.WriteDouble(d.OnskAfskPct[1]);
    s.WriteI32(d.DrftPeriodisering);
    s.WriteI32(d.EjenPeriodisering);
    s.WriteI32(d.EjenPeriodisering);
    s.WriteI32(d.DrftPeriodisering);
    s.Write(d.Reserved2.data(), 16);
    felt::SaveFields(d, efter(), s);
}

} // namespace kursvang
