/*
 * The file-system lists behind the open-from-disk dialog. DriveListBox lists volume roots and uses
 * m_quiet to keep its own list rebuilding from raising Change. FolderListBox rebuilds its rows
 * from m_path on each real folder change and stores each row's full path for double clicks.
 * FileListBox re-reads its folder whenever the path or pattern changes, with signals blocked. Only
 * a real selection raises Click.
 */
#include "ui/dialogs/LocalFileControls.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace vy {

// ---- DriveListBox ----

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(false);
    // Fills the list before the Change connection exists, so building it raises nothing.
    setVolumes(mountedVolumes());
    connect(this, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_quiet)
            emit Change();
    });
}

QStringList DriveListBox::mountedVolumes()
{
    // The root is always there, also where the mount table does not show it (a chroot, a container).
    QStringList roots{QStringLiteral("/")};
    // Volumes without a valid root are skipped, and a root listed twice is kept once.
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    roots.sort();
    return roots;
}

QString DriveListBox::driveOf(const QString& path)
{
    const QStorageInfo volume(path);
    // A path whose volume cannot be found is treated as lying on "/".
    return volume.isValid() ? volume.rootPath() : QStringLiteral("/");
}

bool DriveListBox::isReady(const QString& rootPath)
{
    const QFileInfo root(rootPath);
    if (!root.isDir() || !root.isReadable())
        return false;
    // A readable folder whose volume the mount table does not know is still usable.
    const QStorageInfo volume(rootPath);
    // An invalid QStorageInfo means the mount table does not know the folder. The readable folder
    // then counts as ready, and only a known volume is asked whether it is ready.
    return !volume.isValid() || volume.isReady();
}

void DriveListBox::setVolumes(const QStringList& roots)
{
    const QString current = drive();
    m_quiet = true;
    clear();
    // Every index change while the list is rebuilt happens under m_quiet, including the one that
    // re-selects the previous drive. A previous drive missing from the new list leaves findText at
    // -1, so no drive is chosen.
    addItems(roots);
    setCurrentIndex(findText(current));
    m_quiet = false;
}

void DriveListBox::setDrive(const QString& rootPath)
{
    int index = findText(rootPath);
    if (index < 0) {
        // The list item is added quietly, so only the setCurrentIndex below can raise Change.
        m_quiet = true;
        addItem(rootPath);
        m_quiet = false;
        index = count() - 1;
    }
    setCurrentIndex(index); // raises Change when it differs
}

void DriveListBox::restoreDrive(const QString& rootPath)
{
    m_quiet = true;
    setDrive(rootPath);
    m_quiet = false;
}

// ---- FolderListBox ----

namespace {
// Rows show indented names, so each row keeps its full folder path under this role for double
// clicks.
constexpr int kPathRole = Qt::UserRole;
} // namespace

FolderListBox::FolderListBox(QWidget* parent) : QListWidget(parent)
{
    connect(this, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

void FolderListBox::setPath(const QString& path)
{
    // Cleaning makes different spellings of one folder equal: "/usr/lib/../share" and "/usr/share"
    // both give "/usr/share", so the second raises no Change.
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    if (clean == m_path)
        return;
    m_path = clean;
    fill();
    emit Change();
}

void FolderListBox::fill()
{
    clear();
    // The open folders from the root down, each indented one step further, then the subfolders.
    QStringList chain;
    // Walks up from the folder to the root, prepending each step. For "/usr/share" the chain is
    // "/", "/usr", "/usr/share". These show as "/", "  usr" and "    share". The subfolders then
    // follow indented by six spaces.
    for (QDir dir(m_path);;) {
        chain.prepend(dir.absolutePath());
        // Stops at the root, or earlier when cdUp fails, so the chain may then start below the
        // root.
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    int currentRow = 0;
    for (const QString& folder : chain) {
        const QString name = QDir(folder).isRoot() ? folder : QFileInfo(folder).fileName();
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + name, this);
        item->setData(kPathRole, folder);
        // Ends on the last chain row, the current folder itself, which becomes the current row.
        currentRow = row(item);
        ++depth;
    }
    const QStringList subfolders =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subfolders) {
        auto* item = new QListWidgetItem(QString(depth * 2, QLatin1Char(' ')) + sub, this);
        // The full path is stored so a double click on a subfolder opens it through setPath.
        item->setData(kPathRole, QDir(m_path).filePath(sub));
    }
    setCurrentRow(currentRow);
}

// ---- FileListBox ----

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The chosen file is the selected one: the current row alone (set on focus) chooses nothing.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        // The selection change also fires when the selection is cleared; only a real selection
        // raises Click.
        if (!selectedItems().isEmpty())
            emit Click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this] { emit DblClick(); });
}

void FileListBox::setPath(const QString& path)
{
    m_path = QDir::cleanPath(QDir(path).absolutePath());
    refresh();
}

void FileListBox::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    refresh();
}

void FileListBox::refresh()
{
    QStringList filters;
    for (const QString& part : m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = part.trimmed();
        // Example: "*.rub;*.*" gives the filters "*.rub" and "*"; empty parts between semicolons
        // are dropped.
        filters << (p == QLatin1String("*.*") ? QStringLiteral("*") : p); // every file, dot or not
    }
    // Signals stay blocked while the list is rebuilt and the current row reset, so a refresh never
    // raises Click.
    blockSignals(true);
    clear();
    if (!m_path.isEmpty())
        addItems(QDir(m_path).entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
    // No current row, so nothing stays chosen after a refresh.
    setCurrentRow(-1);
    blockSignals(false);
}

QString FileListBox::selectedFileName() const
{
    const QList<QListWidgetItem*> chosen = selectedItems();
    // Single selection mode means at most one item is selected.
    return chosen.isEmpty() ? QString() : chosen.first()->text();
}

} // namespace vy
