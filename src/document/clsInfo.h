// The header data of a rubric: what the Information tab shows, plus the course's category headings.
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace vy {

class clsInfo {
public:
    clsInfo();

    const QString& Title() const { return m_title; }
    void setTitle(QString title) { m_title = std::move(title); }

    const QString& Assignment() const { return m_assignment; }
    void setAssignment(QString assignment) { m_assignment = std::move(assignment); }

    const QString& Description() const { return m_description; }
    void setDescription(QString description) { m_description = std::move(description); }

    const QString& AssignmentDate() const { return m_assignmentDate; }
    void setAssignmentDate(QString date) { m_assignmentDate = std::move(date); }

    // Stored without the spaces before and after it (only spaces: tabs and line breaks stay).
    const QString& Teacher() const { return m_teacher; }
    void setTeacher(const QString& teacher);

    const QString& School() const { return m_school; }
    void setSchool(QString school) { m_school = std::move(school); }

    // May hold CR LF line breaks.
    const QString& SchoolAddress() const { return m_schoolAddress; }
    void setSchoolAddress(QString address) { m_schoolAddress = std::move(address); }

    // -1: no course chosen.
    qint32 CourseID() const { return m_courseID; }
    void setCourseID(qint32 courseID) { m_courseID = courseID; }

    const QString& ClassDescription() const { return m_classDescription; }
    void setClassDescription(QString description) { m_classDescription = std::move(description); }

    // The course's category headings, element 0 for Knowledge up to 3 for Application (a course that
    // has none of its own may bring a fifth, empty one). Never stored in the rubric file.
    QStringList CategoryHeaders() const { return m_categoryHeaders; }
    void setCategoryHeaders(const QStringList& headers) { m_categoryHeaders = headers; }
    // One heading; error 9 when the list has no element at that index (as for the empty default).
    QString categoryHeader(int index) const;

    // Today in the default form: abbreviated day name, ".", abbreviated month name, day, ",", year
    // (e.g. "Mon. Jan 6, 2003"), with the names of the machine's locale.
    static QString defaultAssignmentDate();

private:
    QString m_title;
    QString m_assignment;
    QString m_description;
    QString m_assignmentDate;
    QString m_teacher;
    QString m_school;
    QString m_schoolAddress;
    qint32 m_courseID = -1;
    QString m_classDescription;
    QStringList m_categoryHeaders;
};

} // namespace vy
