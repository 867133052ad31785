/*
 * Provides a dialog that edits the generator's sweep fades, silences and timing marker by their
 * stored parameter names. Each edit's object name doubles as the parameter name: showValues looks
 * the parameter up by that name to show its value text, and apply hands the name with the entered
 * text to the model's setByName. accept closes the dialog only when apply took every value.
 */
#include "window/TfrmSweepOptions.h"

#include "storage/ResourceText.h"
#include "widgets/DialogService.h"
#include "window/TfrmGenerator.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

#include <utility>

TfrmSweepOptions::TfrmSweepOptions(TfrmGenerator& generator)
    : QDialog(&generator), generator_(generator) {
    setObjectName("frmSweepOptions");
    setWindowTitle(tr("Gleitsinus für Messungen"));
    auto* layout = new QFormLayout(this);
    // Creates a labelled edit whose object name is also the name the model knows the parameter by,
    // so that name must match a stored parameter name.
    const auto field = [this, layout](const char* name, const QString& caption) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        layout->addRow(caption, edit);
        return edit;
    };
    SweepFadeIn = field("SweepFadeIn", tr("Einblenden (ms)"));
    SweepFadeOut = field("SweepFadeOut", tr("Ausblenden (ms)"));
    SweepSilenceBefore = field("SweepSilenceBefore", tr("Stille davor (ms)"));
    SweepSilenceAfter = field("SweepSilenceAfter", tr("Stille danach (ms)"));
    SweepMarker = new QComboBox(this);
    SweepMarker->setObjectName("SweepMarker");
    // In the order of the marker's list (synthesis' SweepMarker).
    SweepMarker->addItems({tr("aus"), tr("Klick vor dem Gleitsinus"),
                           tr("Chirp vor dem Gleitsinus"), tr("Klick auf dem rechten Kanal"),
                           tr("Chirp auf dem rechten Kanal")});
    layout->addRow(tr("Zeitmarke"), SweepMarker);
    auto* note = new QLabel(tr("Die Werte gelten für jeden Gleitsinus beider Kanäle; ein "
                               "synchronisierter Gleitsinus hat die Länge, die aus L folgt."),
                            this);
    note->setWordWrap(true);
    layout->addRow(note);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addRow(buttons);
}

void TfrmSweepOptions::showValues() {
    const quelmar::GeneratorModel& model = generator_.model();
    for (QLineEdit* edit : {SweepFadeIn, SweepFadeOut, SweepSilenceBefore, SweepSilenceAfter}) {
        // The result is dereferenced unchecked, which relies on every edit's object name naming an
        // existing parameter.
        const auto param = quelmar::paramByStoredName(edit->objectName().toStdString());
        edit->setText(QString::fromStdString(model.valueText(*param)));
    }
    // The combo index is the model's sweepMarker value, in the order of the list above.
    SweepMarker->setCurrentIndex(model.wide().sweepMarker);
}

bool TfrmSweepOptions::apply() {
    quelmar::GeneratorModel& model = generator_.model();
    const std::pair<QString, QString> values[] = {
        {SweepFadeIn->objectName(), SweepFadeIn->text()},
        {SweepFadeOut->objectName(), SweepFadeOut->text()},
        {SweepSilenceBefore->objectName(), SweepSilenceBefore->text()},
        {SweepSilenceAfter->objectName(), SweepSilenceAfter->text()},
        {SweepMarker->objectName(), QString::number(SweepMarker->currentIndex())},
    };
    for (const auto& [name, text] : values) {
        const quelmar::SetResult result = model.setByName(name.toStdString(), text.toStdString());
        // Values are applied one by one in the order listed, so a refused one stops the loop at
        // that point and shows the model's reason under the product name.
        if (!result.ok) {
            dialogs().error(resText(ResId::ProductName), QString::fromStdString(result.problem));
            return false;
        }
    }
    return true;
}

void TfrmSweepOptions::accept() {
    // On failure the dialog stays open with the entries as typed, so the user can correct the
    // refused value.
    if (apply())
        QDialog::accept();
}
