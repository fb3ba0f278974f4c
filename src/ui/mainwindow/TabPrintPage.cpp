/*
 * Builds the Print tab: a settings frame with orientation options, a font size box with spin
 * arrows and two checkboxes, and rows of picture buttons that export, preview or print the rubric
 * and three marking sheets. Settings edits go straight into the global rubric's print options and
 * set the shared changed flag when the stored value differs. Export buttons run an ExportCommands
 * object the page owns; preview and print buttons run modCrystalPrinting procedures inside Trap,
 * printing first through a print dialog. The page registers itself with setPrintHost on
 * construction, and printing reads the checkboxes and font text back through its accessors.
 */
#include "ui/mainwindow/TabPrintPage.h"

#include "data/ErrorLog.h"
#include "document/VbError.h"
#include "document/clsRubric.h"
#include "ui/common/Dialogs.h"
#include "ui/controls/DrawnIcon.h"
#include "ui/controls/PagePictures.h"
#include "ui/controls/SpinArrows.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbFrame.h"
#include "ui/dialogs/frmCrystalPrinting.h"
#include "ui/mainwindow/ExportCommands.h"
#include "ui/mainwindow/MainState.h"
#include "ui/mainwindow/frmMain.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <cmath>

namespace vy {

// Turns a box's text into a 16-bit whole number, or throws like a classic numeric conversion: text
// that is not a number throws TypeMismatch, and a value outside -32768 to 32767, such as "40000",
// throws Overflow.
qint16 wholeNumberFromText(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    // Tries the system locale first and the C locale as a fallback, so the text is accepted in
    // either locale's number format.
    double value = QLocale::system().toDouble(t, &ok);
    if (!ok)
        value = QLocale::c().toDouble(t, &ok);
    if (!ok)
        throw VbError(ErrNo::TypeMismatch);
    // With this rounding, "8.5" gives 8 and "9.5" gives 10.
    const double rounded = std::nearbyint(value); // halves to the even neighbour
    if (rounded < -32768 || rounded > 32767)
        throw VbError(ErrNo::Overflow);
    return qint16(rounded);
}

namespace {

const QColor kButtonGrey = vbColor(0x00C0C0C0);

// The pictures of the buttons and of the orientation options, drawn for the screen they show on.
enum class Picture { Printer, Preview, WordDocument, WordPerfectDocument, Portrait, Landscape };

QPixmap picture(Picture kind, int size)
{
    // All coordinates are fractions of s, so each picture scales with the size it is drawn for.
    return drawnPicture(size, [kind](QPainter& p, double s) {
        switch (kind) {
        case Picture::Portrait:
            drawPage(p, QRectF(s * 0.2, s * 0.05, s * 0.6, s * 0.9));
            drawTextLines(p, QRectF(s * 0.28, s * 0.25, s * 0.42, s * 0.6), 5);
            break;
        case Picture::Landscape:
            drawPage(p, QRectF(s * 0.05, s * 0.2, s * 0.9, s * 0.6));
            drawTextLines(p, QRectF(s * 0.13, s * 0.32, s * 0.66, s * 0.42), 4);
            break;
        case Picture::WordDocument:
        case Picture::WordPerfectDocument: {
            drawPage(p, QRectF(s * 0.18, s * 0.05, s * 0.64, s * 0.9));
            const bool word = kind == Picture::WordDocument;
            const QColor badge = word ? QColor(0x2b, 0x57, 0x9a) : QColor(0x1f, 0x6f, 0x3a);
            const QRectF b(s * 0.05, s * 0.42, s * 0.62, s * 0.4);
            p.setPen(Qt::NoPen);
            p.setBrush(badge);
            p.drawRoundedRect(b, s * 0.05, s * 0.05);
            QFont f(QStringLiteral("Arial"));
            // "WP" gets a smaller font than "W" so its two letters fit the same badge.
            f.setPixelSize(int(s * (word ? 0.3 : 0.24)));
            f.setBold(true);
            p.setFont(f);
            p.setPen(Qt::white);
            p.drawText(b, Qt::AlignCenter, word ? QStringLiteral("W") : QStringLiteral("WP"));
            break;
        }
        case Picture::Preview: {
            drawPage(p, QRectF(s * 0.12, s * 0.05, s * 0.6, s * 0.8));
            drawTextLines(p, QRectF(s * 0.2, s * 0.2, s * 0.42, s * 0.5), 5);
            p.setPen(QPen(QColor(0x20, 0x20, 0x20), s * 0.08, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(QColor(0xcf, 0xe3, 0xf7, 0xc0));
            p.drawEllipse(QPointF(s * 0.58, s * 0.58), s * 0.2, s * 0.2);
            p.drawLine(QPointF(s * 0.72, s * 0.72), QPointF(s * 0.92, s * 0.92));
            break;
        }
        case Picture::Printer: {
            p.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.2));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(s * 0.28, s * 0.08, s * 0.44, s * 0.32)); // paper in
            p.setBrush(QColor(0x9a, 0x9a, 0x9a));
            p.drawRoundedRect(QRectF(s * 0.08, s * 0.36, s * 0.84, s * 0.34), s * 0.06, s * 0.06);
            p.setBrush(QColor(0x70, 0x70, 0x70));
            p.drawRect(QRectF(s * 0.2, s * 0.6, s * 0.6, s * 0.06));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(s * 0.26, s * 0.63, s * 0.48, s * 0.3)); // paper out
            drawTextLines(p, QRectF(s * 0.32, s * 0.66, s * 0.36, s * 0.24), 3);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x3c, 0xb0, 0x4a));
            p.drawEllipse(QPointF(s * 0.8, s * 0.45), s * 0.035, s * 0.035);
            break;
        }
        }
    });
}

