#include "scripting/ScriptRunner.h"

#include "scripting/ScriptCheck.h"
#include "scripting/ScriptFile.h"
#include "storage/ResourceText.h"
#include "synthesis/ScriptLine.h"
#include "widgets/DialogService.h"
#include "window/TfrmGenerator.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <exception>
#include <optional>

using quelmar::MemoryNumberReading;
using quelmar::ScriptCommand;

namespace {

constexpr int StepMs = 100;

} // namespace

struct ScriptRunner::RunState {
    std::vector<std::string> lines;
    std::size_t next = 0; // index of the line read next
    int lineNumber = 0;
    quelmar::ScriptLine line;
    QString lineText; // the line as read and as messages show it
    std::optional<Result> result;
    // The first error after which the run went on (a missing preset file): the run ends as
    // failed, and a repeat does not raise it again and again.
    std::optional<Result> carriedError;
    // The output failed while this run played (the generator has said why).
    QString outputError;
};

ScriptRunner::ScriptRunner(TfrmGenerator& generator)
    : generator_(generator), popup_(std::make_unique<TfrmScriptPopup>()) {
    connect(popup_.get(), &TfrmScriptPopup::nextPressed, this, [this] {
        generator_.ScriptWaitFlag = false;
        if (run_ != nullptr && !run_->result)
            run_->result = Result{Ending::Next, run_->lineNumber, {}};
        if (step_)
            step_->quit();
    });
    connect(&generator_, &TfrmGenerator::outputFailed, this, &ScriptRunner::noteOutputError);
    connect(popup_.get(), &TfrmScriptPopup::closed, this, [this] {
        // Cancel gives the generator window back at once; the current wait goes on.
        generator_.setEnabled(true);
        if (run_ != nullptr && !run_->result)
            run_->result = Result{Ending::Cancel, run_->lineNumber, {}};
    });
}

ScriptRunner::~ScriptRunner() = default;

void ScriptRunner::noteOutputError(const QString& device, const QString& reason) {
    if (run_ != nullptr && run_->outputError.isEmpty())
        run_->outputError = QStringLiteral("output error on device '%1': %2").arg(device, reason);
}

void ScriptRunner::attachToGenerator() {
    generator_.runScript = [this](const QString& fileName) { Runscript(fileName); };
}

ScriptRunner::Result ScriptRunner::Runscript(const QString& fileName) {
    if (running_)
        return {Ending::Failed, 0, QStringLiteral("a script is running already")};
    running_ = true;
    const bool loopWasChecked = generator_.model().wide().loop;
    generator_.setEnabled(false);
    popup_->Label1->clear();
    popup_->show();

    RunState run;
    run_ = &run;
    try {
        ScriptFileText script = readScriptFile(fileName);
        if (!script.opened) {
            message(resText(ResId::ScriptFileNotOpened).arg(fileName, script.error));
            endWith(run, Ending::FileNotOpened, fileNotOpenedProblem(script.error));
        } else {
            run.lines = std::move(script.lines);
        }
        while (popup_->isVisible()) {
            execute(run);
            QCoreApplication::processEvents();
        }
    } catch (const std::exception& error) {
        // Nothing a line does should throw; if something does, the run still ends cleanly.
        message(QString::fromLocal8Bit(error.what()));
        endWith(run, Ending::Failed, QString::fromLocal8Bit(error.what()));
    }
    run_ = nullptr;
    finish(loopWasChecked);
    running_ = false;
    // A run whose window vanished without any of the ways above (it cannot happen through the
    // window's own buttons) counts as cancelled.
    const Result result = run.result.value_or(Result{Ending::Cancel, run.lineNumber, {}});
    // A run that went on past an error ends as failed with it, however it ended otherwise.
    if (result.succeeded() && run.carriedError)
        return *run.carriedError;
    return result;
}

void ScriptRunner::execute(RunState& run) {
    const bool pastTheEnd = run.next >= run.lines.size();
    const std::string text = pastTheEnd ? std::string() : run.lines[run.next];
    ++run.next;
    ++run.lineNumber;
    run.line = quelmar::splitScriptLine(text);
    run.lineText = displayedScriptText(text);
    popup_->Label1->setText(tr("Zeile %1: %2 %3")
                                .arg(QString::number(run.lineNumber),
                                     displayedScriptText(run.line.command),
                                     displayedScriptText(run.line.argument)));
    emit lineStarted(run.lineNumber, popup_->Label1->text());
    switch (quelmar::scriptCommandOf(run.line.command)) {
    case ScriptCommand::Play:
        executePlay(run);
        break;
    case ScriptCommand::Pause:
        message(run.line.argument.empty()
                    ? resText(ResId::ScriptPauseText)
                    : QString::fromStdString(run.line.argument + ' ' + run.line.rest));
        break;
    case ScriptCommand::Delay:
        executeDelay(run);
        break;
    case ScriptCommand::Repeat:
        // An error met on the way would be met again on every pass.
        if (run.carriedError) {
            if (!run.result)
                run.result = run.carriedError;
            endWith(run, Ending::Failed);
            break;
        }
        run.next = 0;
        run.lineNumber = 0;
        break;
    case ScriptCommand::Rem:
        break;
    case ScriptCommand::End:
        endWith(run, Ending::End);
        break;
    case ScriptCommand::Invalid:
        message(resText(ResId::ScriptInvalidCommand) + QString::number(run.lineNumber));
        endWith(run, Ending::InvalidCommand,
                pastTheEnd ? missingEndProblem() : unknownCommandProblem(run.line.command));
        break;
    }
}

