// The rubric being edited: header data, print options, chosen expectations and the four criteria lists.
// Every part is shared: callers may keep a reference to any part, replace a child whole, or move a
// criterion's Levels to another criterion. Rubric and template files are read and written here too.
#pragma once

#include "document/clsCategories.h"
#include "document/clsExpectations.h"
#include "document/clsInfo.h"
#include "document/clsPrintOptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace vy {

// Looks up the four category headings of a course (the header database lives in the data layer).
using CourseHeadersLookup = std::function<QStringList(qint32 courseID)>;

class clsRubric {
public:
    clsRubric();

    // Setting a null child stands for a fresh, empty one, so every part can always be read.
    const std::shared_ptr<clsInfo>& Info() const { return m_info; }
    void setInfo(std::shared_ptr<clsInfo> info);
    const std::shared_ptr<clsPrintOptions>& PrintOptions() const { return m_printOptions; }
    void setPrintOptions(std::shared_ptr<clsPrintOptions> options);
    const std::shared_ptr<clsExpectations>& Expectations() const { return m_expectations; }
    void setExpectations(std::shared_ptr<clsExpectations> expectations);
    const std::shared_ptr<clsCategories>& Categories() const { return m_categories; }
    void setCategories(std::shared_ptr<clsCategories> categories);

    // Working flag of the word-processor export; nothing else reads it.
    bool blnConvertRubric() const { return m_convertRubric; }
    void setblnConvertRubric(bool convert) { m_convertRubric = convert; }

    // Reads FilePath into this rubric, field by field; a load that stops early keeps what it read.
    // The course's category headings come from getCourseHeaders (left empty when none is given).
    // Unexpected errors are shown in an "Unkown Error" box and give false. A missing file reads as an
    // empty one, and a course id that is no number ends the load quietly: both give true.
    bool Load(const CourseHeadersLookup& getCourseHeaders = {});

    // Writes the whole rubric to FilePath through a temporary file renamed into place, so a failure
    // leaves the old file as it was. Failures are shown in a message box and give false.
    bool Save() const;

    // The rubric as one string with the fields of the file in the file's order (numbers without the
    // blanks around them, no line break after the print options). Error 9 for a criterion with fewer
    // than four levels.
    QString SubmitString() const;

    // The file the rubric was loaded from or last saved to; "" when it has none.
    const QString& FilePath() const { return m_filePath; }
    void setFilePath(QString path) { m_filePath = std::move(path); }

private:
    QString m_filePath;
    std::shared_ptr<clsInfo> m_info;
    std::shared_ptr<clsPrintOptions> m_printOptions;
    std::shared_ptr<clsExpectations> m_expectations;
    std::shared_ptr<clsCategories> m_categories;
    bool m_convertRubric = false;
};

// The current rubric of the program.
extern std::shared_ptr<clsRubric> gRubric;

} // namespace vy
