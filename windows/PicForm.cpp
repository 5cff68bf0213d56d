/*
 * Finds covers for albums that lack one, one album at a time. Form_Load fills two hidden lists in
 * step: each album's folder and each album's display name. Start sends the request for the album
 * at the head of the lists and starts a one-second poll. Once the stored reply holds the result
 * marker, the first picture address is fetched, decoded and saved into the album's folder, and it
 * is written to that album's coverless tracks. Both success and giving up drop the head of the
 * lists and start the next album, and an empty list ends the run.
 */
#include "windows/PicForm.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/progress.h"
#include "controls/slider.h"
#include "options/skins.h"
#include "platform/forms/builders.h"
#include "platform/forms/controls.h"
#include "platform/forms/image.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/net/net.h"
#include "platform/prompts/prompts.h"
#include "platform/shell/shell.h"
#include "tables/song.h"

#include <QImage>
#include <QPushButton>
#include <QSaveFile>
#include <QTextBrowser>
#include <QTimer>

using forms::place;

namespace {

// When an album's display name equals this text, its tracks get the installed nocover picture
// instead of the downloaded file.
const QString unnamedAlbum = QStringLiteral("No Artist Specified - Not Specified");
// The marker both tells the poll that a reply has a result and bounds the search for the <Url>
// element.
const QString resultMarker = QStringLiteral("<ClickUrl>");
// Polls without a result after which an album is given up.
constexpr int pollsAllowed = 4;

QUrl localPage(const QString& name) {
    return QUrl::fromLocalFile(shell::assetPath(QStringLiteral("files/") + name));
}

bool isWebAddress(const QUrl& url) {
    // A URL passes only if it has a host and an http or https scheme. For example,
    // "localhost:8080" parses with scheme "localhost" and no host, so it fails.
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

} // namespace

PicForm::PicForm()
    : Inet1(new net::Fetcher(this)), replyLoader(new net::Fetcher(this)), Timer1(new QTimer(this)) {
    setCaption(QStringLiteral("Cover Art"));
    setWidth(4110);
    setHeight(5070);
    setFixedSize(size());

    Image1 = forms::newImage(this);
    place(Image1, 300, 300, 3510, 3510);
    WebBrowser1 = new QTextBrowser(this);
    // The browser sits over the image in the same rectangle. Command2_Click moves it to left 5000
    // so the picture shows, and ender moves it back.
    place(WebBrowser1, 300, 300, 3510, 3510);

    Slider1 = newProgress(this, 300, 3930, 3510);

    Command2 = forms::newButton(this, QStringLiteral("Start"), 300, 4410, 1680);
    Command1 = forms::newButton(this, QStringLiteral("Cancel"), 2130, 4410, 1680);

    // A left of 4980 is beyond the window's width of 4110, so the label is out of view.
    Label1 = forms::newLabel(this, QString(), 4980, 300, 3000, 600);
    Label1->setFont(QFont(QStringLiteral("Arial"), 8));
    List1 = new forms::ListBox(this);
    List1->hide();
    List2 = new forms::ListBox(this);
    List2->hide();

    // The size cap and timeout are set on the picture fetcher only; the wait for a reply is
    // bounded by the poll count instead.
    Inet1->setSizeCap(pictureSizeCap);
    Inet1->setTimeout(pictureTimeout);
    // With pollsAllowed at 4, the counter passes 4 on the fifth empty poll, so an album is given
    // up after about five seconds.
    Timer1->setInterval(1000);

    connect(Command2, &QPushButton::clicked, this, &PicForm::Command2_Click);
    connect(Command1, &QPushButton::clicked, this, &PicForm::Command1_Click);
    connect(Timer1, &QTimer::timeout, this, &PicForm::Timer1_Timer);
    connect(replyLoader, &net::Fetcher::finished, this, &PicForm::replyLoaded);
    connect(Inet1, &net::Fetcher::finished, this, &PicForm::pictureLoaded);
}

void PicForm::applyLook() {
    for (QWidget* control : std::initializer_list<QWidget*>{this, Command2, Command1})
        app::setBack(control, app::panelcolour);
    app::setFore(Label1, app::textcolour);
    if (const auto panel = app::colourNumber(app::panelcolour)) Slider1->setForeColor(*panel);
    if (const auto text = app::colourNumber(app::textcolour)) Slider1->setForeColor2(*text);
    app::keepTextReadable(this);
}

void PicForm::Form_Load() {
    // Until a cover is stored, the window shows the main window's image bank picture.
    Image1->setPixmap(forms::get<form1>().ImageBank1->pixmap());
    applyLook();
    auto library = app::openLibrary();
    auto albums = library ? library->OpenRecordset(songs::albumsWithoutCover()) : nullptr;
    if (!albums || albums->eof()) {
        prompts::MsgBox(QStringLiteral("All covers appear to be filled"), prompts::vbOKOnly, app::apptitle);
        forms::Unload(*this);
        return;
    }
    // The bar advances only for stored covers, so albums that are given up leave it short of its
    // maximum.
    Slider1->setMax(albums->RecordCount());
    for (; !albums->eof(); albums->MoveNext()) {
        List1->AddItem(albums->text(0));
        List2->AddItem(albums->text(1));
    }
    // Row 0 of both lists is always the album in hand; nexter removes rows from both lists
    // together, which keeps them in step.
    List1->setListIndex(0);
    List2->setListIndex(0);
    timecovervar = 0;
    WebBrowser1->setSource(localPage(QStringLiteral("scan1.htm")));
}

void PicForm::Form_Unload(int& Cancel) {
    (void)Cancel;
    // Polling and both downloads are stopped before the window goes.
    Timer1->stop();
    stopLoading();
}

std::optional<QUrl> PicForm::requestAddress(const QString& service, const QString& displayName) {
    const QUrl host(service.trimmed(), QUrl::StrictMode);
    if (!isWebAddress(host)) return std::nullopt;
    // The name is sent whole: "&", "#" and the like are escaped, not cut off.
    const QByteArray address =
        host.toEncoded(QUrl::StripTrailingSlash) +
        "/ImageSearchService/V1/imageSearch?appid=Oixg-QR-PL&query=" + QUrl::toPercentEncoding(displayName) +
        "&results=2&output=txt";
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

std::optional<QUrl> PicForm::pictureAddress(const QString& reply) {
    const qsizetype result = reply.indexOf(resultMarker);
    if (result < 0) return std::nullopt;
    const QString before = reply.left(result);
    const QString open = QStringLiteral("<Url>");
    const qsizetype start = before.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0) return std::nullopt;
    const qsizetype end = before.indexOf(QStringLiteral("</Url>"), start, Qt::CaseInsensitive);
    if (end < 0) return std::nullopt;
    const QUrl address(before.mid(start + open.size(), end - start - open.size()).trimmed(),
                       QUrl::StrictMode);
    return isWebAddress(address) ? std::optional<QUrl>(address) : std::nullopt;
}

void PicForm::Command2_Click() {
    // While a picture is being stored the next album follows by itself.
    if (storing || List2->ListCount() == 0) return;
    // The service address is read from the environment on each click, including the automatic
    // clicks that nexter makes.
    const auto request = requestAddress(qEnvironmentVariable(serviceVariable), List2->Text());
    if (!request) {
        const QString service = qEnvironmentVariable(serviceVariable);
        prompts::MsgBox(
            service.isEmpty()
                ? QStringLiteral("No image-search service is configured. Set %1 to the address of one "
                                 "(for example http://localhost:8080) and start Varlow again.")
                      .arg(QLatin1String(serviceVariable))
                : QStringLiteral("The image-search service \"%1\" set in %2 is not an http or https "
                                 "address.")
                      .arg(service, QLatin1String(serviceVariable)),
            prompts::vbOKOnly | prompts::vbExclamation, app::apptitle, this);
        return;
    }
    setCursor(Qt::WaitCursor);
    forms::setLeft(WebBrowser1, 5000);
    // Only the reply to this request may decide about this album.
    Text1.clear();
    replyLoader->fetch(*request);
    // The label keeps the last request address.
    Label1->setCaption(request->toString());
    Timer1->start();
}

void PicForm::replyLoaded(const net::Reply& reply) {
    // A failed reply leaves Text1 empty, so the poll runs out and the album is given up.
    if (reply.ok()) Text1 = net::pageText(reply);
}

void PicForm::Timer1_Timer() {
    if (Text1.contains(resultMarker)) {
        Timer1->stop();
        page1();
        return;
    }
    if (++timecovervar > pollsAllowed) giveUp();
}

// The album's tracks keep "No Picture"; the next album follows.
void PicForm::giveUp() {
    // The fetches are stopped and the counter is reset before nexter starts the next album.
    stopLoading();
    Timer1->stop();
    timecovervar = 0;
    nexter();
}

void PicForm::stopLoading() {
    replyLoader->abort();
    Inet1->abort();
    storing = false;
}

void PicForm::page1() {
    Label1->setCaption(Text2);
    const auto address = pictureAddress(Text1);
    if (!address) {
        giveUp();
        return;
    }
    Text2 = address->toString();
    // While this flag is set, a Start click is ignored until pictureLoaded clears it.
    storing = true;
    Inet1->fetch(*address);
}

void PicForm::pictureLoaded(const net::Reply& reply) {
    // The flag is cleared first so that the Command2_Click reached through nexter is not blocked.
    storing = false;
    // Only a 2xx status with a non-empty body counts as a picture.
    const bool answered = reply.ok() && reply.status >= 200 && reply.status < 300 && !reply.bytes.isEmpty();
    if (!answered || !storeCover(reply.bytes)) {
        giveUp();
        return;
    }
    Slider1->setValue(Slider1->Value() + 1);
    nexter();
}

// Writes the picture into the album's folder and points the album's coverless tracks
// at it; false (nothing written) when it is no picture or cannot be written.
bool PicForm::storeCover(const QByteArray& picture) {
    QImage decoded;
    // Bytes that do not decode as an image are rejected before anything is written.
    if (!decoded.loadFromData(picture)) return false;
    const QString folder = List1->Text();
    const QString name = List2->Text();
    // A "/" in the name would point into another folder: the file name alone changes.
    QString fileName = QStringLiteral("zzz_") + name + QStringLiteral(".jpg");
    // For example, "AC/DC - Live" becomes "zzz_AC-DC - Live.jpg". The folder text is joined
    // without a separator, so it must end in one.
    fileName.replace(u'/', u'-');
    const QString coverPath = folder + fileName;
    // QSaveFile writes to a temporary file and replaces coverPath only on commit, so a failed
    // write leaves no partial cover.
    QSaveFile file(coverPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(picture) != picture.size() || !file.commit())
        return false;
    // Hidden like the scanner's cover files, so that no folder-picture rule takes it for
    // another album's cover.
    shell::setHidden(coverPath, true);
    Image1->setPixmap(QPixmap::fromImage(decoded));

    const QString stored =
        name == unnamedAlbum ? shell::assetPath(QStringLiteral("files/nocover.jpg")) : coverPath;
    // Only this album's tracks that still lack a cover: another album of the same folder
    // keeps the cover it has.
    auto library = app::openLibrary();
    auto rows = library ? library->OpenRecordset(songs::coverlessTracksInFolder(folder, name)) : nullptr;
    for (; rows && !rows->eof(); rows->MoveNext()) {
        // Rows that cannot be edited are skipped, and a failed Update does not change the true
        // result.
        if (rows->Edit()) {
            rows->setField(QStringLiteral("AlbumArt"), stored);
            rows->Update();
        }
    }
    return true;
}

void PicForm::nexter() {
    List1->RemoveItem(0);
    List2->RemoveItem(0);
    if (List1->ListCount() == 0) {
        ender();
        return;
    }
    List1->setListIndex(0);
    List2->setListIndex(0);
    timecovervar = 0;
    // The next album is requested at once, without a user click.
    Command2_Click();
}

void PicForm::ender() {
    // The browser is moved back over the picture and shows the closing page, Start is disabled,
    // and the main window is told that the library changed.
    forms::setLeft(WebBrowser1, 300);
    unsetCursor();
    Command2->setEnabled(false);
    WebBrowser1->setSource(localPage(QStringLiteral("scan2.htm")));
    forms::get<form1>().libraryChanged();
}

void PicForm::Command1_Click() {
    Timer1->stop();
    stopLoading();
    // Cancel still runs ender, so the main window picks up the covers stored so far.
    ender();
    forms::Unload(*this);
}
