/*
 * Stores a control's saved properties in a map by name; reads fall back to the caller's default.
 */
#include "controls/propertybag.h"

PropertyBag::PropertyBag(std::initializer_list<std::pair<QString, QVariant>> saved) {
    // A repeated name keeps the last value.
    for (const auto& [name, value] : saved)
        values.insert(name, value);
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    return values.value(name, defaultValue);
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    if (value == defaultValue)
        values.remove(name);
    else
        values.insert(name, value);
}
