// The main window: the tab control with its seven pages, the row of command buttons under it,
// the state record, start-up and shut-down, navigation and the resize layout.
#pragma once

#include "ui/MainState.h"

#include <QWidget>

class QTabWidget;
class QPushButton;

namespace vy {

class TabSetupPage;
class TabInformationPage;
class TabExpectationsPage;
class TabCriteriaPage;
class TabPrintFormatPage;
class TabViewEditPage;
class TabPrintPage;
class DocumentCommands;

// addTab reparents each page under tabMain, so the page pointers below stay valid for the window's
// lifetime and the pages are deleted with it.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Callers change the rubric flags, such as mblnRubricChanged and mintRubricKind, directly
    // through this reference.
    MainState& state() { return m_state; }

    // These accessors are non-null once the constructor has run, and they hand out pages the
    // window owns.
    TabSetupPage* setup() const { return m_setup; }
    TabInformationPage* information() const { return m_information; }
    TabExpectationsPage* expectations() const { return m_expectations; }
    TabCriteriaPage* criteria() const { return m_criteria; }
    TabPrintFormatPage* printFormat() const { return m_printFormat; }
    TabViewEditPage* viewEdit() const { return m_viewEdit; }
    TabPrintPage* print() const { return m_print; }
    DocumentCommands* documents() const { return m_documents; }

    QTabWidget* tabMain = nullptr;
    QPushButton* cmdPrev = nullptr;
    QPushButton* cmdNext = nullptr;
    QPushButton* cmdautfillexpectations = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdQuit = nullptr;

    void UpdateWindowCaption();

private:
    // The state is held by value, so it lives and dies with the window.
    MainState m_state;
    TabSetupPage* m_setup = nullptr;
    TabInformationPage* m_information = nullptr;
    TabExpectationsPage* m_expectations = nullptr;
    TabCriteriaPage* m_criteria = nullptr;
    TabPrintFormatPage* m_printFormat = nullptr;
    TabViewEditPage* m_viewEdit = nullptr;
    TabPrintPage* m_print = nullptr;
    // DocumentCommands is a QObject child of the window and is deleted with it.
    DocumentCommands* m_documents = nullptr;
};

} // namespace vy
