// Layout rules of the generator window's channel panels: which controls a panel shows, enables
// or greys follows from its wave function, Constant/Sweep, Repeat, the channel mode and Same as
// Left. The model reaches these steps in its handlers; each recomputes the layout from the
// values as they are then.
#include "window/TfrmGenerator.h"

#include "model/WaveFunctions.h"
#include "storage/ResourceText.h"
#include "widgets/PictureListDelegate.h"
#include "widgets/SmallControls.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <QLocale>

#include <cmath>
#include <initializer_list>
#include <memory>

using quelmar::WaveFunction;

// These queries ask the model, so the layout follows the model's values and not the state of the
// widgets.
bool TfrmGenerator::isStereo() const {
    return model_.isStereo();
}

bool TfrmGenerator::rightChannelIndependent() const {
    return model_.rightChannelIndependent();
}

bool TfrmGenerator::phaseAllowed() const {
    return model_.phaseAllowed();
}

// isEnabled also takes the parent into account, so the spin control stays off whenever the edit is
// off for any reason, including a disabled container.
void TfrmGenerator::setPhaseControlsEnabled(bool enabled) {
    lblPhaseReLeft->setEnabled(enabled);
    PhaseEdit->setEnabled(enabled);
    udPhase->setEnabled(PhaseEdit->isEnabled());
}

// First every panel goes back to a default layout: tone controls shown, the checkbox captioned as
// logarithmic, the constant/sweep layout applied, and the extra groups hidden. The switch then
// changes only what differs for the selected wave. The order matters, because each case relies on
// those defaults being in place.
void TfrmGenerator::waveFormLayout(Channel channel) {
    ChannelPanel& p = panel(channel);
    showAll({p.constant, p.sweep, p.fInit, p.hzFrom, p.plusOne, p.minusOne, p.semiUp, p.semiDown},
            true);
    // The caption and tip are set again on each pass because the pulse case below reuses this
    // checkbox for polarity.
    p.logarithmic->setText(resText(ResId::CaptionLogarithmic));
    p.logarithmic->setToolTip(ChannelPanel::tr(ChannelPanel::LogarithmicHint));
    constantSweepLayout(channel);
    showAll({p.grpNoise, p.grpMLS, p.grpTwinTone, p.grpPeriodic}, false);
    p.boxAmpMod->show();
    const auto wave = static_cast<WaveFunction>(p.waveForm->currentIndex());
    // The band-limited option is shown only for square, triangular and sawtooth.
    p.bandLimited->setVisible(wave == WaveFunction::Square || wave == WaveFunction::Triangular ||
                              wave == WaveFunction::Sawtooth);

    const int selected = p.waveForm->currentIndex();
    switch (static_cast<WaveFunction>(selected)) {
    case WaveFunction::WhiteNoise:
    case WaveFunction::PinkNoise:
        setPhaseControlsEnabled(false);
        // Noise has no frequency to set, so the frequency box goes and the noise group takes its
        // place.
        p.boxFrequency->hide();
        p.grpNoise->show();
        break;
    case WaveFunction::SinePulse:
    case WaveFunction::DiracPulse:
        setPhaseControlsEnabled(false);
        // Pulses have neither a constant/sweep choice nor a sweep; only the polarity box and, for
        // the sine pulse, the frequency stay.
        showAll({p.constant, p.sweep, p.syncSweep, p.sweepOptions}, false);
        p.logarithmic->show();
        p.logarithmic->setText(resText(ResId::CaptionNegativePolarity));
        p.logarithmic->setToolTip({});
        p.boxFrequency->show();
        if (selected == int(WaveFunction::DiracPulse)) {
            // Only the polarity box is left: a Dirac pulse has no frequency to enter.
            showAll({p.fInit, p.hzFrom, p.plusOne, p.minusOne, p.semiUp, p.semiDown}, false);
            if (p.isLeft()) {
                p.fFinal->hide();
            }
        }
        break;
    case WaveFunction::Silence:
        setPhaseControlsEnabled(false);
        p.boxFrequency->hide();
        break;
    case WaveFunction::TwinTone:
        // A twin tone and the periodic waves enable phase only when the model allows it; noise,
        // pulses and silence always disable it.
        setPhaseControlsEnabled(phaseAllowed());
        p.boxFrequency->hide();
        p.grpTwinTone->show();
        break;
    case WaveFunction::Multitone:
    case WaveFunction::PeriodicWhiteNoise:
    case WaveFunction::PeriodicPinkNoise: {
        // The band in the frequency group, without what only a tone or a sweep has; the
        // period's own values where the modulation is, which does not apply to it.
        setPhaseControlsEnabled(phaseAllowed());
        p.boxFrequency->show();
        showAll({p.constant, p.sweep, p.plusOne, p.minusOne, p.semiUp, p.semiDown, p.logarithmic,
                 p.bidirectional},
                false);
        // The band's from/to controls are shown here after the constant/sweep layout has left them
        // alone for periodic waves.
        showAll({p.freqFrom, p.freqTo, p.hzTo, p.fFinal}, true);
        p.boxAmpMod->hide();
        p.grpPeriodic->show();
        const bool multitone = selected == int(WaveFunction::Multitone);
        showAll({p.tonesPerOctaveLabel, p.tonesPerOctave, p.multitoneSlope, p.excludeProducts},
                multitone);
        // Fills in the period's figures for the multitone or periodic noise panel.
        periodChanged(channel);
        break;
    }
    case WaveFunction::Mls:
        p.grpMLS->show();
        p.boxFrequency->hide();
        p.grpNoise->hide();
        break;
    default: // the periodic waves, or no selection
        setPhaseControlsEnabled(phaseAllowed());
        p.boxFrequency->show();
        break;
    }
    // Runs last so that the bidirectional controls' enabled state matches Loop after the wave
    // change.
    loopLayout();
}

