/*
 * Builds the word-processor file name from the program folder and the clock, and gathers the main
 * window's text boxes and four category lists into one source record for the document builder. It
 * also opens a file in a word-processor application, trapping each step on its own.
 */
#include "ui/mainwindow/WordMembers.h"

#include "data/CriteriaQueries.h"
#include "data/ErrorLog.h"
#include "output/worddoc/WordDocument.h"
#include "output/worddoc/modWord.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbDragListBox.h"
#include "ui/controls/VbTextBox.h"
#include "ui/mainwindow/TabCriteriaPage.h"
#include "ui/mainwindow/TabInformationPage.h"
#include "ui/mainwindow/frmMain.h"

namespace vy {

QString WordFileName(const QString& programFolder, const QDateTime& now)
{
    return programFolder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd.Hms"));
}

namespace {
QStringList itemTexts(const VbListBox& list)
{
    // Copies the item texts in list order, index 0 first; an empty list gives an empty
    // QStringList.
    QStringList texts;
    texts.reserve(list.listCount());
    for (int i = 0; i < list.listCount(); ++i)
        texts << list.itemText(i);
    return texts;
}

word::WordListsSource WordListsOf(const frmMain& main)
{
    const TabInformationPage& info = *main.information();
    const TabCriteriaPage& criteria = *main.criteria();
    word::WordListsSource source;
    source.title = info.txtTitle->text();
    source.description = info.descriptionAsRubricText();
    source.date = info.txtDate->text();
    source.teacher = info.ddTeacher->text();
    source.course = info.courseText();
    source.knowledge = itemTexts(*criteria.lstKnowledge);
    source.thinking = itemTexts(*criteria.lstThinking);
    source.communication = itemTexts(*criteria.lstCommunication);
    source.application = itemTexts(*criteria.lstApplication);
    source.fileName = main.GetFileName();
    // This is a function, not data: the builder calls GetCriteriaLevels itself for each
    // criterion's level texts while it writes.
    source.criteriaLevels = &GetCriteriaLevels;
    return source;
}
} // namespace

void MakeWordDocumentFromLists(const frmMain& main)
{
    word::MakeWordDocumentFromLists(WordListsOf(main));
}

void OpenWord(const QString& strFile)
{
    const QString log = QStringLiteral("modCrystalPrinting.OpenWord");
    word::WordApplication app;
    word::WordDocument* doc = nullptr;
    // Each step is trapped separately under the same log name, so a failed open still goes on to
    // set the window state and show the application; doc only receives the open's result.
    Trap(log, [&] { doc = &app.OpenDocument(strFile); });
    Trap(log, [&] { app.setWindowState(1); });
    Trap(log, [&] { app.setVisible(true); });
    Q_UNUSED(doc);
}

} // namespace vy
