/*
 * Builds the forms' caption labels: a QLabel owned by its parent, named, see-through, with its
 * text at the top left, and placed and sized in twips.
 */
#include "ui/controls/FormLabel.h"

#include "ui/controls/Twips.h"

#include <QLabel>

namespace vy {

QLabel* makeFormLabel(QWidget* parent, const QString& name, const QString& text, double left, double top,
                      double width, double height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTwipsGeometry(label, left, top, width, height);
    return label;
}

} // namespace vy
