#pragma once
// "Employee Locations": the latest logged position of every field employee
// within the look-back period on a street map, coloured by whether the
// employee is on site, with an address the user searches for marked beside
// them. The page is written by locationspage and shown in the embedded
// browser; it is drawn again on F5, "Refresh (F5)" and every
// REFRESHINTERVAL minutes (MOBILITYRULES; 0: only on request).

#include "platform/ui/screenform.h"

#include <QPointer>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {
class TBrowserView;
}

namespace service {

class TfrmEmployeeLocations : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmEmployeeLocations(QWidget *parent = nullptr);
    ~TfrmEmployeeLocations() override;

    // Builds the page (the address geocoded first when Search is set) and
    // loads it into the browser.
    void BuildLocationsPage(const QString &SearchText, bool Search);
    // The timer's, F5's and the button's refresh: the page again with the
    // search box's text, searched when it is not blank.
    void refreshPage();

    ui::TBrowserView *wbMap = nullptr;
    QLineEdit *edtSearchAddress = nullptr;
    QPushButton *btnRefresh = nullptr;
    QTimer *tmrRefresh = nullptr;
    ui::TActionList *LocationActions = nullptr;
    ui::TAction *acRefresh = nullptr;

    // Read when the window is made; not again while it stays open.
    QString mapApiKey() const { return m_mapApiKey; }
    int hoursBack() const { return m_hoursBack; }
    int refreshInterval() const { return m_refreshInterval; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_mapApiKey;
    int m_hoursBack = 0;
    int m_refreshInterval = 0;
    bool m_placed = false;
    bool m_building = false;
};

// Brings the open window to the front, or opens a new one over the work
// area.
void ShowEmployeeLocations();

} // namespace service
