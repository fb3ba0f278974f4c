/*
 * Keeps the maker's name, contact details, web addresses and the fixed texts of the splash screen,
 * About box and Setup tab in one place, and paints the splash picture. The page addresses are
 * built on webSite, and the longer texts on makerName, makerPostalLines, supportPhone and
 * faxNumber, so changing one of these changes every text that uses it. splashPicture and
 * splashRule both work from titleGrid, which keeps the rule on the grid's bottom line.
 */
#include "ui/common/ProgramIdentity.h"

#include "document/SupportContact.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFonts.h"

#include <QLinearGradient>
#include <QPainter>

namespace vy::identity {

QString makerName()
{
    return QStringLiteral("Vellumry Learning Tools");
}

QStringList makerPostalLines()
{
    return {QStringLiteral("120 Example Street, Suite 4"), QStringLiteral("Sampletown, ON"),
            QStringLiteral("A1B 2C3")};
}

QString supportPhone()
{
    return QStringLiteral("1-800-555-0142");
}
QString faxNumber()
{
    return QStringLiteral("1-800-555-0143");
}
QString supportMail()
{
    return QStringLiteral("support@example.org");
}
void installSupportContact()
{
    // The phone and mail are read at the moment of this call and passed down in one step.
    setSupportContact({supportPhone(), supportMail()});
}

QString commentsMail()
{
    return QStringLiteral("comments@example.org");
}
QString webSite()
{
    return QStringLiteral("https://www.example.org/vellumry");
}
QString faqUrl()
{
    // webSite ends without a slash, so each page path brings its own leading one.
    return webSite() + QStringLiteral("/faq.shtml");
}
QString updateUrl()
{
    return webSite() + QStringLiteral("/update.html");
}
QString webLibraryRoot()
{
    return webSite() + QStringLiteral("/private");
}
QString rubricSubmissionUrl()
{
    return webSite() + QStringLiteral("/submitrubric.cgi");
}

QString splashCompanyText()
{
    // One name line plus the three postal lines, joined by newlines, gives the four lines the
    // header promises.
    return (QStringList{makerName()} + makerPostalLines()).join(QLatin1Char('\n'));
}

QString splashWarningText()
{
    return QStringLiteral("This program is protected by copyright law. Copying or distributing it, in whole "
                          "or in part, without the written permission of the maker is not allowed.");
}

QString splashExpectationsText()
{
    return QStringLiteral("Expectations: the program's sample curriculum.\n"
                          "Copyright of their publisher.\n"
                          "Reproduced with permission.");
}

QString setupAboutText()
{
    return QStringLiteral("Vellumry, copyright 1999 - 2003 %1.\n\n"
                          "The curriculum expectations are copyright of their publisher, "
                          "1999, 2000, 2001, 2002.")
        .arg(makerName());
}

QStringList aboutMakerLines()
{
    // Six entries in all: the name, the three postal lines, then the phone line and the fax line.
    return QStringList{makerName()} + makerPostalLines() +
           QStringList{QStringLiteral("Toll free: %1").arg(supportPhone()),
                       QStringLiteral("Fax: %1").arg(faxNumber())};
}

namespace {

// The grid behind the title, in the picture's pixels; its lines run along all four edges.
QRect titleGrid()
{
    // The grid starts 300 twips in and its width is 7500 − 600 twips, which leaves about 300 twips
    // of margin on each side of the 7500-twip picture. It starts 700 twips down and is 1400 twips
    // tall.
    return QRect(twipsToPixels(300), twipsToPixels(700), twipsToPixels(7500) - twipsToPixels(600),
                 twipsToPixels(1400));
}

} // namespace

QPixmap splashPicture()
{
    const QSize size(twipsToPixels(7500), twipsToPixels(4500));
    QPixmap picture(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient parchment(0, 0, 0, size.height());
    parchment.setColorAt(0.0, vbColor(0x00E6F5FB));
    parchment.setColorAt(1.0, vbColor(0x00C8E4F0));
    p.fillRect(picture.rect(), parchment);

    // A faint rubric grid behind the title, clear of the labels the splash screen and the About box put
    // over the picture (versions at the top left, everything else below the rule).
    const QRect grid = titleGrid();
    p.setPen(QPen(vbColor(0x00B0C8D8), 1));
    // Six vertical lines make five columns; the line for col 5 lands at left + width, one pixel
    // past QRect::right().
    for (int col = 0; col <= 5; ++col) {
        const int x = grid.left() + grid.width() * col / 5;
        p.drawLine(x, grid.top(), x, grid.bottom());
    }
    // Five horizontal lines make four rows; the last one, at top + height, is the line splashRule
    // covers.
    for (int row = 0; row <= 4; ++row) {
        const int y = grid.top() + grid.height() * row / 4;
        p.drawLine(grid.left(), y, grid.right(), y);
    }

    p.setPen(vbColor(0x00800000));
    p.setFont(vbFont(QStringLiteral("Times New Roman"), 36, true, true));
    p.drawText(QRect(grid.left(), grid.top(), grid.width(), twipsToPixels(1000)), Qt::AlignCenter,
               QStringLiteral("Vellumry"));
    p.setFont(vbFont(QStringLiteral("Arial"), 11));
    // The subtitle box starts 950 twips into the grid, so it overlaps the last 50 twips of the
    // title's box.
    p.drawText(QRect(grid.left(), grid.top() + twipsToPixels(950), grid.width(), twipsToPixels(400)),
               Qt::AlignCenter, QStringLiteral("Marking rubrics from the curriculum"));

    p.fillRect(splashRule(), vbColor(0x00800000));
    return picture;
}

QRect splashRule()
{
    // The grid's bottom edge: the About box's "Credits" caption stands right below it (2145 twips down
    // the picture), so the rule may come no lower.
    const QRect grid = titleGrid();
    // width + 1 makes the rule reach x = left + width, where the last column line is drawn; its 2
    // pixels of height run downward from the last row line.
    return QRect(grid.left(), grid.top() + grid.height(), grid.width() + 1, 2);
}

} // namespace vy::identity
