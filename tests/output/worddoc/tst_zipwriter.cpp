// The in-memory zip writer of the .docx files, read back by a real reader: python3's zipfile module lists
// the parts, checks every CRC (testzip() and each read) and the local headers against the directory, and
// gives each part's bytes back (as a digest). Parts that reach the format's limits are refused with a
// reason, and an archive right at its limit is still whole.
#include "output/worddoc/ZipWriter.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace vy::word;

namespace {

// Exercises ZipWriter as the program uses it: parts go in through add(), finish() returns the
// archive bytes, and errorString() gives the reason for a refusal. readWithPython() saves those
// bytes to a temporary file and runs this script under python3, which prints one JSON object:
// "bad" (testzip()'s result) and "parts" in directory order, which the tests compare with what
// they added. After a refused add() or a first finish(), the tests expect finish() to return an
// empty array and check the reason text. The script's "method" and "flags" are raw header fields:
// 0 is stored, 8 deflated, and bit 0x800 marks UTF-8 names.
const char kReader[] = R"(
import hashlib, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    bad = archive.testzip()
    parts = [{"name": i.filename, "size": i.file_size, "compressed": i.compress_size,
              "method": i.compress_type, "flags": i.flag_bits, "time": list(i.date_time),
              "sha256": hashlib.sha256(archive.read(i)).hexdigest()} for i in archive.infolist()]
print(json.dumps({"bad": bad, "parts": parts}))
)";

// An even second, since zip header times count in two-second steps; the "even second" row expects
// this value back unchanged.
const QDateTime kModified(QDate(2026, 12, 14), QTime(9, 30, 42));

