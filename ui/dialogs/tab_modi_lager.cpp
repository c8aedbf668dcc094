#include "kursvang/ui/dialogs/tab_modi_lager.h"

#include "kursvang/foundation/business_obj.h"
#include "kursvang/foundation/date_helpers.h"
#include "kursvang/model/undergruppe.h"
#include "kursvang/ui/forms/dialog_runner.h"
#include "kursvang/ui/forms/form_binding.h"
#include "kursvang/ui/tables/ovc_table_ex.h"
#include "kursvang/ui/tables/standard_cells.h"
#include "kursvang/ui/tables/table_manager.h"

#include <QVBoxLayout>
#include <tuple>

namespace kursvang {

namespace {

// A row shows its price's fields as stored, by their names in the price's table. The date is the one the
// model made the price for and is not typed in, so it is only shown. The price is stored straight into its
// member, as the table's own copy does (the record's setter does no more).
constexpr auto kRaekkeFelter = [] {
    using K = TModificeretLagerprincipKurser;
    using R = TfTabModiLager::Row;
    return std::tuple{
        form::Show(&R::Dato, felt::Member<K, double>(K::Felter(), "Dato")),
        form::Bind(&R::Kurs, felt::Member<K, double>(K::Felter(), "Kurs")),
        form::Bind(&R::ValKurs, felt::Member<K, double>(K::Felter(), "ValKurs")),
    };
}();

} // namespace

TfTabModiLager::TfTabModiLager(QWidget* parent)
    : TfFrrDlg(parent) {
    setObjectName(QStringLiteral("fTabModiLager"));
    setWindowTitle(QStringLiteral("Kurser til modificeret lagerprincip"));
    HelpContext = 1418;
    resize(320, 200);
    pnNy->hide();
    // OK writes the rows back itself; Enter belongs to the table.
    CheckOnClose = false;
    btnOK->setDefault(false);
    btnOK->setAutoDefault(false);
    auto* layout = new QVBoxLayout(pnlClient);
    layout->setContentsMargins(0, 0, 0, 0);
    Table = new TOvcTableEx(pnlClient);
    Table->setObjectName(QStringLiteral("OvcTable"));
    layout->addWidget(Table);
    Manager = std::make_unique<TTableManager>();
    Manager->SetOvcTable(Table);
    Table->SetTabMan(Manager.get());
    Manager->AutoIndentContent = true;
    Manager->SetColCount(3);
    const double scale = logicalDpiX() / 96.0;
    Manager->SetColWidths({static_cast<int>(100 * scale), static_cast<int>(75 * scale)});
    Manager->SetColFixed(0);
    AddStandardCellDefs(*Manager);
    AddCommonCellDefs(*Manager);
    SetTahomaFont(*Manager);
    Manager->AddLineDef("LINE_A", -1, {"STD_CELL_A"});
    Manager->AddLineDef("LINE_B", -1, {"STD_CELL_E"});
    Manager->AddLineDef("LINE_C", -1, {"STD_CELL_D", "CELL_Q"});
    connect(Table, &TOvcTableEx::resized, this, [this] {
        if (built_)
            Manager->AdjustLayout();
    });
}

TfTabModiLager::~TfTabModiLager() {
    Manager.reset();
}

TBusinessObjList* TfTabModiLager::entries() const {
    return dynamic_cast<TBusinessObjList*>(BusinessObj);
}

void TfTabModiLager::Indlaes() {
    rows_.clear();
    if (TBusinessObjList* list = entries())
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (const auto* e = list->ItemAs<TModificeretLagerprincipKurser>(i))
                form::ToForm(*e, kRaekkeFelter, rows_.emplace_back());
    Manager->SetAllowRedraw(false);
    Manager->ClearLines();
    Manager->AddLine("LINE_A", {Text("Dato"), Text("Kurs"), Text("Valuta kurs")});
    for (Row& r : rows_)
        Manager->AddLine("LINE_C",
                         {Text(FormatDateTimeStr("dd/mm/yyyy", r.Dato)), Bind(r.Kurs), Bind(r.ValKurs)});
    if (rows_.empty())
        Manager->AddLine("LINE_B", {Text(""), Text("")});
    Manager->AdjustLayout();
    Manager->SetAllowRedraw(true);
    built_ = true;
}

bool TfTabModiLager::OkAllowed() {
    // A value still in the editor is kept; a refused one keeps the dialog open.
    if (!Table->EndEdit())
        return false;
    if (TBusinessObjList* list = entries())
        for (std::int32_t i = 0; i < list->Count() && i < static_cast<std::int32_t>(rows_.size()); ++i)
            if (auto* e = list->ItemAs<TModificeretLagerprincipKurser>(i))
                form::FromForm(rows_[static_cast<std::size_t>(i)], kRaekkeFelter, *e);
    return true;
}

void TfTabModiLager::CancelClicked() {
    // Ends an edit without keeping it.
    if (Manager->LineCount() > 0)
        Table->SetActiveCell(0, 1);
}

int RunTabModiLager(QWidget* owner, TBusinessObjList& entries) {
    TfTabModiLager dlg(owner);
    dlg.Edit(&entries, 1, 0);
    dlg.Indlaes();
    return RunModal(dlg);
}

} // namespace kursvang
