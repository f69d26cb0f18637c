#pragma once
// The services of higher subsystems that the core calls. The core sits below
// items, documents, reporting and scripting and never includes their
// headers; at start the program fills this registry with their routines
// (installNeighbourServices in the app). A member left unset does nothing and
// returns its default, so the core runs (and tests run) without the others.
//
// Members keep the names of the routines they stand for.

#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;

namespace db {
class Transaction;
}

namespace ui {
class TDBVerticalGrid;
class TGridView;
}

namespace core {

// An address as the shared order routines give it.
struct DeliveryAddress {
    QString Name, Site, Address1, Address2, Address3, PostalCode, State, City, Country, Contact, Phone, Fax;
};

struct Neighbours {
    // --- system set-up, security and customisation
    // The company of "multico.dat" by its name (any letter case), or with
    // silent false the "Select Company" dialog: the connection string (or
    // "[DEFAULT]" for the default company) and true when one was found or
    // chosen; the company becomes the run's CompanyID and CompanyColour.
    std::function<bool(QString &databasePath, bool singleWorkStation, bool silent, const QString &companyID)>
        LookupCompany = [](QString &, bool, bool, const QString &) { return false; };
    // Whether the company list ("multico.dat") holds companies.
    std::function<bool()> CompanyListHasEntries = [] { return false; };

    // --- items, inventory and pricing
    // Executes a parameterless stored procedure in a transaction of its own;
    // errors propagate.
    std::function<void(const QString &procedure)> ExecuteStoredProcedure = [](const QString &) {};
    // Reloads CURRENCYCODES into the run's code-to-symbol list.
    std::function<void()> LoadCurrencySymbols = [] {};
    std::function<QString(const QString &code)> GetCurrencySymbol = [](const QString &) { return QString(); };
    // Whether Supplier (any letter case) is the supplier of one of the buy
    // prices of the item (IsItem) or descriptor Code.
    std::function<bool(const QString &code, const QString &supplier, bool isItem)> IsBuyPriceSupplier =
        [](const QString &, const QString &, bool) { return false; };

    // The general question dialog with the buttons of a style (2:
    // "Customer" 1, "Supplier" 2): the button pressed, -1 when closed.
    std::function<int(const QString &question, int style, const QString &caption)> AskButtonChoice =
        [](const QString &, int, const QString &) { return -1; };
    // Item tracking by attribute: the seven tracking field names; some
    // item tracked by the field's kind; that item tracked by it.
    std::function<bool(const QString &fieldName)> IsTrackingFieldName = [](const QString &) { return false; };
    std::function<bool(const QString &fieldName)> TrackingFieldInUse = [](const QString &) { return false; };
    std::function<bool(const QString &fieldName, const QString &itemCode)> ItemTrackedForField =
        [](const QString &, const QString &) { return false; };
    // A colour (1012) or grade (1013) column that holds containers.
    std::function<bool(int tag)> IsContainerTrackingColumn = [](int) { return false; };

    // --- shared order and document routines
    // Reloads the run's list of computed column names.
    std::function<void()> LoadComputedFieldNames = [] {};
    // Throws when the name may not be used as a database user.
    std::function<void(const QString &userName)> CheckDatabaseUserName = [](const QString &) {};
    // "Point of Sale" for the numbered point-of-sale captions, "Assignment
    // Board" for captions containing it, else the caption unchanged.
    std::function<QString(const QString &caption)> NormaliseScreenCaption = [](const QString &c) { return c; };
    // Whether the job template has exactly one task that takes part in
    // scheduling.
    std::function<bool(const QString &templateCode)> IsSingleScheduleTaskTemplate =
        [](const QString &) { return false; };
    // The point-of-sale site of the signed-in user (RETURN_POSSITENAME).
    std::function<QString()> GetUserPOSSiteName = [] { return QString(); };
    // An end-of-day count is open for this workstation's point-of-sale
    // station at its site.
    std::function<bool()> IsEndOfDayInProgress = [] { return false; };
    // The POSSTATIONIDS row of that site and this computer: false when there
    // is none; gives the computer's name either way.
    std::function<bool(const QString &siteName, QString &computerName, QString &stationId)> FindPosStation =
        [](const QString &, QString &, QString &) { return false; };
    // Loads that station's settings for the point of sale.
    std::function<void(const QString &stationId, const QString &siteName)> LoadPosStationSettings =
        [](const QString &, const QString &) {};
    // The address fields of a CUSTOMERDADDRESSES or COMPANYADDRESSES row by
    // its SYSUNIQUEID; false when there is none.
    std::function<bool(double uniqueId, DeliveryAddress &address)> GetDeliveryAddressByID =
        [](double, DeliveryAddress &) { return false; };

    // The text a lookup button starts its search with (the whole text
    // unless the company's edit lookup items are on).
    std::function<void(const QLineEdit *edit, QString &text)> GetTextBeforeCursor =
        [](const QLineEdit *, QString &) {};
    // The field of the first column (vertical-grid row) of that tag; left
    // as it is when there is none.
    std::function<void(int tag, const ui::TGridView *view, QString &fieldName)> GetColumnFieldNameByTag =
        [](int, const ui::TGridView *, QString &) {};
    std::function<void(int tag, const ui::TDBVerticalGrid *grid, QString &fieldName)> GetRowFieldNameByTag =
        [](int, const ui::TDBVerticalGrid *, QString &) {};
    // The user-defined fields of a module: whether it has any, and its
    // field list (",COL" each), captions and flags ("T," each).
    std::function<bool(const QString &moduleName)> AdditionalFieldsExist = [](const QString &) { return false; };
    // Shows the rows of a module's additional fields under their captions
    // and hides the rows of the fields the module does not use.
    std::function<void(ui::TDBVerticalGrid *grid, const QString &moduleName)> ApplyAdditionalFieldsToCardView =
        [](ui::TDBVerticalGrid *, const QString &) {};
    std::function<bool(const QString &moduleName, QString &fields, QString &captions, const QString &alias,
                       int &count, QString &flags)>
        BuildAdditionalFieldLists = [](const QString &, QString &, QString &, const QString &, int &count, QString &) {
            count = 0;
            return false;
        };

