#pragma once

// Real generator processes (the built quelmar program beside the test) on the session bus the
// test runs on (tests/support/with-session-bus): each plays to the null device, has its own
// settings folder with the start-up questions already answered, and is ready once its service
// is on the bus. They are ended when the test ends.
//
//   GeneratorProcesses generators;
//   const qint64 pid = generators.start();                 // offscreen, C locale
//   generators.call(pid, "Message", {1024u, 0u, 0});
//   EXPECT_TRUE(generators.state(pid)["Playing"].toBool());

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantMap>

#include <memory>
#include <vector>

class GeneratorProcesses {
public:
    static constexpr int ReadyMs = 60000;

    GeneratorProcesses() {
        EXPECT_TRUE(QDBusConnection::sessionBus().isConnected())
            << "no session bus: run the test through tests/support/with-session-bus";
    }
    ~GeneratorProcesses() {
        for (auto& process : processes_) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(10000))
                    process->kill();
                process->waitForFinished(10000);
            }
        }
    }

    static QString program() {
        return QDir(QCoreApplication::applicationDirPath()).filePath("quelmar");
    }
    static QString serviceOf(qint64 pid) {
        return QStringLiteral("org.harwick.Quelmar.p") + QString::number(pid);
    }
    static bool onBus(qint64 pid) {
        return QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceOf(pid));
    }

    // Starts a generator and waits until it is on the bus; 0 when it did not get there.
    // `platform` "xcb" runs it on the test's X server; `environment` adds or replaces variables
    // (an empty value counts as unset for the locale's); `options` come before "/nosplash".
    qint64 start(const QString& platform = QStringLiteral("offscreen"),
                 const QStringList& environment = {}, const QStringList& options = {}) {
        auto folder = std::make_unique<QTemporaryDir>();
        QDir(folder->path()).mkpath("Harwick");
        QFile settings(folder->path() + "/Harwick/Quelmar.conf");
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[General]\nWelcome=true\nAboveNyquistLimit=true\nMBPerformance=true\n"
                       "CDformat=true\n");
        settings.close();

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_CONFIG_HOME", folder->path());
        env.insert("QUELMAR_AUDIO", "null");
        env.insert("QT_QPA_PLATFORM", platform);
        env.insert("LC_ALL", "C");
        env.insert("ASAN_OPTIONS", "detect_leaks=0");
        for (const QString& assignment : environment)
            env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(env);
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->setStandardOutputFile(QProcess::nullDevice());
        process->start(program(), options + QStringList{"/nosplash"});
        if (!process->waitForStarted(ReadyMs)) {
            ADD_FAILURE() << "the generator did not start: " << program().toStdString();
            return 0;
        }
        const qint64 pid = process->processId();
        QProcess* running = process.get();
        processes_.push_back(std::move(process));
        folders_.push_back(std::move(folder));
        if (!QTest::qWaitFor([&] { return onBus(pid) || running->state() == QProcess::NotRunning; },
                             ReadyMs) ||
            !onBus(pid)) {
            ADD_FAILURE() << "the generator " << pid << " did not appear on the bus";
            return 0;
        }
        return pid;
    }

    // One call to a generator's interface; the reply, an error reply when it failed.
    static QDBusMessage call(qint64 pid, const QString& method, const QVariantList& arguments) {
        QDBusMessage message = QDBusMessage::createMethodCall(
            serviceOf(pid), "/Generator", "org.harwick.Quelmar.Generator", method);
        message.setArguments(arguments);
        return QDBusConnection::sessionBus().call(message, QDBus::Block, 30000);
    }
    static bool send(qint64 pid, uint msg, uint wParam = 0, int lParam = 0) {
        return call(pid, "Message", {msg, wParam, lParam}).type() == QDBusMessage::ReplyMessage;
    }
    static QVariantMap state(qint64 pid) {
        const QDBusReply<QVariantMap> reply = call(pid, "State", {});
        EXPECT_TRUE(reply.isValid()) << reply.error().message().toStdString();
        return reply.value();
    }
    static bool playing(qint64 pid) { return state(pid).value("Playing").toBool(); }
    static bool paused(qint64 pid) { return state(pid).value("Paused").toBool(); }
    static bool waitPlaying(qint64 pid, bool playing) {
        return QTest::qWaitFor([&] { return GeneratorProcesses::playing(pid) == playing; },
                               ReadyMs);
    }

    QProcess* process(qint64 pid) {
        for (auto& process : processes_)
            if (process->processId() == pid)
                return process.get();
        return nullptr;
    }

private:
    std::vector<std::unique_ptr<QProcess>> processes_;
    std::vector<std::unique_ptr<QTemporaryDir>> folders_;
};
