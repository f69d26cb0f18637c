#pragma once
// The properties screens of the order documents (a purchase order, an
// inbound shipment, a sales order): one member of the sub-form family per
// document, made from one declaration. The list shows the documents by
// creation, closed ones only once "Include Closed Status" is ticked; the
// Detail page shows the document read-only above its property rows, whose
// value is edited as the property's type or its allowed values ask (a
// value typed against a list must be one of it). A row needs its property
// and its value, and starts with the document's source name. Modal.

#include "common/frmsubform.h"

namespace items {
class PropertyValueEditor;
}

namespace documents {

// Where the documents' screens differ.
struct OrderPropertiesKind {
    QString formName;
    QString caption;
    QString storeName;
    QString table;       // the property rows, keyed by the document's keyField
    QString parentTable; // the documents listed
    QString keyField;
    QString statusField; // "Closed" documents are listed on request
    QString sourceName;  // SOURCENAME of every row made on the screen
    QString listName = QStringLiteral("qryList_"); // the list dataset's name
    // The document read-only on the Detail page, its key first; the list
    // shows the same columns unless listColumns gives its own order.
    QList<common::SubformHeaderField> header;
    QList<ui::ColumnDecl> listColumns;
};

common::SubformDeclaration OrderPropertiesDeclaration(const OrderPropertiesKind &Kind);

class TfrmOrderPropertiesBase : public common::TfrmSubform {
    Q_OBJECT
public:
    explicit TfrmOrderPropertiesBase(const common::SubformDeclaration &declaration);

private:
    items::PropertyValueEditor *m_valueEditor = nullptr;
};

} // namespace documents
