#pragma once
// The Qt side of the UI port: real message boxes, the hourglass and the beep.
// A program with windows installs it once, before its first window.

// Makes the Qt port the default the logic talks to (see platform/uiport.h).
void installQtUi();
