#pragma once

class QWidget;
class Slider;

// A progress bar: the program's own track bar, from 0, not moved by the mouse; placed in
// twips, 300 high as its pictures are.
Slider* newProgress(QWidget* parent, int left, int top, int width);
