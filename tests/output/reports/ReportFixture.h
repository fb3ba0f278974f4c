// Records of a sample rubric as the report database holds them after a fill, for the report engine tests
// and the benchmark: a Grade 7 science task with criteria in the four categories.
#pragma once

#include "output/reports/ReportData.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace vy::test {

struct FixtureCriterion {
    QString category;
    QString text;
    QStringList levels; // levels 1 to 4
};

// Six criteria: two Knowledge, two Inquiry, one Communication and one Relating, listed in category
// order.
inline QList<FixtureCriterion> fixtureCriteria()
{
    const QString k = QStringLiteral("Knowledge of Science Concepts");
    const QString t = QStringLiteral("Inquiry and Design Skills");
    const QString c = QStringLiteral("Communication of Results");
    const QString a = QStringLiteral("Relating Science to the World");
    return {
        {k,
         QStringLiteral("Explains how forces act on a structure"),
         {QStringLiteral("explains few forces, with major errors"),
          QStringLiteral("explains some forces, with minor errors"),
          QStringLiteral("explains most forces correctly"),
          QStringLiteral("explains all forces fully and precisely")}},
        {k,
         QStringLiteral("Uses the vocabulary of structures (tension, compression, load)"),
         {QStringLiteral("uses few terms correctly"), QStringLiteral("uses some terms correctly"),
          QStringLiteral("uses most terms correctly"),
          QStringLiteral("uses all terms correctly and with ease")}},
        {t,
         QStringLiteral("Plans a fair test of a bridge design"),
         {QStringLiteral("plan is missing key steps"), QStringLiteral("plan has some of the needed steps"),
          QStringLiteral("plan has the needed steps in order"),
          QStringLiteral("plan is complete, ordered and controls every variable")}},
        {t,
         QStringLiteral("Records and interprets load data"),
         {QStringLiteral("records little data; no interpretation"),
          QStringLiteral("records some data; limited interpretation"),
          QStringLiteral("records data accurately and interprets it"),
          QStringLiteral("records data accurately and draws insightful conclusions")}},
        {c,
         QStringLiteral("Presents the design in a labelled diagram"),
         {QStringLiteral("diagram is unclear and unlabelled"), QStringLiteral("diagram has some labels"),
          QStringLiteral("diagram is clear and labelled"),
          QStringLiteral("diagram is clear, complete and to scale")}},
        {a,
         QStringLiteral("Connects the design to bridges in the community"),
         {QStringLiteral("makes few connections"), QStringLiteral("makes some connections"),
          QStringLiteral("makes clear connections"),
          QStringLiteral("makes insightful connections with examples")}},
    };
}

