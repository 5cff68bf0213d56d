/*
 * Draws a track bar into a kept image and turns drags, double clicks and arrow keys into a value
 * held within Min..Max. Every setter and input handler that changes the picture ends in
 * DrawSlider, which works out the handle offset, blends the filled strip's colour, stretches the
 * strips and lays the caps and handle over them; paintEvent only copies that image. m_FollowMouse
 * picks the handle's source: the mouse position while dragging, or the value after any other
 * change. Mouse positions enter in twips and are divided back to pixels inside the position maths.
 */
#include "controls/slider.h"
#include "controls/mouseargs.h"
#include "controls/propertybag.h"
#include "controls/sliderpictures.h"
#include "controls/wholenumber.h"
#include "platform/forms/twips.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Qt pixel positions are multiplied by this to give twips, and the position maths divides by it
// again.
constexpr double tpp = forms::twipsPerPixel;

// Red is the low byte: rgb(200, 0, 0) is 200, and rgb(0, 0, 200) is 200 << 16.
constexpr long long rgb(int red, int green, int blue) {
    return red | green << 8 | blue << 16;
}
constexpr long long defaultForeColor = rgb(200, 200, 0);
constexpr long long defaultForeColor2 = rgb(200, 0, 0);

// The bytes of a colour number, system colours split the same way.
float redOf(long long colour) {
    return static_cast<float>(colour & 0xFF);
}
float greenOf(long long colour) {
    return static_cast<float>((colour >> 8) & 0xFF);
}
float blueOf(long long colour) {
    return static_cast<float>((colour >> 16) & 0xFF);
}

// A blended colour component as it is drawn: out of 0..255 it becomes 0, also above.
int drawnComponent(double component) {
    if (component < 0 || component > 255) return 0;
    // Rounding is half to even: 127.5 draws as 128 and 126.5 as 126.
    return static_cast<int>(controls::roundHalfEven(component));
}

const SliderPictures& pictures() {
    return SliderPictures::pristine();
}
// The picture sizes in pixels: L, R, Hw across the horizontal track, U, D, Hh along the
// vertical one.
int L() {
    return pictures().PicLeft.width();
}
int R() {
    return pictures().PicRight.width();
}
int Hw() {
    return pictures().PicHandle.width();
}
int U() {
    return pictures().PicUp.height();
}
int D() {
    return pictures().PicDown.height();
}
int Hh() {
    return pictures().PicHandle2.height();
}

} // namespace

// The strips start as the pristine ones; QImage shares them until setPixelColor detaches a private
// copy, so colouring this slider leaves the pristine pictures as they were.
Slider::Slider(QWidget* parent)
    : QWidget(parent), m_ForeColor(defaultForeColor), m_ForeColor2(defaultForeColor2),
      m_PicFullFill(pictures().PicFullFill), m_PicEmptyFill(pictures().PicEmptyFill),
      m_PicFullFill2(pictures().PicFullFill2), m_PicEmptyFill2(pictures().PicEmptyFill2) {
    // Moves without a button reach UserControl_MouseMove too, so the position a double click reads
    // is current.
    setMouseTracking(true);
    // Keys belong to the window around the bar (the main window pages and jumps with them);
    // a click must not take them over. Arrow keys sent to the bar still move it.
    setFocusPolicy(Qt::NoFocus);
    DrawSlider();
}

void Slider::setStyle(qint32 eStyle) {
    m_Style = eStyle;
    // The old style's fixed cross size must not hold the turn back.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    // Squaring first keeps the long side: a vertical 20 x 300 becomes 300 x 300, and fixing the
    // cross size then leaves 300 x 20.
    if (horizontal())
        resize(height(), height());
    else
        resize(width(), width());
    // Called directly because a hidden widget gets its resize event only when shown.
    UserControl_Resize();
}

void Slider::setBackColor(long long lColor) {
    m_BackColor = lColor;
    // Both orientations' empty strips are coloured, so a later style change shows this colour;
    // DrawSlider never refills them.
    FillEmptyStrips();
    m_FollowMouse = false;
    DrawSlider();
    emit Change();
}

void Slider::setForeColor(long long lColor) {
    m_ForeColor = lColor;
    // Split here once for the blend in FillFullStrips, which runs at each redraw.
    m_ForeRed = redOf(lColor);
    m_ForeGreen = greenOf(lColor);
    m_ForeBlue = blueOf(lColor);
    m_FollowMouse = false;
    DrawSlider();
    emit Change();
}

void Slider::setForeColor2(long long lColor) {
    m_ForeColor2 = lColor;
    m_Fore2Red = redOf(lColor);
    m_Fore2Green = greenOf(lColor);
    m_Fore2Blue = blueOf(lColor);
    m_FollowMouse = false;
    DrawSlider();
    emit Change();
}

