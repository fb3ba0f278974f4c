// The main window shown at its default size on an X server, bare and under a window manager (ctest runs
// it both ways; tests/support/with-window-manager.sh sets VY_WINDOW_MANAGER): the tab control, the buttons
// under it and the page shown are laid out for one outer size, and every control of the Criteria and
// Expectations tabs lies wholly inside its containers and the window's client area.
#include "support/GuiDriving.h"
#include "ui/controls/Twips.h"
#include "ui/dialogs/frmQuickHelp.h"
#include "ui/mainwindow/CriteriaTabLayout.h"
#include "ui/mainwindow/ExpectationsLayout.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/mainwindow/TabExpectationsPage.h"

#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextEdit>

using namespace vy;
using vy::test::RubricWindowFixture;

namespace {

// The first container of `widget`, up to the window, that cuts off its top or bottom (empty: none).
// Sideways the category lists reach under their frame's edge by design: they scroll sideways.
QString containerCuttingOff(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* container = widget->parentWidget(); container;
         container = container->parentWidget()) {
        const int top = widget->mapTo(container, QPoint(0, 0)).y();
        if (top < 0 || top + widget->height() > container->height()) {
            const QString name = container->objectName().isEmpty()
                                     ? QString::fromLatin1(container->metaObject()->className())
                                     : container->objectName();
            return QStringLiteral("%1 (top %2, height %3) cut off by %4 (height %5)")
                .arg(widget->objectName())
                .arg(top)
                .arg(widget->height())
                .arg(name)
                .arg(container->height());
        }
        if (container == window)
            break;
    }
    return {};
}

} // namespace

class TestMainWindowFitXvfb : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void frameAndPageLaidOutForOneSize_data();
    void frameAndPageLaidOutForOneSize();
    void controlLiesWithinTheWindow_data();
    void controlLiesWithinTheWindow();
    void chartCategoryShowsItsFirstLetter_data();
    void chartCategoryShowsItsFirstLetter();

private:
    void showTab(int tab);

    std::unique_ptr<RubricWindowFixture> m_fx;
};

void TestMainWindowFitXvfb::initTestCase()
{
    m_fx = std::make_unique<RubricWindowFixture>();
    QVERIFY2(m_fx->folder.isValid(), qPrintable(m_fx->folder.errorString()));
    QVERIFY(m_fx->open());
    // Quick Help, opened by the first run, stands over the window in the screen pictures.
    if (frmQuickHelp* help = m_fx->window->quickHelp())
        help->close();
    // A window manager gives the window its frame after the window shows.
    if (qEnvironmentVariableIsSet("VY_WINDOW_MANAGER"))
        QTRY_VERIFY(m_fx->window->frameGeometry().height() > m_fx->window->height());
    QTest::qWait(200);
}

void TestMainWindowFitXvfb::cleanupTestCase()
{
    m_fx.reset();
}

void TestMainWindowFitXvfb::showTab(int tab)
{
    m_fx->showTab(tab);
    QTest::qWait(50);
    const QString folder = qEnvironmentVariable("VY_SCREENSHOT_DIR");
    if (folder.isEmpty())
        return;
    const QString name = QStringLiteral("main-window-tab%1%2.png")
                             .arg(tab)
                             .arg(qEnvironmentVariableIsSet("VY_WINDOW_MANAGER") ? "-wm" : "");
    QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(QDir(folder).filePath(name)));
}

void TestMainWindowFitXvfb::frameAndPageLaidOutForOneSize_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("Expectations") << int(TabIndex::Expectations);
    QTest::newRow("Criteria") << int(TabIndex::Criteria);
}

