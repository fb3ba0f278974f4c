// The three file-system lists of the open-from-disk dialog, each raising the events the dialog relies on:
// - DriveListBox: the mounted volumes; Change when another volume is chosen (by the teacher or from code).
// - FolderListBox: the folders from the volume's root down to the current folder, then its subfolders;
//   a double click opens a folder; Change whenever the current folder changes.
// - FileListBox: the files of a folder that match a pattern ("*.rub", several joined by ";");
//   Click when the chosen file changes, DblClick on a double click.
#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QStringList>

namespace vy {

class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // The root paths of the volumes mounted now.
    static QStringList mountedVolumes();
    // The root of the volume that holds path.
    static QString driveOf(const QString& path);
    // False for a volume that cannot be read (a drive without its medium, a vanished mount).
    static bool isReady(const QString& rootPath);

    // Replaces the listed volumes (the program lists mountedVolumes()).
    void setVolumes(const QStringList& roots);
    QString drive() const { return currentText(); }
    // Chooses the volume root (added to the list when it is not there yet); raises Change when it differs.
    void setDrive(const QString& rootPath);
    // The same without raising Change, for putting back a previous choice.
    void restoreDrive(const QString& rootPath);

signals:
    void Change();

private:
    bool m_quiet = false;
};

class FolderListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FolderListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    // Shows path (made absolute and clean); raises Change when it differs from the current folder.
    void setPath(const QString& path);

signals:
    void Change();

private:
    void fill();
    QString m_path;
};

class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString& pattern);
    // Reads the folder again.
    void refresh();

    // The chosen file's name, or "" when none is chosen.
    QString selectedFileName() const;

signals:
    void Click();
    void DblClick();

private:
    QString m_path;
    QString m_pattern = QStringLiteral("*.*");
};

} // namespace vy
