#pragma once
// "Shipping Methods": a customer shipping method with its freight
// defaults, whether its deliveries are offered on the assignment board,
// its shipping instructions ("Notes") and the capabilities it requires
// ("Capabilities Required"); while that tab shows, the strip's commands
// work on the capability rows.

#include "common/recordscreen.h"

class QTabWidget;

namespace service {

class TfrmShippingMethods : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmShippingMethods(QWidget *parent = nullptr);
    ~TfrmShippingMethods() override;

    db::SqlDataSet *capabilities() const { return detailRows(0); }
    ui::TGridDBTableView *capabilitiesView() const { return detailRowsView(0); }
    bool capabilitiesShown() const;

    QTabWidget *pcNotes = nullptr;
    QWidget *tsNotes = nullptr;
    QWidget *tsCapabilities = nullptr;

protected:
    db::SqlDataSet *actionDataSet() const override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void acAddExecute() override;

private:
    static common::RecordScreenSpec methodSpec();
    bool postCapabilities();
};

// The screen, or the open one brought to the front.
void ShowShippingMethods();

} // namespace service
