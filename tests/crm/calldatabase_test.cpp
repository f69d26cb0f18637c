// The database side of call-centre tickets: the service steps a ticket is
// given and re-planned with, what deleting a ticket takes with it, a
// prospect caller made a customer, the e-mail of an action, and the last
// day a ticket's actions reach.
#include "crmtest.h"

#include "core/editrepository.h"
#include "crm/calls/callservices.h"

namespace {

// Runs each case against a company database filled through exec and read back through committed.
// No test inserts a CALLNOTESTEPS row itself, so what steps() reads was made by the database while
// CALLNOTES was inserted or updated. SetUp stores one agreement with its levels, steps and
// measures, and the helpers add tickets and actions with a fixed call time that the expected dates
// are counted from. The later cases call the crm functions for prospects, action e-mails and last
// dates on rows prepared the same way.
class CallDatabaseTest : public crmtest::CrmTest {
protected:
    void SetUp() override
    {
        CrmTest::SetUp();
        // Agreement GOLD: "Respond" first, then "Attend" (the names sort the
        // other way round, so the order shows the step sequence is used).
        exec(QStringLiteral("insert into SERVICEAGREEMENTS (SERVICEAGREEMENT) values ('GOLD')"));
        // Only 'High' and 'Low' are stored. The first test relies on 'Medium' having no measure
        // under GOLD.
        exec(QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL, LEVELDESCRIPTION) "
                            "values ('GOLD', 'High', 'Same day')"));
        exec(QStringLiteral("insert into SERVICEAGREEMENTLEVELS (SERVICEAGREEMENT, SEVERITYLEVEL, LEVELDESCRIPTION) "
                            "values ('GOLD', 'Low', 'This week')"));
        exec(QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME) "
                            "values ('GOLD', 1, 'Respond')"));
        exec(QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME) "
                            "values ('GOLD', 2, 'Attend')"));
        // Each measure has its own time, so a step planned from the wrong level or the wrong step
        // gives a different date. Counted from the call at 09:30 on 1 March, 'High' gives 11:30
        // that day and 09:30 on 2 March, 'Low' gives 10:00 that day and 09:30 on 4 March.
        measure("High", "Respond", "Hours", "2");
        measure("High", "Attend", "Days", "1");
        measure("Low", "Respond", "Minutes", "30");
        measure("Low", "Attend", "Days", "3");
    }

    void measure(const char *level, const char *step, const char *scale, const char *time)
    {
        exec(QStringLiteral("insert into SERVICEAGREEMENTMEASURES (SERVICEAGREEMENT, SEVERITYLEVEL, SERVICESTEPNAME, "
                            "RESPONSESCALE, RESPONSETIME) values ('GOLD', :L, :S, :C, :T)"),
             {{QStringLiteral("L"), QLatin1String(level)},
              {QStringLiteral("S"), QLatin1String(step)},
              {QStringLiteral("C"), QLatin1String(scale)},
              {QStringLiteral("T"), QString::fromLatin1(time).toDouble()}});
    }

    // The call date and time are fixed at 1 March 2026, 09:30, and the planned times expected in
    // the tests count from there; changing them shifts those expectations. An empty agreement,
    // level or style is stored as null, which is how a test gets a ticket without one. The caller
    // picks the ticket number, so that later statements can name it.
    void ticket(int id, const QString &agreement, const QString &level, const QString &company = {},
                const QString &style = {})
    {
        exec(QStringLiteral("insert into CALLNOTES (TICKETID, CALLDATE, CALLTIME, COMPANYNAME, SERVICEAGREEMENT, "
                            "SEVERITYLEVEL, CALLSTYLE) values (:ID, '2026-03-01', '09:30:00', :C, :A, :L, :S)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("C"), company},
              {QStringLiteral("A"), agreement.isEmpty() ? QVariant() : QVariant(agreement)},
              {QStringLiteral("L"), level.isEmpty() ? QVariant() : QVariant(level)},
              {QStringLiteral("S"), style.isEmpty() ? QVariant() : QVariant(style)}});
    }

    // The insert names no key, so the new row's key is read back as the highest SYSUNIQUEID. That
    // is the right row as long as keys grow and nothing else adds an action in between. The ticket
    // must be given by number, and the required date as year-month-day text.
    qint64 action(int ticketId, const QString &description, const QString &required, const QString &history = {})
    {
        exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONDESCRIPTION, ACTIONREQUIREDDATE, "
                            "ACTIONHISTORY) values (:T, :D, :R, :H)"),
             {{QStringLiteral("T"), ticketId},
              {QStringLiteral("D"), description},
              {QStringLiteral("R"), required},
              {QStringLiteral("H"), history}});
        return committed(QStringLiteral("select max(SYSUNIQUEID) from CALLNOTEACTIONS")).toLongLong();
    }

    // The ticket's steps in the order the call centre shows them: each as
    // "step scale duration planned".
    QString steps(int id) const
    {
        // The inner select sorts the lines and list joins them in that order. Each nullable part
        // goes through coalesce because one null would make the whole line null, and list leaves
        // nulls out. The join takes only step names found in the ticket's present agreement, so a
        // leftover step of an earlier agreement does not show here; tests that change the
        // agreement count the rows as well. A ticket without steps gives an empty string.
        return committed(
                   QStringLiteral(
                       "select list(line, ' | ') from (select S.SERVICESTEPNAME || ' ' || coalesce(S.RESPONSESCALE, "
                       "'-') || ' ' || coalesce(cast(cast(S.PLANNEDRESPONSEDURATION as numeric(9,1)) as varchar(12)), "
                       "'-') || ' ' || coalesce(cast(S.PLANNEDRESPONSETIME as varchar(30)), '-') as line "
                       "from CALLNOTESTEPS S join CALLNOTES N on N.TICKETID = S.TICKETID "
                       "join SERVICEAGREEMENTSTEPS A on A.SERVICESTEPNAME = S.SERVICESTEPNAME "
                       "and A.SERVICEAGREEMENT = N.SERVICEAGREEMENT where S.TICKETID = :ID "
                       "order by A.SERVICESTEPSEQUENCE)"),
                   {{QStringLiteral("ID"), id}})
            .toString();
    }
};

