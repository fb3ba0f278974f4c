// The export commands of the "Print" tab: the rubric as a rich-text document for Word or WordPerfect, and
// the three sheets' "Export" buttons (hidden: nothing in the program shows them).
#pragma once

#include <QObject>
#include <QString>

namespace vy {

class frmMain;

class ExportCommands : public QObject {
    Q_OBJECT
public:
    explicit ExportCommands(frmMain& main);

    void cmdExport_Click();          // "MSWord Export"
    void cmdExportWP_Click();        // "WordPerfect Export"
    void cmdExportInfoSheet_Click(); // hidden sheet buttons
    void cmdExportLevelSheet_Click();
    void cmdExportCheckSheet_Click();

    // Proposes a name from the rubric's course and title, shows the save dialog and, for an existing file,
    // asks before overwriting it. True when a file was chosen and may be written; FileName() holds it.
    // Logs nothing and shows no message of its own on failure.
    bool GetExportFileName(const QString& dialogTitle, const QString& filter);
    // The file chosen by the last GetExportFileName.
    const QString& FileName() const { return m_fileName; }

    // The proposed name: the course number (none when courseNumber is "-1100"), a blank and the first 15
    // characters of the title, trimmed, then the extension; the characters \ / ? : < > * | " removed.
    static QString ProposedExportFileName(const QString& courseNumber, const QString& title,
                                          const QString& extension);

private:
    void exportRubric(const QString& logName, const QString& dialogTitle, const QString& filter,
                      const QString& openQuestion);
    using SheetRoutine = void (*)(bool preview, bool exportOnly, const QString& fileName,
                                  bool openAfterwards);
    void exportSheet(const QString& logName, SheetRoutine routine);
    bool expectationsInFull() const;

    frmMain& m_main;
    QString m_fileName;
};

} // namespace vy