// The player sets the seek bar on every tick and every stop, mostly to the value it already
// shows: the picture is drawn again only when it would change.
void Slider::setValue(qint32 intValue) {
    const qint32 shownValue = m_Value;
    const bool followedMouse = m_FollowMouse;
    applyRange(intValue);
    m_FollowMouse = false;
    // A picture placed by the mouse can differ from the value's own place, so it is redrawn even
    // when the value is unchanged.
    if (m_Value != shownValue || followedMouse || m_Surface.size() != size()) DrawSlider();
    emit Change();
}

void Slider::setMax(qint32 intMax) {
    // Example: with Min -100, setMax(-200) gives Max -99, and a larger value falls to -99.
    m_Max = static_cast<qint32>(std::max<qint64>(intMax, qint64(m_Min) + 1));
    m_Value = std::min(m_Value, m_Max);
    m_FollowMouse = false;
    DrawSlider();
    emit Change();
}

void Slider::setMin(qint32 intMin) {
    // Example: with Max 100, setMin(150) gives Min 99, and a value of 50 rises to 99.
    m_Min = static_cast<qint32>(std::min<qint64>(intMin, qint64(m_Max) - 1));
    m_Value = std::max(m_Value, m_Min);
    m_FollowMouse = false;
    DrawSlider();
    emit Change();
}

void Slider::ReadProperties(const PropertyBag& PropBag) {
    setValue(PropBag.ReadProperty("Value", 50).toInt());
    setMax(PropBag.ReadProperty("Max", 100).toInt());
    setMin(PropBag.ReadProperty("Min", -100).toInt());
    setBackColor(PropBag.ReadProperty("BackColor", 0LL).toLongLong());
    setForeColor(PropBag.ReadProperty("ForeColor", defaultForeColor).toLongLong());
    setForeColor2(PropBag.ReadProperty("ForeColor2", defaultForeColor2).toLongLong());
    setMouseEnabled(PropBag.ReadProperty("Enabled", true).toBool());
    setSnap(PropBag.ReadProperty("Snap", false).toBool());
    setStyle(PropBag.ReadProperty("Style", 0).toInt());
    // setValue, setMax, setMin and the colour setters have each drawn and raised Change by now;
    // this last draw places the handle by the value.
    m_FollowMouse = false;
    DrawSlider();
}

void Slider::WriteProperties(PropertyBag& PropBag) const {
    // WriteProperty drops any entry equal to its default, so a control left at the defaults writes
    // nothing.
    PropBag.WriteProperty("Value", m_Value, 50);
    PropBag.WriteProperty("Max", m_Max, 100);
    PropBag.WriteProperty("Min", m_Min, -100);
    PropBag.WriteProperty("BackColor", m_BackColor, 0LL);
    PropBag.WriteProperty("ForeColor", m_ForeColor, defaultForeColor);
    PropBag.WriteProperty("ForeColor2", m_ForeColor2, defaultForeColor2);
    PropBag.WriteProperty("Enabled", m_Enabled, true);
    PropBag.WriteProperty("Snap", m_Snap, false);
    PropBag.WriteProperty("Style", m_Style, 0);
}

void Slider::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_Surface);
}

void Slider::resizeEvent(QResizeEvent*) {
    UserControl_Resize();
}

void Slider::mousePressEvent(QMouseEvent* event) {
    // A press only arms the click; the value moves on moves with the left button held, never on
    // the press itself.
    m_ClickPending = event->button() == Qt::LeftButton;
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    UserControl_MouseMove(controls::buttonsNumber(event->buttons()), event->position().x() * tpp,
                          event->position().y() * tpp);
}

void Slider::mouseReleaseEvent(QMouseEvent* event) {
    emit MouseUp(controls::buttonNumber(event->button()), controls::shiftNumber(event->modifiers()),
                 event->position().x() * tpp, event->position().y() * tpp);
    // Any release clears the pending press, so a click needs a fresh left press on the control and
    // a left release inside it.
    const bool click =
        m_ClickPending && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_ClickPending = false;
    if (click) emit Click();
}

void Slider::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt delivers the second press of a double click here; for other buttons it is handled as an
    // ordinary press.
    if (event->button() != Qt::LeftButton) {
        mousePressEvent(event);
        return;
    }
    // The release that ends a double click is no click of its own.
    m_ClickPending = false;
    UserControl_DblClick();
}

void Slider::keyPressEvent(QKeyEvent* event) {
    UserControl_KeyDown(event->key());
}

