#include "document/RubricFileReader.h"

#include "document/KeyedList.h"
#include "document/RubricFileWriter.h"
#include "document/VbError.h"
#include "document/Windows1252.h"

#include <QByteArrayView>
#include <QVarLengthArray>

#include <array>
#include <cstring>
#include <limits>

namespace vy {
namespace {

// Hands out the fields of the file one by one. The first byte is the separator before field 1 and is
// skipped unseen; past the end every field reads as empty.
//
// The file is decoded once, whole; each text field is a string over its own stretch of that one block
// (Windows-1252 gives one character per byte, so byte and character positions agree). The separator after
// a field is overwritten with a terminating zero, so every field string ends like any other string. The
// block lives as long as any of its field strings; a field changed later gets its own copy as usual.
// The field strings' references to the block are taken in batches (one atomic addition per batch rather
// than one per field); what is left of the last batch is given back when the reader goes, also when the
// reading stops at an error.
class FieldReader {
public:
    explicit FieldReader(const QByteArray& bytes)
        : m_data(bytes.constData()), m_size(bytes.size()), m_text(decodeWindows1252(m_data, m_size)),
          m_units(m_size > 0 ? reinterpret_cast<char16_t*>(m_text.data()) : nullptr) {}

    ~FieldReader() {
        if (m_prepaid > 0) // never the last reference: the reader's own string still holds one
            m_text.data_ptr().d_ptr()->ref_.fetchAndSubRelaxed(m_prepaid);
    }

    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;

    QByteArrayView nextBytes() {
        qsizetype start = 0;
        const qsizetype length = nextField(start);
        return length > 0 ? QByteArrayView(m_data + start, length) : QByteArrayView();
    }

    QString nextText() {
        qsizetype start = 0;
        const qsizetype length = nextField(start);
        m_lastBytes = QByteArrayView(m_data + start, length);
        if (length == 0)
            return decodeWindows1252(nullptr, 0); // the empty text a decoded empty field gives
        m_units[start + length] = u'\0'; // the separator (or the block's own terminator at the end)
        return shareOfBlock(start, length);
    }

    // The bytes of the field nextText read last.
    QByteArrayView lastBytes() const { return m_lastBytes; }

    // One more string over the same stretch as `field`, which this reader handed out.
    QString sameField(const QString& field) {
        if (field.isEmpty())
            return field;
        return shareOfBlock(reinterpret_cast<const char16_t*>(field.constData()) - m_units, field.size());
    }

private:
    static constexpr int kBatch = 4096;

    // A string over the block's characters [start, start + length): it holds one reference to the block,
    // released when the string goes.
    QString shareOfBlock(qsizetype start, qsizetype length) {
        QString::DataPointer& whole = m_text.data_ptr();
        if (m_prepaid == 0) {
            whole.d_ptr()->ref_.fetchAndAddRelaxed(kBatch);
            m_prepaid = kBatch;
        }
        --m_prepaid;
        return QString(QString::DataPointer(whole.d_ptr(), m_units + start, length));
    }

    // The position and length of the next field (length 0 past the end).
    qsizetype nextField(qsizetype& start) {
        if (m_position >= m_size) {
            m_position = m_size + 1;
            return 0;
        }
        start = m_position;
        const auto remaining = static_cast<std::size_t>(m_size - m_position);
        const void* separator = std::memchr(m_data + start, kFieldSeparator, remaining);
        const qsizetype length =
            separator ? static_cast<const char*>(separator) - (m_data + start) : static_cast<qsizetype>(remaining);
        m_position += length + 1;
        return length;
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_position = 1;
    QByteArrayView m_lastBytes;
    QString m_text;     // the whole file, decoded
    char16_t* m_units;  // its characters, taken once while the block is not yet shared
    int m_prepaid = 0;  // references to the block taken but not yet handed to a field string
};

// The key hash of a text field, from the field's bytes where they are plain ASCII: those were just read
// and are at hand, where the decoded text may already have left the cache.
size_t keyHashOfField(QByteArrayView bytes, const QString& text) {
    QVarLengthArray<char16_t, 256> folded(bytes.size());
    if (keys::foldAscii(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), folded.data()))
        return keys::hashOfFolded(folded.constData(), bytes.size());
    return keys::hash(text);
}

enum class NumberParse { NotANumber, Ok, TooLarge };

bool isBlankOrLineBreak(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

QByteArrayView trimmed(QByteArrayView text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && isBlankOrLineBreak(text[first]))
        ++first;
    while (last > first && isBlankOrLineBreak(text[last - 1]))
        --last;
    return text.sliced(first, last - first);
}

// A whole decimal number with an optional sign; blanks and line breaks around it are ignored.
NumberParse parseWholeNumber(QByteArrayView field, qint64& value) {
    const QByteArrayView text = trimmed(field);
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size())
        return NumberParse::NotANumber;
    constexpr qint64 kLimit = qint64(1) << 40; // far beyond every field's range
    qint64 magnitude = 0;
    bool tooLarge = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return NumberParse::NotANumber;
        if (!tooLarge) {
            magnitude = magnitude * 10 + (c - '0');
            tooLarge = magnitude > kLimit;
        }
    }
    if (tooLarge)
        return NumberParse::TooLarge;
    value = negative ? -magnitude : magnitude;
    return NumberParse::Ok;
}

