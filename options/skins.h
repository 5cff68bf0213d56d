#pragma once

// The looks of the main window and the ripper window: colours and button pictures from
// the process-wide colour and skin values, and the two panel looks.
namespace app {

void skinloader();
void flatpanels();
void raisedpanels();
// Colours the ripper window (loading it first) and gives its track list the ripper picture.
void ripskin();

} // namespace app
