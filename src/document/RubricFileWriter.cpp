#include "document/RubricFileWriter.h"

#include "document/VbError.h"
#include "document/Windows1252.h"
#include "document/clsRubric.h"

#include <algorithm>
#include <charconv>

namespace vy {
namespace {

// Walks the rubric in file order and hands every field to the sink.
template <typename Sink> void writeFields(const clsRubric& rubric, Sink& sink) {
    const clsInfo& info = *rubric.Info();
    sink.text(info.Title());
    sink.text(info.Assignment());
    sink.text(info.Description());
    sink.text(info.AssignmentDate());
    sink.text(info.Teacher());
    sink.text(info.School());
    sink.text(info.SchoolAddress());
    sink.number(info.CourseID());
    sink.text(info.ClassDescription());

    const clsPrintOptions& options = *rubric.PrintOptions();
    sink.text(options.Font());
    sink.number(options.FontSize());
    sink.number(options.Orientation());
    sink.number(options.Layout());
    sink.number(options.ShowExpectations());
    sink.endOfPrintOptions();

    const clsExpectations& expectations = *rubric.Expectations();
    sink.number(expectations.Count());
    for (const auto& expectation : expectations)
        sink.text(expectation->Expectation());

    const clsCategories& categories = *rubric.Categories();
    for (int c = 0; c < clsCategories::kCount; ++c) {
        const clsCategory& category = *categories.byIndex(c);
        sink.number(category.Count());
        for (const auto& criterion : category) {
            sink.number(criterion->ID());
            sink.text(criterion->Description());
            // Levels 1 to 4 by position; fewer than four is error 9, as reading item 4 would give.
            const clsLevels& levels = *criterion->Levels();
            if (levels.Count() < 4)
                throw VbError(ErrNo::SubscriptOutOfRange);
            auto level = levels.begin();
            for (int i = 1; i <= 4; ++i, ++level)
                sink.text((*level)->Description());
        }
    }
    sink.finish();
}

class FileImageSink {
public:
    void text(const QString& value) {
        char* p = reserve(1 + value.size()); // the encoding never takes more than one byte per unit
        *p++ = kFieldSeparator;
        m_used = writeWindows1252(p, value) - m_bytes.data();
    }
    // A sign position, the digits and one blank, as a number is printed to a file.
    void number(qint64 value) {
        char* p = reserve(32);
        *p++ = kFieldSeparator;
        *p++ = value < 0 ? '-' : ' ';
        const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                       : static_cast<unsigned long long>(value);
        p = std::to_chars(p, p + 24, magnitude).ptr;
        *p++ = ' ';
        m_used = p - m_bytes.data();
    }
    void endOfPrintOptions() {
        char* p = reserve(2);
        *p++ = '\r';
        *p++ = '\n';
        m_used += 2;
    }
    void finish() {
        *reserve(1) = kFieldSeparator;
        ++m_used;
    }

    QByteArray take() {
        m_bytes.resize(m_used);
        return std::move(m_bytes);
    }

private:
    // Room for n more bytes after what is written; the buffer grows by doubling.
    char* reserve(qsizetype n) {
        if (m_used + n > m_bytes.size())
            m_bytes.resize(std::max(m_used + n, 2 * m_bytes.size()));
        return m_bytes.data() + m_used;
    }

    QByteArray m_bytes = QByteArray(64 * 1024, Qt::Uninitialized);
    qsizetype m_used = 0;
};

class TextFormSink {
public:
    void text(const QString& value) {
        m_text.append(QChar(kFieldSeparator));
        if (value.contains(QChar(kFieldSeparator))) {
            QString clean = value;
            m_text.append(clean.remove(QChar(kFieldSeparator)));
        } else {
            m_text.append(value);
        }
    }
    void number(qint64 value) {
        m_text.append(QChar(kFieldSeparator));
        m_text.append(QString::number(value));
    }
    void endOfPrintOptions() {}
    void finish() { m_text.append(QChar(kFieldSeparator)); }

    QString take() { return std::move(m_text); }

private:
    QString m_text;
};

} // namespace

QByteArray rubricFileImage(const clsRubric& rubric) {
    FileImageSink sink;
    writeFields(rubric, sink);
    return sink.take();
}

QString rubricTextForm(const clsRubric& rubric) {
    TextFormSink sink;
    writeFields(rubric, sink);
    return sink.take();
}

} // namespace vy
