// The rubric's fields in file order, as the bytes of a rubric file or as the one-string text form.
//
// File: ESC before every field and one ESC at the end; texts in Windows-1252; numbers as a sign
// position (blank or "-"), the digits and one blank; CR LF after the last print option only.
// Text form: the same fields, numbers as plain decimals, no CR LF.
// Both raise error 9 for a criterion with fewer than four levels, before anything is returned.
#pragma once

#include <QByteArray>
#include <QString>

namespace vy {

class clsRubric;

inline constexpr char kFieldSeparator = 27; // ESC

QByteArray rubricFileImage(const clsRubric& rubric);
QString rubricTextForm(const clsRubric& rubric);

} // namespace vy
