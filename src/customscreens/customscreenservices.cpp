#include "customscreens/customscreenservices.h"

#include "core/datascreenhost.h"
#include "customscreens/datascreenhost.h"
#include "core/messagedialog.h"
#include "platform/script/interpreter.h"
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

void ShowImportWizard(const QString &Table, db::DataSet *DataSet, int NumericPreset, int Mode1, int Mode2, int Mode3)
{
    core::CallOpenRoutine(QStringLiteral("ShowImportWizard"),
                          {Table, dataSetArgument(DataSet), NumericPreset, Mode1, Mode2, Mode3},
                          QStringLiteral("Data Importing"));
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
    // The menus, tiles and the log-in script show a failed run's error.
    bool ShowDataScreen(const QString &ScriptText, const QString &ScreenName, bool ClassListMode,
                        bool SyntaxCheckMode) override
    {
        try {
            customscreens::ShowDataScreen(ScriptText, ScreenName, ClassListMode, SyntaxCheckMode);
            return true;
        } catch (const script::RuntimeError &e) {
            if (!e.isAbort())
                core::ShowMessageDialog(e.text(), core::MsgKind::Error, ui::BtnOK);
        } catch (const std::exception &e) {
            core::ShowMessageDialog(QString::fromUtf8(e.what()), core::MsgKind::Error, ui::BtnOK);
        }
        return false;
    }
};

} // namespace

core::DataScreenHost &dataScreenHost()
{
    static CustomDataScreens host;
    return host;
}

} // namespace customscreens
