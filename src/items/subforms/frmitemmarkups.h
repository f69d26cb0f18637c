#pragma once
// "Item Markups" and "Descriptor Markups": the markup percentage of an item
// or a descriptor per price level (two rows of one level are allowed).

#include "items/subforms/frmitemsubform.h"

namespace items {

// The markups member over a parent's table of markups.
SubformDeclaration MarkupsSubform(const QString &FormName, const QString &Caption, const QString &StoreName,
                                  const QString &Table, const QString &PriceLevelMessage);

class TfrmItemMarkups : public TfrmItemSubform {
    Q_OBJECT
public:
    TfrmItemMarkups();
};

class TfrmDescriptorMarkups : public common::TfrmSubform {
    Q_OBJECT
public:
    TfrmDescriptorMarkups();
};

// Modal; an open one is only brought to the front.
void ShowItemMarkups(const QString &ItemCode);
void ShowDescriptorMarkups(const QString &DescriptorCode);

} // namespace items
