// The spell-checking text box: what it underlines, its context menu and the per-user word list, and the
// message and the underline that stays when the word list does not take an added word.
#include "ui/controls/SpellChecker.h"
#include "ui/controls/SpellTextBox.h"

#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TestMessenger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace vy;

namespace {
// Keeps the words in the order of the ranges, so every comparison against an expected list also
// checks their order; no ranges give an empty list.
QStringList words(const QList<SpellTextBox::WordRange>& ranges)
{
    QStringList out;
    for (const auto& r : ranges)
        out << r.word;
    return out;
}

// The viewport point in the middle of the character at position in the box's text.
QPoint pointOf(SpellTextBox& box, int position)
{
    QTextCursor cursor(box.document());
    cursor.setPosition(position);
    // The cursor rectangle at a position is the thin caret before that character, so its center
    // sits on the boundary with the previous character; the 2-pixel shift to the right moves the
    // point into the character itself.
    return box.cursorRect(cursor).center() + QPoint(2, 0);
}

// Matches the whole action text exactly and returns the first match; a null result is what the
// tests use to show that an entry is absent.
QAction* actionNamed(QMenu* menu, const QString& text)
{
    for (QAction* a : menu->actions())
        if (a->text() == text)
            return a;
    return nullptr;
}
} // namespace

class TestSpellTextBox : public QObject {
    Q_OBJECT
private:
    // One temporary folder serves every test function and holds the word list; init() deletes the
    // list file before each test, but the "words" folder can stay.
    QTemporaryDir m_dir;
    QString listPath() const { return m_dir.filePath(QStringLiteral("words/user-words.txt")); }
    // Each call builds a new checker from the default dictionary files and the same word-list
    // path, so a second checker reads whatever earlier checkers wrote, and a test can use it as a
    // later run.
    std::unique_ptr<SpellChecker> makeChecker()
    {
        return std::make_unique<SpellChecker>(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(),
                                              listPath());
    }

private slots:
    void initTestCase()
    {
        // Test mode points the writable standard locations at a test folder, so the default
        // word-list path checked below does not touch a real user's data.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_dir.isValid());
    }
    // Starting each test function without a list file means nothing added by an earlier test
    // counts as correct.
    void init() { QFile::remove(listPath()); }

