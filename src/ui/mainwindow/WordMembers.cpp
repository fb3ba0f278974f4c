#include "ui/mainwindow/WordMembers.h"

#include "data/ErrorLog.h"
#include "output/worddoc/WordDocument.h"

namespace vy {

QString WordFileName(const QString& programFolder, const QDateTime& now)
{
    return programFolder + QLatin1Char('/') + now.toString(QStringLiteral("yyyyMMdd.Hms"));
}

void OpenWord(const QString& strFile)
{
    const QString log = QStringLiteral("modCrystalPrinting.OpenWord");
    word::WordApplication app;
    word::WordDocument* doc = nullptr;
    Trap(log, [&] { doc = &app.OpenDocument(strFile); });
    Trap(log, [&] { app.setWindowState(1); });
    Trap(log, [&] { app.setVisible(true); });
    Q_UNUSED(doc);
}

} // namespace vy
