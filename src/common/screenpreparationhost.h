#pragma once
// The step of the standard screen preparation that a higher level owns:
// the currency decimals and masks of a screen's amounts. It answers false
// when it could not do what was asked.
//
// PrepareScreen takes it on every screen it prepares; nobody asked for it
// by hand, so it does so only while it is installed
// (installedScreenPreparationHost) and the screen opens without it
// otherwise. A call through screenPreparationHost() without it tells the
// user.

#include <QString>

class QWidget;

namespace common {

class ScreenPreparationHost {
public:
    virtual ~ScreenPreparationHost() = default;
    // Decimals (-1: the company's number of decimal places) and the mask of
    // the currency's symbol on the currency columns and editors owned by
    // Component, except those named in the comma list ExceptNames.
    virtual bool SetCurrencyDecimalPlaces(QWidget *Component, const QString &CurrencyCode, const QString &ExceptNames,
                                          int Decimals) = 0;
};

inline const QString kCurrencyDecimalsUnavailable = QStringLiteral("Currency decimal places are not available yet");

ScreenPreparationHost &screenPreparationHost();
// The installed steps, or null while there are none.
ScreenPreparationHost *installedScreenPreparationHost();
// Null restores the null provider.
void installScreenPreparationHost(ScreenPreparationHost *host);
bool screenPreparationHostInstalled();

} // namespace common
