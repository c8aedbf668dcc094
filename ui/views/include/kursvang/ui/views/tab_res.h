#pragma once
// The read-only table of calculated gains: the gains on the customer's
// shares, on the bonds, or the list of a gain simulation. It is never shown
// on its own: the result dialog moves its pTab into its client area, sets
// the view and activates it, and gives pTab back when it closes.

#include "kursvang/foundation_qt/business_forms.h"
#include "kursvang/ui/tables/table_manager.h"

#include <cstdint>

namespace kursvang {

class TOvcTableEx;
struct ResultatTabel;

class TfTabRes : public TfTreePnl {
    Q_OBJECT
public:
    enum : std::uint8_t { VisAktier = 0, VisObligationer = 1, VisSimulation = 2 };

    explicit TfTabRes(QWidget* parent = nullptr);
    ~TfTabRes() override;

    // Builds the view of Kind on the business object: the customer's share
    // list, bond list or simulation result.
    void ActivatePanel() override;
    bool CommitPanel(bool silent, bool focusOnError) override;
    // The results are shown as they were given: nothing to return to.
    bool KeepsWorkCopy() const override { return false; }

    // Set by the host before activation.
    std::uint8_t Kind = VisAktier;

    bool Built() const { return built_; }
    TOvcTableEx* Table() const { return table_; }
    TTableManager& Manager() { return manager_; }

    // Holds the table; the host docks it in its own client area.
    QWidget* pTab;

private:
    void defineColumns(int count);
    void defineLines();
    void build(const ResultatTabel& tabel);

    TTableManager manager_;
    TOvcTableEx* table_;
    bool built_ = false;
};

} // namespace kursvang
