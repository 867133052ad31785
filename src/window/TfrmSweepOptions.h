#pragma once

// The pass of a sweep for measurements: half-Hann fades at its ends, silence before and after
// it, and a timing marker (synthesis/SweepShape.h). The values are the generator's, shared by
// both channels; the dialog shows them and gives them back as if typed into --set.

#include <QDialog>

class QComboBox;
class QLineEdit;
class TfrmGenerator;

class TfrmSweepOptions : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSweepOptions(TfrmGenerator& generator);

    // Shows the values the generator holds.
    void showValues();
    // Takes the entries into the generator; false, with a message, when one is refused (the
    // values before it are taken, it and the rest are not).
    bool apply();

    QLineEdit* SweepFadeIn;
    QLineEdit* SweepFadeOut;
    QLineEdit* SweepSilenceBefore;
    QLineEdit* SweepSilenceAfter;
    QComboBox* SweepMarker;

    // OK: the entries are taken, and the dialog closes unless one was refused.
    void accept() override;

private:
    TfrmGenerator& generator_;
};
