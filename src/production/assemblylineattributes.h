#pragma once
// The "Line Source" and "Line Properties" tabs of an assembly line, under
// the shared line rules (documents/linesources.h, lineattributes.h): the
// methods, sourced-by words and suppliers of the line's sources, "Edit
// Source Quantities" while the line has several sources (or one being
// added), a property's value edited as its standard property asks, and
// leaving either grid storing its row.

#include <QObject>
#include <QPointer>
#include <memory>

class QPushButton;
class QWidget;

namespace common {
class PropertyValueEditor;
}
namespace documents {
class TLineSourceRules;
class TLineAttributeRules;
}
namespace ui {
class TGridDBTableView;
}

namespace production {

class TfrmAssemblyOrders;

class TAssemblyLineAttributes : public QObject {
    Q_OBJECT
public:
    explicit TAssemblyLineAttributes(TfrmAssemblyOrders *Screen);
    ~TAssemblyLineAttributes() override;

    // The sources stored, their quantities split in the dialog, the
    // sources read again.
    void btnSourceQuantitiesClick();

    ui::TGridDBTableView *DBViewSource = nullptr;
    ui::TGridDBTableView *DBViewLineProperties = nullptr;
    QWidget *pnlSourceQuantities = nullptr;
    documents::TLineSourceRules *SourceRules = nullptr;

private:
    void followSources();

    QPointer<TfrmAssemblyOrders> m_screen;
    documents::TLineAttributeRules *m_propertyRules = nullptr;
    std::unique_ptr<common::PropertyValueEditor> m_values;
};

} // namespace production
