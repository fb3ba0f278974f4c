#include "ui/common/Dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace vy {
namespace {

class QtDialogs final : public Dialogs {
public:
    QString saveFile(QWidget* parent, const FileDialogRequest& r) override
    {
        const QString start =
            r.proposedName.isEmpty() ? r.initialDir : r.initialDir + QLatin1Char('/') + r.proposedName;
        QFileDialog dialog(parent, r.title, start, qtFilterFromClassic(r.filter));
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(r.defaultSuffix);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !r.confirmOverwrite);
        if (!r.proposedName.isEmpty())
            dialog.selectFile(start);
        if (dialog.exec() != QDialog::Accepted)
            return QString();
        const QStringList chosen = dialog.selectedFiles();
        return chosen.isEmpty() ? QString() : chosen.first();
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
    const QStringList parts = classic.split(QLatin1Char('|'));
    QStringList out;
    // Qt takes a type's patterns from the parentheses at the end of its name, so they follow the whole
    // description, whatever parentheses it holds itself; the dialogs hide that part again.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace vy
