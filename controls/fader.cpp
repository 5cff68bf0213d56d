/*
 * Draws a fader into an off-screen image and turns first-button clicks and drags into a value from
 * 0 to m_Max. Each setter stores its value and calls DrawFader, which redraws the background,
 * frame, ticks, half mark and groove, then has DrawPicAtValue place the dragger and clamp m_Value.
 * paintEvent only copies that image. Resizes and style changes go through UserControl_Resize,
 * which sets the track length that OneIncrement turns into pixels per unit.
 */
#include "controls/fader.h"
#include "controls/faderpictures.h"
#include "controls/mouseargs.h"
#include "controls/propertybag.h"
#include "controls/wholenumber.h"
#include "platform/forms/twips.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

const QColor darkGrey(0x40, 0x40, 0x40);
const QColor white(0xFF, 0xFF, 0xFF);
const QColor black(0x00, 0x00, 0x00);

// Fixed thickness across the track: the height when horizontal, the width when vertical.
constexpr int crossSize = forms::px(335);

const FaderPictures& pictures() {
    return FaderPictures::pristine();
}

void line(QPainter& painter, const QColor& colour, int x1, int y1, int x2, int y2) {
    painter.setPen(colour);
    painter.drawLine(x1, y1, x2, y2);
}

} // namespace

Fader::Fader(QWidget* parent) : QWidget(parent) {
    setMax(100);
}

// Pixels per unit of value, or nothing when m_Max is not positive, which makes dragger drawing and
// mouse input do nothing. Example: a small horizontal fader 200 wide has m_HTrack 185, so (185 +
// 4) / 100 gives 1.89.
std::optional<double> Fader::OneIncrement() const {
    if (m_Max <= 0) return std::nullopt;
    if (horizontal()) return (large() ? m_HTrack - 2.0 : m_HTrack + 4.0) / m_Max;
    return (large() ? m_VTrack - 22.0 : m_VTrack - 1.0) / m_Max;
}

// Clamps the caller's value in place to 0..m_Max, even with no surface, so DrawFader passing
// m_Value keeps it in range. Vertical positions count down from the top, hence m_Max - tValue.
// Example: at 1.89 per unit, value 10 puts the small horizontal dragger at round(18.9 + 1) = 20.
void Fader::DrawPicAtValue(qint16& tValue) {
    const std::optional<double> i = OneIncrement();
    if (!i) return;
    if (tValue > m_Max) tValue = static_cast<qint16>(m_Max);
    if (tValue < 0) tValue = 0;
    if (m_Surface.isNull()) return;
    const auto at = [](double position) { return static_cast<int>(controls::roundHalfEven(position)); };
    QPainter painter(&m_Surface);
    if (horizontal() && large())
        painter.drawImage(at(tValue * *i), 1, pictures().DSH);
    else if (horizontal())
        painter.drawImage(at(tValue * *i + 1), 1, m_DraggerSource);
    else if (large())
        painter.drawImage(1, at((m_Max - tValue) * *i), pictures().DSV);
    else
        painter.drawImage(1, at((m_Max - tValue) * *i) + 1, m_DraggerSource);
    update();
}

void Fader::setBackColor(long long NewBackColor) {
    m_BackColor = NewBackColor;
    DrawFader();
}

void Fader::setButSz(qint32 NewButSz) {
    m_ButSz = NewButSz;
    DrawFader();
}

void Fader::setHalfMark(bool NewHalfMark) {
    m_HalfMark = NewHalfMark;
    DrawFader();
}

void Fader::setHalfMarkColor(long long NewHalfMarkColor) {
    m_HalfMarkColor = NewHalfMarkColor;
    DrawFader();
}

// The style decides the track length and which side is fixed, so a resize follows, and that
// redraws.
void Fader::setStyle(qint32 NewStyle) {
    m_Style = NewStyle;
    const FaderPictures& pics = pictures();
    if (horizontal())
        m_DraggerSource = large() ? pics.DSH : pics.DraggerSourceH;
    else
        m_DraggerSource = large() ? pics.DSV : pics.DraggerSourceV;
    UserControl_Resize();
}

void Fader::setTickMarks(bool NewTickMarks) {
    m_TickMarks = NewTickMarks;
    DrawFader();
}

void Fader::setTickMarkCnt(qint16 NewTickMarkCnt) {
    m_TickMarkCnt = NewTickMarkCnt;
    DrawFader();
}

// Keeps the old value when controls::toInteger gives nothing; m_Max is not checked here, as the
// redraw clamps.
bool Fader::setValue(qint32 NewValue) {
    const std::optional<qint16> value = controls::toInteger(NewValue);
    if (!value) return false;
    m_Value = *value;
    DrawFader();
    return true;
}

// Max comes first because setValue's redraw clamps to the current m_Max; the defaults match those
// WriteProperties passes.
void Fader::ReadProperties(const PropertyBag& PropBag) {
    setMax(PropBag.ReadProperty("Max", 100).toInt());
    setValue(PropBag.ReadProperty("Value", 0).toInt());
    setStyle(PropBag.ReadProperty("Style", 0).toInt());
    setHalfMark(PropBag.ReadProperty("HalfMark", false).toBool());
    setHalfMarkColor(PropBag.ReadProperty("HalfMarkColor", 255LL).toLongLong());
    setBackColor(PropBag.ReadProperty("BackColor", 12632256LL).toLongLong());
    setTickMarks(PropBag.ReadProperty("TickMarks", true).toBool());
    setTickMarkCnt(static_cast<qint16>(PropBag.ReadProperty("TickMarkCnt", 5).toInt()));
    setButSz(PropBag.ReadProperty("ButSz", 0).toInt());
}

