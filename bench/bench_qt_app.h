#pragma once
// The one application object a windows benchmark needs, offscreen unless the
// caller chose a platform.

#include <QApplication>
#include <cstdlib>

namespace kursvang::bench {

inline QApplication& OffscreenApp(const char* programName) {
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(programName), nullptr};
    if (!std::getenv("QT_QPA_PLATFORM"))
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QApplication app(argc, argv);
    return app;
}

} // namespace kursvang::bench
