#pragma once
// "Customer Asset Reading Names ": the meters of each customer asset (hours
// run, copies printed ...) that readings, usage billing and the predictive
// servicing refer to by name. The assets on "List"; on "Detail" the asset
// read-only above its reading names. A stored name is never retyped, since
// readings and billing rules hold it: only a new row's name can be typed.
//
// It shares its shape with "Customer Asset Readings " (frmcustassetreadings.h):
// the list of every customer asset, opened by the asset's SYSUNIQUEID.

#include "common/frmsubform.h"

namespace crm {

// The asset list both reading screens show: every customer asset by name,
// whatever its status.
common::SubformDeclaration CustomerAssetReadingShape();

// Opens (or brings forward) a reading screen by the asset's SYSUNIQUEID as
// text: an open screen with nothing pending moves to the asset and shows
// "Detail"; with a row pending it is only brought to the front.
template <class Form, class Make>
void ShowCustAssetReadingScreen(QPointer<Form> &instance, const QString &AssetID, Make make)
{
    bool numeric = false;
    const qlonglong id = AssetID.trimmed().toLongLong(&numeric);
    const QVariant key = numeric ? QVariant(id) : QVariant();
    if (common::BringFormToFront(instance.data())) {
        if (!instance->qryMasterEntry_->isEditing())
            instance->positionOnKey(key);
        return;
    }
    Form *form = make();
    instance = form;
    form->setStartKey(key);
    common::PrepareScreen(form);
    form->show();
}

class TfrmCustAssetReadingNames : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmCustAssetReadingNames();

protected:
    void entryRowFocused() override;
};

void ShowCustAssetReadingNames(const QString &AssetID);

// Registers "ShowCustAssetReadingNames" and "ShowCustAssetReadings" (each
// with the asset's SYSUNIQUEID).
void RegisterCustAssetReadingScreens();

} // namespace crm