void Fader::WriteProperties(PropertyBag& PropBag) const {
    PropBag.WriteProperty("Max", m_Max, 100);
    PropBag.WriteProperty("Value", int(m_Value), 0);
    PropBag.WriteProperty("Style", m_Style, 0);
    PropBag.WriteProperty("HalfMark", m_HalfMark, false);
    PropBag.WriteProperty("HalfMarkColor", m_HalfMarkColor, 255LL);
    PropBag.WriteProperty("BackColor", m_BackColor, 12632256LL);
    PropBag.WriteProperty("TickMarks", m_TickMarks, true);
    PropBag.WriteProperty("TickMarkCnt", int(m_TickMarkCnt), 5);
    PropBag.WriteProperty("ButSz", m_ButSz, 0);
}

void Fader::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_Surface);
}

void Fader::resizeEvent(QResizeEvent*) {
    UserControl_Resize();
}

// Press passes the button that changed, move the held buttons; UserControl_MouseDown acts only on
// 1.
void Fader::mousePressEvent(QMouseEvent* event) {
    UserControl_MouseDown(controls::buttonNumber(event->button()), event->position().x(),
                          event->position().y());
}

void Fader::mouseMoveEvent(QMouseEvent* event) {
    UserControl_MouseMove(controls::buttonsNumber(event->buttons()), event->position().x(),
                          event->position().y());
}

// The second press of a double click is no press of its own.
void Fader::mouseDoubleClickEvent(QMouseEvent*) {}

// The cross size is fixed; the along-track numbers follow the length.
void Fader::UserControl_Resize() {
    if (horizontal()) {
        setMinimumSize(0, crossSize);
        setMaximumSize(QWIDGETSIZE_MAX, crossSize);
        m_HTrack = width() - (large() ? 30 : 15);
    } else {
        setMinimumSize(crossSize, 0);
        setMaximumSize(crossSize, QWIDGETSIZE_MAX);
        m_VTrack = height() - (large() ? 30 : 10);
    }
    // Both frame edges, so that the horizontal frame has its bottom row as well.
    m_HEdge = width() - 1;
    m_VEdge = height() - 1;
    DrawFader();
}

void Fader::UserControl_MouseDown(int Button, float X, float Y) {
    if (Button != 1) return;
    const std::optional<double> i = OneIncrement();
    if (!i) return;
    const double c = large() ? 15 : 5;
    // The offset past the track start (15 or 5 pixels) over pixels per unit gives q. Horizontally
    // m_Max - (m_Max - q) is q, and vertically the top is m_Max. Example: 1.89 per unit and X 100
    // give 95 / 1.89, about 50.3.
    const float q = static_cast<float>(((horizontal() ? X : Y) - c) / *i);
    const std::optional<qint16> value =
        controls::toInteger(horizontal() ? m_Max - (m_Max - double(q)) : m_Max - double(q));
    if (!value) return;
    m_Value = *value;
    DrawFader();
    // Emitted after the redraw, so m_Value is already clamped.
    emit Scrolling();
}

void Fader::UserControl_MouseMove(int Button, float X, float Y) {
    UserControl_MouseDown(Button, X, Y);
}

void Fader::DrawFader() {
    // A zero-sized widget gives a null image, and nothing is drawn.
    if (m_Surface.size() != size()) m_Surface = QImage(size(), QImage::Format_RGB32);
    if (m_Surface.isNull()) return;
    m_Surface.fill(forms::colourFromNumber(m_BackColor));
    QPainter painter(&m_Surface);
    // Ticks are spaced m_TickMarkCnt pixels apart, so a count of zero or less would never advance
    // and turns them off. Example: m_HEdge 199 and count 5 give 39 ticks, at x = 4, 9 … 194.
    const bool ticks = m_TickMarks && m_TickMarkCnt > 0;
    const QPen halfMark(forms::colourFromNumber(m_HalfMarkColor), 2);
    if (horizontal()) {
        const int w = m_HEdge;
        const int h = m_VEdge;
        line(painter, darkGrey, 0, 0, w, 0);
        line(painter, darkGrey, 0, 0, 0, h);
        line(painter, white, w, 0, w, h);
        line(painter, white, 0, h, w, h);
        for (int i = 3; ticks && i <= w - 3; i += m_TickMarkCnt)
            line(painter, black, i + 1, 6, i + 1, 16);
        if (m_HalfMark) {
            painter.setPen(halfMark);
            painter.drawLine(QLineF(w / 2.0, 1, w / 2.0, 22));
        }
        line(painter, black, 4, 10, w - 4, 10);
        line(painter, black, 4, 11, w - 4, 11);
        line(painter, darkGrey, 4, 12, w - 4, 12);
        line(painter, white, 4, 12, w - 4, 12);
    } else {
        const int h = m_VEdge;
        // The vertical frame uses fixed x positions 0 to 21, whatever the width.
        line(painter, darkGrey, 0, 0, 20, 0);
        line(painter, darkGrey, 0, 0, 0, h - 1);
        line(painter, white, 21, 0, 21, h);
        line(painter, white, 0, h, 21, h);
        for (int i = 3; ticks && i <= h - 3; i += m_TickMarkCnt)
            line(painter, black, 5, i + 1, 16, i + 1);
        if (m_HalfMark) {
            painter.setPen(halfMark);
            painter.drawLine(QLineF(1, h / 2.0, 22, h / 2.0));
        }
        line(painter, darkGrey, 9, 2, 12, 2);
        line(painter, darkGrey, 9, 2, 9, h - 3);
        line(painter, white, 12, 3, 12, h - 3);
        line(painter, black, 10, 3, 11, h - 3);
    }
    // The painter ends before DrawPicAtValue opens its own on the same image.
    painter.end();
    DrawPicAtValue(m_Value);
    update();
}
