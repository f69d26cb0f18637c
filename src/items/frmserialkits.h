#pragma once
// "Serial Kits": the serial-numbered units of kit items with what each
// holds. The database makes the kits and keeps their status and line
// counts; here the user completes or corrects the content lines (the
// tracking details of each component fitted), adds notes and decides
// whether warranties are recorded for the contents.

#include "common/recordscreen.h"

namespace items {

// The checks before a content line is stored, in order
// (core::RecordRefused).
void CheckSerialKitLineBeforePost(db::DataSet &Line);

class TfrmSerialKits : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmSerialKits(QWidget *parent = nullptr);

    db::SqlDataSet *qryDetailLines_ = nullptr;
    void updateActions() override;

protected:
    void formShow() override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;

private:
    void followPage();
    void setupTracking();
};

void ShowSerialKits();

} // namespace items
