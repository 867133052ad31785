// The network remote control on a real generator window (silent device): the command line that
// switches it on, the ports several generators take, and the limits that keep a bad client from
// hurting the generator.
#include "app/CommandLine.h"
#include "app/ScpiServer.h"
#include "app/Startup.h"
#include "support/ScriptedDialogService.h"
#include "support/TempSettingsFolder.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

TEST(ScpiCommandLine, OptionsAndTheirMistakes) {
    struct Case {
        QStringList arguments;
        bool ok;
        bool remote;
        int port;
        const char* listen;
        bool hidden;
    };
    const Case cases[] = {
        {{"--scpi"}, true, true, 0, "", false},
        {{"--scpi", "5025", "--hidden"}, true, true, 5025, "", true},
        {{"--scpi", "--hidden", "/nosplash"}, true, true, 0, "", true},
        {{"--scpi", "5025", "--scpi-listen", "192.168.1.5"},
         true,
         true,
         5025,
         "192.168.1.5",
         false},
        {{"--scpi-listen", "0.0.0.0"}, false, false, 0, "", false}, // only with --scpi
        {{"--scpi", "--scpi-listen"}, false, false, 0, "", false},
        {{"--scpi", "70000"}, false, false, 0, "", false},
        {{"--scpi", "0"}, false, false, 0, "", false},
        {{"/nosplash"}, true, false, 0, "", false},
    };
    for (const Case& c : cases) {
        const CommandLine line =
            parseCommandLine(c.arguments, [](const QString&) { return false; });
        const QString what = c.arguments.join(' ');
        EXPECT_EQ(line.action != CommandLine::Action::Error, c.ok) << qPrintable(what);
        if (!c.ok)
            continue;
        EXPECT_EQ(line.remoteControl, c.remote) << qPrintable(what);
        EXPECT_EQ(line.remotePort, c.port) << qPrintable(what);
        EXPECT_EQ(line.remoteListen, QLatin1String(c.listen)) << qPrintable(what);
        EXPECT_EQ(line.hidden, c.hidden) << qPrintable(what);
    }
}

quint16 freePort() {
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    return probe.serverPort();
}

// A client that sends lines and reads answers line by line.
class Client {
public:
    explicit Client(quint16 port) { socket.connectToHost(QHostAddress::LocalHost, port); }
    bool connected() { return socket.waitForConnected(5000); }
    void send(const QByteArray& line) {
        socket.write(line + "\n");
        socket.flush();
    }
    QByteArray ask(const QByteArray& line) {
        send(line);
        if (!QTest::qWaitFor([this] { return socket.canReadLine(); }, 5000))
            return "(no answer)";
        return socket.readLine().trimmed();
    }
    // Whether the server has closed the connection.
    bool dropped(int ms = 5000) {
        return QTest::qWaitFor(
            [this] {
                socket.waitForReadyRead(10);
                return socket.state() == QAbstractSocket::UnconnectedState;
            },
            ms);
    }
    QTcpSocket socket;
};

class ScpiServerTest : public ::testing::Test {
protected:
    ProgramWindows start(const QStringList& arguments) {
        CommandLine line = parseCommandLine(arguments);
        line.showSplash = false;
        return createProgramWindows(line);
    }
    TempSettingsFolder settings;
    ScriptedDialogService dialogs;
};

TEST_F(ScpiServerTest, OffByDefaultThenTheCheckBoxSwitchesItOnAndOff) {
    ProgramWindows windows = start({"/nosplash"});
    ASSERT_TRUE(windows.remote);
    EXPECT_FALSE(windows.remote->server().listening());
    TfrmSettings& dialog = *windows.settings;
    const quint16 port = freePort();
    dialog.txtPort->setText(QString::number(port));
    dialog.chkRemoteControl->click();
    EXPECT_TRUE(windows.remote->server().listening());
    EXPECT_EQ(windows.remote->server().port(), port);
    auto* label = windows.generator->findChild<QLabel*>("lblRemotePort");
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->text().contains(QString::number(port)));
    Client client(port);
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.ask("*IDN?").split(',').value(2), "1-" + QByteArray::number(port));
    // Closing the dialog stores the switch with the other output settings.
    dialog.show();
    dialog.close();
    EXPECT_EQ(settings.readValue("RemoteControl"), "1");
    dialog.chkRemoteControl->click();
    EXPECT_FALSE(windows.remote->server().listening());
    EXPECT_TRUE(client.dropped());
}

