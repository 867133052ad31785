// The generator window's menu entries that act on their own, its output-device list, and the
// labels and links that open other windows, programs or pages.
#include "window/TfrmGenerator.h"

#include "audio/TAudioOut.h"
#include "storage/ResourceText.h"
#include "widgets/ClickableLabel.h"
#include "widgets/DialogService.h"
#include "widgets/FileDialogFolders.h"
#include "widgets/HelpTopics.h"
#include "widgets/ScriptEditorLauncher.h"
#include "widgets/WebPages.h"
#include "window/ChannelPanel.h"
#include "window/MainMenu.h"
#include "window/TfrmAbout.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The maker's pages and the article on the RMS value the crest-factor label leads to.
constexpr const char* SoftwarePage = "https://harwick.example/software/";
constexpr const char* RmsArticle = "https://de.wikipedia.org/wiki/Effektivwert";

struct Program {
    const char* name;
    QStringList arguments;
};

// The sound server's mixers, best first; whichever is installed opens.
const Program VolumeControls[] = {
    {"pavucontrol", {}},
    {"pwvucontrol", {}},
    {"gnome-control-center", {QStringLiteral("sound")}},
};

} // namespace

void TfrmGenerator::createMainMenu() {
    buildMainMenu(*this);
    for (const char* companion : {"FreqSlider1", "FrequencyDisplay1", "WaveformDisplay1"})
        menuEntry(companion)->setCheckable(true);
    showDitherChecks();
    menuEntry("MoreSoftware1")->setToolTip(QString::fromLatin1(SoftwarePage));
    connect(WaveDevice, &QComboBox::activated, this, &TfrmGenerator::WaveDeviceChange);
    new ClickableLabel(lblFS, [this] { lblFSClick(); });
    new ClickableLabel(lblCorrectionAlert, [this] { lblFSClick(); });
    // The resampling notice opens the page that says how the server keeps the rate.
    new ClickableLabel(lblResampled, [] { openHelpTopic(HelpOutputSettings); });
    new ClickableLabel(left().crestLabel, [] { openWebPage(QLatin1String(RmsArticle)); });
    new ClickableLabel(right().crestLabel, {});
    left().crestLabel->setCursor(Qt::WhatsThisCursor);
    right().crestLabel->setCursor(Qt::WhatsThisCursor);
}

QAction* TfrmGenerator::menuEntry(const char* name) const {
    return findChild<QAction*>(QString::fromLatin1(name));
}

void TfrmGenerator::Exit1Click() {
    if (AudioOut1->Active()) {
        AudioOut1->StopAtOnce();
    }
    close();
}

void TfrmGenerator::Compatibilitysettings1Click() {
    // Changed output settings apply to the next start, so nothing may keep playing the old ones.
    AudioOut1->StopAtOnce();
    emit outputSettingsRequested();
}

void TfrmGenerator::lblFSClick() {
    Compatibilitysettings1Click();
}

void TfrmGenerator::Recheckoutputdevices1Click() {
    // A USB interface plugged in after the start is found only by a fresh scan; while the
    // output plays, the scan waits for the next rebuild.
    if (!outputActive())
        rescanOutputDevices(AudioOut1->Backend());
    WaveDevice->clear();
    WaveDevice->addItems(outputDeviceListItems(AudioOut1->Backend()));
    WaveDevice->setCurrentIndex(0);
    WaveDeviceChange();
}

void TfrmGenerator::WaveDeviceChange() {
    const int device = WaveDevice->currentIndex() - 1;
    AudioOut1->setWaveDevice(device < 0 ? TAudioOut::WAVE_MAPPER : std::uint32_t(device));
}

void TfrmGenerator::Introduction1Click() {
    openHelpTopic(HelpIntroduction);
}

void TfrmGenerator::Help1Click() {
    openHelpTopic(HelpGeneratorWindow);
}

void TfrmGenerator::MoreSoftware1Click() {
    openWebPage(menuEntry("MoreSoftware1")->toolTip());
}

void TfrmGenerator::WindowsVolumeControl1Click() {
    QStringList lookedFor;
    for (const Program& program : VolumeControls) {
        const QString name = QString::fromLatin1(program.name);
        lookedFor << name;
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty() && QProcess::startDetached(path, program.arguments))
            return;
    }
    // Without any of them the entry would do nothing at all; say what would have opened.
    dialogs().information(
        resText(ResId::ProductName),
        resText(ResId::NoVolumeControl).arg(lookedFor.join(QStringLiteral(", "))));
}

void TfrmGenerator::OpenNewGeneratorWindow1Click() {
    // A further, independent generator: its own window, settings snapshot, memories and output.
    // It would restore this window's stored place and cover it exactly; it opens offset from
    // this one instead. A failure to start it is not reported.
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setArguments({QStringLiteral("/nosplash")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QPoint place = pos() + QPoint(NewWindowOffset, NewWindowOffset);
    environment.insert(QString::fromLatin1(WindowPlaceVariable),
                       QStringLiteral("%1,%2").arg(place.x()).arg(place.y()));
    process.setProcessEnvironment(environment);
    process.startDetached();
}

void TfrmGenerator::OpenScriptEditor1Click() {
    ScriptEditorLauncher().open(this);
}

void TfrmGenerator::RunScript1Click() {
    // A script changes what a running signal depends on, so the output stops first.
    AudioOut1->StopAtOnce();
    FileDialogRequest request;
    request.title = dialogTitles.OpenDialog2;
    request.filter = tr("QLM-Skript (*.qls);;Alle Dateien (*)");
    request.initialPath = filedialogfolders::openFolder();
    request.parent = this;
    const QString fileName = dialogs().askFileName(request);
    filedialogfolders::rememberOpened(fileName);
    if (!fileName.isEmpty() && runScript)
        runScript(fileName);
}

void TfrmGenerator::About2Click() {
    if (about_ == nullptr) {
        about_ = new TfrmAbout(this);
    }
    about_->show();
    about_->raise();
    about_->activateWindow();
}
