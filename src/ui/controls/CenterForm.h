// Centres a window on its screen.
#pragma once

class QWidget;

namespace vy {

// Left edge := (screen width − window width) / 2, top edge := (screen height − window height) / 2,
// the window's frame included.
void CenterForm(QWidget& form);

} // namespace vy
