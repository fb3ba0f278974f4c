#include "ui/dialogs/frmInternetLoad.h"

#include "document/Messenger.h"
#include "document/VbError.h"
#include "document/WholeFile.h"
#include "output/WaitCursor.h"
#include "ui/common/ProgramIdentity.h"
#include "ui/controls/CenterForm.h"
#include "ui/controls/FormLabel.h"
#include "ui/controls/LazyLineSizes.h"
#include "ui/controls/Twips.h"
#include "ui/controls/VbControls.h"
#include "ui/controls/VbFonts.h"
#include "ui/dialogs/FormLoadStep.h"
#include "web/LibraryAddress.h"
#include "web/ListingPage.h"
#include "web/RubricDownload.h"
#include "web/WebErrors.h"
#include "web/WebTransfer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTimer>
#include <QUrl>

namespace vy {

namespace {

const QString kNoSummary = QStringLiteral("No Summary Available");
const QString kRootLocation = QStringLiteral("Internet Link");
const QString kDownloadedRubric = QStringLiteral("an3wq8214");
const QString kErrorText = QStringLiteral("Unkown Error Number %1 has occured.  If the error persists\r\n"
                                          "contact support at %2 or email at %3");
constexpr char16_t kEsc = 27;
constexpr int kFileListWidth = 2025;

QLabel* label(QWidget* parent, const QString& name, const QString& text, double left, double top,
              double width = 1400)
{
    return makeFormLabel(parent, name, text, left, top, width, 195);
}

// Runs one step of the dialog's working procedures: a failure shows the "Unkown Error" box and the
// procedure goes on. A fetch refused because another one runs, or ended because the dialog is closing,
// shows nothing. False when the step failed.
template <class Step> bool webStep(Step&& step)
{
    try {
        step();
        return true;
    } catch (const VbError& e) {
        if (e.number() != WebErr::StillExecuting && e.number() != WebErr::Stopped)
            showUnknownLoadError(kErrorText, e.number());
    } catch (const std::exception&) {
        showUnknownLoadError(kErrorText, 0);
    }
    return false;
}

QUrl addressOf(const QString& text)
{
    return QUrl(text, QUrl::StrictMode);
}

// Each entry of the two lists keeps its listed name whole here, whatever part of it the entry shows.
constexpr int kListedNameRole = Qt::UserRole;

void addListedNames(VbListBox& list, const QStringList& names)
{
    for (const QString& name : names) {
        auto* item = new QListWidgetItem(shownListingName(name));
        item->setData(kListedNameRole, name);
        list.addItem(item);
    }
}

QString listedName(const QListWidgetItem* item)
{
    if (!item)
        return QString();
    const QVariant name = item->data(kListedNameRole);
    return name.isValid() ? name.toString() : item->text();
}

} // namespace

frmInternetLoad::frmInternetLoad(const QString& programFolder, QWidget* parent)
    : QDialog(parent), m_transfer(new WebTransfer(this)), m_programFolder(programFolder),
      m_root(libraryRootAddress(QDir(programFolder).filePath(QStringLiteral("vellumry.ini")),
                                identity::webLibraryRoot()))
{
    setWindowTitle(QStringLiteral("Load Rubric From ") + m_root);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    applyClassicFont(this);
    setFixedSize(twipsToPixels(7725), twipsToPixels(4485));

    lblLocation = label(this, QStringLiteral("lblLocation"), QStringLiteral("Location:"), 210, 240);
    txtLocation = new QLineEdit(this);
    setTwipsGeometry(txtLocation, 210, 450, 3465, 285);
    cmdLevelUp = new QPushButton(this);
    cmdLevelUp->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    cmdLevelUp->setToolTip(QStringLiteral("Up One Level"));
    setTwipsGeometry(cmdLevelUp, 3840, 450, 435, 375);

    lblDirectory = label(this, QStringLiteral("lblDirectory"), QStringLiteral("Directory:"), 240, 780);
    lstDirectory = new VbListBox(this);
    setTwipsGeometry(lstDirectory, 225, 990, 1950, 2400);
    lstDirectory->addItem(kRootLocation);

    // The frame is a window onto the file list, which the scroll bar slides sideways for long names.
    Frame1 = new QFrame(this);
    Frame1->setFrameShape(QFrame::NoFrame);
    setTwipsGeometry(Frame1, 2310, 540, 2000, 2835);
    lblFiles = label(Frame1, QStringLiteral("lblFiles"), QStringLiteral("File(s):"), 60, 240);
    lstFile = new VbListBox(Frame1);
    setTwipsGeometry(lstFile, 30, 450, kFileListWidth, 2010);
    lstFile->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // scrlFileBox slides the list instead
    scrlFileBox = new QScrollBar(Qt::Horizontal, Frame1);
    setTwipsGeometry(scrlFileBox, 30, 2460, 1965, 315);
    scrlFileBox->setRange(0, 3000);
    scrlFileBox->setSingleStep(50);
    scrlFileBox->setPageStep(500);

    lblDrive = label(this, QStringLiteral("lblDrive"), QStringLiteral("Drive:"), 90, 3510, 480);
    cmbDrive = new VbComboBox(this, true);
    setTwipsGeometry(cmbDrive, 570, 3480, 3765, 315);
    cmbDrive->addItemText(kRootLocation);
    cmbDrive->setText(kRootLocation);
    cmbDrive->setEnabled(false); // the library is the only "drive"

    lblSummary = label(this, QStringLiteral("lblSummary"), QStringLiteral("Summary:"), 4560, 240);
    txtSummary = new QPlainTextEdit(this);
    setTwipsGeometry(txtSummary, 4560, 480, 3015, 3255);
    txtSummary->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtSummary->setPlainText(kNoSummary + QLatin1Char('\n'));

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    setTwipsGeometry(cmdCancel, 4440, 3960, 1335, 375);
    cmdOpen = new QPushButton(QStringLiteral("&Open"), this);
    setTwipsGeometry(cmdOpen, 6000, 3960, 1335, 375);
    cmdOpen->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);

