// The main window's look: its colours from the colour values, the button pictures of the
// chosen skin and the panel borders.
#include "app/form1.h"

#include "app/modules.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "options/skins.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"

#include <QPushButton>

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
