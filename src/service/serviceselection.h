#pragma once
// What "Service Orders Required" and "Service Confirmations" share: the
// "Filtering Options" group with its due-by date picked from the calendar
// and its check box, the strip (Save and Cancel on the screen's rows, Add
// and Delete hidden, Related and what the screen adds), the buttons under
// the list that tick, clear and generate (told apart by their tags), the
// Detail page entered only with rows, and the window's size kept under the
// screen's store name.

#include "platform/ui/screenform.h"

#include <QDate>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace db {
class DataSet;
}

namespace ui {
class TActionStrip;
}

namespace service {

class TCalendarOnlyDateEdit;

class TServiceSelectionScreen : public ui::TScreenForm {
    Q_OBJECT
public:
    TServiceSelectionScreen(const QString &FormName, const QString &Caption, const QString &StoreName,
                            QWidget *parent);

    // Runs once, when the screen first shows.
    virtual void FormShow() = 0;
    QDate dueBy() const;
    void updateActions() override;

    QGroupBox *grpFilter = nullptr;
    TCalendarOnlyDateEdit *dteDueBy = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnDeselectAll = nullptr;
    QPushButton *btnGenerate = nullptr;
    QToolButton *btnRelated = nullptr;

protected:
    // The rows Save and Cancel work on and the Detail page shows.
    virtual db::DataSet *rows() const { return nullptr; }
    // The calendar closed; Tag 1 ticks, 0 clears the rows shown; the
    // generation of the ticked rows.
    virtual void dueByClosed() = 0;
    virtual void selectAll(int Tag) = 0;
    virtual void generate() = 0;
    // A load in progress: the actions follow once it is done.
    bool m_loading = false;

    // The strip above the pages: the filter group (the due-by caption and
    // the screen's check box), the record buttons, Related and what Extra
    // adds.
    void buildTop(const QString &DueByCaption, QCheckBox *Box,
                  const std::function<void(QWidget *Strip, ui::TActionStrip &Actions)> &Extra = {});
    // The three buttons under the list.
    void addListButtons(QVBoxLayout *Page, const QString &SelectCaption, const QString &ClearCaption,
                        const QString &GenerateCaption);

    void acAddExecute() override {}
    void acDeleteExecute() override {}
    void acSaveExecute() override;
    void acCancelExecute() override;
    bool pageLeaving(QWidget *Left, QWidget *Shown) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // The screen is closing (not refused): what it keeps for the user.
    virtual void closing() {}

private:
    QString m_storeName;
    bool m_shownOnce = false;
};

} // namespace service
