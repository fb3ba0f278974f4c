// For the start-up benchmark: with VY_STARTUP_PROBE set in the environment the program skips the
// splash screen's wait, and once the main window has been shown and painted for the first time it
// prints "first-paint <ns>" (CLOCK_MONOTONIC, the clock every process shares) and quits.
#pragma once

class QWidget;

namespace vy {

bool startupProbeRequested();
// Prints the time and quits after the window's first paint.
void reportFirstPaintAndQuit(QWidget& window);

} // namespace vy
