#include "app/form1.h"

#include "app/modules.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/prompts/prompts.h"
#include "tables/song.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include <utility>

namespace {

// Mouse buttons in the old numbering: left 1, right 2, middle 4.
int buttonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

} // namespace

bool form1::eventFilter(QObject* watched, QEvent* event) {
    const QString name = watched->objectName();
    const int index = forms::ControlArray<QWidget>::indexOf(watched);
    switch (event->type()) {
    case QEvent::MouseMove:
        if (name == QLatin1String("Image1"))
            Image1_MouseMove(index);
        else if (name == QLatin1String("Label1"))
            Label1_MouseMove(index);
        else if (name == QLatin1String("Charlabel"))
            Charlabel_MouseMove(index);
        else if (name == QLatin1String("Image6"))
            Image6_MouseMove();
        else if (name == QLatin1String("Label6"))
            Label6_MouseMove();
        else if (name == QLatin1String("Picture2"))
            Picture2_MouseMove();
        else if (name == QLatin1String("Image7"))
            Image7_MouseMove();
        else if (name == QLatin1String("Image8"))
            Image8_MouseMove();
        else if (name == QLatin1String("Image11") || name == QLatin1String("Image12") ||
                 name == QLatin1String("Image13"))
            static_cast<QWidget*>(watched)->hide();
        // Each control has its own mouse events, as the old controls did: a move over a
        // picture must not also count as a move over the panel beneath it.
        return watched != Picture2;
    case QEvent::MouseButtonPress:
        if (name == QLatin1String("Image1"))
            Image1_MouseDown(index, buttonCode(static_cast<QMouseEvent*>(event)->button()));
        else if (name == QLatin1String("Label4"))
            Label4->setFrameShape(QFrame::Box);
        break;
    case QEvent::MouseButtonDblClick:
        // The second click of a double click is no click of its own; nor does it reach
        // the panel beneath.
        doubleClicked = watched;
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            break;
        if (std::exchange(doubleClicked, nullptr) == watched)
            break;
        if (name == QLatin1String("Label4"))
            Label4->setFrameShape(QFrame::NoFrame);
        else if (name == QLatin1String("Image2"))
            Image2_Click();
        else if (name == QLatin1String("Image3"))
            Image3_Click();
        else if (name == QLatin1String("Image4"))
            Image4_Click();
        else if (name == QLatin1String("Image5"))
            Image5_Click();
        else if (name == QLatin1String("Image10"))
            Image10_Click();
        else if (name == QLatin1String("ImagePic"))
            ImagePic_Click();
        break;
    default:
        break;
    }
    return Form::eventFilter(watched, event);
}

void form1::Image1_MouseDown(int Index, int Button) {
    const forms::Label* caption = (*Label1)[Index];
    if (!caption || caption->Caption().isEmpty())
        return;
    marker = Index;
    app::selalbum = caption->Caption();
    const bool playlist = Mode == app::mode::Playlist;
    if (Button == 1) {
        if (!playlist) {
            newTrackSource();
            picker();
        } else if (windowTitle().contains(QLatin1String("The top"))) {
            prompts::MsgBox(QStringLiteral("Sorry - This is an automated PlayList and can't be edited"),
                            prompts::vbOKOnly, app::apptitle, this);
        } else {
            showTrackListing();
        }
        return;
    }
    if (playlist) {
        prompts::MsgBox(QStringLiteral("Not available in this mode."), prompts::vbOKOnly, app::apptitle, this);
        return;
    }
    bool skip = false;
    if (auto library = app::openLibrary()) {
        auto row = library->OpenRecordset(songs::albumSkip(caption->Caption()));
        skip = row && !row->eof() && app::CStr(row->field(0)) == QStringLiteral("True");
    }
    mnuskip->setChecked(skip);
    mnumain->popup(QCursor::pos());
}

void form1::picker() {
    const forms::Label* caption = (*Label1)[marker];
    if (!caption || caption->Caption().isEmpty())
        return;
    SongsTidy->Clear();
    const auto filter = genre == app::noGenreFilter ? std::nullopt : std::optional<QString>(genre);
    auto library = app::openLibrary();
    auto tracks = library ? library->OpenRecordset(songs::albumTracks(caption->Caption(), filter)) : nullptr;
    ImagePic->setPixmap((*Image1)[marker]->pixmap());
    if (tracks) {
        if (!tracks->eof())
            LblPlaying->setCaption(tracks->text(4));
        for (; !tracks->eof(); tracks->MoveNext()) {
            const QString title = tracks->text(1);
            SongsTidy->AddItem(title);
            if (albumshuff)
                shufflist->AddItem(title);
        }
    }
    SongsTidy->setListIndex(0);
    if (Mode != app::mode::Jukemode)
        player();
}

void form1::Image1_MouseMove(int Index) {
    if (bouncevar)
        if (QLabel* cover = (*Image1)[Index])
            cover->setFrameShape(QFrame::NoFrame);
    lastthumb = Index;
}

void form1::Image6_MouseMove() {
    if (bouncevar)
        if (QLabel* cover = (*Image1)[lastthumb])
            cover->setFrameShape(QFrame::Box);
    letterbar->hide();
}

void form1::Label1_MouseMove(int Index) {
    if (forms::Label* caption = (*Label1)[Index])
        caption->setToolTip(caption->text());
}

void form1::Picture2_MouseMove() {
    Image8->show();
    Image3->hide();
    Image7->show();
    Image2->hide();
    Image11->show();
    Image12->show();
    Image13->show();
}

void form1::Image7_MouseMove() {
    Image7->hide();
    Image2->show();
}

void form1::Image8_MouseMove() {
    Image8->hide();
    Image3->show();
}
