/*
 * Builds a proposed file name from course number, title start and extension.
 */
#include "ui/mainwindow/ProposedFileName.h"

#include "data/CourseQueries.h"
#include "data/TextHelpers.h"

namespace vy {

QString proposedFileName(const QString& courseNumber, const QString& title, const QString& extension)
{
    const QString start = title.left(15);
    // For "ENG1D" and "Unit 3: Poetry Analysis", the start is "Unit 3: Poetry " and this gives
    // "ENG1D Unit 3: Poetry".
    QString name = courseNumber == kCourseTextNotFound ? trimBlanks(start)
                                                       : trimBlanks(courseNumber + QLatin1Char(' ') + start);
    name += extension;
    // Removal runs after the extension is appended, so ".doc" becomes "ENG1D Unit 3 Poetry.doc".
    for (const QChar c : QStringLiteral("\\/?:<>*|\""))
        name.remove(c);
    return name;
}

} // namespace vy