QToolButton* pictureButton(QWidget* parent, const char* name, const QString& caption, Picture kind,
                           double left, double top, double width, double height)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAccessibleName(caption);
    QFont font = b->font();
    // Caps the caption at 8 points but keeps a smaller default font as it is.
    font.setPointSizeF(std::min(font.pointSizeF(), 8.0));
    b->setFont(font);
    // A caption wider than the button breaks between its words, as on the classic picture button.
    QString shown = caption;
    // For example, if "WordPerfect Export" does not fit its button width less 6 pixels, its last
    // space becomes a line break and it shows as "WordPerfect" above "Export".
    if (b->fontMetrics().horizontalAdvance(caption) > twipsToPixels(width) - 6)
        shown.replace(caption.lastIndexOf(QLatin1Char(' ')), 1, QLatin1Char('\n'));
    b->setText(shown);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // The icon is half the button's smaller side, converted to pixels, and never under 16 pixels.
    const int iconSize = std::max(16, twipsToPixels(std::min(width, height) * 0.5));
    b->setIcon(drawnIcon([kind, iconSize] { return picture(kind, iconSize); }, QSize(iconSize, iconSize)));
    b->setIconSize(QSize(iconSize, iconSize));
    b->setAutoFillBackground(true);
    // The selector names the button's objectName, so these colours apply to this button alone.
    b->setStyleSheet(
        QStringLiteral(
            "QToolButton#%1 { background-color: %2; border: 1px solid #808080; border-radius: 2px; }"
            "QToolButton#%1:hover { background-color: #d4d4d4; }"
            "QToolButton#%1:pressed { background-color: #a8a8a8; }")
            .arg(QLatin1String(name), kButtonGrey.name()));
    setTwipsGeometry(b, left, top, width, height);
    return b;
}

QLabel* rowLabel(QWidget* parent, const char* name, const QString& text, double left, double top,
                 double right)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont f = label->font();
    f.setPointSizeF(9.75);
    f.setBold(true);
    label->setFont(f);
    label->adjustSize();
    // The dots lead to the buttons and stop there.
    label->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(right - left), label->height());
    return label;
}

