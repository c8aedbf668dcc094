#pragma once
// The yearly-information panel of shares and bonds: one foldable table with a
// line per security and under it a line per income year of the selected
// person. It edits row copies (see AarligOplKerne) and writes them back into
// the model after every completed edit and when it is committed.

#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/ui/tables/table_manager.h"
#include "kursvang/ui/views/aarlig_opl_kerne.h"
#include "kursvang/ui/views/aktie_deling.h"
#include "kursvang/ui/views/indgangsvaerdier.h"

#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QAction;

namespace kursvang {

class TAktie;
class TAktieGranserAll;
class TKunde;
class TOvcTableEx;

class TfTabEAO : public TfTreePnl {
    Q_OBJECT
public:
    // Layout codes of the panel.
    enum : std::uint8_t {
        LayoutAktier = 0,
        LayoutObligationer = 1,
        LayoutIndgangsvaerdier = 2, // one person's entry values (business object: TAktieGranserAll)
        LayoutBevaegelser = 3,      // one person's movements of a share (business object: TAktie)
        LayoutDeling = 4,           // the division of a share's movements (business object: TAktie)
        LayoutAarsposter = 5,       // the yearly records of a share (business object: TAktie)
    };

    // The look-ups default to the price database of the customer shown.
    explicit TfTabEAO(QWidget* parent = nullptr, const KursOpslag* opslag = nullptr);
    ~TfTabEAO() override;

    void ActivatePanel() override;
    bool CommitPanel(bool silent, bool focusOnError) override;
    void RefreshPanel() override;

    // Unfold or fold every security ("&Udfold alle", "&Sammenfold alle").
    void UdfoldAlle();
    void SammenfoldAlle();

    // Set by the host before activation: the layout and the customer's taxation kind.
    std::uint8_t Layout = LayoutAktier;
    std::uint8_t Beskatning = 1;

    // The embedded layouts, set by the host before activation.
    // Movements: the person listed, and the movement that with the one before
    // it is highlighted.
    TPersonNavn Person = pPerson1;
    std::int32_t MarkeretIndex = -1;
    // Division: reload the rows from the share (else rebuild from the rows
    // already computed), the percentage going to the new share, and the new
    // share (owned by the host) that the division is written into on refresh.
    bool Genindlaes = true;
    double DelingsPct = 50;
    TAktie* NyAktie = nullptr;

    // Entry values: the copy the cells edit. After CommitPanel the host
    // writes it into the limits with GemIndgangsvaerdier.
    Indgangsvaerdier& IndgangsData() { return indgang_; }
    void GemIndgangsvaerdier(TAktieGranserAll& granser) const { indgang_.Gem(granser); }
    const AktieDeling& Deling() const { return deling_; }

    // Called first by every activation; a host that docks the panel sets the
    // business object, Layout and Beskatning here. False: nothing to show yet.
    std::function<bool(TfTabEAO&)> Forbered;
    // The 25 % split of a year 2000 or 2001 row: shows the dividend dialog with
    // the eight amounts and the certificate flag; true when it changed them.
    std::function<bool(QWidget* owner, Udbytte25Beloeb& beloeb, bool invBevis)> VisUdbytte25;

    TOvcTableEx* Table() const { return table_; }
    TTableManager& Manager() { return manager_; }
    AarligOplKerne& Kerne() { return *kerne_; }
    bool Built() const { return built_; }

    QWidget* pPanel;
    QMenu* pmOvcTable;
    QAction* miUdfold;
    QAction* miSammenfold;

private:
    void defineColumns();
    void defineLines();
    void buildAktier();
    void buildObligationer();
    void applyPlan(const AarligOplPlan& plan);
    void addAktieLines(const AarligOplLinje& l);
    void addObligationLines(const AarligOplLinje& l);
    void lockCells(TLine& line, const AarligOplLinje& l, int prisKolonne);
    void restorePosition();
    void buildIndgangsvaerdier();
    void buildBevaegelser();
    void buildDeling();
    // The division's values in the UI trace, for a walk that reads what the window shows.
    void traceDeling() const;
    // The entry values in the UI trace, and where the values that can be typed are.
    void traceIndgang();
    // The texts of the first `count` cells of a line, as they are shown.
    QStringList cellTexts(const TLine& line, int count) const;
    void buildAarsposter();
    bool indlejret() const { return Layout > LayoutObligationer; }
    int huskIndex() const { return Layout == LayoutAktier ? 1 : 3; }
    int hjaelpEmne() const;

    void autoKlik(TCell& cell, int row, int col);
    void doneEdit(int row);
    void click(int row, int col);
    void toggle(int row);
    void split25(TAktieListOpl& raekke);
    void activeCellMoved(int row, int col);

    std::unique_ptr<AarligOplKerne> kerne_;
    TTableManager manager_;
    TOvcTableEx* table_;
    TKunde* kunde_ = nullptr;
    bool built_ = false;
    Indgangsvaerdier indgang_;
    AktieDeling deling_;
};

} // namespace kursvang
