// The document commands of the main window: New, Open and Template on the "Setup" tab, "&Save" under
// the tabs, and the procedures behind them: resetting the window for a new rubric, loading a rubric or
// template file picked in the open dialog, showing a loaded rubric (on the grade database that holds its
// course), and the save dialog with its proposed name.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace vy {

class frmMain;
class frmLocalLoad;
class frmInternetLoad;

class DocumentCommands : public QObject {
    Q_OBJECT
public:
    explicit DocumentCommands(frmMain& main);
    ~DocumentCommands() override;

    enum class LoadMode {
        Rubric = 0,     // a rubric file ("*.rub") picked in the open dialog
        Template = 1,   // a template ("*.rtm") picked in the open dialog
        Downloaded = 2, // the rubric the web library downloaded, without a dialog
    };

    void cmdNew_Click();
    void cmdOpen_Click();
    void cmdTemplate_Click();
    void cmdSave_Click();

    // The web library (DocumentCommandsWebLibrary.cpp): loads the rubric the library dialog downloaded
    // as a new template-based rubric, and sends the current rubric's text form to the library through
    // a form page opened in the browser.
    void cmdInternetTemplate_Click();
    void SubmitRubric();

    // Resets the window and replaces gRubric by a new rubric holding the window's school and teacher.
    void CreateNew();

    // Lets the teacher pick a file (modes 0 and 1) and loads it into a new current rubric, shown in the
    // window. False when the dialog was cancelled or the file could not be read: then the window and
    // gRubric keep the rubric they had.
    bool LoadRubric(LoadMode mode);

    // Opens a rubric file as the Open command does, without the dialog and the save question (a file
    // named on the command line). False when the file could not be read.
    bool LoadRubric(const QString& path);

    // Fills the window from gRubric, switching to the grade database that holds its course.
    void LoadFromRubricObject();

    // The save dialog and the write. True when the rubric was written; false when the dialog was
    // cancelled, an overwrite was declined or the write failed (the rubric then stays marked unsaved).
    bool SaveRubric();

    // The folder part of an existing file's path ("" when no such file exists).
    static QString ExtractPath(const QString& path);
    // text with every occurrence of find removed (letter case counts).
    static QString RemoveAllOccurrences(QString text, const QString& find);
    // The name the save dialog proposes for a rubric that has no file yet: the course number (none for
    // "-1100"), a blank and the first 15 characters of the title, trimmed, with ".rub", less the
    // characters a file name cannot hold.
    static QString ProposedFileName(const QString& courseNumber, const QString& title);

    // The default folders for rubrics and templates: "rubrics" and "templates" in the program folder
    // when they exist, else the program folder.
    static QString RubricsFolder();
    static QString TemplatesFolder();

    // The open dialog, loaded by its first use and unloaded after every load.
    frmLocalLoad& localLoad();
    bool isLocalLoadLoaded() const { return m_localLoad != nullptr; }
    // The web library dialog, loaded by its first use and unloaded once LoadRubric has read its download.
    frmInternetLoad& internetLoad();
    bool isInternetLoadLoaded() const { return m_internetLoad != nullptr; }

private:
    // The save question of New, Open and Template: false when the command ends there.
    bool SavePromptAllowsContinuing();
    // The save question as New, Open and Template ask it with the tabs disabled, its failure logged under
    // `log`: false when the command ends there (and enables the tabs again as it ends).
    bool SavePromptLetsCommandGoOn(const QString& log);
    // Steps of LoadRubric from the read of the chosen file on.
    bool LoadChosenFile(const QString& path, LoadMode mode);
    // The steps of Open after a file was loaded: course check, course and grade combos, "Information".
    // False when the rubric was refused as one of the other school level.
    bool ShowOpenedRubric(long kind, bool refuseOtherLevel);
    void unloadLocalLoad();

    frmMain& m_main;
    std::unique_ptr<frmLocalLoad> m_localLoad;
    std::unique_ptr<frmInternetLoad> m_internetLoad;
};

} // namespace vy
