#include "document/RubricFileWriter.h"

#include "document/Windows1252.h"
#include "document/clsRubric.h"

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
            const clsLevels& levels = *criterion->Levels();
            for (int level = 1; level <= 4; ++level)
                sink.text(levels.Item(level)->Description());
        }
    }
    sink.finish();
}

class FileImageSink {
public:
    FileImageSink() { m_bytes.reserve(64 * 1024); }

    void text(const QString& value) {
        m_bytes.append(kFieldSeparator);
        appendWindows1252(m_bytes, value);
    }
    // A sign position, the digits and one blank, as a number is printed to a file.
    void number(qint64 value) {
        char buffer[32]; // separator, sign, up to 20 digits, blank
        char* p = buffer;
        *p++ = kFieldSeparator;
        *p++ = value < 0 ? '-' : ' ';
        const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                       : static_cast<unsigned long long>(value);
        p = std::to_chars(p, buffer + sizeof buffer - 1, magnitude).ptr;
        *p++ = ' ';
        m_bytes.append(buffer, p - buffer);
    }
    void endOfPrintOptions() { m_bytes.append("\r\n", 2); }
    void finish() { m_bytes.append(kFieldSeparator); }

    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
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
