// The preview window "Print Preview": the report viewer filling the window and a "&Close" button. It is not
// modal; a second preview reuses the window and replaces its report. Closing it unloads it.
#pragma once

#include "output/reports/modCrystalPrinting.h"

#include <QWidget>
#include <memory>

class QPushButton;

namespace vy {

class ReportViewer;

class frmCrystalPrinting : public QWidget {
    Q_OBJECT
public:
    // The window, loaded on first use; loaded() is null while it is not loaded.
    static frmCrystalPrinting* load();
    static frmCrystalPrinting* loaded();

    // Shows a prepared report: maximised, the viewer filling the window with its print button enabled.
    void showReport(std::shared_ptr<PreparedReport> prepared);

    void Form_Load() {}
    void Form_Resize();
    void cmdClose_Click();

    ReportViewer* CRViewer1 = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    frmCrystalPrinting();
};

} // namespace vy
