/*
 * Collects the generator's current state into one map from names to values. Each parameter is read
 * from the window's model at call time and stored under the read-back name of its table row, typed
 * by the row's kind. A few output and program states are then added under fixed keys, so nothing
 * is cached between calls.
 */
#include "window/GeneratorReadBack.h"

#include "audio/TAudioOut.h"
#include "model/Parameters.h"
#include "window/TfrmAbout.h"
#include "window/TfrmGenerator.h"

QVariantMap generatorReadBack(TfrmGenerator& generator) {
    QVariantMap values;
    const quelmar::GeneratorModel& model = generator.model();
    for (const quelmar::Param& param : quelmar::allParams()) {
        const quelmar::ParameterRow& row = quelmar::parameterRow(param.field);
        // Channel fields pick the row's name for their own side; every other field uses the first
        // name.
        const int side = quelmar::isChannelField(param.field) ? quelmar::index(param.channel) : 0;
        const QString name = QString::fromLatin1(row.readBackName[side]);
        const quelmar::ParamValue value = model.value(param);
        switch (row.kind) {
        case quelmar::ValueKind::Text:
            values.insert(name, QString::fromStdString(value.text));
            break;
        case quelmar::ValueKind::Check:
            // Any nonzero number counts as checked, so a stored 2 reads back as true.
            values.insert(name, value.number != 0);
            break;
        case quelmar::ValueKind::Item:
            values.insert(name, value.number);
            break;
        }
        // The radio pair's other half.
        if (param.field == quelmar::Field::Constant)
            values.insert(param.channel == Channel::Left ? QStringLiteral("chkSweepLeft")
                                                         : QStringLiteral("chkSweepRight"),
                          value.number == 0);
    }
    values.insert(ReadBackPlaying, generator.playing());
    values.insert(ReadBackPaused, generator.AudioOut1->Paused());
    values.insert(ReadBackDropouts, generator.dropouts());
    values.insert(ReadBackPresetsChanged, generator.presetsChanged());
    values.insert(ReadBackLanguage, TfrmAbout::languageName());
    // Counters of the output's health (dropouts, late buffers) belong here, each under a name
    // of its own, once the streaming component keeps them.
    return values;
}
