#include "web/RubricDownload.h"

#include "document/RubricFileReader.h"
#include "document/VbError.h"
#include "web/WebErrors.h"

namespace vy {

void checkRubricDownload(const QByteArray& body)
{
    // The reader takes any text up to the course id quietly; a rubric file always begins with ESC.
    if (!body.startsWith('\x1B'))
        throw VbError(WebErr::NotARubric, QStringLiteral("The file is no rubric."));
    clsRubric scratch;
    try {
        readRubricFile(body, scratch, {});
    } catch (const VbError& e) {
        throw VbError(WebErr::NotARubric, QStringLiteral("The file is no rubric: %1").arg(e.description()));
    }
}

} // namespace vy
