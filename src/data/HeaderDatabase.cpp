/*
 * Keeps each course's four category headings in the header database. Every public function opens
 * its own HeaderDb, which closes the handle on leaving even when a query throws. Headings are
 * stored once in tblCatHeader and referred to by id in tblCourseHeaderLink. headerName and
 * headerID translate between the two. A course without a link row falls back to defaultHeaders,
 * which reads the criteria database of grade slot 0.
 */
#include "data/HeaderDatabase.h"

#include "data/CurrentRubric.h"
#include "data/DataModule.h"
#include "data/QueryRows.h"
#include "data/Recordset.h"
#include "document/VbError.h"

namespace vy {

namespace {

// The header database, open for the lifetime of one operation.
class HeaderDb {
public:
    // This opens the file non-exclusive, writable and with no password; if this process already
    // holds the file, it gets a further handle on the same connection.
    HeaderDb() : m_db(Database::open(headerDatabasePath(), false, false, QString())) {}
    ~HeaderDb()
    {
        // Errors are swallowed because this destructor may run while another exception is
        // unwinding.
        try {
            m_db->close();
        } catch (...) {
        }
    }
    HeaderDb(const HeaderDb&) = delete;
    HeaderDb& operator=(const HeaderDb&) = delete;
    Database* operator->() const { return m_db.get(); }
    Database& operator*() const { return *m_db; }

private:
    DatabasePtr m_db;
};

QString headerName(Database& db, long catHeaderID)
{
    Recordset rs =
        db.openSnapshot(QStringLiteral("SELECT CatHeader FROM tblCatHeader WHERE CatHeaderID = ? LIMIT 1"),
                        {qlonglong(catHeaderID)});
    // A missing row gives a null QString.
    return rs.isEOF() ? QString() : rs.text(0);
}

long headerID(Database& db, const QString& catHeader)
{
    // The last argument, -1, is what comes back when no row matches.
    return firstLong(db,
                     QStringLiteral("SELECT CatHeaderID FROM tblCatHeader WHERE CatHeader = ? COLLATE NOCASE "
                                    "ORDER BY CatHeaderID LIMIT 1"),
                     {catHeader}, -1);
}

// The default headings: the category descriptions of grade slot 0's criteria database and one empty
// element after them.
QStringList defaultHeaders()
{
    const DataModule& data = modData();
    if (!data.profile)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    DatabasePtr slot0 =
        Database::open(ProgramFilePath(data.profile->criteriaFiles.value(0)), true, false, data.password);
    QStringList headers;
    // slot0 is closed on both paths, and an error is rethrown only after the close.
    try {
        headers =
            firstColumnTexts(*slot0, QStringLiteral("SELECT Description FROM tblCategories ORDER BY rowid"));
    } catch (...) {
        slot0->close();
        throw;
    }
    slot0->close();
    // The list ends one element longer than the category table has rows.
    headers.append(QString(""));
    return headers;
}

} // namespace

QString headerDatabasePath()
{
    const DataModule& data = modData();
    if (!data.profile)
        throw VbError(91, QStringLiteral("Object variable or With block variable not set"));
    return ProgramFilePath(data.profile->headerFile);
}

QStringList GetCourseHeaders(long courseID)
{
    {
        // The enclosing scope closes the header database before defaultHeaders opens the criteria
        // file.
        HeaderDb db;
        Recordset rs =
            db->openSnapshot(QStringLiteral("SELECT CatHeaderID1, CatHeaderID2, CatHeaderID3, CatHeaderID4 "
                                            "FROM tblCourseHeaderLink WHERE CourseID = ? LIMIT 1"),
                             {qlonglong(courseID)});
        if (!rs.isEOF()) {
            QStringList headers;
            for (int i = 0; i < 4; ++i) {
                const QVariant id = rs.value(i);
                // A Null id gives a null QString, and a stale id gives what headerName gives for a
                // missing row.
                headers.append(id.isNull() ? QString() : headerName(*db, static_cast<long>(id.toLongLong())));
            }
            return headers;
        }
    }
    return defaultHeaders();
}

QString GetCategoryHeaderName(long catHeaderID)
{
    HeaderDb db;
    return headerName(*db, catHeaderID);
}

long GetCategoryHeaderID(const QString& catHeader)
{
    HeaderDb db;
    return headerID(*db, catHeader);
}

void AddCategoryHeader(const QString& catHeader)
{
    HeaderDb db;
    db->execute(QStringLiteral("INSERT INTO tblCatHeader (CatHeader) VALUES (?)"), {catHeader});
}

QStringList categoryHeaderNames()
{
    HeaderDb db;
    return firstColumnTexts(
        *db, QStringLiteral("SELECT DISTINCT CatHeader COLLATE NOCASE FROM tblCatHeader ORDER BY 1"));
}

void SaveCourseHeaderLink(long courseID, const QStringList& headers)
{
    // The length is checked before anything opens, so a short list leaves the database untouched.
    if (headers.size() < 4)
        throw VbError(ErrNo::SubscriptOutOfRange);
    HeaderDb db;
    Transaction transaction(*db);
    QVariantList values{qlonglong(courseID)};
    // The ids are looked up before the delete, and an unknown heading stores -1.
    for (int i = 0; i < 4; ++i)
        values.append(qlonglong(headerID(*db, headers.at(i))));
    db->execute(QStringLiteral("DELETE FROM tblCourseHeaderLink WHERE CourseID = ?"), {qlonglong(courseID)});
    db->execute(QStringLiteral("INSERT INTO tblCourseHeaderLink "
                               "(CourseID, CatHeaderID1, CatHeaderID2, CatHeaderID3, CatHeaderID4) "
                               "VALUES (?, ?, ?, ?, ?)"),
                values);
    // Without this commit, the Transaction's destructor rolls back, so a failing insert leaves the
    // old link row in place.
    transaction.commit();
}

QStringList sortedChartCategories(const QStringList& headers)
{
    HeaderDb db;
    // The drop runs before the empty check, so it happens for an empty list too.
    if (db->hasTable(QStringLiteral("TempTblHeaders")))
        db->execute(QStringLiteral("DROP TABLE TempTblHeaders"));
    if (headers.isEmpty())
        return {};
    QStringList rows;
    // There is one "(?)" per heading: three headings give "VALUES (?),(?),(?)", whose single
    // column SQLite names column1.
    rows.fill(QStringLiteral("(?)"), headers.size());
    QVariantList params;
    for (const QString& header : headers)
        params.append(header.isNull() ? QString("") : header);
    return firstColumnTexts(*db,
                            QStringLiteral("SELECT column1 FROM (VALUES %1) ORDER BY column1 COLLATE NOCASE")
                                .arg(rows.join(QLatin1Char(','))),
                            params);
}

void CreateCategoryHeaderTable()
{
    HeaderDb db;
    db->execute(QStringLiteral("DROP TABLE IF EXISTS tblCatHeader"));
    db->execute(QStringLiteral("CREATE TABLE tblCatHeader ("
                               "CatHeaderID INTEGER CONSTRAINT tch_pk PRIMARY KEY AUTOINCREMENT, "
                               "CatHeader TEXT NOT NULL COLLATE NOCASE CHECK (CatHeader <> '') "
                               "CONSTRAINT tch_uk_CatHeader UNIQUE)"));
    // On the freshly created table, the AUTOINCREMENT ids follow this order, from Application as 1
    // to Knowledge as 4.
    for (const char* heading : {"Application", "Communication", "Thinking", "Knowledge"})
        db->execute(QStringLiteral("INSERT INTO tblCatHeader (CatHeader) VALUES (?)"),
                    {QString::fromLatin1(heading)});
}

void CreateCourseHeaderLinkTable()
{
    HeaderDb db;
    db->execute(QStringLiteral("DROP TABLE IF EXISTS tblCourseHeaderLink"));
    // CourseID is the primary key, so there is at most one link row per course; this is why
    // SaveCourseHeaderLink deletes before it inserts.
    db->execute(QStringLiteral("CREATE TABLE tblCourseHeaderLink ("
                               "CourseID INTEGER CONSTRAINT tchl_pk PRIMARY KEY, "
                               "CatHeaderID1 INTEGER NOT NULL, CatHeaderID2 INTEGER NOT NULL, "
                               "CatHeaderID3 INTEGER NOT NULL, CatHeaderID4 INTEGER NOT NULL)"));
}

void TestCourseHeaderLink()
{
    clsInfo& info = *currentRubric().Info();
    info.setCategoryHeaders(GetCourseHeaders(5));
    SaveCourseHeaderLink(1, info.CategoryHeaders());
}

} // namespace vy
