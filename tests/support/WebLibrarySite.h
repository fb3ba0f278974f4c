// A web rubric library on a real HTTP server of 127.0.0.1, with a program folder whose vellumry.ini
// points the library dialog at it. The rubrics are written by the program's own writer.
//
//   /private/                 Grade09/ Grade10/ Hostile/ and the files welcome.rub, notarubric.rub, and
//                             the failing slow.rub, missing.rub, cut.rub, away.rub, huge.rub
//   /private/Grade09/         Science/, volcano.rub
//   /private/Grade09/Science/ habitat.rub
//   /private/Grade10/         (its listing never comes: the server does not answer)
//   /private/Hostile/         a listing page of names that would lead elsewhere, and ok.rub
#pragma once

#include "document/clsRubric.h"
#include "support/FileBytes.h"
#include "support/TestWebServer.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace vy::test {

struct WebLibrarySite {
    QTemporaryDir site;
    QTemporaryDir programFolder;
    std::unique_ptr<TestWebServer> server;

    QString path(const QString& relative) const
    {
        return site.filePath(QStringLiteral("private/") + relative);
    }
    QString downloaded() const { return programFolder.filePath(QStringLiteral("an3wq8214")); }

    // A rubric file written by the program: title, task description and a course.
    static void writeRubric(const QString& file, const QString& title, const QString& task, qint32 courseID)
    {
        clsRubric rubric;
        rubric.Info()->setTitle(title);
        rubric.Info()->setAssignment(task);
        rubric.Info()->setCourseID(courseID);
        auto criterion = rubric.Categories()->byIndex(0)->Add(1001, QStringLiteral("knowledge of forms"),
                                                              QStringLiteral("knowledge of forms"));
        for (const char* level : {"limited", "some", "considerable", "thorough"})
            criterion->Levels()->Add(QString::fromLatin1(level));
        rubric.setFilePath(file);
        QVERIFY(rubric.Save());
    }

    void build()
    {
        QVERIFY(site.isValid());
        QVERIFY(programFolder.isValid());
        QDir root(site.path());
        QVERIFY(root.mkpath(QStringLiteral("private/Grade09/Science")));
        QVERIFY(root.mkpath(QStringLiteral("private/Grade10")));
        QVERIFY(root.mkpath(QStringLiteral("private/Hostile")));
        writeRubric(path("welcome.rub"), QStringLiteral("Welcome"), QStringLiteral("Start here."), 401);
        writeRubric(path("Grade09/volcano.rub"), QStringLiteral("Volcano Report"),
                    QStringLiteral("Build a model volcano."), 401);
        writeRubric(path("Grade09/Science/habitat.rub"), QStringLiteral("Habitat Diorama"),
                    QStringLiteral("Show an animal's habitat * with labels ~ and a key."), 401);
        writeRubric(path("Hostile/ok.rub"), QStringLiteral("Fine"), QStringLiteral("Harmless."), 401);
        writeBytes(path("notarubric.rub"), "<html><head><title>Moved</title></head><body>Gone</body></html>");
        for (const char* failing : {"slow.rub", "missing.rub", "cut.rub", "away.rub", "huge.rub"})
            writeBytes(path(QString::fromLatin1(failing)), "\x1B"
                                                           "never served\x1B");
        writeBytes(path("Hostile/index.html"),
                   "../../etc*\r\nGrade10*http:*ok*"
                   "..~/etc/passwd~https://evil.example/x.rub~\\\\server\\share.rub~ok.rub~");

        server = std::make_unique<TestWebServer>(site.path());
        QVERIFY(server->isListening());
        server->setBehaviour(QStringLiteral("/private/slow.rub"), TestWebServer::Behaviour::NeverAnswer);
        server->setBehaviour(QStringLiteral("/private/missing.rub"), TestWebServer::Behaviour::NotFound);
        server->setBehaviour(QStringLiteral("/private/cut.rub"), TestWebServer::Behaviour::CloseMidBody);
        server->setBehaviour(QStringLiteral("/private/away.rub"),
                             TestWebServer::Behaviour::RedirectElsewhere);
        server->setBehaviour(QStringLiteral("/private/huge.rub"), TestWebServer::Behaviour::Huge);
        server->setBehaviour(QStringLiteral("/private/Grade10/index.html"),
                             TestWebServer::Behaviour::NeverAnswer);
        pointProgramFolderAt(programFolder.path());
    }

    // Writes the library's root into the vellumry.ini of `folder` (after what is there already).
    void pointProgramFolderAt(const QString& folder) const
    {
        const QString ini = QDir(folder).filePath(QStringLiteral("vellumry.ini"));
        writeBytes(ini, readBytes(ini) + "\r\n[WebLibrary]\r\nRoot=" + root().toUtf8() + "\r\n");
    }

    QString root() const { return server->baseAddress() + QStringLiteral("/private"); }
};

} // namespace vy::test
