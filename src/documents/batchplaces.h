#pragma once
// The default place a posting batch may give all its item lines instead of
// their orders' ("Override Default Warehouse / Location").

#include <QString>

namespace documents {

struct BatchPlaces {
    bool Override = false;
    QString Warehouse, Location;
};

} // namespace documents
