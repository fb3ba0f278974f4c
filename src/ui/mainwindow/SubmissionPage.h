// The page that sends a rubric to the web library: the program's own HTML form (a resource), holding
// the marker `name="RubricData" value="` once, filled with the rubric's text form so that the browser
// posts it to the maker's site.
#pragma once

#include <QString>

namespace vy {

// The text with "&", quotes, "<" and ">" written as character references, so that it can stand in a
// quoted attribute value without ending it or starting markup.
QString escapeForHtmlAttribute(const QString& text);

// The form page shipped with the program ("" when it is missing).
QString shippedSubmissionForm();

// `formPage` with the form's address and, right after the marker, the rubric's text form, both escaped
// for an attribute value. Raises a VbError when the page holds no marker.
QString submissionPage(const QString& formPage, const QString& submitAddress, const QString& rubricText);

} // namespace vy
