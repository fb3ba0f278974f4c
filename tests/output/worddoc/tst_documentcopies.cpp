// The copies a document is shown from before it is saved: made in a private folder of the user's as new
// files of mode 0600, never through a link or into a folder another user holds or may enter; those older
// than a day are removed at the next run.
#include "output/worddoc/DocumentCopies.h"
#include "support/DesktopRecorder.h"
#include "support/FileBytes.h"

#include <QDesktopServices>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vy;
using namespace vy::test;
using namespace vy::word;

namespace {

// Root acting as another user: the effective user changes, the real one stays root, and root comes back
// when the guard goes.
class AsAnotherUser {
public:
    explicit AsAnotherUser(bool active) { m_active = active && ::seteuid(kOtherUid) == 0; }
    ~AsAnotherUser()
    {
        if (m_active && ::seteuid(0) != 0)
            qFatal("could not act as root again");
    }
    AsAnotherUser(const AsAnotherUser&) = delete;
    AsAnotherUser& operator=(const AsAnotherUser&) = delete;
    bool isActive() const { return m_active; }

    static constexpr uid_t kOtherUid = 65534;

private:
    bool m_active = false;
};

struct PathStat {
    bool exists = false;
    struct stat st {};
};

PathStat lstatOf(const QString& path)
{
    PathStat out;
    out.exists = ::lstat(QFile::encodeName(path).constData(), &out.st) == 0;
    return out;
}

void setAge(const QString& path, qint64 seconds)
{
    const QDateTime when = QDateTime::currentDateTime().addSecs(-seconds);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
}

const QString kOwnFolder = QString("vellumry-documents-%1").arg(::geteuid());
constexpr qint64 kTwoDays = 2 * 24 * 3600;

} // namespace

class TestDocumentCopies : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void copyIsPrivate_data();
    void copyIsPrivate();
    void oldCopiesSwept();
    void copiesOfARunSweptAtTheNext_data();
    void copiesOfARunSweptAtTheNext();
    void crowdedTemporaryFolderSwept();

private:
    std::unique_ptr<QTemporaryDir> m_temp;
    QByteArray m_oldTemp;
};

void TestDocumentCopies::init()
{
    m_temp = std::make_unique<QTemporaryDir>();
    QVERIFY(m_temp->isValid());
    m_oldTemp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(m_temp->path()));
}

void TestDocumentCopies::cleanup()
{
    qputenv("TMPDIR", m_oldTemp);
    m_temp.reset();
}

void TestDocumentCopies::copyIsPrivate_data()
{
    QTest::addColumn<QString>("folder");   // what stands under the user's folder name
    QTest::addColumn<QString>("planted");  // what Document1.docx in it is
    QTest::addColumn<bool>("used");        // the user's folder takes the copy
    QTest::newRow("no folder yet") << "none" << "none" << true;
    QTest::newRow("own folder, dangling link") << "own" << "dangling link" << true;
    QTest::newRow("own folder, link to a file") << "own" << "link to a file" << true;
    QTest::newRow("open folder, dangling link") << "mode 0777" << "dangling link" << false;
    QTest::newRow("open folder, link to a file") << "mode 0777" << "link to a file" << false;
    QTest::newRow("another user's folder") << "other owner" << "dangling link" << false;
    QTest::newRow("link to a folder") << "link" << "link to a file" << false;
}

