/*
 * Builds the main window's tab control. It creates the seven pages, each given the window itself
 * so a page can reach the others through its accessors, and adds them in a fixed order. It then
 * creates the document commands. UpdateWindowCaption does nothing here.
 */
#include "ui/frmMain.h"

#include "ui/DocumentCommands.h"
#include "ui/TabCriteriaPage.h"
#include "ui/TabExpectationsPage.h"
#include "ui/TabInformationPage.h"
#include "ui/TabPrintFormatPage.h"
#include "ui/TabPrintPage.h"
#include "ui/TabSetupPage.h"
#include "ui/TabViewEditPage.h"

#include <QPushButton>
#include <QTabWidget>

namespace vy {

frmMain::frmMain(QWidget* parent) : QWidget(parent)
{
    tabMain = new QTabWidget(this);
    m_setup = new TabSetupPage(*this);
    m_information = new TabInformationPage(*this);
    m_expectations = new TabExpectationsPage(*this);
    m_criteria = new TabCriteriaPage(*this);
    m_printFormat = new TabPrintFormatPage(*this);
    m_viewEdit = new TabViewEditPage(*this);
    m_print = new TabPrintPage(*this);
    // The add order fixes the tab indices: Setup is 0 and Print is 6.
    tabMain->addTab(m_setup, QStringLiteral("Setup"));
    tabMain->addTab(m_information, QStringLiteral("Information"));
    tabMain->addTab(m_expectations, QStringLiteral("Expectations"));
    tabMain->addTab(m_criteria, QStringLiteral("Criteria"));
    tabMain->addTab(m_printFormat, QStringLiteral("Print Format"));
    tabMain->addTab(m_viewEdit, QStringLiteral("View/Edit"));
    tabMain->addTab(m_print, QStringLiteral("Print"));
    // This is created after every page accessor is set, and its QObject parent is this window.
    m_documents = new DocumentCommands(*this);
}

frmMain::~frmMain() = default;

void frmMain::UpdateWindowCaption() {}

} // namespace vy
