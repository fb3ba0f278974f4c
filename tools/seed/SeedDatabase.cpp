/*
 * Builds a seed database file through the engine's Database layer. Scripts and snippet files are
 * read from disk and decoded as UTF-8, with a Latin-1 fallback, then run inside one transaction,
 * followed by the Export row and an optional fill callback. The foreign-key check follows the
 * commit. All work goes to a ".part" file that is renamed over the target only at the end, and
 * every failure surfaces as a SeedError naming the step that was running.
 */
#include "seed/SeedDatabase.h"

#include "data/IniPassword.h"
#include "document/VbError.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace vy::seed {

namespace {

QByteArray readFile(const QString& path)
{
    QFile file(path);
    // An unreadable file becomes a SeedError carrying the path and the system's reason.
    if (!file.open(QIODevice::ReadOnly))
        throw SeedError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    return file.readAll();
}

// Scripts and snippets are UTF-8; a snippet saved in an 8-bit code page is taken byte for byte.
QString decodeText(const QByteArray& bytes)
{
    // The decoder is stateless and decodes the whole buffer in one call, so hasError covers every
    // byte. For example, a lone byte 0xE9 is invalid UTF-8, and the fallback maps it to the single
    // character é.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return QString::fromLatin1(bytes);
    return text;
}

QString engineMessage(const VbError& error)
{
    return QStringLiteral("engine error %1: %2").arg(error.number()).arg(error.description());
}

void removeIfPresent(const QString& path)
{
    // A missing file is fine. An existing file that cannot be removed stops the build.
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw SeedError(QStringLiteral("cannot remove %1").arg(path));
}

} // namespace

QString readPasswordFromIni(const QString& iniPath)
{
    // Read exactly as the program reads it, so the shipped files open with the shipped settings.
    const QString password = passwordInIniText(decodeText(readFile(iniPath)));
    // An empty result is treated as an error, so a settings file without the entry never yields a
    // file with no password.
    if (!password.isEmpty())
        return password;
    throw SeedError(QStringLiteral("%1 holds no [Database] Password").arg(iniPath));
}

const QStringList& exportSnippetColumns()
{
    static const QStringList columns{
        QStringLiteral("BeginRTF"),
        QStringLiteral("HeaderInfo"),
        QStringLiteral("ExpectOS"),
        QStringLiteral("ExpectCodes"),
        QStringLiteral("CriteriaTableHeader"),
        QStringLiteral("CriteriaTableHeader41"),
        QStringLiteral("CriteriaType"),
        QStringLiteral("RepeatInfo"),
        QStringLiteral("RepeatInfo41"),
        QStringLiteral("PageFooter"),
        QStringLiteral("FinalCodes"),
    };
    return columns;
}

void insertExportRow(Database& db, const QString& snippetDir)
{
    QVariantList values;
    QStringList placeholders;
    for (const QString& column : exportSnippetColumns()) {
        // For example, a snippetDir of "snips" gives "snips/BeginRTF.rtf" for the first column.
        const QString path = snippetDir + QLatin1Char('/') + column + QStringLiteral(".rtf");
        // A missing snippet gives QString(""), which is empty but not null, unlike QString().
        values << (QFileInfo::exists(path) ? decodeText(readFile(path)) : QString(""));
        placeholders << QStringLiteral("?");
    }
    // The column names and the "?" placeholders come from the same list, so their counts and their
    // order match the bound values.
    db.execute(
        QStringLiteral("INSERT INTO Export (%1) VALUES (%2)")
            .arg(exportSnippetColumns().join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", "))),
        values);
}

void checkLinks(Database& db)
{
    Recordset rows =
        db.openSnapshot(QStringLiteral("SELECT \"table\", rowid, parent FROM pragma_foreign_key_check"));
    if (rows.recordCount() == 0)
        return;
    rows.moveFirst();
    // Only the first broken link is described, together with the total count.
    throw SeedError(QStringLiteral("%1 broken link(s), the first in %2 row %3 pointing into %4")
                        .arg(rows.recordCount())
                        .arg(rows.text(0), rows.text(1), rows.text(2)));
}

void buildDatabase(const SeedOptions& options, const std::function<void(Database&)>& fill)
{
    if (options.outputPath.isEmpty())
        throw SeedError(QStringLiteral("no output file given"));
    // The temporary file sits beside the target, and a leftover one from an earlier run is removed
    // first.
    const QString partPath = options.outputPath + QStringLiteral(".part");
    removeIfPresent(partPath);

    // step always names the work in progress, so the error message says which script or phase
    // failed.
    QString step = QStringLiteral("creating the file");
    try {
        DatabasePtr db = Database::create(partPath, options.password);
        {
            Transaction transaction(*db);
            for (const QString& script : options.scripts) {
                step = script;
                db->executeScript(decodeText(readFile(script)));
            }
            if (!options.exportSnippetDir.isEmpty()) {
                step = QStringLiteral("the export snippets of %1").arg(options.exportSnippetDir);
                insertExportRow(*db, options.exportSnippetDir);
            }
            if (fill) {
                step = QStringLiteral("filling in the rows");
                fill(*db);
            }
            transaction.commit();
        }
        // The check runs after the commit and outside the transaction, on the finished data.
        step = QStringLiteral("checking the links");
        checkLinks(*db);
        db->close();
    } catch (const VbError& error) {
        // All connections are closed before the partial file is removed, so it is no longer held
        // open.
        Database::closeAll();
        QFile::remove(partPath);
        throw SeedError(QStringLiteral("%1: %2").arg(step, engineMessage(error)));
    } catch (const SeedError&) {
        Database::closeAll();
        QFile::remove(partPath);
        throw;
    }

    // The old target is removed only after a successful build, because QFile::rename does not
    // overwrite an existing file.
    removeIfPresent(options.outputPath);
    if (!QFile::rename(partPath, options.outputPath))
        throw SeedError(QStringLiteral("cannot rename %1 to %2").arg(partPath, options.outputPath));
}

} // namespace vy::seed
