#pragma once

#include <QImage>
#include <QWidget>

class PropertyBag;

// The program's own track bar: the seek bar of the player and the progress bar of other
// windows. It is drawn from small pictures: two end caps, a handle and one-pixel strips
// stretched over the filled and the empty part of the track. The filled part takes one
// colour that moves from ForeColor at Min to ForeColor2 at Max as the value grows.
//
// Positions given to and by the control (the MouseUp arguments) are in twips; colours are
// colour numbers &H00BBGGRR. The cross size is fixed by the pictures: 20 pixels.
//
// Load the saved properties (ReadProperties) first, then give the control its place and
// connect to its signals: loading goes through the setters, the Style setter squares the
// control before it fixes the cross size, and the others raise Change.
class Slider : public QWidget {
    Q_OBJECT
public:
    explicit Slider(QWidget* parent = nullptr);

    // 0 horizontal, any other value vertical. Turning it keeps the long side long.
    qint32 Style() const { return m_Style; }
    void setStyle(qint32 eStyle);
    // The control's own Enabled property (saved under that name): whether dragging and
    // double clicks move the value; keys work either way. Only that: the control stays
    // drawn as before, and QWidget::setEnabled keeps its own meaning.
    bool MouseEnabled() const { return m_Enabled; }
    void setMouseEnabled(bool BolEnabled) { m_Enabled = BolEnabled; }
    // Whether the handle stays on whole-value positions while dragged.
    bool Snap() const { return m_Snap; }
    void setSnap(bool BolSnap) { m_Snap = BolSnap; }
    // The colour of the empty part of the track.
    long long BackColor() const { return m_BackColor; }
    void setBackColor(long long lColor);
    // The fill colour at Min and at Max.
    long long ForeColor() const { return m_ForeColor; }
    void setForeColor(long long lColor);
    long long ForeColor2() const { return m_ForeColor2; }
    void setForeColor2(long long lColor);
    // The value, kept within Min..Max.
    qint32 Value() const { return m_Value; }
    void setValue(qint32 intValue);
    // The range; Max stays above Min: a Max at or below Min becomes Min + 1, a Min at or
    // above Max becomes Max - 1, and the value is pulled into the range.
    qint32 Max() const { return m_Max; }
    void setMax(qint32 intMax);
    qint32 Min() const { return m_Min; }
    void setMin(qint32 intMin);

    // The saved design values, read through the setters in the order of the keys: Value,
    // Max, Min, BackColor, ForeColor, ForeColor2, Enabled, Snap, Style.
    void ReadProperties(const PropertyBag& PropBag);
    void WriteProperties(PropertyBag& PropBag) const;

signals:
    // At the end of every double click, also when not Enabled. The argument is the
    // control's own value: a handler that assigns to it sets the value as it stands,
    // without range check, redraw or further event.
    void DblClickValue(qint32& Value);
    // After a change by the user: drag, double click, arrow key.
    void Scroll();
    // After every change: the colour and range setters, drag, double click and key, also
    // when the value stayed the same.
    void Change();
    // A left-button press and release on the control.
    void Click();
    // Every mouse-button release; Button and Shift in the old numbering, X and Y in twips.
    void MouseUp(int Button, int Shift, float X, float Y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UserControl_Resize();
    void UserControl_MouseMove(int Button, float X, float Y);
    void UserControl_DblClick();
    void UserControl_KeyDown(int key);
    void SetValueFromMouse(float& X, float& Y);
    void DrawSlider();
    void FillFullStrips();
    void FillEmptyStrips();
    int HandleOffset() const;
    void applyRange(qint64 value);
    bool horizontal() const { return m_Style == 0; }
    double ScaleWidth() const;
    double ScaleHeight() const;

    qint32 m_Value = 50;
    qint32 m_Max = 100;
    qint32 m_Min = -100;
    bool m_Enabled = true;
    bool m_Snap = false;
    bool m_FollowMouse = false;
    qint32 m_Style = 0;
    long long m_BackColor = 0;
    long long m_ForeColor;
    long long m_ForeColor2;
    // The bytes of the fore colours, split by their setters only.
    float m_ForeRed = 0, m_ForeGreen = 0, m_ForeBlue = 0;
    float m_Fore2Red = 0, m_Fore2Green = 0, m_Fore2Blue = 0;
    // Handle offset from the mouse, pixels: from the left, or from the bottom when vertical.
    float m_HandlePos = 0;
    // Where the mouse was last seen, twips.
    float m_LastX = 0, m_LastY = 0;
    bool m_ClickPending = false;

    // The strips this control writes its colours into.
    QImage m_PicFullFill, m_PicEmptyFill, m_PicFullFill2, m_PicEmptyFill2;
    // What the control shows; kept between redraws.
    QImage m_Surface;
};
