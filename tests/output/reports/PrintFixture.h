// A program folder for the print tests: the report database with its tables, the report files, a sample
// rubric as the current rubric, curriculum look-ups answered from a small table, and a print host standing in
// for the main window.
#pragma once

#include "data/DataModule.h"
#include "data/Database.h"
#include "data/ErrorLog.h"
#include "document/clsRubric.h"
#include "output/reportdata/clsCrystal.h"
#include "output/reports/modCrystalPrinting.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

namespace vy::test {

class FakePrintHost : public PrintHost {
public:
    // Registers itself as the print host on construction and unregisters on destruction, so it has
    // to outlive every print call that asks the host.
    FakePrintHost() { setPrintHost(this); }
    ~FakePrintHost() override { setPrintHost(nullptr); }
    bool expectationsInFull() const override { return full; }
    bool markingColumn() const override { return marking; }
    QString fontSizeText() const override { return fontSize; }
    // Previews are collected here rather than shown, so tests can inspect the prepared reports.
    void showPreview(std::shared_ptr<PreparedReport> prepared) override { previews.append(prepared); }

    bool full = false;
    bool marking = false;
    // Reported to the print code as text, as the host's font-size choice.
    QString fontSize = QStringLiteral("8");
    QList<std::shared_ptr<PreparedReport>> previews;
};

// Adds a criterion with its four level texts to a category list.
inline void addCriterion(clsCategory& list, const QString& text, const QStringList& levels)
{
    // Ids run from 1000 plus the list's current count, so the first criterion in a list gets 1000
    // and the second 1001. The criterion text is passed twice, and levels are added in the order
    // given.
    auto c = list.Add(1000 + list.Count(), text, text);
    for (const QString& l : levels)
        c->Levels()->Add(l);
}

// The sample rubric: two expectations of each kind (one code unknown to the curriculum), criteria in all
// four categories, headings from the course.
inline std::shared_ptr<clsRubric> sampleRubric()
{
    auto r = std::make_shared<clsRubric>();
    auto& info = *r->Info();
    info.setSchool(QStringLiteral("Maple Ridge Public School"));
    info.setSchoolAddress(QStringLiteral("1200 Cedar Line\r\nMaple Ridge, ON  K0A 1B0"));
    info.setTeacher(QStringLiteral("Ms. R. Okafor"));
    info.setAssignmentDate(QStringLiteral("Mon. Mar 3, 2003"));
    info.setCourseID(7001);
    info.setClassDescription(QStringLiteral("Room 12"));
    info.setTitle(QStringLiteral("Bridge Building Challenge"));
    info.setAssignment(QStringLiteral("Design, build and test a bridge of paper and tape."));
    info.setCategoryHeaders(
        {QStringLiteral("Knowledge of Science Concepts"), QStringLiteral("Inquiry and Design Skills"),
         QStringLiteral("Communication of Results"), QStringLiteral("Relating Science to the World")});
    // Each expectation is added with the same string twice. This order, with D2.3 between D1 and
    // D2, is the order the codes come out in.
    for (const QString& e :
         {QStringLiteral("D1 : assess the impacts of structures on the community"),
          QStringLiteral("D2.3 : investigate how shape affects the load a structure carries"),
          QStringLiteral("D2 : design and build structures that meet a need"),
          QStringLiteral("Z9.9 : an expectation from another curriculum")})
        r->Expectations()->Add(e, e);
    auto& cats = *r->Categories();
    addCriterion(*cats.KnowledgeCriteria(), QStringLiteral("Explains how forces act on a structure"),
                 {QStringLiteral("explains few forces"), QStringLiteral("explains some forces"),
                  QStringLiteral("explains most forces"), QStringLiteral("explains all forces")});
    addCriterion(*cats.KnowledgeCriteria(), QStringLiteral("Uses the vocabulary of structures"),
                 {QStringLiteral("uses few terms"), QStringLiteral("uses some terms"),
                  QStringLiteral("uses most terms"), QStringLiteral("uses all terms")});
    addCriterion(*cats.ThinkingCriteria(), QStringLiteral("Plans a fair test"),
                 {QStringLiteral("plan lacks steps"), QStringLiteral("plan has some steps"),
                  QStringLiteral("plan has the steps"), QStringLiteral("plan is complete")});
    addCriterion(*cats.CommunicationCriteria(), QStringLiteral("Presents the design in a diagram"),
                 {QStringLiteral("diagram unclear"), QStringLiteral("diagram partly labelled"),
                  QStringLiteral("diagram clear"), QStringLiteral("diagram to scale")});
    addCriterion(*cats.ApplicationCriteria(), QStringLiteral("Connects the design to local bridges"),
                 {QStringLiteral("few connections"), QStringLiteral("some connections"),
                  QStringLiteral("clear connections"), QStringLiteral("insightful connections")});
    return r;
}

class PrintFixture {
public:
    explicit PrintFixture(SchoolLevel level = SchoolLevel::HighSchool)
    {
        // Closes any databases left open by an earlier test before the data module is pointed at
        // the new folder.
        CloseAllDatabases();
        InitializeDataModule(m_dir.path(), level);
        // The report database as the build ships it, with its tables empty.
        const QString shipped =
            QString::fromUtf8(level == SchoolLevel::Elementary ? VY_ELEMENTARY_DIR : VY_HIGHSCHOOL_DIR) +
            QStringLiteral("/crystal.mdb");
        // QFile::copy fails when the source is missing. That stops the test run, since every fill
        // needs this file.
        if (!QFile::copy(shipped, ProgramFilePath(QStringLiteral("crystal.mdb"))))
            qFatal("The program folder has no crystal.mdb: %s", qPrintable(shipped));
        // Gives the owner read and write on the copy, whatever permissions the copied file had, so
        // fills can write to it.
        QFile::setPermissions(ProgramFilePath(QStringLiteral("crystal.mdb")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
        const QDir reports(QStringLiteral(VY_SOURCE_DIR "/resources/reports"));
        // Copies the report definitions next to the database. A failed copy here is not checked.
        for (const QString& f : reports.entryList({QStringLiteral("*.rpt")}, QDir::Files))
            QFile::copy(reports.filePath(f), m_dir.filePath(f));

        // The previous look-ups are restored in the destructor. The code look-up captures this
        // fixture, so it must not be used after the fixture is gone. kinds.value gives an empty
        // kind for any code not in the table.
        m_savedLookups = curriculumLookups();
        curriculumLookups() = CurriculumLookups{
            [this](const QString& code) { return kinds.value(code); },
            [](long id) {
                return id == 7001 ? QStringLiteral("Science and Technology") : QStringLiteral("-1100");
            },
            [](long id) { return id == 7001 ? QStringLiteral("SNC1D") : QStringLiteral("-1100"); },
        };
        gRubric = sampleRubric();
        // Clears any report left from an earlier test.
        modCrystalPrinting::mcrxReport.reset();
    }
    ~PrintFixture()
    {
        curriculumLookups() = m_savedLookups;
        gRubric.reset();
        modCrystalPrinting::mcrxReport.reset();
        // This runs before m_dir is destroyed, so the databases are closed before the temporary
        // folder is removed.
        Database::closeAll();
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Rows of a report table, ordered as the reports read them.
    QList<QVariantMap> rows(const QString& table, const QString& orderBy = {}) const
    {
        // Opens its own connection and closes it below, so the file is not held open between a
        // fill and the next check.
        auto db = Database::open(path(QStringLiteral("crystal.mdb")), false, true);
        Recordset rs = db->openSnapshot(
            orderBy.isEmpty() ? QStringLiteral("SELECT * FROM %1").arg(table)
                              : QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy));
        QList<QVariantMap> out;
        // An empty table gives an empty list without moving the recordset at all.
        if (rs.recordCount() > 0) {
            for (rs.moveFirst(); !rs.isEOF(); rs.moveNext()) {
                QVariantMap row;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    row.insert(rs.fieldNames().at(i), rs.value(i));
                out.append(row);
            }
        }
        db->close();
        return out;
    }

    QStringList errorLogLines() const
    {
        QFile f(ErrorLogPath());
        // No log file means no errors logged, and gives an empty list.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList lines =
            QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        return lines;
    }

    // The curriculum kinds the code look-up answers from: "O" puts a code under Overall and "S"
    // under Specific. Z9.9 is not here, so it lands in neither.
    QHash<QString, QString> kinds{{QStringLiteral("D1"), QStringLiteral("O")},
                                  {QStringLiteral("D2"), QStringLiteral("O")},
                                  {QStringLiteral("D2.3"), QStringLiteral("S")}};

private:
    // Removed with all its files when the fixture is destroyed.
    QTemporaryDir m_dir;
    CurriculumLookups m_savedLookups;
};

} // namespace vy::test
