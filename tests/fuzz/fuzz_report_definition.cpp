// Feeds arbitrary bytes to the report definition reader as the contents of a report file.
// Besides crashes, hangs, leaks and undefined behaviour it checks that the reader either refuses the
// file with its own error (31037, invalid report) or gives a definition whose sections can all be
// reached by their numbers, and that reading the same bytes twice gives the same definition.
#include "document/VbError.h"
#include "output/reports/ReportDefinition.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// What the reader kept of a definition, enough to compare two readings.
QString summary(const vy::ReportDefinition& def)
{
    QString out = def.title + u'|' + def.bodyTable + u'|' + def.groupColumn + u'|' +
                  QString::number(def.tables.size()) + u'|' + QString::number(def.sections.size());
    for (int n = 1; n <= def.sections.size(); ++n)
        out += u'|' + QString::number(def.section(n).objects.size());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    vy::ReportDefinition first;
    try {
        first = vy::ReportDefinition::parse(json, QStringLiteral("fuzz.rpt"));
    } catch (const vy::VbError& error) {
        if (error.number() != vy::ReportError::InvalidReport) {
            std::fprintf(stderr, "the reader refused a file with error %d\n", error.number());
            std::abort();
        }
        return 0;
    }
    const vy::ReportDefinition second = vy::ReportDefinition::parse(json, QStringLiteral("fuzz.rpt"));
    if (summary(first) != summary(second)) {
        std::fprintf(stderr, "reading the same bytes twice gave two definitions\n");
        std::abort();
    }
    return 0;
}
