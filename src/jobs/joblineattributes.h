#pragma once
// What a job line and each of its kitset or task-bill contents carry on
// the Lines page: their supply sources, properties, planned variants (a
// line's) and warranties, under the shared line rules
// (documents/linesources.h, lineattributes.h) with the job's own:
// - a content's sources read the methods and sourced-by words of its
//   component, start with no supplier and offer every supplier;
// - a property's value is edited as its standard property asks, allowed
//   values always through the pick list;
// - leaving any of these grids stores its row; a line or content stored
//   reads its rows again; moving among the contents' tabs stores the
//   contents and their rows first (a refused row keeps the tab).

#include <QObject>
#include <QPointer>
#include <memory>

class QTabWidget;
class QWidget;

namespace common {
class PropertyValueEditor;
}
namespace db {
class SqlDataSet;
}
namespace documents {
class TLineSourceRules;
class TLineAttributeRules;
}
namespace ui {
class TGridDBTableView;
}

namespace jobs {

class TfrmJobOrders;

class TJobLineAttributes : public QObject {
    Q_OBJECT
public:
    explicit TJobLineAttributes(TfrmJobOrders *Screen);
    ~TJobLineAttributes() override;

    // The variant columns the focused line's item tracks.
    void SetupPlannedVariantColumns();
    // A tab of the contents shown: what was being edited stored first.
    void pcContentsChange();

    ui::TGridDBTableView *DBViewSource = nullptr;
    ui::TGridDBTableView *DBViewContentSource = nullptr;
    ui::TGridDBTableView *DBViewLineProperties = nullptr;
    ui::TGridDBTableView *DBViewContentProperties = nullptr;
    ui::TGridDBTableView *DBViewPlannedVariants = nullptr;
    ui::TGridDBTableView *DBViewWarranty = nullptr;
    ui::TGridDBTableView *DBViewContentWarranty = nullptr;
    documents::TLineSourceRules *LineSourceRules = nullptr;
    documents::TLineSourceRules *ContentSourceRules = nullptr;

private:
    ui::TGridDBTableView *view(const char *Name) const;
    void bindColumns();

    QPointer<TfrmJobOrders> m_screen;
    QTabWidget *m_contentTabs = nullptr;
    int m_contentTab = 0;
    bool m_turningBack = false;
    documents::TLineAttributeRules *m_lineRules = nullptr;
    documents::TLineAttributeRules *m_contentRules = nullptr;
    std::unique_ptr<common::PropertyValueEditor> m_lineValues, m_contentValues;
};

} // namespace jobs
