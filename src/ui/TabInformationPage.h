// The "Information" tab: title, task description, date, teacher, grade, course, class, school.
#pragma once

#include "ui/TabPage.h"

namespace vy {

class TabInformationPage : public TabPage {
    Q_OBJECT
public:
    explicit TabInformationPage(frmMain& main, QWidget* parent = nullptr);

    void FillTeacherCombo();
    QString courseText() const;        // text of cbxCourse
    QString schoolNameText() const;    // text of txtSchoolName
    QString schoolAddressText() const; // text of txtSchoolAddress
};

} // namespace vy
