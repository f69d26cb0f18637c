#pragma once
// "Company Sites": the company's own sites, their physical address, phone
// and contact, and the defaults a point-of-sale till at the site takes. A
// site's name is unique in any letter case and fixed once saved; choosing
// the site contact brings the contact's phone and fax numbers.

#include "common/recordscreen.h"

namespace service {

// The check before a site is saved (throws core::RecordRefused): a new
// site may not take the name of another (the same, then in any letter
// case); the name must be given; a POS warehouse and a POS location come
// together or not at all.
void CheckSiteBeforePost(db::DataSet &Entry);
// The site contact's phone and fax into the site's, from the employee of
// that name (the same, then in any letter case); blank when none.
void CopySiteContactNumbers(db::DataSet &Entry);

class TfrmSites : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmSites(QWidget *parent = nullptr);
    ~TfrmSites() override;

protected:
    void fieldChanged(db::Field &field) override;

private:
    common::RecordScreenSpec sitesSpec();
};

void ShowSites();

} // namespace service