// HeaderInfo and CriteriaInfo as a fill leaves them. full: expectations in full (Overall, Specific) rather
// than as codes; repeat: how many times the criteria are repeated (for long rubrics).
inline ReportData fixtureData(bool full = false, int repeat = 1, bool withExpectations = true)
{
    // The header row's values below follow this column order, ending with ID 1.
    ReportTable header;
    header.name = QStringLiteral("HeaderInfo");
    header.columns = {QStringLiteral("HighSchool"),
                      QStringLiteral("Address"),
                      QStringLiteral("Teacher"),
                      QStringLiteral("Date"),
                      QStringLiteral("CourseInfo"),
                      QStringLiteral("RubricName"),
                      QStringLiteral("RubricDescription"),
                      QStringLiteral("Path"),
                      QStringLiteral("Codes"),
                      QStringLiteral("Overall"),
                      QStringLiteral("Specific"),
                      QStringLiteral("ID")};
    const QString overall = QStringLiteral(
        "D1 : assess the social and environmental impacts of structures in the community\r\n"
        "D2 : design and build structures that meet a given need, and test them against criteria");
    const QString specific =
        QStringLiteral("D2.3 : investigate how the shape of a structure affects the load it can carry\r\n"
                       "D3.1 : describe the forces that act on and within a structure");
    // Matches what a fill writes: in the codes form Overall and Specific stay null QVariants; in
    // the full form Codes is null. Without expectations, the columns the form fills get empty
    // strings.
    QVariant codes = withExpectations ? QVariant(QStringLiteral("D1, D2, D2.3, D3.1")) : QVariant(QString());
    QVariant ov, sp;
    if (full) {
        codes = QVariant();
        ov = withExpectations ? QVariant(overall) : QVariant(QString());
        sp = withExpectations ? QVariant(specific) : QVariant(QString());
    }
    header.rows.append(
        {QStringLiteral("Maple Ridge Public School"),
         QStringLiteral("1200 Cedar Line\r\nMaple Ridge, ON  K0A 1B0"), QStringLiteral("Ms. R. Okafor"),
         QStringLiteral("Mon. Mar 3, 2003"), QStringLiteral("Science and Technology, Grade 7"),
         QStringLiteral("Bridge Building Challenge"),
         QStringLiteral("Working in pairs, design, build and test a bridge of paper and tape that spans "
                        "30 cm and carries the largest load you can manage. Record your tests and "
                        "present your design to the class."),
         QStringLiteral("/home/teacher/rubrics/Bridge Building Challenge.rub"), codes, ov, sp, 1});

    ReportTable criteria;
    criteria.name = QStringLiteral("CriteriaInfo");
    criteria.columns = {QStringLiteral("Category"), QStringLiteral("CriteriaText"), QStringLiteral("Level1"),
                        QStringLiteral("Level2"),   QStringLiteral("Level3"),       QStringLiteral("Level4"),
                        QStringLiteral("ID"),       QStringLiteral("Seq")};
    // Pre-incremented when used, so the first row gets Seq 1.
    int seq = 0;
    const QList<FixtureCriterion> all = fixtureCriteria();
    // Repeats go inside each category so categories stay in their order and are not repeated.
    QStringList categories;
    // Categories in the order they first appear, without duplicates.
    for (const FixtureCriterion& f : all)
        if (!categories.contains(f.category))
            categories.append(f.category);
    // With repeat 2 the Knowledge rows come out as "Explains ... (1)", "Uses ... (1)", "Explains
    // ... (2)", "Uses ... (2)" before any Inquiry row, and Seq runs from 1 to 12.
    for (const QString& cat : categories)
        for (int r = 0; r < repeat; ++r)
            for (const FixtureCriterion& f : all)
                if (f.category == cat) {
                    // The suffix is left off when repeat is 1, so the texts match a single fill
                    // exactly.
                    const QString suffix = repeat > 1 ? QStringLiteral(" (%1)").arg(r + 1) : QString();
                    criteria.rows.append({f.category, f.text + suffix, f.levels[0], f.levels[1], f.levels[2],
                                          f.levels[3], 1, ++seq});
                }

    ReportData data;
    data.addTable(header);
    data.addTable(criteria);
    return data;
}

// Text of a PDF (or of one page of it) through pdftotext; layout keeps the columns side by side.
inline QString pdfText(const QString& pdf, int page = 0, bool layout = false)
{
    // -layout is passed only when asked for. Page 0 means the whole file, and any other page sets
    // both -f and -l to it.
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    // "-" sends the text to standard output, which is read back below.
    args << pdf << QStringLiteral("-");
    QProcess p;
    p.start(QStringLiteral("pdftotext"), args);
    // Waits at most 30 s. If pdftotext cannot start or fails, the result is an empty string.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfinfo's "Pages" and "Page size" lines.
inline QString pdfInfo(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {pdf});
    // Waits at most 30 s; a failed run gives an empty string.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Reads the number after "Pages:"; mid(6) skips those six characters. When the line is missing, as
// when pdfinfo fails, the result is -1.
inline int pdfPageCount(const QString& pdf)
{
    for (const QString& line : pdfInfo(pdf).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("Pages:")))
            return line.mid(6).trimmed().toInt();
    return -1;
}

// Collapses runs of white space, so texts wrapped over several lines can be searched for.
inline QString flat(const QString& s)
{
    // Trims both ends and turns every run of white space, line breaks included, into one space:
    // "a\r\n  b" becomes "a b".
    return s.simplified();
}

} // namespace vy::test
