// The rubric as a rich-text (RTF) document for word processors.
//
// The document is made of the snippets in the one row of the report database's table Export, written one
// after another with their bracketed placeholders ("[SCHOOLNAME]", "[LEVEL3TEXT]", ...) filled from the
// report database's HeaderInfo and CriteriaInfo rows, which the export first refills from gRubric.
// Snippets that hold several placeholders are filled through the scratch table ExportTemp.
//
// Every text from the rubric is escaped for RTF (see RtfText.h) and the placeholders of a snippet are
// filled in one pass, so any text a teacher typed comes out as typed, and the file holds only ASCII.
// The file is written to a temporary file and renamed into place: a failed export leaves an existing
// file as it was and returns false after a message.
#pragma once

#include "data/Database.h"
#include "data/Recordset.h"
#include "output/richtext/RtfText.h"

#include <QList>
#include <QString>

namespace vy {

class clsExport {
public:
    // expectInFull: the main window's "Print expectations in full" box at the time of the export.
    explicit clsExport(bool expectInFull = false) : m_expectInFull(expectInFull) {}

    // Writes the current rubric to strFileName (a full path). False, after a message, when the file is
    // held by another program or cannot be written, or when the rubric could not be made into a
    // document; an existing file is then left as it was.
    bool fncMakeTheExport(const QString& strFileName);

    // strText with the first occurrence of strRemoveItem (letter case counting) replaced by strNewText.
    static QString ReplacePlaceHolder(const QString& strText, const QString& strRemoveItem,
                                      const QString& strNewText);

    // The blocks of the document, in document order.
    QString InitializeRTFFile();
    QString PopulateHeaderInfo();
    QString PopulateExpectations();
    QString PopulateCriteriaMatrix();
    QString PopulatePageFooter();
    QString PopulateEndingInfo();

    // Parts of the criteria table.
    QString AddCriteriaTableHeader();
    QString AddCriteriaHeader();
    QString AddCriteriaRow(const QString& strWhatTable); // "RepeatInfo" or "RepeatInfo41"

    // Field fillers: each gives one placeholder of the snippet being filled its value. A value that is
    // missing (Null) is logged and leaves its placeholder in the block.
    void PopulateSchoolName();
    void PopulateSchoolAddress();
    void PopulateTeacherName();
    void PopulateDate();
    void PopulateCourseInfo();
    void PopulateRubricTitle();
    void PopulateRubricDescription();
    void PopulateOverallExpectations();
    void PopulateSpecificExpectations();
    void PopulateCriteriaText();
    void PopulateLevel1Text();
    void PopulateLevel2Text();
    void PopulateLevel3Text();
    void PopulateLevel4Text();

    // The report database and the record sets on Export, HeaderInfo, CriteriaInfo and ExportTemp.
    void InitializeDatabase();
    void closeDatebase();
    void InitializeRecordsets();
    void closeRecordsets();
    // The scratch table: emptied, and its one record set to a text.
    void EmptyRSTemp();
    void SetRSTemp(const QString& strFieldValue);

    // Refills HeaderInfo and CriteriaInfo from gRubric (expectations in full as given at construction).
    // False when the fill failed, so that the export does not write the previous rubric's data.
    bool PopulateCrystalDatabase();

    // Steps after the fill: reads the report database and writes the document to strFileName.
    bool writeDocument(const QString& strFileName);

private:
    QString snippet(const QString& column);
    // Starts filling the named snippet through the scratch table; finishScratch() fills every
    // placeholder given in between in one pass and returns the block.
    void beginScratch(const QString& column);
    QString finishScratch(const QString& logName);
    void giveValue(const QString& placeholder, const QString& rtfValue);
    // A HeaderInfo or CriteriaInfo field as escaped text; false (logged under logName) when Null.
    bool readField(Recordset& rs, const QString& field, const QString& logName, QString& rtf);
    void fillFromHeader(const QString& placeholder, const QString& field, const QString& logName);
    void fillFromCriteria(const QString& placeholder, const QString& field, const QString& logName);
    void fillExpectations(const QString& kind, const QString& placeholder, const QString& logName);
    bool levels1to4() const;

    bool m_expectInFull = false;
    DatabasePtr m_db;
    Recordset m_rsExport;
    Recordset m_rsHeader;
    Recordset m_rsCriteria;
    Recordset m_rsTemp;
    QList<Placeholder> m_pending; // placeholders given for the snippet in the scratch table
    bool m_snippetsRead = false;  // the database and its Export row could be read
};

} // namespace vy
