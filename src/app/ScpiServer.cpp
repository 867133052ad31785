/*
 * Serves SCPI command lines over TCP for one generator window. ScpiServer opens one listener per
 * address (both loopbacks by default) and accepts up to kMaxClients sockets. It splits each
 * socket's input into lines and hands each line to the Instrument, which acts on the generator
 * through Host; a non-empty answer goes back on the same socket followed by a newline.
 * RemoteControl owns one ScpiServer and calls follow whenever the output settings change, so the
 * server starts, stops or moves with them. clients_ owns one record per connection, each with its
 * own Session, and sockets are released through deleteLater.
 */
#include "app/ScpiServer.h"

#include "audio/OutputSettings.h"
#include "storage/ResourceText.h"
#include "window/GeneratorMessages.h"
#include "window/TfrmGenerator.h"
#include "window/TfrmSettings.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QLabel>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>

using quelmar::Channel;

// The generator around the model: its output switch, memories and calibration store.
class ScpiServer::Host : public quelmar::scpi::InstrumentHost {
public:
    // Holds references only. The ScpiServer owns this Host, and both the server and the generator
    // must outlive it.
    Host(TfrmGenerator& generator, const ScpiServer& server)
        : generator_(generator), server_(server) {}

    // With requested port 5025 and port 5027 in use, number is 3 and the serial field reads
    // "3-5027". The four comma-separated fields are maker, product, serial and version.
    std::string identity() const override {
        // The serial field: the generator's number on this machine and its port.
        const int number = server_.port() - server_.requestedPort() + 1;
        return (resText(ResId::MakerName) + QLatin1Char(',') + resText(ResId::ProductName) +
                QStringLiteral(",%1-%2,").arg(number).arg(server_.port()) +
                QStringLiteral(QUELMAR_VERSION))
            .toStdString();
    }
    bool outputActive() const override { return generator_.outputActive(); }
    // Sends the switch-on message, then reports whether the output actually runs, since the
    // message may fail to start it.
    bool switchOn() override {
        generator_.WndProc(MsgSwitchOn, 0, 0);
        return generator_.outputActive();
    }
    void switchOff() override { generator_.WndProc(MsgSwitchOff, 0, 0); }
    void trigger() override { generator_.btnONClick(); }
    // The memory number travels in LPARAM, with WPARAM zero.
    void recall(int number) override { generator_.WndProc(MsgMemoryPreset, 0, number); }
    std::optional<double> fullScaleVolts(Channel channel) const override {
        return generator_.fullScaleVoltsInUse(channel);
    }
    // On refusal the generator's reason is handed back as problem; on success problem is left
    // untouched.
    bool setFullScaleVolts(Channel channel, double volts, std::string& problem) override {
        QString reason;
        if (generator_.storeFullScaleVoltsInUse(channel, volts, reason))
            return true;
        problem = reason.toStdString();
        return false;
    }

private:
    TfrmGenerator& generator_;
    const ScpiServer& server_;
};

// One record per accepted socket, owned by clients_. Callbacks hold a raw pointer to it, so it
// must stay in place until drop erases it.
struct ScpiServer::Client {
    QTcpSocket* socket;
    quelmar::scpi::Session session;
    QByteArray pending;       // received bytes not yet a whole line
    bool overrunning = false; // the line being received is too long and is being skipped
    // True while a follow-up readLines is queued, so a busy client never has more than one waiting
    // in the event loop.
    bool scheduled = false;
};

// host_ is built before instrument_ uses it, because members are initialised in declaration order
// and host_ is declared first.
ScpiServer::ScpiServer(TfrmGenerator& generator)
    : generator_(generator), host_(std::make_unique<Host>(generator, *this)),
      instrument_(generator.model(), *host_) {}

ScpiServer::~ScpiServer() {
    stop();
}

bool ScpiServer::listening() const {
    return !listeners_.empty();
}

