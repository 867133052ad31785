#pragma once

// The network remote control: SCPI command lines over raw TCP (as bench instruments offer on
// port 5025), run against the generator's model by model/ScpiInstrument.h. It runs on the UI
// thread like everything else, so a command is carried out between two buffers of the output.
//
// It listens on the loopback addresses only, unless another address is asked for (which prints
// a warning: SCPI has no authentication). The first generator takes the port; one that finds it
// taken takes the next free one, and shows its port in the window and in *IDN?'s serial field.
// At most kMaxClients clients at once; a line longer than kMaxLineBytes is dropped with an error
// in that client's queue; a client that does not read its answers is disconnected once
// kMaxPendingBytes wait for it. Each client has its own error queue and status.

#include "model/ScpiInstrument.h"

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QLabel;
class QTcpServer;
class QTcpSocket;
class TfrmGenerator;

class ScpiServer : public QObject {
public:
    static constexpr int kMaxClients = 8;
    static constexpr qsizetype kMaxLineBytes = 4096;
    static constexpr qint64 kMaxPendingBytes = 64 * 1024;
    // How many following ports are tried when the port is taken.
    static constexpr int kPortsTried = 32;
    // Lines run per turn of the event loop, so a flood of commands never starves the output.
    static constexpr int kLinesPerTurn = 64;

    explicit ScpiServer(TfrmGenerator& generator);
    ~ScpiServer() override;

    // Listens on `port` or the first free one after it; on `address`, or on the loopback
    // addresses when it is null. False with the reason when no port could be had.
    bool start(quint16 port, const QHostAddress& address, QString& problem);
    void stop();
    bool listening() const;
    // The port in use, 0 when not listening.
    quint16 port() const { return port_; }
    // The port asked for; the generator's number on this machine is its distance from it, plus 1.
    quint16 requestedPort() const { return requestedPort_; }
    int clientCount() const { return int(clients_.size()); }

private:
    struct Client;
    class Host;

    void acceptClients();
    void readLines(Client& client);
    void drop(QTcpSocket* socket);
    void showPort();

    TfrmGenerator& generator_;
    std::unique_ptr<Host> host_;
    quelmar::scpi::Instrument instrument_;
    std::vector<std::unique_ptr<QTcpServer>> listeners_;
    std::vector<std::unique_ptr<Client>> clients_;
    quint16 port_ = 0;
    quint16 requestedPort_ = 0;
    QPointer<QLabel> portLabel_;
};

// What the program does with the remote control: switched by the output settings' check box
// and port, or fixed on by the command line (--scpi [PORT], --scpi-listen ADDRESS).
class RemoteControl : public QObject {
public:
    struct Request {
        bool fromCommandLine = false;
        int port = 0; // 0: the output settings' port
        QString listen;
    };
    RemoteControl(TfrmGenerator& generator, const Request& request);
    ~RemoteControl() override;
    ScpiServer& server() { return server_; }
    // Starts, stops or moves the server after the output settings changed.
    void follow();

private:
    TfrmGenerator& generator_;
    Request request_;
    ScpiServer server_;
    quint16 wantedPort_ = 0;
};
