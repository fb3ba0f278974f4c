// The spelling dictionary shared by every spell-checking box: hunspell with the Canadian English
// dictionary, plus the words the teacher added, which are kept in a per-user word list.
//
// Reading the dictionary takes tens of milliseconds, so it is not read before the main window first
// shows: preload() reads it on a thread of its own once the window is up, and the first check waits for
// that (or reads it there and then when nothing started it).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <future>
#include <memory>

class Hunspell;

namespace vy {

class SpellChecker : public QObject {
    Q_OBJECT
public:
    // The one checker of the program, loaded on first use.
    static SpellChecker& instance();

    // The dictionary in affPath/dicPath and the added words in wordListPath, read when first needed.
    SpellChecker(const QString& affPath, const QString& dicPath, const QString& wordListPath);
    ~SpellChecker() override;

    // Starts reading the dictionary on another thread, unless it is read or being read already.
    void preload();

    // False when the dictionary files could not be read: then every word counts as correct.
    bool isAvailable() const { return dictionary() != nullptr; }

    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;

    struct AddedWord {
        bool kept = false; // the word is in the per-user word list
        QString failure;   // why it is not, in the teacher's words
        explicit operator bool() const { return kept; }
    };
    // Appends the word to the per-user word list and accepts it from then on, in every box. A list
    // that exists but cannot be read is never written, so no word in it is lost; a word the list does
    // not take is not accepted. The list is read again and written under a lock, so programs adding
    // words to one list at once (one teacher on two machines sharing a home folder) keep each other's
    // words; the list is never written without that lock.
    AddedWord addWord(const QString& word);

    QString wordListPath() const { return m_wordListPath; }

    // Where the per-user word list lives (in the program's per-user data folder).
    static QString defaultWordListPath();
    static QString defaultAffPath();
    static QString defaultDicPath();

signals:
    void dictionaryChanged();

private:
    // Hunspell does not know the backquote that stands for an apostrophe in the program's texts.
    static QString normalised(const QString& word);
    // The words of a list file, one a line (ended by CR LF, LF or CR): each line UTF-8, or Windows-1252
    // when it is not valid UTF-8.
    static QStringList listWords(const QByteArray& bytes);
    static std::unique_ptr<Hunspell> readDictionary(const QString& affPath, const QString& dicPath,
                                                    const QString& wordListPath);
    // The dictionary, waiting for it to be read; nullptr when it cannot be.
    Hunspell* dictionary() const;

    QString m_affPath;
    QString m_dicPath;
    QString m_wordListPath;
    mutable std::future<std::unique_ptr<Hunspell>> m_reading;
    mutable std::unique_ptr<Hunspell> m_hunspell;
    mutable bool m_read = false;
};

} // namespace vy
