#pragma once
// "Style Templates": how a data sheet filled in on the mobile device
// creates documents, which subjects it holds in which order, to whom it
// may be forwarded and how its times and materials post (per employee if
// needed).
//
// The subject's "Option" picks from the list its type names (the type
// compared exactly, in capitals); any other type has no option. A
// forwarding row names an employee or a capability by its kind, and
// nothing without one. A settings row takes a non-charge code only for a
// charge style that is set and is not "Chargeable".

#include "common/recordscreen.h"

class QComboBox;
class QTabWidget;

namespace service {

// The lookup of a subject's "Option" for its type; 0: the type has none.
int SubjectOptionLookup(const QString &SubjectType);
// The lookup of a forwarding row's "Name" for its kind; 0: none.
int ForwardingNameLookup(const QString &Kind);
// A settings row's "Non-Charge Code" may be entered under that charge style.
bool NonChargeCodeEditable(const QString &ChargeStyle);

class TfrmStyleTemplates : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmStyleTemplates(QWidget *parent = nullptr);
    ~TfrmStyleTemplates() override;

    db::SqlDataSet *qryTemplates_ = nullptr;
    db::SqlDataSet *qrySettings_ = nullptr;
    db::SqlDataSet *qryForwarding_ = nullptr;
    QTabWidget *pcNotes = nullptr;
    QWidget *tsNotes = nullptr;
    QWidget *tsForwarding = nullptr;
    // The twenty style images, by ICONINDICATOR.
    QComboBox *cbxStyleImage = nullptr;

    void updateActions() override;

protected:
    void newLineDefaults(int Index, db::DataSet &Row) override;
    db::SqlDataSet *actionDataSet() const override;
    void acAddExecute() override;
    void acDeleteExecute() override;

private:
    common::RecordScreenSpec styleSpec();
    void buildStyleImage();
    void followSubjectType();
    void followForwardingKind();
    bool forwardingShown() const;
    bool detailShown() const;
    QString styleName() const;
    // The subject posted had its display option changed: the subjects are
    // read again and the grid returns to it.
    qint64 m_rereadSubject = 0;
};

void ShowStyleTemplates();

} // namespace service
