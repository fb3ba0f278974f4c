/*
 * Writes the current rubric as an RTF file built from snippets stored in the report database.
 * fncMakeTheExport refills that database. writeDocument then opens it, reads the Export,
 * HeaderInfo and CriteriaInfo tables, builds six RTF blocks in a fixed order and writes the whole
 * file at once. Blocks with fields go through the ExportTemp scratch table: beginScratch stores a
 * snippet there, the fill helpers queue placeholder values in m_pending, and finishScratch
 * substitutes them and reads the result back. The row fillers read the current record of
 * m_rsCriteria, so the cursor walk in PopulateCriteriaMatrix decides which row each call sees.
 */
#include "output/richtext/clsExport.h"

#include "data/DataModule.h"
#include "data/ErrorLog.h"
#include "document/Messenger.h"
#include "document/WholeFile.h"
#include "document/clsRubric.h"
#include "output/reportdata/clsCrystal.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <optional>

namespace vy {
namespace {

const QString kInUseMessage = QStringLiteral("You cannot export a file while it is open in another program.");
const QString kFailureTitle = QStringLiteral("Cannot export rubric");
const QString kLogMakeTheExport = QStringLiteral("clsExport_fncMakeTheExport");
const QString kCrLf = QStringLiteral("\r\n");

constexpr int kInvalidUseOfNull = 94;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccessError = 75;

VbError nullError()
{
    return VbError(kInvalidUseOfNull, QStringLiteral("Invalid use of Null"));
}

bool isNull(const QVariant& v)
{
    // A QVariant that is invalid or holds a null counts as Null for the checks below.
    return !v.isValid() || v.isNull();
}

// An office program holding a document keeps a lock file beside it (".~lock.<name>#").
bool heldByOfficeProgram(const QString& path)
{
    // For a file named rubric.rtf, this looks for ".~lock.rubric.rtf#" in the same folder. The
    // export is refused only when that file exists.
    const QFileInfo file(path);
    return QFileInfo::exists(
        file.dir().filePath(QStringLiteral(".~lock.") + file.fileName() + QLatin1Char('#')));
}

// Why a document could not be written, in the teacher's words, with the system's reason after it.
QString writeFailureReason(const FileWriteResult& written)
{
    QString cause;
    // Example: EACCES with the reason "Permission denied" gives "The file is read-only, or the
    // folder may not be written. (Permission denied)". An errno not listed here and not a no-space
    // error gives the system's reason alone.
    switch (written.error) {
    case EACCES:
    case EPERM:
    case EROFS:
        cause = QStringLiteral("The file is read-only, or the folder may not be written.");
        break;
    case ENOENT:
    case ENOTDIR:
        cause = QStringLiteral("The folder does not exist.");
        break;
    case EISDIR:
        cause = QStringLiteral("A folder of that name is in the way.");
        break;
    default:
        // No-space is checked through isNoSpaceError in the default branch rather than as a case
        // label.
        if (isNoSpaceError(written.error))
            cause = QStringLiteral("The disk is full.");
        break;
    }
    return cause.isEmpty() ? written.reason : cause + QStringLiteral(" (") + written.reason + QLatin1Char(')');
}

void reportInUse()
{
    // Logged with kPermissionDenied, though the refusal comes from the lock file before any write
    // is tried.
    LogError(kLogMakeTheExport, kPermissionDenied, QStringLiteral("Permission denied"));
    MsgBox(kInUseMessage, MsgButtons::OK, MsgIcon::Critical, kFailureTitle);
}

// The rubric could not be made into a document (the report database could not be filled or read): the
// details are in the error log already.
void reportNotPrepared()
{
    MsgBox(QStringLiteral("The rubric could not be prepared for export, so nothing was written.\r\n"
                          "The status log in the About box tells what went wrong."),
           MsgButtons::OK, MsgIcon::Critical, kFailureTitle);
}

void reportWriteFailure(const QString& path, const QString& reason)
{
    // kPathFileAccessError carries the text from writeFailureReason into the log.
    LogError(kLogMakeTheExport, kPathFileAccessError, reason);
    MsgBox(QStringLiteral("The rubric could not be written to the file:\r\n%1\r\n\r\n%2")
               .arg(QDir::toNativeSeparators(path), reason),
           MsgButtons::OK, MsgIcon::Critical, kFailureTitle);
}

} // namespace

// --- the export ---------------------------------------------------------------------------------------

bool clsExport::fncMakeTheExport(const QString& strFileName)
{
    bool filled = false;
    // The fill runs in a Trap. A thrown error leaves filled false and is handled like a reported
    // failure.
    Trap(kLogMakeTheExport, [&] { filled = PopulateCrystalDatabase(); });
    if (!filled) {
        // The report database still holds the previous rubric: write nothing rather than that.
        reportNotPrepared();
        return false;
    }
    return writeDocument(strFileName);
}

// The fill sequence, export variant: expectations in full exactly when the box is checked.
bool clsExport::PopulateCrystalDatabase()
{
    return RunFillSequence(m_expectInFull, QStringLiteral("clsExport_PopulateCrystalDatabase"));
}

bool clsExport::writeDocument(const QString& strFileName)
{
    // Each setup step has its own Trap. m_snippetsRead is the single check of whether they got as
    // far as reading the Export snippet row.
    Trap(kLogMakeTheExport, [&] { InitializeDatabase(); });
    Trap(kLogMakeTheExport, [&] { InitializeRecordsets(); });
    if (!m_snippetsRead) {
        reportNotPrepared();
        return false;
    }

    // Checked before any block is built, so a document held open elsewhere is never partly
    // produced.
    if (heldByOfficeProgram(strFileName)) {
        reportInUse();
        return false;
    }

    // The scratch table is written several times per criterion: one transaction makes that one write.
    std::optional<Transaction> scratchWrites;
    // If opening the transaction throws, scratchWrites stays empty. The blocks still run, each
    // scratch write stands on its own, and the commit below is skipped.
    Trap(kLogMakeTheExport, [&] { scratchWrites.emplace(*m_db); });

    using Block = QString (clsExport::*)();
    // The order of the array is the order of the document, from the opening RTF snippet to the
    // closing codes. Each block is called through a member pointer.
    const Block blocks[] = {&clsExport::InitializeRTFFile,    &clsExport::PopulateHeaderInfo,
                            &clsExport::PopulateExpectations, &clsExport::PopulateCriteriaMatrix,
                            &clsExport::PopulatePageFooter,   &clsExport::PopulateEndingInfo};
    QByteArray document;
    for (const Block block : blocks) {
        QString text;
        // If a block throws, Trap logs it and text stays empty. Its CRLF is still appended.
        Trap(kLogMakeTheExport, [&] { text = (this->*block)(); });
        // Only ASCII reaches the file: the texts are escaped already, and a snippet's own letters
        // outside ASCII are written as \uN too, so no code page is assumed.
        document += asciiRtf(text).toLatin1();
        document += kCrLf.toLatin1();
    }
    // The scratch writes are committed before the file write, whatever that write's outcome.
    if (scratchWrites)
        Trap(kLogMakeTheExport, [&] { scratchWrites->commit(); });
    // The whole document goes out in one writeWholeFile call. On failure, writeFailureReason turns
    // the errno into the teacher's message and the export returns false.
    const FileWriteResult written = writeWholeFile(strFileName, document);
    if (!written) {
        reportWriteFailure(strFileName, writeFailureReason(written));
        return false;
    }

    Trap(kLogMakeTheExport, [&] { closeRecordsets(); });
    Trap(kLogMakeTheExport, [&] { closeDatebase(); });
    return true;
}

QString clsExport::ReplacePlaceHolder(const QString& strText, const QString& strRemoveItem,
                                      const QString& strNewText)
{
    // Only the first occurrence is replaced: "[X] and [X]" with [X] mapped to "a" gives "a and
    // [X]". The isEmpty test is needed because indexOf finds an empty string at position 0.
    const qsizetype at = strText.indexOf(strRemoveItem, 0, Qt::CaseSensitive);
    if (at < 0 || strRemoveItem.isEmpty())
        return strText;
    return strText.left(at) + strNewText + strText.mid(at + strRemoveItem.size());
}

// --- blocks -------------------------------------------------------------------------------------------

QString clsExport::InitializeRTFFile()
{
    QString block;
    Trap(QStringLiteral("clsExport_InitializeRTFFile"), [&] { block = snippet(QStringLiteral("BeginRTF")); });
    return block;
}

QString clsExport::PopulateHeaderInfo()
{
    const QString logName = QStringLiteral("clsExport_PopulateHeaderInfo");
    QString block;
    Trap(logName, [&] {
        beginScratch(QStringLiteral("HeaderInfo"));
        PopulateSchoolName();
        PopulateSchoolAddress();
        PopulateTeacherName();
        PopulateDate();
        PopulateCourseInfo();
        PopulateRubricTitle();
        PopulateRubricDescription();
        block = finishScratch(logName);
    });
    return block;
}

QString clsExport::PopulateExpectations()
{
    const QString logName = QStringLiteral("clsExport_PopulateExpectations");
    QString block;
    Trap(logName, [&] {
        // In full mode the block is the ExpectOS snippet with both expectation lists filled.
        // Otherwise the ExpectCodes snippet takes the Codes field of the first header record, and
        // a null Codes throws error 94 into this Trap.
        if (m_expectInFull) {
            beginScratch(QStringLiteral("ExpectOS"));
            PopulateOverallExpectations();
            PopulateSpecificExpectations();
            block = finishScratch(logName);
            return;
        }
        block = snippet(QStringLiteral("ExpectCodes"));
        m_rsHeader.moveFirst();
        const QVariant codes = m_rsHeader.value(QStringLiteral("Codes"));
        if (isNull(codes))
            throw nullError();
        block = ReplacePlaceHolder(block, QStringLiteral("[EXPECTATIONCODES]"), escapeRtf(codes.toString()));
    });
    return block;
}

QString clsExport::PopulateCriteriaMatrix()
{
    QString text;
    Trap(QStringLiteral("clsExport_PopulateCriteriaMatrix"), [&] {
        text = AddCriteriaTableHeader();
        // Layouts 0 and 2 use RepeatInfo and CriteriaTableHeader, and the others use the 41
        // snippets, so the table header and the rows always match.
        const QString row = levels1to4() ? QStringLiteral("RepeatInfo") : QStringLiteral("RepeatInfo41");
        QString lastCategory;
        const int count = m_rsCriteria.recordCount();
        if (count > 0)
            m_rsCriteria.moveFirst();
        for (int i = 0; i < count; ++i) {
            // A heading row whenever the heading changes; a missing heading is no change.
            const QVariant category = m_rsCriteria.value(QStringLiteral("Category"));
            // Example: the categories "A", "A", null, "B" give a heading before rows 1 and 4 only.
            // lastCategory starts empty, so a first category of "" gets no heading.
            if (!isNull(category) && category.toString() != lastCategory) {
                lastCategory = category.toString();
                text += kCrLf + AddCriteriaHeader();
            }
            // AddCriteriaRow, like AddCriteriaHeader, reads the current record of m_rsCriteria,
            // the one this loop stands on.
            text += kCrLf + AddCriteriaRow(row);
            // moveNext runs only while rows remain, so at the end the cursor stays on the last
            // record.
            if (i + 1 < count)
                m_rsCriteria.moveNext();
        }
    });
    return text;
}

QString clsExport::PopulatePageFooter()
{
    QString block;
    Trap(QStringLiteral("clsExport_PopulatePageFooter"), [&] {
        block = snippet(QStringLiteral("PageFooter"));
        QString path;
        // With no header record, the path is "" and [RUBRICPATH] is replaced by nothing.
        if (m_rsHeader.recordCount() > 0) {
            m_rsHeader.moveFirst();
            path = m_rsHeader.text(QStringLiteral("Path")); // a missing path is taken as ""
        }
        block = ReplacePlaceHolder(block, QStringLiteral("[RUBRICPATH]"), escapeRtf(path));
    });
    return block;
}

QString clsExport::PopulateEndingInfo()
{
    QString block;
    Trap(QStringLiteral("clsExport_PopulateEndingInfo"),
         [&] { block = snippet(QStringLiteral("FinalCodes")); });
    return block;
}

QString clsExport::AddCriteriaTableHeader()
{
    QString block;
    Trap(QStringLiteral("clsExport_AddCriteriaTableHeader"), [&] {
        // Chooses by levels1to4, the same test PopulateCriteriaMatrix uses for its rows.
        block = snippet(levels1to4() ? QStringLiteral("CriteriaTableHeader")
                                     : QStringLiteral("CriteriaTableHeader41"));
    });
    return block;
}

QString clsExport::AddCriteriaHeader()
{
    QString block;
    Trap(QStringLiteral("clsExport_AddCriteriaHeader"), [&] {
        block = snippet(QStringLiteral("CriteriaType"));
        const QVariant category = m_rsCriteria.value(QStringLiteral("Category"));
        if (isNull(category))
            throw nullError();
        block = ReplacePlaceHolder(block, QStringLiteral("[CRITERIATYPE]"), escapeRtf(category.toString()));
    });
    return block;
}

QString clsExport::AddCriteriaRow(const QString& strWhatTable)
{
    const QString logName = QStringLiteral("clsExport_AddCriteriaRow");
    QString block;
    Trap(logName, [&] {
        // The five fillers queue values from the current criteria record. finishScratch then puts
        // them into this row's snippet.
        beginScratch(strWhatTable);
        PopulateCriteriaText();
        PopulateLevel1Text();
        PopulateLevel2Text();
        PopulateLevel3Text();
        PopulateLevel4Text();
        block = finishScratch(logName);
    });
    return block;
}

// --- field fillers ------------------------------------------------------------------------------------

void clsExport::PopulateSchoolName()
{
    fillFromHeader(QStringLiteral("[SCHOOLNAME]"), QStringLiteral("HighSchool"),
                   QStringLiteral("clsExport_PopulateSchoolName"));
}

void clsExport::PopulateSchoolAddress()
{
    Trap(QStringLiteral("clsExport_PopulateSchoolAddress"), [&] {
        m_rsHeader.moveFirst();
        // Each line of the address a paragraph of its own; a missing address is taken as "".
        giveValue(QStringLiteral("[SCHOOLADDRESS]"),
                  escapeRtfParagraphs(m_rsHeader.text(QStringLiteral("Address"))));
    });
}

void clsExport::PopulateTeacherName()
{
    fillFromHeader(QStringLiteral("[TEACHERNAME]"), QStringLiteral("Teacher"),
                   QStringLiteral("clsExport_PopulateTeacherName"));
}

void clsExport::PopulateDate()
{
    fillFromHeader(QStringLiteral("[DATE]"), QStringLiteral("Date"),
                   QStringLiteral("clsExport_PopulateDate"));
}

void clsExport::PopulateCourseInfo()
{
    fillFromHeader(QStringLiteral("[COURSEINFO]"), QStringLiteral("CourseInfo"),
                   QStringLiteral("clsExport_PopulateCourseInfo"));
}

void clsExport::PopulateRubricTitle()
{
    fillFromHeader(QStringLiteral("[RUBRICTITLE]"), QStringLiteral("RubricName"),
                   QStringLiteral("clsExport_PopulateRubricTitle"));
}

void clsExport::PopulateRubricDescription()
{
    fillFromHeader(QStringLiteral("[RUBRICDESCRIPTION]"), QStringLiteral("RubricDescription"),
                   QStringLiteral("clsExport_PopulateRubricDescription"));
}

void clsExport::PopulateOverallExpectations()
{
    fillExpectations(QStringLiteral("O"), QStringLiteral("[OVERALLEXPECTATIONS]"),
                     QStringLiteral("clsExport_PopulateOverallExpectations"));
}

void clsExport::PopulateSpecificExpectations()
{
    fillExpectations(QStringLiteral("S"), QStringLiteral("[SPECIFICEXPECTATIONS]"),
                     QStringLiteral("clsExport_PopulateSpecificExpectations"));
}

void clsExport::PopulateCriteriaText()
{
    fillFromCriteria(QStringLiteral("[CRITERIATEXT]"), QStringLiteral("CriteriaText"),
                     QStringLiteral("clsExport_PopulateCriteriaText"));
}

void clsExport::PopulateLevel1Text()
{
    fillFromCriteria(QStringLiteral("[LEVEL1TEXT]"), QStringLiteral("Level1"),
                     QStringLiteral("clsExport_PopulateLevel1Text"));
}

void clsExport::PopulateLevel2Text()
{
    fillFromCriteria(QStringLiteral("[LEVEL2TEXT]"), QStringLiteral("Level2"),
                     QStringLiteral("clsExport_PopulateLevel2Text"));
}

void clsExport::PopulateLevel3Text()
{
    fillFromCriteria(QStringLiteral("[LEVEL3TEXT]"), QStringLiteral("Level3"),
                     QStringLiteral("clsExport_PopulateLevel3Text"));
}

void clsExport::PopulateLevel4Text()
{
    fillFromCriteria(QStringLiteral("[LEVEL4TEXT]"), QStringLiteral("Level4"),
                     QStringLiteral("clsExport_PopulateLevel4Text"));
}

// --- database and scratch table -----------------------------------------------------------------------

void clsExport::InitializeDatabase()
{
    // Without a profile, the file name falls back to "crystal.mdb". The database is opened with
    // exclusive set to false.
    const QString fileName =
        modData().profile ? modData().profile->reportFile : QStringLiteral("crystal.mdb");
    m_db = Database::open(ProgramFilePath(fileName), /*exclusive=*/false);
}

void clsExport::closeDatebase()
{
    Trap(QStringLiteral("clsExport_CloseDateBase"), [&] {
        if (m_db)
            m_db->close();
        m_db.reset();
    });
}

void clsExport::InitializeRecordsets()
{
    Trap(QStringLiteral("clsExport_InitializeRecordsets"), [&] {
        // Each table is opened. When it has rows, the cursor moves to the last and back to the
        // first, so it ends on the first record.
        auto open = [this](Recordset& rs, const QString& table, const QString& orderBy = {}) {
            rs = m_db->openTable(table, {}, {}, orderBy);
            if (rs.recordCount() > 0) {
                rs.moveLast();
                rs.moveFirst();
            }
        };
        open(m_rsExport, QStringLiteral("Export"));
        open(m_rsHeader, QStringLiteral("HeaderInfo"));
        // Rows come back in the order the fill wrote them.
        open(m_rsCriteria, QStringLiteral("CriteriaInfo"), QStringLiteral("Seq"));
        m_rsTemp = m_db->openTable(QStringLiteral("ExportTemp"));
        // Set only when this Trap reaches its end. writeDocument stops when it is false, because
        // every block needs the Export snippet row.
        m_snippetsRead = m_rsExport.recordCount() > 0;
    });
}

void clsExport::closeRecordsets()
{
    // Each recordset is closed in its own Trap, so one failing close does not leave the others
    // open.
    for (Recordset* rs : {&m_rsTemp, &m_rsExport, &m_rsHeader, &m_rsCriteria})
        Trap(QStringLiteral("clsExport_closeRecordsets"), [&] { rs->close(); });
}

void clsExport::EmptyRSTemp()
{
    Trap(QStringLiteral("clsExport_EmptyRSTemp"), [&] {
        // Deletes the rows from first to last, moving to the next row after each remove except the
        // last. An empty table is left as it is.
        const int count = m_rsTemp.recordCount();
        if (count == 0)
            return;
        m_rsTemp.moveLast();
        m_rsTemp.moveFirst();
        for (int i = 0; i < count; ++i) {
            m_rsTemp.remove();
            if (i + 1 < count)
                m_rsTemp.moveNext();
        }
    });
}

void clsExport::SetRSTemp(const QString& strFieldValue)
{
    Trap(QStringLiteral("clsExport_SetRSTemp"), [&] {
        // Edits the current record, so the caller must already stand on the record to overwrite.
        // finishScratch moves to the first record before calling.
        m_rsTemp.edit();
        m_rsTemp.setValue(QStringLiteral("TempField"), strFieldValue);
        m_rsTemp.update();
    });
}

// --- helpers ------------------------------------------------------------------------------------------

QString clsExport::snippet(const QString& column)
{
    m_rsExport.moveFirst();
    const QVariant value = m_rsExport.value(column);
    // Reads the first Export record. A null or empty snippet throws error 94 naming the column,
    // for example "The snippet PageFooter is empty."
    if (isNull(value) || value.toString().isEmpty())
        throw VbError(kInvalidUseOfNull, QStringLiteral("The snippet %1 is empty.").arg(column));
    return value.toString();
}

void clsExport::beginScratch(const QString& column)
{
    // Clears the values queued by an earlier block, then reads the snippet before touching the
    // scratch table. A missing snippet therefore throws with the table unchanged.
    m_pending.clear();
    const QString text = snippet(column);
    EmptyRSTemp();
    // Afterwards the scratch table holds a single record with the unfilled snippet.
    m_rsTemp.addNew();
    m_rsTemp.setValue(QStringLiteral("TempField"), text);
    m_rsTemp.update();
}

QString clsExport::finishScratch(const QString& logName)
{
    QString block;
    Trap(logName, [&] {
        m_rsTemp.moveFirst();
        // All queued placeholders are filled in one fillPlaceholders pass. The result is written
        // back to the scratch record and read again from it as the block's text.
        SetRSTemp(fillPlaceholders(m_rsTemp.text(QStringLiteral("TempField")), m_pending));
        m_rsTemp.moveFirst();
        block = m_rsTemp.text(QStringLiteral("TempField"));
    });
    // Cleared outside the Trap, so queued values never carry into the next block, even when
    // filling failed.
    m_pending.clear();
    return block;
}

void clsExport::giveValue(const QString& placeholder, const QString& rtfValue)
{
    // Only queued here; nothing is substituted until finishScratch.
    m_pending.append({placeholder, rtfValue});
}

void clsExport::fillFromHeader(const QString& placeholder, const QString& field, const QString& logName)
{
    Trap(logName, [&] {
        // Always reads the first header record. A null field throws error 94 and its placeholder
        // is never queued, so the placeholder remains in the snippet text.
        m_rsHeader.moveFirst();
        const QVariant value = m_rsHeader.value(field);
        if (isNull(value))
            throw nullError();
        giveValue(placeholder, escapeRtf(value.toString()));
    });
}

void clsExport::fillFromCriteria(const QString& placeholder, const QString& field, const QString& logName)
{
    Trap(logName, [&] {
        // With no scratch record or no criteria rows, nothing is queued.
        if (m_rsTemp.recordCount() == 0 || m_rsCriteria.recordCount() == 0)
            return;
        const QVariant value = m_rsCriteria.value(field);
        if (isNull(value))
            throw nullError();
        giveValue(placeholder, escapeRtf(value.toString()));
    });
}

void clsExport::fillExpectations(const QString& kind, const QString& placeholder, const QString& logName)
{
    Trap(logName, [&] {
        QStringList texts;
        if (gRubric) {
            // Each expectation is checked in its own Trap, so one whose code lookup fails is left
            // out and the rest go on. The kept lines stay in the rubric's order and are joined as
            // paragraphs. Without a rubric, the value is empty.
            for (const auto& expectation : *gRubric->Expectations()) {
                const QString line = expectation->Expectation();
                Trap(logName, [&] {
                    if (curriculumLookups().overallOrSpecific(ExpectationCode(line)) == kind)
                        texts << escapeRtf(line);
                });
            }
        }
        giveValue(placeholder, joinRtfParagraphs(texts));
    });
}

bool clsExport::levels1to4() const
{
    // Without a rubric the layout counts as 2, so levels1to4 is true. This is the same 0-or-2 rule
    // RubricReportFile uses.
    const qint32 layout = gRubric ? gRubric->PrintOptions()->Layout() : 2;
    return layout == 2 || layout == 0;
}

} // namespace vy
