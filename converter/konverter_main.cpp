// KursvangKonverter: converts the customer file the sibling tax program hands
// over into XML, without a window and without an event loop.

#include "kursvang/ui/main/main_block.h"

#include <QtCore/QtGlobal>
#include <QResource>

int main(int argc, char** argv) {
    Q_INIT_RESOURCE(main);
    kursvang::MainBlockOptions options;
    options.converter = true;
    return kursvang::RunMainBlock(argc, argv, options);
}
