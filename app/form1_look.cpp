// The main window's look: its colours from the colour values, the button pictures of the
// chosen skin and the panel borders; and what the settings window changes at once.
#include "app/form1.h"

#include "app/modules.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "options/skins.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "platform/forms/twips.h"
#include "player/mediastrip.h"

#include <QPushButton>
#include <QTimer>

#include <algorithm>

void form1::applyLook() {
    using app::setBack, app::setFore, app::skinPicture;
    setBack(this, app::backcolour);
    app::sliderColours(Slider1);
    setBack(Picture3, app::panelcolour);
    if (const auto colour = app::colourNumber(app::panelcolour)) Fader1->setBackColor(*colour);
    if (const auto colour = app::colourNumber(app::textcolour)) Fader1->setHalfMarkColor(*colour);
    for (QPushButton* button : {Command1, Command2, Command3, Command4})
        setBack(button, app::panelcolour);
    setBack(Shape3, app::panelcolour);
    setFore((*Label1)[0], app::textcolour);
    setFore(Label4, app::textcolour);
    setFore(SongsTidy, app::textcolour);
    setFore(LblPlaying, app::textcolour);
    for (QWidget* panel : std::initializer_list<QWidget*>{Frame2, Picture1, Picture2, SongsTidy})
        setBack(panel, app::panelcolour);

    skinPicture(Image12, QStringLiteral("mode-up.gif"));
    skinPicture(Image5, QStringLiteral("mode-dn.gif"));
    skinPicture(Image13, QStringLiteral("options-up.gif"));
    skinPicture(Image4, QStringLiteral("options-dn.gif"));
    skinPicture(Image7, QStringLiteral("left-up.gif"));
    skinPicture(Image2, QStringLiteral("left-dn.gif"));
    skinPicture(Image8, QStringLiteral("right-up.gif"));
    skinPicture(Image3, QStringLiteral("right-dn.gif"));
    skinPicture(Image11, QStringLiteral("q-up.gif"));
    skinPicture(Image10, QStringLiteral("q-dn.gif"));
}

void form1::setPanelLook(QFrame::Shadow look) {
    for (QFrame* panel : std::initializer_list<QFrame*>{Picture1, Picture2}) {
        panel->setFrameStyle(look == QFrame::Plain ? QFrame::NoFrame : QFrame::Panel | look);
        app::setBack(panel, app::panelcolour);
    }
}

void form1::paintPanels(const QColor& colour) {
    for (QWidget* panel : std::initializer_list<QWidget*>{Frame2, Picture1, Picture2, SongsTidy})
        forms::setBackColor(panel, colour);
}

void form1::paintWindow(const QColor& colour) {
    forms::setBackColor(this, colour);
}

// Every album name of the grid (the first at least), the track list and the album listed.
void form1::paintText(const QColor& colour) {
    for (int slot = 0; slot < std::max(X, 1); ++slot)
        if (forms::Label* caption = (*Label1)[slot]) forms::setForeColor(caption, colour);
    forms::setForeColor(SongsTidy, colour);
    forms::setForeColor(LblPlaying, colour);
}

// The first album name: the grid gives its font to the others when it is next built.
void form1::setAlbumNameSize(qreal points) {
    QFont font = (*Label1)[0]->font();
    font.setPointSizeF(points);
    (*Label1)[0]->setFont(font);
}

void form1::setTrackListSize(qreal points) {
    QFont font = SongsTidy->font();
    font.setPointSizeF(points);
    SongsTidy->setFont(font);
}

QPixmap form1::background() const {
    return Image6->pixmap();
}

void form1::setBackground(const QPixmap& picture) {
    if (picture.isNull())
        Image6->clear();
    else
        Image6->setPixmap(picture);
}

// The background picture shown now on the right-hand panel too, or the panel cleared.
void form1::showRightPanelPicture(bool shown) {
    if (shown && !Image6->pixmap().isNull())
        Image9->setPixmap(Image6->pixmap());
    else
        Image9->clear();
}

// The media player's own transport strip in place of ours, or ours back at its place.
void form1::useOwnInterface(bool own) {
    media1View->setVisible(own);
    if (own) {
        Picture3->hide();
        Timer2->stop();
    } else {
        Picture3->show();
        forms::setTop(Picture3, 360);
        forms::setLeft(Picture3, 120);
        Timer2->start();
    }
}

void form1::setFirstCoverSize(int twips) {
    twips = std::min(twips, largestCover());
    QLabel* cover = (*Image1)[0];
    if (forms::Width(cover) != twips) forms::setWidth(cover, twips);
    if (forms::Height(cover) != twips) forms::setHeight(cover, twips);
}
