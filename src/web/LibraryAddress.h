// The addresses of the web rubric library: its root, and a directory's or file's address made from the
// address of the directory above and a name taken from a listing page. A name goes in as one
// percent-encoded path segment, in the encoding its listing was read in, and a name that could lead
// anywhere else, or make an address longer than any server takes, is not followed at all, so no listing
// can steer a request to another host or path.
#pragma once

#include "web/BodyText.h"

#include <QString>

namespace vy {

// False for a name that is empty, "." or holds "/", "\", "..", a scheme ("name:") or a control character.
bool isFollowableName(const QString& name);

// The longest address built from a listed name, in characters.
constexpr qsizetype kLongestLibraryAddress = 2048;

// `directoryAddress` (no "/" at its end), "/" and the name's bytes in `encoding` (that of the listing the
// name comes from) percent-encoded. Raises BadAddress (WebErrors.h) for a name that is not followable,
// that `encoding` cannot hold, or that makes the address longer than kLongestLibraryAddress.
QString childAddress(const QString& directoryAddress, const QString& name, TextEncoding encoding);

// The library's root: the value of Root= in the [WebLibrary] section of the settings file at `iniPath`
// when it is an http or https address, else `defaultRoot`; without a "/" at its end.
QString libraryRootAddress(const QString& iniPath, const QString& defaultRoot);

} // namespace vy
