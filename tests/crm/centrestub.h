#pragma once
// The operations centre as its pane, actions and mail commands see it,
// without the screen: a selection bar of plain members, the current row
// from a map or from a list read through the database, and nothing done on
// a refresh. A test overrides what its case watches.

#include "core/fieldlookups.h"
#include "crm/centre/activitycontext.h"
#include "platform/db/dataset.h"

#include <QDate>
#include <QVariantMap>
#include <QWidget>

namespace crmtest {

class CentreStub : public QWidget, public crm::IActivityCentre {
public:
    CentreStub() = default;
    // With a list read by ListSql, named as the screen names it and
    // its own, so that the current row is the list's.
    explicit CentreStub(const QString &ListSql)
    {
        setObjectName(QStringLiteral("frmActivityCentre"));
        list = new db::SqlDataSet(&core::companyDatabase(), this);
        list->setObjectName(QStringLiteral("qryActivityList_"));
        list->setTransaction(core::companyReadTransaction());
        list->setSelectSql(ListSql);
    }

    QWidget *centreForm() override { return this; }
    QString companyType() const override { return type; }
    QString companyName() const override { return name; }
    QString statusChoice() const override { return QString(); }
    QDate dateFrom() const override { return from; }
    QDate dateTo() const override { return to; }
    void setDateFrom(const QDate &) override {}
    void setDateTo(const QDate &) override {}
    QString siteName() const override { return QString(); }
    db::SqlDataSet *activityList() const override { return list; }
    QVariant currentValue(const QString &Field) const override
    {
        if (!list)
            return row.value(Field);
        if (!list->isActive() || list->isEmpty())
            return QVariant();
        db::Field *f = list->findField(Field);
        return f ? f->value() : QVariant();
    }
    QString currentKind() const override { return QString(); }
    void refreshList() override {}
    void refreshKeepingRow() override {}
    void setReactivationRefresh() override {}
    void showAssetRelationship(const QString &) override {}
    void showMessageLine(const QString &) override {}
    void setPriorityState(bool, bool) override {}

    QString type = QStringLiteral("Customer");
    QString name;
    QDate from = QDate::currentDate().addDays(-90);
    QDate to = QDate::currentDate();
    QVariantMap row;
    db::SqlDataSet *list = nullptr;
};

} // namespace crmtest
