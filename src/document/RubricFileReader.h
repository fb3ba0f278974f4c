// Reads the bytes of a rubric file into a rubric, field by field, in file order.
//
// Number fields are whole decimal numbers, with blanks and line breaks around them ignored. Raises
// VbError 13 for a number field that is no number (every field after the end of a short file reads
// as empty), 6 for a number out of range (a count beyond 32767 among them), 457 for two expectations,
// or two criteria of one category, with the same text; anything the heading lookup raises passes on.
// Fields read before an error stay in the rubric. A course id that is no number ends the reading
// quietly, leaving the rest at the defaults.
#pragma once

#include "document/clsRubric.h"

#include <QByteArray>

namespace vy {

void readRubricFile(const QByteArray& bytes, clsRubric& rubric, const CourseHeadersLookup& getCourseHeaders);

} // namespace vy
