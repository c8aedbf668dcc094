#pragma once
// The test-mode views of the main window's diagnostic tree, as nodes of text:
// the transfer blocks written for the sibling tax program and the share
// limits of the current customer. The builders are plain; FillDiagTree puts
// the nodes into a tree widget.

#include <functional>
#include <string>
#include <vector>

class QTreeWidget;
class QWidget;

namespace kursvang {

class TASData2SkObj;
class TAPData2PrObj;
class TAktieGranserPerson;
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

/// Empties the tree and adds the nodes.
void FillDiagTree(QTreeWidget* tree, const std::vector<DiagNode>& nodes);

/// The tree's text, one line per node, each level indented by a tab.
std::string DiagTreeText(const QTreeWidget* tree);
/// The diagnostic tree of the main window's empty panel ("TreeViewDllSkatkald"):
/// a fixed-font tree whose pop-up item "SaveToFile" writes its text to
/// "LOG2.TXT" in the folder `logFolder` answers.
QTreeWidget* CreateDiagTree(QWidget* emptyPanel, std::function<std::string()> logFolder);

/// "Skat/Pr test": the limit check, the save (which writes the transfer
/// blocks), then the blocks of the saved file in the tree, the first top node
/// expanded. `save` saves the open customer; false or an exception shows the
/// error message and keeps what was added.
void ShowOverfoerselFelter(QTreeWidget* tree, const std::string& kundeFil, const std::function<bool()>& save);
/// "Se aktiegrænse struktur".
void ShowAktieGraenser(QTreeWidget* tree, const TKunde& kunde);

} // namespace kursvang
