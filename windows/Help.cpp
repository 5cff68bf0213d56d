/*
 * Help window that shows the help page installed with the program's assets in a text browser. A
 * layout with zero margins makes the browser fill the window; when the page file is missing, a
 * short "not found" page naming the expected path is shown instead.
 */
#include "windows/Help.h"

#include "platform/shell/shell.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

Help::Help() {
    setCaption(QStringLiteral("Varlow Help"));
    setWidth(12000);
    setHeight(9600);
    WebBrowser1 = new QTextBrowser(this);
    // The page fills the window at any size.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
}

Help& Help::open(forms::Form& owner) {
    Help& window = forms::get<Help>();
    window.Show(&owner);
    return window;
}

void Help::Form_Load() {
    const QString page = shell::assetPath(QStringLiteral("files/help.htm"));
    // Only an existing regular file is loaded; a directory or a missing path falls through to the
    // message.
    if (QFileInfo(page).isFile()) {
        WebBrowser1->setSource(QUrl::fromLocalFile(page));
        return;
    }
    // The path is HTML-escaped so that characters such as "<" or "&" in it are shown rather than
    // read as markup.
    WebBrowser1->setHtml(QStringLiteral("<h3>Help page not found</h3><p>") + page.toHtmlEscaped() +
                         QStringLiteral("</p>"));
}
