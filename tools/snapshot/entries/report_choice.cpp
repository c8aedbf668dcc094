// "Valg af udskrifter" on the report fixture's married couple, with a few
// reports chosen so that their fields show their defaults.
#include "kursvang/reports/report_registry.h"
#include "kursvang/tools/report_fixture.h"
#include "kursvang/ui/report_choice/print_valg.h"
#include "snapshot_registry.h"

#include <QCheckBox>
#include <string>

namespace {

using namespace kursvang;
using reports::ChoiceBox;
using reports::ChoicePage;

void ShowReportChoice(const SnapshotLook& look) {
    reports::RegisterReportBuilders();
    auto kunde = tools::MakeReportFixtureCouple();
    TfPrint dlg(*kunde, "/data/2016/" + kunde->KundeNr + ".6D1");
    dlg.show();
    for (ChoiceBox b : {ChoiceBox::Status, ChoiceBox::Detail, ChoiceBox::Regnskabsnote, ChoiceBox::Avance})
        if (QCheckBox* c = dlg.AktiePage.boxes[static_cast<std::size_t>(b)]; c->isEnabled())
            c->click();
    dlg.adjustSize();
    look(dlg);
    dlg.hide();
}

const SnapshotWindow regChoice{"report-choice", "Valg af udskrifter på en gift kundes aktier og obligationer",
                               &ShowReportChoice};

} // namespace
