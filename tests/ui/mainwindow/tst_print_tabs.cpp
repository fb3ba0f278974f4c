// The "Print Format" and "Print" tabs on a real main window: the layout pictures, orientation and font-size
// settings with their clamps, the Preview and Print buttons with the printer dialog, and the preview window.
#include "output/reports/PrintFixture.h"
#include "output/reports/ReportFixture.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TestDialogs.h"
#include "support/TestMessenger.h"
#include "ui/dialogs/ReportViewer.h"
#include "ui/mainwindow/TabPrintFormatPage.h"
#include "ui/mainwindow/TabPrintPage.h"
#include "ui/controls/SpinArrows.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFrame.h"
#include "ui/dialogs/frmCrystalPrinting.h"
#include "ui/mainwindow/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace vy;
using namespace vy::test;

namespace {

// Sends a synthetic focus-out straight to the box, so its lost-focus handling runs as if the user
// tabbed away, with no shown window and no real focus change.
void leave(QLineEdit* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// Turns a rectangle given in design twips into the pixel QRect that widget geometry is compared
// with, so expected positions read as the design's numbers.
QRect twips(double l, double t, double w, double h)
{
    return twipsRect(l, t, w, h);
}

} // namespace

// Each test builds its own PrintFixture and main window; a test that expects a printer dialog or a
// message creates TestDialogs or TestMessenger to answer and record them.
class PrintTabsTest : public QObject {
    Q_OBJECT

private slots:
    // Deletes a preview window a test left open, so every test starts with
    // frmCrystalPrinting::loaded() null, which previewShowsThePagesInAReusedWindow checks first.
    void cleanup()
    {
        if (auto* w = frmCrystalPrinting::loaded())
            delete w;
    }

    // Every captioned frame draws its border through the caption's middle, below which its controls
    // stand, and no control covers the caption.
    void framedControlsClearTheCaption_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::newRow("Rubric Settings") << "fraRubricSettings";
        QTest::newRow("Layout for Student Copy") << "fraPrintLayout";
        QTest::newRow("Criteria Filters") << "fraCriteriaFilters";
        QTest::newRow("Selected Criteria") << "fraSelectedCriteria";
    }
    void framedControlsClearTheCaption()
    {
        QFETCH(QString, frame);
        PrintFixture fx;
        frmMain main;
        // findChild searches every descendant of the main window, so the frame is found whichever
        // tab holds it.
        auto* box = main.findChild<VbFrame*>(frame);
        QVERIFY(box);
        const QRect caption = box->captionRect();
        QVERIFY(!caption.isEmpty());
        // The border line must lie inside the caption's height, neither at its top edge nor below
        // the caption.
        QVERIFY(box->borderTop() > 0 && box->borderTop() < caption.bottom());
        for (QWidget* child : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Hidden children are skipped, so only controls the user can see must clear the
            // caption.
            if (child->isHidden())
                continue;
            QVERIFY2(child->y() > box->borderTop(), qPrintable(child->objectName()));
            QVERIFY2(!child->geometry().intersects(caption), qPrintable(child->objectName()));
        }
    }

    // The font-size arrows are the two halves of the bar beside the box: up makes the size larger, down
    // smaller, as the bar's own arrows did.
    void fontSizeArrowsStepTheSize()
    {
        PrintFixture fx;
        frmMain main;
        // The window is shown and exposed first so the arrows have their laid-out size before
        // clicks are aimed at the centres of their button rectangles.
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        TabPrintPage* p = main.print();
        auto* arrows = qobject_cast<SpinArrows*>(p->vsclfontsize);
        QVERIFY(arrows);
        // Beside the box, as tall as it, with both arrows inside the bar.
        QCOMPARE(arrows->y(), p->txtfontsize->y());
        QCOMPARE(arrows->height(), p->txtfontsize->height());
        // The bar starts no later than the first pixel after the box, so no gap opens between
        // them.
        QVERIFY(arrows->x() <= p->txtfontsize->geometry().right() + 1);
        QVERIFY(arrows->rect().contains(arrows->upButtonRect()));
        QVERIFY(arrows->rect().contains(arrows->downButtonRect()));
        QTest::mouseClick(arrows, Qt::LeftButton, {}, arrows->upButtonRect().center());
        // From the default 8 shown in printTabControlsStandWhereTheDesignPutsThem, up gives 9 and
        // then 10, down returns to 9, and the stored size follows the box.
        QCOMPARE(p->txtfontsize->text(), QStringLiteral("9"));
        QTest::mouseClick(arrows, Qt::LeftButton, {}, arrows->upButtonRect().center());
        QCOMPARE(p->txtfontsize->text(), QStringLiteral("10"));
        QTest::mouseClick(arrows, Qt::LeftButton, {}, arrows->downButtonRect().center());
        QCOMPARE(p->txtfontsize->text(), QStringLiteral("9"));
        QCOMPARE(gRubric->PrintOptions()->FontSize(), qint16(9));
    }

