// A caption label as the forms place them: see-through over its container, its text at the top left,
// its place and size given in twips.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vy {

QLabel* makeFormLabel(QWidget* parent, const QString& name, const QString& text, double left, double top,
                      double width, double height);

} // namespace vy
