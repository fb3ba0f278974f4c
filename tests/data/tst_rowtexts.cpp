// The block of row texts: rows in order, their UTF-8 bytes, room kept by clear(), and a query's first
// column read into it as RowReader gives texts (Null as "", numbers as their text).
#include "data/Database.h"
#include "data/QueryRows.h"
#include "data/RowTexts.h"

#include <QTemporaryDir>
#include <QTest>

using namespace vy;

// Checks RowTexts, a block of texts kept as UTF-8 bytes: appended rows stay in order and read back
// as text, as bytes or as a string list, swap exchanges two blocks whole, and clear empties one
// for reuse. A last test fills a block from a query's first column and compares it with the list
// that firstColumnTexts returns.
class TstRowTexts : public QObject {
    Q_OBJECT

private slots:
    void keepsRowsInOrder()
    {
        RowTexts texts;
        QVERIFY(texts.isEmpty());
        // A default QString appends as empty bytes and reads back as empty text; the accented and
        // non-Latin rows check multi-byte characters.
        for (const QString& row :
             {QStringLiteral("Essay"), QString(), QStringLiteral("Étude de cas"), QStringLiteral("日本語")})
            texts.append(row.toUtf8());
        QCOMPARE(texts.size(), 4);
        QCOMPARE(texts.text(0), QStringLiteral("Essay"));
        QCOMPARE(texts.text(1), QString());
        QCOMPARE(texts.utf8(2), QByteArrayView(QStringLiteral("Étude de cas").toUtf8()));
        QCOMPARE(texts.toStringList(), (QStringList{"Essay", "", "Étude de cas", "日本語"}));
    }

    void clearForgetsRowsAndSwapExchanges()
    {
        RowTexts a, b;
        a.append("one");
        a.append("two");
        b.append("three");
        a.swap(b);
        QCOMPARE(a.toStringList(), QStringList{"three"});
        QCOMPARE(b.toStringList(), (QStringList{"one", "two"}));
        b.clear();
        QVERIFY(b.isEmpty());
        b.append("again");
        QCOMPARE(b.toStringList(), QStringList{"again"});
    }

    void queryFillsTheBlockLikeTheTextList()
    {
        QTemporaryDir dir;
        DatabasePtr db = Database::create(dir.filePath(QStringLiteral("texts.db")));
        db->executeScript(
            QStringLiteral("CREATE TABLE t (Seq INTEGER, Value);"
                           "INSERT INTO t VALUES (1, 'Lab report'), (2, NULL), (3, 42), (4, 1.5),"
                           "  (5, 'Œuvre'), (6, '');"));
        const QString sql = QStringLiteral("SELECT Value FROM t ORDER BY Seq");
        RowTexts texts;
        // The block starts non-empty, so equality with the returned list shows that filling it
        // replaces what was there.
        texts.append("left from before");
        firstColumnTexts(*db, sql, {}, texts);
        QCOMPARE(texts.toStringList(), firstColumnTexts(*db, sql));
        QCOMPARE(texts.text(1), QString());
        // Row 2's Null comes out as empty text and row 3's integer as its decimal text.
        QCOMPARE(texts.text(2), QStringLiteral("42"));
        db.reset();
        Database::closeAll();
    }
};

QTEST_GUILESS_MAIN(TstRowTexts)
#include "tst_rowtexts.moc"