// A candidate port is taken only when it is free on every address. Listeners already opened for a
// busy port are thrown away along with taken.
bool ScpiServer::start(quint16 port, const QHostAddress& address, QString& problem) {
    stop();
    requestedPort_ = port;
    const std::vector<QHostAddress> addresses =
        address.isNull() ? std::vector<QHostAddress>{QHostAddress(QHostAddress::LocalHost),
                                                     QHostAddress(QHostAddress::LocalHostIPv6)}
                         : std::vector<QHostAddress>{address};
    // Starting from 5025, ports 5025 to 5056 are tried, but never beyond 65535: starting from
    // 65530, only six ports are tried.
    for (int step = 0; step < kPortsTried && int(port) + step <= 65535; ++step) {
        const quint16 candidate = quint16(port + step);
        std::vector<std::unique_ptr<QTcpServer>> taken;
        bool busy = false;
        for (const QHostAddress& host : addresses) {
            auto listener = std::make_unique<QTcpServer>();
            listener->setMaxPendingConnections(kMaxClients);
            if (listener->listen(host, candidate)) {
                taken.push_back(std::move(listener));
            } else if (listener->serverError() == QAbstractSocket::AddressInUseError) {
                busy = true;
                break;
            } else if (host == QHostAddress(QHostAddress::LocalHostIPv6)) {
                // A machine without IPv6 still has its IPv4 loopback.
                continue;
            } else {
                // Any other failure on the IPv4 loopback or a given address ends the whole attempt
                // at once; no later port is tried.
                problem = listener->errorString();
                return false;
            }
        }
        // taken is empty only when every address was the IPv6 loopback and could not listen; such
        // a port counts as not had.
        if (busy || taken.empty())
            continue;
        listeners_ = std::move(taken);
        port_ = candidate;
        for (const auto& listener : listeners_)
            connect(listener.get(), &QTcpServer::newConnection, this, &ScpiServer::acceptClients);
        showPort();
        return true;
    }
    problem = QStringLiteral("ports %1 to %2 are taken").arg(port).arg(port + kPortsTried - 1);
    return false;
}

// disconnect(this) comes first, so the disconnected and errorOccurred signals raised by abort
// cannot call drop while clients_ is being walked.
void ScpiServer::stop() {
    for (auto& client : clients_) {
        client->socket->disconnect(this);
        client->socket->abort();
        client->socket->deleteLater();
    }
    clients_.clear();
    listeners_.clear();
    port_ = 0;
    showPort();
}

void ScpiServer::showPort() {
    // The status line appears only while the remote control is on, so the window is as it
    // always was without it.
    if (port_ == 0) {
        if (portLabel_)
            portLabel_->hide();
        return;
    }
    // The label is created on the first successful listen and afterwards only hidden and shown.
    // QPointer clears it if the window deletes it.
    if (!portLabel_) {
        portLabel_ = new QLabel(&generator_);
        portLabel_->setObjectName(QStringLiteral("lblRemotePort"));
        generator_.statusBar()->addPermanentWidget(portLabel_);
        generator_.statusBar()->setSizeGripEnabled(false);
    }
    portLabel_->setText(QCoreApplication::translate("ScpiServer", "SCPI-Port %1").arg(port_));
    portLabel_->show();
}

// Drains every listener's queue. A connection beyond kMaxClients is accepted only to be aborted at
// once.
void ScpiServer::acceptClients() {
    for (const auto& listener : listeners_) {
        while (QTcpSocket* socket = listener->nextPendingConnection()) {
            if (int(clients_.size()) >= kMaxClients) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            auto client = std::make_unique<Client>();
            client->socket = socket;
            // What a flooding client sends beyond this waits in the network, not in memory.
            socket->setReadBufferSize(4 * kMaxLineBytes);
            Client* raw = client.get();
            clients_.push_back(std::move(client));
            // raw stays valid while its record is in clients_. drop disconnects these signals
            // before it erases the record, so no lambda reaches a freed record.
            connect(socket, &QTcpSocket::readyRead, this, [this, raw] { readLines(*raw); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] { drop(socket); });
            connect(socket, &QTcpSocket::errorOccurred, this, [this, socket] { drop(socket); });
        }
    }
}

// Unknown sockets, such as one already dropped whose later signal still arrives, are ignored.
void ScpiServer::drop(QTcpSocket* socket) {
    const auto found = std::find_if(clients_.begin(), clients_.end(), [socket](const auto& client) {
        return client->socket == socket;
    });
    if (found == clients_.end())
        return;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    clients_.erase(found);
}

