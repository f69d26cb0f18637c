/*
 * Edits the company's standard working week, held as one WORKTIMES row with a set of columns for
 * each day. The constructor builds a grid of seven days by four times, binds every control to a
 * column whose name is put together from a prefix and the day, and opens the dataset last. OK
 * posts the row and closes the screen only if the post went through; any other way of closing
 * cancels the edit in closeEvent.
 */
#include "inventory/frmworktimes.h"

#include "common/datasetops.h"
#include "common/screenprep.h"
#include "core/fieldlookups.h"
#include "core/messagedialog.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbcontrols.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace inventory {

namespace {

// A QPointer goes back to null by itself when the screen is destroyed, so it never points at a
// deleted form.
QPointer<TfrmWorkTimes> frmWorkTimes;

// The columns of a day's four times, before the day's name.
const char *const kTimeColumns[4] = {"MORNINGSTART", "MORNINGFINISH", "AFTERNOONSTART", "AFTERNOONFINISH"};
// Runs parallel to kTimeColumns: the same index must mean the same time in both, or an editor's
// name would not match the column it shows.
const char *const kTimeEditors[4] = {"edtMorningStart", "edtMorningFinish", "edtAfternoonStart",
                                     "edtAfternoonFinish"};

// Turns the column spelling into the one shown, "MONDAY" into "Monday". The result also ends the
// object names, as in edtMorningStartMonday.
QString dayCaption(const char *Day)
{
    const QString day = QLatin1String(Day);
    return day.left(1) + day.mid(1).toLower();
}

} // namespace

// These are parts of column names as well as labels: "MONDAY" gives WORKMONDAY and
// MORNINGSTARTMONDAY. The spelling must therefore follow the table, while the order only decides
// the rows on screen.
const char *const TfrmWorkTimes::kDays[7] = {"SUNDAY",   "MONDAY", "TUESDAY", "WEDNESDAY",
                                             "THURSDAY", "FRIDAY", "SATURDAY"};

TfrmWorkTimes::TfrmWorkTimes(QWidget *parent)
    : ui::TScreenForm(QStringLiteral("frmWorkTimes"), QStringLiteral("Work Times"), parent)
{

    qryWorkTimes_ = new db::SqlDataSet(&core::companyDatabase(), this);
    qryWorkTimes_->setObjectName(QStringLiteral("qryWorkTimes_"));
    qryWorkTimes_->setSelectSql(QStringLiteral("select * from WORKTIMES"));
    qryWorkTimes_->setUpdateTable(QStringLiteral("WORKTIMES"));
    qryWorkTimes_->setKeyFields({QStringLiteral("SYSUNIQUEID")});
    qryWorkTimes_->setTransaction(core::companyReadTransaction());
    qryWorkTimes_->setUpdateTransaction(core::companyWriteTransaction());

    auto *column = new QVBoxLayout(this);
    auto *group = new QGroupBox(QStringLiteral("Standard Company Work Times"), this);
    group->setObjectName(QStringLiteral("grpWorkTimes"));
    auto *grid = new QGridLayout(group);
    const auto heading = [group, grid](const QString &Text, int Row, int Column, int Span) {
        auto *label = new QLabel(Text, group);
        label->setAlignment(Qt::AlignCenter);
        grid->addWidget(label, Row, Column, 1, Span);
    };
    heading(QStringLiteral("Morning"), 0, 1, 2);
    heading(QStringLiteral("Afternoon"), 0, 3, 2);
    // Even positions are starts and odd ones ends, following the order of kTimeColumns. Grid
    // column 0 is left to the days' check boxes, hence c + 1.
    for (int c = 0; c < 4; ++c)
        heading(c % 2 == 0 ? QStringLiteral("Start Time") : QStringLiteral("End Time"), 1, c + 1, 1);
    // Rows 0 and 1 hold the headings, so day d sits in row d + 2: Sunday in row 2, Saturday in row
    // 8. The total below takes row 9 and would have to move if a row were added.
    for (int d = 0; d < 7; ++d) {
        const QString day = QLatin1String(kDays[d]);
        const QString caption = dayCaption(kDays[d]);
        chbxWork[d] = new ui::TDBCheckBox(caption, group);
        chbxWork[d]->setObjectName(QStringLiteral("chbxWork") + caption);
        chbxWork[d]->setDataBinding(qryWorkTimes_, QStringLiteral("WORK") + day);
        grid->addWidget(chbxWork[d], d + 2, 0);
        for (int c = 0; c < 4; ++c) {
            auto *edit = new ui::TDBEdit(group);
            edit->setObjectName(QLatin1String(kTimeEditors[c]) + caption);
            edit->setDataBinding(qryWorkTimes_, QLatin1String(kTimeColumns[c]) + day);
            grid->addWidget(edit, d + 2, c + 1);
            edtTimes[d][c] = edit;
        }
    }
    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(new QLabel(QStringLiteral("Total Hours for standard Working Week"), group));
    edtTotalHours = new ui::TDBEdit(group);
    edtTotalHours->setObjectName(QStringLiteral("edtTotalHours"));
    // The total is shown from its own column and cannot be typed over.
    edtTotalHours->setReadOnly(true);
    edtTotalHours->decimals = 2;
    edtTotalHours->setDataBinding(qryWorkTimes_, QStringLiteral("TOTALWORKHOURS"));
    totalRow->addWidget(edtTotalHours);
    grid->addLayout(totalRow, 9, 0, 1, 5);
    column->addWidget(group);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnClose);
    column->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnClose, &QPushButton::clicked, this, &QWidget::close);

    // The row comes with the company database; none is added here.
    core::RunHandler([this] { qryWorkTimes_->open(); });
}

// The order matters: unreadable text is dealt with before the post, and the edit state is tested
// after it. If nothing was changed there is nothing to post, and OK simply closes.
void TfrmWorkTimes::btnOKClick()
{
    // A time that cannot be read is said and mended first: nothing half
    // typed is stored.
    if (ui::refuseSaveOverRefusedText(this, {qryWorkTimes_}))
        return;
    if (qryWorkTimes_->isEditing())
        core::RunHandler([this] { common::PostDataSetWithRetry(*qryWorkTimes_); });
    // A save that did not go through keeps the screen and what was typed.
    if (!qryWorkTimes_->isEditing())
        close();
}

// Runs after OK too, since btnOKClick() ends in close(); by then the row is posted and no longer
// in edit, so the cancel is skipped and the saved times stay.
void TfrmWorkTimes::closeEvent(QCloseEvent *event)
{
    // Closing without "OK" drops whatever was typed.
    if (qryWorkTimes_->isEditing())
        qryWorkTimes_->cancel();
    // Comes after the cancel, so the dataset is never closed here with a row still in edit.
    qryWorkTimes_->close();
    ui::TScreenForm::closeEvent(event);
}

// Hands over the pointer kept above, through which the screen is reached between calls.
void ShowWorkTimes()
{
    common::OpenScreen(frmWorkTimes);
}

} // namespace inventory
