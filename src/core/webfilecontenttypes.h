#pragma once
// The content types of the files the web service serves, as the edit
// repository's item "WebFileContentTypes" holds them: "extension=type"
// lines, the extension lower case and without the dot.

#include <QString>
#include <QStringList>

namespace core {

// The lines in their order (an extension may occur twice; the first wins).
const QStringList &WebFileContentTypes();
// The content type of a file name by its extension, lower-cased and
// without the dot; "text/plain" for an extension without an entry.
QString WebFileContentType(const QString &fileName);

} // namespace core
