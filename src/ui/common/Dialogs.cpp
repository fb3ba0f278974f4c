#include "ui/common/Dialogs.h"

#include "document/TrimBlanks.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

#include <climits>

namespace vy {
namespace {

// The file types of a classic filter ("Rubric(*.rub)|*.rub|..."): each description with its patterns.
struct ClassicFileType {
    QString description;
    QString patterns; // "*.rub", or several joined by ";"
};

QList<ClassicFileType> fileTypes(const QString& classic)
{
    const QStringList parts = classic.split(QLatin1Char('|'));
    QList<ClassicFileType> types;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        types.append({parts[i], parts[i + 1]});
    return types;
}

// The save dialog gives the name the chosen type's extension before it checks it, so the question before
// replacing a file names the file that will be written. It adds the default suffix itself, by Qt's rule (a
// name without a dot), after dropping the blanks at the end of the typed name: Qt adds it to the name as
// typed ("notes " became "notes .rub"), and only Qt's rule misses "Unit 2.1 fractions".
class SaveDialog final : public QFileDialog {
public:
    SaveDialog(QWidget* parent, const FileDialogRequest& r, const QString& start)
        : QFileDialog(parent, r.title, start, qtFilterFromClassic(r.filter)), m_types(fileTypes(r.filter)),
          m_defaultSuffix(r.defaultSuffix)
    {
    }
    const QString& chosen() const { return m_chosen; }

protected:
    void accept() override
    {
        const QStringList files = selectedFiles();
        // A folder typed or picked (the one shown, for an empty name) is opened by Qt.
        if (files.size() != 1 || QFileInfo(files.first()).isDir()) {
            m_chosen = files.value(0);
            QFileDialog::accept();
            return;
        }
        // Blanks a typed name ends with are dropped; blanks at its start belong to the name.
        const QString typed = trimTrailingBlanks(files.first());
        const QString typedName = QFileInfo(typed).fileName();
        if (typedName.isEmpty())
            return; // blanks alone name nothing, as an empty name
        QString chosen = typed;
        if (!m_defaultSuffix.isEmpty() && !typedName.contains(QLatin1Char('.')))
            chosen += QLatin1Char('.') + m_defaultSuffix;
        chosen = withTypeExtension(chosen, chosenPatterns());
        const QFileInfo info(chosen);
        // The name became a folder's by its extension: Qt's rule for a folder, as for its default suffix.
        if (info.isDir()) {
            setDirectory(chosen);
            return;
        }
        // Qt keeps the dialog open without a word for a name longer than the file system takes, counting
        // letters; the system counts bytes, of the whole path too, and the extension can make a name that
        // fitted too long. The name is shortened in its middle, so the box keeps a readable width.
        if (!info.exists() && fileNameTooLong(chosen)) {
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1\nThe file name is too long.\nPlease type a shorter name.")
                                     .arg(fontMetrics().elidedText(info.fileName(), Qt::ElideMiddle,
                                                                   fontMetrics().averageCharWidth() * 60)));
            return;
        }
        // Qt's own question, in its own words, about the name with the extension; No leaves the dialog open.
        if (info.exists() && !testOption(DontConfirmOverwrite) &&
            QMessageBox::warning(this, windowTitle(),
                                 tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName()),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        m_chosen = chosen;
        QDialog::accept();
    }

private:
    // The chosen type is named as the list shows it: its description alone (HideNameFilterDetails).
    QString chosenPatterns() const
    {
        const QString chosen = selectedNameFilter();
        for (const ClassicFileType& type : m_types) {
            if (type.description == chosen)
                return type.patterns;
        }
        const qsizetype index = nameFilters().indexOf(chosen); // as Qt gives it where it shows the patterns
        return index >= 0 && index < m_types.size() ? m_types[index].patterns : QString();
    }

    QList<ClassicFileType> m_types; // in the order of nameFilters()
    QString m_defaultSuffix;        // "rub", no dot
    QString m_chosen;
};

class QtDialogs final : public Dialogs {
public:
    QString saveFile(QWidget* parent, const FileDialogRequest& r) override
    {
        const QString start =
            r.proposedName.isEmpty() ? r.initialDir : r.initialDir + QLatin1Char('/') + r.proposedName;
        SaveDialog dialog(parent, r, start);
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        if (!r.proposedName.isEmpty())
            dialog.selectFile(start);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        return dialog.chosen();
    }
    QString openFile(QWidget* parent, const FileDialogRequest& r) override
    {
        return QFileDialog::getOpenFileName(parent, r.title, r.initialDir, qtFilterFromClassic(r.filter),
                                            nullptr, QFileDialog::HideNameFilterDetails);
    }
    bool printDialog(QWidget* parent, QPrinter& printer) override
    {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
    bool openWithDesktop(const QString& pathOrUrl) override
    {
        QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }
};

QtDialogs g_qtDialogs;
Dialogs* g_dialogs = &g_qtDialogs;

} // namespace

Dialogs& dialogs() { return *g_dialogs; }
void setDialogs(Dialogs* d) { g_dialogs = d ? d : &g_qtDialogs; }

QString qtFilterFromClassic(const QString& classic)
{
    QStringList out;
    // Qt takes a type's patterns from the parentheses at the end of its name, so they follow the whole
    // description, whatever parentheses it holds itself; the dialogs hide that part again.
    for (const ClassicFileType& type : fileTypes(classic)) {
        const QString patterns = QString(type.patterns).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(type.description, patterns);
    }
    return out.join(QStringLiteral(";;"));
}

bool fileNameTooLong(const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    const qsizetype slash = encoded.lastIndexOf('/');
    return encoded.size() - (slash + 1) > NAME_MAX || encoded.size() >= PATH_MAX;
}

QString withTypeExtension(const QString& fileName, const QString& patterns)
{
    QStringList extensions; // ".rub"
    for (const QString& each : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString pattern = each.trimmed();
        const QString extension = pattern.mid(1); // ".rub" of "*.rub"
        const bool fixed = pattern.startsWith(QLatin1String("*.")) && extension.size() > 1 &&
                           !extension.contains(QLatin1Char('*')) && !extension.contains(QLatin1Char('?')) &&
                           !extension.contains(QLatin1Char('['));
        if (!fixed)
            continue;
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return fileName;
        extensions << extension;
    }
    if (extensions.isEmpty())
        return fileName;
    // "plan." ends in the dot the extension begins with.
    return fileName.endsWith(QLatin1Char('.')) ? fileName + extensions.first().mid(1)
                                               : fileName + extensions.first();
}

} // namespace vy
