#pragma once

#include <QImage>

// The ten pictures the track bar is drawn from. The strips are the pictures the control
// writes its colours into (rows, or in the vertical strips columns, 6 to 12 form the colour
// band); each control keeps its own copies of them.
struct SliderPictures {
    QImage PicLeft;       // 11 x 20, the low end of the horizontal track
    QImage PicRight;      // 14 x 20, the high end
    QImage PicHandle;     // 19 x 10
    QImage PicFullFill;   // 1 x 20, stretched over the filled part
    QImage PicEmptyFill;  // 1 x 20, stretched over the empty part
    QImage PicUp;         // 20 x 14, the high end of the vertical track
    QImage PicDown;       // 20 x 11, the low end
    QImage PicHandle2;    // 10 x 19
    QImage PicFullFill2;  // 20 x 1
    QImage PicEmptyFill2; // 20 x 1

    // First and last pixel of the colour band across a strip.
    static constexpr int bandFirst = 6;
    static constexpr int bandLast = 12;

    // The pictures as the control starts with them, drawn once per process.
    static const SliderPictures& pristine();
};
