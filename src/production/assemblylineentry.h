#pragma once
// The quick ways of entering assembly lines on the assembly order screen:
// - the touch pad of the user's layout for "Assembly" (TOUCHPADS, else
//   ASSEMBLYRULES.TOUCHPADFILENAME) beside the lines grid, its controls
//   adding or changing lines (documents/touchpadactions.h);
// - speed entry (ASSEMBLYRULES.SPEEDENTRY): while a new line is being
//   inserted, Enter in a line editor moves to the next editor of the
//   speed-entry order on the "Assembly Line" page, and after the last one
//   adds the next line; a new line and the arrival on the Lines page focus
//   the order's first editor. The order is SPEEDENTRYORDER, else the
//   editors in their tab order; "Set Speed Entry Order" lets the user choose
//   it and stores it in every ASSEMBLYRULES row (SPEEDENTRYORDERAO).

#include <QObject>
#include <QPointer>

namespace documents {
class TLineSpeedEntry;
class TOrderTouchPad;
}

namespace production {

class TfrmAssemblyOrders;

class TAssemblyLineEntry : public QObject {
    Q_OBJECT
public:
    explicit TAssemblyLineEntry(TfrmAssemblyOrders *Screen);

    // When the screen shows: the touch pad's layout loaded, the panel sized
    // and shown; no file leaves it hidden. True when shown.
    bool LoadTouchPad();
    void SetSpeedEntryOrder();
    // The order Enter walks: the screen's, else the editors' tab order.
    QString speedEntryOrder() const;
    documents::TOrderTouchPad *touchPad() const { return m_touchPad; }

private:
    bool addLine();
    QPointer<TfrmAssemblyOrders> m_screen;
    documents::TOrderTouchPad *m_touchPad = nullptr;
    documents::TLineSpeedEntry *m_speedEntry = nullptr;
};

} // namespace production
