#pragma once
// The steps of the standard screen preparation that are not built yet: the
// Related toolbar that mirrors the links menu, the Filter bar of quick
// filters, and the currency decimals and masks of a screen's amounts. Each
// answers false when it could not do what was asked.
//
// PrepareScreen takes these steps on every screen it prepares; nobody asked
// for them by hand, so it does so only while they are installed
// (installedScreenPreparationHost) and the screen opens without them
// otherwise. A call through screenPreparationHost() without them tells the
// user.

#include <QString>

class QWidget;

namespace common {

class ScreenPreparationHost {
public:
    virtual ~ScreenPreparationHost() = default;
    // The screen's "RelatedBar": a button for each entry of its links menu
    // (its go-to menu on inquiry screens), as the user arranged them.
    virtual bool BuildRelatedToolbar(QWidget *Form) = 0;
    // The screen's "ScreenFilterBar": "All" and a button per quick filter.
    virtual bool BuildScreenFilterBar(QWidget *Form) = 0;
    // Decimals (-1: the company's number of decimal places) and the mask of
    // the currency's symbol on the currency columns and editors owned by
    // Component, except those named in the comma list ExceptNames.
    virtual bool SetCurrencyDecimalPlaces(QWidget *Component, const QString &CurrencyCode, const QString &ExceptNames,
                                          int Decimals) = 0;
};

inline const QString kRelatedToolbarUnavailable = QStringLiteral("The Related toolbar is not available yet");
inline const QString kFilterBarUnavailable = QStringLiteral("The Filter bar is not available yet");
inline const QString kCurrencyDecimalsUnavailable = QStringLiteral("Currency decimal places are not available yet");

ScreenPreparationHost &screenPreparationHost();
// The installed steps, or null while there are none.
ScreenPreparationHost *installedScreenPreparationHost();
// Null restores the null provider.
void installScreenPreparationHost(ScreenPreparationHost *host);
bool screenPreparationHostInstalled();

} // namespace common
