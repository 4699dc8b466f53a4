/*
 * Rebinds a widget's shortcuts from a list of entries. Keys missing from the new list lose their
 * shortcut object, kept keys lose their old connections, and each key is then connected to every
 * entry that lists it.
 */
#include "wgets/key_binder.h"

#include <QKeySequence>
#include <QSet>
#include <QShortcut>
#include <QWidget>

KeyBinder::KeyBinder(QWidget* parent) : _parent(parent) {}

// The shortcuts are children of the parent widget, which deletes them with itself.
KeyBinder::~KeyBinder() = default;

void KeyBinder::bind(const std::vector<Entry>& entries)
{
    QSet<QString> wanted;
    for (const Entry& entry : entries)
        for (const QString& key : entry.keys)
            wanted.insert(key);
    for (auto it = _shortcuts.begin(); it != _shortcuts.end();) {
        if (wanted.contains(it.key())) {
            // Disconnecting first stops a kept key from firing its previous action as well as the
            // new one.
            QObject::disconnect(it.value(), &QShortcut::activated, nullptr, nullptr);
            ++it;
        } else {
            delete it.value();
            it = _shortcuts.erase(it);
        }
    }
    for (const Entry& entry : entries) {
        for (const QString& key : entry.keys) {
            QShortcut*& shortcut = _shortcuts[key];
            if (!shortcut)
                shortcut = new QShortcut(QKeySequence(key), _parent);
            QObject::connect(shortcut, &QShortcut::activated, _parent, entry.action);
        }
    }
}
