/*
 * A modal chooser for rubric files on local drives. A drive box, a folder list and a file list are
 * chained: a drive change sets the folder, and a folder change points the file list at it. The
 * file list is filtered by a pattern, "*.rub" at first and later the text of the file-type box.
 * Clicking a file fills the name box and reads a title and task summary from the file. "&Open" or
 * a double-click hides the dialog only when a name is filled in, and "&Cancel", Escape or the
 * close box set bCancelled. Steps that can fail run through trapStep, which shows an "Unkown
 * Error" box and lets the next step run.
 */
#include "ui/dialogs/frmLocalLoad.h"

#include "document/Messenger.h"
#include "document/VbError.h"
#include "document/Windows1252.h"
#include "ui/dialogs/LocalFileControls.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbFonts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>

namespace vy {

namespace {
const QString kNoSummary = QStringLiteral("No Summary Available");
constexpr char16_t kEsc = 27;

// Captions are 195 twips high, and the width given is only a minimum: it grows to the measured
// caption plus 60 twips.
QLabel* label(QWidget* parent, const QString& text, double left, double top, double width)
{
    auto* l = new QLabel(text, parent);
    // This system's fonts run wider than the design's: a caption is never cut.
    width = std::max(width, pixelsToTwips(l->fontMetrics().horizontalAdvance(text)) + 60);
    setTwipsGeometry(l, left, top, width, 195);
    return l;
}

// %1 takes the error number, and %2 and %3 take the support phone and mail from the program
// identity. trapStep passes 0 for failures that carry no VbError number.
QString unknownErrorText(int number)
{
    return QStringLiteral("Unkown Error Number %1 has occured.  If the error persists\r\n"
                          "please call support at %2 or write to %3.")
        .arg(QString::number(number), identity::supportPhone(), identity::supportMail());
}
} // namespace

frmLocalLoad::frmLocalLoad(const QString& programFolder, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Load Rubric from Local Drives"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    applyClassicFont(this);
    setFixedSize(twipsToPixels(7590), twipsToPixels(4695));

    Label5 = label(this, QStringLiteral("Location:"), 120, 120, 4065);
    txtLocation = new QLineEdit(this);
    setTwipsGeometry(txtLocation, 120, 330, 4065, 285);

    Label4 = label(this, QStringLiteral("Drive:"), 120, 720, 4095);
    Drive1 = new DriveListBox(this);
    setTwipsGeometry(Drive1, 120, 960, 4095, 315);

    Label2 = label(this, QStringLiteral("Directory:"), 165, 1350, 1935);
    Dir1 = new FolderListBox(this);
    setTwipsGeometry(Dir1, 120, 1560, 1935, 2115);

    // The frame is a window onto the file list, which the scroll bar slides sideways for long names.
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::NoFrame);
    setTwipsGeometry(Frame1, 2190, 1110, 2000, 2625);
    Label3 = label(Frame1, QStringLiteral("File(s):"), 30, 240, 1900);
    File1 = new FileListBox(Frame1);
    setTwipsGeometry(File1, 0, 450, 2025, 1845);
    File1->setPattern(QStringLiteral("*.rub"));
    File1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // scrlFileBox slides the list instead
    scrlFileBox = new QScrollBar(Qt::Horizontal, Frame1);
    setTwipsGeometry(scrlFileBox, 30, 2280, 1940, 315);
    scrlFileBox->setRange(0, 3000);
    scrlFileBox->setSingleStep(50);
    scrlFileBox->setPageStep(500);

    Label7 = label(this, QStringLiteral("File Name:"), 120, 3840, 1000);
    txtFileName = new QLineEdit(this);
    setTwipsGeometry(txtFileName, 1200, 3840, 3015, 285);

    Label1 = label(this, QStringLiteral("Files of Type:"), 120, 4200, 1050);
    cmbFileType = new VbComboBox(this, true);
    setTwipsGeometry(cmbFileType, 1200, 4200, 3015, 315);

