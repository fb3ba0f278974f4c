/*
 * Centres a window's frame on its own screen, or on the primary screen when it has none.
 */
#include "ui/controls/CenterForm.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace vy {

void CenterForm(QWidget& form)
{
    const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QSize size = form.frameGeometry().size();
    // For example, a 1920×1080 screen and a 400×300 frame put the left edge at 760 and the top at
    // 390.
    form.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

} // namespace vy
