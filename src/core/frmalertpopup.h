#pragma once
// The pop-up of a new alert: "System Alert" with the alert's text, a pin
// that keeps it open, a close button and one button that opens the alert
// viewer at the pop-up's severity. Each shows for 8,000 ms, partly
// transparent; at most five stand on the screen, the oldest going first.

#include <QPointer>
#include <QTimer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace core {

class TfrmAlertPopup : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDisplayTimeMs = 8000;
    static constexpr int kBlendValue = 170; // of 255
    static constexpr int kMostOnScreen = 5;

    TfrmAlertPopup(int severity, const QString &text, QWidget *parent = nullptr);

    int severity() const { return m_severity; }
    QString text() const;
    bool pinned() const { return m_pinned; }

    QLabel *lblCaption = nullptr;
    QLabel *lblText = nullptr;
    QToolButton *btnPin = nullptr;
    QToolButton *btnClose = nullptr;
    QToolButton *btnViewAlerts = nullptr;
    QTimer *DisplayTimer = nullptr;

private:
    void viewAlertsClick();
    int m_severity;
    bool m_pinned = false;
};

// Shows a new pop-up and stacks it over the ones still open.
void ShowAlertPopupWindow(int severity, const QString &text);
// The pop-ups on the screen, oldest first.
QList<TfrmAlertPopup *> OpenAlertPopups();

} // namespace core