    // --- sales orders and deliveries
    // The question dialog: the number of the button pressed (1, 2 or 3), -1
    // when it is closed; the button set chooses the captions (5: "Map" 1,
    // "Directions" 2); a blank caption keeps the dialog's own.
    std::function<int(const QString &question, int buttonSet, const QString &caption)> AskButtonQuestion =
        [](const QString &, int, const QString &) { return -1; };
    // The bar-code prompt: true on OK, with the text scanned or typed.
    std::function<bool(QString &text, const QString &caption, const QString &prompt)> PromptScanBarcode =
        [](QString &, const QString &, const QString &) { return false; };

    // --- reporting, inquiries and output
    std::function<void(const QString &text)> AddOutputWarning = [](const QString &) {};
    std::function<void()> CreateIntervalScheduleTimers = [] {};
    std::function<void(const QStringList &lines)> PrintTextLines = [](const QStringList &) {};
    // Opens the message in the user's own mail client (shown for editing
    // when asked); without recipients a placeholder recipient is used.
    std::function<void(const QString &subject, const QString &body, const QString &senderAddress, bool showForEditing,
                       bool requestReceipt, const QStringList &attachments, const QStringList &recipients,
                       const QString &senderName)>
        SendEmailThroughClient = [](const QString &, const QString &, const QString &, bool, bool, const QStringList &,
                                    const QStringList &, const QString &) {};
    // The reports folder of the run, with a trailing separator.
    std::function<QString()> GetReportsDirectory = [] { return QString(); };
    std::function<bool(const QString &table, const QString &field)> FieldExists =
        [](const QString &, const QString &) { return false; };
    // The report timer's three jobs, in this order.
    std::function<void()> RefreshIntervalScheduleTimers = [] {};
    std::function<void()> RunDueFixedSchedules = [] {};
    std::function<void()> ProcessOutputQueue = [] {};
    // Queues (or runs) one output schedule by its key.
    std::function<void(const QString &scheduleId)> QueueScheduledOutput = [](const QString &) {};

    // --- scripting and automation
    std::function<bool()> IsAutomationServerStart = [] { return false; };
    std::function<void(const QString &parameter)> RunCommandLineScript = [](const QString &) {};
    std::function<bool(const QString &nameOrFile, bool isFile, bool libraryCall, bool hotFix)> RunCustomScript =
        [](const QString &, bool, bool, bool) { return false; };
    std::function<void(const QString &line)> AppendScriptErrorLog = [](const QString &) {};
    // Runs one statement; with useTransaction in the given transaction,
    // started and committed for the call. Errors propagate.
    std::function<int(const QString &sql, db::Transaction *transaction, bool useTransaction, bool wantRowsAffected)>
        ExecuteSQLStatement = [](const QString &, db::Transaction *, bool, bool) { return 0; };
    std::function<void()> LoadSystemDataScripts = [] {};
    // Removes every WORKFLOWS row of the user, committed at once.
    std::function<void(const QString &userName)> DeleteUserWorkflows = [](const QString &) {};
    // The current user's related-screen scripts.
    std::function<void()> LoadRelatedScreenScripts = [] {};
    std::function<void(bool weekly)> CheckAccountingScriptUpdate = [](bool) {};
    // GENERALLEDGERSETTINGS.DATABASEPATH of an accounting-link style: the
    // database the link was set up on ("site:file"); empty when none.
    std::function<QString(const QString &accLinkOutputStyle)> GetLedgerDatabasePath =
        [](const QString &) { return QString(); };
    std::function<void(bool forceCloseTransactions, bool reloadLibrary)> CloseMainDatabase = [](bool, bool) {};
    // The "System Action" script of the current user (or of all users) for
    // an action key "category;caption": runs it, calls ScriptActionRefresh
    // with the key and answers its result; true when there is none (or its
    // query fails), so that the action runs.
    std::function<bool(const QString &actionKey)> RunSystemActionScript = [](const QString &) { return true; };
    // Runs a script's text under a name (the general script runner).
    std::function<void(const QString &scriptText, const QString &scriptName)> RunGeneralScript =
        [](const QString &, const QString &) {};
    // The script of the custom data screen of that name; empty when the
    // name is no data screen.
    std::function<QString(const QString &name)> GetCustomDataScreenScript = [](const QString &) { return QString(); };

    // --- reporting: runs an output by its name, kind (5: edit view) and level
    std::function<void(const QString &outputName, int outputKind, const QString &level)> RunOutputByName =
        [](const QString &, int, const QString &) {};
    // Moves the report layout files into the database when so configured
    // and not done yet.
    std::function<void()> StoreReportLayoutsInDatabase = [] {};

    // --- custom data screens: opens one with its script under its name
    std::function<void(const QString &scriptText, const QString &screenName)> ShowDataScreen =
        [](const QString &, const QString &) {};
};

Neighbours &neighbours();

} // namespace core
