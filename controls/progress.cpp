/*
 * Makes a slider that runs from 0, starts at value 0, is 300 twips high and is not moved by drags
 * or double clicks.
 */
#include "controls/progress.h"

#include "controls/slider.h"
#include "platform/forms/controls.h"

Slider* newProgress(QWidget* parent, int left, int top, int width) {
    auto* bar = new Slider(parent);
    bar->setMin(0);
    bar->setValue(0);
    bar->setMouseEnabled(false);
    forms::place(bar, left, top, width, 300);
    return bar;
}