    Label6 = label(this, QStringLiteral("Summary:"), 4350, 120, 3135);
    txtSummary = new QPlainTextEdit(this);
    setTwipsGeometry(txtSummary, 4350, 360, 3135, 3615);
    txtSummary->setReadOnly(true);
    txtSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSummary->setPlainText(kNoSummary + QLatin1Char('\n'));

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    setTwipsGeometry(cmdCancel, 4560, 4200, 1335, 375);
    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    setTwipsGeometry(cmdOpen, 6120, 4200, 1335, 375);
    cmdOpen->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    connect(cmdOpen, &QPushButton::clicked, this, &frmLocalLoad::cmdOpen_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLocalLoad::cmdCancel_Click);
    connect(Drive1, &DriveListBox::Change, this, &frmLocalLoad::Drive1_Change);
    connect(Dir1, &FolderListBox::Change, this, &frmLocalLoad::Dir1_Change);
    connect(cmbFileType, &VbComboBox::Click, this, &frmLocalLoad::cmbFileType_Click);
    connect(scrlFileBox, &QScrollBar::valueChanged, this, &frmLocalLoad::scrlFileBox_Change);
    connect(File1, &FileListBox::Click, this, &frmLocalLoad::File1_Click);
    connect(File1, &FileListBox::DblClick, this, &frmLocalLoad::File1_DblClick);
    cmbFileType->installEventFilter(this);

    // Form_Load: the program folder's volume and the program folder itself.
    Drive1->restoreDrive(DriveListBox::driveOf(programFolder));
    // The drive is restored before the folder, and the location box then shows the path as Dir1
    // reports it rather than programFolder as passed.
    Dir1->setPath(programFolder);
    txtLocation->setText(Dir1->path());
    bCancelled = false;
    // This centres the dialog on the primary screen's full geometry; for example, a 500-pixel
    // dialog on a 1920-pixel screen gets left = (1920 - 500) / 2 = 710. With no primary screen,
    // the dialog is left where Qt places it.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    }
}

// Each call wraps a single statement, so one failure does not skip the statements after it. Only
// VbError and std::exception are caught; anything else propagates.
template <class Step> void frmLocalLoad::trapStep(Step&& step)
{
    try {
        step();
    } catch (const VbError& e) {
        MsgBox(unknownErrorText(e.number()), MsgButtons::OK, MsgIcon::Information,
               QStringLiteral("Unkown Error"));
    } catch (const std::exception&) {
        MsgBox(unknownErrorText(0), MsgButtons::OK, MsgIcon::Information, QStringLiteral("Unkown Error"));
    }
}

// An empty name box means no file was chosen, so the dialog stays up and bCancelled keeps whatever
// value it had.
void frmLocalLoad::AcceptIfFileChosen()
{
    if (!txtFileName->text().isEmpty())
        hide(); // ends the modal show; the caller reads the dialog and unloads it
}

void frmLocalLoad::cmdOpen_Click()
{
    // The flag is cleared before the check, so it reads false afterwards even when no file was
    // chosen.
    bCancelled = false;
    AcceptIfFileChosen();
}

void frmLocalLoad::cmdCancel_Click()
{
    bCancelled = true;
    hide();
}

void frmLocalLoad::reject()
{
    bCancelled = true;
    QDialog::reject();
}

void frmLocalLoad::closeEvent(QCloseEvent* event)
{
    // The close box counts as "&Cancel": nothing was chosen.
    bCancelled = true;
    QDialog::closeEvent(event);
}

void frmLocalLoad::File1_DblClick()
{
    AcceptIfFileChosen();
}

// The old folder is read first because Dir1 still shows it here. A drive that isReady refuses
// triggers the message, and then both the drive and the folder go back.
void frmLocalLoad::Drive1_Change()
{
    const QString remembered = Dir1->path();
    const QString chosen = Drive1->drive();
    if (!DriveListBox::isReady(chosen)) {
        MsgBox(QStringLiteral("The device is not ready."), MsgButtons::OK, MsgIcon::Critical,
               QStringLiteral("Device not ready"));
        // Back to the previous volume and folder.
        Drive1->restoreDrive(DriveListBox::driveOf(remembered));
        Dir1->setPath(remembered);
        txtLocation->setText(Dir1->path());
        return;
    }
    // The folder list is pointed at the drive string itself, and the location box shows the path
    // the list then reports.
    Dir1->setPath(chosen);
    txtLocation->setText(Dir1->path());
}

