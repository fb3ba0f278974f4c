// An icon that code draws, drawn the first time it is shown: a window with many pictured buttons on
// pages not yet shown opens without drawing their pictures.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <functional>

namespace vy {

// `draw` makes the picture, of `size`; it runs at most once, when the icon is first painted or asked
// for a pixmap.
QIcon drawnIcon(std::function<QPixmap()> draw, QSize size);

} // namespace vy
