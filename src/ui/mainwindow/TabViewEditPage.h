// The "View/Edit" tab: the rubric's criteria as a grid, one row per criterion with its text and its four
// level texts in printing order, under one heading row per category. A double-click or a typed key opens
// an edit box over the cell; Enter or leaving the box writes the text into the rubric, Esc discards it.
// Editing a level text makes the criterion the teacher's own: a new id and a trailing ".".
//
// Grid rows and columns are numbered as the grid shows them: row 0 is the header (the table's column
// header), criteria and headings start at row 1. Columns: 0 margin, 1 criterion id and 2 category number
// (both hidden), 3 the criterion, 4 to 7 the levels.
#pragma once

#include "ui/mainwindow/TabPage.h"

#include <QString>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace vy {

class TabViewEditPage : public TabPage {
    Q_OBJECT
public:
    explicit TabViewEditPage(frmMain& main, QWidget* parent = nullptr);

    QTableWidget* flex = nullptr;
    QLabel* lblCriteriaInstructions = nullptr;
    QPushButton* cmdAddCustomCriteria = nullptr;
    // The edit box: a child of the main window, shown over the cell being edited.
    QPlainTextEdit* txtEdit = nullptr;

    void applyLayout(double W, double H) override;

    // Rebuilds the grid from the current rubric, hidden meanwhile, under the hourglass.
    void LoadPreviewTab();
    // Rebuilds the grid from the current rubric (errors reach the caller).
    void PopulateGrid();

    // The edit cycle.
    void FlexEdit();
    void TranslateCode(int keyCode, Qt::KeyboardModifiers shift);
    void UpdateGrid();
    // Applies an edited text to the rubric: column 1 is the criterion's text, 2 to 5 the grid's level
    // columns. category is 1 (Knowledge) to 4 (Application); oldDescription and newText are in the
    // rubric's form (CR LF line breaks). Returns false when the change was refused or failed, leaving
    // the rubric as it was.
    bool UpdateRubricAfterChange(int category, const QString& oldDescription, int column,
                                 const QString& newText);

    void cmdAddCustomCriteria_Click();

    // What the grid shows, by grid row (row 0 is the header) and column.
    int gridRowCount() const;
    QString cellText(int row, int column) const;
    bool isHeadingRow(int row) const;
    // Makes (row, column) the current cell, as a click would.
    void setCurrentCell(int row, int column);
    int currentRow() const;
    int currentColumn() const;
    // The cell the open edit box belongs to; -1 while none is open.
    int editRow() const { return m_editRow; }
    int editColumn() const { return m_editColumn; }

    // Whether a layout shows the levels 4 to 1 from left to right (any value but 0 and 2).
    static bool levelsReversed(int layout);

    // Handlers of the grid and the edit box.
    void flex_DblClick();
    void flex_KeyPress(int keyAscii);
    void flex_GotFocus();
    void flex_LeaveCell();
    void flex_Scroll();
    void txtEdit_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QTableWidgetItem* itemAt(int row, int column) const;
    void setCell(int row, int column, const QString& text);
    void hideEditBox();
    QStringList currentHeadings() const;

    int m_editRow = -1;
    int m_editColumn = -1;
    bool m_populating = false; // the grid's own changes raise no LeaveCell or Scroll
    bool m_committing = false;
    // The box was closed by Esc while blank: the next commit tells the teacher and restores the text.
    bool m_blankAfterEscape = false;
};

} // namespace vy
