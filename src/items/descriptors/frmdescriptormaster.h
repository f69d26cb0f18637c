#pragma once
// The descriptor master "Descriptors": the list of descriptors (non-stock
// line codes) and the Detail page of one, on which descriptors are made
// (from scratch or as copies of others, through the code creation dialog),
// edited, checked, saved and deleted, and from which the descriptor's
// pricing, costing, properties, markups, mobility and web texts, linked
// documents, images, history notes and freight rates are opened with its
// code.
//
// A descriptor's code and unit can be typed only while it is new. Opened
// with a code and the add flag (a purchase screen's offer to create a
// typed code that does not exist), the screen starts a new descriptor
// under that code without the dialog, until the first save.
//
// The widgets carry the component names scripts look for
// ("edtDescriptorUnit", "chkFreeForm", "btnFreightRates" …); find them with
// component<T>(name).

#include "common/recordscreen.h"
#include "items/descriptors/frmnewdescriptorcode.h"

namespace items {

class TfrmDescriptorMaster : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmDescriptorMaster(QWidget *parent = nullptr);
    ~TfrmDescriptorMaster() override;

    // The code and add flag of the open routine, acted on when the screen
    // first shows.
    void setStartCode(const QString &Code, bool AddWithCode);
    // An open screen asked for a code again: pending edits are saved, the
    // list is positioned on the code and its Detail page shown when found.
    void positionOnCode(const QString &Code) { locateCode(Code); }
    bool addWithCodeMode() const { return addingWithGivenCode(); }

protected:
    void formShow() override;
    void fieldChanged(db::Field &field) override;
    bool savesBeforeMoving() const override;

private:
    common::RecordScreenSpec descriptorSpec();
    void buildStrip();
    void bindEvents();
    void chooseMobilityImage();

    NewDescriptorCode m_lastAnswer;
};

// The open routine: a new screen, or the open one positioned on the code
// (pending edits saved first). With AddWithCode a new screen starts a new
// descriptor under the code.
void ShowDescriptorMaster(const QString &Code, bool AddWithCode);

} // namespace items
