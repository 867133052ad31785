// The system-wide hot key Ctrl+Insert on a real X server: it toggles the generator that holds
// it while another X client has the focus, with CapsLock or NumLock on as well; a second
// generator's grab fails silently and takes the key over on its next activation once the first
// has closed. Ctrl+N in a generator window starts a further generator without the start-up
// picture. Runs under tests/support/with-session-bus --x11; the generators run on xcb.
#include "support/GeneratorProcesses.h"
#include "support/XDoTool.h"
#include "window/TfrmGenerator.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QPoint>
#include <QProcess>

#include <memory>

namespace {

using xtest::focus;
using xtest::windowOf;
using xtest::xdotool;

// A plain X client that is no generator: it takes the focus while the key is pressed.
class OtherClient {
public:
    OtherClient() {
        process_.start("xev", {"-name", "other-client"});
        EXPECT_TRUE(process_.waitForStarted(30000));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                window_ = xdotool({"search", "--onlyvisible", "--name", "^other-client$"})
                              .section('\n', 0, 0);
                return !window_.isEmpty();
            },
            GeneratorProcesses::ReadyMs))
            << "xev did not show its window";
    }
    ~OtherClient() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    void takeFocus() { focus(window_); }

private:
    QProcess process_;
    QString window_;
};

// Presses Ctrl+Insert on the server's keyboard with the lock keys given, then releases them.
void pressHotKey(const QStringList& locks) {
    for (const QString& lock : locks)
        xdotool({"key", lock});
    xdotool({"key", "ctrl+Insert"});
    for (const QString& lock : locks)
        xdotool({"key", lock});
}

// Two generators on the private X server, and a plain client to take the focus from them.
class TwoGenerators : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(qEnvironmentVariable("DISPLAY").isEmpty()) << "needs with-session-bus --x11";
        first = generators.start("xcb");
        ASSERT_NE(first, 0);
        firstWindow = windowOf(first, "Quelmar");
        ASSERT_FALSE(firstWindow.isEmpty());
        second = generators.start("xcb");
        ASSERT_NE(second, 0);
        secondWindow = windowOf(second, "Quelmar");
        ASSERT_FALSE(secondWindow.isEmpty());
    }

    GeneratorProcesses generators;
    qint64 first = 0;
    qint64 second = 0;
    QString firstWindow;
    QString secondWindow;
    OtherClient other;
};

TEST_F(TwoGenerators, HotKeyTogglesTheHolderFromAnotherClient) {
    const QStringList lockVariants[] = {{}, {"Caps_Lock"}, {"Num_Lock"}};
    for (const QStringList& locks : lockVariants) {
        SCOPED_TRACE(locks.isEmpty() ? std::string("no lock key") : locks.first().toStdString());
        other.takeFocus();
        pressHotKey(locks);
        EXPECT_TRUE(GeneratorProcesses::waitPlaying(first, true));
        // Pressed in the second generator's own window, the key still belongs to the first.
        focus(secondWindow);
        pressHotKey(locks);
        EXPECT_TRUE(GeneratorProcesses::waitPlaying(first, false));
        EXPECT_FALSE(GeneratorProcesses::playing(second));
        EXPECT_TRUE(GeneratorProcesses::state(first).value("HotKey").toBool());
        EXPECT_FALSE(GeneratorProcesses::state(second).value("HotKey").toBool());
    }
}

TEST_F(TwoGenerators, HotKeyPassesOnAfterTheHolderCloses) {
    focus(secondWindow);
    // Closing the first generator (Ctrl+X in its window) gives the key back. Its window takes
    // keys only once the generator has seen the activation that follows the X focus, so the
    // key is pressed again until it has closed.
    QProcess* firstProcess = generators.process(first);
    ASSERT_NE(firstProcess, nullptr);
    for (int attempt = 0; attempt < 20 && firstProcess->state() != QProcess::NotRunning;
         ++attempt) {
        focus(firstWindow);
        xdotool({"key", "ctrl+x"});
        firstProcess->waitForFinished(3000);
    }
    ASSERT_EQ(firstProcess->state(), QProcess::NotRunning) << "Ctrl+X did not close the first";
    // The second takes the key once the first has let it go, on its next activation or, when it
    // is still the active window, without one.
    focus(secondWindow);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return GeneratorProcesses::state(second).value("HotKey").toBool(); },
                        GeneratorProcesses::ReadyMs))
        << "the second generator did not take the key";
    other.takeFocus();
    pressHotKey({});
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(second, true));
    pressHotKey({});
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(second, false));
}

TEST(NewGeneratorWindow, CtrlNStartsAFurtherGeneratorWithoutTheStartUpPicture) {
    GeneratorProcesses generators;
    const qint64 first = generators.start("xcb");
    ASSERT_NE(first, 0);
    const QString window = windowOf(first, "Quelmar");
    ASSERT_FALSE(window.isEmpty());
    const QStringList before = QDBusConnection::sessionBus().interface()->registeredServiceNames();

    focus(window);
    xdotool({"key", "ctrl+n"});
    QString added;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const QString& name :
                 QDBusConnection::sessionBus().interface()->registeredServiceNames().value())
                if (name.startsWith("org.harwick.Quelmar.p") && !before.contains(name))
                    added = name;
            return !added.isEmpty();
        },
        GeneratorProcesses::ReadyMs))
        << "no further generator appeared on the bus";
    const qint64 pid = added.mid(QString("org.harwick.Quelmar.p").size()).toLongLong();
    QFile commandLine(QString("/proc/%1/cmdline").arg(pid));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    const QList<QByteArray> arguments = commandLine.readAll().split('\0');
    ASSERT_GE(arguments.size(), 2);
    EXPECT_EQ(arguments.at(1), "/nosplash");
    // It opens offset from the window that started it, not exactly on top of it.
    const auto placeOf = [](const QString& id) {
        const QString geometry = xdotool({"getwindowgeometry", id});
        const QString position = geometry.section("Position: ", 1).section(' ', 0, 0);
        return QPoint(position.section(',', 0, 0).toInt(), position.section(',', 1, 1).toInt());
    };
    const QString newWindow = windowOf(pid, "Quelmar");
    ASSERT_FALSE(newWindow.isEmpty());
    const QPoint offset = placeOf(newWindow) - placeOf(window);
    EXPECT_EQ(offset.x(), TfrmGenerator::NewWindowOffset);
    EXPECT_GT(offset.y(), 0);
    // An independent generator: it plays on its own.
    EXPECT_TRUE(GeneratorProcesses::send(pid, 1024));
    EXPECT_TRUE(GeneratorProcesses::waitPlaying(pid, true));
    EXPECT_FALSE(GeneratorProcesses::playing(first));
    // Started by the generator, not by this test: ended here by its own process id.
    QProcess::execute("kill", {QString::number(pid)});
}

} // namespace