    void printFormatControlsStandWhereTheDesignPutsThem()
    {
        PrintFixture fx;
        frmMain main;
        TabPrintFormatPage* page = main.printFormat();
        QCOMPARE(page->fraPrintLayout->title(), QStringLiteral("Layout for Student Copy"));
        // Only the size is fixed here; the frame's position depends on the window size and is
        // checked in frameLayoutFollowsTheWindowSize.
        QCOMPARE(page->fraPrintLayout->size(), twips(0, 0, 8790, 5190).size());
        QCOMPARE(page->imgLayout[0]->geometry(), twips(3960, 330, 3795, 2205));
        QCOMPARE(page->imgLayout[1]->geometry(), twips(3960, 2760, 3795, 2205));
        QCOMPARE(page->rctSelectedFormat[0]->geometry(), twips(3975, 300, 3810, 2250));
        // Before any click only the first picture's marker is visible.
        QVERIFY(!page->rctSelectedFormat[0]->isHidden());
        QVERIFY(page->rctSelectedFormat[1]->isHidden());
        // The run of spaces is part of the expected caption and is compared literally.
        QCOMPARE(page->lblPFInstruction2->text(),
                 QStringLiteral("To print your rubric show the levels                   in the order 4 to 1, "
                                "click the picture--->"));
        // Column captions over the second picture read Level 4 to Level 1 from left to right.
        QList<QLabel*> levels;
        // Labels lower than 2000 twips are taken as the captions over the second picture, whose
        // top is 2760 twips, and not those over the first, whose top is 330.
        for (QLabel* l : page->fraPrintLayout->findChildren<QLabel*>())
            if (l->text().startsWith(QLatin1String("Level")) && l->y() > twipsToPixels(2000))
                levels.append(l);
        // Sorted by x so first() and last() are the leftmost and rightmost captions.
        std::sort(levels.begin(), levels.end(), [](QLabel* a, QLabel* b) { return a->x() < b->x(); });
        QCOMPARE(levels.size(), 4);
        QCOMPARE(levels.first()->text(), QStringLiteral("Level 4"));
        QCOMPARE(levels.last()->text(), QStringLiteral("Level 1"));
    }

