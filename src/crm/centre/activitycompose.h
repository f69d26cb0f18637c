#pragma once
// E-mails started from the Operations Centre: a new one to the company, a
// reply, a reply to all or a forward of the e-mail in the preview, an
// internal or external one about the activity, one to a contact. They are
// prepared for the user, never sent here: in the program's own mail window
// when the user's mail client is "Outlook", else through the shell's
// "mailto:" handler.

#include <QString>

namespace crm {

class IActivityCentre;
struct TCurrentEmail;

// The commands' tags.
enum EActivityEmailTag {
    tagNewEmail = 0,
    tagReply = 1,
    tagReplyAll = 2,
    tagForward = 3,
    tagCreateInternalEmail = 4,
    tagCreateExternalEmail = 5,
    tagEmailContact = 6
};

// What the preview holds for the commands that build on it.
struct TComposeSources {
    // The e-mail shown (tags 1, 2, 3) and the HTML loaded in its view.
    const TCurrentEmail *Email = nullptr;
    QString ViewHtml;
    // The focused contact's "Email" (tag 6).
    QString ContactEmail;
};

// The one handler of the seven commands.
void ComposeActivityEmail(int Tag, IActivityCentre &Centre, const TComposeSources &Sources = {});

// Run while the centre is being shown: clears OutlookUsable when the
// user's client is not "Outlook" or cannot be reached ("Reply", "Reply
// All" and "Forward" then stay hidden).
void CheckOutlookAvailable(bool &OutlookUsable);

// The user's signature: the HTML file "signature.html" in the folder of
// the user's own settings; none there, no signature.
QString UserSignatureFile();
QString UserEmailSignature();

} // namespace crm
