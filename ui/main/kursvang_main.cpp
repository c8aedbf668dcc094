// Kursvang: the desktop program.

#include "kursvang/ui/main/main_block.h"

#include <QtCore/QtGlobal>
#include <QResource>

int main(int argc, char** argv) {
    // The splash picture lives in the ui library's resources.
    Q_INIT_RESOURCE(main);
    return kursvang::RunMainBlock(argc, argv, {});
}
