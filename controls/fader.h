#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

class PropertyBag;

// The program's own fader: a sunken frame with a groove, tick marks, a half mark and a
// knob placed along the groove by the value, 0 to Max. The main window's volume control.
//
// The fader works in pixels; its cross size is fixed at 335 twips (22 pixels). Colours
// are colour numbers &H00BBGGRR. Load the saved properties (ReadProperties) before giving
// the fader its place, so that the saved style decides which side is long.
class Fader : public QWidget {
    Q_OBJECT
public:
    explicit Fader(QWidget* parent = nullptr);

    // Pixels per value unit along the track, from the knob size now and the track length
    // of the last layout; std::nullopt while Max is 0 or less.
    std::optional<double> OneIncrement() const;
    // Brings tValue into 0..Max (written back) and draws the knob there. While Max is 0
    // or less there is no scale: no knob is drawn and tValue is left alone.
    void DrawPicAtValue(qint16& tValue);

    // The colour of the fader's surface.
    long long BackColor() const { return m_BackColor; }
    void setBackColor(long long NewBackColor);
    // Knob size: 0 small, any other value large. The knob's placing rule follows at once,
    // the track length at the next style change or resize, and the picture drawn for the
    // small knob at the next style change.
    qint32 ButSz() const { return m_ButSz; }
    void setButSz(qint32 NewButSz);
    // Show half tick mark or not.
    bool HalfMark() const { return m_HalfMark; }
    void setHalfMark(bool NewHalfMark);
    // Color of the half mark tick
    long long HalfMarkColor() const { return m_HalfMarkColor; }
    void setHalfMarkColor(long long NewHalfMarkColor);
    // Scale maximum you want eg. 100. Stored only: the knob moves at the next redraw.
    qint32 Max() const { return m_Max; }
    void setMax(qint32 NewMax) { m_Max = NewMax; }
    // Show tick marks or not.
    bool TickMarks() const { return m_TickMarks; }
    // Vertical or Horizontal: 0 vertical, any other value horizontal.
    qint32 Style() const { return m_Style; }
    void setStyle(qint32 NewStyle);
    void setTickMarks(bool NewTickMarks);
    // The spacing between the marks. The larger the number , the farther apart they are.
    // A spacing of 0 or less draws no marks.
    qint16 TickMarkCnt() const { return m_TickMarkCnt; }
    void setTickMarkCnt(qint16 NewTickMarkCnt);
    // The current cursor position value. Kept as a 16-bit number: a value outside
    // -32768..32767 is the Overflow error, reported by returning false, and the value
    // stays as it was. The redraw brings it into 0..Max.
    qint32 Value() const { return m_Value; }
    bool setValue(qint32 NewValue);

    // The saved design values, read through the setters in the order of the keys: Max,
    // Value, Style, HalfMark, HalfMarkColor, BackColor, TickMarks, TickMarkCnt, ButSz.
    void ReadProperties(const PropertyBag& PropBag);
    void WriteProperties(PropertyBag& PropBag) const;

signals:
    // A left-button press or drag has set the value and redrawn.
    void Scrolling();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void UserControl_Resize();
    void UserControl_MouseDown(int Button, float X, float Y);
    void UserControl_MouseMove(int Button, float X, float Y);
    void DrawFader();
    bool horizontal() const { return m_Style != 0; }
    bool large() const { return m_ButSz != 0; }

    qint16 m_Value = 0;
    qint32 m_Max = 0;
    qint32 m_Style = 0;
    bool m_HalfMark = false;
    long long m_HalfMarkColor = 0;
    long long m_BackColor = 0;
    bool m_TickMarks = false;
    qint16 m_TickMarkCnt = 0;
    qint32 m_ButSz = 0;
    // The layout, as the last style change or resize left it: the bottom row and right
    // column of the frame, and the track lengths.
    int m_VEdge = 0;
    int m_VTrack = 0;
    int m_HEdge = 0;
    int m_HTrack = 0;

    // The knob picture chosen by the last style change; the one drawn for the small knob.
    QImage m_DraggerSource;
    // What the control shows; kept between redraws.
    QImage m_Surface;
};
