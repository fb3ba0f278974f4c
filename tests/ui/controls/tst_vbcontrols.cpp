// The combo and list adapters raise the events the window code relies on, once each.
#include "ui/controls/VbControls.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

using namespace vy;

class TestVbControls : public QObject {
    Q_OBJECT
private slots:
    void typingRaisesChangeOncePerKey()
    {
        QWidget window;
        auto* combo = new VbComboBox(&window);
        combo->addItemText(QStringLiteral("Alpha"));
        combo->setText(QString());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(combo, &VbComboBox::Change);
        QSignalSpy clicks(combo, &VbComboBox::Click);
        QTest::keyClicks(combo->lineEdit(), QStringLiteral("ab"));
        QCOMPARE(combo->text(), QStringLiteral("ab"));
        QCOMPARE(changes.size(), 2);
        QCOMPARE(clicks.size(), 0);
    }

    void aChoiceFromTheListIsAClickAndAChange()
    {
        QWidget window;
        auto* combo = new VbComboBox(&window);
        combo->addItemText(QStringLiteral("Alpha"));
        combo->addItemText(QStringLiteral("Beta"));
        combo->setCurrentIndex(0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy changes(combo, &VbComboBox::Change);
        QSignalSpy clicks(combo, &VbComboBox::Click);
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->text(), QStringLiteral("Beta"));
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(changes.size(), 1);
    }

    void settingTheTextFromCodeRaisesChangeOnce()
    {
        VbComboBox combo;
        QSignalSpy changes(&combo, &VbComboBox::Change);
        combo.setText(QStringLiteral("Grade 4"));
        QCOMPARE(changes.size(), 1);
        combo.setText(QStringLiteral("Grade 4")); // the same text: no change
        QCOMPARE(changes.size(), 1);
    }

    void choosingFromCodeRaisesClick()
    {
        VbComboBox combo(nullptr, false);
        combo.addItemText(QStringLiteral("One"));
        combo.addItemText(QStringLiteral("Two"));
        QSignalSpy clicks(&combo, &VbComboBox::Click);
        combo.setListIndex(1);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(combo.text(), QStringLiteral("Two"));
    }

    void clearingEmptiesTextAndList()
    {
        VbComboBox combo;
        combo.addItemText(QStringLiteral("One"));
        combo.setText(QStringLiteral("typed"));
        combo.clearAll();
        QCOMPARE(combo.count(), 0);
        QCOMPARE(combo.text(), QString());
    }

    void selectingAListEntryFromCodeRaisesClick()
    {
        VbListBox list;
        list.addItems({QStringLiteral("a"), QStringLiteral("b")});
        QSignalSpy clicks(&list, &VbListBox::Click);
        list.setListIndex(1);
        QCOMPARE(clicks.size(), 1);
        QCOMPARE(list.listIndex(), 1);
        list.setListIndex(-1);
        QCOMPARE(clicks.size(), 2);
        QVERIFY(list.selectedItems().isEmpty());
    }
};

QTEST_MAIN(TestVbControls)
#include "tst_vbcontrols.moc"
