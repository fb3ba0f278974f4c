// The sample templates shipped in a program folder's "templates": one per grade database, each a start on
// a rubric for the first course of that grade that has criteria, taken from the curriculum itself and
// written by the program's own rubric writer, so a fresh install has templates to offer and the reader is
// sure to accept them.
#pragma once

#include <QString>
#include <QStringList>
#include <stdexcept>

namespace vy::templates {

struct TemplateError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// How many criteria of each chart category a sample takes (the first ones of the course, by id).
inline constexpr int kCriteriaPerCategory = 3;

// Writes the sample template of each criteria database into `folder` (which must exist) and returns the
// paths written, in the order of the databases. Throws TemplateError when a database cannot be read,
// holds no course with criteria, or a file cannot be written.
QStringList writeSampleTemplates(const QStringList& criteriaDatabases, const QString& password,
                                 const QString& folder);

} // namespace vy::templates