// Bytes deflate cannot shrink.
QByteArray noise(qint64 size, quint32 seed = 7)
{
    QByteArray out(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run, so sizes and digests repeat; limits() passes
    // the part index as the seed, so two parts of one row differ.
    QRandomGenerator random(seed);
    for (char& c : out)
        c = static_cast<char>(random.generate() & 0xFF);
    return out;
}

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// What python3's zipfile reads from the archive; empty with *problem set when it cannot read it.
QJsonObject readWithPython(const QByteArray& archive, QString* problem)
{
    // The folder and the archive in it are removed when this function returns, which happens only
    // after python3 has finished or the wait has timed out.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("archive.zip"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive) != archive.size()) {
        *problem = QStringLiteral("the archive could not be written for the reader");
        return {};
    }
    file.close();
    QProcess python;
    // The script goes in through -c, and the archive path after it becomes the script's
    // sys.argv[1].
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(kReader), path});
    // A failed start, a crash, a timeout or a non-zero exit (zipfile raising on a broken archive,
    // for one) all end here, with python3's stderr in the message.
    if (!python.waitForFinished(120000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        *problem = QStringLiteral("python3 could not read the archive: ") + python.errorString() + u'\n' +
                   QString::fromLocal8Bit(python.readAllStandardError());
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

} // namespace

class TestZipWriter : public QObject {
    Q_OBJECT
private slots:
    void partsReadBack();
    void stampedTime_data();
    void stampedTime();
    void limits_data();
    void limits();
    void mostParts();
    void partOverFourGiB();
    void nothingAfterFinish();
};

void TestZipWriter::partsReadBack()
{
    QByteArray compressible;
    // Forty distinct lines repeated up to 4 MiB make the part far more compressible than the 1/20
    // ratio checked below; the é and – make it UTF-8 rather than plain ASCII.
    for (int i = 0; compressible.size() < 4 * 1024 * 1024; ++i)
        compressible += QStringLiteral("<w:p><w:r><w:t>Criterion %1: uses évidence – well</w:t></w:r></w:p>\n")
                            .arg(i % 40)
                            .toUtf8();
    // The checks below address indices 0, 2 and 4 by position, which relies on the reader listing
    // parts in the order they were added.
    const QList<std::pair<QString, QByteArray>> parts = {
        {QStringLiteral("empty.xml"), QByteArray()},
        {QStringLiteral("[Content_Types].xml"), QByteArray("<?xml version=\"1.0\"?>\n<Types/>")},
        {QStringLiteral("word/document.xml"), compressible},
        {QStringLiteral("Grille d'évaluation/critères – Ünïcode ✓ 評価.xml"), QStringLiteral("çà ✓").toUtf8()},
        {QStringLiteral("media/noise.bin"), noise(65536)},
    };
    ZipWriter zip(kModified);
    for (const auto& [name, bytes] : parts)
        QVERIFY2(zip.add(name, bytes), qPrintable(zip.errorString()));
    const QByteArray archive = zip.finish();
    QVERIFY2(!archive.isEmpty(), qPrintable(zip.errorString()));

    QString problem;
    const QJsonObject read = readWithPython(archive, &problem);
    QVERIFY2(!read.isEmpty(), qPrintable(problem));
    // testzip() gives null when every CRC matches, and otherwise the name of the first part that
    // fails.
    QVERIFY2(read.value("bad").isNull(), qPrintable(read.value("bad").toString()));
    const QJsonArray listed = read.value("parts").toArray();
    QCOMPARE(listed.size(), parts.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QJsonObject part = listed[i].toObject();
        const auto& [name, bytes] = parts[i];
        QCOMPARE(part.value("name").toString(), name);
        QCOMPARE(part.value("size").toInteger(), qint64(bytes.size()));
        QCOMPARE(part.value("sha256").toString(), sha256(bytes));
        QVERIFY(part.value("flags").toInt() & 0x800); // names are UTF-8
    }
    // Deflated where it pays, stored where it would not.
    const auto method = [&](int i) { return listed[i].toObject().value("method").toInt(); };
    const auto compressed = [&](int i) { return listed[i].toObject().value("compressed").toInteger(); };
    // An empty part is stored, with no compressed bytes at all.
    QCOMPARE(method(0), 0);
    QCOMPARE(compressed(0), qint64(0));
    QCOMPARE(method(2), 8);
    // The limit here is 4 MiB / 20, about 210 KB of deflated output.
    QVERIFY2(compressed(2) < compressible.size() / 20, qPrintable(QString::number(compressed(2))));
    // 65536 random bytes would not shrink under deflate, so the part is kept stored, byte for
    // byte.
    QCOMPARE(method(4), 0);
    QCOMPARE(compressed(4), qint64(65536));
}

void TestZipWriter::stampedTime_data()
{
    QTest::addColumn<QDateTime>("modified");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("even second") << kModified << QList<int>{2026, 12, 14, 9, 30, 42};
    QTest::newRow("odd second keeps the even one below")
        << QDateTime(QDate(2031, 2, 28), QTime(23, 59, 59)) << QList<int>{2031, 2, 28, 23, 59, 58};
    // Dates outside the zip range of 1980 to 2107, and an invalid QDateTime, all fall back to the
    // earliest zip time instead of wrapping or failing.
    QTest::newRow("before 1980") << QDateTime(QDate(1979, 12, 31), QTime(12, 0)) << QList<int>{1980, 1, 1, 0, 0, 0};
    QTest::newRow("after 2107") << QDateTime(QDate(2108, 1, 1), QTime(12, 0)) << QList<int>{1980, 1, 1, 0, 0, 0};
    QTest::newRow("no time") << QDateTime() << QList<int>{1980, 1, 1, 0, 0, 0};
}

void TestZipWriter::stampedTime()
{
    QFETCH(QDateTime, modified);
    QFETCH(QList<int>, expected);
    // Two parts show that every directory entry carries the same stamp, not only the first.
    ZipWriter zip(modified);
    QVERIFY(zip.add(QStringLiteral("a.xml"), "a"));
    QVERIFY(zip.add(QStringLiteral("b.xml"), "b"));
    QString problem;
    const QJsonObject read = readWithPython(zip.finish(), &problem);
    QVERIFY2(!read.isEmpty(), qPrintable(problem));
    QCOMPARE(read.value("parts").toArray().size(), qsizetype(2));
    for (const QJsonValue& part : read.value("parts").toArray()) {
        QList<int> time;
        for (const QJsonValue& field : part.toObject().value("time").toArray())
            time << field.toInt();
        QCOMPARE(time, expected);
    }
}

// Parts of incompressible bytes (stored, so their sizes in the archive are known) added in turn under a
// lowered size limit; `refused` is the index of the part add() must refuse (-1: none).
void TestZipWriter::limits_data()
{
    QTest::addColumn<qint64>("maxSize");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<int>("refused");
    QTest::addColumn<QString>("reason");

    // One stored part named "a" takes 30 + 1 + size (local) + 46 + 1 (directory) + 22 (end) bytes.
    const qint64 overhead = 30 + 1 + 46 + 1 + 22;
    // The overhead is 100 bytes, so a 500-byte part makes an archive of exactly 600, equal to
    // maxSize and accepted.
    QTest::newRow("archive exactly at the limit")
        << overhead + 500 << QStringList{"a"} << QList<qint64>{500} << -1 << QString();
    // A 501-byte part gives 601 bytes, one over 600, so part 0 is refused.
    QTest::newRow("archive one byte over the limit")
        << overhead + 500 << QStringList{"a"} << QList<qint64>{501} << 0 << QStringLiteral("the archive would be");
    // Part "a" alone makes 700 bytes; "b" adds 30 + 1 + 300 + 46 + 1 = 378 for 1078, over 1000, so
    // index 1 is refused and the reason names it.
    QTest::newRow("second part takes the archive over")
        << qint64(1000) << QStringList{"a", "b"} << QList<qint64>{600, 300} << 1 << QStringLiteral("\"b\"");
    // A single part larger than the whole limit is refused with its own size in the reason.
    QTest::newRow("part over the limit")
        << qint64(1000) << QStringList{"a"} << QList<qint64>{1001} << 0 << QStringLiteral("1001 bytes");
    QTest::newRow("same name twice")
        << ZipWriter::kMaxSize << QStringList{"word/document.xml", "word/document.xml"} << QList<qint64>{10, 10}
        << 1 << QStringLiteral("already holds a part named \"word/document.xml\"");
    QTest::newRow("no name") << ZipWriter::kMaxSize << QStringList{""} << QList<qint64>{10} << 0
                             << QStringLiteral("no name");
    QTest::newRow("name too long") << ZipWriter::kMaxSize << QStringList{QString(0x10000, u'n')}
                                   << QList<qint64>{10} << 0 << QStringLiteral("longer than");
}

void TestZipWriter::limits()
{
    QFETCH(qint64, maxSize);
    QFETCH(QStringList, names);
    QFETCH(QList<qint64>, sizes);
    QFETCH(int, refused);
    QFETCH(QString, reason);

    ZipWriter zip(kModified, maxSize);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Incompressible noise is stored, so the archive's size follows the overhead arithmetic in
        // limits_data().
        const bool added = zip.add(names[i], noise(sizes[i], quint32(i)));
        QCOMPARE(added, i != refused);
        // Parts after the refused one are not tried; that refusal alone must make finish() return
        // nothing.
        if (i == refused)
            break;
    }
    const QByteArray archive = zip.finish();
    if (refused >= 0) {
        QVERIFY(archive.isEmpty());
        QVERIFY2(zip.errorString().contains(reason), qPrintable(zip.errorString()));
        QVERIFY(!zip.add(QStringLiteral("later.xml"), "x")); // a refused archive stays refused
        return;
    }
    // Only rows with no refusal reach this point; landing exactly on maxSize shows that the limit
    // counts the directory and the end record too.
    QCOMPARE(qint64(archive.size()), maxSize);
    QString problem;
    const QJsonObject read = readWithPython(archive, &problem);
    QVERIFY2(!read.isEmpty(), qPrintable(problem));
    QVERIFY(read.value("bad").isNull());
    QCOMPARE(read.value("parts").toArray().size(), names.size());
}