QFrame* horizontalLine(QWidget* parent, double x1, double x2, double y)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // A 2-pixel sunken line whose top sits one pixel above y, so it is centred on that row.
    line->setGeometry(twipsToPixels(x1), twipsToPixels(y) - 1, twipsToPixels(x2 - x1), 2);
    return line;
}

const clsPrintOptions* printOptions()
{
    // Null when no rubric is open, which lets callers fall back to defaults.
    return gRubric ? gRubric->PrintOptions().get() : nullptr;
}

} // namespace

// buildRows must run before the connections below because they use its buttons; the export object
// takes the page as parent, so Qt deletes it with the page.
TabPrintPage::TabPrintPage(frmMain& main, QWidget* parent) : TabPage(main, parent)
{
    fraPrintPositions = new QFrame(this);
    fraPrintPositions->setObjectName(QStringLiteral("fraPrintPositions"));
    setTwipsGeometry(fraPrintPositions, 35, 325, 9255, 5415);
    buildSettings();
    buildRows();

    m_export = new ExportCommands(main);
    m_export->setParent(this);
    connect(cmdExport, &QToolButton::clicked, m_export, &ExportCommands::cmdExport_Click);
    connect(cmdExportWP, &QToolButton::clicked, m_export, &ExportCommands::cmdExportWP_Click);
    connect(cmdExportInfoSheet, &QToolButton::clicked, m_export, &ExportCommands::cmdExportInfoSheet_Click);
    connect(cmdExportLevelSheet, &QToolButton::clicked, m_export, &ExportCommands::cmdExportLevelSheet_Click);
    connect(cmdExportCheckSheet, &QToolButton::clicked, m_export, &ExportCommands::cmdExportCheckSheet_Click);

    connect(cmdPreviewStudent, &QToolButton::clicked, this, &TabPrintPage::cmdPreviewStudent_Click);
    connect(cmdPrintStudent, &QToolButton::clicked, this, &TabPrintPage::cmdPrintStudent_Click);
    connect(cmdPrintPreviewInfoSheet, &QToolButton::clicked, this,
            &TabPrintPage::cmdPrintPreviewInfoSheet_Click);
    connect(cmdPrintInfoSheet, &QToolButton::clicked, this, &TabPrintPage::cmdPrintInfoSheet_Click);
    connect(cmdPreviewLevelSheet, &QToolButton::clicked, this, &TabPrintPage::cmdPreviewLevelSheet_Click);
    connect(cmdPrintLevelSheet, &QToolButton::clicked, this, &TabPrintPage::cmdPrintLevelSheet_Click);
    connect(cmdPreviewCheckSheet, &QToolButton::clicked, this, &TabPrintPage::cmdPreviewCheckSheet_Click);
    connect(cmdPrintCheckSheet, &QToolButton::clicked, this, &TabPrintPage::cmdPrintCheckSheet_Click);

    // Registers this page as the print host that printing code reads its settings from.
    setPrintHost(this);
}

TabPrintPage::~TabPrintPage()
{
    // Clears the host only if it is still this page, so a host registered later is left alone.
    if (printHost() == this)
        setPrintHost(nullptr);
}

