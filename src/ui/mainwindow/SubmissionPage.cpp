/*
 * Builds the web page that posts a rubric. The shipped HTML form is read from the Qt resource, its
 * address placeholder is filled in, and the rubric's text is inserted right after the RubricData
 * marker. Both inserted values pass through escapeForHtmlAttribute first.
 */
#include "ui/mainwindow/SubmissionPage.h"

#include "document/VbError.h"

#include <QFile>

namespace vy {

namespace {
const QString kMarker = QStringLiteral("name=\"RubricData\" value=\"");
const QString kAddressPlaceholder = QStringLiteral("@SUBMIT_ADDRESS@");
} // namespace

QString escapeForHtmlAttribute(const QString& text)
{
    QString out;
    // The reserve is a guess at the growth; the string grows past it if needed.
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Escaping runs in one pass, so the "&" of an inserted reference is never escaped again.
        case u'&':
            out += QLatin1String("&amp;");
            break;
        case u'"':
            out += QLatin1String("&quot;");
            break;
        case u'\'':
            out += QLatin1String("&#39;");
            break;
        case u'<':
            out += QLatin1String("&lt;");
            break;
        case u'>':
            out += QLatin1String("&gt;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString shippedSubmissionForm()
{
    QFile file(QStringLiteral(":/web/submittemp.html"));
    // An unreadable resource gives an empty page, which submissionPage then rejects for lacking
    // the marker.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString submissionPage(const QString& formPage, const QString& submitAddress, const QString& rubricText)
{
    QString page = formPage;
    // Every placeholder is replaced; the escaped address cannot hold a bare quote, so it cannot
    // form a new marker.
    page.replace(kAddressPlaceholder, escapeForHtmlAttribute(submitAddress));
    // Only the first marker is used.
    const qsizetype marker = page.indexOf(kMarker);
    if (marker < 0)
        throw VbError(ErrNo::InvalidProcedureCall,
                      QStringLiteral("The submission page holds no rubric field."));
    const qsizetype after = marker + kMarker.size();
    // For a page holding value="">, the result holds value="escaped text">, keeping the closing
    // quote that follows.
    return page.left(after) + escapeForHtmlAttribute(rubricText) + page.mid(after);
}

} // namespace vy