TEST_F(ScpiServerTest, ASecondGeneratorTakesTheNextPortAndCommandsActOnTheModel) {
    const quint16 port = freePort();
    ProgramWindows first = start({"--scpi", QString::number(port), "/nosplash"});
    ScpiServer second(*first.generator); // another generator's server, asking for the same port
    QString problem;
    ASSERT_TRUE(second.start(port, QHostAddress(), problem)) << qPrintable(problem);
    EXPECT_EQ(first.remote->server().port(), port);
    EXPECT_EQ(second.port(), port + 1);
    Client client(port + 1);
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.ask("*IDN?").split(',').value(2), "2-" + QByteArray::number(port + 1));
    // The window shows what the model took.
    EXPECT_EQ(client.ask("SOUR1:FREQ 997;FREQ?"), "997");
    EXPECT_EQ(first.generator->left().fInit->text(), "997");
    EXPECT_EQ(client.ask("OUTP ON;OUTP?"), "1");
    EXPECT_TRUE(first.generator->outputActive());
    EXPECT_EQ(client.ask("*RST;OUTP?"), "0");
    EXPECT_FALSE(first.generator->outputActive());
}

TEST_F(ScpiServerTest, TriggerIsTheOnButtonAndACalibrationReachesTheWindow) {
    const quint16 port = freePort();
    ProgramWindows windows = start({"--scpi", QString::number(port), "/nosplash"});
    TfrmGenerator& generator = *windows.generator;
    Client client(port);
    ASSERT_TRUE(client.connected());
    // Without Synchronstart *TRG starts this generator alone ...
    EXPECT_EQ(client.ask("*TRG;OUTP?"), "1");
    EXPECT_EQ(client.ask("OUTP OFF;OUTP?"), "0");
    // ... with it, every generator through the broadcast, this one included.
    std::vector<std::uint32_t> broadcast;
    generator.syncBroadcaster = [&](std::uint32_t msg) {
        broadcast.push_back(msg);
        generator.WndProc(msg, 0, 0);
    };
    generator.chkSync->setChecked(true);
    EXPECT_EQ(client.ask("*TRG;OUTP?"), "1");
    EXPECT_EQ(broadcast, std::vector<std::uint32_t>{1024});
    EXPECT_EQ(client.ask("OUTP OFF;SYST:ERR?"), "0,\"No error\"");

    // A calibration set over the network makes the window's volt units available at once.
    QComboBox* units = generator.left().levelUnit;
    auto* items = qobject_cast<QStandardItemModel*>(units->model());
    ASSERT_FALSE(items->item(3)->isEnabled());
    EXPECT_EQ(client.ask("CAL1:VFS 2;CAL1:VFS?"), "2");
    EXPECT_TRUE(items->item(3)->isEnabled());
    EXPECT_FALSE(qobject_cast<QStandardItemModel*>(generator.right().levelUnit->model())
                     ->item(3)
                     ->isEnabled());
}

TEST_F(ScpiServerTest, BadClientsAreLimitedAndTheOthersGoOn) {
    const quint16 port = freePort();
    ProgramWindows windows = start({"--scpi", QString::number(port), "/nosplash"});
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < ScpiServer::kMaxClients; ++i) {
        clients.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(clients.back()->connected());
        EXPECT_EQ(clients.back()->ask("*OPC?"), "1");
    }
    // A ninth is turned away; once one has gone, another gets in.
    Client ninth(port);
    ASSERT_TRUE(ninth.connected());
    EXPECT_TRUE(ninth.dropped());
    clients.pop_back();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return windows.remote->server().clientCount() < ScpiServer::kMaxClients; }, 5000));
    Client again(port);
    ASSERT_TRUE(again.connected());
    EXPECT_EQ(again.ask("*OPC?"), "1");

    // A line beyond 4 KiB is dropped with an error; the line after it is run.
    Client& talker = *clients.front();
    talker.send(QByteArray(10000, 'x') + ";FREQ 440");
    EXPECT_EQ(talker.ask("SYST:ERR?"),
              "-363,\"Input buffer overrun; a line longer than 4096 bytes\"");
    EXPECT_EQ(talker.ask("FREQ?;SYST:ERR?"), "1000;0,\"No error\"");

    // Garbage bytes give errors, not a fault; the queue holds its bound.
    QByteArray garbage;
    for (int i = 0; i < 256; ++i)
        garbage += char(i);
    for (int i = 0; i < 50; ++i)
        talker.send(garbage);
    EXPECT_EQ(talker.ask("SYST:ERR:COUN?"), "32");

    // A client that asks and never reads is disconnected before its answers pile up.
    Client& deaf = *clients.back();
    deaf.socket.setReadBufferSize(1);
    QByteArray questions;
    for (int i = 0; i < 600; ++i)
        questions += "*IDN?;";
    questions += "*IDN?\n";
    bool dropped = false;
    for (int i = 0; i < 2000 && !dropped; ++i) {
        deaf.socket.write(questions);
        QTest::qWait(1);
        dropped = windows.remote->server().clientCount() < int(clients.size()) + 1;
    }
    EXPECT_TRUE(dropped);
    EXPECT_EQ(talker.ask("*OPC?"), "1");
}

} // namespace
