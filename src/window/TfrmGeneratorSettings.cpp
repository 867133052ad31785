// The generator window's stored settings: read once at start-up, written once when the window
// closes. The generator's values are the model's (its parameter table names them); the window
// adds where it and its companion windows stand and what the companions hold.
#include "storage/SettingsKey.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>

#include <algorithm>

namespace {

using W = TfrmGenerator;
enum class Kind { String, Integer, Boolean };

// One stored value of the windows: how it is read and applied, and how it is written. A target
// that returns no control is a companion window that is not attached: its value is carried.
struct StoredValue {
    const char* name;
    Kind kind;
    QLineEdit* (*edit)(W&) = nullptr;
    void (*apply)(W&, const QVariant&) = nullptr; // for values no plain control holds
    QVariant (*save)(W&) = nullptr;               // with apply; nullptr: carried
};

StoredValue text(const char* name, QLineEdit* (*edit)(W&)) {
    return {name, Kind::String, edit};
}
StoredValue custom(const char* name, Kind kind, void (*apply)(W&, const QVariant&),
                   QVariant (*save)(W&)) {
    return {name, kind, nullptr, apply, save};
}

QRect screenRect() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect(0, 0, 1920, 1080);
}

// The generator window may not reach beyond the right or bottom edge of the screen.
void placeGeneratorX(W& w, const QVariant& v) {
    const int limit = screenRect().width() - w.frameGeometry().width();
    w.move(std::min(v.toInt(), limit), w.y());
}
void placeGeneratorY(W& w, const QVariant& v) {
    const int limit = screenRect().height() - w.frameGeometry().height();
    w.move(w.x(), std::min(v.toInt(), limit));
}

// A companion window whose left edge lies beyond the screen comes back to the left edge; one
// below it is lifted to end at the bottom.
void clampCompanion(QWidget* window) {
    const QRect screen = screenRect();
    QPoint place = window->pos();
    if (place.x() > screen.width())
        place.setX(0);
    if (place.y() > screen.height())
        place.setY(screen.height() - window->frameGeometry().height());
    window->move(place);
}

QWidget* slider(W& w) {
    return w.companions().slider;
}
QWidget* display(W& w) {
    return w.companions().display;
}
QWidget* scope(W& w) {
    return w.companions().scope;
}

// A track bar of a companion window, by name.
template <QWidget* (*Window)(W&)> QSlider* companionSlider(W& w, const char* name) {
    QWidget* window = Window(w);
    return window ? window->findChild<QSlider*>(QString::fromLatin1(name)) : nullptr;
}

// The scope's time base and zoom: track-bar positions; one out of range is brought into it.
template <const char* Name> struct ScopePosition {
    static void apply(W& w, const QVariant& v) {
        companionSlider<scope>(w, Name)->setValue(v.toInt());
    }
    static QVariant save(W& w) { return companionSlider<scope>(w, Name)->value(); }
};
constexpr char TimeBaseSlider[] = "tbTDiv";
constexpr char ZoomSlider[] = "tbZoom";

// Placement values of a companion window: left, top, and one size (which one differs).
template <QWidget* (*Window)(W&), int Field> struct Placement {
    static void apply(W& w, const QVariant& v) {
        QWidget* window = Window(w);
        const int value = v.toInt();
        if (Field == 0)
            window->move(value, window->y());
        else if (Field == 1)
            window->move(window->x(), value);
        else if (Field == 2) // the display stores its height
            window->resize(window->width(), value);
        else
            window->resize(value, window->height());
        if (Field >= 2)
            clampCompanion(window);
    }
    static QVariant save(W& w) {
        QWidget* window = Window(w);
        const int values[] = {window->x(), window->y(), window->height(), window->width()};
        return values[Field];
    }
};

template <QWidget* (*Window)(W&)> QLineEdit* companionEdit(W& w, const char* name) {
    QWidget* window = Window(w);
    return window ? window->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}