void TabPrintPage::buildSettings()
{
    fraRubricSettings = new VbFrame(QStringLiteral("Rubric Settings"), fraPrintPositions);
    fraRubricSettings->setObjectName(QStringLiteral("fraRubricSettings"));
    setTwipsGeometry(fraRubricSettings, 90, 150, 9105, 885);
    QWidget* f = fraRubricSettings;

    const double iconLefts[2] = {120, 1800};
    const double optionLefts[2] = {720, 2400};
    const double optionWidths[2] = {915, 1095};
    const QString captions[2] = {QStringLiteral("Portrait"), QStringLiteral("Landscape")};
    for (int i = 0; i < 2; ++i) {
        auto* icon = new QLabel(f);
        icon->setObjectName(QStringLiteral("imgOrientation%1").arg(i));
        setTwipsGeometry(icon, iconLefts[i], 210, 480, 480);
        // The picture is drawn at the label's pixel width, so it must follow the geometry call.
        icon->setPixmap(picture(i == 0 ? Picture::Portrait : Picture::Landscape, icon->width()));
        imgOrientation[i] = icon;

        auto* option = new QRadioButton(captions[i], f);
        option->setObjectName(QStringLiteral("optOrientation%1").arg(i));
        setTwipsGeometry(option, optionLefts[i], 360, optionWidths[i], 195);
        option->adjustSize(); // the classic height is too low for the indicator
        // After adjustSize, the option is centred on the design row's middle, 360 + 97 twips,
        // since the design height is 195.
        option->move(twipsToPixels(optionLefts[i]), twipsToPixels(360 + 97) - option->height() / 2);
        optOrientation[i] = option;
    }
    // Checked before the toggled connection exists, so the start-up choice does not run
    // optOrientation_Click.
    optOrientation[0]->setChecked(true);
    // Like the classic option button, choosing one from code raises its Click too.
    for (int i = 0; i < 2; ++i)
        connect(optOrientation[i], &QRadioButton::toggled, this, [this, i](bool on) {
            // toggled fires for the button turning off as well, so only the one turning on runs
            // the Click.
            if (on)
                optOrientation_Click(i);
        });

    Label2 = new QLabel(QStringLiteral("Font Size:"), f);
    Label2->setObjectName(QStringLiteral("Label2"));
    setTwipsGeometry(Label2, 4320, 210, 855, 285);
    Label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The starting "8" is set before textChanged is connected, so it is not written to the rubric.
    txtfontsize = new QLineEdit(QStringLiteral("8"), f);
    txtfontsize->setObjectName(QStringLiteral("txtfontsize"));
    setTwipsGeometry(txtfontsize, 5310, 210, 435, 315);
    txtfontsize->installEventFilter(this);
    connect(txtfontsize, &QLineEdit::textChanged, this, [this] { txtfontsize_Change(); });

    vsclfontsize = new SpinArrows(f);
    vsclfontsize->setObjectName(QStringLiteral("vsclfontsize"));
    // The arrows' value v shows as 12 - v, so the range 0 to 6 covers texts 12 down to 6, and the
    // start value 4 gives "8", matching the box.
    vsclfontsize->setRange(0, 6);
    vsclfontsize->setSingleStep(1);
    vsclfontsize->setPageStep(1);
    vsclfontsize->setValue(4);
    setTwipsGeometry(vsclfontsize, 5730, 210, 225, 315);
    connect(vsclfontsize, &QScrollBar::valueChanged, this, [this] { vsclfontsize_Change(); });

    chkfullexp = new QCheckBox(QStringLiteral("Print expectations in full"), f);
    chkfullexp->setObjectName(QStringLiteral("chkfullexp"));
    setTwipsGeometry(chkfullexp, 6600, 210, 2175, 225);
    chkmarkingcol = new QCheckBox(QStringLiteral("Include Marking Column"), f);
    chkmarkingcol->setObjectName(QStringLiteral("chkmarkingcol"));
    setTwipsGeometry(chkmarkingcol, 6600, 480, 2355, 255);
    // Wider fonts than the design's may need the room up to the frame's edge.
    for (QCheckBox* box : {chkfullexp, chkmarkingcol})
        box->resize(std::min(std::max(box->width(), box->sizeHint().width()), twipsToPixels(9045 - 6600)),
                    std::max(box->height(), box->sizeHint().height()));
}

