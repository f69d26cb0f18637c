#pragma once
// "Alert Viewer": the raised alerts that concern the signed-in user (rows
// addressed to the user and rows of the alerts assigned to the user),
// filtered by the severity boxes "Low", "Medium" and "High".

#include "platform/ui/screenform.h"

#include <QPointer>

class QCheckBox;
class QPushButton;

namespace common {

class TfrmAlertViewer : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmAlertViewer(int severity, QWidget *parent = nullptr);

    // Insert, Ctrl+S, Esc and Del for Add, Save, Cancel and Delete.
    void ApplyViewerKeys();
    // Checks the box of a severity (3: all three).
    void CheckSeverity(int severity);
    // Reopens the list for the boxes checked now, on its last row.
    void FilterAlertLog();
    // The statement and parameters FilterAlertLog opens the list with.
    static QString AlertLogStatement(const QStringList &severities, const QStringList &alertNames,
                                     QVariantMap &params);

    QCheckBox *cbxLow = nullptr;
    QCheckBox *cbxMedium = nullptr;
    QCheckBox *cbxHigh = nullptr;
    QPushButton *btnEmail = nullptr;
    QPushButton *btnDeleteAll = nullptr;
    QPushButton *btnClose = nullptr;

    void EmailClick();
    void DeleteAllClick();

protected:
    void showEvent(QShowEvent *event) override;
    void updateActions() override;

private:
    QStringList checkedSeverities() const;
    int m_severity;
    bool m_shown = false;
};

// Opens the viewer at a severity, or brings it forward and checks that box.
void ShowAlertViewer(int severity);
// Registers the viewer's open routine.
void RegisterAlertViewer();

} // namespace common
