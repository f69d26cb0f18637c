#pragma once
// "Knowledge Base": articles of questions and answers filed by type and
// category. An article's number comes from the generator KBARTICLEID when
// it is first saved, the next number no article holds; it is taken before
// the checks, so a refused article leaves its number unused.

#include "common/recordscreen.h"

namespace service {

// The next value of KBARTICLEID that no KNOWLEDGEBASE row holds as its
// ARTICLENUMBER.
int TakeKnowledgeBaseArticleNumber();
// The check before an article is saved (throws core::RecordRefused): a new
// one takes its number first, then type, category and description must be
// given.
void CheckKnowledgeBaseBeforePost(db::DataSet &Entry);

class TfrmKnowledgeBase : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmKnowledgeBase(QWidget *parent = nullptr);
    ~TfrmKnowledgeBase() override;

private:
    common::RecordScreenSpec knowledgeSpec();
};

// The screen, or the open one brought to the front.
void ShowKnowledgeBase();

} // namespace service
