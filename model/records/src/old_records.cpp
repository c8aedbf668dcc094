/*
 * Reads past stored records whose contents are mostly no longer kept. Each Load reads its base
 * class's part, picks a layout string by the file version, and has SkipFields read and drop the
 * fields it lists. The stream has no other way here to find the next record, so a layout must
 * match the stored fields exactly in type and order. One class differs: TFremFortUndSkudPersOld
 * keeps the list it reads.
 */
#include "kursvang/model/old_records.h"

#include "kursvang/foundation/strm_dsk_obj.h"

namespace kursvang {
namespace {

// Both ends belong to the band.
bool inBand(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

// The security's stored part by its version bands: read and dropped.
void skipVaerdiPapirBase(TStrmDskObj& strm, std::int32_t v) {
    // The version numbers do not follow one line of layouts, so the order of the tests matters.
    // Version 505 fails the first five tests and takes the layout of 360 to 399, while 470 already
    // has the one used from 525. Version 405 matches no band and ends in the general case from
    // 200.
    if (v >= 705) {
        SkipFields(strm, "tbtTbbibbbbiiddbbbbLLL");
    } else if (v == 704) {
        SkipFields(strm, "tbtTbbibbiiddLLL");
    } else if (v >= 680) {
        SkipFields(strm, "tbtTbibbiiddLLL");
    } else if (inBand(v, 460, 499) || v >= 525) {
        SkipFields(strm, "tbtTbiLL");
    } else if (inBand(v, 450, 459) || inBand(v, 510, 524)) {
        SkipFields(strm, "tbtTiLL");
    } else if (inBand(v, 360, 399) || inBand(v, 410, 449) || inBand(v, 500, 509)) {
        SkipFields(strm, "tbtiLL");
    } else if (v >= 200) {
        SkipFields(strm, "tbtLL");
    } else {
        SkipFields(strm, "tbiLL");
    }
}

// These three runs of fields open the own part of TDriftsAnlagOld in files from version 200 on;
// older files store only the first run.
const char* const kP = "bddbbd";
const char* const kQ = "ttidbiiiiddddii";
const char* const kR = "ddddddddd";

} // namespace

// One letter stands for one stored field: "bddd" reads a byte and then three doubles. The letters
// t, T and L read a whole nested object, which is freed at once. A letter outside the switch reads
// nothing, so a layout may use only the seven handled here.
void SkipFields(TStrmDskObj& strm, std::string_view layout) {
    for (char c : layout) {
        switch (c) {
        case 'b':
            strm.ReadU8();
            break;
        case 'w':
            strm.ReadU16();
            break;
        case 'i':
            strm.ReadI32();
            break;
        case 'd':
            strm.ReadDouble();
            break;
        case 't':
            strm.ReadObj<TObjString>(112);
            break;
        case 'T':
            strm.ReadObj<TBusinessObj>(16700);
            break;
        case 'L':
            strm.ReadObj<TBusinessObjList>(9001);
            break;
        default:
            break;
        }
    }
}

void TDriftsAnlagOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    skipVaerdiPapirBase(strm, v);
    // The first operand must be a std::string, since two plain character pointers cannot be added.
    const std::string pqr = std::string(kP) + kQ + kR;
    if (v < 200) {
        SkipFields(strm, kP);
    } else if (v <= 299) {
        SkipFields(strm, pqr + "ddbbd");
    } else if (v <= 359 || inBand(v, 400, 409)) {
        // Each upper limit counts only for versions that the earlier branches let through. The
        // next test, up to 399, therefore means 360 to 399, and the one up to 499 means 450 to
        // 499. Version 550 passes them all and takes the last layout, while 605 is caught by its
        // band just before.
        SkipFields(strm, pqr + "dddbbd");
    } else if (v <= 399 || inBand(v, 410, 449) || inBand(v, 500, 509)) {
        SkipFields(strm, pqr + "dddbbdb");
    } else if (v <= 499 || inBand(v, 510, 540) || inBand(v, 600, 610)) {
        SkipFields(strm, pqr + "dddbbdbdidddbbddd");
    } else {
        SkipFields(strm, pqr + "ddddbdidddbbdddii");
    }
}

void TEjendomOld::Load(TStrmDskObj& strm) {
    TDriftsAnlagOld::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    // Files before version 250 store nothing more for this class, and reading on would eat into
    // the next record.
    if (v < 250) {
        return;
    }
    if (v <= 349) {
        SkipFields(strm, "dddddddd");
    } else if (v <= 459 || inBand(v, 500, 524)) {
        SkipFields(strm, "dddddddddd");
    } else if (v <= 639) {
        SkipFields(strm, "ddddddddddbddbbb");
    } else {
        SkipFields(strm, "ddddbddbbb");
    }
}

void TBevagelseAnlagOld::Load(TStrmDskObj& strm) {
    TBevagelse::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    if (v < 200) {
        // The layouts differ by little: from 250 a byte replaces the second of the three integers
        // in a row, from 350 the integer after the text is gone, and the last layout drops that
        // byte too.
        SkipFields(strm, "t");
    } else if (v <= 249) {
        SkipFields(strm, "tidddiiid");
    } else if (v <= 349) {
        SkipFields(strm, "tidddibid");
    } else if (v <= 459 || inBand(v, 500, 524)) {
        SkipFields(strm, "tdddibid");
    } else {
        SkipFields(strm, "tdddiid");
    }
}

void TBevagelseEjendomOld::Load(TStrmDskObj& strm) {
    TBevagelseAnlagOld::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    if (v < 250) {
        return;
    }
    if (v <= 639) {
        // The tail is a plain run of doubles, 16 up to version 639 and 13 after it. The newer
        // layout also has one integer less before the byte.
        SkipFields(strm, "Ldddddddiib" + std::string(16, 'd'));
    } else {
        SkipFields(strm, "Ldddddddib" + std::string(13, 'd'));
    }
}

void TAarligOplAnlagOld::Load(TStrmDskObj& strm) {
    TAarligOpl::Load(strm);
    SkipFields(strm, AnlaegFilVersion() < 200 ? "ddd" : "dbbdddddd");
}

void TAarligOplEjendomOld::Load(TStrmDskObj& strm) {
    TAarligOplAnlagOld::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    if (v < 250) {
        return;
    }
    if (v <= 449 || inBand(v, 500, 509)) {
        // Each later layout puts one more double before the list: two, three, then four.
        SkipFields(strm, "ddL");
    } else if (v <= 639) {
        SkipFields(strm, "dddL");
    } else {
        SkipFields(strm, "ddddL");
    }
}

void TAnskafSumUdspecOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    if (AnlaegFilVersion() >= 250) {
        SkipFields(strm, "tddd");
    }
}

void TSpecAarligoplObjOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    const std::int32_t v = AnlaegFilVersion();
    // Version 250 itself still has the oldest layout here, unlike in the classes above, where 250
    // starts a new one. Versions 600 to 609 share the middle layout, while 540 to 599 have the
    // longer one.
    if (v <= 250) {
        SkipFields(strm, "bddd");
    } else if (v <= 539 || inBand(v, 600, 609)) {
        SkipFields(strm, "bddddwd");
    } else {
        SkipFields(strm, "bddddwdwd");
    }
}

void TFremFortUndSkudPersOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    list_ = strm.ReadObj<TBusinessObjList>(9001);
    // The list and its items get this object as owner, so a search upwards from an item reaches
    // it.
    list_->SetOwner(this);
    for (std::int32_t i = 0; i < list_->Count(); ++i) {
        list_->GetItem(i)->SetOwner(this);
    }
}

std::int32_t TFremFortUndSkudPersOld::Count() const {
    return list_ ? list_->Count() : 0;
}

void TSalgsRecOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // Up to version 715 a list follows the base part; later files have nothing there.
    if (AnlaegFilVersion() <= 715) {
        SkipFields(strm, "L");
    }
}

void TSalgsLinieObjOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    SkipFields(strm, "L");
}

void TSalgsObjOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    // No version test: this layout is used for every file.
    SkipFields(strm, "ddddddi");
}

void TPeriodiseringObjOld::Load(TStrmDskObj& strm) {
    TFrrBasis::Load(strm);
    SkipFields(strm, "itbbbiibbdb");
}

} // namespace kursvang
