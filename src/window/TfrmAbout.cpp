/*
 * Builds the non-modal About dialog in code: product name, version, description, interface
 * language, a home page link and an OK button that closes the dialog. All of them are stacked and
 * centred in one vertical layout.
 */
#include "window/TfrmAbout.h"

#include "storage/ResourceText.h"
#include "widgets/WebPages.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// tr on the German name returns the loaded translation's text, so the name follows the interface
// language; the read-back reports this same text.
QString TfrmAbout::languageName() {
    return tr("Deutsch");
}

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle(resText(ResId::AboutCaption).arg(resText(ResId::ProductName)));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblProductName = new QLabel(resText(ResId::ProductName), this);
    lblProductName->setObjectName("lblProductName");
    QFont big = lblProductName->font();
    // Example: a 9-point default becomes 14.4 points.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblProductName->setFont(big);
    lblVersion = new QLabel(tr("Version ") + QStringLiteral(QUELMAR_VERSION), this);
    lblVersion->setObjectName("lblVersion");
    auto* description = new QLabel(resText(ResId::AboutDescription), this);
    lblLanguage = new QLabel(tr("Sprache: %1").arg(languageName()), this);
    lblLanguage->setObjectName("lblLanguage");
    lblLanguage->setToolTip(tr("Für einen Start mit --lang de oder --lang en wählbar, sonst "
                               "nach der Sprache des Systems: Deutsch für Deutsch, Englisch für "
                               "alle anderen."));
    // The address serves both as the link target and as the visible text.
    lblHomePage = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(HomePage), this);
    lblHomePage->setObjectName("lblHomePage");
    // Opened by the program, so a desktop without a browser gets a message instead of silence.
    connect(lblHomePage, &QLabel::linkActivated, this,
            [](const QString& link) { openWebPage(link); });
    auto* close = new QPushButton(resText(ResId::ButtonOkText), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The casts turn the different label and button types into one initializer list of QWidget
    // pointers.
    for (QWidget* part : {static_cast<QWidget*>(lblProductName), static_cast<QWidget*>(lblVersion),
                          static_cast<QWidget*>(description), static_cast<QWidget*>(lblLanguage),
                          static_cast<QWidget*>(lblHomePage), static_cast<QWidget*>(close)}) {
        layout->addWidget(part, 0, Qt::AlignHCenter);
    }
}
