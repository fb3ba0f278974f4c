// Fonts named by the window design, mapped to fonts this system has with the same metrics
// ("MS Sans Serif" and "Arial" to Liberation Sans, "Times New Roman" to Liberation Serif).
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace vy {

QFont vbFont(const QString& family, double points, bool bold = false, bool italic = false);

// The windows' own font: "MS Sans Serif" 8 point, inherited by every control of the window.
void applyClassicFont(QWidget* window);

} // namespace vy
