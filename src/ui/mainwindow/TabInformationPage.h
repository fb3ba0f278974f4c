// The "Information" tab: title, task description, date, teacher, grade, course, class, school.
// Every edit is copied at once into the current rubric and marks it changed; apostrophes become
// backquotes when a box is left; the teacher list and the school's name and address live in the system
// database; a grade switches the criteria database; a course sets the rubric's course and headings.
#pragma once

#include "ui/mainwindow/TabPage.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace vy {

class SpellTextBox;
class VbComboBox;
class VbTextBox;

class TabInformationPage : public TabPage {
    Q_OBJECT
public:
    explicit TabInformationPage(frmMain& main, QWidget* parent = nullptr);

    // The frame that holds every control of the tab, centred by the resize layout.
    QFrame* fraPositioning = nullptr;

    VbTextBox* txtTitle = nullptr;
    SpellTextBox* txtDescription = nullptr;
    VbTextBox* txtDate = nullptr;
    VbComboBox* ddTeacher = nullptr;
    QPushButton* cmdAddTeacher = nullptr;
    VbComboBox* cbxGrade = nullptr;
    VbComboBox* cbxCourse = nullptr;
    VbTextBox* txtClassDescription = nullptr;
    VbTextBox* txtSchoolName = nullptr;
    QPlainTextEdit* txtSchoolAddress = nullptr;

    // The labels above the controls, in the order of the controls above.
    QLabel* lblTitle = nullptr;
    QLabel* lblDescription = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTeacher = nullptr;
    QLabel* lblGrade = nullptr;
    QLabel* lblCourse = nullptr;
    QLabel* lblClassDescription = nullptr;
    QLabel* lblSchoolName = nullptr;
    QLabel* lblSchoolAddress = nullptr;

    // Centres the frame in a window of W x H twips.
    void applyLayout(double W, double H) override;
    struct FramePosition {
        double left = 0;
        double top = 0;
    };
    static FramePosition framePosition(double W, double H);

    // Fills the teacher list from the system database (the window's load).
    void FillTeacherCombo();
    QString courseText() const;        // text of cbxCourse
    QString schoolNameText() const;    // text of txtSchoolName
    QString schoolAddressText() const; // text of txtSchoolAddress, lines separated by "\n"

    // Texts as the rubric and its files hold them (line breaks CR LF), set and read through the boxes.
    QString descriptionAsRubricText() const;
    void setDescriptionFromRubric(const QString& text);
    QString schoolAddressAsRubricText() const;
    void setSchoolAddressFromRubric(const QString& text);

    // Chooses the course line in cbxCourse as the teacher would (its Click runs). A line that is not in
    // the list is refused with error 383, and the combo keeps its choice.
    void chooseCourseLine(const QString& courseLine);

    // Procedures of the main window that the document commands use.
    void UpdateCourse();
    void InitializeControls();
    void ClearTextFields();

    // Event handlers, named after their control and event.
    void txtTitle_Change();
    void txtTitle_LostFocus();
    void txtDescription_Change();
    void txtDescription_LostFocus();
    void txtDate_Change();
    void txtDate_LostFocus();
    void txtClassDescription_Change();
    void txtClassDescription_LostFocus();
    void txtSchoolName_Change();
    void txtSchoolName_LostFocus();
    void txtSchoolAddress_Change();
    void txtSchoolAddress_LostFocus();
    void ddTeacher_Click();
    void ddTeacher_LostFocus();
    void ddTeacher_KeyDown(int keyCode);
    void cmdAddTeacher_Click();
    void cbxGrade_Click();
    void cbxCourse_Click();
    void cbxCourse_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void markChanged();
    QString m_lastSchoolAddress;
};

} // namespace vy
