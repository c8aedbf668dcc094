// The splash window.

#include "kursvang/ui/main/splash.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QWindow>

// The picture is a resource of the ui library, which a static library must
// register itself.
static void registerMainResources() {
    // The macro declares a function by name and must stand outside any namespace, or the linker
    // would look for it inside kursvang.
    Q_INIT_RESOURCE(main);
}

namespace kursvang {

void InitUiResources() {
    // The initialiser of a static local runs once, so later calls of InitUiResources do nothing.
    static const bool done = [] {
        registerMainResources();
        return true;
    }();
    (void)done;
}

std::vector<int> FadeInAlphas() {
    std::vector<int> frames;
    int alpha = 0;
    while (alpha < 255) {
        // The step is 8 minus alpha / 32, so the fade slows down: 0, 8, 16, 24, 32, then 39. From
        // 224 on the step is 1, which makes the last frame exactly 255.
        alpha += ((alpha >> 5) ^ 7) + 1;
        frames.push_back(alpha);
    }
    return frames;
}

std::vector<int> FadeOutAlphas() {
    std::vector<int> frames;
    int alpha = 255;
    while (alpha > 1) {
        const int step = ((alpha >> 5) ^ 7) + 1;
        // The steps grow from 1 to 8 on the way down. The last one starts at 2 and would
        // overshoot, so it is cut to 2 and the fade ends at 0.
        alpha -= std::min(step, alpha);
        frames.push_back(alpha);
    }
    return frames;
}

void PremultiplyAlpha(QImage& image) {
    // The loop below needs 32-bit pixels with colours not yet multiplied by alpha, whatever format
    // the picture was loaded in.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int a = qAlpha(row[x]);
            // Alpha 128 with red 200 gives 128 * 200 / 255 = 100; a fully transparent pixel
            // becomes all zero.
            row[x] = qRgba(a * qRed(row[x]) / 255, a * qGreen(row[x]) / 255, a * qBlue(row[x]) / 255, a);
        }
    }
    // The pixels now carry premultiplied colours.
    image.reinterpretAsFormat(QImage::Format_ARGB32_Premultiplied);
}

TAlphaSplashForm::TAlphaSplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("AlphaSplashForm"));
    setWindowTitle(QStringLiteral("Splash!"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the form, so it must be created with new, and holders need a QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    setFont(f);
    resize(192, 170);
    // A window manager seldom gives a splash the focus, so it may never be
    // deactivated: any other window of the program that shows or becomes
    // active ends it, so that it never stands over the main window or a
    // dialog.
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        if (focus && focus != windowHandle())
            close();
    });
}

bool TAlphaSplashForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show || event->type() == QEvent::WindowActivate) {
        // The filter sees every object of the program, so a watched object that is not a widget
        // gives null here. Tooltips and popups don't count. The close is queued so that the other
        // window finishes its event first.
        auto* w = qobject_cast<QWidget*>(watched);
        if (w && w != this && w->isWindow() && w->windowType() != Qt::ToolTip && w->windowType() != Qt::Popup)
            QMetaObject::invokeMethod(
                this, [this] { close(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void TAlphaSplashForm::ShowSplash() {
    InitUiResources();
    QImage image;
    if (!PictureFile.isEmpty() && QFile::exists(PictureFile))
        image.load(PictureFile);
    // The built-in picture is used when no file is named, when it doesn't exist or when it can't
    // be read.
    if (image.isNull())
        image.load(ResourceName);
    if (image.isNull()) {
        close();
        return;
    }
    PremultiplyAlpha(image);
    picture_ = image;
    // The size must be set before the move, because centring uses rect().
    resize(picture_.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // Bit 1 of Options asks for the fade-in, bit 2 for the fade-out in closeEvent.
    if (Options & 1) {
        for (int alpha : FadeInAlphas()) {
            QThread::msleep(10);
            // frame handles events, so a key press or another window may have closed the splash
            // during the last step.
            if (closing_)
                return;
            frame(alpha);
        }
    } else {
        frame(255);
    }
}

void TAlphaSplashForm::frame(int alpha) {
    alpha_ = alpha;
    setWindowOpacity(alpha / 255.0);
    // The fade loops keep control away from the event loop, so each frame is painted at once and
    // waiting events are handled here.
    repaint();
    QApplication::processEvents();
}

void TAlphaSplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Source mode replaces the window's pixels together with their alpha instead of blending the
    // picture over them.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, picture_);
}

void TAlphaSplashForm::keyPressEvent(QKeyEvent*) {
    close();
}

void TAlphaSplashForm::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    // Losing activation ends the splash only at full opacity, so a change during a fade doesn't
    // count.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && alpha_ >= 255)
        close();
}

void TAlphaSplashForm::mousePressEvent(QMouseEvent* e) {
    // Stores where in the window the mouse was pressed. With the window at 100,100 and a press at
    // 130,120 this is 30,20; moving the mouse to 150,125 puts the window at 120,105.
    dragFrom_ = e->globalPosition().toPoint() - frameGeometry().topLeft();
}

void TAlphaSplashForm::mouseMoveEvent(QMouseEvent* e) {
    // The whole picture drags the window.
    if (e->buttons() & Qt::LeftButton)
        move(e->globalPosition().toPoint() - dragFrom_);
}

void TAlphaSplashForm::closeEvent(QCloseEvent* e) {
    // The fade-out handles events and may receive another close, which is accepted here without
    // starting a second fade.
    if (closing_) {
        e->accept();
        return;
    }
    closing_ = true;
    qApp->removeEventFilter(this);
    if (Options & 2)
        for (int alpha : FadeOutAlphas()) {
            QThread::msleep(10);
            frame(alpha);
        }
    picture_ = QImage();
    e->accept();
}

QPointer<TAlphaSplashForm> ShowAlphaSplash(const QString& pictureFile) {
    QPointer<TAlphaSplashForm> form = new TAlphaSplashForm;
    form->Options = 1;
    form->PictureFile = pictureFile;
    form->ShowSplash();
    // The pointer becomes null if the form was deleted while ShowSplash ran, and callers must test
    // the returned one too.
    if (form)
        form->repaint();
    return form;
}

} // namespace kursvang
