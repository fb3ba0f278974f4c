// The export commands of the "Print" tab: the rubric for Word or WordPerfect, and the three sheets.
#pragma once

#include <QObject>

namespace vy {

class frmMain;

class ExportCommands : public QObject {
    Q_OBJECT
public:
    explicit ExportCommands(frmMain& main);

    void cmdExport_Click();           // "MSWord Export"
    void cmdExportWP_Click();         // "WordPerfect Export"
    void cmdExportInfoSheet_Click();  // hidden sheet buttons
    void cmdExportLevelSheet_Click();
    void cmdExportCheckSheet_Click();

private:
    frmMain& m_main;
};

} // namespace vy
