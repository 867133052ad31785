#include "app/GeneratorServices.h"

#include "app/GeneratorBus.h"
#include "app/GlobalHotKey.h"
#include "app/ScreenSaverInhibitor.h"
#include "audio/OutputSettings.h"
#include "window/TfrmGenerator.h"

#include <QEvent>
#include <QTimer>

GeneratorServices::GeneratorServices(TfrmGenerator& generator)
    : generator_(generator),
      hotKey_(std::make_unique<GlobalHotKey>([&generator] { generator.ONOFF2Click(); })),
      bus_(std::make_unique<GeneratorBusService>(generator, [this] { return hotKey_->held(); })),
      screenSaver_(std::make_unique<ScreenSaverInhibitor>(
          [&generator] { return generator.currentOutputSettings().disableScreenSaver; })) {
    connect(&generator, &TfrmGenerator::playingChanged, screenSaver_.get(),
            &ScreenSaverInhibitor::playingChanged);
    // The holder gives the key back only when it closes, and nobody tells the others: a
    // generator that is active without the key asks again now and then, so the key passes on
    // without another click once the holder has closed.
    hotKeyRetry_.setInterval(HotKeyRetryMs);
    connect(&hotKeyRetry_, &QTimer::timeout, this, [this] {
        if (!generator_.isActiveWindow() || hotKey_->grab())
            hotKeyRetry_.stop();
    });
    generator.installEventFilter(this);
    if (generator.isVisible())
        takeHotKey();
}

void GeneratorServices::takeHotKey() {
    // Fails silently while another generator holds the key.
    if (hotKey_->grab())
        hotKeyRetry_.stop();
    else if (generator_.isActiveWindow())
        hotKeyRetry_.start();
}

GeneratorServices::~GeneratorServices() {
    generator_.removeEventFilter(this);
}

bool GeneratorServices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &generator_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            takeHotKey();
            break;
        case QEvent::WindowDeactivate:
            hotKeyRetry_.stop();
            break;
        case QEvent::Close:
            hotKey_->release();
            hotKeyRetry_.stop();
            // A close the user called off (the question about changed memories) keeps the
            // window, and with it the key.
            QTimer::singleShot(0, this, [this] {
                if (generator_.isVisible())
                    takeHotKey();
            });
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
