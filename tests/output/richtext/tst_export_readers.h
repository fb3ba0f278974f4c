// Reading exported RTF back with real readers: LibreOffice (to PDF and plain text, several files per
// call), pandoc (to its JSON tree, walked here into plain text) and pdftotext (words with positions).
// Header only, shared by the export tests.
#pragma once

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

namespace vy::test {

inline bool haveProgram(const QString& name)
{
    return !QStandardPaths::findExecutable(name).isEmpty();
}

inline QByteArray runProgram(const QString& program, const QStringList& args, int timeoutMs = 180000,
                             QString* error = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + ": " + QString::fromLocal8Bit(p.readAllStandardError());
        p.kill();
        p.waitForFinished();
        return {};
    }
    return p.readAllStandardOutput();
}

// LibreOffice with a profile of its own, so tests running side by side never share one.
class LibreOffice {
public:
    LibreOffice() : m_profile(QDir::tempPath() + "/vy-lo-profile-XXXXXX") {}

    // Converts every file in one call; format "pdf" or "txt". Returns the converted files' paths in the
    // order of the inputs (each input needs its own base name). Empty on failure.
    QStringList convert(const QStringList& files, const QString& format, const QString& outDir,
                        QString* error = nullptr)
    {
        const QString filter = format == "txt" ? QStringLiteral("txt:Text (encoded):UTF8") : format;
        QStringList args{"-env:UserInstallation=" + QUrl::fromLocalFile(m_profile.path()).toString(),
                         "--headless",
                         "--norestore",
                         "--convert-to",
                         filter,
                         "--outdir",
                         outDir};
        args += files;
        runProgram("soffice", args, 300000, error);
        QStringList out;
        for (const QString& f : files) {
            const QString converted = outDir + "/" + QFileInfo(f).completeBaseName() + "." + format;
            if (!QFileInfo::exists(converted)) {
                if (error && error->isEmpty())
                    *error = "LibreOffice did not convert " + f;
                return {};
            }
            out << converted;
        }
        return out;
    }

private:
    QTemporaryDir m_profile;
};

inline QString readUtf8(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The non-empty lines of a text, each with its white space simplified: the form in which LibreOffice's
// and pandoc's readings of one file are compared (paragraphs and table cells one per line, in order).
inline QStringList normalizedLines(const QString& text)
{
    QStringList out;
    for (const QString& line : text.split(QRegularExpression("\r\n|\r|\n"))) {
        const QString s = line.simplified();
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

namespace detail {
inline void walkPandoc(const QJsonValue& v, QString& out)
{
    if (v.isArray()) {
        for (const QJsonValue& item : v.toArray())
            walkPandoc(item, out);
        return;
    }
    if (!v.isObject())
        return; // bare strings are identifiers and classes, not text
    const QJsonObject o = v.toObject();
    const QString t = o.value("t").toString();
    if (t == "Str")
        out += o.value("c").toString();
    else if (t == "Space" || t == "SoftBreak")
        out += ' ';
    else if (t == "LineBreak")
        out += '\n';
    else {
        walkPandoc(o.value("c"), out);
        if (t == "Para" || t == "Plain" || t == "Header")
            out += '\n';
    }
}
} // namespace detail

// The text pandoc reads from an RTF file: paragraphs and table cells one per line, in reading order.
inline QString pandocText(const QString& rtfPath, QString* error = nullptr)
{
    const QByteArray json = runProgram("pandoc", {"-f", "rtf", "-t", "json", rtfPath}, 120000, error);
    if (json.isEmpty())
        return {};
    QString out;
    detail::walkPandoc(QJsonDocument::fromJson(json).object().value("blocks"), out);
    return out;
}

struct PdfWord {
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

// Every word of a PDF with its page and box, from pdftotext -bbox.
inline QList<PdfWord> pdfWords(const QString& pdfPath)
{
    const QString html = QString::fromUtf8(runProgram("pdftotext", {"-bbox", pdfPath, "-"}));
    QList<PdfWord> words;
    int page = 0;
    static const QRegularExpression token(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = token.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0).startsWith("<page")) {
            ++page;
            continue;
        }
        words.append({page, m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                      m.captured(4).toDouble(),
                      QTextDocumentFragment::fromHtml(m.captured(5)).toPlainText()});
    }
    return words;
}

inline QString pdfText(const QString& pdfPath)
{
    return QString::fromUtf8(runProgram("pdftotext", {"-layout", pdfPath, "-"}));
}

} // namespace vy::test