// Sweep shows the range, the log and direction options and the sweep settings, and hides the
// semitone and ±1 steps; Constant does the opposite. Periodic waves return early and keep their
// band controls.
void TfrmGenerator::constantSweepLayout(Channel channel) {
    ChannelPanel& p = panel(channel);
    const auto wave = static_cast<WaveFunction>(p.waveForm->currentIndex());
    if (quelmar::isPeriodic(wave))
        return; // the band shows both frequencies, whatever the radio pair holds
    const bool sweep = p.sweep->isChecked();
    showAll({p.freqFrom, p.freqTo, p.hzTo, p.bidirectional, p.logarithmic, p.fFinal, p.syncSweep,
             p.sweepOptions},
            sweep);
    showAll({p.semiUp, p.semiDown, p.plusOne, p.minusOne}, !sweep);
}

void TfrmGenerator::loopLayout() {
    // The right panel's direction option also needs stereo; the left panel's needs only Repeat.
    const bool repeat = Loop->isChecked();
    left().bidirectional->setEnabled(repeat);
    right().bidirectional->setEnabled(repeat && isStereo());
}

void TfrmGenerator::setRightPanelGreyed(bool greyed) {
    // Grey marks a dependent right panel; otherwise the palette's text colour puts back the normal
    // look.
    const QColor colour = greyed ? QColor(Qt::gray) : palette().color(QPalette::WindowText);
    for (QWidget* control :
         {static_cast<QWidget*>(right().waveForm), static_cast<QWidget*>(right().boxFrequency),
          static_cast<QWidget*>(right().boxAmpMod)}) {
        setFontColour(control, colour);
    }
}

