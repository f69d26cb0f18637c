#pragma once
// Screen preparation: the one way a screen is opened and set up.
//
// Every screen has one open routine (ShowItemMaster and the like) that
// reuses the open instance through BringFormToFront, or creates the form,
// prepares it with PrepareScreen and shows it. OpenScreen is that pattern
// written once:
//
//     static QPointer<TfrmItemMaster> frmItemMaster;
//     void ShowItemMaster(const QString &ItemCode)
//     {
//         common::OpenScreen(frmItemMaster,
//             [&](TfrmItemMaster &f) { f.locateItem(ItemCode); },   // reused
//             [&](TfrmItemMaster &f) { f.locateItem(ItemCode); });  // created
//     }

#include "platform/ui/screenform.h"

#include <QPointer>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

class QMenu;
class QPushButton;
class QWidget;

namespace db {
class DataSet;
class SqlDataSet;
}

namespace ui {
class TAction;
class TDBVerticalGrid;
class TGridView;
}

namespace common {

// True when the open form was brought to the front (restored when
// minimised); false when there is none or it was hidden (a hidden leftover
// is closed so that the caller creates a fresh one).
bool BringFormToFront(QWidget *Form);

// Shows the (prepared) screen modally and returns once it has closed. The
// screen frees itself when it closes.
void RunScreenModally(QWidget *Form);

// A new top-level screen that nothing has placed yet (its own routine, a
// stored position) opens centred on the main window, or on the screen when
// there is none; never at the top-left corner over the main menu.
void PlaceNewScreen(QWidget *Form);
// Sets a newly created screen up before it is shown: the component pass,
// the user's list configuration, the shortcuts F5 to F8 of "MasterActions",
// the related-script entries of "pmnuLinks", the related toolbar and the
// filter bar. Decimals -1 is the company default; a blank CurrencyCode the
// company currency.
void PrepareScreen(QWidget *Form, int Decimals = -1, const QString &CurrencyCode = QString());
// The component pass of PrepareScreen.
void SetupFormComponents(QWidget *Form, int Decimals, const QString &CurrencyCode);

// The form fills the screen's work area, its frame inside it.
void FitFormToWorkArea(QWidget *Form);
// Enables or disables every direct child control of the container except
// the plain captions: a widget of exactly the class QLabel keeps its state,
// so captions stay readable; a class derived from QLabel (a link, an image
// button) is an active control and follows the flag.
void EnableNonLabelControls(QWidget *Container, bool Enabled);
// Pops the menu up at the button's left edge, just below it.
void PopupMenuBelowButton(QWidget *Button, QMenu *PopupMenu);
// With more than one monitor, the bars of the control's window follow the
// pixel density of the monitor the window is on. Qt scales every window by
// its screen's density already, so this only has the bars laid out again
// for it.
void ScaleBarManagerToMonitor(QWidget *Control, QWidget *BarManager = nullptr);

// The current user's related-screen scripts: "screen caption=description"
// entries (a description may be "group=caption"), filled at log-in and when
// the script editor closes.
QStringList &RelatedScreenScripts();

// --- grid captions and values
// With Clear, every column's alternate caption is cleared; otherwise each
// column bound to a field gets the field's origin ("TABLE.COLUMN") as it,
// which the searches of the viewers use as the column's expression.
void SetGridSearchCaptions(ui::TGridView *View, bool Clear);
// Clears Captions and adds each column's caption in column order.
void GetGridColumnCaptions(const ui::TGridView *View, QStringList &Captions);
// Line i becomes the caption of column i. Fewer lines than columns is
// refused with a clear error before any caption changes.
void SetGridColumnCaptions(ui::TGridView *View, const QStringList &Captions);
// The rows the view shows, in order: with a filter set in the grid, only
// those that pass it. Every "all rows" routine of a grid (select all, the
// values of a column, a run over the ticked rows) walks these, so that a
// row the user filtered out is never acted on unseen.
QList<int> GetGridShownRows(const ui::TGridView *View);
// The field's value in each row the view shows (its filter applied), one
// per line; empty when no column of the view is bound to the field.
void GetGridColumnValues(const ui::TGridView *View, const QString &FieldName, QString &Values);

// --- statements and list filters
// The statement, a carriage return, "ORDER BY " and the fields, unless the
// fields are blank or the statement has an ORDER BY already.
void AddOrderByClause(const QString &SQL, const QString &OrderFields, QString &Result);
// One OR-term of a list's status filter; with the company's archive period
// (DYNAMICARCHIVEDAYS, a whole number of days above 0) the term also asks
// for rows made within it. A period that is no such number counts as none;
// a quote in the status word is doubled.
void BuildArchiveStatusTerm(const QString &StatusField, const QString &Status, QString &Term);
// Every Marker (letter case ignored) of the statement replaced by the
// archive-period condition on Alias.sysdatecreated (or the bare column for
// a blank alias); the statement unchanged without a period or a marker.
void BuildArchiveDateCondition(const QString &SQL, const QString &Marker, const QString &Alias, QString &Result);
// The two with the period given as the option's text.
void BuildArchiveStatusTerm(const QString &StatusField, const QString &Status, const QString &ArchiveDays,
                            QString &Term);
void BuildArchiveDateCondition(const QString &SQL, const QString &Marker, const QString &Alias,
                               const QString &ArchiveDays, QString &Result);

// --- screens
// Runs the first main action of that category and caption, then hands the
// screen it made active KEYFIELD, KEYVALUE, TABINDEX and
// INCLUDECLOSEDUPDATED=True and enables it; nothing when no action has
// that caption.
void GotoScreenRecord(const QString &Category, const QString &Caption, const QString &KeyField, int TabIndex,
                      const QString &KeyValue);
// Closes the first open screen whose caption is exactly Caption.
void CloseScreenByCaption(const QString &Caption);
// Applies screen parameters (lines Name=Value: KEYFIELD, KEYVALUE,
// INCLUDECLOSEDUPDATED, TABINDEX, FUNCTION, SETPROPERTY) to Form, or to the
// open form named FormName when Form is null; nothing without a form. The
// key value reaches the list only as a bound parameter, and the key field
// only when it is a field of the list dataset. The script's screen
// parameters are cleared afterwards, also after an error.
void ApplyScreenParameters(const QString &Parameters, QWidget *Form, const QString &FormName = QString());

// --- order and batch screens
// (CheckReportProcessingOnClose is in common/reportprocessing.h.)
// Some row has SelectField ("SelectLine" when blank) true and, when given,
// SecondField true as well. The dataset's position and its controls are
// as they were afterwards, whatever happens.
bool DataSetHasSelectedRows(db::DataSet *DataSet, const QString &SelectField = QString(),
                            const QString &SecondField = QString());
// The module's additional fields added to the select of DataSet (qualified
// by Alias) and, as read-only text columns captioned as the fields,
// "cxColumn_" + view name + field, to View; a column bound to
// "NOTYETASSIGNED" until the screen binds it.
void AddAdditionalFieldColumns(const QString &ModuleName, ui::TGridView *View, db::SqlDataSet *DataSet,
                               const QString &Alias);
// One row per additional field of the module of the grid's dataset
// (core::CreateAddVGRows).
void AddAdditionalFieldRows(ui::TDBVerticalGrid *VerticalGrid);
// The current user's operations-centre history, from FromDate on when
// UseDate, deleted in a transaction of its own.
void ClearActivityHistory(bool UseDate, const QDateTime &FromDate);

// The data context of screens on the company database: the main data
// module's connection and transactions, the dataset operations with their
// confirmations and the deadlock retry, the list page's set-up and search
// (SetListGrid, SearchListGrid with the declared connector), the refresh
// of the list after a save, "Do you wish to save pending changes?" on
// close, the saving of the screen's grid layouts when it closes, and the
// report of an error that ends one of the screen's handlers.
ui::ScreenDataContext companyScreenContext();

// The open routine's pattern: reuse the open instance or create, prepare
// and show a new one. reused runs on an instance brought to the front,
// created on a new one before it is shown.
template <class Form, class... Args>
Form *OpenScreen(QPointer<Form> &instance, const std::type_identity_t<std::function<void(Form &)>> &reused = {},
                 const std::type_identity_t<std::function<void(Form &)>> &created = {}, Args &&...args)
{
    if (BringFormToFront(instance.data())) {
        if (reused)
            reused(*instance);
        return instance.data();
    }
    instance = new Form(std::forward<Args>(args)...);
    PrepareScreen(instance.data(), -1, QString());
    if (created)
        created(*instance);
    PlaceNewScreen(instance.data());
    instance->show();
    return instance.data();
}

// The modal open routine's pattern: false, opening nothing, while the
// dialog is open already (it is brought to the front); otherwise the dialog
// made by create, prepared, run modally, given to read while it still
// exists, and released. True when it ran. CurrencyCode: the money
// editors' currency (blank: the company's).
template <class Form>
bool RunModalScreen(QPointer<Form> &instance, const std::type_identity_t<std::function<Form *()>> &create,
                    const std::type_identity_t<std::function<void(Form &)>> &read,
                    const QString &CurrencyCode = QString())
{
    if (BringFormToFront(instance.data()))
        return false;
    instance = create();
    const struct Release {
        QPointer<Form> &form;
        ~Release() { delete form.data(); }
    } release{instance};
    PrepareScreen(instance.data(), -1, CurrencyCode);
    instance->exec();
    if (instance && read)
        read(*instance);
    return true;
}

} // namespace common
