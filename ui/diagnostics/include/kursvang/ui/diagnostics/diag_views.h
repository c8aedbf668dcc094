#pragma once
// The test-mode views of the main window's diagnostic tree, as nodes of text:
// the transfer blocks written for the sibling tax program, the share limits
// and the share gains of the current customer. The builders are plain;
// FillDiagTree puts the nodes into the tree the main window gives (its
// pop-up item saves what a view shows).

#include <functional>
#include <string>
#include <vector>

class QTreeWidget;

namespace kursvang {

class TASData2SkObj;
class TAPData2PrObj;
class TAktieGranserPerson;
class TAvanceObj;
class TKunde;

struct DiagNode {
    std::string text;
    std::vector<DiagNode> children;
    bool expanded = false;
};

/// Halves to the even whole number (62,5 gives 62, 37,5 gives 38).
long long RoundToEven(double value);

/// The tax fields of block ANLAEG2SK: the top node with its heading child and
/// one child per field (amounts at characters 7 and 20, never cut).
DiagNode OverfoerselSkNode(const TASData2SkObj& block);
/// The rows of block ANLAEG2PR: "Aktier", "Obligationer", "Investeringsbeviser".
std::vector<DiagNode> OverfoerselPrNodes(const TAPData2PrObj& block);
/// The transfer blocks of a customer file (a missing or refused block is left out).
std::vector<DiagNode> OverfoerselNodes(const std::string& kundeFil);
/// The share limits of the customer.
std::vector<DiagNode> AktieGraenserNodes(const TAktieGranserPerson& granser);

/// One gain line: tax class and its text, then the amounts and dates in
/// fixed columns, the last the person's nominal holding at 31-12-2005.
std::string AktieAvanceLinje(const TAvanceObj& line);
/// A node per share and person with a sales-line object, each with its gain lines.
std::vector<DiagNode> AktieAvanceNodes(const TKunde& kunde);

/// Empties the tree and adds the nodes.
void FillDiagTree(QTreeWidget* tree, const std::vector<DiagNode>& nodes);

/// "Skat/Pr test": the limit check of `kunde`, the save (which writes the transfer
/// blocks), then the blocks of the saved file in the tree, the first top node
/// expanded. `save` saves the open customer; false or an exception shows the
/// error message and keeps what was added. `kundeFil` names the file once it
/// is saved (a first save may have named it).
void ShowOverfoerselFelter(QTreeWidget* tree, TKunde& kunde, const std::function<std::string()>& kundeFil,
                           const std::function<bool()>& save);
/// "Se aktiegrænse struktur".
void ShowAktieGraenser(QTreeWidget* tree, const TKunde& kunde);
/// "Se aktieavance struktur": the share gains with their tax fields (a failure
/// is shown with the common calculation-error message), then what the shares hold.
void ShowAktieAvance(QTreeWidget* tree, TKunde& kunde);

} // namespace kursvang
