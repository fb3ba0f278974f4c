/*
 * Drives widgets with real key and mouse events from QTest: text is typed line by line, and a
 * combo entry is clicked inside the combo's open popup view.
 */
#include "support/WidgetInput.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>

namespace vy::test {

void typeInto(QWidget* box, const QString& text)
{
    box->setFocus(Qt::MouseFocusReason);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Return falls only between the split lines, so "a\nb" types a, Return, b.
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[i]);
    }
}

void chooseFromList(QComboBox* combo, const QString& entry)
{
    const int index = combo->findText(entry);
    QVERIFY2(index >= 0, qPrintable(entry));
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QTRY_VERIFY(view->isVisible());
    const QRect r = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
    // Waiting for the popup to hide makes sure the click reached the entry before the caller reads
    // the combo.
    QTRY_VERIFY(!view->isVisible());
}

} // namespace vy::test
