#pragma once
// The labour code master "Labour Codes": the list of labour codes (the line
// codes of work charged by time) and the Detail page of one, on which codes
// are made, edited, checked, saved and deleted, and from which the code's
// sell rates, override times, alternates, properties, documents, images and
// history notes are opened with its code.
//
// A code and its unit can be typed only while the code is new. The pop-up
// panels "Standard Cost Breakdown" and "Scheduling Information" drop down
// under their buttons; the first saves pending edits before it opens, so it
// shows the standard cost the breakdown gives.

#include "common/recordscreen.h"

namespace ui {
class TPopupPanel;
}

namespace items {

class TfrmLabourCodes : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmLabourCodes(QWidget *parent = nullptr);
    ~TfrmLabourCodes() override;

    void positionOnCode(const QString &Code) { locateCode(Code); }

    ui::TPopupPanel *pnlStandardCostBreakdown = nullptr;
    ui::TPopupPanel *pnlSchedulingInformation = nullptr;

private:
    common::RecordScreenSpec labourSpec();
    void buildPopupPanels();
    void bindEvents();
};

// The open routine: a new screen positioned on the code when it shows, or
// the open one positioned on it (pending edits saved first).
void ShowLabourCodes(const QString &Code);

} // namespace items
