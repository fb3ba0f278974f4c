// The directly printed documents on a QPrinter writing a PDF file, read back with pdftotext -bbox: every
// text of the display list stands on its page where the layout put it (within 3 points), in order, on pages
// of the right number, size and orientation.
#include "DirectPrintFixture.h"
#include "PrintedPageInvariants.h"
#include "RecordingDevice.h"
#include "support/PdfWords.h"
#include "support/TestMessenger.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace vy;
using namespace vy::test;

// Registers DirectDocument with the meta-type system, which QTest::addColumn<DirectDocument> and
// QFETCH need in order to carry it as a data column.
Q_DECLARE_METATYPE(vy::test::DirectDocument)

namespace {

// pdftotext boxes are in points and the layout works in twips at 20 to the point, so 3 pt here
// matches the 60-twip check on the level headings.
constexpr double kTolerancePt = 3.0; // 60 twips

} // namespace

class DirectPrintPdfTest : public QObject {
    Q_OBJECT

private slots:
    // Orientation 0 is portrait and 1 landscape, as the page-size check below shows. extraCriteria
    // adds criteria to push the document past one page, and full is passed on to printDirectToPdf.
    void textsStandWhereTheLayoutPutsThem_data()
    {
        QTest::addColumn<DirectDocument>("document");
        QTest::addColumn<int>("orientation");
        QTest::addColumn<int>("extraCriteria");
        QTest::addColumn<bool>("full");
        // Thirty extra criteria make the rubric run onto a second page, which the lastPage check
        // below requires.
        QTest::newRow("rubric, two pages") << DirectDocument::Rubric << 0 << 30 << false;
        QTest::newRow("rubric, landscape, in full") << DirectDocument::Rubric << 1 << 0 << true;
        QTest::newRow("leveled sheet") << DirectDocument::LeveledSheet << 0 << 0 << false;
        QTest::newRow("checklist sheet, landscape") << DirectDocument::ChecklistSheet << 1 << 0 << false;
        QTest::newRow("companion sheet, two pages") << DirectDocument::CompanionSheet << 0 << 40 << false;
    }
    void textsStandWhereTheLayoutPutsThem()
    {
        QFETCH(DirectDocument, document);
        QFETCH(int, orientation);
        QFETCH(int, extraCriteria);
        QFETCH(bool, full);
        // A fresh fixture for each row, so one row's orientation and criteria do not carry into
        // the next.
        DirectPrintFixture fx;
        TestMessenger messenger; // answers the multi-page warning with OK
        fx.rubric->PrintOptions()->setOrientation(orientation);
        fx.addManyCriteria(extraCriteria);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("direct.pdf"));
        PrintList<clsPrintText> laidOut;
        QStringList pageFaults;
        // Returns the index of the last page, counted from 0, and fills laidOut with the display
        // list. The callback gets the DirectPrint and PrintDevice and checks the page invariants
        // there; only the list of faults is carried out of it.
        const int lastPage = printDirectToPdf(*fx.rubric, document, pdf, full, &laidOut,
                                              [&](const DirectPrint& print, const PrintDevice& device) {
                                                  pageFaults = printedPageFaults(print, document, device);
                                              });
        QVERIFY2(pageFaults.isEmpty(), qPrintable(pageFaults.join(QLatin1Char('\n'))));
        // A single-page print raises no message; any longer print raises exactly one, the
        // multi-page warning.
        QCOMPARE(messenger.messages().size(), lastPage > 0 ? 1 : 0);
        if (extraCriteria > 0)
            QVERIFY(lastPage >= 1);

        const QList<PdfPage> pages = pdfWords(pdf);
        // lastPage is zero-based, so one page gives lastPage 0 and pages.size() 1.
        QCOMPARE(pages.size(), lastPage + 1);
        for (const PdfPage& page : pages)
            QCOMPARE(page.size, orientation == 0 ? QSizeF(612, 792) : QSizeF(792, 612));

