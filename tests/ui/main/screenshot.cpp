// Saves what the X server shows as a PNG: the real-window tests write one
// for each step beside their output, for a reviewer to look at.
//   screenshot <file.png>

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "brug: screenshot <fil.png>\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !screen->grabWindow(0).save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "skærmbilledet kunne ikke gemmes: %s\n", argv[1]);
        return 1;
    }
    return 0;
}