void TestDocumentCopies::copyIsPrivate()
{
    QFETCH(QString, folder);
    QFETCH(QString, planted);
    QFETCH(bool, used);
    if (folder == "other owner" && ::geteuid() != 0)
        QSKIP("giving a folder to another user needs root");

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    const QString target = elsewhere.filePath("planted.docx");
    const QString own = m_temp->filePath(kOwnFolder);
    QString real = own; // where the planted entry really is
    if (folder == "link") {
        real = elsewhere.filePath("theirs");
        QVERIFY(QDir().mkdir(real));
        QVERIFY(QFile::setPermissions(real, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
        QVERIFY(QFile::link(real, own));
    } else if (folder != "none") {
        QVERIFY(QDir().mkdir(own));
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), folder == "mode 0777" ? 0777 : 0700), 0);
    }
    if (planted == "link to a file")
        writeBytes(target, "their file");
    if (planted != "none")
        QVERIFY(QFile::link(target, real + "/Document1.docx"));
    if (folder == "other owner")
        QCOMPARE(::chown(QFile::encodeName(own).constData(), 65534, 65534), 0);

    DesktopRecorder desktop;
    WordApplication app;
    app.AddDocument().Content().setText("shown before it is saved");
    app.showDocument(app.ActiveDocument());
    QCOMPARE(desktop.opened.size(), 1);
    const QString copy = desktop.opened.first();

    // Nothing planted was written through.
    if (planted == "link to a file")
        QCOMPARE(readBytes(target), QByteArray("their file"));
    else
        QVERIFY(!lstatOf(target).exists);
    // The copy: a new plain file of the user's, 0600, in a real folder of the user's, 0700.
    const PathStat file = lstatOf(copy);
    QVERIFY(file.exists);
    QVERIFY(S_ISREG(file.st.st_mode));
    QCOMPARE(file.st.st_mode & 07777, mode_t(0600));
    QCOMPARE(file.st.st_uid, ::geteuid());
    QVERIFY(readBytes(copy).startsWith("PK"));
    const QString copyFolder = QFileInfo(copy).path();
    const PathStat dir = lstatOf(copyFolder);
    QVERIFY(S_ISDIR(dir.st.st_mode));
    QCOMPARE(dir.st.st_mode & 07777, mode_t(0700));
    QCOMPARE(dir.st.st_uid, ::geteuid());
    QCOMPARE(QFileInfo(copyFolder).dir().absolutePath(), QDir(m_temp->path()).absolutePath());
    QCOMPARE(copyFolder == own, used);
    if (used)
        QCOMPARE(QFileInfo(copy).fileName(),
                 planted == "none" ? QString("Document1.docx") : QString("Document2.docx"));
    if (folder == "other owner")
        QCOMPARE(::chown(QFile::encodeName(own).constData(), ::geteuid(), ::getegid()), 0);
}

void TestDocumentCopies::oldCopiesSwept()
{
    const QString own = m_temp->filePath(kOwnFolder);
    const QString spare = own + "-a1B2c3";
    const QString open = own + "-zzzzzz";
    for (const QString& dir : {own, spare, open}) {
        QVERIFY(QDir().mkdir(dir));
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), dir == open ? 0777 : 0700), 0);
    }
    struct Entry {
        QString path;
        qint64 age;
        bool kept;
    };
    const QList<Entry> entries{
        {own + "/Document1.docx", kTwoDays, false},       // an old copy
        {own + "/Document2.docx", 60, true},              // the viewer may still read it
        {own + "/Document3.docx", 23 * 3600, true},       // not yet a day old
        {own + "/notes.txt", kTwoDays, true},             // not a copy
        {spare + "/Document1.docx", kTwoDays, false},     // its folder goes with it
        {open + "/Document1.docx", kTwoDays, true},       // a folder others may enter is left alone
    };
    for (const Entry& e : entries) {
        writeBytes(e.path, "PK");
        setAge(e.path, e.age);
    }
    // A link named like a copy is not followed and not removed.
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("theirs.docx");
    writeBytes(target, "theirs");
    setAge(target, kTwoDays);
    QVERIFY(QFile::link(target, own + "/Document4.docx"));

    removeOldDocumentCopies();

    for (const Entry& e : entries)
        QVERIFY2(QFileInfo::exists(e.path) == e.kept, qPrintable(e.path));
    QVERIFY(!QFileInfo::exists(spare));
    QVERIFY(QFileInfo(own).isDir());
    QVERIFY(QFileInfo(own + "/Document4.docx").isSymLink());
    QCOMPARE(readBytes(target), QByteArray("theirs"));
}

