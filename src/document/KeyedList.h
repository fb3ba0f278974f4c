// The ordered, optionally keyed list behind clsExpectations, clsCategory and clsLevels.
// Items keep the order in which they were added and are numbered from 1. A key is unique within its
// list and compares without regard to letter case (Unicode case folding, not only ASCII); an
// empty key means the item has none. Failures raise the classic collection errors: 457 for a key that
// is already there, 9 for a position outside 1..Count, 5 for a key that no item has.
#pragma once

#include "document/VbError.h"

#include <QHash>
#include <QHashSeed>
#include <QString>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <memory>
#include <vector>

namespace vy {

// One UTF-16 unit of the basic plane, case-folded; plain ASCII without a table look-up.
inline char16_t foldedUnit(char16_t unit) {
    if (unit < 0x80)
        return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 0x20) : unit;
    return static_cast<char16_t>(QChar::toCaseFolded(char32_t(unit)));
}

// A key in the form it is compared in: every character case-folded (simple Unicode case folding,
// so "ÉLAN", "Élan" and "élan" are one key). Plain ASCII, the common case, is folded inline.
inline QString foldedKey(const QString& key) {
    const auto* units = reinterpret_cast<const char16_t*>(key.constData());
    const qsizetype n = key.size();
    qsizetype first = 0; // the first unit that folding may change
    while (first < n && units[first] < 0x80 && !(units[first] >= u'A' && units[first] <= u'Z'))
        ++first;
    if (first == n)
        return key;
    QString folded(n, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(folded.data());
    std::copy(units, units + first, out);
    for (qsizetype i = first; i < n; ++i) {
        if (QChar::isSurrogate(units[i]))
            return key.toCaseFolded(); // characters beyond the basic plane: let Qt fold the pairs
        out[i] = foldedUnit(units[i]);
    }
    return folded;
}

// Keys of the key index: hashed in their folded form (Qt's seeded string hash over the folded units)
// and compared without building that form. A loaded rubric holds thousands of keys, mostly plain ASCII
// beginning with a capital; keys with characters beyond the basic plane (rare) are folded whole first,
// exactly as foldedKey does.
namespace keys {

inline bool hasSurrogate(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// Folds ASCII capitals of in[0..n) (UTF-16 units, or bytes of an ASCII-compatible code page) into out;
// true when every unit was plain ASCII, so nothing else is left to fold. Fixed-size blocks, so the
// compiler turns them into vector instructions.
template <typename Unit> bool foldAscii(const Unit* __restrict in, qsizetype n, char16_t* __restrict out) {
    constexpr qsizetype kBlock = 16;
    char16_t high[kBlock] = {}; // any unit outside ASCII sets bits above 0x7F; one lane per column
    qsizetype i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (qsizetype k = 0; k < kBlock; ++k) {
            const char16_t unit = in[i + k];
            high[k] |= unit;
            out[i + k] = char16_t(unit + (char16_t(unit - u'A') < 26 ? 0x20 : 0));
        }
    }
    for (qsizetype k = 0; i < n; ++i, ++k) {
        const char16_t unit = in[i];
        high[k] |= unit;
        out[i] = char16_t(unit + (char16_t(unit - u'A') < 26 ? 0x20 : 0));
    }
    char16_t any = 0;
    for (const char16_t lane : high)
        any |= lane;
    return any < 0x80;
}

// The hash of a key already folded.
inline size_t hashOfFolded(const char16_t* folded, qsizetype n) {
    return qHash(QStringView(folded, n), QHashSeed::globalSeed());
}

inline size_t hash(const QString& key) {
    const size_t seed = QHashSeed::globalSeed();
    const auto* units = reinterpret_cast<const char16_t*>(key.constData());
    const qsizetype n = key.size();
    QVarLengthArray<char16_t, 256> folded(n);
    if (!foldAscii(units, n, folded.data())) {
        if (hasSurrogate(key))
            return qHash(foldedKey(key), seed);
        for (qsizetype i = 0; i < n; ++i) {
            if (units[i] >= 0x80)
                folded[i] = foldedUnit(units[i]);
        }
    }
    return qHash(QStringView(folded.constData(), n), seed);
}

inline bool equal(const QString& a, const QString& b) {
    const qsizetype n = a.size();
    const auto* p = reinterpret_cast<const char16_t*>(a.constData());
    const auto* q = reinterpret_cast<const char16_t*>(b.constData());
    if (n == b.size()) {
        qsizetype i = 0;
        for (; i < n; ++i) {
            if (p[i] != q[i] && (QChar::isSurrogate(p[i]) || QChar::isSurrogate(q[i]) ||
                                 foldedUnit(p[i]) != foldedUnit(q[i])))
                break;
        }
        if (i == n)
            return true;
    }
    // Characters beyond the basic plane are folded whole, as foldedKey does, and compared so.
    if (!hasSurrogate(a) && !hasSurrogate(b))
        return false;
    return foldedKey(a) == foldedKey(b);
}

} // namespace keys

template <typename T> class KeyedList {
public:
    using Pointer = std::shared_ptr<T>;

private:
    struct Entry {
        QString key; // empty: the item has no key
        Pointer item;
        size_t hash; // of the folded key, kept so the index can be rebuilt without hashing again
    };

public:
    // Appends the item under the key (none when empty) and gives the item as the list holds it. On a
    // duplicate key the list stays unchanged.
    const Pointer& add(Pointer item, QString key) {
        const size_t h = key.isEmpty() ? 0 : keys::hash(key);
        return addHashed(std::move(item), std::move(key), h);
    }

    // The same for a caller that has the key's hash (keys::hash) at hand.
    const Pointer& addHashed(Pointer item, QString key, size_t h) {
        if (key.isEmpty()) {
            m_entries.push_back(Entry{QString(), std::move(item), 0});
            return m_entries.back().item;
        }
        if (find(key, h) >= 0)
            throw VbError(ErrNo::KeyAlreadyAssociated);
        if (2 * (m_keyed + 1) > static_cast<qsizetype>(m_slots.size()))
            rebuildIndex(2 * (m_keyed + 1));
        m_entries.push_back(Entry{std::move(key), std::move(item), h});
        place(h, static_cast<qint32>(m_entries.size() - 1));
        ++m_keyed;
        return m_entries.back().item;
    }

    const Pointer& item(int position) const { return m_entries[checkedIndex(position)].item; }

    const Pointer& item(const QString& key) const {
        const qint32 at = key.isEmpty() ? -1 : find(key, keys::hash(key));
        if (at < 0)
            throw VbError(ErrNo::InvalidProcedureCall);
        return m_entries[static_cast<std::size_t>(at)].item;
    }

    int count() const { return static_cast<int>(m_entries.size()); }

    void remove(int position) { eraseAt(checkedIndex(position)); }

    void remove(const QString& key) {
        const qint32 at = key.isEmpty() ? -1 : find(key, keys::hash(key));
        if (at < 0)
            throw VbError(ErrNo::InvalidProcedureCall);
        eraseAt(static_cast<std::size_t>(at));
    }

    // Room for n items; the key index is sized too unless the items will carry no keys.
    void reserve(int n, bool keyed = true) {
        m_entries.reserve(static_cast<std::size_t>(n));
        if (keyed && 2 * static_cast<qsizetype>(n) > static_cast<qsizetype>(m_slots.size()))
            rebuildIndex(2 * static_cast<qsizetype>(n));
    }

    // Enumeration in list order (the for-each of the list classes).
    class const_iterator {
    public:
        using Base = typename std::vector<Entry>::const_iterator;
        using value_type = Pointer;
        using difference_type = std::ptrdiff_t;
        using reference = const Pointer&;
        using pointer = const Pointer*;
        using iterator_category = std::forward_iterator_tag;

        const_iterator() = default;
        explicit const_iterator(Base base) : m_base(base) {}
        reference operator*() const { return m_base->item; }
        pointer operator->() const { return &m_base->item; }
        const_iterator& operator++() {
            ++m_base;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++m_base;
            return old;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        Base m_base;
    };

    const_iterator begin() const { return const_iterator(m_entries.cbegin()); }
    const_iterator end() const { return const_iterator(m_entries.cend()); }

private:
    std::size_t checkedIndex(int position) const {
        if (position < 1 || position > count())
            throw VbError(ErrNo::SubscriptOutOfRange);
        return static_cast<std::size_t>(position - 1);
    }

    // The position of the entry with this key, or -1.
    qint32 find(const QString& key, size_t h) const {
        if (m_slots.empty())
            return -1;
        const size_t mask = m_slots.size() - 1;
        for (size_t slot = h & mask;; slot = (slot + 1) & mask) {
            const qint32 at = m_slots[slot];
            if (at < 0)
                return -1;
            const Entry& entry = m_entries[static_cast<std::size_t>(at)];
            if (entry.hash == h && keys::equal(entry.key, key))
                return at;
        }
    }

    void place(size_t h, qint32 at) {
        const size_t mask = m_slots.size() - 1;
        size_t slot = h & mask;
        while (m_slots[slot] >= 0)
            slot = (slot + 1) & mask;
        m_slots[slot] = at;
    }

    // The index made afresh with room for at least `room` slots (a power of two), from the kept hashes.
    void rebuildIndex(qsizetype room) {
        std::size_t size = 16;
        while (static_cast<qsizetype>(size) < room)
            size *= 2;
        size = std::max(size, m_slots.size());
        std::vector<qint32> fresh(size, -1);
        m_slots.swap(fresh);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].key.isEmpty())
                place(m_entries[i].hash, static_cast<qint32>(i));
        }
    }

    void eraseAt(std::size_t index) {
        if (!m_entries[index].key.isEmpty())
            --m_keyed;
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
        if (!m_slots.empty()) { // the entries after it moved down by one
            std::fill(m_slots.begin(), m_slots.end(), -1);
            for (std::size_t i = 0; i < m_entries.size(); ++i) {
                if (!m_entries[i].key.isEmpty())
                    place(m_entries[i].hash, static_cast<qint32>(i));
            }
        }
    }

    std::vector<Entry> m_entries;
    // Open addressing with linear probing: each slot holds the position of a keyed entry, or -1. At most
    // half the slots are used.
    std::vector<qint32> m_slots;
    qsizetype m_keyed = 0;
};

} // namespace vy
