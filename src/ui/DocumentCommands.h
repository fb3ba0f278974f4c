// The document commands of the main window: New, Open, Template and Save, and showing a rubric.
#pragma once

#include <QObject>
#include <QString>

namespace vy {

class frmMain;

class DocumentCommands : public QObject {
    Q_OBJECT
public:
    explicit DocumentCommands(frmMain& main);

    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdTemplate_Click();
    void cmdSave_Click();

    // Opens a rubric file as the Open command does (also for a file named on the command line).
    bool LoadRubric(const QString& path);
    // Fills the window from gRubric.
    void LoadFromRubricObject();
    // Runs the save dialog and writes the rubric; false when cancelled or the write failed.
    bool SaveRubric();

private:
    frmMain& m_main;
};

} // namespace vy