void TabPrintPage::buildRows()
{
    fraRubricRow = new QGroupBox(fraPrintPositions);
    fraRubricRow->setObjectName(QStringLiteral("fraRubricRow"));
    setTwipsGeometry(fraRubricRow, 60, 1170, 9045, 1275);
    QWidget* r = fraRubricRow;
    // Its dots run up to 4260 twips, just before the first button at 4320.
    Label11 = rowLabel(
        r, "Label11",
        QStringLiteral("The Rubric..................................................................."), 150,
        480, 4260);
    cmdExportWP = pictureButton(r, "cmdExportWP", QStringLiteral("WordPerfect Export"),
                                Picture::WordPerfectDocument, 4320, 180, 1035, 1005);
    cmdExport = pictureButton(r, "cmdExport", QStringLiteral("MSWord Export"), Picture::WordDocument, 5520,
                              180, 1035, 1005);
    cmdPreviewStudent = pictureButton(r, "cmdPreviewStudent", QStringLiteral("Preview"), Picture::Preview,
                                      6720, 180, 1035, 1005);
    cmdPrintStudent =
        pictureButton(r, "cmdPrintStudent", QStringLiteral("Print"), Picture::Printer, 7890, 180, 1050, 1005);

    fraSheetRows = new QGroupBox(fraPrintPositions);
    fraSheetRows->setObjectName(QStringLiteral("fraSheetRows"));
    setTwipsGeometry(fraSheetRows, 60, 2430, 9045, 2895);
    QWidget* s = fraSheetRows;
    Label14 = rowLabel(
        s, "Label14",
        QStringLiteral("Teacher's Companion Information Sheet............................................."),
        120, 480, 7200);
    Label12 = rowLabel(
        s, "Label12",
        QStringLiteral("Leveled Marking "
                       "Sheet..........................................................................."),
        120, 1380, 7200);
    Label19 = rowLabel(
        s, "Label19",
        QStringLiteral("Checklist Marking "
                       "Sheet........................................................................."),
        120, 2220, 7200);
    const double tops[3] = {240, 1170, 2070};
    cmdExportInfoSheet = pictureButton(s, "cmdExportInfoSheet", QStringLiteral("Export"),
                                       Picture::WordDocument, 6360, tops[0], 800, 765);
    cmdPrintPreviewInfoSheet = pictureButton(s, "cmdPrintPreviewInfoSheet", QStringLiteral("Preview"),
                                             Picture::Preview, 7260, tops[0], 800, 765);
    cmdPrintInfoSheet = pictureButton(s, "cmdPrintInfoSheet", QStringLiteral("Print"), Picture::Printer, 8145,
                                      tops[0], 800, 765);
    cmdExportLevelSheet = pictureButton(s, "cmdExportLevelSheet", QStringLiteral("Export"),
                                        Picture::WordDocument, 6360, tops[1], 800, 765);
    cmdPreviewLevelSheet = pictureButton(s, "cmdPreviewLevelSheet", QStringLiteral("Preview"),
                                         Picture::Preview, 7260, tops[1], 800, 765);
    cmdPrintLevelSheet = pictureButton(s, "cmdPrintLevelSheet", QStringLiteral("Print"), Picture::Printer,
                                       8145, tops[1], 800, 765);
    cmdExportCheckSheet = pictureButton(s, "cmdExportCheckSheet", QStringLiteral("Export"),
                                        Picture::WordDocument, 6360, tops[2], 800, 765);
    cmdPreviewCheckSheet = pictureButton(s, "cmdPreviewCheckSheet", QStringLiteral("Preview"),
                                         Picture::Preview, 7260, tops[2], 800, 765);
    cmdPrintCheckSheet = pictureButton(s, "cmdPrintCheckSheet", QStringLiteral("Print"), Picture::Printer,
                                       8145, tops[2], 800, 765);
    // The sheets' export buttons are hidden; nothing shows them.
    for (QToolButton* b : {cmdExportInfoSheet, cmdExportLevelSheet, cmdExportCheckSheet})
        b->setVisible(false);
    horizontalLine(s, 150, 8850, 1080);
    horizontalLine(s, 180, 8880, 1980);
}

