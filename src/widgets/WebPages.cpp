#include "widgets/WebPages.h"

#include "storage/ResourceText.h"
#include "widgets/DialogService.h"

#include <QDesktopServices>
#include <utility>

namespace {

WebPageOpener& installedOpener() {
    static WebPageOpener opener;
    return opener;
}

} // namespace

WebPageOpener setWebPageOpener(WebPageOpener opener) {
    return std::exchange(installedOpener(), std::move(opener));
}

bool openWebPage(const QString& address) {
    const QUrl url(address);
    const WebPageOpener& opener = installedOpener();
    const bool opened = opener ? opener(url) : QDesktopServices::openUrl(url);
    if (!opened)
        dialogs().error(resText(ResId::ProductName), resText(ResId::PageNotOpened).arg(address));
    return opened;
}
