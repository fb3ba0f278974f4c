// The application object as the program's last handler: an error that no event handler traps is logged
// under "Application", shown once in a box with its number and description, and the program goes on.
#include "data/Database.h"
#include "data/ErrorLog.h"
#include "data/HeaderDatabase.h"
#include "document/VbError.h"
#include "ui/Application.h"
#include "ui/mainwindow/RubricWindowFixture.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/frmHeaders.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>
#include <stdexcept>

using namespace vy;
using vy::test::RubricWindowFixture;

namespace {

// An object whose handling of the event type throws the error it was given.
class ThrowingObject : public QObject {
public:
    static inline const QEvent::Type kThrowEvent = QEvent::Type(QEvent::registerEventType());

    explicit ThrowingObject(std::function<void()> raise) : m_raise(std::move(raise)) {}
    int handled = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() != kThrowEvent)
            return QObject::event(event);
        ++handled;
        m_raise();
        return true;
    }

private:
    std::function<void()> m_raise;
};

QStringList logLines()
{
    QStringList lines = RubricWindowFixture::errorLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Without the date: "name|number|description".
    for (QString& line : lines)
        line = line.section(QLatin1Char('|'), 1);
    return lines;
}

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

    std::unique_ptr<RubricWindowFixture> m_fx;

private slots:
    void init() { test::openNewFixture(m_fx); }
    void cleanup() { m_fx.reset(); }

    void anUntrappedErrorIsShownOnceAndLogged_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        QTest::newRow("numbered error") << 0 << "Run-time error '3021':\r\n\r\nNo current record."
                                        << "Application|3021|No current record.";
        QTest::newRow("other error") << 1 << "Run-time error '0':\r\n\r\nout of range"
                                     << "Application|0|out of range";
    }
    void anUntrappedErrorIsShownOnceAndLogged()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, logged);
        ThrowingObject target([kind] {
            if (kind == 0)
                throw VbError(3021, QStringLiteral("No current record."));
            throw std::out_of_range("out of range");
        });
        QEvent event(ThrowingObject::kThrowEvent);
        QCoreApplication::sendEvent(&target, &event);

        QCOMPARE(target.handled, 1);
        QCOMPARE(m_fx->messenger.texts(), QStringList{text});
        QCOMPARE(m_fx->messenger.messages().first().title, QStringLiteral("Vellumry"));
        QCOMPARE(m_fx->messenger.messages().first().buttons, MsgButtons::OK);
        QCOMPARE(logLines(), QStringList{logged});

        // The program goes on: the next error is shown too.
        m_fx->messenger.clear();
        QCoreApplication::sendEvent(&target, &event);
        QCOMPARE(m_fx->messenger.texts(), QStringList{text});
    }

    // Errors that come while the box shows (from its own event loop) are logged, not shown in boxes of
    // their own.
    void errorsWhileTheBoxShowsOpenNoFurtherBox()
    {
        ThrowingObject target([] { throw VbError(3021, QStringLiteral("No current record.")); });
        QTimer repeating;
        repeating.setInterval(0);
        connect(&repeating, &QTimer::timeout, &target,
                [&target] { QCoreApplication::postEvent(&target, new QEvent(ThrowingObject::kThrowEvent)); });
        m_fx->messenger.whileShown = [&](const test::RecordedMessage&) {
            QTRY_VERIFY(target.handled >= 5);
            repeating.stop();
            QCoreApplication::removePostedEvents(&target, ThrowingObject::kThrowEvent);
        };
        repeating.start();
        QTRY_VERIFY(!repeating.isActive());
        m_fx->messenger.whileShown = nullptr;
        QTest::qWait(20);

        QCOMPARE(m_fx->messenger.messages().size(), 1);
        QCOMPARE(logLines().size(), target.handled);
        QVERIFY(target.handled >= 5);
    }

    // The category-headings dialog traps nothing: when the course's link cannot be stored, the new
    // heading is already added, and the error shows once while the dialog stays open.
    void theHeadingsDialogsOkayOnADatabaseFailure()
    {
        {
            DatabasePtr db = Database::open(headerDatabasePath(), false);
            db->execute(QStringLiteral("DROP TABLE tblCourseHeaderLink"));
            db->close();
        }
        frmHeaders dialog(*m_fx->window);
        dialog.Form_Load();
        dialog.show();
        dialog.activateWindow();
        (void)QTest::qWaitForWindowActive(&dialog);
        QComboBox* second = dialog.cbxHeader[1];
        second->lineEdit()->selectAll();
        QTest::keyClick(second->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(second->lineEdit(), QStringLiteral("Inquiry"));
        QTest::mouseClick(dialog.cmdOkay, Qt::LeftButton);

        const QStringList logged = logLines();
        QCOMPARE(logged.size(), 1);
        const QStringList parts = logged.first().split(QLatin1Char('|'));
        QCOMPARE(parts.value(0), QStringLiteral("Application"));
        QVERIFY2(parts.value(1).toInt() != 0, qPrintable(logged.first()));
        QCOMPARE(m_fx->messenger.texts(), QStringList{QStringLiteral("Run-time error '%1':\r\n\r\n%2")
                                                          .arg(parts.value(1), parts.mid(2).join(u'|'))});
        QCOMPARE(m_fx->messenger.messages().first().title, QStringLiteral("Vellumry"));
        QVERIFY(GetCategoryHeaderID(QStringLiteral("Inquiry")) != -1);
        QVERIFY(dialog.isVisible());

        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(m_fx->messenger.messages().size(), 1);
    }
};

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
