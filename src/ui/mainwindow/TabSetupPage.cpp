/*
 * Builds the Setup tab: three picture buttons (New, Open, Template), each beside a bold
 * description label, and a centred, word-wrapped label below them. The pictures are painted from
 * code at 720 twips square, and drawnIcon is given a function that makes the picture rather than a
 * finished pixmap. Clicks are handed to the window's document commands. applyLayout changes only
 * positions: tops for all seven widgets, plus the left of the about label, all taken from
 * layout::setupLayout. Widths and heights stay as the constructor set them.
 */
#include "ui/mainwindow/TabSetupPage.h"

#include "ui/controls/DrawnIcon.h"
#include "ui/controls/PagePictures.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFonts.h"
#include "ui/controls/VbTabControl.h"
#include "ui/mainwindow/DocumentCommands.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/mainwindow/frmMain.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace vy {
namespace {

// The pictures of the three commands. They are drawn, and only when first shown: the page is the first
// the teacher sees, and reading picture files before the window shows would keep it waiting.
enum class Command { New, Open, Template };

// Every coordinate is a fraction of s, so the same drawing fits any side length that drawnPicture
// hands the lambda.
QPixmap commandPicture(Command command, int size)
{
    return drawnPicture(size, [command](QPainter& p, double s) {
        switch (command) {
        // New is a blank page with a green plus sign. Its strokes cross at (0.76 s, 0.77 s), so
        // the plus overhangs the page's right edge at 0.78 s.
        case Command::New:
            drawPage(p, QRectF(s * 0.18, s * 0.05, s * 0.6, s * 0.88));
            p.setPen(QPen(QColor(0x2e, 0x8b, 0x3e), s * 0.09, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(s * 0.76, s * 0.62), QPointF(s * 0.76, s * 0.92));
            p.drawLine(QPointF(s * 0.61, s * 0.77), QPointF(s * 0.91, s * 0.77));
            break;
        // Open is drawn in order: the darker back of the folder, then a page with three text
        // lines, then the front flap over them. Because the flap is drawn last, the page looks as
        // if it stands inside the folder.
        case Command::Open: {
            const QColor folder(0xe8, 0xb8, 0x3a);
            p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1.2));
            p.setBrush(folder.darker(115));
            p.drawRect(QRectF(s * 0.06, s * 0.3, s * 0.8, s * 0.58)); // back of the folder
            drawPage(p, QRectF(s * 0.22, s * 0.1, s * 0.5, s * 0.6));
            drawTextLines(p, QRectF(s * 0.28, s * 0.18, s * 0.36, s * 0.36), 3);
            p.setPen(QPen(QColor(0x80, 0x60, 0x10), 1.2));
            p.setBrush(folder);
            const QPointF front[] = {
                {s * 0.06, s * 0.88}, {s * 0.86, s * 0.88}, {s * 0.96, s * 0.46}, {s * 0.16, s * 0.46}};
            p.drawPolygon(front, 4);
            break;
        }
        case Command::Template: {
            const QRectF page(s * 0.14, s * 0.05, s * 0.66, s * 0.9);
            drawPage(p, page);
            // A rubric's grid: a heading row, the criteria column and four level columns.
            const QRectF grid(s * 0.2, s * 0.3, s * 0.54, s * 0.56);
            p.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.0));
            p.setBrush(QColor(0xd6, 0xe4, 0xf5));
            // The heading band fills the top quarter of the grid. The outline and the lines are
            // drawn after it with NoBrush, so they sit on top of the band without filling it.
            p.drawRect(QRectF(grid.left(), grid.top(), grid.width(), grid.height() / 4));
            p.setBrush(Qt::NoBrush);
            p.drawRect(grid);
            // Three inner lines split the grid into four equal rows; the first of them is the
            // filled heading band.
            for (int row = 1; row < 4; ++row)
                p.drawLine(QPointF(grid.left(), grid.top() + row * grid.height() / 4),
                           QPointF(grid.right(), grid.top() + row * grid.height() / 4));
            // Four inner lines split the grid into five equal columns. For example, at s = 48 the
            // grid is 25.92 px wide, so the columns are about 5.18 px each.
            for (int column = 1; column < 5; ++column)
                p.drawLine(QPointF(grid.left() + column * grid.width() / 5, grid.top()),
                           QPointF(grid.left() + column * grid.width() / 5, grid.bottom()));
            break;
        }
        }
    });
}

