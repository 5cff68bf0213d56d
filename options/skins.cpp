#include "options/skins.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/fader.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"
#include "platform/forms/label.h"
#include "platform/forms/listbox.h"
#include "ripper/VarlowRip.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace app {
namespace {

// Each colour and each picture is applied on its own: one bad colour text or missing
// picture leaves only that one as it was.
void back(QWidget* control, const QString& colour) { forms::setBackColor(control, colourFromText(colour)); }
void fore(QWidget* control, const QString& colour) { forms::setForeColor(control, colourFromText(colour)); }

void sliderColours(Slider* bar) {
    if (const auto colour = colourNumber(panelcolour))
        bar->setForeColor(*colour);
    if (const auto colour = colourNumber(textcolour))
        bar->setForeColor2(*colour);
    if (const auto colour = colourNumber(backcolour))
        bar->setBackColor(*colour);
}

void picture(QLabel* image, const QString& file) {
    if (const auto loaded = forms::LoadPicture(skinpath + file))
        image->setPixmap(*loaded);
}

void panels(QFrame::Shadow look) {
    form1& main = forms::get<form1>();
    for (QFrame* panel : {main.Picture1, main.Picture2}) {
        panel->setFrameStyle(look == QFrame::Plain ? QFrame::NoFrame : QFrame::Panel | look);
        back(panel, panelcolour);
    }
}

} // namespace

void skinloader() {
    form1& main = forms::get<form1>();
    back(&main, backcolour);
    sliderColours(main.Slider1);
    back(main.Picture3, panelcolour);
    if (const auto colour = colourNumber(panelcolour))
        main.Fader1->setBackColor(*colour);
    if (const auto colour = colourNumber(textcolour))
        main.Fader1->setHalfMarkColor(*colour);
    for (QPushButton* button : {main.Command1, main.Command2, main.Command3, main.Command4})
        back(button, panelcolour);
    back(main.Shape3, panelcolour);
    fore((*main.Label1)[0], textcolour);
    fore(main.Label4, textcolour);
    fore(main.SongsTidy, textcolour);
    fore(main.LblPlaying, textcolour);
    for (QWidget* panel : std::initializer_list<QWidget*>{main.Frame2, main.Picture1, main.Picture2, main.SongsTidy})
        back(panel, panelcolour);

    picture(main.Image12, QStringLiteral("mode-up.gif"));
    picture(main.Image5, QStringLiteral("mode-dn.gif"));
    picture(main.Image13, QStringLiteral("options-up.gif"));
    picture(main.Image4, QStringLiteral("options-dn.gif"));
    picture(main.Image7, QStringLiteral("left-up.gif"));
    picture(main.Image2, QStringLiteral("left-dn.gif"));
    picture(main.Image8, QStringLiteral("right-up.gif"));
    picture(main.Image3, QStringLiteral("right-dn.gif"));
    picture(main.Image11, QStringLiteral("q-up.gif"));
    picture(main.Image10, QStringLiteral("q-dn.gif"));
}

void flatpanels() { panels(QFrame::Plain); }

void raisedpanels() { panels(QFrame::Raised); }

void ripskin() {
    VarlowRip& rip = forms::get<VarlowRip>();
    back(&rip, backcolour);
    sliderColours(rip.Progc);
    sliderColours(rip.PrgTotal);
    for (QWidget* control : std::initializer_list<QWidget*>{
             rip.cboDevices, rip.Combo1, rip.Combo2, rip.cboWMACodecs, rip.cboWMAFormat, rip.cboMP3Bit,
             rip.cboMP3VBRBit, rip.cboQualityMP3, rip.cboConvertTo, rip.Label2, rip.txtdest, rip.Label4,
             rip.Label6, rip.Text1, rip.Text2, rip.txtyear, rip.Label7}) {
        fore(control, textcolour);
        back(control, panelcolour);
    }
    for (QWidget* label : std::initializer_list<QWidget*>{rip.lblWMACodec, rip.lblWMAFormat, rip.Label5,
                                                          rip.lblMP3Bit, rip.lblMP3VBRMaxBit, rip.lblMP3VBRQ})
        fore(label, textcolour);
    for (QWidget* control : std::initializer_list<QWidget*>{
             rip.froToMP3, rip.froToWMA, rip.chkMP3VBR, rip.Command4, rip.cmdRip, rip.cmdStop, rip.PicStatus})
        back(control, panelcolour);
    for (QWidget* button : std::initializer_list<QWidget*>{rip.Command2, rip.cmdCancel, rip.cmdCloseCD,
                                                           rip.cmdOpenCD, rip.Command1})
        back(button, backcolour);

    // A panel colour of 0 gives the track list the tooltip background instead.
    const QColor listBack = colourNumber(panelcolour) == 0
                                ? QApplication::palette().color(QPalette::ToolTipBase)
                                : colourFromText(panelcolour);
    forms::setBackColor(rip.lvwTracks, listBack);
    fore(rip.lvwTracks, textcolour);
    if (const auto picture = forms::LoadPicture(rippicpath)) {
        QPalette palette = rip.lvwTracks->palette();
        palette.setBrush(QPalette::Base, QBrush(*picture));
        rip.lvwTracks->setPalette(palette);
    }
}

} // namespace app