// When the right channel is not independent, every right panel control listed here is disabled and
// its text greyed. Its direction option also needs Loop, and Same as Left is offered only in
// stereo.
void TfrmGenerator::channelsLayout() {
    const bool independent = rightChannelIndependent();
    enableAll({left().tick, right().tick}, independent);
    setPhaseControlsEnabled(phaseAllowed());
    ChannelPanel& r = right();
    enableAll({r.boxFrequency, r.fInit, r.fFinal, r.constant, r.sweep, r.logarithmic, r.amplitude,
               r.barAmplitude, r.levelUnit, r.lblAMfunction, r.lblAMperiod},
              independent);
    r.bidirectional->setEnabled(independent && Loop->isChecked());
    enableAll({r.semiUp, r.semiDown, r.modulationOn, r.waveForm, r.plusOne, r.minusOne, r.grpNoise,
               r.cboCrestFactor, r.grpTwinTone, r.bandLimited, r.grpPeriodic, r.syncSweep},
              independent);
    chkAsLeft->setEnabled(isStereo());
    setRightPanelGreyed(!independent);
}

// Saving needs only a channel that is on; playing also needs an output device. With channels on
// but no device, the play controls keep whatever state they had. With every channel off, they are
// disabled.
void TfrmGenerator::channelOnLayout(bool anyChannelOn) {
    SaveWaveFile1->setEnabled(anyChannelOn);
    const bool playable = anyChannelOn && outputDeviceCount() > 0;
    if (playable || !anyChannelOn) {
        btnON->setEnabled(playable);
        OnOff1->setEnabled(playable);
    }
}

// Unlike channelsLayout, stereo alone decides here, and phase is also disabled whenever either
// panel shows a noise item.
void TfrmGenerator::monoLayout() {
    const bool stereo = isStereo();
    enableAll({left().tick, right().tick}, stereo);
    // The start-up pass tells noise by the word in the shown item text, which also counts the
    // pulses and silence whose padded texts carry it.
    const QString noiseWord = resText(ResId::NoiseWord);
    // This is a substring test on the shown text, so an item counts as noise if its text contains
    // the word anywhere.
    const bool noiseShown = left().waveForm->currentText().contains(noiseWord) ||
                            right().waveForm->currentText().contains(noiseWord);
    setPhaseControlsEnabled(stereo && !noiseShown);
    ChannelPanel& r = right();
    enableAll({r.boxFrequency, r.fInit, r.fFinal, r.constant, r.sweep, r.logarithmic, r.amplitude,
               r.barAmplitude, r.levelUnit, r.heading},
              stereo);
    r.bidirectional->setEnabled(stereo && Loop->isChecked());
    enableAll({r.semiUp, r.semiDown, r.modulationOn, r.waveForm, r.plusOne, r.minusOne}, stereo);
}

void TfrmGenerator::modulationLayout(Channel channel) {
    ChannelPanel& p = panel(channel);
    const bool on = p.modulationOn->isChecked();
    // On the right panel the modulation controls also need Same as Left to be unchecked, because
    // the left channel's modulation applies then.
    const bool enabled = p.isLeft() ? on : on && !chkAsLeft->isChecked();
    for (QWidget* control : p.modulationControls()) {
        control->setEnabled(enabled);
    }
    setFontColour(p.modFunction,
                  enabled ? palette().color(QPalette::WindowText) : QColor(Qt::gray));
}

void TfrmGenerator::periodChanged(Channel channel) {
    // The tones really placed (or the noise's bins) and the crest factor the period reached.
    ChannelPanel& p = panel(channel);
    const std::shared_ptr<const quelmar::Period>& period = model_.period(channel);
    // Runs before the null check, so the shown level and rms follow even when there is no period.
    levelShownFollows(channel); // the rms follows the crest factor
    if (!period) {
        p.periodFigures->clear();
        return;
    }
    const bool multitone = period->request.kind == quelmar::PeriodicKind::Multitone;
    // The crest factor is shown in dB with one decimal in the user's locale: a factor of 2 gives
    // 20·log10(2) ≈ 6.0. A factor of zero or less shows "-".
    const QString crest = period->crestFactor > 0
                              ? QLocale().toString(20 * std::log10(period->crestFactor), 'f', 1)
                              : QStringLiteral("-");
    // The first argument is the number of bins the period really placed, which may differ from the
    // number requested.
    p.periodFigures->setText(
        resText(multitone ? ResId::PeriodFiguresMultitone : ResId::PeriodFiguresNoise)
            .arg(period->bins.size())
            .arg(crest));
}
