#pragma once
// The customer master "Customers": the customers of the company, a
// searchable list and the Detail page of one customer, the hub from which
// the customer's sub-screens and attachments are opened (credit settings,
// additional addresses, properties, documents, contacts, hazards ...).
//
// A customer's name is its key everywhere: orders, invoices, payments,
// contacts and notes find it by that name, so the name is given once, when
// the customer is made, and never changed here.
//
// Other screens open it with ShowCustomerMaster: on a customer, on the
// list, or (the lookup fields that offer to create a customer typed there)
// on a new customer under the typed name; the field is given the customer
// back when the screen closes.

#include "common/recordscreen.h"

#include <memory>

class QObject;

namespace ui {
struct ButtonEditorItem;
class TEnablingRules;
}

namespace crm {

class TfrmCustomerMaster : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCustomerMaster(QWidget *parent = nullptr);
    ~TfrmCustomerMaster() override;

    // The screen that asked for a new customer (add mode), if any.
    void setCallingForm(QObject *Form) { m_callingForm = Form; }
    // Opened to make one customer: the first save tells the screens that
    // wait for it (the call centre that asked, the activity centre).
    void setAddMode(bool AddMode) { m_addMode = AddMode; }
    QString currentCustomer() const { return currentCode(); }
    bool newRecordCreated() const { return m_newRecord; }

    db::SqlDataSet *qryProps_ = nullptr;

protected:
    void formShow() override;
    void recordShown() override;
    void acSaveExecute() override;
    void insertGivenUp() override { m_newRecord = false; }

private:
    common::RecordScreenSpec customerSpec();
    void buildExtras();
    void buildRules();
    void bindEvents();
    void entryBeforePost(db::DataSet &entry);
    void entryAfterPost(db::DataSet &entry);
    void pickServiceLevel();
    template <class T = QWidget> T *w(const QString &name) const { return component<T>(name); }

    void tellWaitingScreens(const QString &Customer);
    bool m_newRecord = false;
    bool m_addMode = false;
    bool m_createContact = false;
    QPointer<QObject> m_callingForm;
    ui::TEnablingRules *m_rules = nullptr;
    std::unique_ptr<ui::ButtonEditorItem> m_levelEditor;
};

// Opens the customer master (or only brings it forward when it is open):
// positioned on the customer when one is given, or with AddMode on a new
// customer under that name; CallingForm is the screen that asked for it.
void ShowCustomerMaster(const QString &CustomerName = QString(), int AddMode = 0, QObject *CallingForm = nullptr);

} // namespace crm