        // Each text's first word: on its page, at (Left, Top). Items whose first word does not fit their
        // column start a line lower and are left out, as are blank texts.
        RecordingDevice metrics;
        int checked = 0;
        QList<int> lastIndexOnPage(pages.size(), -1);
        for (const auto& item : laidOut) {
            // The text up to its first space. A text with no space comes back whole.
            const QString first = item->Text().section(QLatin1Char(' '), 0, 0);
            // A blank text or one whose first word holds a line break has no first word that
            // pdftotext would report as a single word.
            if (first.isEmpty() || first.contains(QLatin1Char('\n')) || first.contains(QLatin1Char('\r')))
                continue;
            metrics.setFont(item->Font());
            metrics.setFontSize(item->Size());
            metrics.setFontBold(item->Bold());
            // If the first word and a space do not fit between Left and Right, the layout moves it
            // a line down, so (Left, Top) would not hold for it.
            if (item->Left() + metrics.TextWidth(first + QLatin1Char(' ')) > item->Right())
                continue;
            // Page() indexes the pdftotext pages directly, both counted from 0.
            const PdfPage& page = pages.at(item->Page());
            // Twips to points: for example Left 1440, Top 2880 becomes (72, 144).
            const QPointF wanted(item->Left() / 20.0, item->Top() / 20.0);
            // A word such as "Level" can occur many times on a page, so the occurrence whose
            // top-left lies nearest the wanted point is taken.
            int best = -1;
            double bestDistance = 1e9;
            for (int i = 0; i < page.words.size(); ++i) {
                if (page.words[i].text != first)
                    continue;
                // The straight-line distance in points between the top-left of the word's box and
                // the laid-out position.
                const double d = QLineF(page.words[i].box.topLeft(), wanted).length();
                if (d < bestDistance)
                    bestDistance = d, best = i;
            }
            // Fails both when the word is missing from the page (best stays -1) and when even the
            // nearest copy lies more than 3 pt away. The message gives the position in twips and
            // the distance in points.
            QVERIFY2(best >= 0 && bestDistance <= kTolerancePt,
                     qPrintable(QStringLiteral("\"%1\" on page %2 at %3,%4 twips: off by %5 pt")
                                    .arg(item->Text()).arg(item->Page()).arg(item->Left()).arg(item->Top())
                                    .arg(bestDistance)));
            ++checked;
        }
        // With at least 20 texts checked, the filters above cannot drop nearly everything and let
        // the test pass with almost nothing tested.
        QVERIFY(checked >= 20);
    }

    void theRubricsSectionsComeInOrder()
    {
        DirectPrintFixture fx;
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("rubric.pdf"));
        QStringList pageFaults;
        printDirectToPdf(*fx.rubric, DirectDocument::Rubric, pdf, false, nullptr,
                         [&](const DirectPrint& print, const PrintDevice& device) {
                             pageFaults = printedPageFaults(print, DirectDocument::Rubric, device);
                         });
        QVERIFY2(pageFaults.isEmpty(), qPrintable(pageFaults.join(QLatin1Char('\n'))));
        const QList<PdfPage> pages = pdfWords(pdf);
        QCOMPARE(pages.size(), 1);
        // The page's words in the order pdftotext gives them.
        const QStringList words = pages.first().texts();
        QStringList wanted{QStringLiteral("Maple"),    QStringLiteral("Name:"),    QStringLiteral("Bridge"),
                           QStringLiteral("Expectations:"), QStringLiteral("Criteria"), QStringLiteral("Knowledge/Understanding"),
                           QStringLiteral("Thinking/Inquiry"), QStringLiteral("Communication"), QStringLiteral("Application"),
                           QStringLiteral("Comments:"), QStringLiteral("Prepared"), QStringLiteral("c:\\path")};
        // Each wanted word is looked for after the previous match, so the words must come in this
        // order, with any other words allowed between them. Starting at -1 makes the first search
        // begin at index 0.
        qsizetype at = -1;
        for (const QString& w : wanted) {
            const qsizetype next = words.indexOf(w, at + 1);
            QVERIFY2(next > at, qPrintable(w));
            at = next;
        }
        // The header split of the rubric: the right part starts at D_Line (6684 twips).
        QVERIFY(std::abs(pages.first().find(QStringLiteral("Name:")).box.left() - 6684 / 20.0) <= kTolerancePt);
        // The level headings start at the column anchors B1..E1.
        const clsAnchors a = DirectPrint::RubricAnchors(720, 10660);
        const PdfPage& p = pages.first();
        // The left edges of the "Level" words, turned back into twips to compare them with the
        // anchors.
        QList<double> levelX;
        for (const PdfWord& w : p.words)
            if (w.text == QLatin1String("Level"))
                levelX.append(w.box.left() * 20.0);
        // Exactly four "Level" words, one for each level heading.
        QCOMPARE(levelX.size(), 4);
        // Compared pairwise, so the i-th "Level" word in pdftotext's order must stand at the i-th
        // anchor, from left to right.
        const QList<int32_t> anchors{a.B1(), a.C1(), a.D1(), a.E1()};
        for (int i = 0; i < 4; ++i)
            QVERIFY(std::abs(levelX[i] - anchors[i]) <= 60);
    }
};

// QTEST_MAIN supplies main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(DirectPrintPdfTest)
#include "tst_directprint_pdf.moc"
