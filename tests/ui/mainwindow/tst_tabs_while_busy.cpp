// The tab strip around the window's work: a click that reaches the window while a large course loads
// (a tab of the strip, Next or Prev) is taken, and when the work ends the strip and every page are
// enabled and the strip takes the next click.
//
// The course is made here by the large-database generator: 20,000 criteria in one course, a hundred
// times a shipped course, so the load is the long one the teacher meets. The click is posted before the
// course is chosen, as a click made during the load waits in the queue: the load takes it at its first
// pass of the event loop on any machine, however fast, and the size keeps the test to seconds under the
// sanitizers.
#include "data/DataModule.h"
#include "document/clsRubric.h"
#include "seed/SeedDatabase.h"
#include "seed/SyntheticCurriculum.h"
#include "support/TestSession.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbTabControl.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/TabSetupPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QAbstractItemView>
#include <QFile>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace vy;

namespace {

constexpr int kCriteria = 20000;

// A press and a release of the left button at `at`, queued for the widget as the window system queues
// the teacher's click.
void postClick(QWidget* widget, const QPoint& at)
{
    const QPointF global = widget->mapToGlobal(QPointF(at));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, QPointF(at), global,
                                                        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(at), global,
                                                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

class TestTabsWhileBusy : public QObject {
    Q_OBJECT

    QTemporaryDir m_generated;
    QString m_largeDatabase;
    std::unique_ptr<test::TestSession> m_session;

    frmMain& w() { return *m_session->window; }

private slots:
    void initTestCase()
    {
        QVERIFY(m_generated.isValid());
        m_largeDatabase = m_generated.filePath(QStringLiteral("large.uw"));
        seed::SeedOptions options;
        options.outputPath = m_largeDatabase;
        options.password = seed::readPasswordFromIni(QStringLiteral(VY_SOURCE_DIR "/resources/vellumry.ini"));
        options.scripts = {QStringLiteral(VY_SOURCE_DIR "/resources/seed/schema/criteria.sql"),
                           QStringLiteral(VY_SOURCE_DIR "/resources/seed/common/categories.sql")};
        seed::SyntheticSize size;
        size.courses = 1;
        size.criteria = kCriteria;
        seed::buildDatabase(options, [&size](Database& db) { seed::fillSyntheticCurriculum(db, size); });
    }

    // The first grade's criteria database is the large one.
    void init()
    {
        test::startSession(m_session);
        const QString first = m_session->folder.filePath(m_session->folder.profile().criteriaFiles.first());
        QVERIFY(QFile::remove(first));
        QVERIFY(QFile::copy(m_largeDatabase, first));
    }
    void cleanup() { m_session.reset(); }

    void theTabsComeBackAfterAClickWhileACourseLoads_data()
    {
        QTest::addColumn<QString>("clicked"); // a button of the window, or "" for the tab
        QTest::addColumn<int>("tab");         // the tab clicked, or the tab the button leads to
        QTest::newRow("the Criteria tab") << QString() << TabIndex::Criteria;
        QTest::newRow("the Setup tab") << QString() << TabIndex::Setup;
        QTest::newRow("Next") << QStringLiteral("cmdNext") << TabIndex::Expectations;
        QTest::newRow("Prev") << QStringLiteral("cmdPrev") << TabIndex::Setup;
    }
    void theTabsComeBackAfterAClickWhileACourseLoads()
    {
        QFETCH(QString, clicked);
        QFETCH(int, tab);
        m_session->openWindow();
        QTabBar* strip = w().tabMain->tabBar();
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(TabIndex::Setup).center());
        QTest::mouseClick(w().setup()->cmdNew, Qt::LeftButton);
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);

        // The teacher opens the course box, goes down to the course and presses Enter.
        VbComboBox* course = w().information()->cbxCourse;
        QCOMPARE(course->count(), 1);
        course->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(course, Qt::Key_F4);
        QTRY_VERIFY(course->view()->isVisible());
        QTest::keyClick(course->view(), Qt::Key_Down);

        bool takenWhileLoading = false;
        const QMetaObject::Connection watch =
            connect(w().tabMain, &VbTabControl::currentChanged, this,
                    [&] { takenWhileLoading = QGuiApplication::overrideCursor() != nullptr; });
        if (clicked.isEmpty()) {
            postClick(strip, strip->tabRect(tab).center());
        } else {
            auto* button = w().findChild<QPushButton*>(clicked);
            QVERIFY(button);
            postClick(button, button->rect().center());
        }
        QTest::keyClick(course->view(), Qt::Key_Return);
        disconnect(watch);

        // The course was loaded and the click was taken while it loaded (the hourglass showed).
        QCOMPARE(gRubric->Info()->CourseID(), qint32(seed::kFirstSyntheticCourseID));
        QCOMPARE(w().criteria()->criteriaPoolCount(), kCriteria);
        QCOMPARE(w().tabMain->Tab(), tab);
        QVERIFY(takenWhileLoading);
        QVERIFY(!QGuiApplication::overrideCursor());

        // The work has ended: the strip and every page are enabled, and the strip takes a click.
        QVERIFY(w().tabMain->isEnabled());
        QVERIFY(strip->isEnabled());
        for (int page = 0; page < w().tabMain->count(); ++page)
            QVERIFY2(w().tabMain->widget(page)->isEnabled(), qPrintable(w().tabMain->tabText(page)));
        QTest::mouseClick(strip, Qt::LeftButton, {}, strip->tabRect(TabIndex::Information).center());
        QCOMPARE(w().tabMain->Tab(), TabIndex::Information);
        QVERIFY(w().information()->cbxCourse->isEnabled());
        QVERIFY2(m_session->messenger.texts().isEmpty(), qPrintable(m_session->messenger.texts().join('|')));
    }
};

QTEST_MAIN(TestTabsWhileBusy)
#include "tst_tabs_while_busy.moc"
