#pragma once
// The event editor every scheduler of the program opens ("Event"): the
// scheduler's standard editor with a contact panel under the times and a
// "Complete" box at the end of the end time's row. Their values live in
// the event's custom fields of the same names (the activity columns):
// ACTIVITYCONTACTNAME, ACTIVITYCONTACTTYPE, ACTIVITYCOMPANYLINKEDTO,
// ACTIVITYCONTACTPHONE, ACTIVITYCONTACTMOBILE, ACTIVITYCONTACTEMAIL and
// ACTIVITYCOMPLETE. The program installs it once at start
// (InstallEventEditor).

#include "platform/ui/schedulereditor.h"

#include <QLineEdit>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QWidget;

namespace ui {
class TButtonEdit;
}

namespace common {

// The custom fields the editor reads and writes, in the order it loads them.
const QStringList &EventEditorCustomFields();

// An e-mail address that a single click opens as a new message
// ("mailto:" and the address, through the shell).
class TEmailLinkEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TEmailLinkEdit(QWidget *parent = nullptr);
    // The address the click opens; blank: none.
    QString link() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

class TfrmEventEditor : public ui::TSchedulerEventEditor {
    Q_OBJECT
public:
    TfrmEventEditor(const ui::TScheduler &Scheduler, const ui::TSchedulerEventValues &Values,
                    QWidget *parent = nullptr);

    QWidget *pnlContact = nullptr;
    QComboBox *edtContactType = nullptr;
    ui::TButtonEdit *edtContact = nullptr;
    QLineEdit *edtCompany = nullptr, *edtPhone = nullptr, *edtMobile = nullptr;
    TEmailLinkEdit *edtEmail = nullptr;
    QCheckBox *cbxComplete = nullptr;

    // The pick list of contacts; a chosen one fills the panel.
    void edtContactPropertiesButtonClick();
    // A typed contact: blank passes; a stored name (in any letter case)
    // takes its stored spelling; any other is refused ("Sorry - This
    // Contact does not exist"). False when refused.
    bool edtContactPropertiesValidate();
    void edtContactTypePropertiesEditValueChanged();
    void edtContactPropertiesChange();
    void edtContactTypePropertiesChange();
    void edtCompanyPropertiesChange();
    void edtPhonePropertiesChange();
    void edtMobilePropertiesChange();
    void edtEmailPropertiesChange();
    // Choosing a label alone does not make the event one to save.
    void icbLabelPropertiesChange() {}

protected:
    void loadEventValues() override;
    bool saveEventValues() override;
    void labelChanged() override { icbLabelPropertiesChange(); }
};

// Makes TfrmEventEditor the editor class of every scheduler.
void InstallEventEditor();

} // namespace common
