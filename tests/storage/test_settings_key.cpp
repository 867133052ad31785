// The per-user settings store: value kinds as they are read back from a prepared file, names
// matched without regard to case, and a store that cannot be read or written.
#include "storage/SettingsKey.h"
#include "support/TempSettingsFolder.h"

#include <gtest/gtest.h>
#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>

namespace {

// One prepared line of the store and what each reader is expected to return for it; std::nullopt
// means the reader finds no value of that kind. In every case the boolean follows the integer:
// zero reads false, any other integer reads true, and text that is not an integer gives no
// boolean.
struct StoredValueCase {
    const char* fileLine; // the line under [General]
    std::optional<int> integer;
    std::optional<bool> boolean;
    std::optional<QString> string;
};

// A value-parameterised suite with no state of its own; each instance gets one StoredValueCase
// from the list below.
class StoredValue : public ::testing::TestWithParam<StoredValueCase> {};

// Each case writes a fresh store into its own temporary settings folder before the SettingsKey is
// built. contains() is expected to agree with readString(): a key counts as present even when its
// value is empty or is no integer.
TEST_P(StoredValue, ReadsAsItsKindOrCountsAsAnotherKind) {
    const auto& c = GetParam();
    TempSettingsFolder folder;
    folder.writeFile(QByteArray("[General]\n") + c.fileLine + "\n");

    const SettingsKey key;
    EXPECT_EQ(key.readInteger("Fs"), c.integer) << c.fileLine;
    EXPECT_EQ(key.readBoolean("Fs"), c.boolean) << c.fileLine;
    EXPECT_EQ(key.readString("Fs"), c.string) << c.fileLine;
    EXPECT_EQ(key.contains("Fs"), c.string.has_value()) << c.fileLine;
}

// 2147483648 is one past the largest int, so it reads only as text. "1.5", "0x10", "abc" and the
// empty value are also not integers. "fS" and "FS" still match "Fs". A quoted "0,5" and an
// unquoted 0,5 both read back as the single string "0,5". "Other" never matches, so every reader
// returns nothing.
INSTANTIATE_TEST_SUITE_P(
    Kinds, StoredValue,
    ::testing::Values(StoredValueCase{"Fs=3", 3, true, QString("3")},
                      StoredValueCase{"Fs=0", 0, false, QString("0")},
                      StoredValueCase{"Fs=-1", -1, true, QString("-1")},
                      StoredValueCase{"Fs=2147483647", 2147483647, true, QString("2147483647")},
                      StoredValueCase{"Fs=2147483648", std::nullopt, std::nullopt,
                                      QString("2147483648")},
                      StoredValueCase{"Fs=abc", std::nullopt, std::nullopt, QString("abc")},
                      StoredValueCase{"Fs=1.5", std::nullopt, std::nullopt, QString("1.5")},
                      StoredValueCase{"Fs=0x10", std::nullopt, std::nullopt, QString("0x10")},
                      StoredValueCase{"Fs=", std::nullopt, std::nullopt, QString("")},
                      StoredValueCase{"fS=7", 7, true, QString("7")},
                      StoredValueCase{"FS=\"0,5\"", std::nullopt, std::nullopt, QString("0,5")},
                      StoredValueCase{"Fs=0,5", std::nullopt, std::nullopt, QString("0,5")},
                      StoredValueCase{"Other=3", std::nullopt, std::nullopt, std::nullopt}));

// The folder starts empty, so exists() is false before anything is written. The writing key lives
// in its own scope and commits there. A second key then reads the values back under names in other
// cases.
TEST(SettingsKeyStore, ValuesWrittenAreReadBackByTheirKindAndName) {
    TempSettingsFolder folder;
    EXPECT_FALSE(SettingsKey().exists());
    {
        SettingsKey key;
        // Non-ASCII letters after the comma check that text survives the round trip unchanged.
        key.writeString("txtCorrectionFactor", QString::fromUtf8("-0,5 \xc3\xa4\xc3\x9f"));
        key.writeInteger("Fs", -1);
        key.writeBoolean("DisableSS", true);
        key.writeBoolean("Welcome", false);
        EXPECT_TRUE(key.commit()) << key.errorText().toStdString();
    }
    EXPECT_TRUE(folder.fileExists());
    const SettingsKey key;
    EXPECT_TRUE(key.exists());
    EXPECT_EQ(key.readString("TXTCORRECTIONFACTOR"), QString::fromUtf8("-0,5 \xc3\xa4\xc3\x9f"));
    EXPECT_EQ(key.readInteger("fs"), -1);
    EXPECT_EQ(key.readBoolean("disabless"), true);
    EXPECT_EQ(key.readBoolean("Welcome"), false);
    // folder.readValue looks at the raw file, so this checks the stored form rather than what
    // readBoolean makes of it.
    EXPECT_EQ(folder.readValue("DisableSS"), "1") << "booleans are stored as integers";
}

// The store already holds "buffersize"; writing "BufferSize" must overwrite that entry rather than
// add a second one. A single '=' in the whole file proves there is still only one key.
TEST(SettingsKeyStore, WritingUnderAnotherCaseReplacesTheStoredValue) {
    TempSettingsFolder folder;
    folder.writeFile("[General]\nbuffersize=1\n");
    {
        SettingsKey key;
        key.writeInteger("BufferSize", 4);
        ASSERT_TRUE(key.commit());
    }
    const QByteArray file = folder.readFile();
    EXPECT_EQ(file.count("="), 1) << file.toStdString();
    EXPECT_EQ(SettingsKey().readInteger("BUFFERSIZE"), 4);
}

// settingsFlagIsSet tests only whether a name is present. "welcome=0" still counts as set, and so
// does a non-numeric value; a missing name does not.
TEST(SettingsKeyStore, FlagLookupCountsAnyValueWhateverItsKind) {
    TempSettingsFolder folder;
    folder.writeFile("[General]\nwelcome=0\nCDformat=text\n");
    EXPECT_TRUE(settingsFlagIsSet("Welcome"));
    EXPECT_TRUE(settingsFlagIsSet("CDformat"));
    EXPECT_FALSE(settingsFlagIsSet("MBPerformance"));
}

// Filled by recordWarning while it is the installed message handler. Only QtWarningMsg messages
// are kept, so debug and info output does not change the count checked below.
QStringList warningsSeen;
void recordWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtWarningMsg)
        warningsSeen << message;
}

