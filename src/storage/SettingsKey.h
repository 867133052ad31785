#pragma once

// The program's settings store: one per-user QSettings file (organisation "Harwick", application
// "Quelmar", native format: ~/.config/Harwick/Quelmar.conf on Linux, XDG_CONFIG_HOME honoured).
// It is per-user on purpose: a store that every user may write is a way to change another
// user's program.
//
// A SettingsKey is opened for one load, save or flag lookup and closed when it goes out of scope.
// Value names are matched without regard to case. Three kinds of values: string, integer (a
// signed 32-bit number) and boolean (stored as the integer 1 or 0; any non-zero integer reads as
// true). A read that finds no value, or a value of another kind (an integer whose stored text is
// not an integer), gives std::nullopt. A store that cannot be read reads as empty; a store that
// cannot be written reports it from commit(), and never stops the program. A store that cannot
// be parsed is read as far as it can be; the first commit moves it aside as
// "Quelmar.conf.damaged-YYYYMMDD-HHMMSS" with one warning and writes a clean store holding the
// well-named values that could be read and the values written now.

#include <memory>
#include <optional>
#include <QString>

class QSettings;

class SettingsKey {
public:
    SettingsKey();
    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // Whether the store holds anything at all (a store never written reads as missing).
    bool exists() const;
    // Whether a value of that name exists, whatever its kind and content.
    bool contains(const QString& name) const;

    std::optional<QString> readString(const QString& name) const;
    std::optional<int> readInteger(const QString& name) const;
    std::optional<bool> readBoolean(const QString& name) const;

    void writeString(const QString& name, const QString& value);
    void writeInteger(const QString& name, int value);
    void writeBoolean(const QString& name, bool value);

    // Writes what was changed to the file. False when the store could not be written; the
    // reason is in errorText().
    bool commit();
    QString errorText() const;

    // The file behind the store.
    QString fileName() const;

private:
    // The stored name that matches `name` regardless of case; `name` itself when there is none.
    QString storedName(const QString& name) const;
    void replaceDamagedStore();

    std::unique_ptr<QSettings> settings_;
};

// Whether a value of that name exists in the store, whatever its kind: the lookup of the flags
// of suppressible messages.
bool settingsFlagIsSet(const QString& name);
