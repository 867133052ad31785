#pragma once

// The script interpreter. A run is one loop on the user-interface thread: it reads a line,
// executes it and waits where needed in steps of 100 ms that keep every window and the audio
// output running, so the script window's buttons work during every wait. While a run lasts the
// generator window is disabled; when it ends, however it ends, the generator window is enabled
// and in front, Repeat is as before the run and the script window is hidden. The lines are read
// as the script check reads them (readPlayLine and the problem texts are shared), so a run fails
// exactly where the check names a problem; a run that went on past an error (a missing preset
// file) ends as failed and does not repeat. An output error ends the run.

#include "scripting/TfrmScriptPopup.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QEventLoop;
class TfrmGenerator;

class ScriptRunner : public QObject {
    Q_OBJECT
public:
    // How a run ended. The first three are the script's own ways to end; the others are
    // failures a calling shell script or CI job must be able to tell.
    enum class Ending { End, Next, Cancel, InvalidCommand, Failed, FileNotOpened };

    struct Result {
        Ending ending = Ending::End;
        int line = 0;    // the line the run ended on; 0 when no line was read
        QString problem; // for a failure: what was wrong, in the check's words
        bool succeeded() const {
            return ending == Ending::End || ending == Ending::Next || ending == Ending::Cancel;
        }
    };

    explicit ScriptRunner(TfrmGenerator& generator);
    ~ScriptRunner() override;

    // Lets the generator window's menu entry run scripts through this runner.
    void attachToGenerator();

    // Runs the script file to its end. A second run while one lasts is refused (Failed).
    Result Runscript(const QString& fileName);
    bool running() const { return running_; }

    TfrmScriptPopup& popup() { return *popup_; }

signals:
    // A line was read; `label` is what the script window shows for it.
    void lineStarted(int lineNumber, const QString& label);
    // A wait step of play or delay begins; `step` counts from 1 within the wait.
    void waitStepStarted(int step);

private:
    struct RunState;
    void execute(RunState& run);
    void executePlay(RunState& run);
    void executeDelay(RunState& run);
    // One wait step: 100 ms of event processing, cut short by Next.
    void waitStep(int step);
    void message(const QString& text);
    void endWith(RunState& run, Ending ending, const QString& problem = {});
    // Notes an error after which the run goes on.
    void carryError(RunState& run, const QString& problem);
    void noteOutputError(const QString& device, const QString& reason);
    void finish(bool loopWasChecked);

    TfrmGenerator& generator_;
    std::unique_ptr<TfrmScriptPopup> popup_;
    bool running_ = false;
    RunState* run_ = nullptr;
    QPointer<QEventLoop> step_;
};
