// The ordered, optionally keyed list behind clsExpectations, clsCategory and clsLevels.
// Items keep the order in which they were added and are numbered from 1. A key is unique within its
// list and compares without regard to letter case (Unicode case folding, not only ASCII); an
// empty key means the item has none. Failures raise the classic collection errors: 457 for a key that
// is already there, 9 for a position outside 1..Count, 5 for a key that no item has.
#pragma once

#include "document/VbError.h"

#include <QHash>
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

// A key as given, hashed and compared in its folded form without building that form: the key index
// of a loaded rubric holds thousands of keys that mostly begin with a capital. Keys with characters
// beyond the basic plane (rare) are folded whole first, exactly as foldedKey does.
struct CaseFoldedKey {
    QString text;

    static bool hasSurrogate(QStringView text) {
        return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    }

    friend bool operator==(const CaseFoldedKey& a, const CaseFoldedKey& b) {
        const QStringView x = a.text;
        const QStringView y = b.text;
        if (hasSurrogate(x) || hasSurrogate(y))
            return foldedKey(a.text) == foldedKey(b.text);
        if (x.size() != y.size())
            return false;
        const auto* p = x.utf16();
        const auto* q = y.utf16();
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (p[i] != q[i] && foldedUnit(p[i]) != foldedUnit(q[i]))
                return false;
        }
        return true;
    }

    friend size_t qHash(const CaseFoldedKey& key, size_t seed) {
        const QStringView text = key.text;
        const auto* units = text.utf16();
        QVarLengthArray<char16_t, 256> folded(text.size());
        char16_t high = 0; // any unit outside ASCII sets bits above 0x7F
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t unit = units[i];
            high |= unit;
            folded[i] = char16_t(unit + (char16_t(unit - u'A') < 26 ? 0x20 : 0)); // ASCII capitals
        }
        if (high >= 0x80) {
            if (hasSurrogate(text))
                return qHash(foldedKey(key.text), seed);
            for (qsizetype i = 0; i < text.size(); ++i) {
                if (units[i] >= 0x80)
                    folded[i] = foldedUnit(units[i]);
            }
        }
        return qHash(QStringView(folded.constData(), folded.size()), seed);
    }
};

template <typename T> class KeyedList {
public:
    using Pointer = std::shared_ptr<T>;

private:
    struct Entry {
        CaseFoldedKey key; // empty: the item has no key
        Pointer item;
    };

public:
    // Appends the item under the key (none when empty). On a duplicate key the list stays unchanged.
    void add(Pointer item, const QString& key) {
        if (key.isEmpty()) {
            m_entries.push_back(Entry{QString(), std::move(item)});
            return;
        }
        const CaseFoldedKey folded{key};
        Pointer& slot = m_byKey[folded]; // one lookup: a new slot holds no item yet
        if (slot)
            throw VbError(ErrNo::KeyAlreadyAssociated);
        slot = item;
        try {
            m_entries.push_back(Entry{folded, std::move(item)});
        } catch (...) {
            m_byKey.remove(folded);
            throw;
        }
    }

    const Pointer& item(int position) const { return m_entries[checkedIndex(position)].item; }

    const Pointer& item(const QString& key) const {
        const auto it = key.isEmpty() ? m_byKey.cend() : m_byKey.constFind(CaseFoldedKey{key});
        if (it == m_byKey.cend())
            throw VbError(ErrNo::InvalidProcedureCall);
        return it.value();
    }

    int count() const { return static_cast<int>(m_entries.size()); }

    void remove(int position) { eraseAt(checkedIndex(position)); }

    void remove(const QString& key) {
        const CaseFoldedKey folded{key};
        if (key.isEmpty() || !m_byKey.contains(folded))
            throw VbError(ErrNo::InvalidProcedureCall);
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (!m_entries[i].key.text.isEmpty() && m_entries[i].key == folded) {
                eraseAt(i);
                return;
            }
        }
    }

    // Room for n items; the key index is sized too unless the items will carry no keys.
    void reserve(int n, bool keyed = true) {
        m_entries.reserve(static_cast<std::size_t>(n));
        if (keyed)
            m_byKey.reserve(n);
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

    void eraseAt(std::size_t index) {
        if (!m_entries[index].key.text.isEmpty())
            m_byKey.remove(m_entries[index].key);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    }

    std::vector<Entry> m_entries;
    QHash<CaseFoldedKey, Pointer> m_byKey;
};

} // namespace vy
