#include "storage/ProgramFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

// In the build tree the data lies beside the executable; installed, under ../share/quelmar.
TEST(ProgramFolder, DataLiesBesideTheBuildsExecutableAndUnderShareWhenInstalled) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("build/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/share/quelmar")));

    EXPECT_EQ(dataFolderFor(dir.filePath(QStringLiteral("build/bin"))),
              dir.filePath(QStringLiteral("build/bin")));
    EXPECT_EQ(dataFolderFor(dir.filePath(QStringLiteral("usr/bin"))),
              dir.filePath(QStringLiteral("usr/share/quelmar")));
    // The window program lies in PREFIX/libexec/quelmar and finds the same folder.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("usr/libexec/quelmar")));
    EXPECT_EQ(dataFolderFor(dir.filePath(QStringLiteral("usr/libexec/quelmar"))),
              dir.filePath(QStringLiteral("usr/share/quelmar")));
    // A share folder of another program is not ours.
    ASSERT_TRUE(dir.mkpath(QStringLiteral("opt/bin")));
    ASSERT_TRUE(dir.mkpath(QStringLiteral("opt/share/other")));
    EXPECT_EQ(dataFolderFor(dir.filePath(QStringLiteral("opt/bin"))),
              dir.filePath(QStringLiteral("opt/bin")));
}

// The test programs lie in the build tree's bin folder, beside the example presets.
TEST(ProgramFolder, TheRunningProgramsDataFolderHoldsTheExamplePresets) {
    EXPECT_TRUE(QDir(programDataFolder()).exists(QStringLiteral("Beispiele.qlm")))
        << programDataFolder().toStdString();
}