// --- the ticket's service steps

TEST_F(CallDatabaseTest, ATicketOnAnAgreementAndLevelIsGivenOneStepPerAgreementStep)
{
    // Called 1 March at 09:30: "Respond" within 2 hours, "Attend" within a day.
    ticket(1, QStringLiteral("GOLD"), QStringLiteral("High"));
    // Both plans start from the call at 09:30 on 1 March: two hours give 11:30 the same day, one
    // day gives 09:30 on 2 March.
    EXPECT_EQ(steps(1), QStringLiteral("Respond Hours 2.0 2026-03-01 11:30:00.0000 | "
                                       "Attend Days 1.0 2026-03-02 09:30:00.0000"));
    // Neither a ticket without a level nor one without an agreement is given steps.
    ticket(2, QStringLiteral("GOLD"), QString());
    ticket(3, QString(), QStringLiteral("High"));
    // The rows are counted directly, because steps() joins through the agreement and would come
    // back empty for ticket 3 even if it had been given steps.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CALLNOTESTEPS where TICKETID in (2, 3)")).toInt(), 0);
    // The agreement and level given later: the steps are made then, once.
    exec(QStringLiteral("update CALLNOTES set SEVERITYLEVEL = 'Low' where TICKETID = 2"));
    // This update touches neither the agreement nor the level. Were the steps made on every
    // update, each would appear twice in the text below.
    exec(QStringLiteral("update CALLNOTES set CALLBRIEFDESCRIPTION = 'Pump' where TICKETID = 2"));
    // 09:30 plus 30 minutes is 10:00, and three days after 1 March is 4 March.
    EXPECT_EQ(steps(2), QStringLiteral("Respond Minutes 30.0 2026-03-01 10:00:00.0000 | "
                                       "Attend Days 3.0 2026-03-04 09:30:00.0000"));
    // A level the agreement has no measure for still lists the steps, unplanned.
    ticket(4, QStringLiteral("GOLD"), QStringLiteral("Medium"));
    // Scale, duration and planned time are all null here, and coalesce turns each into a dash.
    EXPECT_EQ(steps(4), QStringLiteral("Respond - - - | Attend - - -"));
}

