// The "Print" tab: rubric settings (orientation, font size, expectations in full, marking column), and the
// rubric row and the three sheet rows with their Preview, Print and export buttons. The page is also what
// printing reads the window's settings from and where it shows its preview.
#pragma once

#include "output/reports/modCrystalPrinting.h"
#include "ui/mainwindow/TabPage.h"

#include <QPointF>
#include <array>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace vy {

class ExportCommands;

class TabPrintPage : public TabPage, public PrintHost {
    Q_OBJECT
public:
    explicit TabPrintPage(frmMain& main, QWidget* parent = nullptr);
    ~TabPrintPage() override;

    void applyLayout(double W, double H) override;
    // Where fraPrintPositions stands for a window of W x H twips.
    static QPointF positionsFrameOrigin(double W, double H);

    // Rubric settings.
    void optOrientation_Click(int Index);
    void vsclfontsize_Change();
    void txtfontsize_Change();
    void txtfontsize_LostFocus();

    // Preview and Print of the rubric and the three sheets.
    void cmdPreviewStudent_Click();
    void cmdPrintStudent_Click();
    void cmdPrintPreviewInfoSheet_Click();
    void cmdPrintInfoSheet_Click();
    void cmdPreviewLevelSheet_Click();
    void cmdPrintLevelSheet_Click();
    void cmdPreviewCheckSheet_Click();
    void cmdPrintCheckSheet_Click();

    ExportCommands* exportCommands() const { return m_export; }

    // PrintHost: what printing reads from the window and where it shows its preview.
    bool expectationsInFull() const override;
    bool markingColumn() const override;
    QString fontSizeText() const override;
    void showPreview(std::shared_ptr<PreparedReport> prepared) override;

    QFrame* fraPrintPositions = nullptr;
    QGroupBox* fraRubricSettings = nullptr;
    std::array<QLabel*, 2> imgOrientation{};
    std::array<QRadioButton*, 2> optOrientation{};
    QLabel* Label2 = nullptr;
    QLineEdit* txtfontsize = nullptr;
    QScrollBar* vsclfontsize = nullptr;
    QCheckBox* chkfullexp = nullptr;
    QCheckBox* chkmarkingcol = nullptr;

    QGroupBox* fraRubricRow = nullptr;
    QLabel* Label11 = nullptr;
    QToolButton* cmdExportWP = nullptr;
    QToolButton* cmdExport = nullptr;
    QToolButton* cmdPreviewStudent = nullptr;
    QToolButton* cmdPrintStudent = nullptr;

    QGroupBox* fraSheetRows = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label19 = nullptr;
    QToolButton* cmdExportInfoSheet = nullptr;
    QToolButton* cmdPrintPreviewInfoSheet = nullptr;
    QToolButton* cmdPrintInfoSheet = nullptr;
    QToolButton* cmdExportLevelSheet = nullptr;
    QToolButton* cmdPreviewLevelSheet = nullptr;
    QToolButton* cmdPrintLevelSheet = nullptr;
    QToolButton* cmdExportCheckSheet = nullptr;
    QToolButton* cmdPreviewCheckSheet = nullptr;
    QToolButton* cmdPrintCheckSheet = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using PrintProcedure = void (*)(bool, bool, const QString&, bool);
    void preview(const QString& logName, PrintProcedure procedure);
    void printWithDialog(const QString& logName, PrintProcedure procedure);
    void buildSettings();
    void buildRows();

    ExportCommands* m_export = nullptr;
};

// A whole number as the classic conversion makes it: the text read as a number (the user's locale, or
// with a full stop), halves to the even neighbour. Error 13 for text that is no number, 6 beyond
// -32768..32767.
qint16 wholeNumberFromText(const QString& text);

} // namespace vy