    void frameLayoutFollowsTheWindowSize_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<double>("H");
        QTest::addColumn<QPointF>("printFormat");
        QTest::addColumn<QPointF>("print");
        // In both rows the Print Format origin is the Print origin plus (250, 100), and growing
        // the window by 2280 x 2150 twips moves both origins by half that, 1140 x 1075.
        QTest::newRow("minimum") << 9720.0 << 6850.0 << QPointF(285, 425) << QPointF(35, 325);
        QTest::newRow("larger") << 12000.0 << 9000.0 << QPointF(1425, 1500) << QPointF(1175, 1400);
    }
    void frameLayoutFollowsTheWindowSize()
    {
        QFETCH(double, W);
        QFETCH(double, H);
        QFETCH(QPointF, printFormat);
        QFETCH(QPointF, print);
        // The static origin calculations are checked first, then the same numbers must come out as
        // pixel positions once applyLayout runs on a real window.
        QCOMPARE(TabPrintFormatPage::layoutFrameOrigin(W, H), printFormat);
        QCOMPARE(TabPrintPage::positionsFrameOrigin(W, H), print);
        PrintFixture fx;
        frmMain main;
        main.printFormat()->applyLayout(W, H);
        main.print()->applyLayout(W, H);
        QCOMPARE(main.printFormat()->fraPrintLayout->pos(),
                 QPoint(twipsToPixels(printFormat.x()), twipsToPixels(printFormat.y())));
        QCOMPARE(main.print()->fraPrintPositions->pos(),
                 QPoint(twipsToPixels(print.x()), twipsToPixels(print.y())));
    }

    void clickingAPictureChoosesTheLevelOrder()
    {
        PrintFixture fx;
        frmMain main;
        TabPrintFormatPage* page = main.printFormat();
        // The second picture stores layout 3 and the first stores layout 2; the marker follows the
        // picture clicked.
        QTest::mouseClick(page->imgLayout[1], Qt::LeftButton);
        QVERIFY(page->rctSelectedFormat[0]->isHidden());
        QVERIFY(!page->rctSelectedFormat[1]->isHidden());
        QCOMPARE(gRubric->PrintOptions()->Layout(), 3);
        QVERIFY(main.state().mblnRubricChanged);
        // The changed flag is cleared between clicks so the second click is shown to set it again
        // on its own.
        main.state().mblnRubricChanged = false;
        QTest::mouseClick(page->imgLayout[0], Qt::LeftButton);
        QCOMPARE(gRubric->PrintOptions()->Layout(), 2);
        QVERIFY(!page->rctSelectedFormat[0]->isHidden());
        QVERIFY(page->rctSelectedFormat[1]->isHidden());
        QVERIFY(main.state().mblnRubricChanged);
    }

    void printTabControlsStandWhereTheDesignPutsThem()
    {
        PrintFixture fx;
        frmMain main;
        TabPrintPage* p = main.print();
        QCOMPARE(p->fraRubricSettings->title(), QStringLiteral("Rubric Settings"));
        QCOMPARE(p->fraRubricSettings->geometry(), twips(90, 150, 9105, 885));
        QCOMPARE(p->txtfontsize->geometry(), twips(5310, 210, 435, 315));
        QCOMPARE(p->txtfontsize->text(), QStringLiteral("8"));
        // The bar runs 0 to 6 and starts at 4, matching the box's 8;
        // theScrollBarOffersTwelveDownToSix shows how bar values map to sizes.
        QCOMPARE(p->vsclfontsize->minimum(), 0);
        QCOMPARE(p->vsclfontsize->maximum(), 6);
        QCOMPARE(p->vsclfontsize->value(), 4);
        QVERIFY(p->optOrientation[0]->isChecked());
        QCOMPARE(p->chkfullexp->text(), QStringLiteral("Print expectations in full"));
        QCOMPARE(p->chkmarkingcol->text(), QStringLiteral("Include Marking Column"));
        QVERIFY(!p->chkfullexp->isChecked());
        QVERIFY(!p->chkmarkingcol->isChecked());
        QCOMPARE(p->cmdPrintStudent->geometry(), twips(7890, 180, 1050, 1005));
        // simplified() compares the caption with any line break or repeated spacing inside it
        // folded to single spaces.
        QCOMPARE(p->cmdExportWP->text().simplified(), QStringLiteral("WordPerfect Export"));
        QCOMPARE(p->cmdExport->text().simplified(), QStringLiteral("MSWord Export"));
        QCOMPARE(p->cmdPreviewStudent->text(), QStringLiteral("Preview"));
        QCOMPARE(p->cmdPrintPreviewInfoSheet->geometry(), twips(7260, 240, 800, 765));
        QCOMPARE(p->cmdPrintCheckSheet->geometry(), twips(8145, 2070, 800, 765));
        // The export buttons of the three sheets stay hidden while the rubric's own export shows.
        QVERIFY(p->cmdExportInfoSheet->isHidden());
        QVERIFY(p->cmdExportLevelSheet->isHidden());
        QVERIFY(p->cmdExportCheckSheet->isHidden());
        QVERIFY(!p->cmdExport->isHidden());
        QVERIFY(p->Label11->font().bold());
        QVERIFY(p->Label11->text().startsWith(QLatin1String("The Rubric....")));
        QCOMPARE(p->cmdPrintStudent->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    }

    void orientationIsStoredAndMarksTheRubricChanged()
    {
        PrintFixture fx;
        frmMain main;
        TabPrintPage* p = main.print();
        p->optOrientation[1]->click();
        QCOMPARE(gRubric->PrintOptions()->Orientation(), 1);
        QVERIFY(main.state().mblnRubricChanged);
        main.state().mblnRubricChanged = false;
        p->optOrientation[0]->click();
        QCOMPARE(gRubric->PrintOptions()->Orientation(), 0);
        QVERIFY(main.state().mblnRubricChanged);
        main.state().mblnRubricChanged = false;
        // Clicking the radio that is already checked stores nothing new, so the changed flag stays
        // clear.
        p->optOrientation[0]->click(); // already chosen: no change
        QVERIFY(!main.state().mblnRubricChanged);
    }

    void typedFontSizes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("logLines");
        // Typed sizes are clamped to 8 to 12: 20 shows and stores 12, 5 shows and stores 8, and
        // 12.4 is cut to 12; within range a fraction stays in the box while the stored size rounds
        // half to even, 9.5 to 10 and 8.5 to 8.
        QTest::newRow("20") << QStringLiteral("20") << QStringLiteral("12") << 12 << 0;
        QTest::newRow("5") << QStringLiteral("5") << QStringLiteral("8") << 8 << 0;
        QTest::newRow("10") << QStringLiteral("10") << QStringLiteral("10") << 10 << 0;
        QTest::newRow("12.4") << QStringLiteral("12.4") << QStringLiteral("12") << 12 << 0;
        QTest::newRow("9.5") << QStringLiteral("9.5") << QStringLiteral("9.5") << 10 << 0;
        QTest::newRow("8.5") << QStringLiteral("8.5") << QStringLiteral("8.5") << 8 << 0;
        // Letters leave 12 in the box and the store, with one error line each from the change and
        // the lost-focus handlers; an empty box keeps the stored 11 and logs nothing.
        QTest::newRow("letters") << QStringLiteral("abc") << QStringLiteral("12") << 12 << 2;
        QTest::newRow("empty") << QString() << QString() << 11 << 0;
    }
    void typedFontSizes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, box);
        QFETCH(int, fontSize);
        QFETCH(int, logLines);
        PrintFixture fx;
        frmMain main;
        TabPrintPage* p = main.print();
        // A starting size of 11 lies inside the clamp but matches no row's result except the empty
        // one, so any stored change also shows as the changed flag checked last.
        gRubric->PrintOptions()->setFontSize(11);
        p->txtfontsize->setText(typed);
        // Setting the text runs the change handling and leave() runs the lost-focus handling; both
        // must run before the box and the store are compared.
        leave(p->txtfontsize);
        QCOMPARE(p->txtfontsize->text(), box);
        QCOMPARE(int(gRubric->PrintOptions()->FontSize()), fontSize);
        QCOMPARE(fx.errorLogLines().size(), logLines);
        if (logLines == 2) {
            // Each handler logs error 13 under its own procedure name, the change handler's line
            // first.
            QVERIFY(fx.errorLogLines()[0].contains(QLatin1String("|txtFontSize_Change|13|")));
            QVERIFY(fx.errorLogLines()[1].contains(QLatin1String("|txtfontsize_LostFocus|13|")));
        }
        QCOMPARE(main.state().mblnRubricChanged, fontSize != 11);
    }

    void theScrollBarOffersTwelveDownToSix()
    {
        PrintFixture fx;
        frmMain main;
        TabPrintPage* p = main.print();
        // In every value set here the box shows 12 minus the bar value: 5 gives 7, 6 gives 6 and 0
        // gives 12, the same mapping that puts the initial 4 at 8.
        p->vsclfontsize->setValue(5);
        QCOMPARE(p->txtfontsize->text(), QStringLiteral("7"));
        QCOMPARE(int(gRubric->PrintOptions()->FontSize()), 7);
        QVERIFY(main.state().mblnRubricChanged);
        p->vsclfontsize->setValue(6);
        QCOMPARE(p->txtfontsize->text(), QStringLiteral("6"));
        QCOMPARE(int(gRubric->PrintOptions()->FontSize()), 6);
        p->vsclfontsize->setValue(0);
        QCOMPARE(p->txtfontsize->text(), QStringLiteral("12"));
        // Typing never moves the scroll bar.
        p->txtfontsize->setText(QStringLiteral("9"));
        QCOMPARE(p->vsclfontsize->value(), 0);
    }

    void printAsksForThePrinterAndPrintsTheChosenDocument()
    {
        PrintFixture fx;
        TestDialogs dialogs;
        TestMessenger messenger;
        frmMain main;
        TabPrintPage* p = main.print();
        // Both boxes are ticked and size 10 is typed before printing, so the PDF must show the
        // marking column's heading and the full expectation text, and the report chosen ends in
        // 1-4mk.rpt rather than the 1-4.rpt the preview uses with the boxes clear.
        p->chkmarkingcol->setChecked(true);
        p->chkfullexp->setChecked(true);
        p->txtfontsize->setText(QStringLiteral("10"));
        const QString pdf = fx.path(QStringLiteral("rubric.pdf"));
        // The next printer dialog is answered by printing into this file, so the one dialog
        // counted and the file existing together show that the print went through the dialog.
        dialogs.answerPrintNext(pdf);
        p->cmdPrintStudent->click();
        QCOMPARE(dialogs.printDialogsShown, 1);
        QVERIFY(QFile::exists(pdf));
        const QString text = flat(pdfText(pdf));
        QVERIFY(text.contains(QLatin1String("Mark")));
        QVERIFY(text.contains(QLatin1String("D1 : assess the impacts of structures on the community")));
        QVERIFY(modCrystalPrinting::mcrxReport->filePath().endsWith(QLatin1String("cryRubrics 1-4mk.rpt")));
        QCOMPARE(messenger.messages().size(), 0);
        QVERIFY(fx.errorLogLines().isEmpty());
    }

    // Printing into a PDF file on a disk that is full, from the Print tab and from the preview window:
    // the PDF printed before stays byte for byte, the teacher is told, the failure is logged, and the
    // next print onto a disk with room works again.
    void printingToAPdfOnAFullDiskKeepsTheOldPdf()
    {
        SmallTmpfs disk(128);
        // Mounting the small tmpfs needs root where mount is allowed, so elsewhere the test is
        // skipped rather than failed.
        if (!disk.available())
            QSKIP("a tmpfs can be mounted only by root where mount is allowed");
        PrintFixture fx;
        TestDialogs dialogs;
        TestMessenger messenger;
        frmMain main;
        const QString pdf = disk.path(QStringLiteral("rubric.pdf"));
        dialogs.answerPrintNext(pdf);
        main.print()->cmdPrintStudent->click();
        // The bytes of the first, successful print are the reference that every failed print must
        // leave untouched.
        const QByteArray old = readBytes(pdf);
        QVERIFY(flat(pdfText(pdf)).contains(QLatin1String("Bridge Building Challenge")));

        // fill() uses up the free space with a file named filler, which is removed again below to
        // make room.
        disk.fill();
        dialogs.answerPrintNext(pdf);
        main.print()->cmdPrintStudent->click();
        QCOMPARE(readBytes(pdf), old);
        QCOMPARE(messenger.messages().size(), 1);
        // The message starts with the path and goes on with the failure's cause, which is not
        // compared.
        QVERIFY(messenger.lastText().startsWith(QStringLiteral("The PDF file '%1' could not be written: ").arg(pdf)));
        QCOMPARE(fx.errorLogLines().size(), 1);

        // The preview is opened on the full disk too; its own print button must fail the same way,
        // adding a second message and a log line naming frmCrystalPrinting_Print.
        main.print()->cmdPreviewStudent->click();
        frmCrystalPrinting* preview = frmCrystalPrinting::loaded();
        QVERIFY(preview);
        dialogs.answerPrintNext(pdf);
        preview->CRViewer1->printButton()->click();
        QCOMPARE(readBytes(pdf), old);
        QCOMPARE(messenger.messages().size(), 2);
        QVERIFY(fx.errorLogLines().last().contains(QLatin1String("frmCrystalPrinting_Print")));

        QVERIFY(QFile::remove(disk.path(QStringLiteral("filler"))));
        preview->close();
        // A new title makes the next PDF's text differ from the old one, so success shows in the
        // content and not just in the file existing; the message count stays at 2.
        gRubric->Info()->setTitle(QStringLiteral("Printed Once Room Was Made"));
        dialogs.answerPrintNext(pdf);
        main.print()->cmdPrintStudent->click();
        QVERIFY(flat(pdfText(pdf)).contains(QLatin1String("Printed Once Room Was Made")));
        QCOMPARE(messenger.messages().size(), 2);
        modCrystalPrinting::Printer().setOutputFileName(QString());
    }

    void everySheetPrintsThroughItsButton_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("title");
        QTest::newRow("info sheet") << QStringLiteral("cmdPrintInfoSheet")
                                    << QStringLiteral("Teacher's Companion Information Sheet");
        QTest::newRow("level sheet") << QStringLiteral("cmdPrintLevelSheet")
                                     << QStringLiteral("Leveled Marking Sheet");
        QTest::newRow("check sheet") << QStringLiteral("cmdPrintCheckSheet")
                                     << QStringLiteral("Checklist Marking Sheet");
    }
    void everySheetPrintsThroughItsButton()
    {
        QFETCH(QString, button);
        QFETCH(QString, title);
        PrintFixture fx;
        TestDialogs dialogs;
        frmMain main;
        // Landscape is chosen first, and every sheet must come out as a 792 x 612 point page,
        // Letter turned on its side.
        main.print()->optOrientation[1]->click();
        const QString pdf = fx.path(QStringLiteral("sheet.pdf"));
        dialogs.answerPrintNext(pdf);
        main.print()->findChild<QToolButton*>(button)->click();
        QVERIFY(flat(pdfText(pdf)).contains(title));
        QVERIFY(pdfInfo(pdf).simplified().contains(QLatin1String("792 x 612 pts")));
    }

    void cancellingThePrinterDialogPrintsNothingAndLogsNothing()
    {
        PrintFixture fx;
        TestDialogs dialogs;
        frmMain main;
        // No answer is queued, so the one printer dialog shown is cancelled.
        main.print()->cmdPrintLevelSheet->click();
        QCOMPARE(dialogs.printDialogsShown, 1);
        QVERIFY(!modCrystalPrinting::mcrxReport);
        QVERIFY(fx.errorLogLines().isEmpty());
        // An empty HeaderInfo table shows that the report data is filled only after the dialog is
        // accepted.
        QCOMPARE(fx.rows(QStringLiteral("HeaderInfo")).size(), 0); // not even filled
    }

    void previewShowsThePagesInAReusedWindow()
    {
        PrintFixture fx;
        TestDialogs dialogs;
        frmMain main;
        QVERIFY(!frmCrystalPrinting::loaded());
        main.print()->cmdPreviewStudent->click();
        QCOMPARE(dialogs.printDialogsShown, 0);
        frmCrystalPrinting* w = frmCrystalPrinting::loaded();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Print Preview"));
        QCOMPARE(w->cmdClose->text(), QStringLiteral("&Close"));
        QVERIFY(w->windowState() & Qt::WindowMaximized);
        QCOMPARE(w->CRViewer1->pageCount(), 1);
        QVERIFY(w->CRViewer1->printButton()->isEnabled());
        QCOMPARE(w->CRViewer1->pageLabel()->text(), QStringLiteral("Page 1 of 1"));
        QVERIFY(
            w->CRViewer1->reportSource()->report->filePath().endsWith(QLatin1String("cryRubrics 1-4.rpt")));

        // A second preview reuses the window and replaces its report.
        main.print()->cmdPreviewCheckSheet->click();
        // The second preview returns the same window pointer, so the window is reused and only its
        // report is replaced.
        QCOMPARE(frmCrystalPrinting::loaded(), w);
        QVERIFY(w->CRViewer1->reportSource()->report->filePath().endsWith(QLatin1String("cryChecklist.rpt")));

        // Zoom changes the drawn size of the page.
        w->CRViewer1->setZoomPercent(100);
        const int at100 = w->CRViewer1->pagesView()->width();
        w->CRViewer1->setZoomPercent(200);
        // Doubling the zoom requires only more than 1.5 times the width drawn at 100 percent, not
        // exactly double.
        QVERIFY(w->CRViewer1->pagesView()->width() > at100 * 3 / 2);

        // Its own print button prints the same pages after the printer dialog.
        const QString pdf = fx.path(QStringLiteral("from-preview.pdf"));
        dialogs.answerPrintNext(pdf);
        w->CRViewer1->printButton()->click();
        QVERIFY(flat(pdfText(pdf)).contains(QLatin1String("Checklist Marking Sheet")));
        QCOMPARE(pdfPageCount(pdf), w->CRViewer1->pageCount());

        w->cmdClose->click();
        QVERIFY(w->isHidden());
        // Close only hides the window and its deletion is deferred, so posted DeferredDelete
        // events are run before loaded() is expected to be null again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmCrystalPrinting::loaded());
    }

    // "Page Width" is chosen when the preview opens: the page fills the width of the room it is shown in,
    // at once and after every resize, with no resize needed first.
    void previewOpensAtPageWidth()
    {
        PrintFixture fx;
        frmMain main;
        main.print()->cmdPreviewStudent->click();
        frmCrystalPrinting* w = frmCrystalPrinting::loaded();
        QVERIFY(w);
        ReportViewer* viewer = w->CRViewer1;
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // PageWidth must be the fit both in the viewer and in its zoom box before any resize.
        QCOMPARE(viewer->fit(), ReportViewer::Fit::PageWidth);
        QCOMPARE(viewer->zoomBox()->currentText(), QStringLiteral("Page Width"));
        // The page is drawn as wide as the room, give or take the pixel lost to rounding.
        const auto fillsTheWidth = [viewer] {
            return std::abs(viewer->pagesView()->width() - viewer->pagesRoom()->width()) <= 1;
        };
        // The room must be over 400 pixels wide so the fit check cannot pass on a room that has
        // not been laid out.
        QVERIFY(viewer->pagesRoom()->width() > 400);
        QVERIFY2(fillsTheWidth(), qPrintable(QStringLiteral("%1 in %2").arg(viewer->pagesView()->width())
                                                 .arg(viewer->pagesRoom()->width())));
        for (const QSize size : {QSize(700, 500), QSize(1100, 800)}) {
            // The window is taken out of the maximized state first so that resize() applies.
            w->setWindowState(Qt::WindowNoState);
            w->resize(size);
            // QTRY_VERIFY keeps processing events until the fit holds or it times out, since the
            // new width reaches the pages through the event loop.
            QTRY_VERIFY(fillsTheWidth());
        }

        // A viewer given its report before its window first shows, at the size it will keep (as a window
        // the system opens maximized): the page fits once the viewer has its room, with no resize after.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* fresh = new ReportViewer(&window);
        layout->addWidget(fresh);
        window.resize(900, 700);
        // The fresh viewer shares the open preview's report source and gets it before its window
        // first shows, after its final size is set.
        fresh->setReportSource(viewer->reportSource());
        fresh->viewReport();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The size is checked so that the fit below cannot have come from a later resize.
        QCOMPARE(window.size(), QSize(900, 700));
        QVERIFY(fresh->pagesRoom()->width() > 400);
        QVERIFY2(std::abs(fresh->pagesView()->width() - fresh->pagesRoom()->width()) <= 1,
                 qPrintable(QStringLiteral("%1 in %2").arg(fresh->pagesView()->width())
                                .arg(fresh->pagesRoom()->width())));

        w->cmdClose->click();
        // Runs the deferred deletion so the preview window is gone before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aLongPreviewCountsItsPages()
    {
        PrintFixture fx;
        frmMain main;
        auto& knowledge = *gRubric->Categories()->KnowledgeCriteria();
        // Sixty extra knowledge criteria, each with a long, wrapping description and four level
        // texts, push the student rubric to at least three pages.
        for (int i = 0; i < 60; ++i)
            addCriterion(
                knowledge, QStringLiteral("Extra criterion %1 with a longer description to wrap").arg(i),
                {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")});
        main.print()->cmdPreviewStudent->click();
        auto* viewer = frmCrystalPrinting::loaded()->CRViewer1;
        QVERIFY(viewer->pageCount() >= 3);
        // The page label counts from the first page and names the total the viewer reports.
        QCOMPARE(viewer->pageLabel()->text(), QStringLiteral("Page 1 of %1").arg(viewer->pageCount()));
    }
};

QTEST_MAIN(PrintTabsTest)
#include "tst_print_tabs.moc"
