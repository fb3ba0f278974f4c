// Work that must not hold up the first sight of a window: run once the window has been painted for the
// first time, when the whole painting pass is over.
#pragma once

#include <functional>

class QWidget;

namespace vy {

void runAfterFirstPaint(QWidget& window, std::function<void()> action);

} // namespace vy
