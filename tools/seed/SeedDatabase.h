// Building a database file from SQL scripts through the engine layer, so that the file carries the
// engine's password record and its indexes are ordered by the engine's own collations.
#pragma once

#include "data/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>

namespace vy::seed {

// A failure of the seed tools, with a message fit for the build log.
class SeedError : public std::runtime_error {
public:
    explicit SeedError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

struct SeedOptions {
    QString outputPath;
    QString password;         // empty: the file gets no password
    QStringList scripts;      // run in this order
    QString exportSnippetDir; // not empty: add the one row of the table Export from the snippet files here
};

// The [Database] Password entry of a settings file such as vellumry.ini.
QString readPasswordFromIni(const QString& iniPath);

// The columns of the table Export, one snippet file "<column>.rtf" each.
const QStringList& exportSnippetColumns();

// Adds the row of Export: each column holds the text of its snippet file, or "" when there is none.
void insertExportRow(Database& db, const QString& snippetDir);

// Fails when a link points at a row that does not exist.
void checkLinks(Database& db);

// Builds the file: scripts, then the Export row, then `fill` (may be empty), all in one transaction, then
// the link check. The file is written under a temporary name beside the target and renamed into place at
// the end, so a failed run never leaves a half-made database where a good one is expected.
void buildDatabase(const SeedOptions& options, const std::function<void(Database&)>& fill = {});

} // namespace vy::seed
