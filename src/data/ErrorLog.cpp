/*
 * Writes and reads the trapped-error log in the program folder. LogError builds each line with
 * FormatLogLine, which passes both texts through oneLine, and first asks unendedLineCompletion
 * whether the file's last line still needs its CR LF before appending. StatusLogText reads the
 * file back for the About box, and DeleteErrorLog removes it. Each call finds the path anew
 * through ErrorLogPath, so no file is held open between calls.
 */
#include "data/ErrorLog.h"

#include "data/DataModule.h"
#include "data/ProgramVersion.h"

#include <QDate>
#include <QFile>
#include <QtDebug>

namespace vy {
namespace {

const QString kLogFileName = QStringLiteral("vyerror.txt");

// Keeps a logged text on its one line.
QString oneLine(QString text)
{
    // CR LF is replaced first so that it becomes a single blank; the next two lines catch a lone
    // CR or LF.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// What the log needs before a new line: its last line may have been cut short (a full disk), and a
// new entry must not be glued onto it. Nothing for a missing or empty log or one that ends its line.
QByteArray unendedLineCompletion(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0 || !file.seek(file.size() - 1))
        return {};
    char last = 0;
    if (!file.getChar(&last) || last == '\n')
        return {};
    // A last line that ends in a bare CR needs only the LF; any other last byte needs the whole CR
    // LF.
    return last == '\r' ? QByteArray("\n") : QByteArray("\r\n");
}

} // namespace

QString ErrorLogPath()
{
    const QString& folder = modData().programFolder;
    // An empty folder gives the bare file name, which QFile resolves against the current
    // directory.
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder + kLogFileName;
    return folder + u'/' + kLogFileName;
}

QString FormatLogLine(const QDate& date, const QString& logName, int number, const QString& description)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The date is built by hand rather than through the locale, so the month stays English: 5
    // March 2002 gives "05/Mar/2002".
    const QString day = QStringLiteral("%1/%2/%3")
                            .arg(date.day(), 2, 10, QChar(u'0'))
                            .arg(QLatin1String(months[date.month() - 1]))
                            .arg(date.year(), 4, 10, QChar(u'0'));
    return day + u'|' + oneLine(logName) + u'|' + QString::number(number) + u'|' + oneLine(description);
}

void LogError(const QString& logName, int number, const QString& description)
{
    QFile file(ErrorLogPath());
    // This check reads the file through its own QFile, before the append-mode open below.
    const QByteArray lineStart = unendedLineCompletion(file.fileName());
    // An unwritable log only warns on the debug output, and nothing reaches the handler that is
    // already failing.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        qWarning("The error log %s cannot be written: %s", qPrintable(file.fileName()),
                 qPrintable(file.errorString()));
        return;
    }
    const QString line =
        FormatLogLine(QDate::currentDate(), logName, number, description) + QStringLiteral("\r\n");
    file.write(lineStart + line.toUtf8());
}

void LogError(const QString& logName, const VbError& error)
{
    LogError(logName, error.number(), error.description());
}

void LogError(const QString& logName, const std::exception& error)
{
    // A VbError caught as a std::exception keeps its own number and description.
    if (const auto* vb = dynamic_cast<const VbError*>(&error)) {
        LogError(logName, *vb);
        return;
    }
    LogError(logName, 0, QString::fromLocal8Bit(error.what()));
}

void DeleteErrorLog()
{
    const QString path = ErrorLogPath();
    if (QFile::exists(path))
        QFile::remove(path);
}

QString StatusLogText(const QString& databaseVersion)
{
    QString text = QStringLiteral("<Vellumry \tv%1.%2.%3>\r\n<Database \tv%4>")
                       .arg(kVersionMajor)
                       .arg(kVersionMinor)
                       .arg(kVersionRevision)
                       .arg(databaseVersion);
    QFile file(ErrorLogPath());
    if (!file.exists()) {
        text += QStringLiteral("\r\nSoftware running optimally.");
        return text;
    }
    if (!file.open(QIODevice::ReadOnly))
        return text;
    QString contents = QString::fromUtf8(file.readAll());
    // Every line ending (CR LF, a lone CR or a lone LF) becomes one LF before the split.
    contents.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    contents.replace(u'\r', u'\n');
    QStringList lines = contents.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the terminator of the last line starts no line of its own
    for (const QString& line : lines)
        text += QStringLiteral("\r\n") + line;
    return text;
}

} // namespace vy