// Goes through two changes on one ticket, first the level alone and then agreement and level
// together. The second part starts from the state the first leaves behind, so the order of the
// blocks matters.
TEST_F(CallDatabaseTest, AChangedLevelOrAgreementReplansOnlyTheStepsNotYetAnswered)
{
    ticket(1, QStringLiteral("GOLD"), QStringLiteral("High"));
    // A filled ACTUALRESPONSETIME is what marks the step as answered. It has to be set before the
    // level changes, or "Respond" would be planned again with 30 minutes.
    exec(QStringLiteral("update CALLNOTESTEPS set ACTUALRESPONSETIME = '2026-03-01 10:15:00' "
                        "where TICKETID = 1 and SERVICESTEPNAME = 'Respond'"));
    exec(QStringLiteral("update CALLNOTES set SEVERITYLEVEL = 'Low' where TICKETID = 1"));
    // "Respond" was answered and keeps its plan; "Attend" now has 3 days.
    EXPECT_EQ(steps(1), QStringLiteral("Respond Hours 2.0 2026-03-01 11:30:00.0000 | "
                                       "Attend Days 3.0 2026-03-04 09:30:00.0000"));
    // Replanning must change the rows in place: a second set for the new level would make four.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CALLNOTESTEPS where TICKETID = 1")).toInt(), 2);

    // Another company on another agreement: the unanswered "Attend" goes,
    // the new agreement's "Fix" comes (2 days), the answered "Respond" stays.
    exec(QStringLiteral("insert into SERVICEAGREEMENTS (SERVICEAGREEMENT) values ('SILVER')"));
    // SILVER shares the step name "Respond" with GOLD, so the answered step still finds a partner
    // in the join of steps() after the switch.
    exec(QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME) "
                        "values ('SILVER', 1, 'Respond')"));
    exec(QStringLiteral("insert into SERVICEAGREEMENTSTEPS (SERVICEAGREEMENT, STEPSEQUENCE, SERVICESTEPNAME) "
                        "values ('SILVER', 2, 'Fix')"));
    // Only "Fix" at 'High' is measured. "Respond" has no measure under SILVER, so if it were
    // planned afresh its line would read "Respond - - -" and not keep its two hours.
    exec(QStringLiteral("insert into SERVICEAGREEMENTMEASURES (SERVICEAGREEMENT, SEVERITYLEVEL, SERVICESTEPNAME, "
                        "RESPONSESCALE, RESPONSETIME) values ('SILVER', 'High', 'Fix', 'Days', 2)"));
    // The level goes back to 'High' in the same update, since that is the only level SILVER has a
    // measure for.
    exec(QStringLiteral("update CALLNOTES set SERVICEAGREEMENT = 'SILVER', SEVERITYLEVEL = 'High' where TICKETID = 1"));
    EXPECT_EQ(steps(1), QStringLiteral("Respond Hours 2.0 2026-03-01 11:30:00.0000 | "
                                       "Fix Days 2.0 2026-03-03 09:30:00.0000"));
    // steps() cannot show an "Attend" row left behind, because SILVER has no such step. The count
    // can: two rows are "Respond" and "Fix", a third would be the one that should have gone.
    EXPECT_EQ(committed(QStringLiteral("select count(*) from CALLNOTESTEPS where TICKETID = 1")).toInt(), 2);
}

// Two tickets are filled alike so that the delete can be checked from both sides: the rows of
// ticket 1 go, those of ticket 2 stay.
TEST_F(CallDatabaseTest, DeletingATicketTakesItsActionsAndStepsAndLeavesItsNotesAndDocuments)
{
    ticket(1, QStringLiteral("GOLD"), QStringLiteral("High"));
    ticket(2, QStringLiteral("GOLD"), QStringLiteral("High"));
    action(1, QStringLiteral("Call back"), QStringLiteral("2026-03-02"));
    action(1, QStringLiteral("Visit"), QStringLiteral("2026-03-05"));
    action(2, QStringLiteral("Quote"), QStringLiteral("2026-03-03"));
    // Notes and documents point to the ticket by its number as text, together with the type 'Call
    // Ticket', and not through a TICKETID column as actions and steps do.
    exec(QStringLiteral("insert into NOTESHISTORYMASTER (HISTORYNOTETYPE, LINKEDTO) values ('Call Ticket', '1')"));
    exec(QStringLiteral("insert into DOCUMENTMASTER (DOCUMENTNAME, DOCUMENTTYPE, LINKEDTO, DOCUMENTFILE) "
                        "values ('Photo', 'Call Ticket', '1', 'photo.png')"));
    // Only the ticket itself is deleted here; removing its actions and steps is left to the
    // database.
    exec(QStringLiteral("delete from CALLNOTES where TICKETID = 1"));
    const auto count = [this](const char *sql) { return committed(QLatin1String(sql)).toInt(); };
    EXPECT_EQ(count("select count(*) from CALLNOTEACTIONS where TICKETID = 1"), 0);
    EXPECT_EQ(count("select count(*) from CALLNOTESTEPS where TICKETID = 1"), 0);
    // The other ticket keeps its own.
    EXPECT_EQ(count("select count(*) from CALLNOTEACTIONS where TICKETID = 2"), 1);
    // One step for each of GOLD's two steps, given to ticket 2 when it was inserted.
    EXPECT_EQ(count("select count(*) from CALLNOTESTEPS where TICKETID = 2"), 2);
    EXPECT_EQ(count("select count(*) from NOTESHISTORYMASTER where LINKEDTO = '1'"), 1);
    EXPECT_EQ(count("select count(*) from DOCUMENTMASTER where LINKEDTO = '1'"), 1);
}

