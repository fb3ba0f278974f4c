// A main window over a copy of a built program folder (criteria database of grade slot 0 open), with a
// new current rubric and a recording messenger, for the tests of the Criteria tab. The expected pool
// contents come from queries of their own on the same database, so the tests check the tab against the
// data, not against the query code.
#pragma once

#include "data/DataModule.h"
#include "data/Database.h"
#include "data/ErrorLog.h"
#include "data/Recordset.h"
#include "document/clsRubric.h"
#include "support/ProgramFolderFixture.h"
#include "support/TestMessenger.h"
#include "support/WidgetItems.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/frmMain.h"

#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace vy::test {

inline QStringList descriptions(const clsCategory& category)
{
    QStringList out;
    for (const auto& criterion : category)
        out.append(criterion->Description());
    return out;
}

class CriteriaTabFixture {
public:
    explicit CriteriaTabFixture(SchoolLevel level = SchoolLevel::HighSchool) : folder(level)
    {
        if (!folder.isValid())
            qFatal("%s", qPrintable(folder.errorString()));
        OpenCriteriaDatabaseSlot0();
        DeleteErrorLog();
        gRubric = std::make_shared<clsRubric>();
        window = std::make_unique<frmMain>();
        // The "&Autofill Expectations" button under the tabs, where this main window does not make it yet.
        if (!window->cmdautfillexpectations)
            window->cmdautfillexpectations =
                new QPushButton(QStringLiteral("&Autofill Expectations"), window.get());
        page = window->criteria();
        window->state().mintRubricKind = RubricKind::New;
        page->fillCourseFilter();
        page->fillTaskFilter();
        page->fillWholeCriteriaPool();
    }
    ~CriteriaTabFixture()
    {
        window.reset();
        gRubric.reset();
    }

    MainState& state() { return window->state(); }
    Database& db() { return *modData().gdbCriteria; }

    void showTab(int index) { window->tabMain->setCurrentIndex(index); }

    // The course as the Information tab chooses it: the rubric's course, its headings in the heading
    // boxes and the chart filter, and the course number written into the course filter.
    void chooseCourse(const QString& number)
    {
        const long id = courseID(number);
        gRubric->Info()->setCourseID(qint32(id));
        page->fillChartCategoryFilter();
        page->showCategoryHeadings(gRubric->Info()->CategoryHeaders());
        page->setCourseFilterText(number);
    }

    // Picks an entry of a filter box's list as the teacher does (a Click).
    static void choose(VbComboBox* box, const QString& entry)
    {
        const int index = box->findText(entry, Qt::MatchFixedString | Qt::MatchCaseSensitive);
        QVERIFY2(index >= 0, qPrintable(entry));
        box->setListIndex(index);
    }

    // Selects a list entry as a click on it does (raises the list's Click).
    static void select(VbListBox* list, const QString& text)
    {
        const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
        QVERIFY2(!found.isEmpty(), qPrintable(text));
        list->setListIndex(list->row(found.first()));
    }

    // ---- What the database says ----

    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        Recordset rs = db().openSnapshot(sql, params);
        for (; !rs.isEOF(); rs.moveNext())
            out.append(rs.text(0));
        return out;
    }

    long number(const QString& sql, const QVariantList& params = {})
    {
        return long(db().scalar(sql, params).toLongLong());
    }

    long courseID(const QString& courseNumber)
    {
        return number(QStringLiteral("SELECT CourseID FROM tblCourses WHERE [Course Number] = ?"),
                      {courseNumber});
    }

    long criterionID(const QString& text)
    {
        return number(QStringLiteral("SELECT ID FROM tblCriteria WHERE Criteria = ?"), {text});
    }

    QStringList levelsOf(const QString& text)
    {
        Recordset rs = db().openSnapshot(
            QStringLiteral(
                "SELECT [Level 1], [Level 2], [Level 3], [Level 4] FROM tblCriteria WHERE Criteria = ?"),
            {text});
        return {rs.text(0), rs.text(1), rs.text(2), rs.text(3)};
    }

    // The criteria whose row meets the condition (on tblCriteria c), in the pool's order.
    QStringList criteriaWhere(const QString& condition = QStringLiteral("1"), const QVariantList& params = {})
    {
        return column(
            QStringLiteral("SELECT c.Criteria FROM tblCriteria c WHERE %1 ORDER BY c.Criteria COLLATE NOCASE")
                .arg(condition),
            params);
    }

    static QString inCourse()
    {
        return QStringLiteral("c.ID IN (SELECT CriteriaID FROM tblCourseCriteria WHERE CourseID = ?)");
    }
    static QString inTask()
    {
        return QStringLiteral("c.ID IN (SELECT CriteriaID FROM tblCriteriaTask WHERE TaskID = ?)");
    }
    static QString inCategory()
    {
        return QStringLiteral("c.ID IN (SELECT CriteriaID FROM tblCriteriaCategory WHERE CategoryID = ?)");
    }
    static QString inExpectation()
    {
        return QStringLiteral(
            "c.ID IN (SELECT CriteriaID FROM tblCriteriaExpectation WHERE ExpectationID = ?)");
    }

    // ---- The rubric and the lists ----

    clsCategory& category(int index) { return *gRubric->Categories()->byIndex(index); }

    // Every category list shows exactly its rubric list's descriptions, in order.
    void verifyListsMatchRubric()
    {
        const auto lists = page->categoryLists();
        for (int n = 0; n < 4; ++n)
            QCOMPARE(listItems(*lists[size_t(n)]), descriptions(category(n)));
    }

    QString errorLog() const
    {
        QFile file(ErrorLogPath());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll());
    }

    TestMessenger messenger;
    ProgramFolderFixture folder;
    std::unique_ptr<frmMain> window;
    TabCriteriaPage* page = nullptr;
};

} // namespace vy::test
