#pragma once
// The property value editor under its items name, for the item screens
// and the order screens that declared it there (common/propertyvalueeditor.h).

#include "common/propertyvalueeditor.h"

namespace items {

using common::HasStandardPropertyValues;
using common::IsStandardPropertyValue;

// A class rather than a type alias, so that the forward declarations of
// the screens that hold one keep compiling.
class PropertyValueEditor : public common::PropertyValueEditor {
public:
    using common::PropertyValueEditor::PropertyValueEditor;
};

} // namespace items