    timer = new QTimer(this);
    timer->setInterval(1000);

    // The working controls lie below the form's visible area.
    lblURL = label(this, QStringLiteral("lblURL"), QStringLiteral("URL"), 150, 4890);
    txtURL = new QLineEdit(this);
    setTwipsGeometry(txtURL, 510, 4890, 2895, 285);
    txtResult = new WorkingTextBox(this);
    setTwipsGeometry(txtResult, 150, 5340, 4575, 2415);
    txtResult->setPlainText(QStringLiteral("Grade09*Grade10*Grade11*\n"));
    cmdShowText = new QPushButton(QStringLiteral("Show Text"), this);
    setTwipsGeometry(cmdShowText, 3540, 4800, 1215, 495);
    cmdFilter = new QPushButton(QStringLiteral("Filter Dir/File Info"), this);
    setTwipsGeometry(cmdFilter, 2370, 7770, 1665, 525);
    for (QWidget* hidden :
         {static_cast<QWidget*>(lblURL), static_cast<QWidget*>(txtURL), static_cast<QWidget*>(txtResult),
          static_cast<QWidget*>(cmdShowText), static_cast<QWidget*>(cmdFilter)})
        hidden->setFocusPolicy(Qt::NoFocus);

    // A listing can fill the lists with thousands of names of up to 2049 characters each, and measuring
    // them all as a list lays them out held the dialog up for a quarter of a second and more: the lists
    // lay their lines out at once and measure them as they draw them or while the dialog is idle. (Each
    // line keeps its own size: a name with a line break is two lines high, one in another script may be
    // taller or lower.)
    for (VbListBox* list : {lstDirectory, lstFile})
        new LazyLineSizes(*list);

    connect(lstDirectory, &VbListBox::DblClick, this, &frmInternetLoad::lstDirectory_DblClick);
    connect(cmdLevelUp, &QPushButton::clicked, this, &frmInternetLoad::cmdLevelUp_Click);
    connect(lstFile, &VbListBox::Click, this, &frmInternetLoad::lstFile_Click);
    connect(lstFile, &VbListBox::DblClick, this, &frmInternetLoad::lstFile_DblClick);
    connect(cmdOpen, &QPushButton::clicked, this, &frmInternetLoad::cmdOpen_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmInternetLoad::cmdCancel_Click);
    connect(cmdShowText, &QPushButton::clicked, this, &frmInternetLoad::cmdShowText_Click);
    connect(cmdFilter, &QPushButton::clicked, this, &frmInternetLoad::cmdFilter_Click);
    connect(timer, &QTimer::timeout, this, &frmInternetLoad::timer_Timer);
    connect(scrlFileBox, &QScrollBar::valueChanged, this, &frmInternetLoad::scrlFileBox_Change);
}

frmInternetLoad::~frmInternetLoad()
{
    Form_Unload();
}

QString frmInternetLoad::DownloadedFilePath(const QString& programFolder)
{
    return QDir(programFolder).filePath(kDownloadedRubric);
}

