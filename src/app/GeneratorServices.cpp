#include "app/GeneratorServices.h"

#include "app/GeneratorBus.h"
#include "app/GlobalHotKey.h"
#include "app/ScreenSaverInhibitor.h"
#include "audio/OutputSettings.h"
#include "window/TfrmGenerator.h"

#include <QEvent>

GeneratorServices::GeneratorServices(TfrmGenerator& generator)
    : generator_(generator), bus_(std::make_unique<GeneratorBusService>(generator)),
      hotKey_(std::make_unique<GlobalHotKey>([&generator] { generator.ONOFF2Click(); })),
      screenSaver_(std::make_unique<ScreenSaverInhibitor>(
          [&generator] { return generator.currentOutputSettings().disableScreenSaver; })) {
    connect(&generator, &TfrmGenerator::playingChanged, screenSaver_.get(),
            &ScreenSaverInhibitor::playingChanged);
    generator.installEventFilter(this);
    if (generator.isVisible())
        hotKey_->grab();
}

GeneratorServices::~GeneratorServices() {
    generator_.removeEventFilter(this);
}

bool GeneratorServices::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &generator_) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::WindowActivate:
            // Fails silently while another generator holds the key; an activation after that
            // one has closed takes it over.
            hotKey_->grab();
            break;
        case QEvent::Close:
            hotKey_->release();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}
