#pragma once
// A component that keeps its layout as a stream of its own format (pivot
// grids, schedulers, other arranged views): what the per-user layout
// stores save and restore. A stream the component cannot read raises
// LayoutError.

#include "platform/ui/dbgrid.h"

#include <QByteArray>
#include <QString>

namespace ui {

class TLayoutStreamable {
public:
    virtual ~TLayoutStreamable() = default;
    // The component's name (part of the layout key).
    virtual QString layoutName() const = 0;
    virtual QByteArray storeLayoutToStream() const = 0;
    virtual void restoreLayoutFromStream(const QByteArray &stream) = 0;
};

} // namespace ui
