#pragma once
// The point of sale as the core and the common routines ask it: the site of
// the signed-in user, this workstation's station and its end-of-day count.
// Each answers false when it could not tell.

#include <QString>
#include <QStringList>

namespace core {

class PosHost {
public:
    virtual ~PosHost() = default;
    // The point-of-sale site of the signed-in user (RETURN_POSSITENAME).
    virtual bool GetUserPOSSiteName(QString &SiteName) = 0;
    // The POSSTATIONIDS row of that site and this computer: Exists tells
    // whether there is one; ComputerName is this computer's name and
    // StationId this computer's station either way.
    virtual bool FindPosStation(const QString &SiteName, bool &Exists, QString &ComputerName, QString &StationId) = 0;
    // Loads that station's settings for the point of sale.
    virtual bool LoadPosStationSettings(const QString &StationId, const QString &SiteName) = 0;
    // InProgress: an end-of-day count is open for this workstation's
    // station at its site.
    virtual bool IsEndOfDayInProgress(bool &InProgress) = 0;
    // The receipt and invoice form names of the stations, each once, in
    // the order met (stations in key order, receipt before invoice).
    virtual bool GetPOSStationFormNames(QStringList &Names) = 0;
};

inline const QString kPosUnavailable = QStringLiteral("The point of sale is not available yet");

PosHost &posHost();
// The site of the signed-in user; blank when the point of sale cannot tell.
QString UserPOSSiteName();
// Null restores the null provider.
void installPosHost(PosHost *host);
bool posHostInstalled();

} // namespace core
