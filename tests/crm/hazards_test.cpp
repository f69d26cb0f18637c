// The hazard masters as a user keeps them: an "Instruction" has no risk to
// control, so its "Risk Control" page goes; a group's name is unique in any
// letter case, and each of its lines shows its hazard's description.
#include "crmtest.h"

#include "crm/hazards/frmhazardgroups.h"
#include "crm/hazards/frmhazardmaster.h"
#include "platform/ui/actions.h"

#include <QToolButton>

namespace {

// Both tests drive the real screen: a Show call opens it, shown() finds it, run() fires its
// actions by name, and committed() or rows() reads back what reached the database. The screen's
// own state is checked next to the stored rows.
class HazardsTest : public crmtest::CrmTest {
protected:
    int rows(const QString &sql, const QVariantMap &params = {}) const { return committed(sql, params).toInt(); }
    template <class Form>
    static Form *shown()
    {
        // A form is matched by its class and must be visible, so one that is closed but not yet
        // deleted is passed over. Null means that no such form is open, which is why callers
        // assert on the result.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = qobject_cast<Form *>(w); f && f->isVisible()) {
                activate(f);
                return f;
            }
        return nullptr;
    }
    static void run(ui::TScreenForm *f, const char *action)
    {
        // The action must exist under exactly this name, since the result of find() is used at
        // once.
        f->MasterActions->find(QLatin1String(action))->execute();
        QCoreApplication::processEvents();
    }
};

TEST_F(HazardsTest, AnInstructionHasNoRiskControlPage)
{
    crm::ShowHazardMaster();
    auto *f = shown<crm::TfrmHazardMaster>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Hazards"));
    run(f, "acAdd");
    db::SqlDataSet &entry = *f->qryMasterEntry_;
    entry.fieldByName(QStringLiteral("HAZARDCODE")).setValue(QStringLiteral("ASBESTOS"));
    EXPECT_TRUE(f->riskControlShown());
    // Each level differs in effect from the one before it, so the page must go, return, go and
    // return again; a page that was only ever hidden once would fail at "High".
    const struct {
        const char *level;
        bool shown;
    } cases[] = {{"Instruction", false}, {"High", true}, {"Instruction", false}, {"Low", true}};
    for (const auto &c : cases) {
        entry.fieldByName(QStringLiteral("RISKLEVEL")).setValue(QLatin1String(c.level));
        QCoreApplication::processEvents();
        EXPECT_EQ(f->riskControlShown(), c.shown) << c.level;
    }
    // The text is set while the page is hidden, to show that hiding the page does not blank the
    // field when the record is saved.
    entry.fieldByName(QStringLiteral("RISKLEVEL")).setValue(QStringLiteral("Instruction"));
    entry.fieldByName(QStringLiteral("RISKCONTROL")).setValue(QStringLiteral("Licensed removal only"));
    run(f, "acSave");
    EXPECT_EQ(committed(QStringLiteral("select RISKLEVEL || '|' || RISKCONTROL from HAZARDMASTER")).toString(),
              QStringLiteral("Instruction|Licensed removal only"));
    // Only the words of the risk levels are stored.
    EXPECT_ANY_THROW(exec(QStringLiteral("insert into HAZARDMASTER (HAZARDCODE, RISKLEVEL) values ('X', 'Mild')")));
    f->close();
}

TEST_F(HazardsTest, AGroupsNameIsUniqueAndItsLinesShowTheirHazards)
{
    exec(QStringLiteral("insert into HAZARDMASTER (HAZARDCODE, HAZARDDESCRIPTION) values ('SLIP', 'Wet floors')"));
    exec(QStringLiteral("insert into HAZARDGROUPS (HAZARDGROUP, GROUPDESCRIPTION) values ('WHARF', 'Wharf work')"));
    refreshReads();
    crm::ShowHazardGroups();
    auto *f = shown<crm::TfrmHazardGroups>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->btnRelated->isVisible());
    EXPECT_FALSE(f->btnReports->isVisible());

    // A second "wharf" is refused and keeps what was typed.
    run(f, "acAdd");
    db::SqlDataSet &entry = *f->qryMasterEntry_;
    entry.fieldByName(QStringLiteral("HAZARDGROUP")).setValue(QStringLiteral("wharf"));
    ui::clearShownMessages();
    run(f, "acSave");
    EXPECT_EQ(lastMessageText(), QStringLiteral("Sorry - Duplicate Groups are not allowed"));
    EXPECT_EQ(entry.state(), db::DataSetState::Insert);
    EXPECT_EQ(entry.fieldByName(QStringLiteral("HAZARDGROUP")).asString(), QStringLiteral("wharf"));
    EXPECT_EQ(rows(QStringLiteral("select count(*) from HAZARDGROUPS")), 1);
    // The refused entry is still in Insert, so a new name is enough to save it: WHARF and DOCK
    // make two rows.
    entry.fieldByName(QStringLiteral("HAZARDGROUP")).setValue(QStringLiteral("DOCK"));
    run(f, "acSave");
    EXPECT_EQ(rows(QStringLiteral("select count(*) from HAZARDGROUPS")), 2);

    // Lines copy their hazard's description; an unknown code has none.
    f->pcMaster->setCurrentWidget(f->linesPage());
    QCoreApplication::processEvents();
    db::SqlDataSet &lines = *f->linesDataSet();
    // With the lines page current, the same acAdd and acSave work on the lines of DOCK. SLIP is in
    // the hazard master, NONE is not, and both must save.
    for (const char *code : {"SLIP", "NONE"}) {
        run(f, "acAdd");
        lines.fieldByName(QStringLiteral("HAZARDCODE")).setValue(QLatin1String(code));
        run(f, "acSave");
    }
    // The coalesce keeps the NONE line in the result: joined to a null description the whole text
    // would be null, and list() skips nulls.
    EXPECT_EQ(committed(QStringLiteral("select list(HAZARDCODE || '=' || coalesce(HAZARDDESCRIPTION, ''), ',') from "
                                       "(select * from HAZARDGROUPCODES where HAZARDGROUP='DOCK' order by HAZARDCODE)"))
                  .toString(),
              QStringLiteral("NONE=,SLIP=Wet floors"));
    f->close();
}

} // namespace