// The values of the windows themselves, read after the generator's.
const std::vector<StoredValue>& storedValues() {
    static const std::vector<StoredValue> values = {
        custom("frmFreqSlider", Kind::Boolean, nullptr, nullptr),
        custom("frmFrequencyDisplay", Kind::Boolean, nullptr, nullptr),
        custom("FormX", Kind::Integer, placeGeneratorX, [](W& w) { return QVariant(w.x()); }),
        custom("FormY", Kind::Integer, placeGeneratorY, [](W& w) { return QVariant(w.y()); }),
        custom("DisplayX", Kind::Integer, nullptr, nullptr),
        custom("DisplayY", Kind::Integer, nullptr, nullptr),
        custom("DisplayW", Kind::Integer, nullptr, nullptr),
        custom("SliderX", Kind::Integer, nullptr, nullptr),
        custom("SliderY", Kind::Integer, nullptr, nullptr),
        custom("SliderW", Kind::Integer, nullptr, nullptr),
        custom("ScopeTimeBase", Kind::Integer, nullptr, nullptr),
        custom("ScopeZoom", Kind::Integer, nullptr, nullptr),
        text("MinFreqEdit", [](W& w) { return companionEdit<slider>(w, "MinFreqEdit"); }),
        text("MaxFreqEdit", [](W& w) { return companionEdit<slider>(w, "MaxFreqEdit"); }),
        text("txtRound", [](W& w) { return companionEdit<slider>(w, "txtRound"); }),
    };
    return values;
}

// The settings key as the model reads and writes it.
class ModelSettings : public quelmar::SettingsSource, public quelmar::SettingsSink {
public:
    explicit ModelSettings(SettingsKey& key) : key_(key) {}
    std::optional<std::string> readString(const std::string& name) const override {
        const auto value = key_.readString(QString::fromStdString(name));
        return value ? std::optional<std::string>(value->toStdString()) : std::nullopt;
    }
    std::optional<int> readInteger(const std::string& name) const override {
        return key_.readInteger(QString::fromStdString(name));
    }
    std::optional<bool> readBoolean(const std::string& name) const override {
        return key_.readBoolean(QString::fromStdString(name));
    }
    void writeString(const std::string& name, const std::string& value) override {
        key_.writeString(QString::fromStdString(name), QString::fromStdString(value));
    }
    void writeInteger(const std::string& name, int value) override {
        key_.writeInteger(QString::fromStdString(name), value);
    }
    void writeBoolean(const std::string& name, bool value) override {
        key_.writeBoolean(QString::fromStdString(name), value);
    }

private:
    SettingsKey& key_;
};

// The companion-window values are handled by name: they exist only while that window does.
struct CompanionValue {
    const char* name;
    QWidget* (*window)(W&);
    void (*apply)(W&, const QVariant&);
    QVariant (*save)(W&);
};
const CompanionValue kCompanionValues[] = {
    {"frmFreqSlider", slider,
     [](W& w, const QVariant& v) {
         if (v.toBool() && w.companions().openSlider)
             w.companions().openSlider();
     },
     [](W& w) { return QVariant(slider(w)->isVisible()); }},
    {"frmFrequencyDisplay", display,
     [](W& w, const QVariant& v) {
         if (v.toBool() && w.companions().openDisplay)
             w.companions().openDisplay();
     },
     [](W& w) { return QVariant(display(w)->isVisible()); }},
    {"DisplayX", display, Placement<display, 0>::apply, Placement<display, 0>::save},
    {"DisplayY", display, Placement<display, 1>::apply, Placement<display, 1>::save},
    {"DisplayW", display, Placement<display, 2>::apply, Placement<display, 2>::save},
    {"SliderX", slider, Placement<slider, 0>::apply, Placement<slider, 0>::save},
    {"SliderY", slider, Placement<slider, 1>::apply, Placement<slider, 1>::save},
    {"SliderW", slider, Placement<slider, 3>::apply, Placement<slider, 3>::save},
    {"ScopeTimeBase", scope, ScopePosition<TimeBaseSlider>::apply,
     ScopePosition<TimeBaseSlider>::save},
    {"ScopeZoom", scope, ScopePosition<ZoomSlider>::apply, ScopePosition<ZoomSlider>::save},
};

const CompanionValue* companionValue(const char* name) {
    for (const CompanionValue& value : kCompanionValues) {
        if (qstrcmp(value.name, name) == 0)
            return &value;
    }
    return nullptr;
}

std::optional<QVariant> readValue(const SettingsKey& key, const StoredValue& value) {
    const QString name = QString::fromLatin1(value.name);
    switch (value.kind) {
    case Kind::String:
        // A missing text reads as the empty text and is applied like any other.
        return QVariant(key.readString(name).value_or(QString()));
    case Kind::Integer:
        if (const auto number = key.readInteger(name))
            return QVariant(*number);
        return std::nullopt;
    case Kind::Boolean:
        if (const auto flag = key.readBoolean(name))
            return QVariant(*flag);
        return std::nullopt;
    }
    return std::nullopt;
}

