// Reading and writing rubric and template files, and the rubric's text form.
#include "document/Messenger.h"
#include "document/RubricFileReader.h"
#include "document/RubricFileWriter.h"
#include "document/SupportContact.h"
#include "document/VbError.h"
#include "document/WholeFile.h"
#include "document/clsRubric.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace vy {
namespace {

// File errors with their classic numbers, as the messages below tell them apart.
namespace FileErrNo {
constexpr int InternalError = 51;
constexpr int BadFileName = 52;
constexpr int DiskFull = 61;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
} // namespace FileErrNo

constexpr qsizetype kMaxFileNameBytes = 255;

void showLoadError(int number) {
    const SupportContact& contact = supportContact();
    MsgBox(QStringLiteral("Unkown Error has occured.  Error Number %1.\r\n"
                          "If this error persists, please contact Vellumry Support by telephone at "
                          "%2 or by mail at %3.")
               .arg(QString::number(number), contact.phone, contact.mail),
           MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Unkown Error"));
}

void showSaveError(int number) {
    switch (number) {
    case FileErrNo::PathFileAccess:
        MsgBox(QStringLiteral("This file is a Read-Only file, or you do not have access to the directory you "
                              "are trying to save in.  Save aborted."),
               MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Save Aborted"));
        break;
    case FileErrNo::BadFileName:
        MsgBox(QStringLiteral("There has been an error writing this file to disk.\r\n"
                              "Please make sure that the disk is not write protected or full."),
               MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Unable to Save"));
        break;
    default:
        MsgBox(QStringLiteral("Unkown Error has occured during Save.  Save aborted."), MsgButtons::OK,
               MsgIcon::Information, QStringLiteral("Save Aborted"));
        break;
    }
}

// The number of the message a failed write shows, from the system's reason.
int fileErrorNumber(int error) {
    switch (error) {
    case EISDIR: // a folder in place of the file
    case EACCES: // a read-only file (also for root: no owner write permission) or folder
    case EPERM:
    case EROFS:
        return FileErrNo::PathFileAccess;
    case ENOENT:
    case ENOTDIR:
        return FileErrNo::PathNotFound;
    case ENAMETOOLONG:
        return FileErrNo::BadFileName;
    default: // a full disk among them
        return FileErrNo::DiskFull;
    }
}

// Writes the whole file through a temporary file beside it; 0 or the number of the error that stopped
// the write. The old file is never touched.
int saveWholeFile(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty() || QFileInfo(path).fileName().isEmpty() ||
        QFile::encodeName(QFileInfo(path).fileName()).size() > kMaxFileNameBytes)
        return FileErrNo::BadFileName;
    const FileWriteResult written = writeWholeFile(path, bytes);
    return written ? 0 : fileErrorNumber(written.error);
}

} // namespace

bool clsRubric::Save() const {
    QByteArray bytes;
    try {
        bytes = rubricFileImage(*this); // a rubric that cannot be written whole fails here, before any write
    } catch (const std::exception&) {
        showSaveError(FileErrNo::InternalError);
        return false;
    }
    const int error = saveWholeFile(m_filePath, bytes);
    if (error != 0) {
        showSaveError(error);
        return false;
    }
    return true;
}

bool clsRubric::Load(const CourseHeadersLookup& getCourseHeaders) {
    QByteArray bytes;
    if (m_filePath.isEmpty()) {
        showLoadError(FileErrNo::BadFileName);
        return false;
    }
    const QFileInfo source(m_filePath);
    if (source.isDir()) {
        showLoadError(FileErrNo::PathFileAccess);
        return false;
    }
    if (source.exists()) { // a missing file reads as an empty one
        QFile file(m_filePath);
        if (!file.open(QIODevice::ReadOnly)) {
            showLoadError(FileErrNo::PathFileAccess);
            return false;
        }
        bytes = file.readAll();
        if (file.error() != QFileDevice::NoError) {
            showLoadError(FileErrNo::PathFileAccess);
            return false;
        }
    }

    try {
        readRubricFile(bytes, *this, getCourseHeaders);
    } catch (const VbError& error) {
        showLoadError(error.number());
        return false;
    } catch (const std::exception&) {
        showLoadError(FileErrNo::InternalError);
        return false;
    }
    return true;
}

QString clsRubric::SubmitString() const {
    return rubricTextForm(*this);
}

} // namespace vy
