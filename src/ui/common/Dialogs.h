// File dialogs and the printer dialog go through this interface, so tests can answer them and read what
// they were asked. The program installs QtDialogs (real Qt dialogs); tests install their own.
#pragma once

#include <QString>

class QPrinter;
class QWidget;

namespace vy {

struct FileDialogRequest {
    QString title;          // dialog caption
    QString filter;         // classic form "Rubric Files (*.rub)|*.rub"
    QString initialDir;
    QString proposedName;   // file name filled in
    QString defaultSuffix;  // save: added to a name typed without an extension ("rub", no dot)
    bool confirmOverwrite = false; // save: the dialog asks before a chosen file that exists is replaced
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen path, or an empty string when the teacher cancels. The save dialog drops the blanks at the
    // end of a typed name, gives it the extension of the file type chosen in it (withTypeExtension) and
    // stays open, saying so, for a name the system cannot take (fileNameTooLong), before it asks about
    // replacing a file.
    virtual QString saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString openFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // Shows the printer dialog for printer; false when cancelled.
    virtual bool printDialog(QWidget* parent, QPrinter& printer) = 0;
    // Opens a file or URL with the desktop's handler (never through a shell command).
    virtual bool openWithDesktop(const QString& pathOrUrl) = 0;
};

Dialogs& dialogs();
void setDialogs(Dialogs* d); // nullptr restores the real dialogs; the caller keeps ownership

// Turns the classic filter "Word Document(*.doc)|*.doc|All|*.*" into Qt's
// "Word Document(*.doc) (*.doc);;All (*.*)": each description whole, then its patterns. The dialogs show
// it with QFileDialog::HideNameFilterDetails, so a file type reads exactly as its description.
QString qtFilterFromClassic(const QString& classic);

// The file name with the extension of a file type, given by its patterns ("*.rub", "*.doc;*.txt"): kept
// when it already ends with one of them, in any case ("Notes.RUB"); else the first is added, also after a
// dot that only looks like an extension's ("Unit 2.1 fractions", "x.doc" for "*.rub"). A type without a
// fixed extension ("*.*", "*") keeps the name as it is.
QString withTypeExtension(const QString& fileName, const QString& patterns);

// True when the system cannot take the path of a file: its name longer than NAME_MAX (255) bytes, or the
// whole path PATH_MAX (4096) bytes or longer, in the file-name encoding (QFile::encodeName).
bool fileNameTooLong(const QString& path);

} // namespace vy