    void underlinesMisspeltWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("misspelt");
        QTest::newRow("one wrong word") << "The quikc brown fox" << QStringList{"quikc"};
        // British-style spellings pass while the American ones in the next row are flagged, so the
        // default dictionary is a Canadian one.
        QTest::newRow("Canadian spelling") << "The colour of the centre" << QStringList{};
        QTest::newRow("the Canadian dictionary")
            << "The color of the center" << QStringList{"color", "center"};
        // The backquote is treated as part of the word, so "teacher`s" and "doesn`t" are checked
        // as whole words and pass.
        QTest::newRow("backquote stands for an apostrophe")
            << "The teacher`s rubric doesn`t" << QStringList{};
        QTest::newRow("words with digits are left alone") << "Grade 9 and 3rd term" << QStringList{};
        QTest::newRow("several lines")
            << "first line\nsecnd line\nthird liine" << QStringList{"secnd", "liine"};
        QTest::newRow("empty") << "" << QStringList{};
    }
    void underlinesMisspeltWords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, misspelt);
        auto checker = makeChecker();
        // Without the dictionary files every row would pass with an empty list, so a missing
        // dictionary has to fail the test here.
        QVERIFY(checker->isAvailable());
        SpellTextBox box;
        box.setChecker(checker.get());
        box.setText(text);
        QCOMPARE(words(box.misspeltWords()), misspelt);
    }

    void misspeltWordIsRedWavyOnWhite()
    {
        auto checker = makeChecker();
        SpellTextBox box;
        box.setChecker(checker.get());
        box.setText(QStringLiteral("a wrnog word"));
        // The underline lives in the first block's layout formats and not in the document's own
        // character formats, so it has to be read from the layout.
        const auto formats = box.document()->begin().layout()->formats();
        QCOMPARE(formats.size(), 1);
        const QTextCharFormat f = formats.first().format;
        // In "a wrnog word", "wrnog" starts at position 2 after "a " and has 5 characters, so
        // exactly one range, 2 to 7, is expected.
        QCOMPARE(formats.first().start, 2);
        QCOMPARE(formats.first().length, 5);
        QCOMPARE(f.underlineStyle(), QTextCharFormat::SpellCheckUnderline);
        QCOMPARE(f.underlineColor(), QColor(Qt::red));
        QCOMPARE(f.foreground().color(), QColor(Qt::red));
        QCOMPARE(f.background().color(), QColor(Qt::white));
    }

    void typingChecksAsYouGoAndRaisesChange()
    {
        auto checker = makeChecker();
        SpellTextBox box;
        box.setChecker(checker.get());
        box.show();
        QSignalSpy change(&box, &SpellTextBox::Change);
        QTest::keyClicks(&box, QStringLiteral("helo"));
        QCOMPARE(box.text(), QStringLiteral("helo"));
        // Change is raised once per keystroke: four typed letters give four signals, and the word
        // is checked again after every edit.
        QCOMPARE(change.count(), 4);
        QCOMPARE(words(box.misspeltWords()), QStringList{"helo"});
        QTest::keyClick(&box, Qt::Key_Backspace);
        // Backspace leaves "hel", and typing "lo" makes "hello", which is correct, so the
        // underline from "helo" has to go.
        QTest::keyClicks(&box, QStringLiteral("lo"));
        QCOMPARE(box.text(), QStringLiteral("hello"));
        QVERIFY(box.misspeltWords().isEmpty());
    }

    void setTextFromCodeRaisesChangeOnlyForANewText()
    {
        auto checker = makeChecker();
        SpellTextBox box;
        box.setChecker(checker.get());
        QSignalSpy change(&box, &SpellTextBox::Change);
        box.setText(QStringLiteral("one\ntwo"));
        // Setting the same text again must not raise Change, so the count stays at 1.
        box.setText(QStringLiteral("one\ntwo"));
        QCOMPARE(change.count(), 1);
        checker->addWord(QStringLiteral("Zzyzxq")); // re-highlighting is no change of text
        QCOMPARE(change.count(), 1);
        QCOMPARE(box.text(), QStringLiteral("one\ntwo"));
    }

    void suggestionReplacesTheWordUnderThePointer()
    {
        auto checker = makeChecker();
        SpellTextBox box;
        box.setChecker(checker.get());
        // The box is sized and shown so that its layout is real and pointOf() gives points that
        // land on actual characters.
        box.resize(400, 200);
        box.show();
        box.setText(QStringLiteral("Write a shrot story."));
        QSignalSpy change(&box, &SpellTextBox::Change);
        // "Write a " is 8 characters long, so position 9 is inside "shrot"; the caller owns the
        // returned menu, and the unique_ptr deletes it.
        std::unique_ptr<QMenu> menu(box.createSpellContextMenu(pointOf(box, 9)));
        QAction* shortAction = actionNamed(menu.get(), QStringLiteral("short"));
        QVERIFY2(shortAction, "\"short\" is among the suggestions");
        QVERIFY(menu->actions().indexOf(shortAction) <
                menu->actions().indexOf(actionNamed(menu.get(), "Add to Dictionary")));
        shortAction->trigger();
        QCOMPARE(box.text(), QStringLiteral("Write a short story."));
        // Replacing the word with a suggestion counts as a single change of text and not as a
        // separate delete and insert.
        QCOMPARE(change.count(), 1);
        QVERIFY(box.misspeltWords().isEmpty());
    }

    void correctWordGetsOnlyTheEditingEntries()
    {
        auto checker = makeChecker();
        SpellTextBox box;
        box.setChecker(checker.get());
        box.resize(400, 200);
        box.show();
        box.setText(QStringLiteral("Write a story."));
        // Position 2 is inside "Write", which is spelled correctly, so the menu keeps only its
        // editing entries.
        std::unique_ptr<QMenu> menu(box.createSpellContextMenu(pointOf(box, 2)));
        QVERIFY(!actionNamed(menu.get(), QStringLiteral("Add to Dictionary")));
        QVERIFY(!menu->actions().isEmpty()); // copy, paste, ...
    }

    void addToDictionaryReachesEveryBoxAndLaterRuns()
    {
        auto checker = makeChecker();
        // Both boxes share one checker, so a word added through one box's menu must also clear its
        // underline in the other box.
        SpellTextBox box, other;
        box.setChecker(checker.get());
        other.setChecker(checker.get());
        box.resize(400, 200);
        box.show();
        box.setText(QStringLiteral("Mr. Qwertzuiop teaches"));
        other.setText(QStringLiteral("Qwertzuiop"));
        QCOMPARE(words(other.misspeltWords()), QStringList{"Qwertzuiop"});

        // "Mr. " takes positions 0 to 3, so position 6 falls inside "Qwertzuiop".
        std::unique_ptr<QMenu> menu(box.createSpellContextMenu(pointOf(box, 6)));
        QAction* add = actionNamed(menu.get(), QStringLiteral("Add to Dictionary"));
        QVERIFY(add);
        add->trigger();
        QVERIFY(box.misspeltWords().isEmpty());
        QVERIFY(other.misspeltWords().isEmpty());

        QFile list(listPath());
        QVERIFY(list.open(QIODevice::ReadOnly));
        // The first add creates the list, and its "words" folder, holding just the word and a
        // newline.
        QCOMPARE(QString::fromUtf8(list.readAll()), QStringLiteral("Qwertzuiop\n"));
        list.close();

        // A later run reads the word list again.
        auto nextRun = makeChecker();
        QVERIFY(nextRun->isCorrect(QStringLiteral("Qwertzuiop")));
        QVERIFY(!nextRun->isCorrect(QStringLiteral("Qwertzuiopp")));
        // Adding it twice keeps one line.
        nextRun->addWord(QStringLiteral("Qwertzuiop"));
        nextRun->addWord(QStringLiteral("Asdfghjk"));
        // After the duplicate add the file still has one line per distinct word, in the order the
        // words were added.
        QVERIFY(list.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(list.readAll()), QStringLiteral("Qwertzuiop\nAsdfghjk\n"));
    }

    // The teacher is told why the list did not take the word, and the word stays underlined, in this run
    // and the next; once the list can take it, adding it again takes the underline away.
    void aWordTheListDoesNotTakeIsToldToTheTeacher_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("why");
        QTest::newRow("read-only list") << "read-only"
                                        << "is read-only";
        QTest::newRow("full disk") << "full disk"
                                   << "The disk is full";
        QTest::newRow("a link to a list not made yet") << "link"
                                                       << "could not be written";
    }
    void aWordTheListDoesNotTakeIsToldToTheTeacher()
    {
        QFETCH(QString, how);
        QFETCH(QString, why);
        // The small file system is made for every row but used only for "full disk"; when it is
        // not available, only that row is skipped.
        vy::test::SmallTmpfs disk;
        QString path = listPath();
        if (how == QLatin1String("full disk")) {
            if (!disk.available())
                QSKIP("needs root and mount for a small file system");
            path = disk.path(QStringLiteral("user-words.txt"));
        }
        QDir().mkpath(QFileInfo(path).path());
        const QString linkedTo = m_dir.filePath(QStringLiteral("elsewhere/user-words.txt"));
        const QByteArray kept("Zzkeptword\n");
        if (how == QLatin1String("link")) {
            // The link at the list path points into "elsewhere", a folder that does not exist yet,
            // so writing through the link fails.
            QVERIFY(QFile::link(linkedTo, path));
        } else {
            // The list is filled with known bytes first, so the test can later prove that the
            // failed add left them unchanged.
            vy::test::writeBytes(path, kept);
            if (how == QLatin1String("full disk"))
                disk.fill();
            else
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        }

        SpellChecker checker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path);
        vy::test::TestMessenger messenger;
        SpellTextBox box;
        box.setChecker(&checker);
        box.resize(400, 200);
        box.show();
        box.setText(QStringLiteral("Mr. Qwertzuiop teaches"));
        // A QVERIFY that fails inside this lambda returns only from the lambda; the failure is
        // still recorded.
        const auto addThroughTheMenu = [&box] {
            std::unique_ptr<QMenu> menu(box.createSpellContextMenu(pointOf(box, 6)));
            QAction* add = actionNamed(menu.get(), QStringLiteral("Add to Dictionary"));
            QVERIFY(add);
            add->trigger();
        };
        addThroughTheMenu();

        QCOMPARE(messenger.messages().size(), 1);
        const auto& message = messenger.messages().first();
        QVERIFY2(
            message.text.startsWith(QStringLiteral("\"Qwertzuiop\" could not be added to the dictionary.")),
            qPrintable(message.text));
        QVERIFY2(message.text.contains(why), qPrintable(message.text));
        QCOMPARE(message.buttons, MsgButtons::OK);
        QCOMPARE(message.icon, MsgIcon::Exclamation);
        QCOMPARE(message.title, QStringLiteral("Vellumry"));
        QCOMPARE(words(box.misspeltWords()), QStringList{"Qwertzuiop"}); // as the message says
        // A failed write through the link must not create the file it points to.
        if (how == QLatin1String("link"))
            QVERIFY(!QFileInfo::exists(linkedTo));
        else
            QCOMPARE(vy::test::readBytes(path), kept);
        // A new checker reading the same path stands for the next run.
        QVERIFY(!SpellChecker(SpellChecker::defaultAffPath(), SpellChecker::defaultDicPath(), path)
                     .isCorrect(QStringLiteral("Qwertzuiop"))); // nor in the next run

        // The list made able to take it, the word is added and its underline goes.
        if (how == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(QFileInfo(linkedTo).path()));
            vy::test::writeBytes(linkedTo, kept);
        } else if (how == QLatin1String("full disk")) {
            // Deleting the filler file made by fill() frees room on the small file system for the
            // new line.
            QVERIFY(QFile::remove(disk.path(QStringLiteral("filler"))));
        } else {
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        }
        addThroughTheMenu();
        // A successful add shows no further message, so the count stays at 1.
        QCOMPARE(messenger.messages().size(), 1);
        QVERIFY(box.misspeltWords().isEmpty());
        // The word is appended after the kept bytes; for the link, the read follows it to the file
        // that has just been made.
        QCOMPARE(vy::test::readBytes(path), kept + "Qwertzuiop\n");
        // The list path can lie outside the temporary folder (on the small file system), so init()
        // would not delete it.
        QFile::remove(path);
    }

    void wordListLivesInThePerUserDataFolder()
    {
        const QString path = SpellChecker::defaultWordListPath();
        // Comparing against the folder plus "/" makes sure the list lies inside that folder and
        // not in a sibling folder whose name starts the same way.
        QVERIFY(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/"));
    }

    void missingDictionaryChecksNothing()
    {
        // Neither dictionary file exists in the temporary folder, so the checker has no
        // dictionary.
        SpellChecker none(m_dir.filePath("no.aff"), m_dir.filePath("no.dic"), listPath());
        QVERIFY(!none.isAvailable());
        SpellTextBox box;
        box.setChecker(&none);
        box.setText(QStringLiteral("qwxz zzkq"));
        QVERIFY(box.misspeltWords().isEmpty());
        // With no dictionary, adding a word reports failure.
        QVERIFY(!none.addWord(QStringLiteral("qwxz")));
    }
};

// QTEST_MAIN creates the application and runs the private slots, and the included moc file is
// needed because a Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSpellTextBox)
#include "tst_spelltextbox.moc"