template <typename Int> Int toWholeNumber(QByteArrayView field) {
    qint64 value = 0;
    switch (parseWholeNumber(field, value)) {
    case NumberParse::NotANumber:
        throw VbError(ErrNo::TypeMismatch);
    case NumberParse::TooLarge:
        throw VbError(ErrNo::Overflow);
    case NumberParse::Ok:
        break;
    }
    if (value < std::numeric_limits<Int>::min() || value > std::numeric_limits<Int>::max())
        throw VbError(ErrNo::Overflow);
    return static_cast<Int>(value);
}

// A truth value: a number other than 0 or the word True gives -1; 0 or the word False gives 0.
qint16 toTruthValue(QByteArrayView field) {
    const QByteArrayView text = trimmed(field);
    if (text.compare("true", Qt::CaseInsensitive) == 0)
        return -1;
    if (text.compare("false", Qt::CaseInsensitive) == 0)
        return 0;
    qint64 value = 0;
    switch (parseWholeNumber(text, value)) {
    case NumberParse::NotANumber:
        throw VbError(ErrNo::TypeMismatch);
    case NumberParse::TooLarge:
        return -1;
    case NumberParse::Ok:
        break;
    }
    return value != 0 ? -1 : 0;
}

} // namespace

void readRubricFile(const QByteArray& bytes, clsRubric& rubric, const CourseHeadersLookup& getCourseHeaders) {
    FieldReader reader(bytes);

    clsInfo& info = *rubric.Info();
    info.setTitle(reader.nextText());
    info.setAssignment(reader.nextText());
    info.setDescription(reader.nextText());
    info.setAssignmentDate(reader.nextText());
    info.setTeacher(reader.nextText());
    info.setSchool(reader.nextText());
    info.setSchoolAddress(reader.nextText());

    qint64 courseID = 0;
    const QByteArrayView courseField = reader.nextBytes();
    switch (parseWholeNumber(courseField, courseID)) {
    case NumberParse::NotANumber:
        return; // no course: the rest keeps its defaults
    case NumberParse::TooLarge:
        throw VbError(ErrNo::Overflow);
    case NumberParse::Ok:
        break;
    }
    info.setCourseID(toWholeNumber<qint32>(courseField));
    if (getCourseHeaders)
        info.setCategoryHeaders(getCourseHeaders(info.CourseID()));

    info.setClassDescription(reader.nextText());

    clsPrintOptions& options = *rubric.PrintOptions();
    options.setFont(reader.nextText());
    const QByteArrayView fontSizeField = reader.nextBytes();
    qint64 fontSize = 0;
    if (parseWholeNumber(fontSizeField, fontSize) != NumberParse::NotANumber)
        options.setFontSize(toWholeNumber<qint16>(fontSizeField));
    options.setOrientation(toWholeNumber<qint16>(reader.nextBytes()));
    options.setLayout(toWholeNumber<qint16>(reader.nextBytes()));
    options.setShowExpectations(toTruthValue(reader.nextBytes()));

    ObjectArena arena; // the many small objects below: carved out of a few large pieces

    clsExpectations& expectations = *rubric.Expectations();
    const qint16 expectationCount = toWholeNumber<qint16>(reader.nextBytes());
    expectations.reserve(expectations.Count() + std::max<int>(expectationCount, 0));
    for (int i = 1; i <= expectationCount; ++i) {
        QString text = reader.nextText();
        QString key = reader.sameField(text);
        const size_t keyHash = text.isEmpty() ? 0 : keyHashOfField(reader.lastBytes(), text);
        expectations.addFromFile(arena, std::move(text), std::move(key), keyHash);
    }

    const clsCategories& categories = *rubric.Categories();
    for (int c = 0; c < clsCategories::kCount; ++c) {
        clsCategory& category = *categories.byIndex(c);
        const qint16 criteriaCount = toWholeNumber<qint16>(reader.nextBytes());
        category.reserve(category.Count() + std::max<int>(criteriaCount, 0));
        for (int i = 1; i <= criteriaCount; ++i) {
            const qint32 id = toWholeNumber<qint32>(reader.nextBytes());
            QString description = reader.nextText();
            QString key = reader.sameField(description);
            const size_t keyHash = description.isEmpty() ? 0 : keyHashOfField(reader.lastBytes(), description);
            std::array<QString, 4> texts;
            for (QString& text : texts)
                text = reader.nextText();
            category.addFromFile(arena, id, std::move(description), std::move(key), keyHash, texts);
        }
    }
}

} // namespace vy
