// Rubrics and raw file images for the document tests.
#pragma once

#include "document/clsRubric.h"

#include <QByteArray>
#include <QString>

namespace vy::test {

// A rubric with every field set away from its default: two-line address, every print option changed,
// expectations and criteria in all four categories, texts with Windows-1252 characters beyond ASCII,
// a criterion whose four level texts are equal.
inline std::shared_ptr<clsRubric> fullRubric() {
    auto rubric = std::make_shared<clsRubric>();
    clsInfo& info = *rubric->Info();
    info.setTitle(QStringLiteral("Persuasive Essay – “Our Town”"));
    info.setAssignment(QStringLiteral("Write a five-paragraph essay.\r\nUse three sources."));
    info.setDescription(QStringLiteral("Unit 3 • draft"));
    info.setAssignmentDate(QStringLiteral("Tue. Mar 4, 2025"));
    info.setTeacher(QStringLiteral("Mme Zoë Côté"));
    info.setSchool(QStringLiteral("Lakeview Secondary"));
    info.setSchoolAddress(QStringLiteral("12 Shore Road\r\nPort Ellis, ON  K0K 1A0"));
    info.setCourseID(4711);
    info.setClassDescription(QStringLiteral("ENG2D – period 3"));

    clsPrintOptions& options = *rubric->PrintOptions();
    options.setFont(QStringLiteral("Arial"));
    options.setFontSize(12);
    options.setOrientation(1);
    options.setLayout(3);
    options.setShowExpectations(0);

    clsExpectations& expectations = *rubric->Expectations();
    for (const QString& text : {QStringLiteral("W1.1 : identify the topic, purpose and audience"),
                                QStringLiteral("W1.2 : generate ideas — in depth"),
                                QStringLiteral("R2.3 : use “quotations” and €-prices correctly")})
        expectations.Add(text, text);

    const struct {
        int category;
        qint32 id;
        const char* description;
        const char* levels[4];
    } criteria[] = {
        {0, 1001, "knowledge of forms", {"limited", "some", "considerable", "thorough"}},
        {0, -5, "knowledge of conventions", {"same", "same", "same", "same"}},
        {1, 2147483647, "use of planning skills", {"a", "b", "c", "d"}},
        {2, 399999, "expression of ideas", {"1", "2", "3", "4"}},
        {3, 0, "application of knowledge", {"", "", "", ""}},
        {3, -2147483647 - 1, "making connections", {"few", "some", "many", "all"}},
    };
    for (const auto& c : criteria) {
        const QString description = QString::fromUtf8(c.description);
        auto criterion = rubric->Categories()->byIndex(c.category)->Add(c.id, description, description);
        for (const char* level : c.levels)
            criterion->Levels()->Add(QString::fromUtf8(level));
    }
    return rubric;
}

// Field texts joined the way the file lays them out: ESC before each and one ESC at the end.
inline QByteArray escJoined(const QList<QByteArray>& fields) {
    QByteArray out;
    for (const QByteArray& field : fields)
        out += '\x1b' + field;
    return out + '\x1b';
}

} // namespace vy::test
