#include "storage/SettingsKey.h"

#include "storage/ResourceText.h"

#include <QFileInfo>
#include <QSettings>
#include <QStringList>

SettingsKey::SettingsKey()
    : settings_(std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                            resText(ResId::MakerName),
                                            resText(ResId::ProductName))) {
    // Every value lives at the top level, like the values of one registry key; a leading "/"
    // or a name with a "/" must not reach into a group.
    settings_->setFallbacksEnabled(false);
}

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
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString SettingsKey::errorText() const {
    switch (settings_->status()) {
    case QSettings::NoError:
        return {};
    case QSettings::AccessError:
        return QStringLiteral("The settings file %1 cannot be written.").arg(fileName());
    case QSettings::FormatError:
        return QStringLiteral("The settings file %1 is damaged.").arg(fileName());
    }
    return {};
}

QString SettingsKey::fileName() const {
    return settings_->fileName();
}

bool settingsFlagIsSet(const QString& name) {
    return SettingsKey().contains(name);
}