QPointF TabPrintPage::positionsFrameOrigin(double W, double H)
{
    // Centres a 9650 x 6200 twip block; for W = 12000 and H = 8000 the frame goes to (1175, 900).
    return {(W - 9650) / 2, (H - 6200) / 2};
}

void TabPrintPage::applyLayout(double W, double H)
{
    const QPointF origin = positionsFrameOrigin(W, H);
    fraPrintPositions->move(twipsToPixels(origin.x()), twipsToPixels(origin.y()));
}

bool TabPrintPage::eventFilter(QObject* watched, QEvent* event)
{
    // The event is passed on afterwards, so the box still gets its own focus-out handling.
    if (watched == txtfontsize && event->type() == QEvent::FocusOut)
        txtfontsize_LostFocus();
    return TabPage::eventFilter(watched, event);
}

// ---- rubric settings
// ----------------------------------------------------------------------------------------

void TabPrintPage::optOrientation_Click(int Index)
{
    Trap(QStringLiteral("optOrientation_Click"), [&] {
        if (!gRubric)
            return;
        // Any index other than 0 counts as landscape (1).
        const qint32 orientation = Index == 0 ? 0 : 1;
        // The orientation is saved in the rubric file, so choosing another one is a change to save.
        if (gRubric->PrintOptions()->Orientation() != orientation) {
            gRubric->PrintOptions()->setOrientation(orientation);
            state().mblnRubricChanged = true;
        }
    });
}

void TabPrintPage::vsclfontsize_Change()
{
    Trap(QStringLiteral("vsclfontsize_Change"),
         [&] { txtfontsize->setText(QString::number(12 - vsclfontsize->value())); });
}

void TabPrintPage::txtfontsize_Change()
{
    Trap(QStringLiteral("txtFontSize_Change"), [&] {
        // An empty box is skipped, so clearing it while typing raises no error and keeps the
        // stored size.
        if (txtfontsize->text().isEmpty() || !gRubric)
            return;
        // Any number in the 16-bit range is stored while typing; the 8 to 12 limits are only
        // enforced on focus loss. Typing "1" then "10" stores 1 and then 10.
        const qint16 size = wholeNumberFromText(txtfontsize->text());
        if (gRubric->PrintOptions()->FontSize() != size) {
            gRubric->PrintOptions()->setFontSize(size);
            state().mblnRubricChanged = true; // saved in the rubric file
        }
    });
}

void TabPrintPage::txtfontsize_LostFocus()
{
    const QString logName = QStringLiteral("txtfontsize_LostFocus");
    // An empty box is left empty and the rubric keeps its last size.
    if (txtfontsize->text().isEmpty())
        return;
    // A text that is no number is logged and taken as too large.
    if (!Trap(logName, [&] {
            bool ok = false;
            const QString t = txtfontsize->text().trimmed();
            double value = QLocale::system().toDouble(t, &ok);
            if (!ok)
                value = QLocale::c().toDouble(t, &ok);
            if (!ok)
                throw VbError(ErrNo::TypeMismatch);
            // For example, "20" becomes "12", "5" becomes "8" and "9.5" stays as typed, and each
            // setText here also runs txtfontsize_Change.
            if (value > 12)
                txtfontsize->setText(QStringLiteral("12"));
            else if (value < 8)
                txtfontsize->setText(QStringLiteral("8"));
        }))
        txtfontsize->setText(QStringLiteral("12"));
    // Stores the final text's rounded value, so "9.5" is saved as 10; if the clamping above
    // already stored it, the values match and the flag is not set again.
    Trap(logName, [&] {
        if (!gRubric)
            return;
        const qint16 size = wholeNumberFromText(txtfontsize->text());
        if (gRubric->PrintOptions()->FontSize() != size) {
            gRubric->PrintOptions()->setFontSize(size);
            state().mblnRubricChanged = true;
        }
    });
}