// A store that cannot be parsed is read as far as it goes; the first commit keeps it aside under
// a dated name, with one warning, and writes a clean store in its place, which the next commit
// simply updates.
TEST(SettingsKeyStore, ADamagedStoreIsMovedAsideOnceAndReplacedByACleanOne) {
    // Each store holds readable values for Fs and DisableSS around a part that cannot be parsed.
    struct Case {
        const char* what;
        QByteArray store;
    };
    // The explicit length 27 keeps the embedded bytes as they are instead of stopping at the first
    // zero byte. 5000 zero bytes then follow before the last valid line.
    const Case cases[] = {
        {"a line without a value", "[General]\nFs=3\nnoequals\nDisableSS=1\n"},
        {"binary garbage between the values",
         QByteArray("[General]\nFs=3\n\x01\x02\xfe garbage\x7f\n\xff\xfe=2\n", 27) +
             QByteArray(5000, '\0') + "\nDisableSS=1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempSettingsFolder folder;
        folder.writeFile(c.store);
        const QDir harwick(QFileInfo(folder.fileName()).path());
        warningsSeen.clear();
        const QtMessageHandler previous = qInstallMessageHandler(recordWarning);
        // Two rounds with a new key each time. Round 1 must move the damaged file aside and write
        // a clean store, and round 2 only updates that store. Welcome takes the round number, so
        // the final store holds 2.
        for (int close = 1; close <= 2; ++close) {
            SettingsKey key;
            EXPECT_EQ(key.readInteger("Fs"), 3);
            EXPECT_EQ(key.readBoolean("DisableSS"), true);
            key.writeInteger("Welcome", close);
            EXPECT_TRUE(key.commit()) << key.errorText().toStdString();
        }
        qInstallMessageHandler(previous);
        // Exactly one warning over both rounds: the second commit finds nothing damaged to report.
        EXPECT_EQ(warningsSeen.size(), 1) << warningsSeen.join('\n').toStdString();

        const QStringList aside = harwick.entryList({"Quelmar.conf.damaged-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        // The kept copy is named with a timestamp of 8 digits, a dash and 6 digits.
        EXPECT_TRUE(QRegularExpression("^Quelmar\\.conf\\.damaged-\\d{8}-\\d{6}$")
                        .match(aside.first())
                        .hasMatch())
            << aside.first().toStdString();
        QFile kept(harwick.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The kept copy must match the damaged store byte for byte, including the zero bytes.
        EXPECT_EQ(kept.readAll(), c.store);

        QSettings clean(folder.fileName(), QSettings::IniFormat);
        EXPECT_EQ(clean.status(), QSettings::NoError);
        // A fresh QSettings on the clean store sees no error and only the three valid keys; the
        // unparseable lines are gone.
        EXPECT_EQ(clean.allKeys(), (QStringList{"DisableSS", "Fs", "Welcome"}));
        EXPECT_EQ(clean.value("Welcome").toInt(), 2);
    }
}

// A directory where the store file belongs makes both reading and replacing fail. The test expects
// empty reads, a false commit and an error text, with no exception escaping.
TEST(SettingsKeyStore, AStoreThatCannotBeReadOrWrittenReportsItAndDoesNotThrow) {
    TempSettingsFolder folder;
    // A folder where the file should be: it can be neither read nor replaced, even by root.
    ASSERT_TRUE(QDir().mkpath(folder.fileName()));

    SettingsKey key;
    EXPECT_FALSE(key.exists());
    EXPECT_EQ(key.readInteger("Fs"), std::nullopt);
    key.writeInteger("Fs", 3);
    EXPECT_FALSE(key.commit());
    EXPECT_FALSE(key.errorText().isEmpty());
}

// The settings subfolder is removed and a plain file of the same name put in its place, so the
// folder cannot be created. The commit fails and no store file appears.
TEST(SettingsKeyStore, AMissingFolderThatCannotBeCreatedFailsTheWrite) {
    TempSettingsFolder folder;
    ASSERT_TRUE(QDir(folder.path()).rmdir("Harwick"));
    QFile blocker(folder.path() + "/Harwick");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    SettingsKey key;
    key.writeBoolean("Welcome", true);
    EXPECT_FALSE(key.commit());
    EXPECT_FALSE(QFileInfo(folder.fileName()).exists());
}

} // namespace