// The columns are written under one set of names and read under another, and both must give the
// same values. Flags 1, 0, 1 go in through CANBEMODIFIED, DISPLAYEXPECTEDCOSTS and
// DISPLAYCOMPLETIONPERCENT and come out as "101".
TEST_F(CallDatabaseTest, TheStylesAndStepsAreReadByTheCallCentresNames)
{
    exec(QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE, CANBEMODIFIED, DISPLAYEXPECTEDCOSTS, "
                        "DISPLAYCOMPLETIONPERCENT) values ('SUPPORT', 1, 0, 1)"));
    EXPECT_EQ(committed(QStringLiteral("select ISMODIFIABLE || DISPLAYEXPECTEDCOST || DISPLAYCOMPLETION from "
                                       "CALLNOTESTYLES where CALLSTYLE = 'SUPPORT'"))
                  .toString(),
              QStringLiteral("101"));
    // SetUp wrote these numbers as STEPSEQUENCE. steps() sorts by SERVICESTEPSEQUENCE, so its
    // order also depends on the two agreeing.
    EXPECT_EQ(committed(QStringLiteral("select list(SERVICESTEPNAME || '=' || SERVICESTEPSEQUENCE) from (select * "
                                       "from SERVICEAGREEMENTSTEPS order by SERVICESTEPSEQUENCE)"))
                  .toString(),
              QStringLiteral("Respond=1,Attend=2"));
}

// The action grid leaves out the "Date" and "Stage" lines by comparing the
// response style with those words: a line written without a style must
// still show.
TEST_F(CallDatabaseTest, AnActionWithoutAResponseStyleStaysOnTheActionGrid)
{
    ticket(1, QString(), QString());
    action(1, QStringLiteral("Call back"), QStringLiteral("2026-03-02"));
    exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONDESCRIPTION, ACTIONRESPONSESTYLE) "
                        "values (1, 'Due', 'Date')"));
    exec(QStringLiteral("insert into CALLNOTEACTIONS (TICKETID, ACTIONDESCRIPTION, ACTIONRESPONSESTYLE) "
                        "values (1, 'Quoted', 'Stage')"));
    // Writes the null outright, in addition to the insert that left the style out. In SQL a null
    // compared with <> is neither true nor false, and a where clause drops such a row, so the
    // action is listed below only if the database keeps something other than null.
    exec(QStringLiteral("update CALLNOTEACTIONS set ACTIONRESPONSESTYLE = null where ACTIONDESCRIPTION = 'Call back'"));
    EXPECT_EQ(committed(QStringLiteral("select list(ACTIONDESCRIPTION) from CALLNOTEACTIONS where TICKETID = 1 and "
                                       "ACTIONRESPONSESTYLE  <> 'Date' and ACTIONRESPONSESTYLE  <>'Stage'"))
                  .toString(),
              QStringLiteral("Call back"));
}

