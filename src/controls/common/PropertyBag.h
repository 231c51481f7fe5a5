#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace kivo {

// Where a host keeps a control's saved properties by name. A value equal to its default is not
// stored, and a name that is absent reads as the default the reader gives, so a control's
// saving and loading defaults decide what a saved screen holds and what it becomes again.
class PropertyBag
{
public:
    QVariant read(const QString &name, const QVariant &defaultValue) const
    {
        const auto it = m_values.constFind(name);
        return it == m_values.cend() ? defaultValue : it.value();
    }

    // Stores value under name unless it equals defaultValue (or is empty where the default is none).
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue)
    {
        if (!value.isValid() || value == defaultValue) {
            m_values.remove(name);
            m_order.removeAll(name);
            return;
        }
        if (!m_values.contains(name))
            m_order.append(name);
        m_values.insert(name, value);
    }

    bool contains(const QString &name) const { return m_values.contains(name); }
    // The stored names in the order they were first written.
    QStringList names() const { return m_order; }
    bool isEmpty() const { return m_values.isEmpty(); }
    void clear()
    {
        m_values.clear();
        m_order.clear();
    }

private:
    QVariantMap m_values;
    QStringList m_order;
};

} // namespace kivo
