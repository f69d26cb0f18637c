#include "crm/partyfields.h"

#include "common/datasetops.h"
#include "common/recordscreen.h"
#include "platform/db/dataset.h"

#include <QLineEdit>
#include <QTabWidget>
#include <memory>

namespace crm {

void StripQuotesAsTyped(QLineEdit *Edit)
{
    if (!Edit)
        return;
    QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &text) {
        QString plain = text;
        plain.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
        if (plain == text)
            return;
        const int removedBefore = int(text.left(Edit->cursorPosition()).count(QLatin1Char('\''))
                                      + text.left(Edit->cursorPosition()).count(QLatin1Char('"')));
        const int pos = Edit->cursorPosition() - removedBefore;
        Edit->setText(plain);
        Edit->setCursorPosition(pos);
        // setText is not an edit: the bound field takes the text as typing would.
        emit Edit->textEdited(plain);
    });
}

void FollowPartyEntry(common::TRecordScreen &Screen, std::function<void()> Shown, std::function<void()> Cancelled)
{
    db::SqlDataSet *entry = Screen.qryMasterEntry_;
    db::SqlDataSet *list = Screen.qryMaster_;
    common::TRecordScreen *screen = &Screen;
    const std::function<void(db::DataSet &)> posted = entry->afterPost;
    entry->afterPost = [list, Shown, posted](db::DataSet &ds) {
        if (posted)
            posted(ds);
        if (list->isActive() && list->isEmpty())
            common::RefreshDataSet(*list, false, true, false);
        Shown();
    };
    auto insertGivenUp = std::make_shared<bool>(false);
    entry->beforeCancel = [insertGivenUp](db::DataSet &ds) { *insertGivenUp = ds.state() == db::DataSetState::Insert; };
    entry->afterCancel = [screen, insertGivenUp, Shown, Cancelled](db::DataSet &ds) {
        if (*insertGivenUp) {
            *insertGivenUp = false;
            if (Cancelled)
                Cancelled();
            common::RefreshDataSet(ds, false, false, false);
            screen->pcMaster->setCurrentWidget(screen->tsList);
        }
        Shown();
    };
    entry->afterDelete = [screen, list](db::DataSet &) {
        common::RefreshDataSet(*list, false, false, false);
        screen->updateActions();
    };
}

} // namespace crm
