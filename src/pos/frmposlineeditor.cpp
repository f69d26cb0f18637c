#include "pos/frmposlineeditor.h"

#include "pos/poslinestandins.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTabWidget>

namespace pos {

struct TPosLineEditor::Impl {
    db::DataSet *lines = nullptr;
    db::DataSet *header = nullptr;
    PosPricingState *state = nullptr;
};

TPosLineEditor::TPosLineEditor(QWidget *parent) : QWidget(parent), d(std::make_unique<Impl>())
{
    setObjectName(QStringLiteral("POSLineEditor"));
}

TPosLineEditor::~TPosLineEditor() = default;

void TPosLineEditor::bind(db::DataSet *Lines, db::DataSet *Header, PosPricingState *State)
{
    d->lines = Lines;
    d->header = Header;
    d->state = State;
}

void TPosLineEditor::setCanChangePrice(bool) {}
void TPosLineEditor::setDisplayCosts(bool) {}
void TPosLineEditor::setAllowWarehouseOverride(bool) {}
void TPosLineEditor::setBackOrdersActive(bool) {}
void TPosLineEditor::setPricesIncludeTax(bool) {}
void TPosLineEditor::setSalesMode(const QString &) {}
void TPosLineEditor::setDeliveryMode(const QString &) {}
void TPosLineEditor::setSaleStyle(const QString &) {}
void TPosLineEditor::prepareForLine() {}
void TPosLineEditor::setupTrackingFields() {}
void TPosLineEditor::refreshUnitState() {}
void TPosLineEditor::applyLineDeliveryMode() {}
QWidget *TPosLineEditor::quantityBox() const { return nullptr; }
QWidget *TPosLineEditor::box(const QString &) const { return nullptr; }
QLabel *TPosLineEditor::label(const QString &) const { return nullptr; }
QList<QWidget *> TPosLineEditor::shownTrackingBoxes() const { return {}; }
QWidget *TPosLineEditor::trackingRow() const { return nullptr; }
QWidget *TPosLineEditor::costPanel() const { return nullptr; }
QTabWidget *TPosLineEditor::tabs() const { return nullptr; }
bool TPosLineEditor::lookupFocusedBox() { return false; }

void TPosLineEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

void TPosLineEditor::keyPressEvent(QKeyEvent *event)
{
    QWidget::keyPressEvent(event);
}

} // namespace pos
