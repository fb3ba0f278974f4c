// The check of a downloaded rubric: rubric files written by the program pass, pages that are no rubric
// do not.
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "support/FileBytes.h"
#include "web/RubricDownload.h"
#include "web/WebErrors.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vy;

namespace {
// Turns the check's outcome into a number the tests can compare. It returns 0 when
// checkRubricDownload returns normally, and the number of the VbError it throws otherwise. Any
// other exception passes through to the test framework.
int failureOf(const QByteArray& body)
{
    try {
        checkRubricDownload(body);
        return 0;
    } catch (const VbError& e) {
        return e.number();
    }
}
} // namespace

class TestRubricDownload : public QObject {
    Q_OBJECT
private slots:
    void rubricsWrittenByTheProgramPass()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The rubric gets a title, a course id and one criterion with four levels, so the saved
        // file has filled fields and nested parts to pass the check.
        clsRubric rubric;
        rubric.Info()->setTitle(QStringLiteral("Volcano Report"));
        rubric.Info()->setCourseID(401);
        auto criterion =
            rubric.Categories()->byIndex(2)->Add(7, QStringLiteral("clarity"), QStringLiteral("clarity"));
        for (const char* level : {"a", "b", "c", "d"})
            criterion->Levels()->Add(QString::fromLatin1(level));
        rubric.setFilePath(dir.filePath("r.rub"));
        QVERIFY(rubric.Save());
        const QByteArray bytes = test::readBytes(dir.filePath("r.rub"));
        QCOMPARE(failureOf(bytes), 0);
        // A trailing "\r\n" after the saved bytes must not turn a good rubric into a failure.
        QCOMPARE(failureOf(bytes + "\r\n"), 0); // as the dialog writes it

        // A rubric saved with nothing set must also pass, so the check cannot demand a title or
        // any criteria.
        clsRubric fresh;
        fresh.setFilePath(dir.filePath("new.rub"));
        QVERIFY(fresh.Save());
        QCOMPARE(failureOf(test::readBytes(dir.filePath("new.rub"))), 0);
    }

    void pagesThatAreNoRubric_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("HTML") << QByteArray("<html><body>Not Found</body></html>");
        QTest::newRow("a listing page") << QByteArray("Grade09*Grade10*");
        QTest::newRow("a number field that is no number")
            << "\x1B" +
                   QByteArrayList{"T", "A", "", "d", "", "", "", "401", "", "Arial", "big", ""}.join('\x1B');
    }
    // Every row must fail with exactly WebErr::NotARubric, not with some other error number and
    // not with success.
    void pagesThatAreNoRubric()
    {
        QFETCH(QByteArray, body);
        QCOMPARE(failureOf(body), WebErr::NotARubric);
    }
};

QTEST_GUILESS_MAIN(TestRubricDownload)
#include "tst_rubricdownload.moc"
