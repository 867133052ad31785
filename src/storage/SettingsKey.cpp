#include "storage/SettingsKey.h"

#include "storage/ResourceText.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

#include <utility>
#include <vector>

namespace {

std::unique_ptr<QSettings> openStore() {
    auto settings =
        std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                    resText(ResId::MakerName), resText(ResId::ProductName));
    // Every value lives at the top level, like the values of one registry key; a leading "/"
    // or a name with a "/" must not reach into a group.
    settings->setFallbacksEnabled(false);
    return settings;
}

// The program names its values with letters, digits and underscores only. In a store that
// cannot be parsed, anything else is taken for the damage.
bool isValueName(const QString& name) {
    constexpr qsizetype kLongestName = 100;
    if (name.isEmpty() || name.size() > kLongestName)
        return false;
    for (const QChar c : name) {
        if (c.unicode() > 127 || !(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    }
    return true;
}

// Renames the damaged file to "<file>.damaged-YYYYMMDD-HHMMSS" (with a number added should that
// name be taken); the new name, or an empty one when it could not be moved.
QString moveAside(const QString& fileName) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString base = fileName + QStringLiteral(".damaged-") + stamp;
    for (int attempt = 1; attempt <= 100; ++attempt) {
        const QString aside =
            attempt == 1 ? base : base + QLatin1Char('-') + QString::number(attempt);
        if (QFileInfo::exists(aside))
            continue;
        return QFile::rename(fileName, aside) ? aside : QString();
    }
    return {};
}

} // namespace

SettingsKey::SettingsKey() : settings_(openStore()) {}

SettingsKey::~SettingsKey() = default;

bool SettingsKey::exists() const {
    return !settings_->childKeys().isEmpty();
}

QString SettingsKey::storedName(const QString& name) const {
    const QStringList keys = settings_->childKeys();
    for (const QString& key : keys)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return key;
    return name;
}

bool SettingsKey::contains(const QString& name) const {
    return settings_->contains(storedName(name));
}

std::optional<QString> SettingsKey::readString(const QString& name) const {
    const QVariant value = settings_->value(storedName(name));
    if (!value.isValid())
        return std::nullopt;
    // A hand-written text with a comma outside quotes comes back as a list of its parts.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QLatin1Char(','));
    if (!value.canConvert<QString>())
        return std::nullopt;
    return value.toString();
}

std::optional<int> SettingsKey::readInteger(const QString& name) const {
    const QVariant value = settings_->value(storedName(name));
    if (!value.isValid() || value.typeId() == QMetaType::QStringList)
        return std::nullopt;
    bool ok = false;
    const int number = value.toString().trimmed().toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}

std::optional<bool> SettingsKey::readBoolean(const QString& name) const {
    const std::optional<int> number = readInteger(name);
    if (!number)
        return std::nullopt;
    return *number != 0;
}

void SettingsKey::writeString(const QString& name, const QString& value) {
    settings_->setValue(storedName(name), value);
}

void SettingsKey::writeInteger(const QString& name, int value) {
    settings_->setValue(storedName(name), value);
}

void SettingsKey::writeBoolean(const QString& name, bool value) {
    writeInteger(name, value ? 1 : 0);
}

bool SettingsKey::commit() {
    // A store that could not be parsed would be written back with its damage, which then grows
    // and slows every start; and its status would report the save as failed although it wrote.
    if (settings_->status() == QSettings::FormatError)
        replaceDamagedStore();
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

void SettingsKey::replaceDamagedStore() {
    std::vector<std::pair<QString, QVariant>> kept;
    for (const QString& name : settings_->childKeys()) {
        if (isValueName(name))
            kept.emplace_back(name, settings_->value(name));
    }
    const QString fileName = settings_->fileName();
    const QString aside = moveAside(fileName);
    if (aside.isEmpty())
        return;
    // The old object writes what it holds when it goes; emptied first, it leaves an empty store
    // rather than its parsed garbage, and the new one starts from that with a clean status.
    settings_->clear();
    settings_.reset();
    settings_ = openStore();
    for (const auto& [name, value] : kept)
        settings_->setValue(name, value);
    qWarning("Quelmar: the settings file %s was damaged; it is kept as %s, and a clean one is "
             "written.",
             qUtf8Printable(fileName), qUtf8Printable(aside));
}

QString SettingsKey::errorText() const {
    switch (settings_->status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("The settings file %1 cannot be written.").arg(fileName());
    case QSettings::FormatError:
        return QStringLiteral("The settings file %1 is damaged and could not be moved aside.")
            .arg(fileName());
    }
    return {};
}

QString SettingsKey::fileName() const {
    return settings_->fileName();
}

bool settingsFlagIsSet(const QString& name) {
    return SettingsKey().contains(name);
}
