/*
 * Holds the main window by reference. Each of the five export handlers here has an empty body.
 */
#include "ui/ExportCommands.h"

namespace vy {

ExportCommands::ExportCommands(frmMain& main) : m_main(main) {}

void ExportCommands::cmdExport_Click() {}
void ExportCommands::cmdExportWP_Click() {}
void ExportCommands::cmdExportInfoSheet_Click() {}
void ExportCommands::cmdExportLevelSheet_Click() {}
void ExportCommands::cmdExportCheckSheet_Click() {}

} // namespace vy
