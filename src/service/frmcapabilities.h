#pragma once
// "Capabilities": the skills, qualifications and equipment features that
// resources offer and work needs, each with its type and notes, the
// capabilities it depends on ("Dependants") and those that count as equal
// to it ("Equivalents"). The strip's commands work on the rows of the page
// shown; turning the page saves what is pending first.

#include "common/recordscreen.h"

namespace service {

class TfrmCapabilities : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCapabilities(QWidget *parent = nullptr);
    ~TfrmCapabilities() override;

    db::SqlDataSet *dependants() const { return linesDataSet(0); }
    db::SqlDataSet *equivalents() const { return linesDataSet(1); }

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;

private:
    static common::RecordScreenSpec capabilitySpec();
};

// The screen, or the open one brought to the front.
void ShowCapabilities();

} // namespace service
