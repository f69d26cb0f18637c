#pragma once
// "Inquiry Packs": the inquiries a mobile device can show about a customer,
// supplier, job, assembly, delivery, product or internal matter, in packs.
// Each inquiry of a pack has its listing, chart and scorecard (tabs under
// the contents grid) and the statistics of its scorecard (the fourth tab,
// whose grid the strip's commands then work on).
//
// Add on the contents page asks "Content Creation" first: from scratch a
// new inquiry after the pack's last (+ 10); a copy is made by the database,
// and the grid lands on it, the pack's last row. A new statistic takes the
// next sequence among the statistics of the same pack and inquiry.

#include "common/recordscreen.h"

class QPushButton;
class QTabWidget;

namespace service {

class TfrmInquiryPacks : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmInquiryPacks(QWidget *parent = nullptr);
    ~TfrmInquiryPacks() override;

    db::SqlDataSet *qryContents_ = nullptr;
    db::SqlDataSet *qryStatistics_ = nullptr;
    QTabWidget *pcInquiry = nullptr;
    ui::TGridDBTableView *DBStatisticsView = nullptr;
    QPushButton *btnDisplay = nullptr;

protected:
    void acAddExecute() override;
    void newLineDefaults(int Index, db::DataSet &Row) override;
    void linesShown(int Index) override;
    db::SqlDataSet *actionDataSet() const override;

private:
    common::RecordScreenSpec packsSpec();
    void buildInquiryTabs();
    void buildStatistics(QWidget *Page);
    bool statisticsShown() const;
    void btnDisplayClick();
    QString packName() const;
    std::unique_ptr<ui::TFormBuilder> m_editors;
};

void ShowInquiryPacks();

} // namespace service
