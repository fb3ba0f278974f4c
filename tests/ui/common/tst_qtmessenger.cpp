// The program's real message boxes: text, title, icon and buttons as asked, and the answer of the button
// pressed; and the application object that keeps an escaping error from ending the program.
#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/clsRubric.h"
#include "support/ProgramFolderFixture.h"
#include "support/TestMessenger.h"
#include "ui/Application.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/common/QtMessenger.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace vy;

namespace {

// Answers the next message box with the given button and reports what it showed.
struct BoxSeen {
    // Filled in by answerNextBox's timer from whichever message box was modal when it fired; if no
    // message box was active, every field keeps its default, so the checks against the expected
    // row then fail.
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Must be called before the call that shows the box, because that call does not return until the
// box closes. The zero-delay timer is then run by the box's own modal event loop. `seen` is
// captured by reference, so it has to outlive the box.
void answerNextBox(QMessageBox::StandardButton press, BoxSeen& seen)
{
    QTimer::singleShot(0, [press, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // Read before the click, because the click closes the box.
        seen = {box->text(), box->windowTitle(), box->icon(), box->standardButtons()};
        // A button the box lacks cannot be clicked, so the box is rejected instead and the test
        // still ends.
        if (QAbstractButton* button = box->button(press))
            button->click();
        else
            box->reject();
    });
}

// Only QEvent::User throws; any other event goes on to QObject, so the object is made and
// destroyed as usual.
class Thrower : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw VbError(ErrNo::TypeMismatch);
        return QObject::event(e);
    }
};

} // namespace

class TestQtMessenger : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs the program's button set and icon with the Qt button pressed, the answer
    // expected back, and the Qt buttons and icon the box must show. For example,
    // MsgIcon::Exclamation must appear as QMessageBox::Warning.
    void boxesShowWhatIsAskedAndAnswerTheButtonPressed_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("expectedButtons");
        QTest::addColumn<int>("expectedIcon");
        QTest::newRow("OK, exclamation")
            << int(MsgButtons::OK) << int(MsgIcon::Exclamation) << int(QMessageBox::Ok) << int(MsgAnswer::OK)
            << int(QMessageBox::Ok) << int(QMessageBox::Warning);
        QTest::newRow("Yes/No/Cancel: Cancel")
            << int(MsgButtons::YesNoCancel) << int(MsgIcon::Question) << int(QMessageBox::Cancel)
            << int(MsgAnswer::Cancel) << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            << int(QMessageBox::Question);
        QTest::newRow("Yes/No/Cancel: No")
            << int(MsgButtons::YesNoCancel) << int(MsgIcon::Question) << int(QMessageBox::No)
            << int(MsgAnswer::No) << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)
            << int(QMessageBox::Question);
        QTest::newRow("Yes/No: Yes") << int(MsgButtons::YesNo) << int(MsgIcon::None) << int(QMessageBox::Yes)
                                     << int(MsgAnswer::Yes) << int(QMessageBox::Yes | QMessageBox::No)
                                     << int(QMessageBox::NoIcon);
        QTest::newRow("critical") << int(MsgButtons::OK) << int(MsgIcon::Critical) << int(QMessageBox::Ok)
                                  << int(MsgAnswer::OK) << int(QMessageBox::Ok) << int(QMessageBox::Critical);
        QTest::newRow("Retry/Cancel: Retry")
            << int(MsgButtons::RetryCancel) << int(MsgIcon::Information) << int(QMessageBox::Retry)
            << int(MsgAnswer::Retry) << int(QMessageBox::Retry | QMessageBox::Cancel)
            << int(QMessageBox::Information);
    }
    void boxesShowWhatIsAskedAndAnswerTheButtonPressed()
    {
        QFETCH(int, buttons);
        QFETCH(int, icon);
        QFETCH(int, press);
        QtMessenger messenger;
        BoxSeen seen;
        answerNextBox(QMessageBox::StandardButton(press), seen);
        const MsgAnswer answer =
            messenger.message(QStringLiteral("First line\r\nSecond line"), MsgButtons(buttons), MsgIcon(icon),
                              QStringLiteral("Vellumry"));
        QTEST(int(answer), "answer");
        // The CR LF in the text that was asked for reaches the box as a single LF.
        QCOMPARE(seen.text, QStringLiteral("First line\nSecond line"));
        QCOMPARE(seen.title, QStringLiteral("Vellumry"));
        QTEST(int(seen.buttons), "expectedButtons");
        QTEST(int(seen.icon), "expectedIcon");
    }

    // The rubric reader's error box names the support line and mail of the identity file, the one place
    // that holds them.
    void readerErrorNamesTheMakersSupport()
    {
        QTemporaryDir folder;
        test::TestMessenger messages;
        clsRubric rubric;
        rubric.setFilePath(folder.path()); // a folder: the reader cannot read it
        // The failure is reported through the messenger, where TestMessenger keeps its text for
        // lastText().
        QVERIFY(!rubric.Load());
        const QString text = messages.lastText();
        // Only the start and the end are checked, so the error number between them can be any
        // value.
        QVERIFY2(text.startsWith(QStringLiteral("Unkown Error has occured.  Error Number ")), qPrintable(text));
        QVERIFY2(text.endsWith(QStringLiteral("by telephone at %1 or by mail at %2.")
                                   .arg(identity::supportPhone(), identity::supportMail())),
                 qPrintable(text));
    }

    void anErrorEscapingAnEventHandlerIsLoggedAndTheProgramGoesOn()
    {
        test::ProgramFolderFixture folder(SchoolLevel::Elementary);
        Thrower target;
        QEvent event(QEvent::User);
        QApplication::sendEvent(&target, &event); // would end the program without the application's trap
        QFile log(ErrorLogPath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString line = QString::fromLatin1(log.readAll());
        // Expects the source "Application", the number 13 logged for ErrNo::TypeMismatch, and that
        // error's text, all separated by bars.
        QVERIFY2(line.contains(QLatin1String("|Application|13|Type mismatch")), qPrintable(line));
    }
};

int main(int argc, char** argv)
{
    // A vy::Application and not a plain QApplication, because the last test depends on its trap
    // for errors escaping an event handler.
    vy::Application app(argc, argv);
    TestQtMessenger test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_qtmessenger.moc"
