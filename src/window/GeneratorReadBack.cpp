#include "window/GeneratorReadBack.h"

#include "audio/TAudioOut.h"
#include "widgets/PictureListDelegate.h"
#include "window/ChannelPanel.h"
#include "window/TfrmGenerator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace {

void addText(QVariantMap& values, const QLineEdit* edit) {
    values.insert(edit->objectName(), edit->text());
}

void addChecked(QVariantMap& values, const QAbstractButton* box) {
    values.insert(box->objectName(), box->isChecked());
}

void addIndex(QVariantMap& values, const QComboBox* list) {
    values.insert(list->objectName(), list->currentIndex());
}

} // namespace

QVariantMap generatorReadBack(TfrmGenerator& generator) {
    QVariantMap values;
    for (Channel channel : quelmar::kChannels) {
        const ChannelPanel& p = generator.panel(channel);
        for (const QLineEdit* edit :
             {p.fInit, p.fFinal, p.amplitude, p.modPeriod, p.modDepth, p.modPhase})
            addText(values, edit);
        for (const QAbstractButton* box : std::initializer_list<const QAbstractButton*>{
                 p.constant, p.sweep, p.logarithmic, p.bidirectional, p.modulationOn, p.tick})
            addChecked(values, box);
        addIndex(values, p.waveForm);
        addIndex(values, p.modFunction);
    }
    addText(values, generator.Duration);
    addText(values, generator.PhaseEdit);
    addChecked(values, generator.Loop);
    addChecked(values, generator.chkSync);
    addIndex(values, generator.cboChannels);
    addIndex(values, generator.WaveDevice);

    values.insert(ReadBackPlaying, generator.playing());
    values.insert(ReadBackPaused, generator.AudioOut1->Paused());
    values.insert(ReadBackDropouts, generator.dropouts());
    // Counters of the output's health (dropouts, late buffers) belong here, each under a name
    // of its own, once the streaming component keeps them.
    return values;
}
