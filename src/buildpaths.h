#pragma once
// Folders of this build, for the company-database tool, the tests and the
// benchmarks.

#include <QString>

namespace buildpaths {

QString sourceDir();
QString binaryDir();
// The schema/ folder of the source tree.
QString schemaDir();

} // namespace buildpaths
