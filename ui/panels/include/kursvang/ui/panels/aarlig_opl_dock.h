#pragma once
// The yearly-information panel as the main window docks it for the two
// "Årlige oplysninger" nodes of the tree.

class QWidget;

namespace kursvang {

class TfTreePnl;

// A yearly-information panel for the main window `owner`: every activation
// shows the shares' or the bonds' yearly information of the open customer by
// the tree node that is chosen, and shows nothing for any other node.
TfTreePnl* MakeAarligOplPanel(QWidget* owner);

} // namespace kursvang
