// The yearly information of the demo couple's shares, as the main window docks it.
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/aktie.h"
#include "kursvang/tools/demo_data.h"
#include "kursvang/ui/panels/tab_eao.h"
#include "snapshot_demo_folder.h"
#include "snapshot_registry.h"

#include <QApplication>
#include <QImage>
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

void RenderYearlyShares(const std::string& outFile) {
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
    QApplication::processEvents();
    SaveSnapshotImage(panel.grab().toImage(), outFile);
}

const SnapshotRegistrar yearly{
    {"yearly-shares", "Årlige oplysninger om ægteparrets aktier", {".png"}, &RenderYearlyShares}};

} // namespace
