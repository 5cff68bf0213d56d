#pragma once

#include "platform/forms/form.h"

#include <QUrl>

#include <chrono>
#include <optional>

class QPushButton;
class QTextBrowser;
class QTimer;
class Slider;
namespace forms {
class Image;
class Label;
class ListBox;
} // namespace forms
namespace net {
class Fetcher;
struct Reply;
} // namespace net

// The web cover finder: asks an image-search service for each album without a cover,
// stores the first picture found in the album's folder and points the album's tracks at
// it, one album after another, then rebuilds the main window's grid.
//
// The service is named by the environment variable VARLOW_IMAGE_SEARCH (its http or
// https address, e.g. http://localhost:8080); without it "Start" says so and does nothing.
class PicForm : public forms::Form {
    Q_OBJECT
public:
    PicForm();

    static constexpr const char* serviceVariable = "VARLOW_IMAGE_SEARCH";
    // A picture larger than this is not a cover, nor one that takes longer to come.
    static constexpr qint64 pictureSizeCap = 20 * 1024 * 1024;
    static constexpr std::chrono::seconds pictureTimeout{30};

    forms::Image* Image1 = nullptr;      // the cover in hand
    QTextBrowser* WebBrowser1 = nullptr; // the local pages, over the picture
    Slider* Slider1 = nullptr;           // one step per stored cover
    QPushButton* Command2 = nullptr;     // "Start"
    QPushButton* Command1 = nullptr;     // "Cancel"
    forms::Label* Label1 = nullptr;      // outside the visible area: the last address asked for
    forms::ListBox* List1 = nullptr;     // hidden: the folder of each album still to do
    forms::ListBox* List2 = nullptr;     // hidden: the display name of each album still to do
    net::Fetcher* Inet1 = nullptr;       // downloads the picture
    net::Fetcher* replyLoader = nullptr; // loads the service's reply
    QTimer* Timer1 = nullptr;            // polls the reply once a second

    QString Text1;        // the text of the reply to the request in hand
    QString Text2;        // the picture address taken from it
    int timecovervar = 0; // polls without a result for the album in hand

    void Command2_Click();
    void Timer1_Timer();
    void page1();
    void nexter();
    void ender();
    void Command1_Click();
    // Colours the window's own controls from the current colour texts.
    void applyLook();

    // The service's request address for one album; std::nullopt when `service` is no
    // http or https address.
    static std::optional<QUrl> requestAddress(const QString& service, const QString& displayName);
    // The address in the first <Url> element before the first "<ClickUrl>" of a reply,
    // when it is an http or https address.
    static std::optional<QUrl> pictureAddress(const QString& reply);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void replyLoaded(const net::Reply& reply);
    void pictureLoaded(const net::Reply& reply);
    bool storeCover(const QByteArray& picture);
    void giveUp();
    void stopLoading();

    bool storing = false; // a picture is on its way for the album in hand
};
