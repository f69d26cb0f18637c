#pragma once
// Integer tags. Widgets, grid views, grid columns, vertical-grid rows,
// actions and datasets carry an integer tag that the common routines read
// (lookup numbers, view kinds, dataset options).
//
// One way to read and write it for every object: tagOf / setTag. Objects of
// our own classes keep the tag as a member and publish it as the Qt
// property "tag" (so scripts reach it by name); any other QObject keeps it
// in the dynamic property "tag". Datasets and actions keep their member
// (db::DataSet::tag, ui::TAction::tag()), which these helpers read and write.

class QObject;

namespace ui {

// 0 when the object has no tag (or is null).
int tagOf(const QObject *object);
void setTag(QObject *object, int tag);

} // namespace ui
