#pragma once
// "Call Centre": calls from customers, suppliers, prospects and staff kept
// as numbered tickets (CALLNOTES by TICKETID). A ticket says who called,
// filled from the customer or supplier master when the company is chosen,
// what the call is about and what it relates to; from it a job or sales
// order is made, a prospect becomes a customer, and the masters and
// screens of the caller open. The follow-up actions, service steps, style
// figures and time line are the tabs of the ticket (crm/calls/callactions).

#include "common/recordscreen.h"

#include <memory>

class QPushButton;
class QTabWidget;

namespace ui {
struct ButtonEditorItem;
class TButtonEdit;
}

namespace crm {

class TCallActionTabs;

class TfrmCallCentre : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmCallCentre(QWidget *parent = nullptr);
    ~TfrmCallCentre() override;

    // The ticket number to show and the value list of a new ticket (nine
    // ";"-separated items), acted on when the screen shows or now when it
    // is open already.
    void setOpenRequest(const QString &TicketID, const QString &Values);
    void runOpenRequest();

    // Writes the company of the ticket being entered (the customer master
    // hands over the customer it made), which fills the caller from it.
    Q_INVOKABLE void DoCompanyChange(const QString &CompanyName);

    // "Create Order", "Close Call" and "Create Prospect Customer".
    void createOrder();
    void closeCall();
    void createProspectCustomer();
    // The pick lists of the contact field (button 1) and the asset field.
    void pickContact();
    void pickAsset();
    // The contacts screen or the employee master (button 2 of the contact).
    void openContactMaster();

    TCallActionTabs *actionTabs() const { return m_tabs; }

    // --- components
    QPushButton *btnCreateOrder = nullptr;
    QPushButton *btnCloseCall = nullptr;
    QPushButton *btnCreateProspect = nullptr;
    QTabWidget *pcNotes = nullptr;
    QWidget *tsCallNotes = nullptr;
    QWidget *tsResolution = nullptr;
    ui::TButtonEdit *edtCompanyName = nullptr;
    ui::TButtonEdit *edtContact = nullptr;
    ui::TButtonEdit *edtAsset = nullptr;
    ui::TButtonEdit *edtLinkedTo = nullptr;

protected:
    void acAddExecute() override;
    db::SqlDataSet *actionDataSet() const override;
    void updateActions() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void formShow() override;
    void recordShown() override;
    void fieldChanged(db::Field &field) override;
    void closeEvent(QCloseEvent *event) override;

private:
    common::RecordScreenSpec callSpec();
    void newTicketDefaults(db::DataSet &entry);
    void applyRequestValues(const QString &Values);
    void companyTypeChanged();
    void applyCompanyTypeEditors();
    void relatesToChanged(bool ClearLink);
    void updateCreateOrder();
    void fillCallerFromCompany();
    void fillAddress(const QString &Kind, const QString &Key);
    void setEntry(const char *Field, const QVariant &Value);
    QString entryText(const char *Field) const;
    QString ticketValue(const char *Field) const;
    bool editingTicket() const;
    void pageTurned();
    void registerEditors();
    // The pending action line, ticket and service step stored in that
    // order; false when one was refused (it stays pending).
    bool postPending();

    TCallActionTabs *m_tabs = nullptr;
    std::unique_ptr<ui::ButtonEditorItem> m_contactItem, m_assetItem, m_plainItem;
    QString m_requestTicket;
    QString m_requestValues;
    bool m_prospectOption = false;
    // While the open request writes its plain items neither the type's
    // reaction nor the cascade runs; while a contact pick writes the
    // company the cascade does not run; an asset pick keeps its asset.
    bool m_requestWriting = false;
    bool m_contactPickWriting = false;
    bool m_assetPickWriting = false;
    bool m_cascading = false;
    bool m_clearingLink = false;
    QWidget *m_pageBefore = nullptr;
    QVariant m_shownTicket;
};

// Opens the screen or brings it forward, then shows the ticket asked for
// or starts a new one from the value list.
void ShowCallCentre(const QString &TicketID, const QString &Values);
void RegisterCallCentreScreens();

} // namespace crm
