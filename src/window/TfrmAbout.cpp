#include "window/TfrmAbout.h"

#include "storage/ResourceText.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("About ") + resText(ResId::ProductName));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    lblProductName = new QLabel(resText(ResId::ProductName), this);
    lblProductName->setObjectName("lblProductName");
    QFont big = lblProductName->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    lblProductName->setFont(big);
    lblVersion = new QLabel(QStringLiteral("Version ") + QStringLiteral(QUELMAR_VERSION), this);
    lblVersion->setObjectName("lblVersion");
    auto* description = new QLabel(QStringLiteral("Two-channel audio test-signal generator"), this);
    lblHomePage = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(HomePage), this);
    lblHomePage->setObjectName("lblHomePage");
    lblHomePage->setOpenExternalLinks(true);
    auto* close = new QPushButton(QStringLiteral("OK"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    for (QWidget* part : {static_cast<QWidget*>(lblProductName), static_cast<QWidget*>(lblVersion),
                          static_cast<QWidget*>(description), static_cast<QWidget*>(lblHomePage),
                          static_cast<QWidget*>(close)}) {
        layout->addWidget(part, 0, Qt::AlignHCenter);
    }
}
