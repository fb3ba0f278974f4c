// The rubric as one string: the file's fields in the file's order, numbers as plain decimals.
#include "RubricSamples.h"

#include "document/VbError.h"
#include "document/Windows1252.h"
#include "document/clsRubric.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace vy;

namespace {

// The escape character (code 27), which comes before every field of the text form and also closes
// the last one.
const QChar kEsc(27);

// Builds an expected text form by putting ESC before each field and one more ESC at the end, so
// {"a", "b"} gives ESC a ESC b ESC.
QString joined(const QStringList& fields) {
    QString out;
    for (const QString& field : fields)
        out += kEsc + field;
    return out + kEsc;
}

// Saves the rubric to `path` and returns the file's raw bytes; the result is empty when Save fails
// or the file cannot be read, and the caller treats empty as failure.
QByteArray savedBytes(clsRubric& rubric, const QString& path) {
    rubric.setFilePath(path);
    if (!rubric.Save())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_RubricTextForm : public QObject {
    Q_OBJECT

private slots:
    void newRubric() {
        const clsRubric rubric;
        // The date is read back from the rubric itself, so the expected string does not depend on
        // the day the test runs.
        const QString date = rubric.Info()->AssignmentDate();
        QCOMPARE(rubric.SubmitString(), joined({"", "", "", date, "", "", "", "-1", "", "Times New Roman",
                                                "8", "0", "2", "-1", "0", "0", "0", "0", "0"}));
    }

    void fullRubricInFileOrder() {
        const auto rubric = vy::test::fullRubric();
        // Splitting on ESC gives an empty first and last element, because the form begins and ends
        // with ESC.
        const QStringList fields = rubric->SubmitString().split(kEsc);
        QCOMPARE(fields.first(), QString());
        QCOMPARE(fields.last(), QString());
        QCOMPARE(fields.at(7), QStringLiteral("12 Shore Road\r\nPort Ellis, ON  K0K 1A0")); // CR LF kept
        QCOMPARE(fields.at(8), QStringLiteral("4711"));
        QCOMPARE(fields.mid(10, 6), QStringList({"Arial", "12", "1", "3", "0", "3"}));
        QCOMPARE(fields.at(16), QStringLiteral("W1.1 : identify the topic, purpose and audience"));
        QCOMPARE(fields.at(19), QStringLiteral("2")); // Knowledge count
        QCOMPARE(fields.mid(20, 6),
                 QStringList({"1001", "knowledge of forms", "limited", "some", "considerable", "thorough"}));
        QCOMPARE(fields.at(32), QStringLiteral("1")); // Thinking count
        QCOMPARE(fields.at(33), QStringLiteral("2147483647"));
        QCOMPARE(fields.at(fields.size() - 7), QStringLiteral("-2147483648"));
        // The total is 60 elements, counting the empty first and last ones.
        QCOMPARE(fields.size(), 1 + 15 + 3 + 4 + 6 * 6 + 1);
    }

    // For texts within Windows-1252 the text form is the file without the numbers' blanks and the CR LF.
    void equalsTheFileWithoutNumberBlanks() {
        QTemporaryDir dir;
        const auto rubric = vy::test::fullRubric();
        const QByteArray bytes = savedBytes(*rubric, dir.filePath("r.rub"));
        QVERIFY(!bytes.isEmpty());
        QString fromFile = decodeWindows1252(bytes.constData(), bytes.size());
        // Matches a number as the file writes it: ESC, a sign slot (blank or minus), digits, a
        // blank, then an optional CR LF, up to the next ESC. For example, ESC " 12 " becomes ESC
        // "12" and ESC "-1 \r\n" becomes ESC "-1".
        static const QRegularExpression number(QStringLiteral("\x1b([ -])([0-9]+) (\r\n)?(?=\x1b)"));
        QString stripped;
        qsizetype last = 0;
        // Rebuilds the file's text with each number in its bare form, copying the text between
        // matches unchanged.
        for (auto it = number.globalMatch(fromFile); it.hasNext();) {
            const auto match = it.next();
            stripped += fromFile.mid(last, match.capturedStart() - last);
            stripped += kEsc + QString(match.captured(1) == "-" ? "-" : "") + match.captured(2);
            last = match.capturedEnd();
        }
        stripped += fromFile.mid(last);
        QCOMPARE(rubric->SubmitString(), stripped);
        // Checks that the file really held a padded number followed by CR LF, so the stripping
        // above was actually exercised.
        QVERIFY(fromFile.contains("-1 \r\n") || fromFile.contains(" 0 \r\n"));
    }

    void escInsideATextIsLeftOut() {
        clsRubric rubric;
        rubric.Info()->setTitle(QStringLiteral("a\x1b"
                                               "b"));
        // The ESC inside the title is dropped, so it cannot split the title into two fields.
        QCOMPARE(rubric.SubmitString().split(kEsc).at(1), QStringLiteral("ab"));
    }

    void charactersOutsideTheCodePageStay() {
        clsRubric rubric;
        rubric.Info()->setSchool(QStringLiteral("日本 😀"));
        // Text that Windows-1252 cannot hold is kept as it is in the string form.
        QCOMPARE(rubric.SubmitString().split(kEsc).at(6), QStringLiteral("日本 😀"));
    }

    void criterionWithoutFourLevelsFailsWith9() {
        clsRubric rubric;
        auto criterion = rubric.Categories()->CommunicationCriteria()->Add(1, "c", "c");
        for (int i = 0; i < 3; ++i)
            criterion->Levels()->Add("x");
        try {
            // Three levels are one short of four, so building the form must raise a VbError
            // numbered 9.
            rubric.SubmitString();
            QFAIL("no error raised");
        } catch (const VbError& error) {
            QCOMPARE(error.number(), 9);
        }
        // With a fourth level the form is built, and it ends with that level's text followed by a
        // closing 0 field.
        criterion->Levels()->Add("x");
        QVERIFY(rubric.SubmitString().endsWith(QStringLiteral("x\x1b"
                                                              "0\x1b")));
    }
};

QTEST_GUILESS_MAIN(tst_RubricTextForm)
#include "tst_RubricTextForm.moc"
