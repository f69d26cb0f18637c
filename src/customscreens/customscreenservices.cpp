#include "customscreens/customscreenservices.h"

#include "core/datascreenhost.h"
#include "core/maindm.h"
#include "core/screenregistry.h"
#include "platform/db/dataset.h"
#include "platform/db/query.h"

namespace customscreens {

namespace {

QVariant dataSetArgument(db::DataSet *dataSet)
{
    return dataSet ? QVariant::fromValue<QObject *>(dataSet) : QVariant();
}

} // namespace

void ShowDataScreen(const QString &ScriptText, const QString &ScriptName)
{
    core::CallOpenRoutine(QStringLiteral("ShowDataScreen"), {ScriptText, ScriptName, 0, 0}, ScriptName);
}

void ShowImportWizard(const QString &Table, db::DataSet *DataSet, int NumericPreset, int Mode1, int Mode2, int Mode3)
{
    core::CallOpenRoutine(QStringLiteral("ShowImportWizard"),
                          {Table, dataSetArgument(DataSet), NumericPreset, Mode1, Mode2, Mode3},
                          QStringLiteral("Data Importing"));
}

void ShowExportWizard(db::DataSet *DataSet, int Mode1, int Mode2, int NumericPreset)
{
    core::CallOpenRoutine(QStringLiteral("ShowExportWizard"), {dataSetArgument(DataSet), Mode1, Mode2, NumericPreset},
                          QStringLiteral("Data Exporting"));
}

namespace {

class CustomDataScreens final : public core::DataScreenHost {
public:
    // A data screen is a stored script of the style "Custom Data Screen".
    bool GetCustomDataScreenScript(const QString &Name, QString &Script) override
    {
        core::TdmModule *dm = core::dmModule();
        const QVariant text = db::selectValue(*dm->IBDatabase,
                                              QStringLiteral("select CUSTOMSCRIPT from CUSTOMSCRIPTS "
                                                             "where SCRIPTDESCRIPTION=:NAME "
                                                             "and SCRIPTSTYLE='Custom Data Screen'"),
                                              {{QStringLiteral("NAME"), Name}}, dm->ReadTransaction);
        Script = text.toString();
        return text.isValid();
    }
    bool ShowDataScreen(const QString &ScriptText, const QString &ScreenName) override
    {
        customscreens::ShowDataScreen(ScriptText, ScreenName);
        return true;
    }
};

} // namespace

core::DataScreenHost &dataScreenHost()
{
    static CustomDataScreens host;
    return host;
}

} // namespace customscreens