void frmInternetLoad::showEvent(QShowEvent* event)
{
    // Each showing starts again at the root, as a newly loaded dialog; a window the desktop merely
    // brings back is no new showing.
    if (!event->spontaneous()) {
        ForgetPreviousShow();
        Form_Load();
    }
    QDialog::showEvent(event);
}

void frmInternetLoad::ForgetPreviousShow()
{
    mvarResult = {};
    m_shownListing = {};
    m_listedEncoding = TextEncoding::Utf8;
    scrlFileBox->setValue(0);
}

void frmInternetLoad::hideEvent(QHideEvent* event)
{
    // Once the dialog is hidden (a download done, or cancelled) the caller reads the downloaded file; a
    // summary fetched now would only hold the caller up.
    timer->stop();
    mblnShowTextPending = false;
    QDialog::hideEvent(event);
}

void frmInternetLoad::Form_Load()
{
    const QScopedValueRollback navigating(m_navigating, true);
    m_loaded = true;
    webStep([&] { bCancelled = false; });
    webStep([&] { cmdOpen->setEnabled(false); });
    webStep([&] {
        mstrLocation = kRootLocation;
        txtLocation->setText(mstrLocation);
    });
    webStep([&] { mstrURL = m_root; });
    webStep([&] { mstrListingPage = listingPageName(); });
    webStep([&] { setFetchAddress(mstrURL + mstrListingPage); });
    if (FetchURL())
        m_shownListing = mvarResult;
    RefillLists();
    webStep([&] { cmdLevelUp->setEnabled(false); });
    webStep([&] { CenterForm(*this); });
}

void frmInternetLoad::Form_Unload()
{
    m_transfer->stop();
}

bool frmInternetLoad::FetchURL()
{
    const WaitCursor wait;
    txtResult->setPlainText(QString());
    QCoreApplication::processEvents();
    const bool fetched =
        webStep([&] { mvarResult = decodeBody(m_transfer->fetch(addressOf(m_fetchAddress))); });
    txtResult->setPlainText(mvarResult.text);
    return fetched;
}

void frmInternetLoad::setFetchAddress(const QString& address)
{
    m_fetchAddress = address;
    txtURL->setText(address);
}

void frmInternetLoad::cmdFilter_Click()
{
    webStep([&] {
        const LibraryListing listing = parseListingPage(mvarResult);
        m_listedEncoding = listing.encoding;
        addListedNames(*lstDirectory, listing.directories);
        addListedNames(*lstFile, listing.files);
        if (!listing.message.isEmpty())
            MsgBox(listing.message, MsgButtons::OK, MsgIcon::Information);
    });
}

void frmInternetLoad::RefillLists()
{
    webStep([&] {
        lstDirectory->clear();
        lstFile->clear();
    });
    // Another listing starts at its first entry: the lists lay all their lines out at once, so each
    // would otherwise keep the row the listing before was scrolled to. (Sideways they start at the left,
    // their lines laid out a letter wide until measured.)
    for (VbListBox* list : {lstDirectory, lstFile})
        list->scrollToTop();
    // With the file list empty this disables "&Open" and resets the summary.
    lstFile_Click();
    cmdFilter_Click();
}

void frmInternetLoad::UpdateLevelUp()
{
    cmdLevelUp->setEnabled(mstrLocation != kRootLocation);
}

void frmInternetLoad::ShowDirectory(const QString& address, const QString& newLocation)
{
    const QScopedValueRollback navigating(m_navigating, true);
    const QString previousAddress = mstrURL;
    const QString previousLocation = mstrLocation;
    mstrLocation = newLocation;
    txtLocation->setText(mstrLocation);
    mstrURL = address;
    setFetchAddress(mstrURL + mstrListingPage);
    if (FetchURL()) {
        m_shownListing = mvarResult;
    } else {
        // The dialog stays in the directory it showed: its lists, location and address. (The text fetched
        // last may be a rubric's, from a summary.)
        mvarResult = m_shownListing;
        mstrURL = previousAddress;
        mstrLocation = previousLocation;
        txtLocation->setText(mstrLocation);
    }
    RefillLists();
    UpdateLevelUp();
}

void frmInternetLoad::lstDirectory_DblClick()
{
    if (m_navigating)
        return;
    const QListWidgetItem* chosen = lstDirectory->currentItem();
    if (!chosen)
        return;
    const QString name = listedName(chosen);
    QString address;
    if (!webStep([&] { address = childAddress(mstrURL, name, m_listedEncoding); }))
        return; // a name that would lead out of the library is shown but not followed
    ShowDirectory(address, mstrLocation + QLatin1Char('/') + name);
}