void Slider::UserControl_Resize() {
    if (horizontal()) {
        const int across = pictures().PicLeft.height();
        // Along the track there must be room for both caps and two handle widths; across it, the
        // cap's size is both the minimum and the maximum.
        setMinimumSize(L() + R() + 2 * Hw(), across);
        setMaximumSize(QWIDGETSIZE_MAX, across);
    } else {
        const int across = pictures().PicDown.width();
        setMinimumSize(across, U() + D() + 2 * Hh());
        setMaximumSize(across, QWIDGETSIZE_MAX);
    }
    m_FollowMouse = false;
    DrawSlider();
}

void Slider::UserControl_MouseMove(int Button, float X, float Y) {
    // Button is the sum of the held buttons, so only the left button alone drags, while left and
    // right together give 3. The position is recorded even when not Enabled, and is held to the
    // track when dragging.
    if (Button == 1 && m_Enabled) SetValueFromMouse(X, Y);
    m_LastX = X;
    m_LastY = Y;
}

void Slider::UserControl_DblClick() {
    if (m_Enabled) SetValueFromMouse(m_LastX, m_LastY);
    emit DblClickValue(m_Value);
}

void Slider::UserControl_KeyDown(int key) {
    // Widened to 64 bits so that one step past either end of qint32 is clamped instead of
    // wrapping.
    qint64 value = m_Value;
    if (key == Qt::Key_Left)
        --value;
    else if (key == Qt::Key_Right)
        ++value;
    // Left and Right step by 1 whatever the style; any other key leaves the value as it was but
    // still redraws and raises Change and Scroll.
    applyRange(value);
    m_FollowMouse = false;
    DrawSlider();
    emit Change();
    emit Scroll();
}

// The value under the mouse; the handle follows the mouse, held between the end caps.
// X and Y come back held there too.
void Slider::SetValueFromMouse(float& X, float& Y) {
    const double range = double(m_Max) - m_Min;
    double value;
    if (horizontal()) {
        // Pixels past the low end over the usable length, times the range: with a usable length of
        // 200 pixels and the range -100..100, a position 60 pixels in gives q = 60 and a value of
        // -40.
        const double q = (X - Hw() * tpp) / tpp / (ScaleWidth() / tpp - L() - R() - Hw()) * range;
        value = controls::roundHalfEven(q) + m_Min;
    } else {
        const double q = (Y - Hh() * tpp) / tpp / (ScaleHeight() / tpp - D() - U() - Hh()) * range;
        // Measured from the top, so the top end is Max.
        value = m_Max - controls::roundHalfEven(q);
    }
    // A usable length of 0 gives an infinite or NaN quotient, and the move is then ignored.
    if (!std::isfinite(value)) return;
    if (horizontal()) {
        const float lowest = (Hw() / 2.0 + L() - 1) * tpp;
        const float highest = ScaleWidth() - (Hw() / 2.0 + R()) * tpp;
        // Held so that the handle, centred on the mouse, stays between the caps; m_HandlePos is
        // then the handle's left edge.
        X = std::min(std::max(X, lowest), highest);
        m_HandlePos = X / tpp - Hw() / 2.0;
    } else {
        const float lowest = (Hh() / 2.0 + D() - 1) * tpp;
        const float highest = ScaleHeight() - (Hh() / 2.0 + U()) * tpp;
        Y = std::min(std::max(Y, lowest), highest);
        m_HandlePos = ScaleHeight() / tpp - (Y / tpp - Hh() / 2.0) - 4;
    }
    m_FollowMouse = true;
    // Beyond either end q leaves the range, so the value is clamped while the handle keeps the
    // held mouse position.
    m_Value = static_cast<qint32>(std::clamp<double>(value, m_Min, m_Max));
    DrawSlider();
    emit Scroll();
    emit Change();
}

