#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QWidget;
class Slider;

// The looks of the windows from the process-wide colour and skin values. Each window
// colours its own controls in its own look procedure; these are the calls that start it
// and the small steps those procedures share.
namespace app {

// The main window's colours and button pictures.
void skinloader();
void flatpanels();
void raisedpanels();
// Colours the ripper window (loading it first) and gives its track list the ripper picture.
void ripskin();

// Each colour and each picture is applied on its own: one bad colour text or missing
// picture leaves only that one as it was.
void setBack(QWidget* control, const QString& colour);
void setFore(QWidget* control, const QString& colour);
// Every text of the window stands out from what lies behind it: the text colour where
// that does, black or white where it does not. Run last in a window's look.
void keepTextReadable(QWidget* window);
// A slider in the panel, text and window colours.
void sliderColours(Slider* bar);
// A picture of the chosen button skin.
void skinPicture(QLabel* image, const QString& file);

} // namespace app