// The ticket's boxes offer their domains' words as the program loads them
// after connecting.
TEST_F(CallDatabaseTest, TheTicketsBoxesOfferTheirWords)
{
    core::EditRepository &repository = *core::dmModule()->Repository;
    // Keyed by domain name. The lists are compared as a whole, so the order of the words counts as
    // well as the words.
    const QMap<QString, QStringList> expected{
        {QStringLiteral("CALL_METHOD"), {"Phone", "Email", "Visit", "Other"}},
        {QStringLiteral("CALL_PRIORITY"), {"1-Urgent", "2-High", "3-Normal", "4-Low"}},
        {QStringLiteral("CALL_RELATESTO"),
         {"Assembly Order", "Company Asset", "Customer Asset", "Item", "Job Order", "Sales Order", "Purchase Order",
          "Sales Invoice"}},
        {QStringLiteral("COMPANY_TYPE"), {"Customer", "Supplier", "Prospect", "Other", "Employee"}},
        {QStringLiteral("PROSPECT_CUSTOMER"), {"Create on Demand", "Do Not Create"}}};
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        const core::RepositoryComboEditor *combo = repository.findCombo(it.key());
        // Stops the test on a missing domain, since the next line reads through the pointer.
        ASSERT_NE(combo, nullptr) << it.key().toStdString();
        EXPECT_EQ(combo->items, it.value()) << it.key().toStdString();
    }
}

// --- a prospect caller made a customer

TEST_F(CallDatabaseTest, AProspectCallerBecomesACustomerOnce)
{
    // The customer that the third case meets under other letters; it must exist before the loop
    // runs.
    addCustomer(QStringLiteral("Harbour Marine"));
    // One call and what should be found after it. The counts are totals in the database at that
    // moment, not rows added by the call.
    struct Case {
        const char *name;
        const char *contact;
        const char *returnedName;
        const char *returnedStyle;
        int customers; // rows of that name (any letter case) afterwards
        int contacts;  // 'Customer' contacts of it afterwards
    };
    // The cases run in this order on the same database. The second needs the customer and contact
    // made by the first, and its counts of 1 show that nothing was added.
    const Case cases[] = {
        // a new name: a prospect, with its contact
        {"Marina Supplies", "Kim Dock", "Marina Supplies", "Prospect", 1, 1},
        // the same name again in other letters: the stored one, nothing made
        {"MARINA supplies", "Kim Dock", "Marina Supplies", "Prospect", 1, 1},
        // an existing trading customer answers with its own style
        {"harbour marine", "Jo Pier", "Harbour Marine", "Customer", 1, 0},
        // no contact named: the customer alone
        {"Quay Cafe", "", "Quay Cafe", "Prospect", 1, 0},
        // no name: nothing
        {"  ", "Kim Dock", "", "", 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both start as "x", so the empty answers expected for a blank name prove that the call
        // cleared them and did not just leave them alone.
        QString style = QStringLiteral("x"), name = QStringLiteral("x");
        // The result is true in each case, also when the name is blank and nothing is made.
        // Whether a customer came of it is told by the returned name.
        ASSERT_TRUE(crm::CreateProspectCustomer(
            QLatin1String(c.name), QStringLiteral("555 0400"), QStringLiteral("kim@marina.example"),
            QStringLiteral("Met at the boat show"), QStringLiteral("021 555 0401"), QStringLiteral("1 Wharf Road"),
            QStringLiteral("Pier 3"), QString(), QStringLiteral("6011"), QString(), QStringLiteral("Wellington"),
            QStringLiteral("New Zealand"), QStringLiteral("Boat Show"), QLatin1String(c.contact), style, name));
        EXPECT_EQ(name, QLatin1String(c.returnedName));
        EXPECT_EQ(style, QLatin1String(c.returnedStyle));
        // Trimmed as the blank name needs: "  " becomes an empty string, and the conditions <> ''
        // in both queries keep rows with an empty name from being counted for it.
        const QVariantMap key{{QStringLiteral("N"), QString::fromLatin1(c.name).trimmed()}};
        // Upper case on both sides finds a second customer that differs only in its letters, so
        // "MARINA supplies" must still count 1.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CUSTOMERMASTER where upper(CUSTOMER) = upper(:N) "
                                           "and CUSTOMER <> ''"),
                            key)
                      .toInt(),
                  c.customers);
        // For "harbour marine" this is 0 although a contact was named: an existing customer is
        // returned as it is and gets no new contact.
        EXPECT_EQ(committed(QStringLiteral("select count(*) from CONTACTMASTER where CONTACTTYPE = 'Customer' and "
                                           "upper(COMPANYLINKEDTO) = upper(:N) and COMPANYLINKEDTO <> ''"),
                            key)
                      .toInt(),
                  c.contacts);
    }
    // The new prospect has what the caller gave and a new customer's defaults.
    EXPECT_EQ(committed(QStringLiteral(
                  "select CUSTOMERSTYLE || '|' || CUSTOMERSTATUS || '|' || CUSTOMERTYPE || '|' || TAXGROUP || '|' || "
                  "CREDITTERM || '|' || PRINTSTATEMENT || '|' || INVOICECONSOLIDATION || '|' || CUSTOMERPHONE || '|' "
                  "|| CUSTOMERMOBILE || '|' || CUSTOMEREMAIL || '|' || LEADSOURCE || '|' || PRIMARYCONTACT || '|' || "
                  "DELIVERYADDRESS1 || '|' || DELIVERYADDRESS2 || '|' || DELIVERYPOSTALCODE || '|' || DELIVERYCITY "
                  "|| '|' || DELIVERYCOUNTRY || '|' || CUSTOMERADDRESS1 || '|' || CUSTOMERNOTES "
                  "from CUSTOMERMASTER where CUSTOMER = 'Marina Supplies'"))
                  .toString(),
              QStringLiteral("Prospect|Active|Trade|DOM|20th Month|1|Consolidate by Order|555 0400|021 555 0401|"
                             "kim@marina.example|Boat Show|Kim Dock|1 Wharf Road|Pier 3|6011|Wellington|New Zealand|"
                             "1 Wharf Road|Met at the boat show"));
    // Joining with || gives null as soon as one part is null, so a match also shows that all four
    // columns were filled.
    EXPECT_EQ(committed(QStringLiteral("select CONTACTPHONE || '|' || CONTACTMOBILE || '|' || CONTACTEMAIL || '|' || "
                                       "CONTACTSTATUS from CONTACTMASTER where CONTACTNAME = 'Kim Dock'"))
                  .toString(),
              QStringLiteral("555 0400|021 555 0401|kim@marina.example|Active"));
    // With no contact named, the column holds null and not an empty text.
    EXPECT_EQ(committed(QStringLiteral("select PRIMARYCONTACT from CUSTOMERMASTER where CUSTOMER = 'Quay Cafe'")),
              QVariant());
}