void TestMainWindowFitXvfb::frameAndPageLaidOutForOneSize()
{
    QFETCH(int, tab);
    showTab(tab);
    frmMain& window = *m_fx->window;
    const double W = window.outerWidthTwips();
    const double H = window.outerHeightTwips();
    QVERIFY(W >= layout::kMinimumWidth);
    QVERIFY(H >= layout::kMinimumHeight);

    const layout::FrameLayout frame = layout::frameLayout(W, H);
    QCOMPARE(window.tabMain->height(), twipsToPixels(frame.tabHeight));
    QCOMPARE(window.cmdQuit->y(), twipsToPixels(frame.buttonTop));
    if (tab == TabIndex::Criteria) {
        const layout::criteria::CriteriaTabLayout page = layout::criteria::criteriaTabLayout(W, H);
        QCOMPARE(window.criteria()->txtLevel3->height(), twipsToPixels(page.levelHeight));
        QCOMPARE(window.criteria()->fraSelectedCriteria->height(), twipsToPixels(page.selectedHeight));
    } else {
        const layout::ExpectationsLayout page = layout::expectationsLayout(W, H);
        QCOMPARE(window.expectations()->tabExpect->height(), twipsToPixels(page.tabHeight));
        QCOMPARE(window.expectations()->lblHint->y(), twipsToPixels(page.footerTop));
    }
}

void TestMainWindowFitXvfb::controlLiesWithinTheWindow_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("control");
    const int criteria = TabIndex::Criteria;
    for (const char* name : {"lstLimitCrit", "txtLevel1", "txtLevel2", "txtLevel3", "txtLevel4",
                             "fraSelectedCriteria", "lstApplication", "scrlSelectedCriteria"})
        QTest::newRow(name) << criteria << QString::fromLatin1(name);
    const int expectations = TabIndex::Expectations;
    for (const char* name : {"tabExpect", "SSTab2", "lstSuggSpecificExpect", "lblCopyright0",
                             "lstSelectSpecificExpect", "lblHint"})
        QTest::newRow(name) << expectations << QString::fromLatin1(name);
    for (const char* name : {"tabMain", "cmdPrev", "cmdQuit"})
        QTest::newRow(name) << criteria << QString::fromLatin1(name);
}

void TestMainWindowFitXvfb::controlLiesWithinTheWindow()
{
    QFETCH(int, tab);
    QFETCH(QString, control);
    showTab(tab);
    frmMain& window = *m_fx->window;
    const QWidget* widget = window.findChild<QWidget*>(control);
    QVERIFY2(widget, qPrintable(control));
    QVERIFY(widget->isVisible());
    QVERIFY(widget->height() > 0);
    const QString cut = containerCuttingOff(widget, &window);
    QVERIFY2(cut.isEmpty(), qPrintable(cut));
}

void TestMainWindowFitXvfb::chartCategoryShowsItsFirstLetter_data()
{
    QTest::addColumn<QString>("category");
    QTest::addColumn<QString>("how");
    for (const char* category : {"Application", "Communication", "Knowledge", "Thinking"})
        QTest::newRow(category) << QString::fromLatin1(category) << QStringLiteral("mouse");
    QTest::newRow("Communication by setListIndex")
        << QStringLiteral("Communication") << QStringLiteral("setListIndex");
    QTest::newRow("Communication by setText") << QStringLiteral("Communication") << QStringLiteral("setText");
}

void TestMainWindowFitXvfb::chartCategoryShowsItsFirstLetter()
{
    QFETCH(QString, category);
    QFETCH(QString, how);
    showTab(TabIndex::Criteria);
    VbComboBox* box = m_fx->window->criteria()->cbxChartCrit;
    box->setText(QString());
    if (how == QLatin1String("mouse"))
        vy::test::chooseFromList(box, category);
    else if (how == QLatin1String("setListIndex"))
        box->setListIndex(box->findText(category));
    else
        box->setText(category);
    QCOMPARE(box->text(), category);
    QLineEdit* edit = box->lineEdit();
    // The box scrolls its text as it paints it. The character at its left edge is the first one.
    edit->repaint();
    QCOMPARE(edit->cursorPositionAt(QPoint(1, edit->height() / 2)), 0);
}

QTEST_MAIN(TestMainWindowFitXvfb)
#include "tst_mainwindow_fit_xvfb.moc"
