// Feeds arbitrary bytes to the rubric reader as the contents of a rubric file.
// Besides crashes, hangs and leaks it checks one property: a file that loads without error saves and
// loads again to the same rubric.
#include "document/Messenger.h"
#include "document/clsRubric.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class SilentMessenger final : public vy::Messenger {
public:
    vy::MsgAnswer message(const QString&, vy::MsgButtons, vy::MsgIcon, const QString&) override {
        return vy::MsgAnswer::OK;
    }
    [[noreturn]] void endProgram() override { std::abort(); }
};

struct Workspace {
    Workspace() {
        vy::setMessenger(&messenger);
        if (!folder.isValid())
            std::abort();
    }
    SilentMessenger messenger;
    QTemporaryDir folder;
    QString input = folder.filePath(QStringLiteral("input.rub"));
    QString output = folder.filePath(QStringLiteral("output.rub"));
};

QStringList headingsOf(qint32 courseID) {
    return {QString::number(courseID), "T", "C", "A"};
}

void writeFile(const QString& path, const uint8_t* data, size_t size) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) !=
            static_cast<qint64>(size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Workspace workspace;
    writeFile(workspace.input, data, size);

    vy::clsRubric rubric;
    rubric.setFilePath(workspace.input);
    if (!rubric.Load(headingsOf))
        return 0;

    rubric.setFilePath(workspace.output);
    if (!rubric.Save()) {
        std::fprintf(stderr, "a rubric that loaded cleanly failed to save\n");
        std::abort();
    }
    vy::clsRubric again;
    again.setFilePath(workspace.output);
    // A file whose course id was no number looked up no headings; its saved copy holds -1 and does.
    const bool headingsLookedUp = !rubric.Info()->CategoryHeaders().isEmpty();
    if (!again.Load(headingsOf) || again.SubmitString() != rubric.SubmitString() ||
        (headingsLookedUp && again.Info()->CategoryHeaders() != rubric.Info()->CategoryHeaders())) {
        std::fprintf(stderr, "saving and loading again changed the rubric\n");
        std::abort();
    }
    return 0;
}