// ---- preview and print ------------------------------------------------------------------------------------

void TabPrintPage::preview(const QString& logName, PrintProcedure procedure)
{
    // Differs from printing only in the first argument, which is true here; no print dialog is
    // shown.
    Trap(logName, [&] { procedure(true, false, QString(), false); });
}

void TabPrintPage::printWithDialog(const QString& logName, PrintProcedure procedure)
{
    bool chosen = false;
    Trap(logName, [&] {
        // The printer's orientation follows the rubric before the dialog opens, so the dialog
        // starts with it, and with no rubric open it falls back to portrait.
        QPrinter& printer = modCrystalPrinting::Printer();
        const clsPrintOptions* options = printOptions();
        printer.setPageOrientation(options && options->Orientation() == 1 ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait);
        chosen = dialogs().printDialog(window(), printer);
    });
    // chosen also stays false if the first step threw, so a failure there prints nothing.
    if (!chosen)
        return; // cancelled: nothing printed, nothing logged
    Trap(logName, [&] { procedure(false, false, QString(), false); });
}

void TabPrintPage::cmdPreviewStudent_Click()
{
    // Each button passes its own handler name for Trap and the same procedure as its preview or
    // print partner.
    preview(QStringLiteral("cmdPreviewStudent_Click"), &modCrystalPrinting::PrintRubric);
}
void TabPrintPage::cmdPrintStudent_Click()
{
    printWithDialog(QStringLiteral("cmdPrintStudent_Click"), &modCrystalPrinting::PrintRubric);
}
void TabPrintPage::cmdPrintPreviewInfoSheet_Click()
{
    preview(QStringLiteral("cmdPrintPreviewInfoSheet_Click"), &modCrystalPrinting::PrintTeacherInfoSheet);
}
void TabPrintPage::cmdPrintInfoSheet_Click()
{
    printWithDialog(QStringLiteral("cmdPrintInfoSheet_Click"), &modCrystalPrinting::PrintTeacherInfoSheet);
}
void TabPrintPage::cmdPreviewLevelSheet_Click()
{
    preview(QStringLiteral("cmdPreviewLevelSheet_Click"), &modCrystalPrinting::PrintLeveledMarkingSheet);
}
void TabPrintPage::cmdPrintLevelSheet_Click()
{
    printWithDialog(QStringLiteral("cmdPrintLevelSheet_Click"),
                    &modCrystalPrinting::PrintLeveledMarkingSheet);
}
void TabPrintPage::cmdPreviewCheckSheet_Click()
{
    preview(QStringLiteral("cmdPreviewCheckSheet_Click"), &modCrystalPrinting::PrintChecklistSheet);
}
void TabPrintPage::cmdPrintCheckSheet_Click()
{
    printWithDialog(QStringLiteral("cmdPrintCheckSheet_Click"), &modCrystalPrinting::PrintChecklistSheet);
}

// ---- what printing reads and shows
// -------------------------------------------------------------------------

bool TabPrintPage::expectationsInFull() const
{
    // Only a fully checked box counts as yes here.
    return chkfullexp->checkState() == Qt::Checked;
}

bool TabPrintPage::markingColumn() const
{
    // Unlike expectationsInFull, any state other than unchecked counts, so a partially checked box
    // means yes.
    return chkmarkingcol->checkState() != Qt::Unchecked;
}

QString TabPrintPage::fontSizeText() const
{
    // The raw text, which is not clamped to 8 to 12 until the box loses focus.
    return txtfontsize->text();
}

void TabPrintPage::showPreview(std::shared_ptr<PreparedReport> prepared)
{
    // The prepared report is moved on to the window from frmCrystalPrinting::load(), so this page
    // keeps no reference to it.
    frmCrystalPrinting::load()->showReport(std::move(prepared));
}

} // namespace vy
