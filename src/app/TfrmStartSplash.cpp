/*
 * Builds the borderless start-up window and runs its timed fades and wait, each step inside a
 * nested event loop from waitStep. The label's picture has its white pixels cleared, and its mask
 * shapes the window. A press on the label is caught by eventFilter and sets tag_, which ends
 * waitForClick early. Callers use fadeIn, then waitForClick, then fadeOut.
 */
#include "app/TfrmStartSplash.h"

#include <QBitmap>
#include <QEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

namespace {

// The picture with its white pixels made transparent.
QPixmap splashPicture() {
    QImage image(QStringLiteral(":/splash.png"));
    image = image.convertToFormat(QImage::Format_ARGB32);
    const QRgb white = qRgb(255, 255, 255);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // ORing in full alpha compares only the colour, so white of any alpha becomes 0, a fully
        // transparent pixel.
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] | 0xff000000u) == white)
                line[x] = 0;
    }
    return QPixmap::fromImage(image);
}

} // namespace

void waitStep(int milliseconds) {
    QEventLoop loop;
    // The loop is the timer's context, so quit reaches the loop while it is running, and events
    // are handled until then.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

TfrmStartSplash::TfrmStartSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    Q_INIT_RESOURCE(shell);
    setObjectName(QStringLiteral("frmStartSplash"));
    setFixedSize(Width, Height);
    // White is the transparent colour: with a compositor the transparent pixels blend with the
    // desktop, without one the window's shape leaves them out.
    setAttribute(Qt::WA_TranslucentBackground);
    setStyleSheet(QStringLiteral("background: transparent;"));

    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setGeometry(0, 0, Width, Height);
    const QPixmap picture = splashPicture();
    imgSplash->setPixmap(picture);
    // If the resource failed to load, the picture is null and no mask is set.
    if (!picture.isNull())
        setMask(picture.mask());
    imgSplash->installEventFilter(this);

    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmStartSplash::fadeTo(int alpha) {
    setWindowOpacity(alpha / 255.0);
    waitStep(FadeStepMs);
}

void TfrmStartSplash::fadeIn() {
    setWindowOpacity(0.0);
    show();
    raise();
    for (int i = 1; i <= FadeSteps; ++i)
        fadeTo(16 * i);
    // repaint paints at once instead of waiting for the next event pass.
    repaint();
}

int TfrmStartSplash::waitForClick() {
    // Resetting tag_ discards any click made before the wait began.
    tag_ = 0;
    int passes = 0;
    do {
        ++passes;
        waitStep(WaitPassMs);
    } while (tag_ != 1 && passes < WaitPasses);
    return passes;
}

void TfrmStartSplash::fadeOut() {
    for (int i = 1; i <= FadeSteps; ++i)
        fadeTo(256 - 16 * i);
    hide();
}

void TfrmStartSplash::imgSplashClick() {
    tag_ = 1;
}

bool TfrmStartSplash::eventFilter(QObject* watched, QEvent* event) {
    // Every event, including the press, still goes on to the base filter.
    if (watched == imgSplash && event->type() == QEvent::MouseButtonPress)
        imgSplashClick();
    return QWidget::eventFilter(watched, event);
}
