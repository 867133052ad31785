/*
 * Turns the arguments of a send into a request and delivers it over the session bus.
 * parseRemoteSend walks the argument list once and accepts only --send, with up to three values
 * after it, and --to, with one process id. Any other argument ends the parse with an error.
 * runRemoteSend asks the bus for the candidate generator services, sends the message to them and
 * turns the report into an exit status.
 */
#include "app/RemoteSend.h"

#include "app/GeneratorBus.h"

#include <QDBusConnection>

#include <cstdio>
#include <limits>

namespace {

// Parses in base 10 and accepts the value only inside [lowest, highest], both ends included. Text
// that is not a whole number, or lies outside the range, yields nothing.
std::optional<qint64> wholeNumber(const QString& text, qint64 lowest, qint64 highest) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    if (!ok || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The bounds of the three message fields are held as qint64, so one range check can compare
// against both signed and unsigned limits. WPARAM accepts Int32Min to UInt32Max, so either
// spelling of a 32-bit value passes.
constexpr qint64 Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr qint64 Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr qint64 UInt32Max = std::numeric_limits<std::uint32_t>::max();

} // namespace

std::optional<RemoteSendRequest> parseRemoteSend(const QStringList& arguments, QString& error) {
    RemoteSendRequest request;
    bool haveMessage = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--send")) {
            if (haveMessage) {
                error = QStringLiteral("--send may be given once");
                return std::nullopt;
            }
            QStringList values;
            // Collects at most three values (MSG, WPARAM, LPARAM) and stops at the next argument
            // that starts with "--". So "--send 5 --to 42" leaves --to for the loop. A negative
            // number such as -6 has only one dash and is taken as a value.
            while (i + 1 < arguments.size() && values.size() < 3 &&
                   !arguments.at(i + 1).startsWith(QLatin1String("--")))
                values << arguments.at(++i);
            if (values.isEmpty()) {
                error = QStringLiteral("--send needs a message number");
                return std::nullopt;
            }
            const auto msg = wholeNumber(values.at(0), 0, UInt32Max);
            if (!msg) {
                error = QStringLiteral("message number %1 is not a number from 0 to %2")
                            .arg(values.at(0))
                            .arg(UInt32Max);
                return std::nullopt;
            }
            request.msg = std::uint32_t(*msg);
            if (values.size() > 1) {
                const auto wParam = wholeNumber(values.at(1), Int32Min, UInt32Max);
                if (!wParam) {
                    error = QStringLiteral("WPARAM %1 is not a number from %2 to %3")
                                .arg(values.at(1))
                                .arg(Int32Min)
                                .arg(UInt32Max);
                    return std::nullopt;
                }
                // The cast wraps a negative value modulo 2^32, so -6 becomes 4294967290; values
                // from 0 to UInt32Max pass unchanged.
                request.wParam =
                    std::uint32_t(*wParam); // a negative number as a controller sends it
            }
            if (values.size() > 2) {
                const auto lParam = wholeNumber(values.at(2), Int32Min, Int32Max);
                if (!lParam) {
                    error = QStringLiteral("LPARAM %1 is not a number from %2 to %3")
                                .arg(values.at(2))
                                .arg(Int32Min)
                                .arg(Int32Max);
                    return std::nullopt;
                }
                request.lParam = std::int32_t(*lParam);
            }
            haveMessage = true;
        } else if (argument == QLatin1String("--to")) {
            // A missing value, a value outside 1 to Int32Max, or a second --to all give the same
            // error. ++i consumes the value, so it is not read again as an argument.
            const auto pid = i + 1 < arguments.size()
                                 ? wholeNumber(arguments.at(i + 1), 1, Int32Max)
                                 : std::nullopt;
            if (!pid || request.pid) {
                error = QStringLiteral("--to needs one process id");
                return std::nullopt;
            }
            request.pid = *pid;
            ++i;
        } else {
            error = QStringLiteral("%1 does not go with --send").arg(argument);
            return std::nullopt;
        }
    }
    // Reached after the whole list. Without a --send, only --to options, or nothing at all, were
    // seen.
    if (!haveMessage) {
        error = QStringLiteral("--to belongs to --send");
        return std::nullopt;
    }
    return request;
}

int runRemoteSend(const RemoteSendRequest& request) {
    // Without a session bus no service can be looked up. That is reported with the same status as
    // when no generator runs.
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "quelmar: no session bus, so no generator can be reached\n");
        return SendNoTarget;
    }
    // The candidates are taken from the bus with request.pid passed along. The report splits the
    // services it reached into those that answered and those that did not.
    const generatorbus::SendReport report =
        generatorbus::sendToGenerators(bus, generatorbus::candidateServices(bus, request.pid),
                                       request.msg, request.wParam, request.lParam);
    for (const QString& service : report.unanswered)
        std::fprintf(stderr, "quelmar: %s did not answer\n", qPrintable(service));
    // One answer is enough for success, even when others stayed silent; their names were already
    // printed above.
    if (!report.answered.isEmpty())
        return SendTaken;
    // The "none runs" line appears only when no service was reached at all. When some were reached
    // but none answered, their lines above already explain the failure.
    if (report.unanswered.isEmpty()) {
        if (request.pid)
            std::fprintf(stderr, "quelmar: no generator runs with process id %lld\n",
                         static_cast<long long>(*request.pid));
        else
            std::fprintf(stderr, "quelmar: no generator is running\n");
    }
    return SendNoTarget;
}
