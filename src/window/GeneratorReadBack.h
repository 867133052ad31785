#pragma once

// What a program that drives a generator reads back: the controls the numbered messages set,
// each under its control name (an edit's text, a box's check state, a list's selected index),
// and the state of the output. The values are read from the controls as they are now, so they
// show what a message really did, including one that was refused.

#include <QString>
#include <QVariantMap>

class TfrmGenerator;

// Keys besides the control names.
inline const QString ReadBackPlaying = QStringLiteral("Playing"); // the window shows ON
inline const QString ReadBackPaused = QStringLiteral("Paused");   // the output is held in pause
// Gaps in the sound of the current or last run, as "Aussetzer: N" shows them.
inline const QString ReadBackDropouts = QStringLiteral("Dropouts");
// The language the windows speak, by its name as the About window shows it ("Deutsch",
// "English").
inline const QString ReadBackLanguage = QStringLiteral("Language");
// The memories differ from the last preset file loaded or saved (a quit asks about them).
inline const QString ReadBackPresetsChanged = QStringLiteral("PresetsChanged");

QVariantMap generatorReadBack(TfrmGenerator& generator);
