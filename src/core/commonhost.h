#pragma once
// The common routines, one level up, as the core asks them: the lookup
// editors' drop-down cache and the display decimals and currency mask of the
// company (a change of company), the simple inquiry and the screens' Reports pop-ups. Each
// answers false when it could not act.

#include <QString>
#include <QVariant>

class QObject;

namespace ui {
class TAction;
class TCheckComboBox;
}

namespace core {

class CommonHost {
public:
    virtual ~CommonHost() = default;
    // Empties the auto-complete lists of the lookups (a change of company).
    virtual bool ClearLookupStringsCache() = 0;
    // Re-reads the company's display decimals.
    virtual bool LoadDisplayDecimals() = 0;
    // Mask := the display mask of the company's currency symbol with the
    // display decimals.
    virtual bool CompanyCurrencyFormatMask(QString &Mask) = 0;
    // The simple inquiry over a statement whose first parameter takes
    // ParamValue: Result is ResultField of the row chosen with OK, else
    // empty.
    virtual bool SelectFromSqlInquiry(const QString &SQL, const QString &Caption, const QString &ResultField,
                                      int Height, int Width, const QString &ParamValue, QString &Result) = 0;
    // Refills the Reports pop-up of the open screen that a "BTN" Reports
    // action belongs to; false when there is none to fill (no such screen
    // open, no pop-up or key dataset on it).
    virtual bool FillScreenReportsMenu(ui::TAction *Action) = 0;
    // The grid exports of the grid pop-up: Control (a grid, scheduler or
    // pivot grid of ComponentKind) written in the format to a file the user
    // chooses, or with ToTemp to the format's temporary file, FileName
    // naming it. A file that cannot be written throws.
    enum class GridExport { Xls, Xlsx, Html, Xml, Csv };
    virtual bool ExportGrid(GridExport Format, QObject *Control, bool ToTemp, int ComponentKind,
                            QString &FileName) = 0;
    // The check combos of the edit repository (GridCheckCombo when Grid,
    // else StdCheckComboProperties): the items of a grid column's value
    // list as the combo opens, the ticks as a value, a value as ticks.
    virtual bool CheckComboPropertiesInitPopup(bool Grid, ui::TCheckComboBox &Combo) = 0;
    virtual bool CheckComboPropertiesStatesToEditValue(bool Grid, const ui::TCheckComboBox &Combo, QString &Value) = 0;
    virtual bool CheckComboPropertiesEditValueToStates(bool Grid, ui::TCheckComboBox &Combo, const QVariant &Value) = 0;
    // The values list of an additional field under "Select a Value": Value
    // := the chosen value, unchanged when cancelled.
    virtual bool SelectAdditionalFieldValue(const QString &ModuleName, const QString &FieldName, QString &Value) = 0;
};

inline const QString kLookupsUnavailable = QStringLiteral("Lookups are not available yet");
inline const QString kGridExportsUnavailable = QStringLiteral("Grid exports are not available yet");

CommonHost &commonHost();
// Null restores the null provider.
void installCommonHost(CommonHost *host);
bool commonHostInstalled();

} // namespace core
