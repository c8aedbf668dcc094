#pragma once
// A small world for the customer and bridge tests: a private settings folder, a scripted user interface and
// program context, the recording library stand-in behind a bridge, and builders of customers.

#include "fake_kalkyle.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/foundation/user_interface.h"
#include "kursvang/model/call_dll.h"
#include "kursvang/model/frr_basis.h"
#include "kursvang/model/kalkyle_forbindelse.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/model_context.h"
#include "kursvang/model/xml_log.h"
#include "kursvang/test_support/files.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace kursvang::testing {

// Settings go to a folder of the test run, never to the user's; the folder
// goes when the test program ends.
inline const std::filesystem::path& testSettingsDir() {
    static const test_support::TempDir dir("kv-model-settings");
    static const bool ready = [] {
        const std::filesystem::path& d = dir.Path();
        std::filesystem::create_directories(d / "config");
        std::filesystem::create_directories(d / "machine");
        ::setenv("XDG_CONFIG_HOME", (d / "config").c_str(), 1);
        ::setenv("KURSVANG_MACHINE_DIR", (d / "machine").c_str(), 1);
        return true;
    }();
    (void)ready;
    return dir.Path();
}

struct World {
    // The customer's, shares' and bonds' loaders are registered by the customer room, which a test that
    // reads only securities may otherwise not link in.
    World() {
        testSettingsDir();
        RegisterKundeClasses();
    }

    ScriptedUserInterface ui;
    ScopedUserInterface scopedUi{ui};
    ScriptedModelContext ctx;
    ScopedModelContext scopedCtx{ctx};
    test::FakeKalkyle fake;
    TXMLLog log;
    // The calculations made for the test's customers, each bound to its own for good.
    std::vector<std::unique_ptr<KundensBeregning>> beregninger;

    // Makes the calculation of a customer of the test over the fake library and answers its bridge.
    TCallDll& Bind(TKunde& kunde) {
        beregninger.push_back(NyBeregning(kunde, fake, log));
        return Bro(*beregninger.back());
    }
};

inline double D(int y, int m, int d) {
    return EncodeDate(y, m, d);
}

inline std::unique_ptr<TKunde> nyKunde() {
    RegisterKundeClasses();
    auto k = MakeBusinessObj<TKunde>(nullptr);
    k->KundeNr = "1001";
    k->Person1().CprNr = "0101701234";
    k->Person1().Navn = "Anne Hansen";
    return k;
}

inline TAktie* nyAktie(TKunde& k, const std::string& isin, const std::string& navn = "Aktie") {
    auto a = k.CreateAktie();
    a->Fondskode = isin;
    a->Navn = navn;
    return k.AddAktie(std::move(a));
}

inline TObligation* nyObligation(TKunde& k, const std::string& isin, const std::string& navn = "Obligation") {
    auto o = k.CreateObligation();
    o->Fondskode = isin;
    o->Navn = navn;
    o->RenteSats = 4;
    o->Termin = D(1900, 1, 1);
    return k.AddObligation(std::move(o));
}

inline TBevagelseAktie* aktieBev(TAktie& a, double dato, double antal, TPersonNavn person = pPerson1,
                                 double kurs = 100) {
    auto m = a.CreateBevaegelse();
    auto* b = static_cast<TBevagelseAktie*>(m.get());
    b->Dato = dato;
    b->Antal = antal;
    b->AntalKorr = antal;
    b->StykStr = 100;
    b->NomBelob = antal * 100;
    b->Kurs = kurs;
    b->Person = person;
    b->PostType = antal < 0 ? ptSalg : ptKob;
    return static_cast<TBevagelseAktie*>(a.AddBevaegelse(std::move(m)));
}

inline TBevagelseObligation* oblBev(TObligation& o, double dato, double nom, TPersonNavn person = pPerson1,
                                    double kurs = 100) {
    auto m = o.CreateBevaegelse();
    auto* b = static_cast<TBevagelseObligation*>(m.get());
    b->Dato = dato;
    b->ValoerDato = dato + 2;
    b->NomBelob = nom;
    b->Kurs = kurs;
    b->Person = person;
    b->PostType = nom < 0 ? ptSalg : ptKob;
    return static_cast<TBevagelseObligation*>(o.AddBevaegelse(std::move(m)));
}

inline TAarligOplAktie* aktieAarlig(TAktie& a, int aar, TPersonNavn person = pPerson1, double kurs = 120) {
    auto r = a.CreateAarligOpl();
    r->Aar = aar;
    r->Person = person;
    r->Kurs = kurs;
    r->KursDato = D(aar, 12, 31);
    return static_cast<TAarligOplAktie*>(a.AddAarligOpl(std::move(r)));
}

} // namespace kursvang::testing