void TestDocumentCopies::copiesOfARunSweptAtTheNext_data()
{
    QTest::addColumn<bool>("nameTaken"); // a folder others may enter holds the user's folder name
    QTest::addColumn<bool>("otherUser"); // made and swept by root acting as another user
    QTest::newRow("the user's folder") << false << false;
    QTest::newRow("a spare folder") << true << false;
    QTest::newRow("the user's folder, acting as another user") << false << true;
    QTest::newRow("a spare folder, acting as another user") << true << true;
}

// The copies one run leaves for the viewer are the ones the sweep of a later run finds, wherever the run
// had to put them: the folder they go to and the folders swept are named alike.
void TestDocumentCopies::copiesOfARunSweptAtTheNext()
{
    QFETCH(bool, nameTaken);
    QFETCH(bool, otherUser);
    if (otherUser) {
        if (::geteuid() != 0)
            QSKIP("acting as another user needs root");
        QCOMPARE(::chmod(QFile::encodeName(m_temp->path()).constData(), 01777), 0);
    }
    const AsAnotherUser as(otherUser);
    QCOMPARE(as.isActive(), otherUser);
    const QString own = m_temp->filePath(QString("vellumry-documents-%1").arg(::geteuid()));
    if (nameTaken) {
        QVERIFY(QDir().mkdir(own));
        QCOMPARE(::chmod(QFile::encodeName(own).constData(), 0777), 0);
    }

    WordApplication app;
    app.AddDocument().Content().setText("shown before it is saved");
    const QString old = writeDocumentCopy(app.ActiveDocument());
    const QString recent = writeDocumentCopy(app.ActiveDocument());
    // Each copy in the user's folder, or each in a fresh spare folder while that name is taken.
    const QString oldFolder = QFileInfo(old).path();
    const QString recentFolder = QFileInfo(recent).path();
    QCOMPARE(oldFolder == own, !nameTaken);
    QCOMPARE(recentFolder == oldFolder, !nameTaken);
    setAge(old, kTwoDays);

    removeOldDocumentCopies();
    QVERIFY(!QFileInfo::exists(old));
    QVERIFY(QFileInfo::exists(recent)); // the viewer may still read it
    // A spare folder goes once it is empty; the user's own folder stays, and so does a folder in its name
    // that others may enter.
    QCOMPARE(QFileInfo::exists(oldFolder), !nameTaken);

    setAge(recent, kTwoDays);
    removeOldDocumentCopies();
    QVERIFY(!QFileInfo::exists(recent));
    QCOMPARE(QFileInfo::exists(recentFolder), !nameTaken);
    QVERIFY(QFileInfo(own).isDir());
}

void TestDocumentCopies::crowdedTemporaryFolderSwept()
{
    const QString own = m_temp->filePath(kOwnFolder);
    const QString spare = own + "-q9W8e7";
    for (const QString& dir : {own, spare}) {
        QVERIFY(QDir().mkdir(dir));
        QCOMPARE(::chmod(QFile::encodeName(dir).constData(), 0700), 0);
        writeBytes(dir + "/Document1.docx", "PK");
        setAge(dir + "/Document1.docx", kTwoDays);
    }
    // Other programs' files, some named like the user's folders or another user's.
    const QStringList others{kOwnFolder + "-q9W8e", kOwnFolder + "-q9W8e7x", kOwnFolder + "x",
                             kOwnFolder + "-zzzzzz", QString("vellumry-documents-%1").arg(::geteuid() + 1)};
    for (int i = 0; i < 2000; ++i) {
        const QString name = i < others.size() ? others[i] : QString("tmp-%1").arg(i);
        const int fd = ::open(QFile::encodeName(m_temp->filePath(name)).constData(),
                              O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
    }

    removeOldDocumentCopies();

    QVERIFY(!QFileInfo::exists(own + "/Document1.docx"));
    QVERIFY(!QFileInfo::exists(spare));
    QCOMPARE(QDir(m_temp->path()).entryList(QDir::Files).size(), 2000);
}

QTEST_MAIN(TestDocumentCopies)
#include "tst_documentcopies.moc"
