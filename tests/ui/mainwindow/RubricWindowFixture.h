// A loaded main window on a copy of the Elementary program folder with a rubric started for a course,
// for the tests of the Expectations tab, the View/Edit grid and the custom-criterion dialog.
#pragma once

#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/clsRubric.h"
#include "support/ProgramFolderFixture.h"
#include "support/TestMessenger.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbTabControl.h"
#include "ui/mainwindow/frmMain.h"

#include <QFile>
#include <QListWidget>
#include <QTest>
#include <memory>

namespace vy::test {

inline const QString kLanguageCourse = QStringLiteral("LNG4:Language");
inline constexpr qint32 kLanguageCourseID = 401;

class RubricWindowFixture {
public:
    RubricWindowFixture() : folder(SchoolLevel::Elementary) {}

    // Loads and shows the window, starts a rubric and chooses the course (empty: none).
    bool open(const QString& courseLine = kLanguageCourse, qint32 courseID = kLanguageCourseID)
    {
        if (!folder.isValid())
            return false;
        window = std::make_unique<frmMain>();
        window->Form_Load();
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        window->state().mintRubricKind = RubricKind::New;
        window->information()->InitializeControls();
        if (!courseLine.isEmpty()) {
            window->information()->chooseCourseLine(courseLine);
            gRubric->Info()->setCourseID(courseID);
        }
        window->state().mblnRubricChanged = false;
        messenger.clear();
        return true;
    }

    void showTab(int tab)
    {
        window->tabMain->setTab(tab);
        messenger.clear();
    }

    // Category 0..3: lstKnowledge, lstThinking, lstCommunication, lstApplication.
    QListWidget* categoryList(int category) const
    {
        return window->criteria()->categoryLists().at(size_t(category));
    }

    // Puts a criterion into the rubric's category and its list, as the Criteria tab does.
    std::shared_ptr<clsCriteria> addCriterion(int category, const QString& description, qint32 id,
                                              const QStringList& levels)
    {
        auto criterion = gRubric->Categories()->byIndex(category)->Add(id, description, description);
        for (const QString& level : levels)
            criterion->Levels()->Add(level);
        categoryList(category)->addItem(description);
        return criterion;
    }

    static QString errorLog()
    {
        QFile log(ErrorLogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

    ProgramFolderFixture folder;
    TestMessenger messenger;
    std::unique_ptr<frmMain> window;
};

// For a test's init(): a new fixture in `fx`, opened on the Language course. Fails the test (which then
// does not run) when the program folder or the window is not ready.
inline void openNewFixture(std::unique_ptr<RubricWindowFixture>& fx)
{
    fx = std::make_unique<RubricWindowFixture>();
    QVERIFY2(fx->folder.isValid(), qPrintable(fx->folder.errorString()));
    QVERIFY(fx->open());
}

} // namespace vy::test
