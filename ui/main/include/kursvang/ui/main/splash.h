#pragma once
// The splash window of a stand-alone start: a picture with per-pixel
// transparency that fades in, stays on top, and closes itself when another
// window becomes active or a key is pressed.

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <vector>

namespace kursvang {

/// Registers the ui library's compiled-in pictures (idempotent).
void InitUiResources();

/// The constant alpha of each fade-in frame: it grows by 8 below 32, 7 from
/// 32 and so on down to 1 from 224, and reaches exactly 255.
std::vector<int> FadeInAlphas();
/// The fade-out frames from 255 down to 0.
std::vector<int> FadeOutAlphas();
/// Colours multiplied by their alpha (a x c / 255, whole numbers); alpha kept.
void PremultiplyAlpha(QImage& image);

class TAlphaSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TAlphaSplashForm(QWidget* parent = nullptr);
    /// Bit 0 fades in when shown, bit 1 fades out when closed.
    int Options = 1;
    QString PictureFile;
    QString ResourceName = QStringLiteral(":/PNGSPLASH");
    void ShowSplash();
    const QImage& Picture() const { return picture_; }
    int Alpha() const { return alpha_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void frame(int alpha);
    QImage picture_;
    int alpha_ = 0;
    bool closing_ = false;
    QPoint dragFrom_;
};

/// Creates and shows a splash window (fade in only); returns after the fade.
QPointer<TAlphaSplashForm> ShowAlphaSplash(const QString& pictureFile);

} // namespace kursvang