// Left 350, width 1575 and height 1125 twips are fixed. The top given here is only a starting
// value, because applyLayout moves it.
QPushButton* makeCommandButton(QWidget* parent, const char* name, Command command, double top,
                               const QString& toolTip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    // One pixel size feeds the drawing, the icon's declared size and the button's icon size, so
    // all three agree.
    const int size = twipsToPixels(720);
    button->setIcon(drawnIcon([command, size] { return commandPicture(command, size); }, QSize(size, size)));
    button->setIconSize(QSize(size, size));
    button->setToolTip(toolTip);
    setTwipsGeometry(button, 350, top, 1575, 1125);
    return button;
}

// The label starts at 2715 twips, to the right of the buttons, which end at 350 + 1575 = 1925. Its
// object name takes the index, giving lblDescription0 to lblDescription2.
QLabel* makeDescription(QWidget* parent, int index, const QString& text, double top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblDescription%1").arg(index));
    label->setFont(vbFont(QStringLiteral("MS Sans Serif"), 13.5, true));
    label->setAttribute(Qt::WA_TranslucentBackground);
    setTwipsGeometry(label, 2715, top, 5500, 405);
    return label;
}

} // namespace

TabSetupPage::TabSetupPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    // The label tops sit 350 to 400 twips below the button tops, which centres each label on its
    // button. For New, the button's middle is 550 + 562 = 1112 and the label's middle is 900 + 202
    // = 1102.
    cmdNew = makeCommandButton(this, "cmdNew", Command::New, 550, QStringLiteral("Create a New Rubric"));
    cmdOpen =
        makeCommandButton(this, "cmdOpen", Command::Open, 1890, QStringLiteral("Open an Existing Rubric"));
    cmdTemplate = makeCommandButton(this, "cmdTemplate", Command::Template, 3250,
                                    QStringLiteral("Create a Rubric From a Template"));

    lblDescription[0] = makeDescription(this, 0, QStringLiteral("Create a New Rubric"), 900);
    lblDescription[1] = makeDescription(this, 1, QStringLiteral("Open an Existing Rubric"), 2250);
    lblDescription[2] = makeDescription(this, 2, QStringLiteral("Create a Rubric From a Template"), 3650);

    // The about label is centred, top-aligned and wrapped. applyLayout reads its 8000 x 675 twips
    // size back in order to place it.
    lblAboutVY = new QLabel(this);
    lblAboutVY->setObjectName(QStringLiteral("lblAboutVY"));
    lblAboutVY->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblAboutVY->setWordWrap(true);
    setTwipsGeometry(lblAboutVY, 860, 4890, 8000, 675);

    // The page only forwards each click to the window's DocumentCommands.
    connect(cmdNew, &QPushButton::clicked, this, [this] { m_main.documents()->cmdNew_Click(); });
    connect(cmdOpen, &QPushButton::clicked, this, [this] { m_main.documents()->cmdOpen_Click(); });
    connect(cmdTemplate, &QPushButton::clicked, this, [this] { m_main.documents()->cmdTemplate_Click(); });
}

void TabSetupPage::applyLayout(double W, double H)
{
    // The layout needs the tab control's top and height in twips and the about label's current
    // size. It returns three command tops, three description tops, and the about label's top and
    // left.
    const layout::SetupLayout s =
        layout::setupLayout(W, H, twipsTop(m_main.tabMain), twipsHeight(m_main.tabMain),
                            twipsWidth(lblAboutVY), twipsHeight(lblAboutVY));
    setTwipsTop(cmdNew, s.commandTops[0]);
    setTwipsTop(cmdOpen, s.commandTops[1]);
    setTwipsTop(cmdTemplate, s.commandTops[2]);
    for (int i = 0; i < 3; ++i)
        setTwipsTop(lblDescription[i], s.descriptionTops[i]);
    setTwipsTop(lblAboutVY, s.aboutTop);
    setTwipsLeft(lblAboutVY, s.aboutLeft);
}

} // namespace vy
