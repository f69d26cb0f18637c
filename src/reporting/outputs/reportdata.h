#pragma once
// The data of one output run: the master query "MD_" and up to 20 detail
// queries "DD_1" .. "DD_20" of a run record, linked to the master or to each
// other, filtered by the criteria the caller answered or the user gives in
// "Selection Criteria", then handed to the report runner, the inquiry or
// analysis viewer or the edit view by the output's type.
//
// A check list's chosen values reach the statement only as parameters: each
// value gets a parameter name made from it (blanks and the characters
// ( ) & - / removed, then anything but letters, digits and "_"), and a name
// that comes out empty, begins with a digit or repeats an earlier one of
// the same condition is generated instead. More values than one IN list
// takes are split into IN lists joined by OR.

#include "reporting/outputs/outputdefinitions.h"

#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

namespace db {
class DataSet;
class SqlDataSet;
}

namespace reporting {

// A named link to a dataset, as a layout and the detail links see it.
class TDataSource : public QObject {
    Q_OBJECT
public:
    TDataSource(const QString &Name, db::DataSet *DataSet, QObject *Parent);
    db::DataSet *dataSet() const { return m_dataSet; }

private:
    db::DataSet *m_dataSet;
};

// The hidden form that owns one run's datasets (caption "Reporter").
class TReportData : public QWidget {
    Q_OBJECT
public:
    explicit TReportData(QWidget *Parent = nullptr);
    ~TReportData() override;

    db::SqlDataSet *MD_ = nullptr;
    TDataSource *DSMaster = nullptr;
    std::array<db::SqlDataSet *, kDetailQueries> DetailDataSets{};
    std::array<TDataSource *, kDetailQueries> DetailSources{};
};

inline constexpr int kMaxInListValues = 1500;
inline const QString kDateTimeDisplayFormat = QStringLiteral("dd/mm/yyyy hh:mm AMPM");
inline const QString kDateDisplayFormat = QStringLiteral("dd/mm/yyyy");
inline const QString kNoSelectionMade = QStringLiteral("NO_SELECTION_MADE");
inline const QString kGridUniqueIndex = QStringLiteral("GRIDUNIQUEINDEX");

// The parameters of a check list's chosen values: the condition text (the
// criterion's condition followed by its IN lists) and each parameter's name
// with its value.
struct CheckListParameters {
    QString Condition;
    QList<QPair<QString, QString>> Params;
};
// Suffix follows each name made from a value (the parameter form adds the
// criterion's name); GeneratedPrefix starts the names made up for values
// whose own name cannot serve.
CheckListParameters MakeCheckListParameters(const QString &Condition, const QStringList &Values,
                                            const QString &Suffix, const QString &GeneratedPrefix);

// An item of the run's custom variables has that name (item 1, any case).
bool HasCustomVariable(const TReporterInfo &Info, const QString &Name);

// The run's own copy of the record (the parameter form works on it).
TReporterInfo &ReportDataInfo();

// Builds the datasets of the record and hands them over by output type;
// nothing is produced when the user cancels "Selection Criteria". In
// web-service mode runs BuildReportDataWithoutForm.
void BuildReportData(const TReporterInfo &Info, int OutputType);
// The same without a form: the datasets have no owner, the detail
// datasets are listed in FormlessDetailDataSets for the runner, and all
// are freed after the run.
void BuildReportDataWithoutForm(const TReporterInfo &Info, int OutputType);

// Detail dataset Number (1-20) of the run in progress; null when there is
// none (the parameter form routes "DDC_" criteria to them).
db::SqlDataSet *RunDetailDataSet(int Number);

// The kind's viewers, reached through their open routines (placeholders
// until they are built).
inline const QString kShowInquiry = QStringLiteral("ShowInquiry");
inline const QString kShowAnalysis = QStringLiteral("ShowAnalysis");
inline const QString kShowDesktopAnalysis = QStringLiteral("ShowDesktopAnalysis");
inline const QString kShowEditView = QStringLiteral("ShowEditView");
// The viewers get the whole run record as their first argument; as text
// it reads as the output's name (placeholders and logs show that).
QVariant ReporterInfoArgument(const TReporterInfo &Info);
// The record a viewer was handed: the record itself, or for a plain text
// (a caller that names the output only) a record of that name and title.
TReporterInfo ReporterInfoFromArgument(const QVariant &Argument);

} // namespace reporting

Q_DECLARE_METATYPE(reporting::TReporterInfo)
