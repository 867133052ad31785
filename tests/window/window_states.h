#pragma once

// The control states a memory preset or the stored settings keep, read from a generator window
// by control name, so two windows (or one window before and after) can be compared as a whole;
// and a set-up that differs from the reset settings in every one of them.

#include "window/generator_fixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>
#include <map>
#include <vector>

// The controls a memory holds (the output device and the MLS fields are not among them).
inline const std::vector<const char*> kMemoryControls = {
    "fInitLeft",         "fFinalLeft",
    "fInitRight",        "fFinalRight",
    "Duration",          "AmplitudeLeft",
    "AmplitudeRight",    "WaveFormLeft",
    "WaveFormRight",     "Loop",
    "cboChannels",       "Lefttick",
    "RightTick",         "PhaseEdit",
    "LogarithmicLeft",   "BidirectionalLeft",
    "LogarithmicRight",  "BidirectionalRight",
    "chkConstantLeft",   "chkConstantRight",
    "ModulationOnLeft",  "ModulationOnRight",
    "ModPeriodLeftEdit", "ModPeriodRightEdit",
    "ModDepthLeftEdit",  "ModDepthRightEdit",
    "ModFunctionLeft",   "ModFunctionRight",
    "ModPhaseLeftEdit",  "ModPhaseRightEdit",
    "cboCrestFactorL",   "cboCrestFactorR",
    "chkAsLeft",
};

using ControlStates = std::map<std::string, std::string>;

// An edit's text, a list's selected index, a box's or radio's check state.
inline std::string controlState(QWidget* window, const char* name) {
    QObject* control = window->findChild<QObject*>(QString::fromLatin1(name));
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text().toStdString();
    if (auto* list = qobject_cast<QComboBox*>(control))
        return "#" + std::to_string(list->currentIndex());
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->isChecked() ? "checked" : "unchecked";
    ADD_FAILURE() << "no control " << name;
    return {};
}

inline ControlStates controlStates(QWidget* window,
                                   const std::vector<const char*>& names = kMemoryControls) {
    ControlStates states;
    for (const char* name : names)
        states[name] = controlState(window, name);
    return states;
}

// A stereo set-up with values no reset or window creation gives, on every stored control.
inline void setUpStereoTone(GeneratorWindow& window) {
    window.chooseStereo(true);
    window->Duration->setText("2.5");
    window->Loop->setChecked(true);
    for (Channel channel : {Channel::Left, Channel::Right}) {
        ChannelPanel& p = window.panel(channel);
        const bool left = channel == Channel::Left;
        p.sweep->setChecked(true);
        p.fInit->setText(left ? "440" : "330");
        p.fFinal->setText(left ? "880" : "990");
        p.logarithmic->setChecked(!left);
        p.bidirectional->setChecked(left);
        p.amplitude->setText(left ? "-6" : "-9");
        p.modulationOn->setChecked(true);
        p.modPeriod->setText(left ? "2" : "4");
        p.modDepth->setText(left ? "50" : "25");
        p.modFunction->setCurrentIndex(left ? 2 : 3);
        p.modPhase->setText(left ? "45" : "90");
        p.cboCrestFactor->setCurrentIndex(left ? 2 : 6);
    }
    window.chooseWave(Channel::Left, 2);
    window.chooseWave(Channel::Right, 3);
    window->PhaseEdit->setText("30");
}