// --- the e-mail of an action

TEST_F(CallDatabaseTest, AnActionsEmailTakesTheStylesTextsOrTheTicketsDetailsEscaped)
{
    // The words in brackets are column names, taken from the ticket (COMPANYNAME, CALLCONTACT) as
    // well as from the action (ACTIONDESCRIPTION, ACTIONHISTORY).
    exec(QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE, EMAILSUBJECT, EMAILBODY) values ('TAGGED', "
                        "'Ticket [TICKETID] for [COMPANYNAME]: [ACTIONDESCRIPTION]', "
                        "'<p>[COMPANYNAME] ([CALLCONTACT]) needs [ACTIONDESCRIPTION] by [ACTIONREQUIREDDATE].</p>"
                        "[ACTIONHISTORY]')"));
    // A style that exists but has no subject or body of its own.
    exec(QStringLiteral("insert into CALLNOTESTYLES (CALLSTYLE) values ('PLAIN')"));
    // Makes a ticket and one action whose texts hold the characters that matter in HTML, and a
    // line break in the note. The contact, phone and descriptions come by update because ticket()
    // does not take them. Returns the action's key, which is all the e-mail call is given.
    const auto write = [this](int id, const char *style) {
        ticket(id, QString(), QString(), QStringLiteral("Smith & Sons <Ltd>"), QLatin1String(style));
        exec(QStringLiteral("update CALLNOTES set CALLCONTACT = 'Jo \"JP\" Pier', CALLPHONEORMOBILE = '555 0301', "
                            "CALLBRIEFDESCRIPTION = 'Pump < 2 bar', CALLNOTE = :N where TICKETID = :ID"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("N"), QStringLiteral("Leaks at night\nO'Brien saw it")}});
        return action(id, QStringLiteral("Replace seal & test"), QStringLiteral("2026-03-15"),
                      QStringLiteral("Parts <ordered>"));
    };
    const qint64 tagged = write(7, "TAGGED");
    const qint64 plain = write(8, "PLAIN");
    // No such style is stored, so the ticket's style finds no row at all.
    const qint64 unstyled = write(9, "NOSUCHSTYLE");

    QString subject, body;
    ASSERT_TRUE(crm::CreateCallActionEmail(subject, body, tagged));
    // The subject is plain text: the values as they are.
    EXPECT_EQ(subject, QStringLiteral("Ticket 7 for Smith & Sons <Ltd>: Replace seal & test"));
    // The tags of the style's own text stay as they are and only the values put into it are
    // escaped. The date 2026-03-15 is written as 15.03.2026.
    EXPECT_EQ(body, QStringLiteral("<p>Smith &amp; Sons &lt;Ltd&gt; (Jo &quot;JP&quot; Pier) needs Replace seal "
                                   "&amp; test by 15.03.2026.</p>Parts &lt;ordered&gt;"));

    // A style without texts and a style that is not stored must both end in the same built-in
    // layout.
    for (const qint64 id : {plain, unstyled}) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(crm::CreateCallActionEmail(subject, body, id));
        EXPECT_EQ(subject, QStringLiteral("Call Ticket %1: Replace seal & test").arg(id == plain ? 8 : 9));
        // The line break in the note has to become <br> after the escaping, or the tag itself
        // would be escaped. The apostrophe comes out as &#39;.
        for (const char *part :
             {"<td><b>Company</b></td><td>Smith &amp; Sons &lt;Ltd&gt;</td>",
              "<td><b>Contact</b></td><td>Jo &quot;JP&quot; Pier</td>", "<td><b>Phone</b></td><td>555 0301</td>",
              "<td><b>Brief Description</b></td><td>Pump &lt; 2 bar</td>",
              "<td><b>Call Note</b></td><td>Leaks at night<br>O&#39;Brien saw it</td>",
              "<td><b>Required by</b></td><td>15.03.2026</td>",
              "<td><b>Action History</b></td><td>Parts &lt;ordered&gt;</td>"})
            EXPECT_TRUE(body.contains(QLatin1String(part))) << part << "\n" << body.toStdString();
        EXPECT_FALSE(body.contains(QLatin1String("<Ltd>")));
        // A whole HTML document, so that the mail goes out as HTML rather
        // than as text showing its tags.
        EXPECT_TRUE(body.startsWith(QLatin1String("<html><body>"))) << body.toStdString();
        EXPECT_TRUE(body.endsWith(QLatin1String("</body></html>"))) << body.toStdString();
    }

    // A line that is not there: nothing to send.
    ASSERT_TRUE(crm::CreateCallActionEmail(subject, body, 987654321));
    // Both strings still held the last mail of the loop, so being empty shows they were cleared.
    // The call itself reports success.
    EXPECT_TRUE(subject.isEmpty());
    EXPECT_TRUE(body.isEmpty());
}

