// The spelling dictionary shared by every spell-checking box: hunspell with the Canadian English
// dictionary, plus the words the teacher added, which are kept in a per-user word list.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class Hunspell;

namespace vy {

class SpellChecker : public QObject {
    Q_OBJECT
public:
    // The one checker of the program, loaded on first use.
    static SpellChecker& instance();

    // Loads the dictionary from affPath/dicPath and the added words from wordListPath.
    SpellChecker(const QString& affPath, const QString& dicPath, const QString& wordListPath);
    ~SpellChecker() override;

    // False when the dictionary files could not be read: then every word counts as correct.
    bool isAvailable() const { return m_hunspell != nullptr; }

    bool isCorrect(const QString& word) const;
    QStringList suggestions(const QString& word) const;

    // Accepts the word from now on, in every box, and appends it to the per-user word list.
    // Returns false when the list could not be written (the word is still accepted for this run).
    bool addWord(const QString& word);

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

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_wordListPath;
};

} // namespace vy
