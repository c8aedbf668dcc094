// The yearly information of the demo couple's shares and bonds, as the main
// window docks it.
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/model/bevaegelse.h"
#include "kursvang/model/obligation.h"
#include "kursvang/model/valuta.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/views/tab_eao.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <string>

namespace {

using namespace kursvang;

// A price database without prices: every price and rate is typed.
struct IngenKurser : KursOpslag {
    void AktieInterval(const std::string&, int& f, int& s) const override { f = s = 0; }
    void ObligationInterval(const std::string&, int& f, int& s) const override { f = s = 0; }
    void ValutaInterval(const std::string&, int& f, int& s) const override { f = s = 0; }
    bool AktieKurs(const std::string&, int, double&) const override { return false; }
    bool ObligationKurs(const std::string&, int, double&) const override { return false; }
    bool ValutaKurs(const std::string&, int, double&) const override { return false; }
    bool ValutaKendt(const std::string&) const override { return false; }
};

void ShowYearlyShares(const SnapshotLook& look) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    auto kunde =
        tools::MakeDemoKunde(tools::DemoKind::Couple, {"DK0010244508", "DK0060534915", "SE0000108656"});
    // The yearly records the calculation library makes for every year from
    // the first movement to the accounting year, with a year-end price each.
    for (std::int32_t i = 0; i < kunde->Aktier().Count(); ++i) {
        auto& a = *static_cast<TAktie*>(kunde->Aktier().GetItem(i));
        for (TPersonNavn p : {pPerson1, pPerson2}) {
            if (a.CountBevaegelserPerson(p) == 0 || a.CountAarligOplPerson(p) > 0)
                continue;
            for (int aar = YearOfDate(a.GetFoersteBevaegelsesDato(p)); aar <= 2016; ++aar) {
                auto r = a.CreateAarligOpl();
                r->Aar = aar;
                r->Person = p;
                r->Kurs = 100 + 7.5 * (aar - 2010) + i * 12;
                r->KursDato = EncodeDate(aar, 12, 31);
                r->UdbytteUdlodningKI = 250 + 10 * i;
                // The first share's last year at the fields' full width: its columns widen to show it whole.
                if (i == 0 && aar == 2016 && p == pPerson1) {
                    r->Kurs = 99999999.9999;
                    r->UdbytteUdlodningKI = 999999999999.99;
                }
                a.AddAarligOpl(std::move(r));
            }
        }
        a.SetPersonFlag(pPerson1, 1, true);
    }
    IngenKurser db;
    TfTabEAO panel(nullptr, &db);
    panel.resize(1100, 420);
    panel.Layout = TfTabEAO::LayoutAktier;
    panel.Beskatning = kunde->Beskatning;
    panel.BusinessObj = &kunde->Aktier();
    panel.show();
    panel.ActivatePanel();
    look(panel);
}

// A Danish bond, a bond in euro and an investment certificate, bought by
// both persons in 2014, with a year-end price for every year since.
void ShowYearlyBonds(const SnapshotLook& look) {
    QApplication::setStyle(QStringLiteral("Fusion"));
    tools::PrepareCustomerFiles();
    auto kunde = tools::MakeDemoKunde(tools::DemoKind::Couple, {});
    struct Papir {
        const char* isin;
        const char* navn;
        const char* valuta;
        bool invBevis;
    };
    const Papir papirer[] = {{"DK0009922320", "4% Dansk Stat 2019", "DKK", false},
                             {"XS1234567890", "2,5% Realkredit EUR 2030", "EUR", false},
                             {"DK0060076552", "Obligationsbasis Invest", "DKK", true}};
    int n = 0;
    for (const Papir& p : papirer) {
        auto o = kunde->CreateObligation();
        o->Fondskode = p.isin;
        o->Navn = p.navn;
        o->InvBevis = p.invBevis;
        o->Valuta().SetValutaKode(p.valuta);
        TObligation* bond = kunde->AddObligation(std::move(o));
        for (TPersonNavn person : {pPerson1, pPerson2}) {
            auto m = bond->CreateBevaegelse();
            auto* b = static_cast<TBevagelseObligation*>(m.get());
            b->Dato = EncodeDate(2014, 3, 3);
            b->NomBelob = 125000;
            b->Kurs = 101.25;
            b->Person = person;
            b->PostType = ptKob;
            bond->AddBevaegelse(std::move(m));
            for (int aar = 2014; aar <= 2016; ++aar) {
                auto r = bond->CreateAarligOpl();
                auto& opl = static_cast<TAarligOplObligation&>(*r);
                opl.Aar = aar;
                opl.Person = person;
                opl.Kurs = 100.5 + 1.25 * (aar - 2014) + n;
                opl.KursDato = EncodeDate(aar, 12, 31);
                opl.Indeks = 100;
                opl.Rente = 1250000.75;
                opl.UdbytteUdlodningKI = p.invBevis ? 3125.5 : 0;
                // The first bond's last year at the fields' full width.
                if (n == 0 && aar == 2016 && person == pPerson1)
                    opl.Kurs = 99999999.9999;
                bond->AddAarligOpl(std::move(r));
            }
        }
        bond->SetPersonFlag(pPerson1, 1, true);
        ++n;
    }
    IngenKurser db;
    TfTabEAO panel(nullptr, &db);
    // As wide as the panel of a maximised main window on a desktop of 1920 pixels beside the tree, with a
    // price at its field's full width.
    panel.resize(1500, 420);
    panel.Layout = TfTabEAO::LayoutObligationer;
    panel.BusinessObj = &kunde->Obligationer();
    panel.show();
    panel.ActivatePanel();
    look(panel);
}

const SnapshotWindow yearly{"yearly-shares", "Årlige oplysninger om ægteparrets aktier", &ShowYearlyShares};
const SnapshotWindow yearlyBonds{"yearly-bonds",
                                 "Årlige oplysninger om ægteparrets obligationer (i kroner og euro, og et "
                                 "investeringsbevis)",
                                 &ShowYearlyBonds};

} // namespace
