/*
 * Builds the Print Format tab: a group frame with two rubric pictures painted in code, captions
 * laid over them, one selection rectangle per picture and two instruction labels. A ClickableImage
 * emits clicked when the left button is released inside it, and the page turns that into
 * imgLayout_Click with the picture's index. imgLayout_Click shows only that picture's rectangle,
 * writes Layout 2 or 3 into the global rubric's print options when a rubric exists, and sets the
 * shared changed flag. applyLayout centres the frame for the window size.
 */
#include "ui/mainwindow/TabPrintFormatPage.h"

#include "document/clsRubric.h"
#include "ui/mainwindow/MainState.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFrame.h"
#include "ui/mainwindow/frmMain.h"

#include <QFrame>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPainter>

namespace vy {

void ClickableImage::mouseReleaseEvent(QMouseEvent* event)
{
    // The click counts only if the pointer is still over the picture on release, so dragging off
    // it cancels, as with a button.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

namespace {

// Each picture's design size in twips; layoutPicture draws in these units and scales them to the
// pixmap.
constexpr double kPictureWidth = 3795;
constexpr double kPictureHeight = 2205;

// A transparent caption over a picture; clicks go through to the picture.
QLabel* overlayLabel(QWidget* parent, const QString& text, double left, double top, double points, bool bold)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setPointSizeF(points);
    f.setBold(bold);
    label->setFont(f);
    label->setAttribute(Qt::WA_TranslucentBackground);
    // Lets clicks on the caption reach the ClickableImage underneath, so the whole picture stays
    // clickable.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->adjustSize();
    label->move(twipsToPixels(left), twipsToPixels(top));
    return label;
}

} // namespace

QPixmap TabPrintFormatPage::layoutPicture(bool reversed, QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps design units to pixels on each axis separately; for a pixmap 253 pixels wide the factor
    // is 253 / 3795 ≈ 0.0667, so the column edge at 900 lands at 60 pixels.
    p.scale(size.width() / kPictureWidth, size.height() / kPictureHeight);

    // Columns as the captions over the picture name them: criteria, then four levels.
    const double xs[] = {0, 900, 1610, 2310, 3010, kPictureWidth};
    const QColor levelShades[] = {QColor(0xf6, 0xd5, 0xcf), QColor(0xfa, 0xe6, 0xc4),
                                  QColor(0xe6, 0xef, 0xc6), QColor(0xcd, 0xe9, 0xd0)};
    const double header = 330;
    p.fillRect(QRectF(0, 0, kPictureWidth, header), QColor(0xd9, 0xd9, 0xd9));
    for (int c = 0; c < 4; ++c) {
        // Reversing only swaps which shade each level column gets; with reversed, the first level
        // column (c = 0) takes shade 3 and the last takes shade 0.
        const int level = reversed ? 3 - c : c;
        p.fillRect(QRectF(xs[c + 1], header, xs[c + 2] - xs[c + 1], kPictureHeight - header),
                   levelShades[level]);
    }

    // Category bands and criterion rows with pretend text.
    const QPen ink(QColor(0x40, 0x40, 0x40), 12);
    const QPen scribble(QColor(0x90, 0x90, 0x90), 22, Qt::SolidLine, Qt::RoundCap);
    double y = header;
    const int rowsPerCategory[] = {2, 2, 1, 1};
    // With 2, 2, 1 and 1 rows the bands start at 330, 900, 1470 and 1840, and the last row ends at
    // 2210, just past the 2205 height, so all four categories are drawn and the overflow is
    // clipped by the pixmap.
    for (int cat = 0; cat < 4 && y < kPictureHeight; ++cat) {
        p.fillRect(QRectF(0, y, kPictureWidth, 170), QColor(0xee, 0xee, 0xee));
        p.setPen(QPen(QColor(0x50, 0x50, 0x50), 26, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(60, y + 85), QPointF(60 + 500 + 120 * cat, y + 85));
        p.setPen(ink);
        p.drawLine(QPointF(0, y + 170), QPointF(kPictureWidth, y + 170));
        y += 170;
        for (int r = 0; r < rowsPerCategory[cat]; ++r) {
            p.setPen(scribble);
            for (int c = 0; c < 5; ++c) {
                const double left = xs[c] + 60, right = xs[c + 1] - 60;
                // Shortens each top scribble by 0, 40 or 80 units so neighbouring cells do not
                // look identical.
                p.drawLine(QPointF(left, y + 65), QPointF(right - 40 * ((r + c) % 3), y + 65));
                // The second line covers 45, 60 or 75 percent of the cell width, chosen from the
                // row, column and category.
                p.drawLine(QPointF(left, y + 135),
                           QPointF(left + (right - left) * (0.45 + 0.15 * ((r + c + cat) % 3)), y + 135));
            }
            p.setPen(ink);
            y += 200;
            p.drawLine(QPointF(0, y), QPointF(kPictureWidth, y));
        }
    }
    p.setPen(ink);
    for (double x : xs)
        p.drawLine(QPointF(x, 0), QPointF(x, std::min(y, kPictureHeight)));
    p.drawLine(QPointF(0, header), QPointF(kPictureWidth, header));
    // The heavy outer border is drawn last so it sits over the fills and rules at the edges.
    p.setPen(QPen(QColor(0x20, 0x20, 0x20), 30));
    p.drawRect(QRectF(0, 0, kPictureWidth, kPictureHeight));
    return pixmap;
}

// Builds the frame, then each picture with its handler, then the captions, then the selection
// rectangles, which are raised above the pictures, and last the instruction labels.
TabPrintFormatPage::TabPrintFormatPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    fraPrintLayout = new VbFrame(QStringLiteral("Layout for Student Copy"), this);
    fraPrintLayout->setObjectName(QStringLiteral("fraPrintLayout"));
    setTwipsGeometry(fraPrintLayout, 285, 425, 8790, 5190);

    const double pictureTops[2] = {330, 2760};
    for (int i = 0; i < 2; ++i) {
        auto* img = new ClickableImage(fraPrintLayout);
        img->setObjectName(QStringLiteral("imgLayout%1").arg(i));
        setTwipsGeometry(img, 3960, pictureTops[i], kPictureWidth, kPictureHeight);
        img->setScaledContents(true); // stretched to its box
        // The pixmap is painted at the size setTwipsGeometry just gave the label, so this must
        // come after the geometry call; picture 1 is the reversed one.
        img->setPixmap(layoutPicture(i == 1, img->size()));
        img->setCursor(Qt::PointingHandCursor);
        img->setToolTip(i == 0 ? QStringLiteral("Levels in the order 1 to 4")
                               : QStringLiteral("Levels in the order 4 to 1"));
        imgLayout[i] = img;
        // The index is captured by value, so each picture reports its own index to
        // imgLayout_Click.
        connect(img, &ClickableImage::clicked, this, [this, i] { imgLayout_Click(i); });
    }

    // Column captions over the pictures.
    overlayLabel(fraPrintLayout, QStringLiteral("Criteria"), 4095, 420, 9.75, true);
    overlayLabel(fraPrintLayout, QStringLiteral("Criteria"), 4080, 2850, 9.75, true);
    const double lefts0[] = {4950, 5655, 6345, 7050};
    const double lefts1[] = {4935, 5640, 6330, 7035};
    for (int i = 0; i < 4; ++i) {
        overlayLabel(fraPrintLayout, QStringLiteral("Level %1").arg(i + 1), lefts0[i], 420, 8.25, true);
        // The second picture's captions run from Level 4 down to Level 1, matching its reversed
        // shading.
        overlayLabel(fraPrintLayout, QStringLiteral("Level %1").arg(4 - i), lefts1[i], 2850, 8.25, true);
    }

    const double rectTops[2] = {300, 2730};
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QFrame(fraPrintLayout);
        frame->setObjectName(QStringLiteral("rctSelectedFormat%1").arg(i));
        frame->setStyleSheet(
            QStringLiteral("QFrame#rctSelectedFormat%1 { border: 5px solid %2; background: transparent; }")
                .arg(i)
                .arg(vbColor(0x00800000).name()));
        // The rectangle lies over the picture, so it must let clicks through or the picture would
        // never see them.
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        setTwipsGeometry(frame, 3975, rectTops[i], 3810, 2250);
        frame->raise();
        // At start only the first picture is framed; nothing here reads the rubric's current
        // Layout to choose the frame.
        frame->setVisible(i == 0);
        rctSelectedFormat[i] = frame;
    }

