/*
 * Thin helpers that turn the process-wide colour texts and the skin path into looks on widgets.
 * Colour texts go through colourFromText, or through colourNumber for the slider, where a text
 * that gives no number is skipped. Pictures load from skinpath plus a file name and are set only
 * when the load succeeds. The window-level calls hand the work to form1 and VarlowRip, which
 * colour their own controls.
 */
#include "options/skins.h"

#include "app/form1.h"
#include "app/modules.h"
#include "controls/slider.h"
#include "platform/forms/controls.h"
#include "ripper/VarlowRip.h"

namespace app {

void setBack(QWidget* control, const QString& colour) {
    forms::setBackColor(control, colourFromText(colour));
}

void keepTextReadable(QWidget* window) {
    forms::keepTextReadable(window, colourFromText(textcolour));
}

void setFore(QWidget* control, const QString& colour) {
    forms::setForeColor(control, colourFromText(colour));
}

void sliderColours(Slider* bar) {
    // Each of the three colours is checked on its own, so one unreadable text leaves only that
    // slider colour as it was.
    if (const auto colour = colourNumber(panelcolour)) bar->setForeColor(*colour);
    if (const auto colour = colourNumber(textcolour)) bar->setForeColor2(*colour);
    if (const auto colour = colourNumber(backcolour)) bar->setBackColor(*colour);
}

void skinPicture(QLabel* image, const QString& file) {
    if (const auto loaded = forms::LoadPicture(skinpath + file)) image->setPixmap(*loaded);
}

void skinloader() {
    forms::get<form1>().applyLook();
}

void flatpanels() {
    forms::get<form1>().setPanelLook(QFrame::Plain);
}

void raisedpanels() {
    forms::get<form1>().setPanelLook(QFrame::Raised);
}

void ripskin() {
    forms::get<VarlowRip>().applyLook();
}

} // namespace app