// These are four separately trapped steps: the file list follows the folder, the location shows
// the file list's path, a name chosen in the old folder is cleared, and the summary is reset.
void frmLocalLoad::Dir1_Change()
{
    trapStep([&] { File1->setPath(Dir1->path()); });
    trapStep([&] { txtLocation->setText(File1->path()); });
    trapStep([&] { txtFileName->setText(QString()); });
    trapStep([&] { txtSummary->setPlainText(kNoSummary); });
}

// The combo box text is used as the pattern exactly as typed, for example "*.rub". The refresh
// rereads the folder, and the chosen name is cleared because it may no longer match.
void frmLocalLoad::ApplyFileType()
{
    trapStep([&] { File1->setPattern(cmbFileType->text()); });
    trapStep([&] { File1->refresh(); });
    trapStep([&] { txtFileName->setText(QString()); });
}

void frmLocalLoad::cmbFileType_Click()
{
    ApplyFileType();
}
void frmLocalLoad::cmbFileType_LostFocus()
{
    ApplyFileType();
}

// 13 is the code eventFilter passes for both Return and Enter.
void frmLocalLoad::cmbFileType_KeyDown(int keyCode)
{
    if (keyCode == 13)
        ApplyFileType();
}

// Return and Enter in the file-type box are consumed here, so they go no further than applying the
// pattern. Losing focus to the box's own popup or to window deactivation does not reapply it; any
// other focus loss does.
bool frmLocalLoad::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmbFileType) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                cmbFileType_KeyDown(13);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                cmbFileType_LostFocus();
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The list moves left by the scroll value and widens by the same amount, so its right edge stays
// at 2025 twips; at 500 the list runs from -500 with a width of 2525. processEvents repaints at
// once while the bar is dragged.
void frmLocalLoad::scrlFileBox_Change()
{
    trapStep([&] {
        const int value = scrlFileBox->value();
        setTwipsGeometry(File1, -value, 450, 2025 + value, 1845);
    });
    trapStep([] { QCoreApplication::processEvents(); });
}

// A file that cannot be opened or read gives "No Summary Available". The text is decoded as
// Windows-1252 and split at ESC characters: the title lies between the first and second ESC, and
// the task between the second and third. For example, "x", ESC, "Title", ESC, "Task", ESC gives
// "Title" and "Task" on two lines. With no third ESC the title stands alone, and with fewer than
// two ESCs there is no summary.
QString frmLocalLoad::SummaryOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kNoSummary;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return kNoSummary;
    QString text = decodeWindows1252(bytes.constData(), bytes.size());
    // Read line by line and joined without separators: CR LF and CR vanish.
    text.remove(QStringLiteral("\r\n"));
    text.remove(QLatin1Char('\r'));

    QString summary;
    qsizetype first = text.indexOf(kEsc);
    if (first >= 0) {
        text = text.mid(first + 1);
        const qsizetype second = text.indexOf(kEsc);
        if (second >= 0) {
            const QString title = text.left(second);
            summary = title;
            text = text.mid(second + 1);
            const qsizetype third = text.indexOf(kEsc);
            if (third >= 0) {
                const QString task = text.left(third);
                // An empty title gives the task alone, without a leading line break.
                summary = summary.isEmpty() ? task : title + QLatin1Char('\n') + task;
            }
        }
    }
    return summary.isEmpty() ? kNoSummary : summary;
}

// When no file is selected, the name box is left untouched, and the summary is changed only if it
// is empty.
void frmLocalLoad::File1_Click()
{
    const QString name = File1->selectedFileName();
    if (File1->count() == 0 || name.isEmpty()) {
        if (txtSummary->toPlainText().isEmpty())
            txtSummary->setPlainText(kNoSummary);
        return;
    }
    txtFileName->setText(name);
    // The folder comes from the location box, which Dir1_Change sets from File1's path. A trailing
    // slash is trimmed so that "C:/" and "a.rub" join as "C:/a.rub".
    QString folder = txtLocation->text();
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    txtSummary->setPlainText(SummaryOfFile(folder + QLatin1Char('/') + name));
}

} // namespace vy
