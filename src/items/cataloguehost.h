#pragma once
// The choice of a supplier catalogue as the item routines ask it: the
// catalogue dialog belongs to the document routines, a higher level, which
// the program installs here at start.

#include <QString>

namespace items {

class CatalogueHost {
public:
    virtual ~CatalogueHost() = default;
    // CatalogueNo := the catalogue the user chose among those of Supplier
    // (every supplier when blank) whose numbers are listed in CatalogueList
    // (one per line; blank: no such limit), 0 when none was chosen. False
    // when the choice could not be offered.
    virtual bool PickCatalogue(const QString &Supplier, const QString &CatalogueList, qint64 &CatalogueNo) = 0;
};

inline const QString kCatalogueChoiceUnavailable = QStringLiteral("The catalogue choice is not available yet");

CatalogueHost &catalogueHost();
// Null restores the null provider.
void installCatalogueHost(CatalogueHost *host);
bool catalogueHostInstalled();

} // namespace items