// --- the last day a ticket's actions reach

TEST_F(CallDatabaseTest, TheLastActionDateIsTheLaterOfTheActionsAndTheGivenDate)
{
    ticket(1, QString(), QString());
    ticket(2, QString(), QString());
    action(1, QStringLiteral("Call back"), QStringLiteral("2026-03-10"));
    action(1, QStringLiteral("Visit"), QStringLiteral("2026-03-15"));
    // Another ticket's later action does not count.
    action(2, QStringLiteral("Quote"), QStringLiteral("2026-04-30"));
    // ticket need not be a stored one: number 3 has neither a ticket row nor actions, and then the
    // given date comes back unchanged.
    struct Case {
        int ticket;
        QDate given;
        QDate expected;
    };
    // Ticket 1 has actions for 10 and 15 March, so 15 March is the day to beat: given 1 March the
    // answer is the 15th, given 20 March it is the 20th. An empty QDate is invalid and must not
    // win over a real one.
    const Case cases[] = {
        {1, QDate(2026, 3, 1), QDate(2026, 3, 15)},  // the actions reach further
        {1, QDate(2026, 3, 20), QDate(2026, 3, 20)}, // the given date is later
        {1, QDate(2026, 3, 15), QDate(2026, 3, 15)}, // the same day
        {3, QDate(2026, 3, 1), QDate(2026, 3, 1)},   // no actions at all
        {1, QDate(), QDate(2026, 3, 15)},            // no date given
    };
    for (const Case &c : cases) {
        // An invalid date prints as nothing, so the trace of the last case begins with " ticket
        // 1".
        SCOPED_TRACE(c.given.toString(Qt::ISODate).toStdString() + " ticket " + std::to_string(c.ticket));
        EXPECT_EQ(crm::GetTicketLastActionDate(c.ticket, c.given), c.expected);
    }
}

} // namespace
