#include "document/RubricFileWriter.h"

#include "document/VbError.h"
#include "document/Windows1252.h"
#include "document/clsRubric.h"

#include <algorithm>
#include <charconv>
#include <vector>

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

// The file's fields gathered in order (texts as views of the rubric's strings), then written into one
// buffer of the right size. Gathering first walks the rubric's objects alone, and writing can then ask
// for each text's characters a few fields ahead: a large rubric's strings lie all over the heap, and
// waiting for each in turn costs more than the encoding.
class FileImageSink {
public:
    void text(const QString& value) {
        m_fields.push_back(Field{reinterpret_cast<const char16_t*>(value.constData()), value.size(), 0});
        m_bound += 1 + value.size(); // the encoding never takes more than one byte per unit
    }
    void number(qint64 value) {
        m_fields.push_back(Field{nullptr, kNumber, value});
        m_bound += 1 + kLongestNumber;
    }
    void endOfPrintOptions() {
        m_fields.push_back(Field{nullptr, kLineBreak, 0});
        m_bound += 2;
    }
    void finish() { m_bound += 1; }

    void reserve(std::size_t fields) { m_fields.reserve(fields); }

    QByteArray take() {
        QByteArray bytes(m_bound, Qt::Uninitialized);
        char* const start = bytes.data();
        char* p = start;
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < m_fields.size(); ++i) {
            if (i + kAhead < m_fields.size() && m_fields[i + kAhead].units) {
                const char16_t* ahead = m_fields[i + kAhead].units;
                __builtin_prefetch(ahead);
                __builtin_prefetch(ahead + 32);
                __builtin_prefetch(ahead + 64);
            }
            const Field& field = m_fields[i];
            if (field.size == kLineBreak) {
                *p++ = '\r';
                *p++ = '\n';
            } else if (field.size == kNumber) {
                p = writeNumber(p, field.number);
            } else {
                *p++ = kFieldSeparator;
                p = writeWindows1252(p, QStringView(field.units, field.size));
            }
        }
        *p++ = kFieldSeparator;
        bytes.truncate(p - start);
        return bytes;
    }

private:
    static constexpr qsizetype kNumber = -1;
    static constexpr qsizetype kLineBreak = -2;
    static constexpr qsizetype kLongestNumber = 1 + 20 + 1; // sign position, digits, blank

    struct Field {
        const char16_t* units; // a text's characters; null for the others
        qsizetype size;        // a text's length, or kNumber, or kLineBreak
        qint64 number;
    };

    // A sign position, the digits and one blank, as a number is printed to a file.
    static char* writeNumber(char* p, qint64 value) {
        *p++ = kFieldSeparator;
        *p++ = value < 0 ? '-' : ' ';
        const unsigned long long magnitude = value < 0 ? 0ULL - static_cast<unsigned long long>(value)
                                                       : static_cast<unsigned long long>(value);
        p = std::to_chars(p, p + 20, magnitude).ptr;
        *p++ = ' ';
        return p;
    }

    std::vector<Field> m_fields;
    qsizetype m_bound = 0;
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
    // The header and print options, the expectations, and per category its count and six per criterion.
    std::size_t fields = 16 + static_cast<std::size_t>(rubric.Expectations()->Count());
    for (int c = 0; c < clsCategories::kCount; ++c)
        fields += 1 + 6 * static_cast<std::size_t>(rubric.Categories()->byIndex(c)->Count());
    sink.reserve(fields);
    writeFields(rubric, sink);
    return sink.take();
}

QString rubricTextForm(const clsRubric& rubric) {
    TextFormSink sink;
    writeFields(rubric, sink);
    return sink.take();
}

} // namespace vy
