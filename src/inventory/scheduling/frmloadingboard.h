#pragma once
// "Resource Loading Board": how heavily each labour code (or department)
// is loaded in each of 30 days or weeks by the firm or the planned
// schedule, as the scheduling procedures stored it. The board shows the
// stored figures and colours only; it judges nothing itself.

#include "platform/ui/screenform.h"

#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace inventory {

// The window size of both loading views is kept here.
inline const QString kLoadingBoardStore = QStringLiteral("\\Software\\VuvovadevirBoard");
inline constexpr int kLoadingPeriods = 30;

// "Firm", "Planned".
QStringList ScheduleChoices();
// The loading table of a schedule choice: the firm one for "Firm" or
// nothing chosen, the planned one otherwise.
QString LoadingTableOf(const QString &Schedule);
// "Last Time Updated: " and the earliest generation time of the table's
// rows (nothing after it when the table is empty).
QString LoadingLastUpdated(const QString &Table);
// The start of period n (1 to 30) from the first period's start S:
// S + n - 1 days for "Days", S + 7 (n - 1) days for any other length.
QDate LoadingPeriodStart(const QString &PeriodLength, int n, const QDate &S);
// A stored figure as the views show it: without trailing zeros, empty for
// none.
QString LoadingFigure(const QVariant &Value);
// SCHEDULESTARTDATE of the table's first row (invalid when it has none).
QDate LoadingStartDate(const QString &Table);

// The top row of both views: a drop-down with its caption (none for a
// null Caption) offering Items, and at the end the last-update label and
// "Close".
QComboBox *AddLoadingBox(QWidget *Form, QHBoxLayout *Row, const char *Caption, const char *Name,
                         const QStringList &Items = {});
void AddLoadingRowEnd(QWidget *Form, QHBoxLayout *Row, QLabel *&LastUpdated, QPushButton *&Close);

class TfrmVuvoVadevirBoard : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmVuvoVadevirBoard(QWidget *parent = nullptr);
    ~TfrmVuvoVadevirBoard() override;

    // Reads the rows of the three boxes' choices again and captions the
    // period columns.
    void refresh();

    QComboBox *cbxSchedule = nullptr;
    QComboBox *cbxResourceLevel = nullptr;
    QComboBox *cbxPeriodLength = nullptr;
    QLabel *lblLastUpdated = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    bool m_shownOnce = false;
};

void ShowVuvoVadevirBoard();
// The open board, when there is one.
TfrmVuvoVadevirBoard *VuvoVadevirBoard();

} // namespace inventory