void frmInternetLoad::cmdLevelUp_Click()
{
    if (m_navigating)
        return;
    cmdLevelUp->setEnabled(false);
    if (mstrLocation == kRootLocation)
        return; // never above the library's root
    ShowDirectory(mstrURL.left(mstrURL.lastIndexOf(QLatin1Char('/'))),
                  mstrLocation.left(mstrLocation.lastIndexOf(QLatin1Char('/'))));
}

void frmInternetLoad::lstFile_Click()
{
    txtSummary->setPlainText(QString());
    const QListWidgetItem* chosen = lstFile->currentItem();
    if (!m_navigating && lstFile->count() > 0 && chosen && chosen->isSelected()) {
        cmdOpen->setEnabled(true);
        const QString name = listedName(chosen);
        webStep([&] {
            setFetchAddress(childAddress(mstrURL, name, m_listedEncoding));
            cmdShowText_Click();
        });
    } else {
        cmdOpen->setEnabled(false);
    }
    if (txtSummary->toPlainText().isEmpty())
        txtSummary->setPlainText(kNoSummary);
}

void frmInternetLoad::cmdShowText_Click()
{
    timer->start();
    mblnShowTextPending = true;
}

QString frmInternetLoad::SummaryOfRubricText(const QString& text)
{
    QString summary;
    const qsizetype first = text.indexOf(kEsc);
    if (first >= 0) {
        const qsizetype second = text.indexOf(kEsc, first + 1);
        if (second >= 0) {
            summary = text.sliced(first + 1, second - first - 1);
            const qsizetype third = text.indexOf(kEsc, second + 1);
            if (third >= 0)
                summary += QLatin1Char('\n') + text.sliced(second + 1, third - second - 1);
        }
    }
    return summary.isEmpty() ? kNoSummary : summary;
}

void frmInternetLoad::timer_Timer()
{
    // A download, a directory's listing or another fetch on its way: the summary waits for a later tick.
    if (!mblnShowTextPending || mblnInDoubleClick || m_navigating || m_transfer->isBusy())
        return;
    const QString asked = m_fetchAddress;
    mblnShowTextPending = false;
    const bool fetched = FetchURL();
    // A file clicked while the fetch ran is fetched on a later tick; this summary is not its own.
    if (mblnShowTextPending || m_fetchAddress != asked)
        return;
    txtSummary->setPlainText(fetched ? SummaryOfRubricText(txtResult->toPlainText()) : kNoSummary);
}

void frmInternetLoad::lstFile_DblClick()
{
    mblnInDoubleClick = true;
    DownloadSelectedFile();
    mblnInDoubleClick = false;
}

void frmInternetLoad::cmdOpen_Click()
{
    bCancelled = false;
    DownloadSelectedFile();
}

void frmInternetLoad::DownloadSelectedFile()
{
    if (m_navigating)
        return;
    const QListWidgetItem* chosen = lstFile->currentItem();
    const QString name = listedName(chosen);
    const bool downloaded = webStep([&] {
        setFetchAddress(childAddress(mstrURL, name, m_listedEncoding));
        QByteArray body;
        {
            const WaitCursor wait;
            body = m_transfer->fetch(addressOf(m_fetchAddress));
        }
        txtResult->setPlainText(textOfBody(body));
        checkRubricDownload(body);
        // The rubric's own bytes, then CR LF; a failed write leaves the previous download as it was.
        const FileWriteResult written =
            writeWholeFile(DownloadedFilePath(m_programFolder), body + QByteArrayLiteral("\r\n"));
        if (!written)
            throw VbError(75, written.reason);
    });
    if (downloaded)
        hide(); // the modal caller goes on and reads the downloaded file
}

void frmInternetLoad::cmdCancel_Click()
{
    bCancelled = true;
    Form_Unload();
    hide();
}

void frmInternetLoad::reject()
{
    bCancelled = true;
    Form_Unload();
    QDialog::reject();
}

void frmInternetLoad::closeEvent(QCloseEvent* event)
{
    bCancelled = true;
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmInternetLoad::scrlFileBox_Change()
{
    webStep([&] {
        const int value = scrlFileBox->value();
        setTwipsGeometry(lstFile, -value, 450, kFileListWidth + value, 2010);
    });
    webStep([] { QCoreApplication::processEvents(); });
}

} // namespace vy
