#pragma once

// Keys and windows on the test's private X server (tests/support/with-session-bus --x11),
// through xdotool.

#include "support/GeneratorProcesses.h"

#include <gtest/gtest.h>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace xtest {

inline QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return {};
    }
    if (exitCode != nullptr)
        *exitCode = process.exitCode();
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

inline QString xdotool(const QStringList& arguments) {
    return run("xdotool", arguments);
}

// The visible top-level window of a process with the given title (a regular expression), as X
// knows it; empty when none appeared within `waitMs`.
inline QString windowOf(qint64 pid, const QString& name, int waitMs = GeneratorProcesses::ReadyMs) {
    QString found;
    const bool shown = QTest::qWaitFor(
        [&] {
            found = xdotool({"search", "--all", "--onlyvisible", "--pid", QString::number(pid),
                             "--name", "^" + name + "$"})
                        .section('\n', 0, 0);
            return !found.isEmpty();
        },
        waitMs);
    return shown ? found : QString();
}

inline void focus(const QString& window) {
    xdotool({"windowfocus", "--sync", window});
}

} // namespace xtest
