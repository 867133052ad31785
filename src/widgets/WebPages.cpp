#include "widgets/WebPages.h"

#include "storage/ResourceText.h"
#include "widgets/DesktopOpener.h"
#include "widgets/DialogService.h"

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
    const auto tell = [address] {
        dialogs().error(resText(ResId::ProductName), resText(ResId::PageNotOpened).arg(address));
    };
    const WebPageOpener& opener = installedOpener();
    // The desktop may take the page and find no browser only afterwards; then it is told then.
    const bool opened = opener ? opener(url) : openOnDesktop(url, tell);
    if (!opened)
        tell();
    return opened;
}
