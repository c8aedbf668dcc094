/*
 * Builds a customer in memory, hangs shares and movements on it, and turns a whole customer into
 * bytes that tests can compare before and after an action. NyAktie and Bev move what they create
 * into the owner and return plain pointers, so the customer has to outlive them.
 */
#pragma once
// Small customers for the share panel and its dialogs.

#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/strm_dsk_obj.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/test_support/files.h"

#include <memory>
#include <string>

namespace kursvang::test {

inline double D(int y, int m, int d, int hh = 0, int mm = 0) {
    // The time becomes a fraction of a day: 12:00 is 720 / 1440 = 0.5.
    return EncodeDate(y, m, d) + (hh * 60 + mm) / 1440.0;
}

inline std::unique_ptr<TKunde> NyKunde(std::uint8_t civil = 0) {
    RegisterKundeClasses();
    auto k = MakeBusinessObj<TKunde>(nullptr);
    k->KundeNr = "1001";
    k->CivilTilstand = civil;
    k->Person1().Navn = "Anne Hansen";
    k->Person2().Navn = "Bo Hansen";
    return k;
}

inline TAktie* NyAktie(TKunde& k, const std::string& isin, const std::string& navn) {
    auto a = k.CreateAktie();
    a->Fondskode = isin;
    a->Navn = navn;
    return k.AddAktie(std::move(a));
}

inline TBevagelseAktie* Bev(TAktie& a, double dato, double antal, TPersonNavn person = pPerson1,
                            TAktieType type = aktAktie, double kurs = 100) {
    auto m = a.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(m.get());
    b->Dato = dato;
    b->Antal = antal;
    b->AntalKorr = antal;
    b->StykStr = 100;
    b->NomBelob = antal * 100;
    b->Kurs = kurs;
    b->Person = person;
    b->AktieType = type;
    // A number of 0 counts as a purchase; a caller that needs another type sets it afterwards.
    b->PostType = antal < 0 ? ptSalg : ptKob;
    return static_cast<TBevagelseAktie*>(a.AddBevaegelse(std::move(m)));
}

/// The bytes the customer writes into a customer file's stream: two customers
/// with the same bytes hold the same data.
inline std::string KundeBytes(const TKunde& k) {
    const test_support::TempDir dir("kv-kunde-bytes");
    const std::string file = dir.File("kunde.dat");
    {
        // The stream is closed and gone before the file is read, so the bytes read back are
        // complete.
        TStrmDskObj strm;
        strm.OpenWriteStrm(file);
        k.Save(strm);
        strm.CloseStrm();
    }
    return test_support::ReadWholeFile(file);
}

} // namespace kursvang::test