// Whether a control holds the value; values of a companion window that is not attached have
// none.
bool hasTarget(W& w, const StoredValue& value) {
    if (const CompanionValue* companion = companionValue(value.name))
        return companion->window(w) != nullptr;
    return !value.edit || value.edit(w) != nullptr;
}

void applyValue(W& w, const StoredValue& value, const QVariant& v) {
    if (const CompanionValue* companion = companionValue(value.name)) {
        companion->apply(w, v);
    } else if (value.edit) {
        value.edit(w)->setText(v.toString());
    } else if (value.apply) {
        value.apply(w, v);
    }
}

std::optional<QVariant> currentValue(W& w, const StoredValue& value) {
    if (const CompanionValue* companion = companionValue(value.name)) {
        if (!companion->window(w))
            return std::nullopt;
        return companion->save(w);
    }
    if (value.edit) {
        QLineEdit* edit = value.edit(w);
        return edit ? std::optional<QVariant>(edit->text()) : std::nullopt;
    }
    return value.save(w);
}

void writeValue(SettingsKey& key, const QString& name, Kind kind, const QVariant& v) {
    switch (kind) {
    case Kind::String:
        key.writeString(name, v.toString());
        break;
    case Kind::Integer:
        key.writeInteger(name, v.toInt());
        break;
    case Kind::Boolean:
        key.writeBoolean(name, v.toBool());
        break;
    }
}

} // namespace

void TfrmGenerator::loadStoredSettings() {
    SettingsKey key;
    ModelSettings settings(key);
    // The reading stops at the first value missing or of another kind; what follows it, the
    // windows' own values among it, is the reset's.
    const bool complete = model_.loadSettings(settings);
    if (!complete)
        return;
    WaveDeviceChange();
    for (const StoredValue& value : storedValues()) {
        const std::optional<QVariant> read = readValue(key, value);
        if (!hasTarget(*this, value)) {
            // No window holds it: kept for the next save, and never a reason to stop.
            if (read)
                carriedSettings_.insert(QString::fromLatin1(value.name), *read);
            continue;
        }
        if (!read) {
            // An older or damaged store: what was applied stays, the rest is the reset's.
            rESETTOdEFAULT1Click();
            break;
        }
        applyValue(*this, value, *read);
    }
}

void TfrmGenerator::takePlaceFromStarter() {
    const QByteArray given = qgetenv(WindowPlaceVariable);
    // Meant for this generator only: one it starts in turn gets its own.
    qunsetenv(WindowPlaceVariable);
    const QList<QByteArray> parts = given.split(',');
    if (parts.size() != 2)
        return;
    bool xRead = false;
    bool yRead = false;
    const QPoint place(parts[0].trimmed().toInt(&xRead), parts[1].trimmed().toInt(&yRead));
    if (!xRead || !yRead)
        return;
    QScreen* screen = QGuiApplication::screenAt(place);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // Kept on the screen: the title bar stays within reach.
    const QRect area = screen->availableGeometry();
    move(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - width() + 1)),
         std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() - height() + 1)));
}

bool TfrmGenerator::saveStoredSettings() {
    SettingsKey key;
    ModelSettings settings(key);
    model_.saveSettings(settings);
    for (const StoredValue& value : storedValues()) {
        const QString name = QString::fromLatin1(value.name);
        std::optional<QVariant> current = currentValue(*this, value);
        if (!current) {
            const auto carried = carriedSettings_.constFind(name);
            if (carried == carriedSettings_.constEnd())
                continue;
            current = *carried;
        }
        writeValue(key, name, value.kind, *current);
    }
    // The output settings are written when their dialog closes; a user who never opens it would
    // otherwise start on the fallbacks every time.
    if (outputSettings_)
        storeOutputSettings(outputSettings_->outputSettings(), key);
    if (!key.commit()) {
        qWarning("Quelmar: the settings could not be saved: %s", qUtf8Printable(key.errorText()));
        return false;
    }
    return true;
}

void TfrmGenerator::FormClose() {
    StopAtOnce();
    saveStoredSettings();
}

void TfrmGenerator::closeEvent(QCloseEvent* event) {
    if (!keepChangedPresets()) {
        event->ignore();
        return;
    }
    FormClose();
    QMainWindow::closeEvent(event);
    emit closed();
}
