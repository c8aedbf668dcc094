#include "kursvang/ui/dialogs/papir_stam_fields.h"

#include "kursvang/foundation_qt/date_cpr_edit.h"
#include "kursvang/model/auto_kurser.h"
#include "kursvang/model/kunde.h"
#include "kursvang/model/vaerdi_papir.h"
#include "kursvang/ui/dialogs/field_tracker.h"
#include "kursvang/ui/dialogs/frr_dlg.h"
#include "kursvang/ui/dialogs/papir_stam_rules.h"
#include "kursvang/ui/tables/security_combos.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace kursvang {

namespace {

QString textOf(const TDateEd* e) {
    return e->IsEmpty() ? QString() : e->text();
}

} // namespace

void BindValutaCombo(QComboBox* combo, TFieldTracker* fields, std::function<void()> afterExit) {
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& t) {
        QLineEdit* e = combo->lineEdit();
        const QString clean = QString::fromStdString(ValutaTastetTekst(t.toStdString()));
        if (clean == t)
            return;
        const int pos = e->cursorPosition() - static_cast<int>(t.size() - clean.size());
        e->setText(clean);
        e->setCursorPosition(std::max(0, pos));
    });
    fields->Track(combo, [combo, afterExit = std::move(afterExit)](QWidget*) {
        const int i = combo->findText(combo->currentText(), Qt::MatchExactly);
        if (i >= 0) {
            const std::string text = combo->currentText().toStdString();
            const std::string code = EntryOfItem(*combo, i).Code;
            const std::string shown = ValutaExitTekst(text, combo->itemText(i).toStdString(), code);
            if (shown != text)
                combo->setEditText(QString::fromStdString(shown));
        }
        if (afterExit)
            afterExit();
    });
}

TPgf19FraField::TPgf19FraField(QWidget* owner, TDateEd* fra, TDateEd* til, TFieldTracker* fields,
                               std::function<TVaerdiPapir*()> security)
    : QObject(owner)
    , owner_(owner)
    , fra_(fra)
    , til_(til)
    , security_(std::move(security)) {
    fra_->installEventFilter(this);
    fields->Track(fra_, [this](QWidget*) { exit(); });
}

bool TPgf19FraField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == fra_ && event->type() == QEvent::FocusIn)
        entry_ = textOf(fra_);
    return QObject::eventFilter(watched, event);
}

void TPgf19FraField::Loaded() {
    entry_ = textOf(fra_);
}

void TPgf19FraField::exit() {
    TVaerdiPapir* p = security_ ? security_() : nullptr;
    if (!p || !fra_->isEnabled())
        return;
    const TKunde* kunde = p->Kunde();
    TPgf19FraExit in;
    in.EntryText = entry_.toStdString();
    in.FraText = textOf(fra_).toStdString();
    in.StoredFraDato = p->FraDato;
    in.StartDato = kunde ? kunde->StartDato : 0;
    in.PriceDatabase = AutoKurser().Active();
    const TPgf19FraExitResult r = Pgf19FraExit(in, [this](const std::string& text) {
        return CenteredMessage(owner_, text, MsgDlgType::Confirmation, mbOK);
    });
    if (r.FraText != in.FraText)
        fra_->setText(QString::fromStdString(r.FraText));
    til_->setText(QString::fromStdString(r.TilText));
    if (r.SetTilDato)
        p->TilDato = r.TilDato;
    entry_ = textOf(fra_);
}

} // namespace kursvang
