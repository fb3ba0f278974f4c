// A program folder of its own for each export test (a copy of the built one, with the shipped report
// database and its Export snippets), a criteria database holding the fixtures' expectation codes as the
// open grade's, and gRubric made from a fixture.
#pragma once

#include "tst_export_fixture.h"

#include "data/DataModule.h"
#include "data/Database.h"
#include "document/clsRubric.h"
#include "support/FileBytes.h"
#include "support/ProgramFolderFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace vy::test {

class ExportEnvironment {
public:
    // The criteria database knows the expectation codes of every fixture given; gRubric is the first.
    explicit ExportEnvironment(const QList<ExportFixture>& fixtures = {ordinaryFixture()})
    {
        QVERIFY2(m_folder.isValid(), qPrintable(m_folder.errorString()));

        // The expectation kinds come from the criteria database of the open grade.
        QFile schema(QStringLiteral(VY_SOURCE_DIR "/resources/seed/schema/criteria.sql"));
        schema.open(QIODevice::ReadOnly);
        auto criteria = Database::create(m_folder.filePath("criteria-fixture.db"));
        criteria->executeScript(QString::fromUtf8(schema.readAll()));
        QHash<QString, QString> kinds;
        for (const ExportFixture& f : fixtures)
            kinds.insert(f.kind);
        int id = 1;
        for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
            criteria->execute(
                "INSERT INTO tblExpectations (ID, Expectation, Description, OverallOrSpecific) "
                "VALUES (?, ?, ?, ?)",
                {id++, it.key(), QString("expectation %1").arg(it.key()), it.value() == "O" ? 1 : 0});
        modData().gdbCriteria = criteria;
        gRubric = rubricFrom(fixtures.value(0));
    }
    ~ExportEnvironment() { gRubric = std::make_shared<clsRubric>(); }

    QString path(const QString& name) const { return m_folder.filePath(name); }
    QString crystalPath() const { return m_folder.filePath("crystal.mdb"); }
    DatabasePtr crystal() const { return Database::open(crystalPath(), false); }

    // gRubric's content as the fixture gives it; the category headings are the fixture's distinct
    // categories in order, the criteria go to the list of their heading.
    static std::shared_ptr<clsRubric> rubricFrom(const ExportFixture& f, qint32 layout = 2)
    {
        auto rubric = std::make_shared<clsRubric>();
        auto& info = *rubric->Info();
        info.setSchool(f.school);
        info.setSchoolAddress(f.address);
        info.setTeacher(f.teacher);
        info.setAssignmentDate(f.date);
        info.setTitle(f.title);
        info.setAssignment(f.task);
        rubric->setFilePath(f.path);
        rubric->PrintOptions()->setLayout(layout);
        for (const QString& e : f.expectations)
            rubric->Expectations()->Add(e, e);
        QStringList headers = f.categories();
        while (headers.size() < 4)
            headers << QString();
        info.setCategoryHeaders(headers);
        const auto& cats = *rubric->Categories();
        const std::shared_ptr<clsCategory> lists[] = {cats.KnowledgeCriteria(), cats.ThinkingCriteria(),
                                                      cats.CommunicationCriteria(),
                                                      cats.ApplicationCriteria()};
        for (const ExportCriterion& c : f.criteria) {
            auto criterion = lists[headers.indexOf(c.category)]->Add(0, c.text, c.text);
            for (const QString& level : c.levels)
                criterion->Levels()->Add(level);
        }
        return rubric;
    }

private:
    ProgramFolderFixture m_folder{SchoolLevel::Elementary};
};

} // namespace vy::test
