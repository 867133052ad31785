#pragma once

// Gives a test its own, empty settings folder for its lifetime: XDG_CONFIG_HOME points into a
// temporary folder, and QSettings (which reads the variable only once per process) is told the
// same. The folder and everything in it is removed at the end.
//
//   TempSettingsFolder settings;
//   settings.writeFile("[General]\nFs=3\n");   // prepare a stored state
//   ... run the code under test ...
//   EXPECT_EQ(settings.readValue("Fs"), "4");

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

class TempSettingsFolder {
public:
    TempSettingsFolder()
        : previous_(qgetenv("XDG_CONFIG_HOME")),
          hadPrevious_(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")) {
        EXPECT_TRUE(dir_.isValid()) << "no temporary settings folder";
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.path());
        QDir(dir_.path()).mkpath(QStringLiteral("Harwick"));
    }
    ~TempSettingsFolder() {
        if (hadPrevious_)
            qputenv("XDG_CONFIG_HOME", previous_);
        else
            qunsetenv("XDG_CONFIG_HOME");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           hadPrevious_ && !previous_.isEmpty()
                               ? QString::fromLocal8Bit(previous_)
                               : QDir::homePath() + QStringLiteral("/.config"));
    }
    TempSettingsFolder(const TempSettingsFolder&) = delete;
    TempSettingsFolder& operator=(const TempSettingsFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString fileName() const { return dir_.path() + QStringLiteral("/Harwick/Quelmar.conf"); }
    bool fileExists() const { return QFile::exists(fileName()); }

    // Replaces the settings file with this text, exactly as written.
    void writeFile(const QByteArray& content) const {
        QFile file(fileName());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
    QByteArray readFile() const {
        QFile file(fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A stored value as text, read independently of the program's own store; a null string when
    // there is none.
    QString readValue(const QString& name) const {
        QSettings file(fileName(), QSettings::IniFormat);
        const QVariant value = file.value(name);
        return value.isValid() ? value.toString() : QString();
    }

private:
    QTemporaryDir dir_;
    QByteArray previous_;
    bool hadPrevious_;
};
