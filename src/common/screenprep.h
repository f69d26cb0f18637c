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
#include <QString>
#include <QStringList>
#include <functional>
#include <type_traits>

class QMenu;
class QPushButton;
class QWidget;

namespace ui {
class TAction;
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

// The form's geometry becomes the screen's work area.
void FitFormToWorkArea(QWidget *Form);
// Enables or disables every direct child control of the container that is
// not a label.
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

} // namespace common