void Slider::DrawSlider() {
    // The handle offset and the blend divide by Max - Min; when the two are equal nothing is drawn
    // and the previous image stays.
    if (m_Max == m_Min) return;
    const int P = HandleOffset();
    const SliderPictures& pics = pictures();
    // Reallocated only when the size has changed.
    if (m_Surface.size() != size()) m_Surface = QImage(size(), QImage::Format_RGB32);
    m_Surface.fill(palette().color(QPalette::Window));
    // The filled strip's colour must be set before it is stretched below.
    FillFullStrips();
    QPainter painter(&m_Surface);
    const int W = width();
    const int H = height();
    if (horizontal()) {
        const int across = pics.PicLeft.height();
        // The one-pixel strips are stretched, filled from 0 to P and empty from P to the right
        // edge; the caps and handle are drawn over them.
        painter.drawImage(QRect(0, 0, P, across), m_PicFullFill);
        painter.drawImage(QRect(P, 0, W - P, across), m_PicEmptyFill);
        painter.drawImage(0, 0, pics.PicLeft);
        painter.drawImage(W - R(), 0, pics.PicRight);
        painter.drawImage(P, 4, pics.PicHandle);
    } else {
        // The vertical track fills from the bottom: empty from the top down to H - P, filled below
        // that.
        painter.drawImage(QRect(0, 0, pics.PicDown.width(), H - P), m_PicEmptyFill2);
        painter.drawImage(QRect(0, H - P, pics.PicUp.width(), P), m_PicFullFill2);
        painter.drawImage(0, 0, pics.PicUp);
        painter.drawImage(0, H - D(), pics.PicDown);
        painter.drawImage(4, H - P, pics.PicHandle2);
    }
    update();
}

// The handle's offset in pixels (from the left, or from the bottom when vertical), which
// is also the length of the filled part.
int Slider::HandleOffset() const {
    const int length = horizontal() ? width() : height();
    double P;
    if (!m_Snap && m_FollowMouse) {
        P = controls::roundHalfEven(m_HandlePos);
    } else {
        const double range = double(m_Max) - m_Min;
        const double track =
            horizontal() ? ScaleWidth() - (L() + R() + Hw()) * tpp : ScaleHeight() - (D() + U() + Hh()) * tpp;
        // A value put out of range through DblClickValue is drawn at the nearer end.
        const double value = std::clamp<double>(m_Value, m_Min, m_Max);
        // Trace for value 0 in -100..100 on a 200-pixel track: P1 = 0, P2 = Hw / 2 + 1 rounded,
        // and subtracting -100 / 200 × 200 adds 100.
        const double P1 = controls::roundHalfEven(value / range * track / tpp);
        const double P2 = horizontal() ? controls::roundHalfEven(Hw() / 2.0 + P1 + 1)
                                       : controls::roundHalfEven(Hh() / 2.0 + P1 + 1 + Hh());
        P = controls::roundHalfEven(P2 - m_Min / range * track / tpp);
    }
    // Held within the control's length so the strip rectangles keep non-negative sizes.
    return static_cast<int>(std::clamp<double>(P, 0, length));
}

void Slider::FillFullStrips() {
    // The share of ForeColor2 (f) and of ForeColor (g) in the blend.
    double f, g;
    if (!m_Snap && m_FollowMouse) {
        // While dragging without Snap, the share follows the handle position over the length
        // between the caps.
        f = horizontal() ? m_HandlePos / (ScaleWidth() / tpp - L() - R())
                         : m_HandlePos / (ScaleHeight() / tpp - D() - U());
        g = 1 - f;
    } else {
        const double range = double(m_Max) - m_Min;
        // f and g add up to 1: value 0 in -100..100 gives 0.5 each, so the default colours, once
        // split, blend to red 200, green 100, blue 0.
        f = (double(m_Value) - m_Min) / range;
        g = (double(m_Max) - m_Value) / range;
    }
    const QColor colour(drawnComponent(f * m_Fore2Red + g * m_ForeRed),
                        drawnComponent(f * m_Fore2Green + g * m_ForeGreen),
                        drawnComponent(f * m_Fore2Blue + g * m_ForeBlue));
    // Only the band pixels of the current orientation's strip change; the rest keep the pristine
    // pixels.
    for (int i = SliderPictures::bandFirst; i <= SliderPictures::bandLast; ++i) {
        if (horizontal())
            m_PicFullFill.setPixelColor(0, i, colour);
        else
            m_PicFullFill2.setPixelColor(i, 0, colour);
    }
}

void Slider::FillEmptyStrips() {
    const QColor colour(static_cast<int>(redOf(m_BackColor)), static_cast<int>(greenOf(m_BackColor)),
                        static_cast<int>(blueOf(m_BackColor)));
    for (int i = SliderPictures::bandFirst; i <= SliderPictures::bandLast; ++i) {
        m_PicEmptyFill.setPixelColor(0, i, colour);
        m_PicEmptyFill2.setPixelColor(i, 0, colour);
    }
}

void Slider::applyRange(qint64 value) {
    // Out-of-range values land on the nearer end: 150 in -100..100 gives 100.
    m_Value = static_cast<qint32>(std::clamp<qint64>(value, m_Min, m_Max));
}

double Slider::ScaleWidth() const {
    // Given in twips, the unit of the mouse positions, so the position maths can divide by tpp to
    // get pixels.
    return forms::twips(width());
}
double Slider::ScaleHeight() const {
    return forms::twips(height());
}