void TestZipWriter::mostParts()
{
    // Empty parts: the count is what is tested, not the compression of 65535 parts.
    ZipWriter full(kModified);
    for (int i = 0; i < ZipWriter::kMaxParts; ++i)
        QVERIFY2(full.add(QString::number(i), QByteArray()), qPrintable(full.errorString()));
    // The copy tries the overflow without touching full, which is still finished and read below;
    // this relies on a copied ZipWriter keeping its own state.
    ZipWriter overfull = full;
    QVERIFY(!overfull.add(QStringLiteral("one too many"), "x"));
    QVERIFY2(overfull.errorString().contains(QStringLiteral("65535")), qPrintable(overfull.errorString()));
    QVERIFY(overfull.finish().isEmpty());

    QString problem;
    const QJsonObject read = readWithPython(full.finish(), &problem);
    QVERIFY2(!read.isEmpty(), qPrintable(problem));
    QVERIFY(read.value("bad").isNull());
    const QJsonArray parts = read.value("parts").toArray();
    QCOMPARE(parts.size(), qsizetype(ZipWriter::kMaxParts));
    // The names are the indices 0 to 65534, so the last one listed must be the last one added.
    QCOMPARE(parts.last().toObject().value("name").toString(), QString::number(ZipWriter::kMaxParts - 1));
}

// The real limit: a part one byte over 4 GiB - 1 is refused before a byte of it is read (the buffer is
// never filled, so it costs address space, not memory).
void TestZipWriter::partOverFourGiB()
{
    // kMaxSize + 1 is 4294967296, the size that the reason must quote.
    const QByteArray huge(ZipWriter::kMaxSize + 1, Qt::Uninitialized);
    ZipWriter zip(kModified);
    QVERIFY(zip.add(QStringLiteral("small.xml"), "small"));
    // The small part already accepted does not keep the archive: finish() below still returns
    // nothing.
    QVERIFY(!zip.add(QStringLiteral("huge.bin"), huge));
    QVERIFY2(zip.errorString().contains(QStringLiteral("\"huge.bin\" is 4294967296 bytes long")),
             qPrintable(zip.errorString()));
    QVERIFY(zip.finish().isEmpty());
}

void TestZipWriter::nothingAfterFinish()
{
    ZipWriter zip(kModified);
    QVERIFY(zip.add(QStringLiteral("a.xml"), "a"));
    QVERIFY(!zip.finish().isEmpty());
    QVERIFY(!zip.add(QStringLiteral("b.xml"), "b"));
    QVERIFY2(zip.errorString().contains(QStringLiteral("already finished")), qPrintable(zip.errorString()));
    // A second finish() returns an empty array rather than the same archive again.
    QVERIFY(zip.finish().isEmpty());
}

QTEST_GUILESS_MAIN(TestZipWriter)
#include "tst_zipwriter.moc"
