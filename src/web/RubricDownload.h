// The check of a downloaded rubric before it is written where the main window loads it from: a page that
// is no rubric file (an error page, a web server's HTML) is refused, so it never becomes a template.
#pragma once

#include <QByteArray>

namespace vy {

// Raises NotARubric (WebErrors.h) unless `body` is a rubric file the program's reader takes whole: it
// begins with ESC and every field reads.
void checkRubricDownload(const QByteArray& body);

} // namespace vy
