/*
 * Holds the main window by reference. Every command body here is empty, and LoadRubric and
 * SaveRubric report failure by returning false.
 */
#include "ui/DocumentCommands.h"

namespace vy {

DocumentCommands::DocumentCommands(frmMain& main) : m_main(main) {}

void DocumentCommands::cmdNew_Click() {}
void DocumentCommands::cmdOpen_Click() {}
void DocumentCommands::cmdTemplate_Click() {}
void DocumentCommands::cmdSave_Click() {}
bool DocumentCommands::LoadRubric(const QString&) { return false; }
void DocumentCommands::LoadFromRubricObject() {}
bool DocumentCommands::SaveRubric() { return false; }

} // namespace vy