void ScriptRunner::executePlay(RunState& run) {
    using Trouble = PlayLineReading::Trouble;
    const QString path = QString::fromStdString(run.line.rest);
    const PlayLineReading reading = readPlayLine(run.line);
    // "Zeile N: line" and what ended the run; some texts name the argument as well.
    const auto endWithLineMessage = [&](ResId text, const QString& argument = {}) {
        const QString number = QString::number(run.lineNumber);
        message(argument.isNull() ? resText(text).arg(number, run.lineText)
                                  : resText(text).arg(number, run.lineText, argument));
        endWith(run, Ending::Failed, reading.problem);
    };
    switch (reading.trouble) {
    case Trouble::FileMissing:
        message(resText(ResId::ScriptFileNotFound).arg(displayedScriptText(run.line.rest)));
        carryError(run, reading.problem);
        return;
    case Trouble::MemoryNumber:
        endWithLineMessage(reading.memory.problem ==
                                   quelmar::MemoryNumberReading::Problem::NotWholeNumber
                               ? ResId::ScriptMemoryNotWhole
                               : ResId::ScriptMemoryOutOfRange,
                           displayedScriptText(run.line.argument));
        return;
    case Trouble::NotPreset:
        // Loading it would change nothing, and the memory of whatever was loaded before would
        // play in its place.
        endWithLineMessage(ResId::ScriptNotPresetFile);
        return;
    case Trouble::Obsolete:
        // The load refuses it and says so; the memory of the bank as it is plays.
        carryError(run, reading.problem);
        break;
    case Trouble::Unreadable:
    case Trouble::None:
        break;
    }
    using Kind = quelmar::PresetFileContents::Kind;
    const Kind kind = generator_.LoadSettings(path);
    if (kind == Kind::Unreadable || kind == Kind::Truncated) {
        // The load has told what is wrong with the file; the run cannot play what it meant to.
        endWithLineMessage(ResId::ScriptPresetNotRead);
        return;
    }
    generator_.MemRecall(reading.memory.number);
    generator_.model().setCheck({quelmar::Field::Loop}, false);
    generator_.startsignal();
    int step = 0;
    do {
        generator_.ScriptWaitFlag = true;
        waitStep(++step);
    } while (generator_.ScriptWaitFlag && generator_.outputActive());
    generator_.ScriptWaitFlag = false;
    // The generator has shown the output's error; a run that cannot play ends there.
    if (!run.outputError.isEmpty())
        endWith(run, Ending::Failed, run.outputError);
}

void ScriptRunner::carryError(RunState& run, const QString& problem) {
    if (!run.carriedError)
        run.carriedError = Result{Ending::Failed, run.lineNumber, problem};
}

void ScriptRunner::executeDelay(RunState& run) {
    const std::optional<double> seconds = quelmar::readScriptDelaySeconds(run.line.argument);
    if (!seconds) {
        message(resText(ResId::ScriptDelayNotNumber)
                    .arg(QString::number(run.lineNumber), run.lineText,
                         displayedScriptText(run.line.argument)));
        endWith(run, Ending::Failed, delayProblem(run.line.argument));
        return;
    }
    const std::int64_t steps = quelmar::scriptDelaySteps(*seconds);
    for (std::int64_t step = 1;; ++step) {
        generator_.ScriptWaitFlag = true;
        waitStep(int(std::min<std::int64_t>(step, INT_MAX)));
        if (!generator_.ScriptWaitFlag || step >= steps)
            break;
    }
    generator_.ScriptWaitFlag = false;
}

void ScriptRunner::waitStep(int step) {
    QEventLoop loop;
    emit waitStepStarted(step);
    step_ = &loop;
    QTimer::singleShot(StepMs, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

void ScriptRunner::message(const QString& text) {
    dialogs().showMessage(
        {MessageIcon::None, resText(ResId::ProductName), text, ButtonsOk, nullptr});
}

void ScriptRunner::endWith(RunState& run, Ending ending, const QString& problem) {
    if (!run.result)
        run.result = Result{ending, run.lineNumber, problem};
    popup_->hide();
}

void ScriptRunner::finish(bool loopWasChecked) {
    generator_.model().setCheck({quelmar::Field::Loop}, loopWasChecked);
    generator_.setEnabled(true);
    generator_.raise();
    generator_.activateWindow();
    popup_->hide();
}
