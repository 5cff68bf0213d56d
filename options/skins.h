#pragma once

// The looks of the main window: colours and button pictures from the process-wide
// colour and skin values, and the two panel looks.
namespace app {

void skinloader();
void flatpanels();
void raisedpanels();

} // namespace app
