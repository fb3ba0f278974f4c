// The addresses of the web rubric library: its root, and a directory's or file's address made from the
// address of the directory above and a name taken from a listing page. A name goes in as one
// percent-encoded path segment, and a name that could lead anywhere else is not followed at all, so no
// listing can steer a request to another host or path.
#pragma once

#include <QString>

namespace vy {

// False for a name that is empty, "." or holds "/", "\", "..", a scheme ("name:") or a control character.
bool isFollowableName(const QString& name);

// `directoryAddress` (no "/" at its end), "/" and the name percent-encoded. Raises BadAddress (WebErrors.h)
// for a name that is not followable.
QString childAddress(const QString& directoryAddress, const QString& name);

// The library's root: the value of Root= in the [WebLibrary] section of the settings file at `iniPath`
// when it is an http or https address, else `defaultRoot`; without a "/" at its end.
QString libraryRootAddress(const QString& iniPath, const QString& defaultRoot);

// The text of a fetched body: UTF-8 when it is valid UTF-8, else Windows-1252 (the rubric files' bytes).
QString textOfBody(const QByteArray& body);

} // namespace vy
