// Row readers: the rows of a query walked once, as a snapshot gives them, and their errors.
#include "data/Database.h"
#include "document/VbError.h"
#include "support/VbErrorCapture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vy;
using vy::test::errorOf;

// Checks that a RowReader opened on a query or a table name walks the same rows, values, value
// types and texts that openSnapshot gives for the same source, and refuses the same sources with
// the same errors. Each test gets a fresh file of four tasks from init and drops its handle in
// cleanup. Further tests fix the reader's own rules: after the last row it stays at the end,
// reading with no current row or a bad field index throws, closing the last database handle makes
// it throw Closed, and a moved reader keeps its place.
class TstRowReader : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The test's only handle to the file; resetting it closes the file, which
    // fileClosedWhileReading relies on.
    DatabasePtr m_db;

private slots:
    void init()
    {
        // The temporary directory lives as long as the object, so the previous test's file is
        // removed first and every test starts from the same four rows.
        QFile::remove(m_dir.filePath(QStringLiteral("reader.db")));
        m_db = Database::create(m_dir.filePath(QStringLiteral("reader.db")));
        // Row 3's Seq does not fit in 32 bits, row 2's Note is empty text where rows 1 and 4 hold
        // Null, and row 3's Data is an empty blob, so the comparisons reach type and null edge
        // cases.
        m_db->executeScript(QStringLiteral(
            "CREATE TABLE tblTasks (ID INTEGER PRIMARY KEY, Description TEXT COLLATE NOCASE, Seq INTEGER, "
            "  Note TEXT, Weight REAL, Data BLOB);"
            "INSERT INTO tblTasks VALUES (1, 'Essay', 3, NULL, 1.5, x'01'), (2, 'Lab report', 1, '', NULL, "
            "NULL),"
            "  (3, 'Oral presentation', 5000000000, 'in pairs', 2, x''), (4, 'Étude de cas', 4, NULL, NULL, "
            "NULL);"));
    }
    void cleanup()
    {
        // The handle is dropped before closeAll is called, so no test leaves the file open for the
        // next.
        m_db.reset();
        Database::closeAll();
    }

    void givesWhatASnapshotGives_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariantList>("params");
        // Description is NOCASE, so 'ESSAY' excludes row 1; Seq >= 1 keeps the rest, giving IDs 2,
        // 4, 3 in the order of their Seq values 1, 4 and 5000000000.
        QTest::newRow("query with values")
            << "SELECT * FROM tblTasks WHERE Seq >= ? AND Description <> ? ORDER BY Seq"
            << QVariantList{1, QStringLiteral("ESSAY")};
        QTest::newRow("sorted without letter case")
            << "SELECT Description, Note FROM tblTasks ORDER BY Description" << QVariantList{};
        // A bare or bracketed table name is accepted as a source, as well as a full query.
        QTest::newRow("table by name") << "tblTasks" << QVariantList{};
        QTest::newRow("table name in brackets") << "[tblTasks]" << QVariantList{};
        QTest::newRow("no row") << "SELECT * FROM tblTasks WHERE ID > ?" << QVariantList{99};
    }
    void givesWhatASnapshotGives()
    {
        QFETCH(QString, source);
        QFETCH(QVariantList, params);
        Recordset snapshot = m_db->openSnapshot(source, params);
        RowReader reader = m_db->openReader(source, params);
        QCOMPARE(reader.fieldCount(), snapshot.fieldCount());
        int rows = 0;
        while (reader.next()) {
            // The reader may not give a row the snapshot lacks; the check after the loop makes
            // sure it gives no fewer.
            QVERIFY(!snapshot.isEOF());
            for (int i = 0; i < reader.fieldCount(); ++i) {
                QCOMPARE(reader.value(i), snapshot.value(i));
                QCOMPARE(reader.value(i).typeId(), snapshot.value(i).typeId());
                QCOMPARE(reader.text(i), snapshot.text(i));
                QCOMPARE(reader.text(i).isNull(), snapshot.text(i).isNull());
            }
            snapshot.moveNext();
            ++rows;
        }
        QVERIFY(snapshot.isEOF());
        QCOMPARE(rows, snapshot.recordCount());
    }

    void theEndStaysTheEnd()
    {
        RowReader reader =
            m_db->openReader(QStringLiteral("SELECT Description FROM tblTasks WHERE ID <= 2 ORDER BY ID"));
        QVERIFY(reader.next());
        QVERIFY(reader.next());
        QCOMPARE(reader.text(0), QStringLiteral("Lab report"));
        QVERIFY(!reader.next());
        QVERIFY(!reader.next()); // not read again from the top
        // Once at the end, reading a value throws as if no row were current.
        QCOMPARE(errorOf([&] { reader.value(0); }), EngineError::NoCurrentRecord);
    }

    void noCurrentRowOrField()
    {
        RowReader reader = m_db->openReader(QStringLiteral("SELECT ID, Description FROM tblTasks"));
        QCOMPARE(errorOf([&] { reader.value(0); }), EngineError::NoCurrentRecord); // before the first row
        QCOMPARE(errorOf([&] { reader.text(0); }), EngineError::NoCurrentRecord);
        QVERIFY(reader.next());
        // Only indexes 0 and 1 exist here; 2 and -1 are both out of range.
        QCOMPARE(errorOf([&] { reader.value(2); }), EngineError::ItemNotFound);
        QCOMPARE(errorOf([&] { reader.text(-1); }), EngineError::ItemNotFound);
    }

    void refusesWhatASnapshotRefuses_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QVariantList>("params");
        QTest::addColumn<int>("error");
        QTest::newRow("action") << "WITH old AS (SELECT 1) DELETE FROM tblTasks" << QVariantList{}
                                << EngineError::SqlFailure;
        QTest::newRow("second statement")
            << "SELECT 1; DELETE FROM tblTasks" << QVariantList{} << EngineError::TrailingStatement;
        QTest::newRow("values missing")
            << "SELECT * FROM tblTasks WHERE ID = ?" << QVariantList{} << EngineError::ParameterCount;
        QTest::newRow("unknown table") << "tblNothing" << QVariantList{} << EngineError::TableNotFound;
        QTest::newRow("unknown table in a query")
            << "SELECT * FROM tblNothing" << QVariantList{} << EngineError::TableNotFound;
    }
    void refusesWhatASnapshotRefuses()
    {
        QFETCH(QString, source);
        QFETCH(QVariantList, params);
        QFETCH(int, error);
        QCOMPARE(errorOf([&] { m_db->openSnapshot(source, params); }), error);
        QCOMPARE(errorOf([&] { m_db->openReader(source, params); }), error);
        // Four rows left shows that neither refused DELETE ran, through the reader or the
        // snapshot.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM tblTasks")).toInt(), 4);
    }

    void fileClosedWhileReading()
    {
        RowReader reader = m_db->openReader(QStringLiteral("tblTasks"));
        QVERIFY(reader.next());
        m_db.reset(); // the last handle: the file closes
        // The reader held a current row, yet both moving and reading fail once the file is closed.
        QCOMPARE(errorOf([&] { reader.next(); }), EngineError::Closed);
        QCOMPARE(errorOf([&] { reader.value(0); }), EngineError::Closed);
    }

    void movedReaderGoesOn()
    {
        RowReader first = m_db->openReader(QStringLiteral("SELECT ID FROM tblTasks ORDER BY ID"));
        QVERIFY(first.next());
        // The moved-to reader keeps the first reader's current row and goes on from there.
        RowReader second = std::move(first);
        QCOMPARE(second.value(0).toInt(), 1);
        QVERIFY(second.next());
        QCOMPARE(second.value(0).toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TstRowReader)
#include "tst_rowreader.moc"
