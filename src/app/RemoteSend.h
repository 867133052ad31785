#pragma once

// quelmar --send MSG [WPARAM [LPARAM]] [--to PID]: one numbered message to the running
// generators over the session bus, as a synchronised switch sends it, or to the one generator
// with that process id; no window opens. WPARAM may be written negative (a level of -6 dBFS):
// it is sent as the unsigned number a controller sends for it (2^32 - 6).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct RemoteSendRequest {
    std::uint32_t msg = 0;
    std::uint32_t wParam = 0;
    std::int32_t lParam = 0;
    std::optional<qint64> pid; // --to: only this process's generator
};

// Exit statuses of the send.
inline constexpr int SendTaken = 0;    // at least one generator took the message
inline constexpr int SendNoTarget = 1; // no generator runs (or none with that process id)
inline constexpr int SendBadUsage = 2; // bad arguments (reported by the command line)

// Reads the options of a send from the whole argument list; an empty result with `error` set
// when they are wrong.
std::optional<RemoteSendRequest> parseRemoteSend(const QStringList& arguments, QString& error);

// Sends the message and reports on stderr generators that did not answer; returns the exit
// status. Needs a QCoreApplication.
int runRemoteSend(const RemoteSendRequest& request);
