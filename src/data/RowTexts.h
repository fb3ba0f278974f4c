// The texts of many rows kept together: their UTF-8 bytes back to back in one buffer and where each one
// ends. A list of 100,000 criteria is then two allocations instead of 100,000 strings, and clear() keeps
// both buffers, so the next query of the same size allocates nothing. A text becomes a QString only
// when someone asks for it (a list shows a few dozen rows at a time).
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <vector>

namespace vy {

class RowTexts {
public:
    qsizetype size() const { return qsizetype(m_ends.size()); }
    bool isEmpty() const { return m_ends.empty(); }

    // Row i's bytes; valid until the texts change.
    QByteArrayView utf8(qsizetype i) const
    {
        const qsizetype begin = i == 0 ? 0 : m_ends[size_t(i - 1)];
        return QByteArrayView(m_bytes.data() + begin, m_ends[size_t(i)] - begin);
    }
    QString text(qsizetype i) const { return QString::fromUtf8(utf8(i)); }
    QStringList toStringList() const;

    void append(QByteArrayView utf8)
    {
        m_bytes.insert(m_bytes.end(), utf8.begin(), utf8.end());
        m_ends.push_back(qsizetype(m_bytes.size()));
    }
    // Forgets the rows, keeping the room they took.
    void clear()
    {
        m_bytes.clear();
        m_ends.clear();
    }
    void swap(RowTexts& other) noexcept
    {
        m_bytes.swap(other.m_bytes);
        m_ends.swap(other.m_ends);
    }

private:
    std::vector<char> m_bytes;
    std::vector<qsizetype> m_ends;
};

} // namespace vy