// Runs at most kLinesPerTurn lines per call. Because each read is bounded, pending never holds
// more than kMaxLineBytes + 1 bytes without a newline.
void ScpiServer::readLines(Client& client) {
    client.scheduled = false;
    QTcpSocket* socket = client.socket;
    int lines = 0;
    while (++lines <= kLinesPerTurn) {
        // Take what has arrived, but never more than one line's limit at a time.
        if (client.pending.indexOf('\n') < 0) {
            // Reads no more than the limit minus what is already held. With 4000 bytes pending, at
            // most 97 more are read, so a line of 4097 bytes is the first to count as too long.
            const QByteArray more = socket->read(kMaxLineBytes + 1 - client.pending.size());
            if (more.isEmpty())
                break;
            client.pending += more;
        }
        const qsizetype end = client.pending.indexOf('\n');
        if (end < 0) {
            if (client.pending.size() > kMaxLineBytes) {
                // Too long: the rest of this line is skipped, whatever follows until its end.
                if (!client.overrunning)
                    client.session.fail(quelmar::scpi::InputBufferOverrun,
                                        "a line longer than 4096 bytes");
                client.overrunning = true;
                client.pending.clear();
            }
            // A partial read also uses one of the turn's lines, so a long run of them still yields
            // to the event loop.
            continue;
        }
        QByteArray line = client.pending.left(end);
        client.pending.remove(0, end + 1);
        // The end of a skipped line is only consumed; its remainder is never run as a command.
        if (client.overrunning) {
            client.overrunning = false;
            continue;
        }
        // Lines ended by CR LF lose the CR, so both line endings give the same command.
        if (line.endsWith('\r'))
            line.chop(1);
        const std::string answer =
            instrument_.execute(client.session, std::string_view(line.constData(), line.size()));
        if (!answer.empty()) {
            socket->write(answer.data(), qint64(answer.size()));
            socket->write("\n", 1);
            if (socket->bytesToWrite() > kMaxPendingBytes) {
                // It asks and does not read: it goes before it holds the generator's memory.
                drop(socket);
                return;
            }
        }
        // A command that shows a message (an output that cannot start) runs the event loop, in
        // which this client may have gone.
        if (std::none_of(clients_.begin(), clients_.end(),
                         [&client](const auto& c) { return c.get() == &client; }))
            return;
    }
    // lines exceeds the limit only when the loop ran out of turns, not out of data. The queued
    // call checks both the socket guard and the record, since either may be gone before it runs.
    if (lines > kLinesPerTurn && !client.scheduled) {
        // More may be waiting: go on after the output has had its turn.
        client.scheduled = true;
        Client* raw = &client;
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(0, this, [this, raw, guard] {
            if (guard && std::any_of(clients_.begin(), clients_.end(),
                                     [raw](const auto& c) { return c.get() == raw; }))
                readLines(*raw);
        });
    }
}

// --- RemoteControl -------------------------------------------------------------------------------

RemoteControl::RemoteControl(TfrmGenerator& generator, const Request& request)
    : generator_(generator), request_(request), server_(generator) {
    if (TfrmSettings* settings = generator.outputSettingsDialog())
        connect(settings, &TfrmSettings::remoteControlChanged, this, &RemoteControl::follow);
    follow();
}

RemoteControl::~RemoteControl() = default;

// A port given on the command line wins over the settings' port. An unusable settings port stops
// the server even when the server is not wanted, but the message is printed only when it is
// wanted.
void RemoteControl::follow() {
    const OutputSettings settings = generator_.currentOutputSettings();
    // The command line keeps the remote control on whatever the check box says.
    const bool wanted = request_.fromCommandLine || settings.remoteControl;
    int port = request_.port;
    if (port == 0) {
        bool ok = false;
        port = settings.port.trimmed().toInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            if (wanted)
                std::fprintf(stderr, "quelmar: SCPI: the port \"%s\" is no port (1 to 65535)\n",
                             qUtf8Printable(settings.port));
            server_.stop();
            return;
        }
    }
    if (!wanted) {
        server_.stop();
        return;
    }
    // wantedPort_ holds the port asked for, not the port in use. So a server that moved to 5026 is
    // not restarted while 5025 is still the port asked for.
    if (server_.listening() && wantedPort_ == port)
        return;
    wantedPort_ = quint16(port);
    QHostAddress address;
    // A null address makes start listen on both loopback addresses.
    if (!request_.listen.isEmpty() && !address.setAddress(request_.listen)) {
        std::fprintf(stderr, "quelmar: SCPI: \"%s\" is no IP address\n",
                     qUtf8Printable(request_.listen));
        return;
    }
    QString problem;
    if (!server_.start(quint16(port), address, problem)) {
        std::fprintf(stderr, "quelmar: SCPI: cannot listen: %s\n", qUtf8Printable(problem));
        return;
    }
    // The warning is left out for the loopback defaults, whose address stays null, and for an
    // explicitly given loopback address.
    if (!address.isNull() && !address.isLoopback())
        std::fprintf(stderr,
                     "quelmar: warning: SCPI remote control listens on %s port %u; it has no "
                     "authentication: anyone who reaches this address can drive the generator\n",
                     qUtf8Printable(address.toString()), unsigned(server_.port()));
    std::fprintf(stderr, "quelmar: SCPI remote control on port %u\n", unsigned(server_.port()));
}