    const double instructionTops[2] = {720, 2880};
    const QString instructions[2] = {QStringLiteral("To print your rubric show the levels                   "
                                                    "in the order 1 to 4, click the picture--->"),
                                     QStringLiteral("To print your rubric show the levels                   "
                                                    "in the order 4 to 1, click the picture--->")};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(instructions[i], fraPrintLayout);
        label->setObjectName(QStringLiteral("lblPFInstruction%1").arg(i + 1));
        QFont f = label->font();
        f.setPointSizeF(12);
        f.setBold(true);
        label->setFont(f);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setTwipsGeometry(label, 480, instructionTops[i], 3015, 1335);
        (i == 0 ? lblPFInstruction1 : lblPFInstruction2) = label;
    }
}

QPointF TabPrintFormatPage::layoutFrameOrigin(double W, double H)
{
    // Centres a 9150 x 6000 twip block; for W = 12000 and H = 8000 the frame goes to (1425, 1000),
    // and a window smaller than the block gives negative coordinates.
    return {(W - 9150) / 2, (H - 6000) / 2};
}

void TabPrintFormatPage::applyLayout(double W, double H)
{
    const QPointF origin = layoutFrameOrigin(W, H);
    fraPrintLayout->move(twipsToPixels(origin.x()), twipsToPixels(origin.y()));
}

void TabPrintFormatPage::imgLayout_Click(int Index)
{
    // Errors here are ignored without a log line.
    try {
        rctSelectedFormat[0]->setVisible(false);
        rctSelectedFormat[1]->setVisible(false);
        // at() throws for an index other than 0 or 1; both rectangles are already hidden by then,
        // so no picture stays framed and neither the rubric nor the flag changes.
        rctSelectedFormat.at(std::size_t(Index))->setVisible(true);
        if (gRubric)
            gRubric->PrintOptions()->setLayout(Index == 0 ? 2 : 3);
        // Set even when there is no rubric, so clicking a picture with no rubric open still sets
        // the changed flag.
        state().mblnRubricChanged = true;
    } catch (...) {
    }
}

} // namespace vy
