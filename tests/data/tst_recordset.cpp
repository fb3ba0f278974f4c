// Record sets: counts, moves, end of file, fields, find first, and changing rows through them.
#include "data/Database.h"
#include "document/VbError.h"
#include "support/VbErrorCapture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vy;
using vy::test::errorOf;

namespace {

// Walks the set from its first row and gives each field as text, or "<Null>" when the value is
// invalid, so empty text and Null stay apart. An empty set returns an empty list before moveFirst,
// which would throw NoCurrentRecord.
QStringList column(Recordset rs, const QString& field)
{
    QStringList out;
    if (rs.recordCount() == 0)
        return out;
    for (rs.moveFirst(); !rs.isEOF(); rs.moveNext())
        out << (rs.value(field).isValid() ? rs.text(field) : QStringLiteral("<Null>"));
    return out;
}

} // namespace

// init gives each test a new rs.db holding four tasks. In ID order they are Essay, Lab report,
// Oral presentation and Étude de cas, with Seq 3, 1, 2 and 4.
class TstRecordset : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The handle that tests open sets through; cleanup releases it and closes all databases before
    // the next init removes and recreates the file.
    DatabasePtr m_db;

private slots:
    // Removing any old file first means Database::create starts from an empty database each time.
    // Shown defaults to 1 for rows that leave it out, and Description compares ignoring case in
    // SQL.
    void init()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("rs.db")));
        m_db = Database::create(m_dir.filePath(QStringLiteral("rs.db")), QStringLiteral("pw"));
        m_db->executeScript(QStringLiteral(
            "CREATE TABLE tblTasks (ID INTEGER PRIMARY KEY AUTOINCREMENT, Description TEXT COLLATE NOCASE, "
            "  Seq INTEGER, Note TEXT, Shown INTEGER NOT NULL DEFAULT 1);"
            "INSERT INTO tblTasks (Description, Seq, Note) VALUES ('Essay', 3, NULL), ('Lab report', 1, ''),"
            "  ('Oral presentation', 2, 'in pairs'), ('Étude de cas', 4, NULL);"));
    }
    void cleanup()
    {
        m_db.reset();
        Database::closeAll();
    }

    // A set with no rows is at both BOF and EOF. Every move and every value read throws
    // NoCurrentRecord, yet all five field names are still known.
    void emptySet()
    {
        Recordset rs = m_db->openSnapshot(QStringLiteral("SELECT * FROM tblTasks WHERE Seq > 99"));
        QCOMPARE(rs.recordCount(), 0);
        QVERIFY(rs.isEOF());
        QVERIFY(rs.isBOF());
        QCOMPARE(errorOf([&] { rs.moveFirst(); }), EngineError::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.moveLast(); }), EngineError::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.moveNext(); }), EngineError::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.value(0); }), EngineError::NoCurrentRecord);
        QCOMPARE(rs.fieldNames().size(), 5); // the fields are known without rows
    }

    // A source is SQL when it starts with a query keyword as a whole word; anything else names a table.
    void sqlOrTableName_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("first");
        QTest::newRow("SELECT") << "SELECT 'sql'" << "sql";
        QTest::newRow("blanks and lower case") << " \r\n\tselect 'sql'" << "sql";
        QTest::newRow("bracket after the keyword") << "SELECT('sql')" << "sql";
        QTest::newRow("WITH") << "WITH t AS (SELECT 'sql' AS x) SELECT x FROM t" << "sql";
        QTest::newRow("VALUES") << "VALUES ('sql')" << "sql";
        QTest::newRow("PRAGMA") << "pragma user_version" << "0";
        QTest::newRow("keyword then letters") << "Selections" << "table Selections";
        QTest::newRow("bracketed") << "[Selections]" << "table Selections";
        QTest::newRow("keyword then underscore") << "select_log" << "table select_log";
        QTest::newRow("keyword then digit") << "Select2" << "table Select2";
        QTest::newRow("keyword then accented letter") << "Withé" << "table Withé";
        QTest::newRow("plain name") << "Pragmatics" << "table Pragmatics";
    }
    void sqlOrTableName()
    {
        QFETCH(QString, source);
        QFETCH(QString, first);
        // Creates every table that the name rows open, each holding one row that carries its own
        // name.
        for (const char* table : {"Selections", "select_log", "Select2", "Withé", "Pragmatics"})
            m_db->executeScript(
                QStringLiteral("CREATE TABLE \"%1\" (Name TEXT); INSERT INTO \"%1\" VALUES ('table %1');")
                    .arg(QString::fromUtf8(table)));
        Recordset rs = m_db->openSnapshot(source);
        QVERIFY(!rs.isEOF());
        QCOMPARE(rs.text(0), first);
    }

    // At open the first row is current. Moving past the last row sets EOF; after that, reading or
    // moving next throws NoCurrentRecord, and moveFirst recovers. Field names match ignoring case.
    void movesAndEndOfFile()
    {
        Recordset rs = m_db->openSnapshot(QStringLiteral("SELECT Description FROM tblTasks ORDER BY Seq"));
        QCOMPARE(rs.recordCount(), 4);
        QVERIFY(!rs.isEOF());
        QCOMPARE(rs.text(0), QStringLiteral("Lab report")); // the first row is current at open
        rs.moveLast();
        QCOMPARE(rs.text(0), QStringLiteral("Étude de cas"));
        rs.moveNext();
        QVERIFY(rs.isEOF());
        QCOMPARE(errorOf([&] { rs.value(0); }), EngineError::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.moveNext(); }), EngineError::NoCurrentRecord);
        rs.moveFirst();
        QCOMPARE(rs.text(QStringLiteral("description")), QStringLiteral("Lab report"));
        QCOMPARE(column(rs, QStringLiteral("Description")),
                 (QStringList{QStringLiteral("Lab report"), QStringLiteral("Oral presentation"), QStringLiteral("Essay"),
                              QStringLiteral("Étude de cas")}));
    }

    // Naming a table gives its columns in declared order. fieldIndex ignores case and gives -1 for
    // an unknown name, while value() with an unknown name or an index outside 0..4 throws
    // ItemNotFound. Note shows Null and empty text as different values.
    void fields()
    {
        Recordset rs = m_db->openSnapshot(QStringLiteral("tblTasks"));
        QCOMPARE(rs.fieldNames(), (QStringList{QStringLiteral("ID"), QStringLiteral("Description"), QStringLiteral("Seq"),
                                               QStringLiteral("Note"), QStringLiteral("Shown")}));
        QCOMPARE(rs.fieldIndex(QStringLiteral("SEQ")), 2);
        QCOMPARE(rs.fieldIndex(QStringLiteral("Nope")), -1);
        QCOMPARE(rs.value(QStringLiteral("seq")), rs.value(2));
        QCOMPARE(errorOf([&] { rs.value(QStringLiteral("Nope")); }), EngineError::ItemNotFound);
        QCOMPARE(errorOf([&] { rs.value(5); }), EngineError::ItemNotFound);
        QCOMPARE(errorOf([&] { rs.value(-1); }), EngineError::ItemNotFound);
        QCOMPARE(column(rs, QStringLiteral("Note")),
                 (QStringList{QStringLiteral("<Null>"), QString(), QStringLiteral("in pairs"), QStringLiteral("<Null>")}));
    }

    // Rows at and past the 32-bit int range, far past it, a real, texts, Null and blobs; each is
    // checked against what scalar returns for the same expression.
    void valuesReadAsTheStatementGivesThem_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("whole number") << "7";
        QTest::newRow("smallest int") << "-2147483648";
        QTest::newRow("just past int") << "2147483648";
        QTest::newRow("large whole number") << "5000000000";
        QTest::newRow("real") << "2.5";
        QTest::newRow("text") << "'Étude de cas'";
        QTest::newRow("empty text") << "''";
        QTest::newRow("Null") << "NULL";
        QTest::newRow("bytes") << "x'00ff41'";
        QTest::newRow("empty bytes") << "x''";
    }
    void valuesReadAsTheStatementGivesThem()
    {
        // A set keeps values in its own form; what it gives back must be what the statement gave.
        QFETCH(QString, expression);
        // The reference: the value exactly as a plain statement returns it.
        const QVariant direct = m_db->scalar(QStringLiteral("SELECT ") + expression);
        // A column of no declared type keeps each value as it comes.
        m_db->executeScript(QStringLiteral("CREATE TABLE tblAny (ID INTEGER PRIMARY KEY, Name TEXT, Value, Seq INTEGER);"
                                           "INSERT INTO tblAny VALUES (1, 'first', 0, 10), (2, 'second', ") +
                            expression + QStringLiteral(", 20);"));
        // A query set and a table set must both match the direct read in type, validity and value.
        // text() must match toString() down to null versus empty, and the neighbouring Name and
        // Seq on the second row must stay as stored.
        Recordset snapshot = m_db->openSnapshot(QStringLiteral("SELECT Name, Value, Seq FROM tblAny ORDER BY ID"));
        Recordset table = m_db->openTable(QStringLiteral("tblAny"));
        for (Recordset* rs : {&snapshot, &table}) {
            rs->moveNext();
            const QVariant value = rs->value(QStringLiteral("Value"));
            QCOMPARE(value.typeId(), direct.typeId());
            QCOMPARE(value.isValid(), direct.isValid());
            QCOMPARE(value, direct);
            QCOMPARE(rs->text(QStringLiteral("Value")), direct.toString());
            QCOMPARE(rs->text(QStringLiteral("Value")).isNull(), direct.toString().isNull());
            QCOMPARE(rs->text(QStringLiteral("Name")), QStringLiteral("second")); // its neighbours
            QCOMPARE(rs->value(QStringLiteral("Seq")), QVariant(20));
        }
        table.edit(); // the values being edited start as the stored ones
        QCOMPARE(table.value(QStringLiteral("Value")), direct);
        // The type is checked apart from the value because QVariant equality compares numbers
        // across types.
        QCOMPARE(table.value(QStringLiteral("Value")).typeId(), direct.typeId());
    }

    // 500 rows keyed by ID. The loop deletes every seventh row, renames row 250 and adds ID 1000
    // through one set, then walks the set again to check that each row kept its values: 500 - 71 +
    // 1 = 430 rows.
    void manyRowsKeepTheirValuesThroughChanges()
    {
        m_db->executeScript(QStringLiteral(
            "CREATE TABLE tblScores (ID INTEGER PRIMARY KEY, Name TEXT, Score REAL, Note TEXT);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
            "INSERT INTO tblScores SELECT i, 'Name ' || i, i * 0.5, CASE WHEN i % 3 = 0 THEN NULL ELSE 'n' || i END "
            "FROM n;"));
        // The fourth argument orders the set by ID, and the expected-ID walk below depends on that
        // order.
        Recordset rs = m_db->openTable(QStringLiteral("tblScores"), {}, {}, QStringLiteral("ID"));
        QCOMPARE(rs.recordCount(), 500);
        // Every seventh row goes, row 250 changes, and one row comes at the end.
        while (!rs.isEOF()) {
            const int id = rs.value(QStringLiteral("ID")).toInt();
            // After remove, the loop moves on as for any other row, so the next move has to land
            // on the row after the deleted one.
            if (id % 7 == 0) {
                rs.remove();
            } else if (id == 250) {
                rs.edit();
                rs.setValue(QStringLiteral("Name"), QStringLiteral("Changed"));
                rs.update();
            }
            rs.moveNext();
        }
        // The added row appears at the end of the set, after the kept rows up to 500.
        rs.addNew();
        rs.setValue(QStringLiteral("ID"), 1000);
        rs.setValue(QStringLiteral("Name"), QStringLiteral("Added"));
        rs.update();

        QCOMPARE(rs.recordCount(), 500 - 500 / 7 + 1);
        int expectedId = 1;
        // expectedId skips multiples of 7 and jumps to 1000 after 500: for example 6 is followed
        // by 8, and 500 by 1000.
        for (rs.moveFirst(); !rs.isEOF(); rs.moveNext()) {
            if (expectedId % 7 == 0)
                ++expectedId;
            if (expectedId > 500)
                expectedId = 1000;
            QCOMPARE(rs.value(0).toInt(), expectedId);
            const QString name = expectedId == 250 ? QStringLiteral("Changed")
                                 : expectedId == 1000 ? QStringLiteral("Added")
                                                      : QStringLiteral("Name %1").arg(expectedId);
            QCOMPARE(rs.text(1), name);
            // The added row set only ID and Name, so its Score stays Null. Every other row has
            // Score = ID × 0.5 and a Null Note exactly when its ID divides by 3.
            if (expectedId == 1000) {
                QVERIFY(!rs.value(2).isValid());
            } else {
                QCOMPARE(rs.value(2).toDouble(), expectedId * 0.5);
                QCOMPARE(rs.value(3).isValid(), expectedId % 3 != 0);
            }
            ++expectedId;
        }
        // The set's count equals the table's, so every change reached the database.
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM tblScores")).toInt(), rs.recordCount());
    }

    // findFirst ignores case, accented letters included, matches a number given as text, and
    // treats "" as a value distinct from Null; a Null search value matches nothing.
    void findFirst_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("found"); // Description of the row found, empty for no match
        QTest::newRow("text, other case") << "Description" << QVariant(QStringLiteral("ESSAY")) << "Essay";
        QTest::newRow("text, accented") << "Description" << QVariant(QStringLiteral("étude DE CAS")) << "Étude de cas";
        QTest::newRow("number") << "Seq" << QVariant(2) << "Oral presentation";
        QTest::newRow("number as text") << "Seq" << QVariant(QStringLiteral("4")) << "Étude de cas";
        QTest::newRow("empty text is not Null") << "Note" << QVariant(QStringLiteral("")) << "Lab report";
        QTest::newRow("Null finds nothing") << "Note" << QVariant() << "";
        QTest::newRow("no match") << "Description" << QVariant(QStringLiteral("Quiz")) << "";
    }
    // Starting from the last row shows that a hit moves to the first match counted from the top,
    // while a miss sets noMatch and keeps the current row.
    void findFirst()
    {
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, found);
        Recordset rs = m_db->openSnapshot(QStringLiteral("SELECT * FROM tblTasks ORDER BY ID"));
        rs.moveLast();
        const bool matched = rs.findFirst(field, value);
        QCOMPARE(matched, !found.isEmpty());
        QCOMPARE(rs.noMatch(), found.isEmpty());
        if (matched)
            QCOMPARE(rs.text(QStringLiteral("Description")), found);
        else
            QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Étude de cas")); // position kept
    }

    // The predicate form also starts at the first row: with Seq 3, 1, 2, 4 in ID order, the first
    // Seq above 1 is Essay, the first row.
    void findFirstSearchesFromTheTop()
    {
        Recordset rs = m_db->openSnapshot(QStringLiteral("SELECT * FROM tblTasks ORDER BY ID"));
        rs.moveLast();
        QVERIFY(rs.findFirst([](const Recordset& r) { return r.value(QStringLiteral("Seq")).toInt() > 1; }));
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Essay"));
        QVERIFY(!rs.findFirst([](const Recordset& r) { return r.value(QStringLiteral("Seq")).toInt() > 10; }));
        QVERIFY(rs.noMatch());
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Essay"));
    }

    // On a table set, values given after addNew can be read before update, and the new row joins
    // the end of the set.
    void addNew()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"));
        QVERIFY(rs.isUpdatable());
        rs.moveFirst();
        rs.addNew();
        QVERIFY(!rs.value(QStringLiteral("Description")).isValid()); // a new row starts Null
        rs.setValue(QStringLiteral("Description"), QStringLiteral("Portfolio"));
        rs.setValue(QStringLiteral("Note"), QStringLiteral(""));
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Portfolio"));
        rs.update();
        QCOMPARE(rs.recordCount(), 5);
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Essay")); // current row unchanged
        rs.moveLast();
        QCOMPARE(rs.value(QStringLiteral("ID")).toInt(), 5);                  // the number the table gave
        QCOMPARE(rs.value(QStringLiteral("Shown")).toInt(), 1);               // the table's default
        QVERIFY(!rs.value(QStringLiteral("Seq")).isValid());                  // left Null
        QCOMPARE(rs.value(QStringLiteral("Note")), QVariant(QStringLiteral(""))); // "" stays ""
        // written through at once
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Description FROM tblTasks WHERE ID = 5")).toString(),
                 QStringLiteral("Portfolio"));
    }

    // In an empty filtered set the cursor stays at EOF after update, although the set now counts
    // one row; moveFirst reaches that row. The filter value is passed as a "?" parameter.
    void addNewToAnEmptySetStaysAtTheEnd()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"), QStringLiteral("Seq > ?"), {99});
        QVERIFY(rs.isEOF());
        rs.addNew();
        rs.setValue(QStringLiteral("Description"), QStringLiteral("Quiz"));
        rs.update();
        QCOMPARE(rs.recordCount(), 1);
        QVERIFY(rs.isEOF());
        rs.moveFirst();
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Quiz"));
    }

    // The set is filtered to Seq >= 2 and ordered by Seq, so it starts at Oral presentation. An
    // invalid QVariant writes Null. After update the row stays current with Seq 20, although its
    // new Seq would now sort it last.
    void editAndUpdate()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"), QStringLiteral("Seq >= ?"), {2}, QStringLiteral("Seq"));
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Oral presentation"));
        rs.edit();
        rs.setValue(QStringLiteral("Note"), QVariant()); // back to Null
        rs.setValue(QStringLiteral("Seq"), 20);
        rs.update();
        QVERIFY(!rs.value(QStringLiteral("Note")).isValid());
        QCOMPARE(rs.value(QStringLiteral("Seq")).toInt(), 20);
        // A separate query by ID 3 confirms that the values reached the table.
        Recordset check = m_db->openSnapshot(QStringLiteral("SELECT Note IS NULL, Seq, Description FROM tblTasks WHERE ID = 3"));
        QCOMPARE(check.value(0).toInt(), 1);
        QCOMPARE(check.value(1).toInt(), 20);
        QCOMPARE(check.text(2), QStringLiteral("Oral presentation")); // fields not given stay
    }

    // Moving while an edit is open drops the edit: the change never reaches the table, and update
    // afterwards throws NoEditInProgress. cancelUpdate drops it without moving, so row 2 still
    // reads Lab report.
    void moveCancelsAnEdit()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"));
        rs.edit();
        rs.setValue(QStringLiteral("Description"), QStringLiteral("Changed"));
        rs.moveNext();
        QCOMPARE(errorOf([&] { rs.update(); }), EngineError::NoEditInProgress);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT Description FROM tblTasks WHERE ID = 1")).toString(),
                 QStringLiteral("Essay"));
        rs.edit();
        rs.setValue(1, QStringLiteral("Changed"));
        rs.cancelUpdate();
        QCOMPARE(rs.text(1), QStringLiteral("Lab report"));
    }

    // Snapshots refuse changes with ReadOnly. On a table set, setValue or update without an open
    // edit throws NoEditInProgress, edit or remove at EOF throws NoCurrentRecord, and an unknown
    // table throws TableNotFound.
    void misuse()
    {
        Recordset snapshot = m_db->openSnapshot(QStringLiteral("tblTasks"));
        QVERIFY(!snapshot.isUpdatable());
        QCOMPARE(errorOf([&] { snapshot.addNew(); }), EngineError::ReadOnly);
        QCOMPARE(errorOf([&] { snapshot.edit(); }), EngineError::ReadOnly);
        QCOMPARE(errorOf([&] { snapshot.remove(); }), EngineError::ReadOnly);
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"));
        QCOMPARE(errorOf([&] { rs.setValue(0, 1); }), EngineError::NoEditInProgress);
        QCOMPARE(errorOf([&] { rs.update(); }), EngineError::NoEditInProgress);
        rs.moveLast();
        rs.moveNext();
        QCOMPARE(errorOf([&] { rs.edit(); }), EngineError::NoCurrentRecord);
        QCOMPARE(errorOf([&] { rs.remove(); }), EngineError::NoCurrentRecord);
        QCOMPARE(errorOf([&] { m_db->openTable(QStringLiteral("tblNothing")); }), EngineError::TableNotFound);
    }

    // The unique index on the NOCASE column makes "ESSAY" equal "Essay", so update throws
    // DuplicateKey and the set keeps its four rows.
    void updateRefusedByTheTable()
    {
        m_db->executeScript(QStringLiteral("CREATE UNIQUE INDEX ixDescription ON tblTasks (Description);"));
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"));
        rs.addNew();
        rs.setValue(QStringLiteral("Description"), QStringLiteral("ESSAY"));
        QCOMPARE(errorOf([&] { rs.update(); }), EngineError::DuplicateKey);
        QCOMPARE(rs.recordCount(), 4);
    }

    // After remove the current row is gone and reading it throws RecordDeleted; moveNext goes on
    // to the next row. The loop ends at EOF after three deletes, leaving only the task whose Note
    // is "in pairs".
    void removeEveryRowInALoop()
    {
        // The usual loop: delete, move on, until the end.
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"), QStringLiteral("Note IS NULL OR Note = ''"));
        QCOMPARE(rs.recordCount(), 3);
        while (!rs.isEOF()) {
            rs.remove();
            QCOMPARE(errorOf([&] { rs.value(0); }), EngineError::RecordDeleted);
            rs.moveNext();
        }
        QCOMPARE(rs.recordCount(), 0);
        QCOMPARE(column(m_db->openSnapshot(QStringLiteral("tblTasks")), QStringLiteral("Description")),
                 QStringList{QStringLiteral("Oral presentation")});
    }

    // Ordered by Seq the set reads Lab report, Oral presentation, Essay, Étude de cas. After Oral
    // presentation is deleted, a single moveNext lands on Essay, and the count drops to 3.
    void removeOneAndGoOn()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"), {}, {}, QStringLiteral("Seq"));
        rs.moveNext(); // Oral presentation
        rs.remove();
        rs.moveNext();
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Essay")); // the row after the deleted one
        QCOMPARE(rs.recordCount(), 3);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM tblTasks WHERE Seq = 2")).toInt(), 0);
    }

    // When another statement deletes the current row after the set opened, update and remove on
    // that row throw RecordDeleted, and cancelUpdate ends the edit. The other three rows remain.
    void rowDeletedBehindTheSet()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"));
        m_db->execute(QStringLiteral("DELETE FROM tblTasks WHERE ID = 1"));
        rs.edit();
        rs.setValue(QStringLiteral("Seq"), 8);
        QCOMPARE(errorOf([&] { rs.update(); }), EngineError::RecordDeleted);
        rs.cancelUpdate();
        QCOMPARE(errorOf([&] { rs.remove(); }), EngineError::RecordDeleted);
        rs.moveNext(); // the set has let go of the row and goes on
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Lab report"));
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM tblTasks")).toInt(), 3);
    }

    // A view opens through openTable and gives its rows, but the set is not updatable.
    void viewsOpenReadOnly()
    {
        m_db->executeScript(QStringLiteral("CREATE VIEW [Shown Tasks] AS SELECT Description FROM tblTasks WHERE Shown;"));
        Recordset rs = m_db->openTable(QStringLiteral("Shown Tasks"));
        QCOMPARE(rs.recordCount(), 4);
        QVERIFY(!rs.isUpdatable());
    }

    // openSnapshot must refuse a statement that changes data, also when it follows a SELECT after
    // a semicolon, and neither attempt may delete anything.
    void snapshotOfAnActionIsRefused()
    {
        QVERIFY(errorOf([&] { m_db->openSnapshot(QStringLiteral("DELETE FROM tblTasks")); }) != 0);
        QVERIFY(errorOf([&] { m_db->openSnapshot(QStringLiteral("SELECT 1; DELETE FROM tblTasks")); }) != 0);
        QCOMPARE(m_db->scalar(QStringLiteral("SELECT count(*) FROM tblTasks")).toInt(), 4);
    }

    // After close, every use, even recordCount, throws Closed rather than NoCurrentRecord.
    void closed()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"));
        rs.close();
        QCOMPARE(errorOf([&] { rs.recordCount(); }), EngineError::Closed);
        QCOMPARE(errorOf([&] { rs.value(0); }), EngineError::Closed);
        QCOMPARE(errorOf([&] { rs.moveFirst(); }), EngineError::Closed);
        QCOMPARE(errorOf([&] { rs.addNew(); }), EngineError::Closed);
    }

    // Once the database handle is closed, the set can still read its current row, but writing back
    // throws Closed.
    void setOutlivesItsDatabaseHandle()
    {
        Recordset rs = m_db->openTable(QStringLiteral("tblTasks"));
        m_db->close();
        QCOMPARE(rs.text(QStringLiteral("Description")), QStringLiteral("Essay"));
        rs.edit();
        rs.setValue(QStringLiteral("Seq"), 7);
        QCOMPARE(errorOf([&] { rs.update(); }), EngineError::Closed);
    }
};

QTEST_GUILESS_MAIN(TstRecordset)
#include "tst_recordset.moc"
